#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "program/final_steps.h"
#include "platform/fonts.h"
#include "program/frame_loop.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/messages/receive_table.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "gui/gui.h"
#include "gui/k_for_kesto_screen.h"
#include "gui/screens/keycode_screen.h"
#include "tests/gui/key_image.h"
#include "tests/kit/box_images.h"
#include "tests/platform/program_folder.h"
#include "platform/video.h"

namespace {

// The idle frame loop on SDL's dummy video driver at a pixel size, the connection declared
// terminated: its real time shows the pacing (1/60 s a frame), its processor time what a frame costs.
void BM_IdleFrame(benchmark::State& state) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  cache._pixel_size = static_cast<int>(state.range(0));
  video::init_video();
  cache._connection_terminated = true;
  frame_loop loop;
  loop._timer.init();
  for (auto _ : state) loop.frame();
  video::destroy();
  SDL_Quit();
}
BENCHMARK(BM_IdleFrame)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

// One redraw of the critical-error screen (the partner logo and its two-line box), without the wait.
void BM_CriticalErrorScreenPass(benchmark::State& state) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  cache._pixel_size = 3;
  video::init_video();
  char first[] = "Connection lost.", second[] = "";
  char* lines[2] = {first, second};
  k_for_kesto_screen screen(lines);
  for (auto _ : state) {
    video::clear();
    k_for_kesto_screen::draw();
    show_picture();
    video::present();
  }
  k_for_kesto_screen::clear();
  video::destroy();
  SDL_Quit();
}
BENCHMARK(BM_CriticalErrorScreenPass)->Unit(benchmark::kMicrosecond);

// The connected log-in screen at pixel size 6, standing idle: its letter blinks every third frame.
struct login_screen_session {
  program_folder folder;
  pixel_kit::video_session video{6};
  std::unique_ptr<_core_controller_> core = std::make_unique<_core_controller_>();
  // As in the program, the world and the player exist before the world is entered: the world step
  // gives the hub its update.
  std::unique_ptr<_world_> standing_world = std::make_unique<_world_>();
  _player_ own;
  char slots[8][32] = {};
  char* slot_table[8] = {};

  login_screen_session() {
    pixel_kit::write_box_images();
    key_image::write();
    __FONT_NORMAL();
    for (int i = 0; i < 8; ++i) slot_table[i] = slots[i];
    cache._scratch_pad = slot_table;
    tcp_dispatch::init_dataset_ptrs();
    core_controller = core.get();
    world = standing_world.get();
    player = &own;
    create_gui();
    _gui_::start_login(false, nullptr);
    cache._cid = 7;
  }
  ~login_screen_session() {
    destroy_gui();
    keycode_screen::exit_screen();
    // Leaving the log-in screen queues the start-up show, whose pictures die with this session's video.
    events.clear();
    core_controller = nullptr;
    world = nullptr;
    player = nullptr;
  }
};

// Frames as the loop runs them (without the sleep): the two still frames of every three only present.
void BM_LoginScreenIdleFrames(benchmark::State& state) {
  login_screen_session session;
  if (!session.video.ok) return state.SkipWithError("no video");
  for (auto _ : state) {
    update(1);
    draw();
  }
}
BENCHMARK(BM_LoginScreenIdleFrames)->Unit(benchmark::kMicrosecond);

// The same frames each drawn whole, as every frame was before a still one was passed over.
void BM_LoginScreenIdleFramesAllDrawn(benchmark::State& state) {
  login_screen_session session;
  if (!session.video.ok) return state.SkipWithError("no video");
  for (auto _ : state) {
    update(1);
    video::clear();
    core_controller->draw(0, 0);
    video::draw_overlay_surface(*video::_color_surface, *video::_post_fx_mask_surface, *video::_post_fx_color_surface);
    core_controller->post_fx();
    video::present();
  }
}
BENCHMARK(BM_LoginScreenIdleFramesAllDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
