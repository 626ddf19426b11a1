// The frame timer's real-clock pacing and idle cost: a loop that does nothing but run the timer at
// 60 laps a second. Counters: wall seconds for the laps, the share of one core the process used
// meanwhile (CPU time / wall time), and the mean lap length.
#include <benchmark/benchmark.h>

#include <ctime>

#include "norvane/hd_timer.h"
#include "os/clock.h"

static void BM_IdleFrameLoop(benchmark::State& state) {
  const int laps = static_cast<int>(state.range(0));
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    hd_timer timer;
    timer.init();
    std::clock_t cpu_start = std::clock();
    long long wall_start = os::monotonic_ns();
    for (int i = 0; i < laps; ++i) {
      timer.begin_lap();
      timer.update_syncronizer(0);
      benchmark::DoNotOptimize(timer.end_lap());
    }
    wall += static_cast<double>(os::monotonic_ns() - wall_start) / 1e9;
    cpu += static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  }
  state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
  state.counters["core_percent"] = 100 * cpu / wall;
  state.counters["lap_ms"] = 1000 * wall / (static_cast<double>(state.iterations()) * laps);
  state.counters["off_2s_percent"] = laps == 120 ? 100 * (wall / static_cast<double>(state.iterations()) - 2) / 2 : 0;
}
BENCHMARK(BM_IdleFrameLoop)->Arg(120)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_UpdateSyncronizer(benchmark::State& state) {
  hd_timer timer;
  for (auto _ : state) {
    ++hd_timer::_ms;
    timer.update_syncronizer(0);
    benchmark::DoNotOptimize(syncronizer::_run_fast);
  }
}
BENCHMARK(BM_UpdateSyncronizer);
