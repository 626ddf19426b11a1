// The client's share of an exchange beyond splitting: walking a received packet through the receive
// table, and taking an answer's share of an over-full outgoing queue (the worst answer to build).
#include <benchmark/benchmark.h>

#include <memory>

#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "game/messages/receive_table.h"
#include "norvane/core/packet.h"

namespace {

// A typical server packet size: small messages up to about 1,400 bytes, every keyword a table entry.
void BM_WalkPacketThroughTable(benchmark::State& state) {
  tcp_dispatch::init_dataset_ptrs();
  auto p = std::make_unique<nvn_packet>();
  while (p->_len + 16 <= 1400) {
    *p += NETMSG_O_CURRENCIES;
    *p += 500;
    *p += 0;
    *p += NETMSG_I_ENTITY_DO_CUT_WEED;
  }
  auto fields = std::make_unique<char*[]>(NVN_MAX_FRAGMENTS);
  int count = break_packet(fields.get(), p->_str, p->_len);
  for (auto _ : state) tcp_dispatch::handle_packets(fields.get(), count);
  free_packet(fields.get(), count);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["fields"] = count;
}
BENCHMARK(BM_WalkPacketThroughTable);

void BM_ShareOfOverfullQueue(benchmark::State& state) {
  nvn_packet& queue = outgoing_packet();
  for (auto _ : state) {
    state.PauseTiming();
    queue.clear();
    while (queue._len + 9 <= NVN_PACKET_CAPACITY) {
      queue += NETMSG_I_GET_WALLET;
      queue += 1;
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(answer_queue()._len);
  }
  queue.clear();
}
BENCHMARK(BM_ShareOfOverfullQueue);

}  // namespace
