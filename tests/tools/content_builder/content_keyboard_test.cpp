// The on-screen keyboard's SHIFT key and selector as the builder paints them: the keyboard cuts
// each form from a fixed place, so every place must hold its own picture.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

constexpr char ink = 4;  // colour slot 3, as the picture file stores it

struct picture : built_content::image {
  bool lit(int x, int y) const { return px[static_cast<size_t>(y * w + x)] == ink; }
  // The inked pixels of a part as a text of 0 and 1.
  std::string part(int x, int y, int pw, int ph) const {
    std::string s;
    for (int j = y; j < y + ph; ++j)
      for (int i = x; i < x + pw; ++i) s += lit(i, j) ? '1' : '0';
    return s;
  }
};

picture read_picture(const char* path) { return {built_content::read_image(path)}; }

TEST(ContentKeyboard, TheShiftKeyDiffersByCaseAndTheSelectorHasItsThreeParts) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const picture shift = read_picture("font/shift.bmp");
  ASSERT_EQ(shift.w, 32);
  ASSERT_EQ(shift.h, 16);
  const std::string lower = shift.part(0, 0, 32, 8), upper = shift.part(0, 8, 32, 8);
  EXPECT_NE(lower.find('1'), std::string::npos);
  EXPECT_NE(upper.find('1'), std::string::npos);
  EXPECT_NE(lower, upper) << "both cases cut the same picture";

  const picture selector = read_picture("font/keyboard_selector.bmp");
  ASSERT_EQ(selector.w, 16);
  ASSERT_EQ(selector.h, 16);
  // Round one key: all four corners. The SHIFT form's left end: its left corners only. The right
  // end, 16 wide: its right corners only.
  for (auto [x, y] : {std::pair{0, 0}, {7, 0}, {0, 7}, {7, 7}, {8, 0}, {8, 7}, {15, 8}, {15, 15}})
    EXPECT_TRUE(selector.lit(x, y)) << x << ", " << y;
  for (auto [x, y] : {std::pair{15, 0}, {15, 7}, {0, 8}, {0, 15}}) EXPECT_FALSE(selector.lit(x, y)) << x << ", " << y;
}

// The DEL and END keys are icons of their own, inked on a clear ground that lets the pane show: they
// differ in a good part of their pixels, not in a detail.
TEST(ContentKeyboard, TheDeleteAndEndIconsDifferInInk) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const picture del = read_picture("font/special.bmp"), end = read_picture("font/end.bmp");
  ASSERT_EQ(del.w * del.h, 64);
  ASSERT_EQ(end.w * end.h, 64);
  const std::string a = del.part(0, 0, 8, 8), b = end.part(0, 0, 8, 8);
  int differing = 0;
  for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  EXPECT_GE(differing, 12);
  for (const picture* icon : {&del, &end}) {
    int clear = 0;
    for (char px : icon->px) clear += px < 1 || px > 4;
    EXPECT_GE(clear, 32) << "a plate hides the pane";
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
