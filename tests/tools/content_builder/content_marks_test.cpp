// The new character screen's pictures as the builder paints them: the screen shows the chosen
// gender by tinting a mark's first colour slot and hides its row arrow through the third.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/tools/content_builder/built_content.h"

namespace {

constexpr unsigned char slot_0 = 1, slot_1 = 2, slot_2 = 3, slot_3 = 4;  // as the picture file stores them

struct picture : built_content::image {
  std::set<unsigned char> values() const { return {px.begin(), px.end()}; }
};

picture read_picture(const char* path) { return {built_content::read_image(path)}; }

TEST(ContentMarks, GenderMarksLieInTheSecondSlotOnABackgroundOfTheFirst) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const picture male = read_picture("dialog/symbols/male.bmp");
  const picture female = read_picture("dialog/symbols/female.bmp");
  for (const picture* p : {&male, &female}) {
    ASSERT_EQ(p->w, 8);
    ASSERT_EQ(p->h, 8);
    ASSERT_EQ(p->px.size(), 64u);
    EXPECT_EQ(p->values(), (std::set<unsigned char>{slot_0, slot_1}));
  }
  EXPECT_NE(male.px, female.px);
}

TEST(ContentMarks, TheRowArrowIsDrawnInTheThirdSlotOnly) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const picture arrow = read_picture("dialog/arrow_right.bmp");
  ASSERT_EQ(arrow.px.size(), 64u);
  const std::set<unsigned char> values = arrow.values();
  EXPECT_TRUE(values.count(slot_2));
  for (unsigned char other : {slot_0, slot_1, slot_3}) EXPECT_FALSE(values.count(other)) << int(other);
}

// The contact screen shows the speaker through its first two slots and hides the other two; the
// mail screen's page covers the picture.
TEST(ContentMarks, TheSpeakerLiesInTheFirstTwoSlotsOnAClearGround) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const picture speaker = read_picture("dialog/symbols/speaker.bmp");
  ASSERT_EQ(speaker.px.size(), 64u);
  constexpr unsigned char clear = 0x81;  // a transparent pixel as the picture file stores it
  EXPECT_EQ(speaker.values(), (std::set<unsigned char>{clear, slot_0, slot_1}));
  const picture mail = read_picture("dialog/mail_screen.bmp");
  EXPECT_EQ(mail.w, 160);
  EXPECT_EQ(mail.h, 144);
}

// The falling coin's turn: eight pictures 24 wide stacked in the image at the heights the coin
// drop cuts them, each reaching its own top and bottom rows; the symbol is one coin in slot 0 alone.
TEST(ContentMarks, TheCoinPicturesFillTheirRectanglesAndTheSymbolItsFirstSlot) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const picture coins = read_picture("dialog/coin_mask.bmp");
  ASSERT_EQ(coins.w, 24);
  ASSERT_EQ(coins.h, 128);
  ASSERT_EQ(coins.px.size(), 24u * 128u);
  const auto row_drawn = [&](int y) {
    for (int x = 0; x < 24; ++x) {
      const unsigned char v = static_cast<unsigned char>(coins.px[static_cast<size_t>(y * 24 + x)]);
      if (v >= slot_0 && v <= slot_3) return true;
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
  EXPECT_EQ(coins.values().count(slot_0), 1u) << "the edge takes the first colour";
  const picture symbol = read_picture("dialog/coin_symbol.bmp");
  ASSERT_EQ(symbol.px.size(), 64u);
  std::set<unsigned char> drawn;
  for (unsigned char v : symbol.values())
    if (v >= slot_0 && v <= slot_3) drawn.insert(v);
  EXPECT_EQ(drawn, (std::set<unsigned char>{slot_0}));
}

}  // namespace
