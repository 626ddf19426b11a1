/*
 * Checks how a text becomes symbols with source and destination rectangles, and how those are
 * coloured, aligned, boxed, cropped and drawn. The fixture sets up the fonts and writes a sheet in
 * which only 'A' has a pixel, so a drawn 'A' shows as one dot at its cell's top-left. Layout tests
 * read the rectangles directly; drawing tests read the picture, and error lines are caught from
 * standard output. A text holds at most 40 symbols, and _len tells how many of them are shown.
 */
#include "game/draw/text_graphic.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fonts.h"
#include "norvane/os/fault_log.h"
#include "tests/game/draw/drawing_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace drawing;

class TextGraphic : public scene {
 protected:
  void SetUp() override {
    scene::SetUp();
    __FONT_NORMAL();
    __FONT_ARCADE();
    write_standard_sheet();
  }
  void TearDown() override {
    // The hooks are global, so a fader set by one test would otherwise recolour the texts of the
    // next.
    text_hooks = text_graphic_hooks{};
    scene::TearDown();
  }

  // The standard sheet (cells of 8 x 9 on rows 16 apart, 31 to a row) with the top-left pixel of
  // the cell of 'A' in slot 4, the text colour.
  static void write_standard_sheet() {
    std::vector<unsigned char> pixels(248 * 128, 0);
    // 'A' is 65: 65 / 31 = 2 puts it on pixel row 32, and 65 % 31 = 3 puts it at column 24.
    pixels[('A' / 31) * 16 * 248 + ('A' % 31) * 8] = 4;
    pixel_kit::write_image("font/standard.bmp", 248, 128, pixels);
  }
};

// 'A' is read from (24, 32) and 'B' one cell to the right. The second symbol lands at 10 + 8 = 18,
// and two symbols make a width of 16.
TEST_F(TextGraphic, SymbolsTakeTheirGlyphsAndPlacesOnTheCellGrid) {
  text_graphic t(1, 10, 20, 0, "AB");
  EXPECT_EQ(t._len, 2);
  EXPECT_EQ(t._src_rects[0], __nvn_rect<int>(24, 32, 8, 9));
  EXPECT_EQ(t._src_rects[1], __nvn_rect<int>(32, 32, 8, 9));
  EXPECT_EQ(t._dst_rects[1], __nvn_rect<int>(18, 20, 8, 9));
  EXPECT_EQ(t._rect, __nvn_rect<int>(10, 20, 16, 9));
  EXPECT_EQ(t._bounds, t._rect);
  for (unsigned short c : t._symbol_colors[0]) EXPECT_EQ(c, 0);  // no colour given yet
}

// Three symbols are 24 wide, so the first starts at 100 - 24 = 76. _rect keeps the anchor while
// _bounds holds the place really covered.
TEST_F(TextGraphic, RightAlignedTextEndsAtItsAnchor) {
  text_graphic t(1, 100, 0, text_graphic::align_right_flag, "ABC");
  EXPECT_EQ(t._dst_rects[0]._x, 76);
  EXPECT_EQ(t._dst_rects[1]._x, 84);
  EXPECT_EQ(t._dst_rects[2]._x, 92);
  EXPECT_EQ(t._bounds._x, 76);
  EXPECT_EQ(t._rect._x, 100);

  t.set_align_right(false);
  EXPECT_EQ(t._dst_rects[0]._x, 100);
  t.set_xy(4, 5);
  EXPECT_EQ(t._dst_rects[2], __nvn_rect<int>(20, 5, 8, 9));
  t.set_align_right(true);
  // 4 - 24 = -20: a text may start left of the picture, as its place is not held to the edge.
  EXPECT_EQ(t._dst_rects[0]._x, -20);
}

// The line names the text by its start.
TEST_F(TextGraphic, LongTextsAreCutToFortySymbolsWithAnErrorLine) {
  struct cut_case {
    size_t length;
    bool error;
  };
  // Exactly 40 symbols pass without a word; 41 is the first length that is cut and reported. The
  // line quotes only the first 24 symbols.
  for (const cut_case c : {cut_case{45, true}, cut_case{40, false}, cut_case{41, true}, cut_case{1, false}}) {
    const std::string text(c.length, 'x');
    testing::internal::CaptureStdout();
    text_graphic t(1, 0, 0, 0, text.c_str());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(t._len, static_cast<char>(std::min<size_t>(c.length, 40))) << c.length;
    EXPECT_EQ(out, c.error ? "ERROR\t(set_str) string exceeds character limit (" + text.substr(0, 24) + "...).\n" : "")
        << c.length;
  }
}

