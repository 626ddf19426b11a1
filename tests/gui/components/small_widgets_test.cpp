// The type label, the item glitter, the ally edge and the puzzle cursor, drawn headless from
// fixture sheets whose cells tell where they were cut from.
#include <gtest/gtest.h>

#include <vector>

#include "platform/globals.h"
#include "gui/components/ally_edge.h"
#include "gui/components/puzzle_cursor.h"
#include "gui/components/shiny_item_graphics.h"
#include "gui/components/zav_type_label.h"
#include "norvane/core/nvn_color_id.h"
#include "shared/item.h"
#include "tests/game/draw/drawing_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::rgb;

constexpr int no_cell = -1;

class SmallWidgets : public drawing::scene {
 protected:
  void SetUp() override {
    scene::SetUp();
    write_labels();
    write_glitter();
    write_edges();
    pixel_kit::write_image("pixels.bmp", 16, 16, std::vector<unsigned char>(256, 1));
  }

  // Six 32 x 8 label cells, solid slot 1, with slot 2 at pixel (k, 0) of cell k.
  static void write_labels() {
    std::vector<unsigned char> sheet(96 * 16, 1);
    // Three cells to a row, two rows. Cell 4 is in row 1, column 1, so its marker is at sheet
    // pixel (32 + 4, 8), index 8 * 96 + 36 = 804.
    for (int k = 0; k < 6; ++k) sheet[(k / 3 * 8) * 96 + (k % 3) * 32 + k] = 2;
    pixel_kit::write_image("dialog/type_labels.bmp", 96, 16, sheet);
  }
  // Four 20 x 20 glitter cells in slot 4 (the glitter's ink), pixel (k, 0) of cell k left clear.
  static void write_glitter() {
    std::vector<unsigned char> sheet(40 * 40, 4);
    // Two cells to a row: cell 3 starts at (20, 20), so its clear pixel is at (23, 20), index 20 *
    // 40 + 23 = 823.
    for (int k = 0; k < 4; ++k) sheet[(k / 2 * 20) * 40 + (k % 2) * 20 + k] = 0;
    pixel_kit::write_image("effects/item_glitter.bmp", 40, 40, sheet);
  }
  // The frame sheet in slot 3, but its right edge's bottom piece (20..23, 16..23) shows slots 1 to
  // 4 from left to right.
  static void write_edges() {
    std::vector<unsigned char> sheet(24 * 24, 3);
    for (int y = 16; y < 24; ++y)
      for (int x = 20; x < 24; ++x) sheet[y * 24 + x] = static_cast<unsigned char>(1 + x - 20);
    pixel_kit::write_image("dialog/dialog_light.bmp", 24, 24, sheet);
  }

  static void clear_picture() { pixel_kit::fill(video::_color_surface, pixel_kit::black); }

  // The label cell drawn at (x, y): the one whose marker pixel shows black.
  static int label_cell_at(int x, int y) {
    // Needs a label already drawn: on a blank picture the first pixel tested is black and cell 0
    // comes back.
    for (int k = 0; k < 6; ++k)
      if (at(x + k, y) == pixel_kit::black) return k;
    return no_cell;
  }
  static int glitter_cell_at(int x, int y) {
    // No cell has its clear pixel at (5, 5), so black there means nothing was drawn. Without this
    // test a blank picture would read as cell 0.
    if (at(x + 5, y + 5) == pixel_kit::black) return no_cell;
    for (int k = 0; k < 4; ++k)
      if (at(x + k, y) == pixel_kit::black) return k;
    return no_cell;
  }
};

TEST_F(SmallWidgets, TypeLabelsTakeTheirCellAndColour) {
  struct label_case {
    int type, cell;
    unsigned short color;
  };
  // Types 5, 6 and 7 have cells of their own, though not in order: 6 takes cell 2 and 7 takes cell
  // 1. The other types tried here, zero and a negative one among them, share cell 3 and one
  // colour.
  const label_case cases[] = {{5, 0, 62411}, {6, 2, 24718}, {7, 1, 9091}, {9, 3, 44225}, {0, 3, 44225}, {-4, 3, 44225}};
  for (const label_case& c : cases) {
    zav_type_label label(c.type, 104, 88);
    clear_picture();
    label.draw();
    EXPECT_EQ(label_cell_at(102, 88), c.cell) << c.type;
    EXPECT_EQ(at(120, 92), drawing::colour_of(c.color)) << c.type;
  }
  zav_type_label nine(9, 104, 88);
  clear_picture();
  nine.draw();
  const auto lit = drawing::lit_pixels(video::_color_surface);
  EXPECT_EQ(lit.size(), 32u * 8 - 1);  // the marker pixel is black
  // The label starts 2 pixels left of its given x, at 104 - 2 = 102, and ends at 102 + 31 = 133.
  // Type 9 uses cell 3, whose marker falls at (105, 88), so these two corners are lit.
  EXPECT_EQ(lit.front(), (std::pair<int, int>{102, 88}));
  EXPECT_EQ(lit.back(), (std::pair<int, int>{133, 95}));
  nine.hide();
  clear_picture();
  nine.draw();
  EXPECT_TRUE(drawing::lit_pixels(video::_color_surface).empty());
  zav_type_label none;
  none.draw();
  EXPECT_TRUE(drawing::lit_pixels(video::_color_surface).empty());
}

