/*
 * Checks the shared fonts table: where a character's cell lies in its sheet, the cell size of each
 * font, and the font used for unknown ids. The fixture calls init_fonts before each test, as one
 * test overwrites entries on purpose.
 */
#include "platform/fonts.h"
#include "platform/resource_manager.h"

#include <gtest/gtest.h>

namespace GLIMMERKIN_TEST_FILE {

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override { resource_manager::init_fonts(); }
};

struct cell_case {
  int font;
  unsigned char code;
  int x, y;
};

TEST_F(Fonts, CellsLieWhereTheSheetsHaveThem) {
  // Font 5's capitals follow a grid of eight 8-pixel cells a row, counted from code 32: 'K' is 75
  // - 32 = 43, row 5, column 3, so 24, 40. '8' and '9' break that grid and lie on the row at y 16.
  const cell_case cases[] = {
      {1, 'A', 24, 32},  {1, 255, 56, 128}, {1, '$', 16, 168}, {1, 0, 0, 0},    {2, 'A', 24, 32},
      {2, '$', 16, 168}, {4, 'A', 6, 24},   {4, 255, 186, 84}, {5, 'K', 24, 40}, {5, 'A', 8, 32},
      {5, 'H', 0, 40},   {5, 'P', 0, 48},   {5, 'X', 0, 56},   {5, 'Z', 16, 56}, {5, 'k', 0, 0},
      {5, 'a', 0, 0},    {5, '/', 56, 8},   {5, ':', 16, 24},  {5, '9', 70, 16}, {5, '8', 64, 16},
      {6, '9', 70, 16},  {6, '0', 0, 16},   {6, 'A', 0, 0},    {3, '7', 28, 0},  {3, 'T', 32, 16},
      {3, ' ', 8, 24},   {3, 'v', 24, 16},  {3, 250, 0, 144},  {3, 255, 40, 144}, {3, 'A', 0, 0},
  };
  for (const cell_case& c : cases) {
    const symbol s = fonts[c.font]._symbols[c.code];
    EXPECT_EQ(s.x, c.x) << "font " << c.font << " code " << int(c.code);
    EXPECT_EQ(s.y, c.y) << "font " << c.font << " code " << int(c.code);
  }
}

TEST_F(Fonts, CellSizes) {
  const int sizes[7][2] = {{0, 0}, {8, 9}, {8, 9}, {4, 5}, {6, 7}, {4, 8}, {8, 8}};
  for (int id = 0; id <= 6; ++id) {
    EXPECT_EQ(fonts[id]._font_w, sizes[id][0]) << id;
    EXPECT_EQ(fonts[id]._font_h, sizes[id][1]) << id;
  }
}

TEST_F(Fonts, UnknownIdsUseFontOne) {
  // Addresses are compared, so the answer has to be the table entry itself and not an equal copy.
  for (int id : {0, 7, -1, 1000}) EXPECT_EQ(&font_for_id(id), &fonts[1]) << id;
  EXPECT_EQ(&font_for_id(5), &fonts[5]);
}

TEST_F(Fonts, RefillingAfterDamageGivesTheSameTable) {
  fonts[1]._symbols[int('A')] = {99, 99};
  fonts[1]._font_w = 1;
  __FONT_NORMAL();
  EXPECT_EQ(fonts[1]._symbols[int('A')].x, 24);
  EXPECT_EQ(fonts[1]._font_w, 8);
  // 'a' sits at 0, 0 in font 5, so the refill must also write back entries that have no place of
  // their own.
  fonts[5]._symbols[int('a')] = {3, 3};
  __FONT_NARROW();
  EXPECT_EQ(fonts[5]._symbols[int('a')].x, 0);
}

}  // namespace GLIMMERKIN_TEST_FILE
