// The trousers screen and the item dot as the builder paints them: the item and crafting screens cut
// their background, trousers, cursor, hint and pocket names from it, so each cell must hold its own
// picture, in the colour slots the screens tint.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

constexpr unsigned char clear = 129, slot_0 = 1, slot_1 = 2, slot_2 = 3, slot_3 = 4;  // as the file stores them

struct legs_cell {
  const char* what;
  int x, y, w, h;
  std::set<unsigned char> slots;  // the values the cell may hold
};

std::string cut(const built_content::image& p, const legs_cell& c) {
  std::string out;
  for (int y = c.y; y < c.y + c.h; ++y) out += p.px.substr(static_cast<size_t>(y * p.w + c.x), static_cast<size_t>(c.w));
  return out;
}

TEST(ContentLegsScreen, EachCellHoldsItsOwnPictureInTheSlotsItsScreenTints) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const built_content::image legs = built_content::read_image("dialog/legs_screen.bmp");
  ASSERT_EQ(legs.w, 160);
  ASSERT_EQ(legs.h, 136);
  const std::set<unsigned char> any = {clear, slot_0, slot_1, slot_2, slot_3};
  const std::set<unsigned char> trousers = {clear, slot_1, slot_2}, name = {slot_0, slot_3}, crafting = any;
  const legs_cell cells[] = {
      {"background", 0, 0, 160, 96, any},
      {"trousers 0", 0, 96, 24, 24, trousers},
      {"trousers 1", 24, 96, 24, 24, trousers},
      {"trousers 2", 48, 96, 24, 24, trousers},
      {"cursor", 72, 96, 8, 8, {clear, slot_3}},
      {"left/right hint", 80, 96, 48, 8, {clear, slot_3}},
      {"item pocket 0", 72, 104, 24, 8, name},
      {"item pocket 1", 112, 104, 24, 8, name},
      {"item pocket 2", 96, 104, 16, 8, name},
      {"crafting pocket 0", 128, 96, 24, 8, crafting},
      {"crafting pocket 1", 128, 128, 24, 8, crafting},
      {"crafting pocket 2", 128, 112, 24, 8, crafting},
  };
  std::set<std::string> pictures;
  for (const legs_cell& c : cells) {
    const std::string px = cut(legs, c);
    const std::set<unsigned char> values(px.begin(), px.end());
    EXPECT_GT(values.size(), 1u) << c.what << " is blank";
    for (unsigned char v : values) EXPECT_TRUE(c.slots.count(v)) << c.what << " holds " << int(v);
    EXPECT_TRUE(pictures.insert(px).second) << c.what << " repeats another cell";
  }
}

// The item screen draws the dot over the end of a row's count: four pixels in the corner, the rest clear.
TEST(ContentLegsScreen, TheItemDotIsFourPixelsInItsCorner) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const built_content::image dot = built_content::read_image("dialog/dots/dot.bmp");
  ASSERT_EQ(dot.px.size(), 64u);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(static_cast<unsigned char>(dot.px[static_cast<size_t>(y * 8 + x)]), x >= 6 && y >= 6 ? slot_0 : clear) << x << "," << y;
}

}  // namespace GLIMMERKIN_TEST_FILE
