/*
 * Builds a message box at two places, reads back its two lines and two opposite corners, and frees
 * it through delete_qck_dialog(), which must answer null.
 */
#include "gui/components/qck_dialog.h"

#include <gtest/gtest.h>

#include "tests/gui/components/toolkit_scene.h"

namespace GLIMMERKIN_TEST_FILE {

class MessageBox : public toolkit::scene {};

TEST_F(MessageBox, DrawsItsLinesEightInAndSixteenApart) {
  struct line_case {
    __nvn_rect<int> rect;
    int x, y1, y2;
  };
  // The box at (24, 8) has its text at x 24 + 8 = 32 and y 8 + 16 = 24, then 40. Twelve characters
  // of 8 pixels just fill its 112 less 8 on either side.
  for (const line_case& c : {line_case{{0, 96, 160, 48}, 8, 112, 128}, line_case{{24, 8, 112, 48}, 32, 24, 40}}) {
    qck_dialog* box = make_qck_dialog(c.rect, "IS YOUR NAME", "KIM?");
    ASSERT_NE(box, nullptr);
    fill_picture({0, 0, 0});
    box->draw();
    EXPECT_EQ(line_at(c.x, c.y1), "IS YOUR NAME");
    EXPECT_EQ(line_at(c.x, c.y2), "KIM?");
    EXPECT_EQ(at(c.rect._x, c.rect._y), drawing::colour_of(31145));
    EXPECT_EQ(at(c.rect._x + c.rect._w - 1, c.rect._y + c.rect._h - 1), drawing::colour_of(31145));
    EXPECT_EQ(delete_qck_dialog(box), nullptr);
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
