// The busiest frames of the start-up show and the title scene as the frame loop runs them (the
// event player's update, the drawing, the overlay, the post-processing and the present) at pixel
// size 6, beside a bare SDL present of the picture in the same run:
// - the title scene with all six rings, the first shooting star on the picture with its sparks,
//   and the 120 gradient effects (frames 1,068 to 1,095 of the scene, played again and again);
// - the city movie with its sky, clouds, skyscrapers, grass, the boy and the saucer (frames 1,400
//   to 1,699 of the show).
#include <benchmark/benchmark.h>

#include <functional>

#include "animation/boot_sequence.h"
#include "bench/bare_present.h"
#include "program/frame_loop.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "norvane/hd_timer.h"
#include "tests/kit/show_pictures.h"
#include "tests/platform/program_folder.h"

namespace {

constexpr int pixel_size = 6;

struct stretch {
  std::function<void()> queue;  // what plays
  int first, last;              // the frames measured, again and again
};

// Plays the queue from its start up to the stretch's first frame, untimed.
void rewind(_core_controller_& core, const stretch& s) {
  core.clear_graphics();
  core.clear_delays();
  events.clear();
  s.queue();
  core.update(0);
  for (int f = 1; f < s.first; ++f) core.update(1);
}

void run(benchmark::State& state, const stretch& s) {
  program_folder folder;
  pixel_kit::video_session session(pixel_size);
  if (!session.ok) return state.SkipWithError("no video");
  show_pictures::write();
  events.clear();
  _core_controller_ core;
  core_controller = &core;
  rewind(core, s);
  int frame = s.first;
  hd_timer timer;
  for (auto _ : state) {
    hd_timer::_ms = frame;
    timer.update_syncronizer(0);
    core.update(1);
    draw();
    if (++frame > s.last) {
      state.PauseTiming();
      rewind(core, s);
      frame = s.first;
      state.ResumeTiming();
    }
  }
  state.counters["effects"] = static_cast<double>(core._effect_controller._video_effects.size());
  events.clear();
  core_controller = nullptr;
}

void BM_title_scene_busiest_frame(benchmark::State& state) { run(state, {__title__screen__animation, 1068, 1095}); }
BENCHMARK(BM_title_scene_busiest_frame)->Unit(benchmark::kMicrosecond);

void BM_city_movie_busiest_frame(benchmark::State& state) { run(state, {boot_sequence, 1400, 1699}); }
BENCHMARK(BM_city_movie_busiest_frame)->Unit(benchmark::kMicrosecond);

void BM_bare_sdl_present(benchmark::State& state) { bare_blit_scaled(state); }
BENCHMARK(BM_bare_sdl_present)->Arg(pixel_size)->Unit(benchmark::kMicrosecond);

}  // namespace
