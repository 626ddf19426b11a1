// The world's figures as a player meets them: each kind of character, pet, creature, item and trap
// looks unlike the others, and every persona walks as a whole figure, head and body. Pictures are
// judged in the slots that carry colour whatever the colours: slot 0 is black and slot 3 black or
// transparent in the catalogue's and the new character's colours, so a figure drawn only there is a
// silhouette.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/anim_content.h"
#include "shared/product.h"
#include "shared/product_paths.h"
#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

constexpr int cell = 16;

bool coloured(char px) { return px == 2 || px == 3; }  // slots 1 and 2, stored plus one

// The pixels of the 16 x 16 frame at (x, y), a byte each as the picture stores them.
std::string frame(const built_content::image& p, int x, int y) {
  std::string out;
  for (int j = 0; j < cell; ++j) out += p.px.substr(static_cast<size_t>((y + j) * p.w + x), cell);
  return out;
}

int coloured_in_rows(const std::string& f, int first, int last) {
  int n = 0;
  for (int j = first; j <= last; ++j)
    for (int i = 0; i < cell; ++i) n += coloured(f[static_cast<size_t>(j * cell + i)]);
  return n;
}

// Clear pixels with painted pixels on all four sides: features that show whatever the colours, also
// when a server leaves all four black.
int holes(const std::string& f) {
  auto painted = [&f](int x, int y) {
    const char px = f[static_cast<size_t>(y * cell + x)];
    return px >= 1 && px <= 4;
  };
  int n = 0;
  for (int j = 1; j < cell - 1; ++j)
    for (int i = 1; i < cell - 1; ++i)
      n += !painted(i, j) && painted(i - 1, j) && painted(i + 1, j) && painted(i, j - 1) && painted(i, j + 1);
  return n;
}

std::string miniature_of(int prod) { return get_miniature_path(shared::get_prod(prod)).c_str(); }

TEST(ContentFigures, EachKindOfFigureShowsItsOwnColouredPicture) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  struct row {
    int prod;
    const char* kind;
  };
  const row rows[] = {
      {190, "persona 1"},  {191, "persona 2, the walker"}, {192, "persona 3"}, {193, "persona 4"},
      {194, "persona 5"},  {195, "persona 6"},             {203, "walker"},    {222, "shopkeeper"},
      {280, "guard"},      {208, "professor"},             {196, "cat"},       {198, "dog"},
      {51, "bag"},         {56, "cup"},                    {106, "hedgehog"},  {128, "duck"},
      {64, "boulder"},     {60, "rock"},
  };
  std::vector<std::string> seen;
  for (const row& r : rows) {
    const built_content::image p = built_content::read_image(miniature_of(r.prod).c_str());
    ASSERT_GE(p.w, cell) << r.kind;
    ASSERT_GE(p.h, cell) << r.kind;
    const std::string f = frame(p, 0, 0);
    EXPECT_GE(coloured_in_rows(f, 0, cell - 1), 24) << r.kind << " is a silhouette";
    EXPECT_GE(holes(f), 2) << r.kind << " in black is a silhouette";
    for (size_t k = 0; k < seen.size(); ++k) EXPECT_NE(f, seen[k]) << r.kind << " looks like " << rows[k].kind;
    seen.push_back(f);
  }
}

// Where a frame's painted pixels begin and end on each row: its outline, whatever is cut inside.
std::string outline_of(const std::string& f) {
  std::string out;
  for (int j = 0; j < cell; ++j) {
    int first = cell, last = -1;
    for (int i = 0; i < cell; ++i)
      if (f[static_cast<size_t>(j * cell + i)] >= 1 && f[static_cast<size_t>(j * cell + i)] <= 4) {
        first = std::min(first, i);
        last = i;
      }
    out += static_cast<char>(first);
    out += static_cast<char>(last);
  }
  return out;
}

// Each trap kind is a picture of its own, its shape unlike every other's, not one sack marked with
// letters; it shows in colour and, cut through, in black.
TEST(ContentFigures, EachTrapKindHasAPictureOfItsOwnShape) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  std::vector<std::string> seen, kinds;
  for (int prod : {60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 71}) {
    const std::string path = miniature_of(prod);
    const built_content::image p = built_content::read_image(path.c_str());
    ASSERT_GE(p.w, cell) << path;
    ASSERT_GE(p.h, cell) << path;
    const std::string f = frame(p, 0, 0);
    EXPECT_GE(coloured_in_rows(f, 0, cell - 1), 24) << path << " is a silhouette";
    EXPECT_GE(holes(f), 2) << path << " in black is a silhouette";
    for (size_t k = 0; k < seen.size(); ++k) EXPECT_NE(outline_of(f), seen[k]) << path << " has the shape of " << kinds[k];
    seen.push_back(outline_of(f));
    kinds.push_back(path);
  }
}

TEST(ContentFigures, EveryPersonasWalkingFramesShowAHeadAndABody) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  anim_content::init_animations();
  for (int prod = 190; prod <= 195; ++prod) {
    const built_content::image p = built_content::read_image(miniature_of(prod).c_str());
    ASSERT_FALSE(p.px.empty()) << prod;
    for (const char* key : {"walk/go/down", "walk/go/up", "walk/go/horiz"}) {
      const animation_sequence* walk = anim_content::find(key);
      ASSERT_NE(walk, nullptr) << key;
      for (int k = 0; k < walk->_len; ++k) {
        const animation_frame& at = walk->_frames[k];
        ASSERT_LE(at._x + cell, p.w);
        ASSERT_LE(at._y + cell, p.h);
        const std::string f = frame(p, at._x, at._y);
        EXPECT_GE(coloured_in_rows(f, 0, 7), 12) << prod << " " << key << " frame " << k << ": no head";
        EXPECT_GE(coloured_in_rows(f, 8, 15), 12) << prod << " " << key << " frame " << k << ": no body";
      }
    }
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
