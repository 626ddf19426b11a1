// The new character screen's pictures as the builder paints them: the screen shows the chosen
// gender by tinting a mark's first colour slot and hides its row arrow through the third.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

// The colour slots as the picture file stores them.
constexpr unsigned char mark_slot_0 = 1, mark_slot_1 = 2, mark_slot_2 = 3, mark_slot_3 = 4;

struct mark_picture : built_content::image {
  std::set<unsigned char> values() const { return {px.begin(), px.end()}; }
};

mark_picture read_mark_picture(const char* path) { return {built_content::read_image(path)}; }

TEST(ContentMarks, GenderMarksLieInTheSecondSlotOnABackgroundOfTheFirst) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const mark_picture male = read_mark_picture("dialog/symbols/male.bmp");
  const mark_picture female = read_mark_picture("dialog/symbols/female.bmp");
  for (const mark_picture* p : {&male, &female}) {
    ASSERT_EQ(p->w, 8);
    ASSERT_EQ(p->h, 8);
    ASSERT_EQ(p->px.size(), 64u);
    EXPECT_EQ(p->values(), (std::set<unsigned char>{mark_slot_0, mark_slot_1}));
  }
  EXPECT_NE(male.px, female.px);
}

TEST(ContentMarks, TheRowArrowIsDrawnInTheThirdSlotOnly) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const mark_picture arrow = read_mark_picture("dialog/arrow_right.bmp");
  ASSERT_EQ(arrow.px.size(), 64u);
  const std::set<unsigned char> values = arrow.values();
  EXPECT_TRUE(values.count(mark_slot_2));
  for (unsigned char other : {mark_slot_0, mark_slot_1, mark_slot_3}) EXPECT_FALSE(values.count(other)) << int(other);
}

// The contact screen shows the speaker through its first two slots and hides the other two; the
// mail screen's page covers the picture.
TEST(ContentMarks, TheSpeakerLiesInTheFirstTwoSlotsOnAClearGround) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const mark_picture speaker = read_mark_picture("dialog/symbols/speaker.bmp");
  ASSERT_EQ(speaker.px.size(), 64u);
  constexpr unsigned char clear = 0x81;  // a transparent pixel as the picture file stores it
  EXPECT_EQ(speaker.values(), (std::set<unsigned char>{clear, mark_slot_0, mark_slot_1}));
  const mark_picture mail = read_mark_picture("dialog/mail_screen.bmp");
  EXPECT_EQ(mail.w, 160);
  EXPECT_EQ(mail.h, 144);
}

// The falling coin's turn: eight pictures 24 wide stacked in the image at the heights the coin
// drop cuts them, each reaching its own top and bottom rows; the symbol is one coin in slot 0 alone.
TEST(ContentMarks, TheCoinPicturesFillTheirRectanglesAndTheSymbolItsFirstSlot) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const mark_picture coins = read_mark_picture("dialog/coin_mask.bmp");
  ASSERT_EQ(coins.w, 24);
  ASSERT_EQ(coins.h, 128);
  ASSERT_EQ(coins.px.size(), 24u * 128u);
  const auto row_drawn = [&](int y) {
    for (int x = 0; x < 24; ++x) {
      const unsigned char v = static_cast<unsigned char>(coins.px[static_cast<size_t>(y * 24 + x)]);
      if (v >= mark_slot_0 && v <= mark_slot_3) return true;
    }
    return false;
  };
  const int heights[8] = {24, 16, 8, 16, 24, 16, 8, 16};
  int top = 0;
  for (int h : heights) {
    EXPECT_TRUE(row_drawn(top)) << "picture at " << top;
    EXPECT_TRUE(row_drawn(top + h - 1)) << "picture at " << top;
    top += h;
  }
  EXPECT_EQ(coins.values().count(mark_slot_0), 1u) << "the edge takes the first colour";
  const mark_picture symbol = read_mark_picture("dialog/coin_symbol.bmp");
  ASSERT_EQ(symbol.px.size(), 64u);
  std::set<unsigned char> drawn;
  for (unsigned char v : symbol.values())
    if (v >= mark_slot_0 && v <= mark_slot_3) drawn.insert(v);
  EXPECT_EQ(drawn, (std::set<unsigned char>{mark_slot_0}));
}

}  // namespace GLIMMERKIN_TEST_FILE
