// Costs of the palette work done on map changes and by screens: building the ramps, the nearest
// colour walk over the full-range chart, and one preset with a day and night step.
#include <benchmark/benchmark.h>

#include "norvane/core/palette.h"

static void BM_GenerateColorRamps(benchmark::State& state) {
  nvn_palette p(false);
  for (auto _ : state) {
    p.generate_color_ramps();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GenerateColorRamps);

static void BM_FindColors(benchmark::State& state) {
  nvn_palette p(true);
  int hex = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(find_colors(&p, hex));
    hex = (hex + 0x0A1B2C) & 0xFFFFFF;
  }
}
BENCHMARK(BM_FindColors);

static void BM_PresetAndStep(benchmark::State& state) {
  nvn_palette p(false);
  for (auto _ : state) {
    set_palette(&p, 5);
    set_palette(&p, 8);
    p.world_color_swap(8);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PresetAndStep);
