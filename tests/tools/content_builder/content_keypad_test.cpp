// The log-in keypad's key image as the builder paints it: the keypad cuts 39 keys from fixed cells,
// so every one of them must hold its own picture and the blank key none.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

constexpr int key = 16;
constexpr unsigned char key_ink = 4;  // colour slot 3, as the picture file stores it

struct key_image : built_content::image {
  unsigned char at(int x, int y) const { return static_cast<unsigned char>(px[static_cast<size_t>(y * w + x)]); }
  // The ink inside a key, within its outline and above its shadow row, as a text of 0 and 1.
  std::string inside(int x, int y) const {
    std::string s;
    for (int j = y + 2; j < y + key - 3; ++j)
      for (int i = x + 2; i < x + key - 2; ++i) s += at(i, j) == key_ink ? '1' : '0';
    return s;
  }
};

key_image read_keys() { return {built_content::read_image("dialog/authenication_keys.bmp")}; }

TEST(ContentKeypad, EveryKeyCellHoldsItsOwnPictureAndTheBlankKeyNone) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const key_image k = read_keys();
  ASSERT_EQ(k.w, 160);
  ASSERT_EQ(k.h, 64);
  ASSERT_EQ(k.px.size(), 160u * 64u);
  // Digits, A-J, K-T in full rows; U-Z, NEXT and OK in the last.
  std::set<std::string> pictures;
  for (int cell = 0; cell < 38; ++cell) {
    const std::string inside = k.inside(cell % 10 * key, cell / 10 * key);
    EXPECT_NE(inside.find('1'), std::string::npos) << "cell " << cell << " is empty";
    pictures.insert(inside);
  }
  EXPECT_EQ(pictures.size(), 38u) << "two keys share a picture";
  EXPECT_EQ(k.inside(128, 48).find('1'), std::string::npos) << "the blank key has a symbol";
  EXPECT_EQ(k.at(128 + 1, 48), key_ink);  // but it is a key
}

}  // namespace GLIMMERKIN_TEST_FILE
