// The room's pictures: every furniture template's picture and the second picture of those with a
// second variation, each at least 32 x 32 (the nine-slices 24 x 24) in all four slots, and the floor
// tilesets in all four slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/house/housing_data.h"
#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

std::set<int> slots_of(const built_content::image& p) {
  std::set<int> used;
  for (char v : p.px)
    if (v >= 1 && v <= 4) used.insert(v - 1);
  return used;
}

TEST(ContentHousing, EveryTemplatePictureAndItsSecondPictureExistInAllFourSlots) {
  ASSERT_FALSE(built_content::program_folder().empty());
  housing_content::init_housing_items();
  int pictures = 0;
  for (int id = 0; id < housing_content::template_count; ++id) {
    const meta_struct_template* t = housing_content::find(id);
    if (!t) continue;
    const bool second = id == 7 || id == 9 || id == 23 || id == 24 || id == 25;
    const bool nine_slice = t->_formfactor == 3;
    for (const char* suffix : {".bmp", "x.bmp"}) {
      if (suffix[0] == 'x' && !second) continue;
      const std::string path = std::string(t->_filepath) + suffix;
      const built_content::image p = built_content::read_image(path.c_str());
      ASSERT_GT(p.w, 0) << path;
      if (nine_slice) {
        EXPECT_EQ(p.w, 24) << path;
        EXPECT_EQ(p.h, 24) << path;
      } else {
        EXPECT_GE(p.w, 32) << path;
        EXPECT_GE(p.h, 32) << path;
      }
      EXPECT_EQ(slots_of(p).size(), 4u) << path;
      ++pictures;
    }
    if (second) {
      const std::string first = std::string(t->_filepath) + ".bmp", other = std::string(t->_filepath) + "x.bmp";
      EXPECT_NE(built_content::read_image(first.c_str()).px, built_content::read_image(other.c_str()).px) << id;
    }
  }
  EXPECT_EQ(pictures, 26 + 5);
  for (int n = 0; n <= 4; ++n) {
    const std::string path = "meta/tileset/tileset_" + std::to_string(n) + ".bmp";
    const built_content::image p = built_content::read_image(path.c_str());
    EXPECT_EQ(p.w, 16) << path;
    EXPECT_EQ(p.h, 32) << path;
    EXPECT_EQ(slots_of(p).size(), 4u) << path;
  }
}

// The pixels of the 8 x 8 tile at (x, y) off its ground (its commonest slot) that lie on no line of
// their own slot across the whole tile: a letter or a mark, where the floor should have none.
int marks_on_tile(const built_content::image& p, int x, int y) {
  auto at = [&](int i, int j) { return p.px[static_cast<size_t>((y + j) * p.w + x + i)]; };
  int count[256] = {};
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) ++count[static_cast<unsigned char>(at(i, j))];
  const char ground = static_cast<char>(std::max_element(count, count + 256) - count);
  int marks = 0;
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) {
      const char v = at(i, j);
      if (v == ground) continue;
      bool row = true, column = true;
      for (int k = 0; k < 8; ++k) {
        row = row && at(k, j) == v;
        column = column && at(i, k) == v;
      }
      marks += !row && !column;
    }
  return marks;
}

// Floor tiles carry no letters: every tile the room cuts from a tileset is a ground with straight
// lines across it, so furniture, whose tiles are marked, stands out from the floor.
TEST(ContentHousing, FloorTilesCarryNoLettersOnlyLines) {
  ASSERT_FALSE(built_content::program_folder().empty());
  for (int n = 0; n <= 4; ++n) {
    const std::string path = "meta/tileset/tileset_" + std::to_string(n) + ".bmp";
    const built_content::image p = built_content::read_image(path.c_str());
    ASSERT_EQ(p.w, 16) << path;
    ASSERT_EQ(p.h, 32) << path;
    for (int y = 0; y < 32; y += 8)
      for (int x = 0; x < 16; x += 8) EXPECT_EQ(marks_on_tile(p, x, y), 0) << path << " tile at " << x << ", " << y;
  }
}

// The room's pieces look unlike one another where the room cuts them: the top-left 16 x 16 of the
// grid, the computer, the chair and the bed the test server furnishes its room with, and a table.
TEST(ContentHousing, FurniturePicturesDifferFromEachOther) {
  ASSERT_FALSE(built_content::program_folder().empty());
  housing_content::init_housing_items();
  std::vector<std::string> seen;
  for (int id : {1, 9, 7, 2, 23}) {
    const meta_struct_template* t = housing_content::find(id);
    ASSERT_NE(t, nullptr) << id;
    const std::string path = std::string(t->_filepath) + ".bmp";
    const built_content::image p = built_content::read_image(path.c_str());
    ASSERT_GE(p.w, 16) << path;
    ASSERT_GE(p.h, 16) << path;
    std::string corner;
    for (int y = 0; y < 16; ++y) corner += p.px.substr(static_cast<size_t>(y * p.w), 16);
    for (const std::string& other : seen) EXPECT_NE(corner, other) << path;
    seen.push_back(corner);
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