// A server's packet may hold many long texts: its walk prints one line for them.
TEST_F(TextGraphic, LongTextsDuringAWalkAreOneLine) {
  const std::string long_text = std::string(40, 'A') + std::string(3000, 'B');
  text_graphic line;
  testing::internal::CaptureStdout();
  open_input_batch();
  // Each of the 100 calls overruns the limit, and the one line printed carries their count.
  for (int i = 0; i < 100; ++i) line.set_str(long_text.c_str());
  close_input_batch();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR\t(set_str) string exceeds character limit (" + std::string(24, 'A') + "...). (100 in one packet)\n");
}

// The empty text sets the length and width to 0 but leaves the old rectangles, so what is drawn
// must be decided by _len. A null string is taken as well.
TEST_F(TextGraphic, AnEmptyStringDrawsNothingAndKeepsThePlaces) {
  const unsigned short colors[4] = {0, 0, 0, red_id};
  text_graphic t(1, 0, colors, 0, 0, 0, "A");
  t.set_str("");
  EXPECT_EQ(t._len, 0);
  EXPECT_EQ(t._rect._w, 0);
  EXPECT_EQ(t._dst_rects[0]._w, 8);
  t.set_str(nullptr);
  t.draw();
  EXPECT_TRUE(lit_pixels(video::_color_surface).empty());
}

// In UTF-8 each of these letters is 0xC3 and a second byte, and the fold keeps one byte for the
// pair, such as 0xF6 for 0xC3 0xB6. A string counts its symbols after folding, so this text has 2
// and not 3.
TEST_F(TextGraphic, TheSixSwedishLettersFoldToOneByteEach) {
  text_graphic t(1, 0, 0, 0, "\xC3\xB6l");
  ASSERT_EQ(t._len, 2);
  EXPECT_EQ(static_cast<unsigned char>(t._symbols[0]), 0xF6);
  EXPECT_EQ(t._symbols[1], 'l');
  EXPECT_EQ(t._rect._w, 16);

  // Beyond the six letters come a pair that is not folded and a lone 0xC3 at the end; both must
  // stay as they are, and the lone byte must not be paired with the terminator.
  char text[] = "\xC3\xA5\xC3\x85\xC3\xA4\xC3\x84\xC3\xB6\xC3\x96 \xC3\xA9 \xC3";
  swedish_chars(text);
  EXPECT_STREQ(text, "\xE5\xC5\xE4\xC4\xF6\xD6 \xC3\xA9 \xC3");
}

// The height tells the fonts apart: 9 for font 1, 8 for font 6, which is the highest valid number.
TEST_F(TextGraphic, FontNumbersOutsideOneToSixSelectFontOne) {
  for (int font : {0, 7, -3}) {
    text_graphic t(font, 0, 0, 0, "A");
    EXPECT_EQ(t._font, 1);
    EXPECT_EQ(t._rect._h, 9);
  }
  text_graphic arcade(6, 0, 0, 0, "0");
  EXPECT_EQ(arcade._rect._h, 8);
  EXPECT_EQ(arcade._src_rects[0], __nvn_rect<int>(0, 16, 8, 8));
}

// A swap sets only the first colour, and only for the 3 symbols shown; places 3 to 39 keep theirs.
// A level without a colour of its own, such as 3, gives 0.
TEST_F(TextGraphic, ColourSwapSetsTheFirstColourOfTheShownSymbols) {
  const unsigned short colors[4] = {1, 2, 3, 4};
  text_graphic t(1, 0, colors, 0, 0, 0, "abc");
  t.color_swap(11);
  EXPECT_EQ(t._color[0], 50752);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t._symbol_colors[i][0], 50752) << i;
  for (int i = 3; i < 40; ++i) EXPECT_EQ(t._symbol_colors[i][0], 1) << i;
  for (auto [level, first] : {std::pair{10, 31145}, std::pair{12, 63999}, std::pair{3, 0}}) {
    t.color_swap(level);
    EXPECT_EQ(t._symbol_colors[2][0], first) << level;
  }

  // The range sets the fourth colour from symbol 1 on, and its end of 100 is cut to the last
  // place, 39.
  t.set_color_range(9, 1, 100);
  EXPECT_EQ(t._symbol_colors[0][3], 4);
  EXPECT_EQ(t._symbol_colors[1][3], 9);
  EXPECT_EQ(t._symbol_colors[39][3], 9);
  // A single colour also goes to the fourth slot alone, so the second colour is still 2.
  t.set_color(static_cast<unsigned short>(7));
  EXPECT_EQ(t._symbol_colors[1][3], 7);
  EXPECT_EQ(t._symbol_colors[1][1], 2);
}

