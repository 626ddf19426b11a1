/*
 * Times four text helpers on inputs built here, sharing no state: an attribute lookup, a number
 * through c2val_p and back, a chained string and an escape replacement.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "norvane/core/c2val.h"
#include "norvane/core/nvl_mem.h"
#include "norvane/core/nvl_str.h"
#include "norvane/core/smartstr.h"

namespace {

// A settings text of 40 lines with the looked-up key on the last.
std::string settings_text() {
  std::string text;
  for (int i = 0; i < 39; ++i) text += "setting_" + std::to_string(i) + "=\"" + std::to_string(i * 7) + "\"\n";
  return text + "tcp_port=\"1997\"\n";
}

void BM_get_int_attrib(benchmark::State& state) {
  std::string text = settings_text();
  char value[32];
  for (auto _ : state) benchmark::DoNotOptimize(nvl::mem::get_int_attrib(value, text.c_str(), "tcp_port"));
}
BENCHMARK(BM_get_int_attrib);

void BM_c2val_p_round_trip(benchmark::State& state) {
  long long n = 0;
  for (auto _ : state) {
    c2val_p packed(n);
    benchmark::DoNotOptimize(packed.get_value());
    // Moves on by 7919 each pass so the input varies, wrapping to stay within 0 to 4228055551.
    n = (n + 7919) % 4228055552ll;
  }
}
BENCHMARK(BM_c2val_p_round_trip);

void BM_smartstr_chain(benchmark::State& state) {
  for (auto _ : state) {
    // The chain must start from a smartstr: a bare "HP " + 56 would be pointer arithmetic.
    smartstr s = smartstr("HP ") + 56 + '/' + 120 + " Lv " + 7;
    benchmark::DoNotOptimize(s.c_str());
  }
}
BENCHMARK(BM_smartstr_chain);

void BM_replace_all(benchmark::State& state) {
  for (auto _ : state) {
    // Refilled every pass, inside the timing, because the replacing edits it in place.
    char text[256] = "one\\ntwo\\nthree\\nfour\\nfive";
    while (nvl::str::replace(text, "\\n", "\n") != 0) {
    }
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_replace_all);

}  // namespace
