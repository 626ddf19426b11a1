// One frame of a radial pattern: a ring of small pens as effects draw them, and the worst a script
// can ask for, the largest circles with a pen stretched far over the picture at every point.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/draw/patterns.h"
#include "tests/kit/pixel_kit.h"
#include "tests/platform/program_folder.h"

namespace {

constexpr unsigned short colors[4] = {62400, 1560, 39, 63999};

void draw_pattern(benchmark::State& state, const radial_pattern& pattern, __nvn_rect<int> pen_rect) {
  program_folder folder;
  pixel_kit::video_session session(1);
  if (!session.ok) return state.SkipWithError("no video");
  pixel_kit::write_image("spark.bmp", 4, 4, std::vector<unsigned char>(16, 1));
  const sprite pen = make_sprite("spark.bmp", 0, colors, {0, 0, 4, 4}, pen_rect);
  for (auto _ : state) pattern.draw(&pen);
}

void BM_radial_ring(benchmark::State& state) {
  radial_pattern ring;
  ring.add_circle({80, 72, 40});
  draw_pattern(state, ring, {-2, -2, 4, 4});
  ring.free_circles();
}
BENCHMARK(BM_radial_ring)->Unit(benchmark::kMicrosecond);

void BM_radial_stretched_pen(benchmark::State& state) {
  radial_pattern rings;
  for (int i = 0; i < 3; ++i) rings.add_circle({80 + i, 72, radial_pattern::max_radius});
  draw_pattern(state, rings, {-22830, -(1 << 24), 1 << 24, 1 << 24});
  rings.free_circles();
}
BENCHMARK(BM_radial_stretched_pen)->Unit(benchmark::kMicrosecond);

}  // namespace
