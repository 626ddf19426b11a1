// Furniture and floor without a picture: tile layouts, variations, growth, the
// hatch's drift, the floor's tileset parts and palettes.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "game/house/housing_data.h"
#include "game/house/housing_flooring.h"
#include "game/house/meta.h"
#include "norvane/hd_timer.h"
#include "norvane/os/fault_log.h"
#include "tests/kit/pixel_kit.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

// Whether a fault-log record made since record `from` holds the text.
bool recorded_since(int from, const char* text) {
  // The text may stand anywhere in a description. When `from` equals error_size there is nothing
  // to look at and the answer is false.
  for (int i = from; i < error_size; ++i)
    if (std::strstr(app_errors[i].description, text)) return true;
  return false;
}

// SetUp fills the furniture table before a test builds an item by its template id. The global meta
// is replaced after each test, because the last one puts a floor of its own there.
class HousingItems : public ::testing::Test {
 protected:
  pixel_kit::video_session session{1};
  void SetUp() override { housing_content::init_housing_items(); }
  void TearDown() override { meta = _meta_(); }

  // Each tile in use as target x, y and source x, y.
  static std::vector<std::array<int, 4>> layout(const housing_item& item) {
    std::vector<std::array<int, 4>> out;
    // Only the first tile_count() entries of _tiles are in use, so the rest are left out of the
    // comparison.
    for (int i = 0; i < item.tile_count(); ++i) {
      const housing_tile& a = item._tiles[i];
      out.push_back({a._target_rect._x, a._target_rect._y, a._crop_rect._x, a._crop_rect._y});
    }
    return out;
  }
};

// `tiles` is in the order the item stores them, row after row; `error` says whether building the
// item must leave a fault record.
struct layout_case {
  const char* name;
  int id, w, h;
  std::vector<std::array<int, 4>> tiles;
  bool error;
};

TEST_F(HousingItems, TilesAreLaidOutPlainOrFromTheNineSlice) {
  // Template 7 takes each tile from its own place in the picture. Templates 6 and 26 cut from
  // columns and rows at 0, 8 and 16: two tiles across use 0 and 16 and skip the middle, a single
  // tile uses 0. Sizes round differently too: the table's 12 pixels become two tiles, while the
  // plain 20 pixels are cut down to two.
  const layout_case cases[] = {
      {"plain 16 x 16 chair", 7, 16, 16, {{0, 0, 0, 0}, {8, 0, 8, 0}, {0, 8, 0, 8}, {8, 8, 8, 8}}, false},
      // Whole tiles only: the last 4 pixels are not drawn.
      {"plain 20 wide", 7, 20, 8, {{0, 0, 0, 0}, {8, 0, 8, 0}}, false},
      {"carpet 24 x 16", 6, 24, 16,
       {{0, 0, 0, 0}, {8, 0, 8, 0}, {16, 0, 16, 0}, {0, 8, 0, 16}, {8, 8, 8, 16}, {16, 8, 16, 16}}, false},
      {"carpet 8 x 8", 6, 8, 8, {{0, 0, 0, 0}}, false},
      {"table 12 x 12 covers", 26, 12, 12, {{0, 0, 0, 0}, {8, 0, 16, 0}, {0, 8, 0, 16}, {8, 8, 16, 16}}, false},
      {"template 40", 40, 16, 16, {}, false},
      {"template 0", 0, 16, 16, {}, false},
      {"template 11", 11, 16, 16, {}, false},
      {"negative size", 7, -16, 16, {}, false},
  };
  for (const layout_case& c : cases) {
    fault_log_capture capture;  // records are kept while troubleshooting is on
    // Counted before the item is built, so records of earlier cases cannot satisfy this one.
    const int records = error_size;
    const housing_item item(1, c.id, 2, 8, 8, c.w, c.h);
    EXPECT_EQ(layout(item), c.tiles) << c.name;
    // The bounds keep the size asked for even when no tile was laid, the negative width included.
    EXPECT_EQ(item._bounds, __nvn_rect<int>(8, 8, c.w, c.h)) << c.name;
    EXPECT_EQ(recorded_since(records, "housing_"), c.error) << c.name;
  }
}

