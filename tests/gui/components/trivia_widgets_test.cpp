/*
 * Checks where the list's scrollbar knob and its cursor end up for a given count and position. The
 * fixture writes the two images first, then a test calls init, update and draw in that order. For
 * the drawn cases the picture is filled with one flat colour before the draw, so drawn_box can
 * measure what was painted by looking for pixels that differ from it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/components/trivia_cursor.h"
#include "gui/components/trivia_scrollbar.h"
#include "tests/game/draw/drawing_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::rgb;

struct box {
  // Starts inside out, so the first differing pixel sets all four sides; a picture with none keeps
  // x1 below x0 and equals no real box.
  int x0 = 1000, y0 = 1000, x1 = -1, y1 = -1;
  bool operator==(const box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const box& b) {
  return out << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

// The bounding box of the pixels that differ from the background.
box drawn_box(rgb background) {
  box b;
  for (int y = 0; y < 144; ++y)
    for (int x = 0; x < 160; ++x)
      if (!(pixel_kit::picture_pixel(x, y) == background)) {
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
      }
  return b;
}

class TriviaWidgets : public drawing::scene {
 protected:
  void SetUp() override {
    scene::SetUp();
    // The album sheet: a white knob cell below the screen, the screen itself transparent.
    std::vector<unsigned char> sheet(160 * 152, 0);
    for (int y = 144; y < 152; ++y)
      for (int x = 0; x < 8; ++x) sheet[y * 160 + x] = 4;
    pixel_kit::write_image("dialog/trivia_screen.bmp", 160, 152, sheet);
    pixel_kit::write_image("dialog/arrow_right_i.bmp", 8, 8, std::vector<unsigned char>(64, 3));
  }
};

TEST_F(TriviaWidgets, KnobPositionFollowsTheListPosition) {
  struct knob_case {
    int count, pos, y;
  };
  // The expected values fit (pos - 1) * 112 / (count - 1), cut to a whole number and held within 0
  // to 112: for 94 and 47, 46 * 112 / 93 gives 55. The last rows cover empty and negative counts
  // and the ends of the int range.
  const knob_case cases[] = {
      {94, 0, 0},  {94, 1, 0},   {94, 2, 1},   {94, 47, 55}, {94, 93, 110}, {94, 94, 112},
      {101, 1, 0}, {1, 0, 0},    {1, 1, 0},    {1, 2, 112},  {0, 5, 112},   {-3, -7, 0},
      {94, 500, 112}, {94, -2147483647 - 1, 0}, {2147483647, 2147483647, 112},
  };
  trivia_scrollbar bar;
  for (const knob_case& c : cases) {
    bar.update(c.count, c.pos);
    EXPECT_EQ(bar._y, c.y) << c.count << ", " << c.pos;
  }
}

TEST_F(TriviaWidgets, KnobIsDrawnInItsColumnBelowItsTop) {
  trivia_scrollbar bar;
  bar.init();
  for (int pos : {1, 47, 94}) {
    bar.update(94, pos);
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    bar.draw();
    EXPECT_EQ(drawn_box(pixel_kit::black), (box{148, bar._y + 6, 155, bar._y + 13})) << pos;
    EXPECT_EQ(at(150, bar._y + 8), drawing::colour_of(63999));
  }
}

TEST_F(TriviaWidgets, CursorSitsLevelWithTheSelectedRow) {
  trivia_cursor cursor;
  cursor.init();
  const rgb white = drawing::colour_of(63999);
  for (int row : {1, 4, 7}) {
    cursor.update(101, row);
    // A white ground, since drawn_box finds the arrow only where its colour differs from the
    // ground.
    pixel_kit::fill(video::_color_surface, white);
    cursor.draw();
    EXPECT_EQ(drawn_box(white), (box{64, 16 * row, 71, 16 * row + 7})) << row;
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
