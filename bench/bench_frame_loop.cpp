#include <SDL.h>
#include <benchmark/benchmark.h>

#include "final_steps.h"
#include "frame_loop.h"
#include "globals.h"
#include "gui/k_for_kesto_screen.h"
#include "video.h"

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

}  // namespace
