/*
 * Checks how clrswp(level, dst, src) fills four output colours from four source colours. One test
 * runs a table of levels over four distinct values, so every output shows which source entry it
 * came from. The other passes one array as both source and destination.
 */
#include "platform/color_swap.h"

#include <gtest/gtest.h>

namespace GLIMMERKIN_TEST_FILE {

TEST(ColorSwap, EveryLevelPicksItsSourceColours) {
  const unsigned short src[4] = {10, 11, 12, 13};
  const struct {
    int level;
    unsigned short out[4];
  } cases[] = {
      {0, {10, 11, 12, 13}},  {1, {13, 12, 11, 10}},  {2, {10, 10, 10, 10}}, {3, {11, 11, 11, 11}},
      {4, {12, 12, 12, 12}},  {5, {11, 12, 12, 12}},  {6, {10, 12, 12, 13}}, {7, {10, 10, 11, 12}},
      {8, {10, 10, 10, 11}},  {9, {10, 10, 10, 10}},  {10, {11, 12, 13, 13}}, {11, {12, 13, 13, 13}},
      {12, {13, 13, 13, 13}}, {13, {10, 11, 12, 13}}, {-1, {10, 11, 12, 13}}, {1000, {10, 11, 12, 13}},
  };
  for (const auto& c : cases) {
    unsigned short dst[4] = {};
    clrswp(c.level, dst, src);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dst[i], c.out[i]) << "level " << c.level << " entry " << i;
  }
}

TEST(ColorSwap, WorksInPlace) {
  unsigned short colors[4] = {1, 2, 3, 4};
  // Level 1 reverses the entries, so a plain front-to-back copy would read places already
  // overwritten and leave 4, 3, 3, 4.
  clrswp(1, colors, colors);
  EXPECT_EQ(colors[0], 4);
  EXPECT_EQ(colors[1], 3);
  EXPECT_EQ(colors[2], 2);
  EXPECT_EQ(colors[3], 1);
}

}  // namespace GLIMMERKIN_TEST_FILE
