// Arbitrary bytes as a received packet: split, walk with handlers that read in patterns chosen by
// the keyword, typed reads and tag comparisons; then the bytes fed back through the builder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "norvane/core/packet.h"
#include "norvane/core/packet_explorer.h"

namespace {

char* frags[NVN_MAX_FRAGMENTS];
unsigned long long sink;  // keeps the reads from being optimised away

// The game's table answers which fields are keywords; here any field of two bytes or more is one.
bool two_bytes_or_more(const char* field) { return fragment_len(field) >= 2; }

void reader(int group, int number, packet_explorer* pe) {
  if (pe->check_overflow(number % 8)) return;
  for (int i = 0; i < number % 8 + 1; ++i) {
    switch ((group + i) % 7) {
      case 0: sink += pe->next_c(); break;
      case 1: sink += pe->next_i(); break;
      case 2: sink += pe->next_ll(); break;
      case 3: sink += std::strlen(pe->next()); break;
      case 4: sink += packet_explorer::cmp(pe->read(), "\x02\x02"); pe->next(); break;
      case 5: sink += fragment_len(pe->prev()) + fragment_len(pe->read()); break;
      default: sink += pe->check_packet(two_bytes_or_more); break;
    }
  }
}

void rebuild(const uint8_t* data, size_t size) {
  static nvn_packet p;
  p.clear();
  size_t off = 0;
  while (off < size) {
    int want = data[off] % 8 == 0 ? data[off] : data[off] % 8;  // mostly small fields, some large
    int L = static_cast<int>(size - off - 1 < static_cast<size_t>(want) ? size - off - 1 : want);
    p.append_str(reinterpret_cast<const char*>(data + off + 1), L);
    off += L + 1;
  }
  int count = break_packet(frags, p._str, p._len);
  // What the builder wrote splits back into whole fields.
  int total = 0;
  for (int i = 0; i < count; ++i) total += fragment_len(frags[i]) + 1;
  if (total != p._len) std::abort();
  free_packet(frags, count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int count = break_packet(frags, reinterpret_cast<const char*>(data), static_cast<int>(size));
  walk_packet(frags, count, two_bytes_or_more, reader);
  packet_explorer pe(frags, count);
  while (!pe.end_of_packets()) {
    sink += static_cast<unsigned long long>(pe.next_ll());
    sink += static_cast<unsigned int>(pe.next_i()) + pe.check_overflow(1);
  }
  free_packet(frags, count);
  rebuild(data, size);
  return 0;
}
