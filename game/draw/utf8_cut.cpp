#include "game/draw/utf8_cut.h"

namespace {

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the sequence a lead byte opens, 0 when the byte leads none.
int sequence_len(unsigned char b) {
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 0;
}

// The nearest lead byte before position at, over at most four continuation bytes, and the length
// of its sequence; -1 when there is none.
int lead_before(const char* text, int at, int* len) {
  for (int back = 1; back <= 4 && at - back >= 0; ++back) {
    const auto b = static_cast<unsigned char>(text[at - back]);
    if (continuation(b)) continue;
    *len = sequence_len(b);
    return *len ? at - back : -1;
  }
  return -1;
}

}  // namespace

int utf8_cut(const char* text, int cut) {
  if (cut <= 0) return 0;
  if (!continuation(static_cast<unsigned char>(text[cut]))) return cut;
  int len = 0;
  const int lead = lead_before(text, cut, &len);
  return lead >= 0 && lead + len > cut ? lead : cut;
}

int utf8_last_char(const char* text, int len) {
  if (len <= 0) return 0;
  int seq = 0;
  const int lead = lead_before(text, len, &seq);
  return lead >= 0 && lead + seq == len ? lead : len - 1;
}
