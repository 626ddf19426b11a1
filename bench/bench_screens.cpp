// The screens' busiest frames, each with its input, update and drawing, beside a bare SDL present
// of the picture at pixel size 6, the reference for a frame's present. The name screen: a full
// name typed, the question and the YES/NO box open.
#include <benchmark/benchmark.h>

#include "bench/bare_present.h"
#include "fonts.h"
#include "globals.h"
#include "gui/screens/name_screen.h"
#include "input.h"
#include "tests/kit/box_images.h"
#include "tests/shell/program_folder.h"

namespace {

void press(SDL_Scancode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = key;
  nvl::input::keyboard_down_event(e);
}

void BM_name_screen_frame(benchmark::State& state) {
  program_folder folder;
  pixel_kit::video_session session(1);
  if (!session.ok) return state.SkipWithError("no video");
  __FONT_NORMAL();
  pixel_kit::write_box_images();
  name_screen screen;
  *name_screen::_on_screen_keyboard = on_screen_keyboard(on_screen_keyboard::TITLE, name_screen::name_max, "ANNABEL");
  // The full name leaves the selector where it was: BACKSPACE puts it on END, a second takes END.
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
    name_screen::draw();
  }
  name_screen::close_cfm();
  name_screen::_on_screen_keyboard.reset();
}
BENCHMARK(BM_name_screen_frame)->Unit(benchmark::kMicrosecond);

void BM_bare_sdl_present(benchmark::State& state) { bare_blit_scaled(state); }
BENCHMARK(BM_bare_sdl_present)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