TEST_F(HousingItems, AnItemNeedingMoreThan64TilesKeepsItsFirst64) {
  fault_log_capture capture;  // records are kept while troubleshooting is on
  const int records = error_size;
  // 128 / 8 = 16 tiles each way, 256 in all.
  const housing_item big(1, 7, 2, 8, 8, 128, 128);
  EXPECT_EQ(big.tile_count(), 64);
  // Row after row: 16 a row, so the 64th is the last of row 3.
  EXPECT_EQ(big._tiles[63]._target_rect, __nvn_rect<int>(120, 24, 8, 8));
  EXPECT_TRUE(recorded_since(records, "housing_item: 256 tiles asked for; the first 64 are kept"));
}

TEST_F(HousingItems, TheSecondImageAndTheMirrorAreTheVariations) {
  housing_item chair(1, 7, 2, 8, 8, 16, 16);
  EXPECT_EQ(chair.get_texture_path(), "meta/chair/chair_1.bmp");
  chair.cycle_variations();
  EXPECT_EQ(chair.get_texture_path(), "meta/chair/chair_1x.bmp");
  chair.cycle_variations();
  EXPECT_EQ(chair.get_texture_path(), "meta/chair/chair_1.bmp");
  housing_item shelf(1, 21, 2, 8, 8, 16, 32);
  // The shelf keeps its first picture in variation 1, so a variation does not imply a second image
  // file.
  shelf._variation = 1;
  EXPECT_EQ(shelf.get_texture_path(), "meta/shelf_narrow/shelf_narrow_1.bmp");

  for (int id : {3, 5}) {
    housing_item bed(1, id, 2, 8, 8, 32, 16);
    bed.cycle_variations();
    // A 32 x 16 bed is two rows of four tiles. Mirrored, the targets of each row run 24, 16, 8, 0,
    // so the bed turns as a whole instead of each tile turning in place.
    for (int row = 0; row < 2; ++row)
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(bed._tiles[4 * row + k]._target_rect._x, 24 - 8 * k) << id;
        EXPECT_EQ(bed._tiles[4 * row + k]._transform, 1) << id;
      }
    bed.cycle_variations();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(bed._tiles[k]._target_rect._x, 8 * k) << id;
    EXPECT_EQ(bed._tiles[0]._transform, 0) << id;
  }
  // Sizes outside the list mirror each tile and keep their order.
  housing_item odd(1, 3, 2, 8, 8, 24, 8);
  // Three tiles in a row: were the order reversed, the third would land at x 0 instead of 16.
  odd.cycle_variations();
  EXPECT_EQ(odd._tiles[2]._target_rect._x, 16);
  EXPECT_EQ(odd._tiles[2]._transform, 1);
}

TEST_F(HousingItems, StretchableItemsGrowTowardsTheOtherRectangleUpToTheirLimit) {
  housing_item carpet(1, 6, 2, 40, 40, 8, 8);
  housing_item cursor(2, 1, 2, 24, 56, 8, 8);  // left of it and below it
  // One merge grows the carpet by one tile on each axis. Growing left moves x from 40 to 32 as the
  // width goes from 8 to 16; growing down changes the height alone.
  EXPECT_EQ(carpet.merge(&cursor), 1);
  EXPECT_EQ(carpet._bounds, __nvn_rect<int>(32, 40, 16, 16));
  cursor._bounds = {64, 16, 8, 8};  // right of it and above it
  EXPECT_EQ(carpet.merge(&cursor), 1);
  EXPECT_EQ(carpet._bounds, __nvn_rect<int>(32, 32, 24, 24));
  EXPECT_EQ(carpet.tile_count(), 9);

  struct limit {
    int id, grown_tiles;
  };
  // The far rectangle lies straight below, so the item stays one tile wide and its tile count is
  // its height: 16 tiles are 128 pixels, 20 are 160.
  for (const limit l : {limit{22, 16}, limit{6, 20}, limit{26, 20}}) {
    housing_item item(1, l.id, 2, 0, 0, 8, 8);
    housing_item far(2, 1, 2, 0, 200, 8, 8);
    // The bound of 100 ends the loop should merge never stop returning 1.
    int grown = 0;
    while (item.merge(&far) == 1 && grown < 100) ++grown;
    EXPECT_EQ(item.tile_count(), l.grown_tiles) << l.id;
  }
}

