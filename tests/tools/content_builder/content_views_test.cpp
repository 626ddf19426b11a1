// The pictures of the chip card, the slot machine and the puzzle as the builder paints them: the
// machine's six symbols in two rows seen through its front's window, the card's unit words where
// the card cuts them, and the piece's outline around a clear inside.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

using built_content::cell;

constexpr unsigned char clear = 129;  // as the picture file stores a clear pixel

bool all_clear(const built_content::image& p, int x, int y, int w, int h) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (static_cast<unsigned char>(p.px[static_cast<size_t>(j * p.w + i)]) != clear) return false;
  return true;
}

TEST(ContentViews, TheMachinesSixSymbolsDifferAndItsFrontAndBordersShowTheReels) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const built_content::image symbols = built_content::read_image("dialog/slot_machine/symbols.bmp");
  ASSERT_EQ(symbols.w, 48);
  ASSERT_EQ(symbols.h, 32);
  for (int a = 0; a < 6; ++a) {
    EXPECT_FALSE(all_clear(symbols, 16 * (a % 3), 16 * (a / 3), 16, 16)) << a;
    for (int b = a + 1; b < 6; ++b)
      EXPECT_NE(cell(symbols, 16 * (a % 3), 16 * (a / 3), 16, 16), cell(symbols, 16 * (b % 3), 16 * (b / 3), 16, 16))
          << a << " and " << b;
  }
  const built_content::image front = built_content::read_image("dialog/slot_machine/background.bmp");
  ASSERT_EQ(front.w, 160);
  EXPECT_TRUE(all_clear(front, 32, 24, 96, 64));
  EXPECT_FALSE(all_clear(front, 0, 0, 160, 24));
  const built_content::image border = built_content::read_image("dialog/slot_machine/border.bmp");
  ASSERT_EQ(border.w, 32);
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
  for (int i = 0; i < 24; ++i)
    for (int at : {i, 23 * 24 + i, i * 24, i * 24 + 23}) EXPECT_EQ(mask.px[static_cast<size_t>(at)], 1) << at;
}

using built_content::disk_name;
using built_content::image;
using built_content::read_image;
using built_content::read_map;

// The album's sheet, frame and the map view's pictures: what the two views cut from them.
TEST(ContentViews, TheAlbumsSheetHoldsItsPiecesAndTheFrameIsOpen) {
  const image sheet = read_image("dialog/trivia_screen.bmp");
  ASSERT_EQ(sheet.w, 160);
  ASSERT_EQ(sheet.h, 152);
  auto lit = [](const image& p, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) n += p.px[static_cast<size_t>(j * p.w + i)] >= 1 && p.px[static_cast<size_t>(j * p.w + i)] <= 4;
    return n;
  };
  struct piece {
    const char* what;
    int x, y, w, h;
  };
  for (const piece& p : {piece{"flower", 8, 64, 16, 16}, piece{"flower", 16, 88, 16, 16}, piece{"strip", 8, 112, 48, 8},
                         piece{"strip", 8, 120, 48, 8}, piece{"back label", 22, 136, 20, 8},
                         piece{"view label", 111, 136, 21, 8}, piece{"borders", 8, 144, 136, 8},
                         piece{"knob", 0, 144, 8, 8}})
    EXPECT_GT(lit(sheet, p.x, p.y, p.w, p.h), 0) << p.what;
  // The album's black titles and arrow stand on white: slot 4 behind the whole list.
  for (int y = 16; y < 120; ++y)
    for (int x = 64; x < 144; ++x) ASSERT_EQ(sheet.px[static_cast<size_t>(y * sheet.w + x)], 4) << x << "," << y;
  const image frame = read_image("dialog/picture/black_bars.bmp");
  ASSERT_EQ(frame.w, 56);
  EXPECT_EQ(lit(frame, 1, 1, 54, 46), 0) << "the picture shows through";
  EXPECT_GT(lit(frame, 0, 0, 56, 1), 0);
  const image cursor = read_image("dialog/map_cursor.bmp");
  ASSERT_EQ(cursor.w, 16);
  for (char slot = 1; slot <= 4; ++slot)
    EXPECT_NE(cursor.px.find(slot), std::string::npos) << "slot " << int(slot);
  const image arrows = read_image("dialog/map/graphics.bmp");
  ASSERT_EQ(arrows.w, 40);
  EXPECT_GT(lit(arrows, 32, 0, 8, 4), 0) << "up";
  EXPECT_GT(lit(arrows, 32, 4, 8, 4), 0) << "down";
}

TEST(ContentViews, TheWorldMapHasWaterOnLayerZeroAndTownsOnLayerOne) {
  const std::unique_ptr<map> m = read_map(disk_name("tilemap/map.nvq"));
  ASSERT_NE(m, nullptr);
  ASSERT_GE(m->_w, 20);
  ASSERT_GE(m->_h, 18);
  ASSERT_TRUE(m->has_second_layer());
  const int a = m->_layers[0][0][0]._id, b = m->_layers[0][1][0]._id;
  EXPECT_NE(a, b);
  for (int y = 0; y < m->_h; ++y)
    for (int x = 0; x < m->_w; ++x) ASSERT_EQ(m->_layers[0][x][y]._id, (x + y) % 2 ? b : a) << x << "," << y;
  EXPECT_EQ(m->_layers[1][0][0]._id, 0) << "the sea is left to layer 0";
  const int town = m->_layers[1][4][8]._id;  // Broomlog City at (32, 64)
  EXPECT_GT(town, 0);
  for (auto [x, y] : {std::pair{56, 40}, {48, 24}, {32, 24}, {56, 64}, {56, 120}, {80, 112}, {80, 40}, {104, 64},
                      {128, 80}})
    EXPECT_EQ(m->_layers[1][x / 8][y / 8]._id, town) << x << "," << y;
}

// The album shows an entry's two pictures one over the other: the second is an overlay that leaves
// the first to be seen. An uncollected row shows the blank pair, which names no file: its first
// picture's label band, the bottom nine rows, is one plain ground.
TEST(ContentViews, TheAlbumsSecondPicturesShowTheFirstAndTheBlankOneCarriesNoName) {
  for (const char* stem : {"ion_water", "magazine", "null", "trivia_log", "zav_chip"}) {
    const image over = read_image((std::string("dialog/trivia/") + stem + "2.bmp").c_str());
    ASSERT_EQ(over.w * over.h, 56 * 48) << stem;
    int shown = 0;
    for (char px : over.px) shown += px >= 1 && px <= 4;
    EXPECT_LE(shown * 4, over.w * over.h) << stem << ": the second picture hides the first";
  }
  const image blank = read_image("dialog/trivia/null1.bmp");
  ASSERT_EQ(blank.w, 56);
  ASSERT_EQ(blank.h, 48);
  std::string band;
  for (int y = blank.h - 9; y < blank.h - 1; ++y) band += blank.px.substr(static_cast<size_t>(y * blank.w + 1), 54);
  EXPECT_EQ(band.find_first_not_of(band[0]), std::string::npos) << "a label on the blank picture";
}

}  // namespace GLIMMERKIN_TEST_FILE
