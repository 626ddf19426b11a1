/*
 * Looks up, for a swap level, which of four source colours goes into each destination slot.
 */
#include "platform/color_swap.h"

namespace {

// For each level, the source index of each destination entry.
constexpr unsigned char swap_table[13][4] = {
    {0, 1, 2, 3}, {3, 2, 1, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {1, 2, 2, 2}, {0, 2, 2, 3},
    {0, 0, 1, 2}, {0, 0, 0, 1}, {0, 0, 0, 0}, {1, 2, 3, 3}, {2, 3, 3, 3}, {3, 3, 3, 3},
};

}  // namespace

void clrswp(int level, unsigned short* dst, const unsigned short* src) {
  const unsigned char* pick = swap_table[level >= 0 && level <= 12 ? level : 0];
  // Copied first since dst may be src: level 1 writes entry 0 before entry 3 reads it.
  const unsigned short copy[4] = {src[0], src[1], src[2], src[3]};
  for (int i = 0; i < 4; ++i) dst[i] = copy[pick[i]];
}
