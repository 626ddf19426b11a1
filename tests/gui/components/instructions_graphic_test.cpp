/*
 * Checks the hint bar by numbers and by pixels: which symbol an item takes, how far characters
 * advance, where a label is cut and how a bar lines up its items. SetUp() writes solid pictures
 * under the names the items load, so one pixel is enough to tell whether a character or symbol
 * stands at a place. The tests build items, compare their widths and rectangles, then draw them
 * and read the surface. The controller setting has to be in place before an item is built, because
 * its symbol is picked then.
 */
#include "gui/components/instructions_graphic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/globals.h"
#include "norvane/core/nvn_color_id.h"
#include "tests/game/draw/drawing_scene.h"
#include "platform/video.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::rgb;

class InstructionBar : public drawing::scene {
 protected:
  void SetUp() override {
    scene::SetUp();
    // Every cell of the hint font is solid except the sheet's first pixel, which the space draws.
    std::vector<unsigned char> font(130 * 16, 1);
    font[0] = 0;
    pixel_kit::write_image("font/inst.bmp", 130, 16, font);
    for (const char* s : {"arrow_l", "arrow_r", "arrow_u", "arrow_d", "kb_x", "kb_z", "gp_a", "gp_b"})
      pixel_kit::write_image((std::string("dialog/symbols/") + s + ".bmp").c_str(), 8, 8,
                             std::vector<unsigned char>(64, 1));
    for (const char* s : {"kb_bksp", "kb_esc", "gp_select", "gp_start"})
      pixel_kit::write_image((std::string("dialog/symbols/") + s + ".bmp").c_str(), 24, 8,
                             std::vector<unsigned char>(24 * 8, 1));
    pixel_kit::write_image("pixels.bmp", 16, 16, std::vector<unsigned char>(256, 1));
  }

  static rgb red() { return drawing::colour_of(drawing::red_id); }
};

TEST_F(InstructionBar, LabelStartsRightAfterItsSymbol) {
  instructions_item hint(5, " option", drawing::red_id, 20, 30);
  // 8 for the key, 1 for the space and 4 for each of the six letters make 33, so the item covers x
  // 20 to 52.
  EXPECT_EQ(hint._w, 33);
  hint.draw();
  EXPECT_EQ(at(20, 31), red());  // the X key
  EXPECT_EQ(at(27, 31), red());
  EXPECT_EQ(at(28, 31), pixel_kit::black);  // the space
  EXPECT_EQ(at(29, 31), red());             // 'o'
  EXPECT_EQ(at(52, 37), red());             // 'n', the last column
  EXPECT_EQ(at(53, 37), pixel_kit::black);
}

TEST_F(InstructionBar, CharactersAdvanceByTheirOwnWidths) {
  struct label_case {
    const char* label;
    std::vector<int> places;
    int width;
  };
  // A and Z advance 5, M, W and Q 6, small letters 4 and a space 1. A digit advances nothing, so
  // in "ab1cd" both the 1 and the c are placed at 8.
  const label_case cases[] = {
      {"AMW", {0, 5, 11}, 17},
      {"QqZ ", {0, 6, 10, 15}, 16},
      {"ab1cd", {0, 4, 8, 8, 12}, 16},
      {"", {}, 0},
  };
  for (const label_case& c : cases) {
    instructions_item hint(0, c.label, drawing::red_id, 0, 0);
    EXPECT_EQ(hint._w, c.width) << c.label;
    for (size_t i = 0; i < c.places.size(); ++i) EXPECT_EQ(hint._dst_rect[i]._x, c.places[i]) << c.label << i;
  }
  instructions_item amw(0, "AMW", drawing::red_id, 0, 0);
  EXPECT_EQ(amw._dst_rect[1]._w, 6);
  // M is letter 12 in cells of 5 pixels, hence source x 60, in the capitals' row at y 8. Its 5
  // source columns go to a place 6 wide.
  EXPECT_EQ(amw._src_rect[1], (__nvn_rect<int>{60, 8, 5, 8}));
}

TEST_F(InstructionBar, ADigitEndsTheDrawingButNotTheWidth) {
  instructions_item hint(5, "ab1cd", drawing::red_id, 0, 20);
  EXPECT_EQ(hint._w, 8 + 16);
  hint.draw();
  EXPECT_EQ(at(8, 21), red());
  EXPECT_EQ(at(15, 21), red());
  // The a and b fill x 8 to 15. The c and d still count in the width of 24, but nothing is drawn
  // from the digit on.
  for (int x = 16; x < 30; ++x) EXPECT_EQ(at(x, 21), pixel_kit::black) << x;
}

