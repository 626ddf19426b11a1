// Splitting and walking one full 40,000-byte packet of small fields, the worst receive.
#include <benchmark/benchmark.h>

#include <memory>

#include "norvane/include/packet.h"
#include "norvane/include/packet_explorer.h"

namespace {

long long total;

// Each message: keyword (4 bytes), an integer (5) and a character (2).
std::unique_ptr<nvn_packet> full_packet() {
  auto p = std::make_unique<nvn_packet>();
  while (p->_len + 11 <= NVN_PACKET_CAPACITY) {
    *p += "\x04\x0F";
    *p += 1000;
    *p += static_cast<char>(7);
  }
  while (p->_len < NVN_PACKET_CAPACITY) p->len_delimiter(0);
  return p;
}

void read_message(int, int, packet_explorer* pe) {
  if (pe->check_overflow(1)) return;
  total += pe->next_i();
  total += pe->next_c();
}

void BM_SplitAndWalkFullPacket(benchmark::State& state) {
  auto p = full_packet();
  auto frags = std::make_unique<char*[]>(NVN_MAX_FRAGMENTS);
  int fields = 0;
  for (auto _ : state) {
    fields = break_packet(frags.get(), p->_str, p->_len);
    walk_packet(frags.get(), fields, read_message);
    free_packet(frags.get(), fields);
  }
  benchmark::DoNotOptimize(total);
  state.SetBytesProcessed(state.iterations() * p->_len);
  state.SetItemsProcessed(state.iterations() * fields);
  state.counters["fields"] = fields;
}
BENCHMARK(BM_SplitAndWalkFullPacket);

}  // namespace
