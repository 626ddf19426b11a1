/*
 * Exercises nvn_dir, a one-byte direction code built from a number or an SDL arrow key. The tests
 * cover turning it round, relating it to another direction, and matching it against class codes
 * with the % operator. Codes outside 1 to 4 appear throughout, because they can be stored and each
 * operation treats them in its own way.
 */
#include "norvane/core/nvn_dir.h"

#include <gtest/gtest.h>

namespace GLIMMERKIN_TEST_FILE {

TEST(Direction, FromArrowKeys) {
  EXPECT_EQ(nvn_dir(SDL_SCANCODE_RIGHT), 4);
  EXPECT_EQ(nvn_dir(SDL_SCANCODE_LEFT), 3);
  EXPECT_EQ(nvn_dir(SDL_SCANCODE_DOWN), 2);
  EXPECT_EQ(nvn_dir(SDL_SCANCODE_UP), 1);
  // Other keys give 0, no direction.
  EXPECT_EQ(nvn_dir(SDL_SCANCODE_A), 0);
}

TEST(Direction, OppositeAndTurning) {
  struct Case {
    char code, opposite, turned;
  } cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 1, 2}, {3, 4, 3}, {4, 3, 4}, {7, 2, 7}};
  for (const Case& c : cases) {
    nvn_dir d(c.code);
    EXPECT_EQ(d.opposite().get_char(), c.opposite) << int(c.code);
    !d;
    // Only 1 to 4 turn in place; 0 and 7 keep their code, although opposite() answers 2 for them.
    nvn_dir expected_after_turn = c.code >= 1 && c.code <= 4 ? c.opposite : c.code;
    EXPECT_EQ(d, expected_after_turn) << int(c.code);
  }
}

TEST(Direction, Relation) {
  // 13 means equal, 15 opposite and 14 anything else; 0 and 2 give 14 even though opposite() of 0
  // is 2.
  EXPECT_EQ(nvn_dir(1).relation(nvn_dir(1)), 13);
  EXPECT_EQ(nvn_dir(0).relation(nvn_dir(0)), 13);
  EXPECT_EQ(nvn_dir(1).relation(nvn_dir(2)), 15);
  EXPECT_EQ(nvn_dir(4).relation(nvn_dir(3)), 15);
  EXPECT_EQ(nvn_dir(1).relation(nvn_dir(3)), 14);
  EXPECT_EQ(nvn_dir(0).relation(nvn_dir(2)), 14);
}

TEST(Direction, ClassTest) {
  // Rows: code; columns: classes 9 horizontal, 10 vertical, 11 second group, 12 any direction.
  struct Case {
    char code;
    bool horizontal, vertical, second, any;
  } cases[] = {
      {0, false, false, false, false}, {1, false, true, false, true}, {2, false, true, false, true},
      {3, true, false, false, true},   {4, true, false, false, true}, {5, false, false, true, false},
      {8, false, false, true, false},  {9, true, false, false, false},
  };
  for (const Case& c : cases) {
    nvn_dir d(c.code);
    // The right operand is the class and may be a char or an nvn_dir.
    EXPECT_EQ(d % char(9), c.horizontal) << int(c.code);
    EXPECT_EQ(d % char(10), c.vertical) << int(c.code);
    EXPECT_EQ(d % char(11), c.second) << int(c.code);
    EXPECT_EQ(d % nvn_dir(12), c.any) << int(c.code);
    // Every code also matches itself, which is why 9 counts as horizontal above.
    EXPECT_TRUE(d % c.code);
  }
  EXPECT_FALSE(nvn_dir(1) % char(2));
}

TEST(Direction, AssignAndCompare) {
  nvn_dir d;
  EXPECT_EQ(d.get_char(), 0);
  d = 3;
  EXPECT_TRUE(d == nvn_dir(3));
  EXPECT_TRUE(d == 3);
  EXPECT_EQ(char(d), 3);
}

}  // namespace GLIMMERKIN_TEST_FILE
