/*
 * Pins down the integer geometry of nvl::coord: snapping to a grid, choosing a direction between
 * two points, shifting rectangles, and testing facing and arrival. Directions are the codes 1 up,
 * 2 down, 3 left and 4 right, with y growing downward, and 0 for none. Tables list boundary values
 * and negative coordinates, where truncation toward zero shows.
 */
#include "norvane/core/nvl_coord.h"

#include <gtest/gtest.h>

namespace GLIMMERKIN_TEST_FILE {

using nvl::coord;

TEST(Coord, GridRounding) {
  struct Case {
    int i, floor16, round16, div8;
  } cases[] = {
      // A negative exact multiple rounds up to the next one: -16 / 16 + 0.5 truncates to 0.
      {-20, -16, 0, -16},   {20, 16, 16, 24}, {24, 16, 32, 24}, {-24, -16, -16, -16},
      {-40, -32, -32, -32}, {1, 0, 0, 0},     {4, 0, 0, 8},     {-8, 0, 0, 0},
      {-16, -16, 0, -8},    {0, 0, 0, 0},     {8, 0, 16, 8},    {-12, 0, 0, -8},
  };
  // Halves move toward positive infinity: 24 / 16 + 0.5 is 2, giving 32, while -24 / 16 + 0.5 is
  // -1, giving -16.
  for (const Case& c : cases) {
    EXPECT_EQ(coord::floor16(c.i), c.floor16) << c.i;
    EXPECT_EQ(coord::round16(c.i), c.round16) << c.i;
    EXPECT_EQ(coord::div8_round(c.i), c.div8) << c.i;
  }
  EXPECT_EQ(coord::round_n(25, 10), 30);
  // A step of 0 returns the value unchanged, so no division by zero takes place.
  EXPECT_EQ(coord::round_n(7, 0), 7);
  // The half step decides here as well: 17 falls back to 16, and 24 goes up to 32.
  EXPECT_EQ(coord::ceil_n(17, 16), 16);
  EXPECT_EQ(coord::ceil_n(24, 16), 32);
  EXPECT_EQ(coord::ceil_n(9, 0), 9);
}

TEST(Coord, DirectionBetweenPoints) {
  struct Case {
    int x, y;
    char dir;
  } cases[] = {{5, 5, 2}, {5, -5, 1}, {6, 5, 4}, {-6, 5, 3}, {0, 0, 0}, {-5, 5, 2}, {0, -1, 1}, {3, 0, 4}};
  // Equal distances on both axes go to the vertical one, so (5, 5) is down, while (6, 5) is right.
  for (const Case& c : cases)
    EXPECT_EQ(coord::coordinates_to_dir({0, 0}, {c.x, c.y}).get_char(), c.dir) << c.x << "," << c.y;
}

TEST(Coord, MovingRectangles) {
  __nvn_rect<int> r(32, 32, 16, 16);
  EXPECT_EQ(coord::move_rect(r, 1, 5), __nvn_rect<int>(32, 27, 16, 16));
  EXPECT_EQ(coord::move_rect(r, 2, 5), __nvn_rect<int>(32, 37, 16, 16));
  EXPECT_EQ(coord::move_rect(r, 3, 5), __nvn_rect<int>(27, 32, 16, 16));
  EXPECT_EQ(coord::move_rect(r, 4, 5), __nvn_rect<int>(37, 32, 16, 16));
  EXPECT_EQ(coord::move_rect(r, 0, 5), r);
  // Without a distance the shift is the rectangle's own size: 32 + 16 = 48.
  EXPECT_EQ(coord::rect_fwd(r, 4), __nvn_rect<int>(48, 32, 16, 16));
}

TEST(Coord, LooksAt) {
  // Being 8 off the line of sight still counts, 16 off does not.
  EXPECT_TRUE(coord::looks_at(32, 32, 0, 40, 3));
  EXPECT_FALSE(coord::looks_at(32, 32, 0, 48, 3));  // another row
  EXPECT_FALSE(coord::looks_at(32, 32, 64, 32, 3));  // behind
  EXPECT_TRUE(coord::looks_at(32, 32, 64, 32, 4));
  EXPECT_TRUE(coord::looks_at(32, 32, 40, 80, 2));
  EXPECT_TRUE(coord::looks_at(32, 32, 40, 0, 1));
  EXPECT_FALSE(coord::looks_at(32, 32, 40, 0, 0));
}

TEST(Coord, DestinationReached) {
  EXPECT_FALSE(coord::destination_reached(0, 0, 0, 0, 0, 0));
  // A step of 2 from 0 covers a target at 2 but not one at 3; a zero step never arrives, even on
  // the spot.
  EXPECT_TRUE(coord::destination_reached(0, 0, 2, 0, 2, 0));
  EXPECT_FALSE(coord::destination_reached(0, 0, 3, 0, 2, 0));
  EXPECT_TRUE(coord::destination_reached(10, 10, 8, 10, -2, 0));
  EXPECT_FALSE(coord::destination_reached(10, 10, 7, 10, -2, 0));
}

}  // namespace GLIMMERKIN_TEST_FILE
