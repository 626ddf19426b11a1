// The pictures of the chip card, the slot machine and the puzzle as the builder paints them: the
// machine's six symbols in two rows seen through its front's window, the card's unit words where
// the card cuts them, and the piece's outline around a clear inside.
#include <gtest/gtest.h>

#include <string>

#include "tests/content_builder/built_content.h"

namespace {

constexpr unsigned char clear = 129;  // as the picture file stores a clear pixel

// Pixels are stored one byte each, row after row, so (i, j) is at j * w + i. The cast matters
// because px holds plain char: where char is signed, a stored 129 reads as -127 and would not
// equal clear. The rectangle must lie inside the picture, and an empty one counts as clear.
bool all_clear(const built_content::image& p, int x, int y, int w, int h) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (static_cast<unsigned char>(p.px[static_cast<size_t>(j * p.w + i)]) != clear) return false;
  return true;
}

// Joins the rows of a rectangle into one string of w * h bytes, so that comparing two strings
// compares two equally sized pieces pixel by pixel.
std::string cell(const built_content::image& p, int x, int y, int w, int h) {
  std::string s;
  for (int j = y; j < y + h; ++j) s += p.px.substr(static_cast<size_t>(j * p.w + x), static_cast<size_t>(w));
  return s;
}

TEST(ContentViews, TheMachinesSixSymbolsDifferAndItsFrontAndBordersShowTheReels) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const built_content::image symbols = built_content::read_image("dialog/slot_machine/symbols.bmp");
  ASSERT_EQ(symbols.w, 48);
  ASSERT_EQ(symbols.h, 32);
  // The picture holds three columns and two rows of 16 x 16 symbols. Symbol 4, for example, has
  // column 4 % 3 = 1 and row 4 / 3 = 1, so it starts at (16, 16).
  for (int a = 0; a < 6; ++a) {
    EXPECT_FALSE(all_clear(symbols, 16 * (a % 3), 16 * (a / 3), 16, 16)) << a;
    // Starting at a + 1 compares each pair once and never a symbol with itself.
    for (int b = a + 1; b < 6; ++b)
      EXPECT_NE(cell(symbols, 16 * (a % 3), 16 * (a / 3), 16, 16), cell(symbols, 16 * (b % 3), 16 * (b / 3), 16, 16))
          << a << " and " << b;
  }
  const built_content::image front = built_content::read_image("dialog/slot_machine/background.bmp");
  ASSERT_EQ(front.w, 160);
  // The window covers x 32 to 127 and y 24 to 87. The 24 rows above it must hold some paint, so a
  // wholly clear picture would not pass.
  EXPECT_TRUE(all_clear(front, 32, 24, 96, 64));
  EXPECT_FALSE(all_clear(front, 0, 0, 160, 24));
  const built_content::image border = built_content::read_image("dialog/slot_machine/border.bmp");
  ASSERT_EQ(border.w, 32);
  // The clear inside leaves a one-pixel edge around a 32 x 64 area, and the top row of that edge
  // is checked for paint.
  EXPECT_TRUE(all_clear(border, 1, 1, 30, 62));
  EXPECT_FALSE(all_clear(border, 0, 0, 32, 1));
}

TEST(ContentViews, TheCardsUnitWordsLieWhereItCutsThemAndDiffer) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const built_content::image gcm3 = built_content::read_image("dialog/zav_chip_menu/gcm3_mask.bmp");
  const built_content::image gmol = built_content::read_image("dialog/zav_chip_menu/gmol_mask.bmp");
  for (const built_content::image* unit : {&gcm3, &gmol}) {
    ASSERT_EQ(unit->w, 64);
    ASSERT_EQ(unit->h, 32);
    // The word lies in x 28 to 59 and y 8 to 15. The rows above and below must be clear; the
    // pixels beside the word in its own rows are not checked.
    EXPECT_FALSE(all_clear(*unit, 28, 8, 32, 8));
    EXPECT_TRUE(all_clear(*unit, 0, 0, 64, 8));
    EXPECT_TRUE(all_clear(*unit, 0, 16, 64, 16));
  }
  EXPECT_NE(cell(gcm3, 28, 8, 32, 8), cell(gmol, 28, 8, 32, 8));
}

TEST(ContentViews, ThePieceMaskIsAnOutlineInTheFirstSlot) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const built_content::image mask = built_content::read_image("menu/puzzle/piece_mask.bmp");
  ASSERT_EQ(mask.w, 24);
  ASSERT_EQ(mask.h, 24);
  EXPECT_TRUE(all_clear(mask, 1, 1, 22, 22));
  // The four indexes walk the top, bottom, left and right edges together. For i = 2 they are 2,
  // 554, 48 and 71; each corner is visited twice.
  for (int i = 0; i < 24; ++i)
    for (int at : {i, 23 * 24 + i, i * 24, i * 24 + 23}) EXPECT_EQ(mask.px[static_cast<size_t>(at)], 1) << at;
}

}  // namespace