TEST_F(SmallWidgets, GlitterPausesThenCyclesFourFramesAndAHold) {
  item it;
  it._mask = 0x40;
  shiny_item_graphics glitter(50, 60, &it);
  ASSERT_TRUE(glitter.running());
  it._mask = 0;  // the owner's list may change under it; the glitter keeps its own copy
  EXPECT_TRUE(glitter.running());
  clear_picture();
  glitter.draw();
  EXPECT_TRUE(drawing::lit_pixels(video::_color_surface).empty());
  std::vector<int> seen;
  for (int update = 1; update <= 27; ++update) {
    glitter.update(1);
    clear_picture();
    glitter.draw();
    seen.push_back(glitter_cell_at(48, 58));
  }
  // Updates 1 to 20 show cell 0. Cells 1, 2 and 3 follow, one update each, with 3 held for a
  // second, and cell 0 returns on update 25: a round of five updates.
  std::vector<int> expected(20, 0);
  for (int cell : {1, 2, 3, 3, 0, 1, 2}) expected.push_back(cell);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(at(60, 70), drawing::colour_of(NVN_COLOR_WHITE));
  // The cell starts at 50 - 2 = 48 and is 20 wide, covering x 48 to 67, so 47 and 68 lie just
  // outside.
  EXPECT_EQ(at(47, 60), pixel_kit::black);
  EXPECT_EQ(at(68, 60), pixel_kit::black);
}

TEST_F(SmallWidgets, GlitterRunsOnlyOverAShinyItem) {
  item plain;
  plain._mask = 0x3F;
  EXPECT_FALSE(shiny_item_graphics(0, 0, &plain).running());
  EXPECT_FALSE(shiny_item_graphics(0, 0, nullptr).running());
  EXPECT_FALSE(shiny_item_graphics().running());
  // 0xC0 sets the top bit beside 0x40, which makes a signed char negative; the shiny bit must
  // still be found.
  plain._mask = static_cast<char>(0xC0);
  EXPECT_TRUE(shiny_item_graphics(0, 0, &plain).running());
}

TEST_F(SmallWidgets, AllyEdgeHighlightsItsBottomPiece) {
  const unsigned short dialog[4] = {0, NVN_COLOR_DIALOG_SILVER_1, NVN_COLOR_DIALOG_SILVER_2, NVN_COLOR_WHITE};
  std::copy(dialog, dialog + 4, cache._dialog_color);
  ally_edge edge;
  edge.set(nvn_dir::RIGHT);
  edge.set_pos(30, 20);
  edge.highlight();
  clear_picture();
  edge.draw(10, 5);
  // The position and the draw offset add up: x is 30 + 10 and the top is 20 + 5. The bottom piece
  // starts 40 rows below the top and is 8 high.
  const int x = 40, bottom = 25 + 40;
  const rgb red = drawing::colour_of(SYS_COLOR_RED);
  EXPECT_EQ(at(x, bottom), pixel_kit::black);
  // The piece's four columns hold slots 1 to 4. Highlighting turns slots 2 and 3 red, while slot 1
  // stays dark and slot 4 keeps its white.
  EXPECT_EQ(at(x + 1, bottom + 7), red);
  EXPECT_EQ(at(x + 2, bottom), red);
  EXPECT_EQ(at(x + 3, bottom), drawing::colour_of(NVN_COLOR_WHITE));
  EXPECT_EQ(at(x + 4, bottom), pixel_kit::black);
  EXPECT_EQ(at(x, bottom + 8), pixel_kit::black);
  for (int y = 25; y < bottom; ++y) EXPECT_EQ(at(x + 1, y), drawing::colour_of(dialog[2])) << y;
  EXPECT_EQ(at(x, 24), pixel_kit::black);

  edge.default_clr();
  EXPECT_EQ(edge._colors, cache._dialog_color);
  clear_picture();
  edge.draw(10, 5);
  EXPECT_EQ(at(x + 1, bottom), drawing::colour_of(dialog[1]));
  EXPECT_EQ(at(x + 2, bottom), drawing::colour_of(dialog[2]));

  edge.set(nvn_dir::LEFT);
  edge.set(nvn_dir::UP);  // other directions keep the side
  EXPECT_EQ(edge._src_x, 0);
}

