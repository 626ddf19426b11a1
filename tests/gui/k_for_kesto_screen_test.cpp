/*
 * Tests a screen that shows a logo in two parts and, when given two lines, a message box at the
 * bottom. The constructor fills static members, so the tests build an object and then work through
 * the class. The test images are each filled with one colour index, which turns drawn tiles and
 * glyphs into solid blocks that pixel probes can find.
 */
#include "gui/k_for_kesto_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/globals.h"
#include "tests/game/draw/drawing_scene.h"

namespace GLIMMERKIN_TEST_FILE {

class PartnerLogoScreen : public drawing::scene {
 protected:
  void SetUp() override {
    drawing::scene::SetUp();
    __FONT_NORMAL();
    pixel_kit::write_image("animation/k_for_kesto_screen/logotype.bmp", 72, 16, std::vector<unsigned char>(72 * 16, 1));
    pixel_kit::write_image("dialog/dialog_special.bmp", 24, 24, std::vector<unsigned char>(24 * 24, 4));
    pixel_kit::write_image("font/standard.bmp", 248, 144, std::vector<unsigned char>(248 * 144, 4));
    // The box image is filled with index 4, which takes its colour from entry 3 here.
    cache._dialog_color[3] = drawing::white_id;
  }
  void TearDown() override {
    k_for_kesto_screen::clear();
    drawing::scene::TearDown();
  }

  // Uses the stored length rather than a terminator. The line must exist, since its pointer is
  // dereferenced unchecked.
  static std::string line(int i) {
    const text_graphic& t = *k_for_kesto_screen::_dialog_text[i];
    return std::string(t._symbols, t._symbols + t._len);
  }
};

TEST_F(PartnerLogoScreen, WithoutArgumentsOnlyTheLogoShows) {
  k_for_kesto_screen screen(nullptr);
  EXPECT_EQ(k_for_kesto_screen::_k->_dst_rect, (__nvn_rect<int>{48, 56, 10, 16}));
  // The 72-pixel image is split at 10, and 48 + 10 = 58, so the two parts join without a gap.
  EXPECT_EQ(k_for_kesto_screen::_for_kesto->_src_rect, (__nvn_rect<int>{10, 0, 62, 16}));
  EXPECT_EQ(k_for_kesto_screen::_for_kesto->_dst_rect, (__nvn_rect<int>{58, 56, 62, 16}));
  EXPECT_FALSE(k_for_kesto_screen::_dialog_rect);
  k_for_kesto_screen::input();
  k_for_kesto_screen::update(1);
  k_for_kesto_screen::draw();
  EXPECT_EQ(at(48, 56), drawing::colour_of(444));
  EXPECT_EQ(at(58, 56), drawing::colour_of(18133));
  EXPECT_EQ(at(0, 112), pixel_kit::black);
}

TEST_F(PartnerLogoScreen, TwoLinesInAStyleTwoBoxAtTheBottom) {
  char first[] = "Connection lost.", second[] = "";
  char* lines[2] = {first, second};
  k_for_kesto_screen screen(lines);
  ASSERT_TRUE(k_for_kesto_screen::_dialog_rect);
  EXPECT_EQ(k_for_kesto_screen::_dialog_rect->_style, 2);
  // 112 + 32 = 144 reaches the picture's bottom, and the lines start 8 pixels below the box's top,
  // at 120 and 128.
  EXPECT_EQ(k_for_kesto_screen::_dialog_rect->_rect, (__nvn_rect<int>{0, 112, 160, 32}));
  EXPECT_EQ(line(0), "Connection lost.");
  EXPECT_EQ(line(1), "");
  EXPECT_EQ(k_for_kesto_screen::_dialog_text[0]->_rect._y, 120);
  EXPECT_EQ(k_for_kesto_screen::_dialog_text[1]->_rect._y, 128);
  k_for_kesto_screen::draw();
  // The frame is drawn in the player's dialogue colours.
  EXPECT_EQ(at(0, 112), drawing::colour_of(drawing::white_id));
  EXPECT_EQ(at(159, 143), drawing::colour_of(drawing::white_id));
  EXPECT_EQ(at(0, 111), pixel_kit::black);
  // The lines are white on the box's dark inside.
  cache._dialog_color[3] = drawing::red_id;
  // The first draw has white text on a white box. With the box red the text's extent shows: 16
  // glyphs of 8 pixels cover x 8 to 135, and 136 is box again.
  k_for_kesto_screen::draw();
  EXPECT_EQ(at(8, 120), drawing::colour_of(drawing::white_id));
  EXPECT_EQ(at(8 + 16 * 8 - 1, 120), drawing::colour_of(drawing::white_id));
  EXPECT_EQ(at(8 + 16 * 8, 120), drawing::colour_of(drawing::red_id));
  EXPECT_EQ(at(20, 130), drawing::colour_of(drawing::red_id));  // the empty second line draws nothing
}

TEST_F(PartnerLogoScreen, OpeningAgainReplacesTheMessage) {
  char first[] = "A critical error", second[] = "has occurred.";
  char* lines[2] = {first, second};
  k_for_kesto_screen with_text(lines);
  // The second construction drops the box and lines the first one set, although the first object
  // is still in scope.
  k_for_kesto_screen without_text(nullptr);
  EXPECT_FALSE(k_for_kesto_screen::_dialog_rect);
  EXPECT_FALSE(k_for_kesto_screen::_dialog_text[0]);
  k_for_kesto_screen::clear();
  EXPECT_FALSE(k_for_kesto_screen::_k);
  k_for_kesto_screen::draw();  // nothing left to draw
  EXPECT_EQ(at(48, 56), pixel_kit::black);
}

}  // namespace GLIMMERKIN_TEST_FILE