TEST_F(HousingItems, TheHatchDriftsAPixelEverySecondFrameAndWraps) {
  housing_item item(1, 7, 2, 8, 8, 16, 16);
  std::vector<int> seen;
  for (int f = 0; f < 18; ++f) {
    // No timer runs here, so the pulse is set by hand; the offset moves on the frames where it is
    // 1, and frame 15 takes it from 7 back to 0.
    syncronizer::_02 = f % 2;
    item.update(1);
    seen.push_back(item._overlay_ofs);
  }
  // The pulse is static and would otherwise stay set for later tests.
  syncronizer::_02 = 0;
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 0, 0, 1}));
}

TEST_F(HousingItems, TheFloorCutsItsTilesByModeAndColoursThemByPalette) {
  _housing_data_ d;
  d._w = 4;
  d._h = 5;
  housing_flooring floor(d);
  struct part {
    int tileset, c, r, sx, sy;
  };
  // In mode 1 the column does not matter: row 0 is cut at (8, 0), row 1 at (0, 8), and later rows
  // at (8, 16) when even or (8, 24) when odd. In mode 2 the rows step down the same way, but even
  // columns are cut at x 0 and odd ones at x 8.
  const part parts[] = {{1, 0, 0, 8, 0},  {1, 3, 0, 8, 0},  {1, 2, 1, 0, 8}, {1, 0, 2, 8, 16}, {1, 1, 3, 8, 24},
                        {0, 1, 4, 8, 16}, {4, 0, 0, 0, 0},  {4, 1, 0, 8, 0}, {4, 0, 1, 0, 8},  {4, 3, 1, 8, 8},
                        {4, 2, 2, 0, 16}, {4, 1, 3, 8, 24}, {4, 3, 4, 8, 16}};
  for (const part& p : parts) {
    floor.set_tileset(p.tileset);
    EXPECT_EQ(floor._tile_mode, p.tileset == 4 ? 2 : 1);
    EXPECT_EQ(floor._tiles[p.c][p.r]._src_rect, __nvn_rect<int>(p.sx, p.sy, 8, 8))
        << "tileset " << p.tileset << " tile " << p.c << ", " << p.r;
  }
  struct colours {
    int palette, first_of_rows[3];
  };
  // A row's first colour is 26 + palette + 4 * row, so palette 5 starts row 2 at 39. Palettes 6
  // and -1 fall back to palette 0.
  for (const colours& c : {colours{0, {26, 30, 34}}, colours{1, {27, 31, 35}}, colours{5, {31, 35, 39}},
                           colours{6, {26, 30, 34}}, colours{-1, {26, 30, 34}}})
    for (int row = 0; row < 3; ++row) {
      floor.set_palettes(c.palette);
      for (int k = 0; k < 4; ++k) EXPECT_EQ(floor._palette_arr[row][k], c.first_of_rows[row] + k) << c.palette;
    }
  EXPECT_EQ(housing_flooring().rect(), __nvn_rect<int>(0, 0, 0, 0));
  EXPECT_EQ(floor.rect(), __nvn_rect<int>(0, 0, 32, 40));
  // A row the grid has no colours for shows row 0's; places outside the grid are held inside it.
  floor._tiles[1][1]._palette_index = 9;
  EXPECT_EQ(floor.colors_at(1, 1), floor._palette_arr[0]);
  // Column 40 is held at 19 and row -3 at 0. The limit is the whole grid, not this floor's 4 x 5
  // tiles.
  floor._tiles[19][0]._palette_index = 2;
  EXPECT_EQ(floor.colors_at(40, -3), floor._palette_arr[2]);
}

TEST_F(HousingItems, BothCyclesWrapAfter4) {
  _housing_data_ d;
  d._w = d._h = 2;
  meta = _meta_(d);
  std::vector<int> tilesets, palettes;
  // Six rounds reach the wrap to 0 and the first step after it.
  for (int i = 0; i < 6; ++i) {
    cycle_floor_tilesets();
    cycle_housing_color_palette();
    tilesets.push_back(meta._surface._tileset);
    palettes.push_back(meta._surface._palette);
  }
  EXPECT_EQ(tilesets, (std::vector<int>{1, 2, 3, 4, 0, 1}));
  EXPECT_EQ(palettes, (std::vector<int>{1, 2, 3, 4, 0, 1}));
}

}  // namespace GLIMMERKIN_TEST_FILE
