// The full-screen views, one frame each as the hub gives it (a key, the input, the update, the
// drawing onto the picture); beside them a bare SDL_BlitScaled of the picture at pixel size 6, the
// reference for a frame's present, measured in the same run.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "bench/bare_present.h"
#include "fonts.h"
#include "gui/gui.h"
#include "gui/screens/chat_screen.h"
#include "gui/screens/name_screen.h"
#include "gui/screens/options_screen.h"
#include "input.h"
#include "tests/kit/box_images.h"
#include "tests/shell/program_folder.h"

namespace {

void press(SDL_Scancode code) {
  SDL_Event e{};
  e.type = e.key.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = code;
  nvl::input::keyboard_down_event(e);
}

// What every screen's frame stands on: a program folder with the box images, the picture at
// pixel size 1 and the font tables.
struct screen_stage {
  program_folder folder;
  pixel_kit::video_session session{1};

  screen_stage() {
    if (!session.ok) return;
    __FONT_NORMAL();
    pixel_kit::write_box_images();
  }
};

// The options screen revealed, its arrow moving down a row every frame (passing over the disabled row
// and wrapping round), all eight rows, the arrow and the disabled row's second drawing shown.
void BM_options_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  options_screen screen(nullptr);
  for (int i = 0; i < options_screen::reveal_frames; ++i) options_screen::update(1);
  for (auto _ : state) {
    nvl::input::clear();
    press(SDL_SCANCODE_DOWN);
    options_screen::input();
    options_screen::update(1);
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    options_screen::draw();
  }
  nvl::input::clear();
}
BENCHMARK(BM_options_frame)->Unit(benchmark::kMicrosecond);

// The name screen with a full name typed and the question and the YES/NO box open: its busiest
// picture, the keyboard's pane under both boxes.
void BM_name_screen_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  name_screen screen;
  *name_screen::_on_screen_keyboard = on_screen_keyboard(on_screen_keyboard::TITLE, name_screen::name_max, "ANNABEL");
  // The starting text leaves the selector on its first key: BACKSPACE puts it on END, a second takes END.
  for (int i = 0; i < 2; ++i) {
    nvl::input::clear();
    press(SDL_SCANCODE_BACKSPACE);
    name_screen::input();
  }
  if (!name_screen::_cfm_dialog) return state.SkipWithError("no question");
  nvl::input::clear();
  for (auto _ : state) {
    name_screen::input();
    name_screen::update(1);
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    name_screen::draw();
  }
  name_screen::close_cfm();
  name_screen::_on_screen_keyboard.reset();
}
BENCHMARK(BM_name_screen_frame)->Unit(benchmark::kMicrosecond);

// The chat entry screen over five rows of the chat log with the full 36 characters typed, its
// selector moving right every frame.
void BM_chat_entry_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  __FONT_CHAT();
  create_gui();
  for (int i = 0; i < chat_dialog::shown_rows; ++i)
    gui->_chat_dialog.add_message("HENDRIK", "WELCOME TO THE VILLAGE", 62400);
  chat_screen screen(nullptr);
  // A starting text is a scratch slot's 31 bytes at most: the full 36 are given to the keyboard itself.
  chat_screen::_osk =
      on_screen_keyboard(on_screen_keyboard::COUNTER, chat_screen::text_max, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  for (auto _ : state) {
    nvl::input::clear();
    press(SDL_SCANCODE_RIGHT);
    chat_screen::input();
    chat_screen::update(1);
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    chat_screen::draw();
  }
  nvl::input::clear();
  chat_screen::_osk = on_screen_keyboard();
  destroy_gui();
}
BENCHMARK(BM_chat_entry_frame)->Unit(benchmark::kMicrosecond);

void BM_bare_sdl_present(benchmark::State& state) { bare_blit_scaled(state); }
BENCHMARK(BM_bare_sdl_present)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