TEST_F(TextGraphic, WhileTheFaderRunsOwnColoursGiveWayToTheDialogueColours) {
  const unsigned short colors[4] = {0, 0, 0, red_id};
  text_graphic t(1, 0, colors, 10, 10, 0, "AA");
  // The pixel of 'A' is in slot 4, so index 3 of the dialogue colours is the one that shows.
  cache._dialog_color[3] = green_id;

  t.draw();
  EXPECT_EQ(at(10, 10), colour_of(red_id));
  EXPECT_EQ(at(18, 10), colour_of(red_id));

  text_hooks.fader_darkens_text = [] { return true; };
  t.draw(0, 0);
  EXPECT_EQ(at(10, 10), colour_of(green_id));
  const unsigned short blues[4] = {0, 0, 0, blue_id};
  // Colours passed to draw win over the dialogue colours even while the fader runs.
  t.draw(0, 1, blues);
  EXPECT_EQ(at(18, 11), colour_of(blue_id));
}

// The sheet paints one pixel of 'A', its cell's top-left: the second A's pixel lies at x 18.
TEST_F(TextGraphic, APixelOutsideItsBoxIsNotDrawnAndTheTextIsNamedOnce) {
  const unsigned short colors[4] = {0, 0, 0, red_id};
  const std::string named = "ERROR\t(text_graphic) \"AA\" leaves its box.\n";
  struct box_case {
    __nvn_rect<int> box;
    int offset;  // a draw's offset moves the box with the text
    bool second_drawn;
    std::string printed;
  };
  // A box 8 wide from x 10 ends at 17 and cuts the second pixel at 18; a width of 9 lets it in. A
  // box of size 0 sets no limit.
  for (const box_case& c : {box_case{{10, 20, 8, 9}, 0, false, named}, box_case{{10, 20, 9, 9}, 0, true, ""},
                            box_case{{0, 0, 0, 0}, 0, true, ""}, box_case{{10, 20, 8, 9}, 30, false, named},
                            box_case{{0, 0, 160, 144}, 0, true, ""}}) {
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    text_graphic t(1, 0, colors, 10, 20, 0, "AA");
    t.set_box(c.box);
    testing::internal::CaptureStdout();
    t.draw(c.offset, 0);
    // The second draw must add no line, since the expected output holds the message once at most.
    t.draw(c.offset, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.box._w << " at " << c.offset;
    EXPECT_EQ(at(10 + c.offset, 20), colour_of(red_id)) << c.box._w;
    EXPECT_EQ(at(18 + c.offset, 20), c.second_drawn ? colour_of(red_id) : pixel_kit::black) << c.box._w;
  }
  // A new place names the text again.
  text_graphic t(1, 0, colors, 10, 20, 0, "AA");
  t.set_box({10, 20, 8, 9});
  testing::internal::CaptureStdout();
  t.draw();
  // The place is the same as before, yet setting it is enough for the text to be named again.
  t.set_xy(10, 20);
  t.draw();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), named + named);
}

// With 3 rows from the bottom, rows 5, 6 and 7 of the diagonal move up to rows 0, 1 and 2 and keep
// their columns. Without the flag the top three rows are drawn, here moved 20 to the right.
TEST_F(TextGraphic, CropBottomUpShowsTheLowestRowsAtTheTopOfEachPlace) {
  // Arcade '0' at (0, 16): a diagonal, row r lit at column r.
  std::vector<unsigned char> pixels(80 * 24, 0);
  for (int r = 0; r < 8; ++r) pixels[(16 + r) * 80 + r] = 4;
  pixel_kit::write_image("font/arcade.bmp", 80, 24, pixels);
  const unsigned short colors[4] = {0, 0, 0, red_id};
  text_graphic t(6, 0, colors, 0, 0, 0, "0");

  t.draw_crop_bottom_up(0, 0, 3, text_graphic::crop_from_bottom_flag, colors);
  EXPECT_EQ(lit_pixels(video::_color_surface), (std::vector<std::pair<int, int>>{{5, 0}, {6, 1}, {7, 2}}));

  pixel_kit::fill(video::_color_surface, pixel_kit::black);
  t.draw_crop_bottom_up(20, 0, 3, 0, colors);
  EXPECT_EQ(lit_pixels(video::_color_surface), (std::vector<std::pair<int, int>>{{20, 0}, {21, 1}, {22, 2}}));
}

}  // namespace GLIMMERKIN_TEST_FILE