TEST_F(InstructionBar, SymbolsFollowTheControllerSettingWhenBuilt) {
  cache._controller = 0;
  instructions_item keyboard(5, "a", drawing::red_id, 0, 0);
  EXPECT_EQ(keyboard._symb[0]._iif, video::load_image("dialog/symbols/kb_x.bmp"));
  cache._controller = 1;
  instructions_item gamepad(5, "a", drawing::red_id, 0, 0);
  EXPECT_EQ(gamepad._symb[0]._iif, video::load_image("dialog/symbols/gp_a.bmp"));
  // The first item keeps its keyboard image after the setting has changed, so a change shows only
  // in items built later.
  EXPECT_EQ(keyboard._symb[0]._iif, video::load_image("dialog/symbols/kb_x.bmp"));
  instructions_item arrows(1, "a", drawing::red_id, 0, 0);
  EXPECT_EQ(arrows._symb[1]._iif, video::load_image("dialog/symbols/arrow_r.bmp"));
  EXPECT_EQ(arrows._w, 16 + 4);
  instructions_item escape(4, "a", drawing::red_id, 0, 0);
  EXPECT_EQ(escape._symb[0]._iif, video::load_image("dialog/symbols/gp_start.bmp"));
  EXPECT_EQ(escape._symb[0]._swapped_colors[3], drawing::red_id);
  EXPECT_EQ(escape._w, 24 + 4);
}

TEST_F(InstructionBar, BarIsBlackAcrossTheTopWithItsHintsSideBySide) {
  const rgb white = drawing::colour_of(63999);
  pixel_kit::fill(video::_color_surface, white);
  instructions_item first(3, "   cOlOR", NVN_COLOR_DIALOG_MAGENTA, 4, 0);
  instructions_item second(1, " GeNDeR      ", NVN_COLOR_DIALOG_GREEN, 0, 0);
  instructions_item third(2, "   AGe    ", NVN_COLOR_WHITE, 0, 0);
  // The bar starts at the first item's x and puts each later item at the running sum of the
  // widths, replacing the 0 it was built with.
  instructions_graphic bar(first, second, third);
  EXPECT_EQ(bar._items[0]._x, 4);
  EXPECT_EQ(bar._items[1]._x, 4 + first._w);
  EXPECT_EQ(bar._items[2]._x, 4 + first._w + second._w);
  // 24 for the symbol, 3 for the spaces, then 4 for a small letter and 5 for a capital: 50, which
  // puts the second item at x 54.
  EXPECT_EQ(first._w, 24 + 3 + 4 + 5 + 4 + 5 + 5);
  bar.draw();
  EXPECT_EQ(at(0, 0), pixel_kit::black);
  EXPECT_EQ(at(159, 7), pixel_kit::black);
  EXPECT_EQ(at(0, 8), white);
  EXPECT_EQ(at(4, 0), drawing::colour_of(NVN_COLOR_DIALOG_MAGENTA));
  EXPECT_EQ(at(bar._items[1]._x, 3), drawing::colour_of(NVN_COLOR_DIALOG_GREEN));
}

TEST_F(InstructionBar, AHintWithoutALabelIsNotDrawnByABar) {
  instructions_item blank(5, "", drawing::red_id, 10, 20);
  EXPECT_TRUE(blank.empty());
  EXPECT_FALSE(instructions_item(5, " ", drawing::red_id, 0, 0).empty());
  instructions_graphic bar(blank, instructions_item(), instructions_item());
  bar.draw();
  // This pixel would lie inside the symbol at (10, 20), so an empty label holds back the symbol
  // too, while a single space counts as a label.
  EXPECT_EQ(at(12, 22), pixel_kit::black);
  pixel_kit::fill(video::_color_surface, drawing::colour_of(63999));
  instructions_graphic().draw();  // an empty bar has nothing to draw
  // The surface was filled first, so every pixel still being lit shows that not even the black
  // strip was painted.
  EXPECT_TRUE(drawing::lit_pixels(video::_color_surface).size() == 160 * 144);
}

TEST_F(InstructionBar, LabelsInUseLayOutQuietlyAndLongOnesAreCut) {
  testing::internal::CaptureStdout();
  const char* const in_use[] = {"   cOlOR", " GeNDeR      ", "   AGe    ", " station                    ", " option"};
  for (const char* label : in_use) instructions_item(2, label, NVN_COLOR_WHITE, 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  const std::string forty(40, 'a');
  testing::internal::CaptureStdout();
  instructions_item hint(0, forty.c_str(), drawing::red_id, 0, 40);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR\t"), std::string::npos);
  // Of the 40 characters 31 are kept, 4 pixels each, so the last drawn column is 123. The cut is
  // reported on standard output, where the labels in use must print nothing.
  EXPECT_EQ(hint._w, 31 * 4);
  hint.draw();
  EXPECT_EQ(at(123, 41), red());
  EXPECT_EQ(at(124, 41), pixel_kit::black);
}

}  // namespace GLIMMERKIN_TEST_FILE
