/*
 * Plays lists of offsets and waits through a screen shaker and checks the offset after each
 * update, then copying and reset.
 */
#include "game/draw/screen_shaker.h"

#include <gtest/gtest.h>

#include <vector>

namespace GLIMMERKIN_TEST_FILE {

// A move takes no frame of its own: the first update applies x = 2 and starts the wait of 3.
TEST(ScreenShaker, StepsPlayInOrderAndWaitsHoldTheLastOffset) {
  screen_shaker shaker({dialog_animation(2, 0), dialog_animation(3), dialog_animation(-2, 0), dialog_animation(3),
                        dialog_animation(0, 0)});
  std::vector<int> xs;
  for (int f = 0; f < 9; ++f) {
    shaker.update(1);
    xs.push_back(shaker._x);
  }
  EXPECT_EQ(xs, (std::vector<int>{2, 2, 2, -2, -2, -2, 0, 0, 0}));
  EXPECT_TRUE(shaker._vector.empty());
  EXPECT_EQ(shaker._delay, 0);

  shaker = screen_shaker({dialog_animation(1, 2), dialog_animation(5, 6), dialog_animation(100)});
  // One update runs both moves, the later winning, and stops at the wait of 100.
  shaker.update(1);
  EXPECT_EQ(shaker._x, 5);
  EXPECT_EQ(shaker._y, 6);
  screen_shaker copy;
  copy = shaker;
  EXPECT_EQ(copy._delay, 100);
  shaker.reset();
  EXPECT_EQ(shaker._x, 0);
  EXPECT_EQ(shaker._y, 0);
  EXPECT_EQ(shaker._delay, 0);
  EXPECT_TRUE(shaker._vector.empty());
}

}  // namespace GLIMMERKIN_TEST_FILE
