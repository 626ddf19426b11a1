// The interface toolkit's busiest frame: the dialogue box typing and scrolling a long text, the top
// prompt blinking and one step of a fade over an outdoor map, each updated and drawn; beside it a
// bare SDL_BlitScaled of the picture at pixel size 6, the reference for a frame's present.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bare_present.h"
#include "platform/fonts.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "gui/components/prompt_dialog.h"
#include "gui/components/screen_fader.h"
#include "gui/components/speech_dialog.h"
#include "gui/toolkit.h"
#include "norvane/hd_timer.h"
#include "tests/kit/box_images.h"
#include "tests/platform/program_folder.h"

namespace {

// Three full lines typed to the line wait and advanced: the box scrolls its lower line up.
void start_scroll(speech_dialog& box) {
  box.set_string("A LINE OF THIRTY-ONE LETTERS, 1\nA LINE OF THIRTY-ONE LETTERS, 2\nA LINE OF THIRTY-ONE LETTERS, 3");
  box.start(2, speech_dialog::flag_indicator, 0, 0);
  for (int frame = 0; box._state != speech_dialog::LINE_WAIT && frame < 10000; ++frame) {
    syncronizer::_frames = frame;
    box.update(1);
  }
  box.advance();
  box._scroll = speech_dialog::letter_height / 2;  // half-way: both lines are drawn, cut and moved
}

void BM_toolkit_busiest_frame(benchmark::State& state) {
  program_folder folder;
  pixel_kit::video_session session(1);
  if (!session.ok) return state.SkipWithError("no video");
  __FONT_NORMAL();
  pixel_kit::write_box_images();
  create_loading_screen_and_fader();
  _world_* saved_world = world;
  auto outdoors = std::make_unique<_world_>();
  outdoors->_map = std::make_unique<map>();
  outdoors->_map->_id = 1;
  world = outdoors.get();
  _ppromt_ prompt;
  prompt.init();
  auto box = std::make_unique<speech_dialog>();
  cache._text_speed = 2;
  start_scroll(*box);

  int frame = 0;
  for (auto _ : state) {
    syncronizer::_frames = ++frame;
    syncronizer::_04 = 0;  // the scroll holds where it is
    if (!prompt._blink) prompt.open_instant_prompt("\x11" "LEVEL UP!\nATK+ 2");
    if (!screen_fader->_running) set_fade_out(0);

    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    box->update(1);
    prompt.update(1);
    screen_fader->update(1);
    box->draw(0, 0);
    prompt.draw();
  }
  clear_fader();
  world = saved_world;
}
BENCHMARK(BM_toolkit_busiest_frame)->Unit(benchmark::kMicrosecond);

void BM_bare_sdl_present(benchmark::State& state) { bare_blit_scaled(state); }
BENCHMARK(BM_bare_sdl_present)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