TEST_F(SmallWidgets, AllyEdgeColourMarksTheTopAndMiddlePieces) {
  const unsigned short dialog[4] = {0, NVN_COLOR_DIALOG_SILVER_1, NVN_COLOR_DIALOG_SILVER_2, NVN_COLOR_WHITE};
  std::copy(dialog, dialog + 4, cache._dialog_color);
  ally_edge edge;
  edge.set_pos(0, 0);
  auto colours = [&] {
    clear_picture();
    edge.draw(0, 0);
    // Rows 0, 20 and 39 lie in the pieces that set_color marks, 39 being the last row above the
    // bottom piece; row 44 lies in the bottom piece.
    return std::vector<rgb>{at(1, 0), at(1, 20), at(1, 39), at(1, 44)};
  };
  const rgb silver = drawing::colour_of(NVN_COLOR_DIALOG_SILVER_2), blue = drawing::colour_of(NVN_COLOR_DIALOG_BLUE);
  const std::vector<rgb> plain = colours();
  EXPECT_EQ(plain, (std::vector<rgb>(4, silver)));
  edge.set_color(1);
  EXPECT_EQ(colours(), plain);
  edge.set_color(2);
  EXPECT_EQ(colours(), (std::vector<rgb>{blue, blue, blue, silver}));
  edge.set_color(7);  // stores nothing
  EXPECT_EQ(colours(), (std::vector<rgb>{blue, blue, blue, silver}));
  ally_edge copy = edge;
  copy.highlight();
  // Highlighting the copy leaves the original on the cache's own colour array, and the blue set
  // above has not moved it off that array either.
  EXPECT_EQ(edge._colors, cache._dialog_color);
}

TEST_F(SmallWidgets, PuzzleCursorLightsExactlyItsBorder) {
  puzzle_cursor cursor(24, 2);
  clear_picture();
  cursor.draw(0, 0);
  const rgb white = drawing::colour_of(NVN_COLOR_WHITE);
  int lit = 0;
  for (int y = 0; y < 144; ++y)
    for (int x = 0; x < 160; ++x) {
      const bool border = x < 24 && y < 24 && (x < 2 || x >= 22 || y < 2 || y >= 22);
      EXPECT_EQ(at(x, y), border ? white : pixel_kit::black) << x << "," << y;
      lit += border;
    }
  // lit sums the expected border, 576 - 400 = 176 pixels, so this checks the formula; the loop has
  // already checked the picture.
  EXPECT_EQ(lit, 24 * 24 - 20 * 20);

  cursor._x = 16;
  cursor.ce(NVN_COLOR_DIALOG_RED);
  clear_picture();
  cursor.draw(100, 100);
  // The frame now spans x 100 + 16 = 116 to 139 and y 100 to 123, and (118, 102) is the first
  // pixel inside its 2-pixel border.
  EXPECT_EQ(at(116, 100), drawing::colour_of(NVN_COLOR_DIALOG_RED));
  EXPECT_EQ(at(139, 123), drawing::colour_of(NVN_COLOR_DIALOG_RED));
  EXPECT_EQ(at(118, 102), pixel_kit::black);
  cursor.color_swap(12);  // every slot takes the fourth colour: black
  clear_picture();
  cursor.draw(100, 100);
  EXPECT_TRUE(drawing::lit_pixels(video::_color_surface).empty());
  cursor.ce(NVN_COLOR_DIALOG_RED);  // the stage stays
  cursor.draw(100, 100);
  EXPECT_TRUE(drawing::lit_pixels(video::_color_surface).empty());
  puzzle_cursor none;
  none.draw(0, 0);
  EXPECT_TRUE(drawing::lit_pixels(video::_color_surface).empty());
}

}  // namespace GLIMMERKIN_TEST_FILE
