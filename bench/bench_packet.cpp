// Splitting and walking one received packet of small fields: the full 40,000 bytes (the worst
// receive) and a typical 1,400-byte one, beside an allocation-free scan of the same bytes that
// follows the same length bytes and reads the same values in place, the floor for any split.
#include <benchmark/benchmark.h>

#include <memory>

#include "norvane/core/packet.h"
#include "norvane/core/packet_explorer.h"

namespace {

long long total;

// As the receive table answers for these messages: a text of two characters is a keyword.
bool keyword_of_two(const char* field) { return fragment_len(field) == 3 && field[2] == 0; }

// Each message: keyword (4 bytes), an integer (5) and a character (2); empty fields fill the rest.
std::unique_ptr<nvn_packet> packet_of(int size) {
  auto p = std::make_unique<nvn_packet>();
  while (p->_len + 11 <= size) {
    *p += "\x04\x0F";
    *p += 1000;
    *p += static_cast<char>(7);
  }
  while (p->_len < size) p->len_delimiter(0);
  return p;
}

void read_message(int, int, packet_explorer* pe) {
  if (pe->check_overflow(1)) return;
  total += pe->next_i();
  total += pe->next_c();
}

void BM_SplitAndWalkPacket(benchmark::State& state) {
  auto p = packet_of(int(state.range(0)));
  auto frags = std::make_unique<char*[]>(NVN_MAX_FRAGMENTS);
  int fields = 0;
  for (auto _ : state) {
    fields = break_packet(frags.get(), p->_str, p->_len);
    walk_packet(frags.get(), fields, keyword_of_two, read_message);
    free_packet(frags.get(), fields);
  }
  benchmark::DoNotOptimize(total);
  state.SetBytesProcessed(state.iterations() * p->_len);
  state.SetItemsProcessed(state.iterations() * fields);
  state.counters["fields"] = fields;
}
BENCHMARK(BM_SplitAndWalkPacket)->Arg(1400)->Arg(NVN_PACKET_CAPACITY)->Unit(benchmark::kMicrosecond);

long long le(const unsigned char* p, int n, int len) {
  unsigned long long v = 0;
  for (int i = 0; i < n && i < len; ++i) v |= static_cast<unsigned long long>(p[i]) << (8 * i);
  return static_cast<long long>(v);
}

// The reference: the keyword test on each field and, after a keyword, its integer and character
// read where they lie in the received bytes.
void BM_ScanPacketInPlace(benchmark::State& state) {
  auto p = packet_of(int(state.range(0)));
  const auto* data = reinterpret_cast<const unsigned char*>(p->_str);
  int fields = 0;
  for (auto _ : state) {
    fields = 0;
    int off = 0, after_keyword = 0;
    while (off < p->_len) {
      const int L = data[off];
      if (L > p->_len - off - 1) break;
      const unsigned char* f = data + off + 1;
      if (after_keyword == 2) {
        total += static_cast<int>(le(f, 4, L));
        --after_keyword;
      } else if (after_keyword == 1) {
        total += static_cast<char>(le(f, 1, L));
        --after_keyword;
      } else if (L >= 2 && f[0] <= 17 && f[1] <= 31) {
        after_keyword = 2;
      }
      off += L + 1;
      ++fields;
    }
  }
  benchmark::DoNotOptimize(total);
  state.SetBytesProcessed(state.iterations() * p->_len);
  state.SetItemsProcessed(state.iterations() * fields);
  state.counters["fields"] = fields;
}
BENCHMARK(BM_ScanPacketInPlace)->Arg(1400)->Arg(NVN_PACKET_CAPACITY)->Unit(benchmark::kMicrosecond);

}  // namespace
