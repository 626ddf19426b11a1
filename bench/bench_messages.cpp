// Unpacking the larger server messages through the receive table: a full client inventory, and a
// packet of the data sets and match messages a screen or a match turn brings.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/net/netmsg.h"
#include "game/messages/receive_table.h"
#include "platform/globals.h"
#include "norvane/core/packet.h"

namespace {

// Makes seven appends for each item, so 127 items add 889 after the keyword and count. The
// argument's type sets a field's width: an int takes five bytes with its length byte, a char two.
void item_fields(nvn_packet& p, int n) {
  p += n;
  p += 76;
  p += "ABCDEFGHIJ";
  p += "A SUMMARY OF THIRTY-SIX LETTERS HERE";
  p += 250;
  p += 1;
  // The length is passed because the bytes include a zero, which would end a plain C string early.
  p.append_str("\x04\x09\x03\x00\x01", 5);
}

// Splits the packet once, untimed, and dispatches the same fields on every pass, so they are freed
// only after the loop.
void walk(benchmark::State& state, const nvn_packet& p) {
  tcp_dispatch::init_dataset_ptrs();
  auto fields = std::make_unique<char*[]>(NVN_MAX_FRAGMENTS);
  int count = break_packet(fields.get(), p._str, p._len);
  for (auto _ : state) {
    tcp_dispatch::handle_packets(fields.get(), count);
    // Gives each pass a fresh match; the reset is inside the timed loop, so its cost counts.
    cache._match = match_data();
  }
  free_packet(fields.get(), count);
  state.SetBytesProcessed(state.iterations() * p._len);
  state.counters["fields"] = count;
}

void BM_ClientInventoryOf127Items(benchmark::State& state) {
  auto p = std::make_unique<nvn_packet>();
  *p += NETMSG_O_CLIENT_INVENTORY;
  *p += static_cast<char>(127);
  for (int i = 0; i < 127; ++i) item_fields(*p, i);
  walk(state, *p);
}
BENCHMARK(BM_ClientInventoryOf127Items);

// Joins four messages in one packet; each count written must equal the entries its loop appends.
void BM_DataSetsAndAMatchTurn(benchmark::State& state) {
  auto p = std::make_unique<nvn_packet>();
  *p += NETMSG_O_MOVES;
  *p += static_cast<char>(7);
  for (int i = 0; i < 7; ++i) {
    *p += static_cast<char>(i + 1);
    *p += "MOVE NAME";
    *p += "WHAT THE MOVE DOES, IN A FEW WORDS";
    *p += "BODY";
    // The char loop variable keeps these one-byte values; plain literals would go out as ints.
    for (char v : {20, 15, 8, 1}) *p += v;
  }
  *p += NETMSG_O_CONTACTS;
  *p += static_cast<char>(20);
  for (int i = 0; i < 20; ++i) {
    *p += i;
    *p += 123456789012LL;
    *p += "FRIEND";
    *p += static_cast<char>(0);
  }
  *p += NETMSG_O_MATCH_UPDATE;
  *p += 5;
  for (char v : {3, 2, 1, 2, 5}) *p += v;
  *p += "HITS!";
  *p += NETMSG_O_SIDES_UPDATE;
  *p += 5;
  *p += static_cast<char>(2);
  *p += static_cast<char>(3);
  for (int i = 0; i < 3; ++i) {
    *p += i;
    *p += 14;
    *p += "FIGHTER";
    *p += 0;
    for (char v : {0, 50, 40, 0, 1, 2}) *p += v;
    p->append_str("\x00\x00\x01\x00\x02\x00\xFB\xFB", 8);
  }
  walk(state, *p);
}
BENCHMARK(BM_DataSetsAndAMatchTurn);

}  // namespace
