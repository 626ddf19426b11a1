/*
 * Checks the letter keypad by its state and by its picture: layouts, cursor, blank keys and colour
 * swaps. The fixture's draw() clears the surface, then calls update() before drawing, so that
 * cursor moves, layout changes and swaps have reached the keys when the picture is made.
 * drawn_cells() turns the picture back into cell numbers and cells_of() turns the expected symbols
 * into the same numbers, so a whole layout is compared as one vector.
 */
#include "gui/components/keypad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/color_swap.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/gui/key_image.h"

namespace GLIMMERKIN_TEST_FILE {

constexpr unsigned short rest_ink = 50752, selected_ink = 31145;  // the third colour, at rest and selected

using key_image::cell_at;
using key_image::cell_of;
using key_image::lit;

class Keypad : public drawing::scene {
 protected:
  void SetUp() override {
    drawing::scene::SetUp();
    key_image::write();
  }

  static void draw(keypad& k) {
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    k.update();
    k.draw();
  }

  // The layout as drawn, row by row, each key named by its symbol's cell.
  static std::vector<int> drawn_cells() {
    // Keys stand 16 pixels apart from (56, 40), so column 2 of row 3 is read at (88, 88).
    std::vector<int> cells;
    for (int r = 0; r < keypad::rows; ++r)
      for (int c = 0; c < keypad::columns; ++c) cells.push_back(cell_at(56 + 16 * c, 40 + 16 * r));
    return cells;
  }

  static std::vector<int> cells_of(const std::string& symbols) {
    std::vector<int> cells;
    for (char s : symbols) cells.push_back(cell_of(s));
    return cells;
  }
};

constexpr char N = keypad_key::next, K = keypad_key::ok, B = keypad_key::blank;

TEST_F(Keypad, OpensOnTheFirstLettersWithTheCursorOnA) {
  keypad k;
  EXPECT_EQ(k._set, 1);
  EXPECT_EQ(k.get_char(), 'A');
  draw(k);
  EXPECT_EQ(drawn_cells(), cells_of(std::string("ABCDEFGHI") + N + 'J' + K));
  // The key under the cursor is one step darker than the others.
  EXPECT_EQ(at(56, 40), drawing::colour_of(selected_ink));
  EXPECT_EQ(at(72, 40), drawing::colour_of(rest_ink));
  EXPECT_EQ(at(88, 88), drawing::colour_of(rest_ink));
  EXPECT_FALSE(lit(55, 40));
  EXPECT_FALSE(lit(56, 104));  // four rows of 16 and no more
}

TEST_F(Keypad, NextCyclesThroughTheFourLayouts) {
  // The keypad opens on A to J, so the list begins with the layout after that one, and its last
  // entry shows the wrap back to the start.
  const std::string layouts[] = {
      std::string("KLMNOPQRS") + N + 'T' + K,
      std::string("UVWXYZ") + B + B + B + N + B + K,
      std::string("123456789") + N + '0' + K,
      std::string("ABCDEFGHI") + N + 'J' + K,
  };
  keypad k;
  for (const std::string& expected : layouts) {
    k.next_layout();
    draw(k);
    EXPECT_EQ(drawn_cells(), cells_of(expected)) << "layout " << k._set;
  }
}

TEST_F(Keypad, TheCursorClampsAtTheEdgesAndNeverWraps) {
  struct move {
    char dir;
    int times, x, y;
  };
  // Each move goes on from where the one before it stopped: five steps right end at column 2, six
  // down at row 3, and NONE leaves the cursor there.
  const move moves[] = {{nvn_dir::LEFT, 1, 0, 0},  {nvn_dir::UP, 1, 0, 0},    {nvn_dir::RIGHT, 5, 2, 0},
                        {nvn_dir::DOWN, 6, 2, 3},  {nvn_dir::NONE, 1, 2, 3},  {nvn_dir::LEFT, 1, 1, 3},
                        {nvn_dir::UP, 2, 1, 1}};
  keypad k;
  for (const move& m : moves) {
    for (int i = 0; i < m.times; ++i) k.nav(nvn_dir(m.dir));
    EXPECT_EQ(k._x, m.x) << int(m.dir);
    EXPECT_EQ(k._y, m.y) << int(m.dir);
  }
  draw(k);
  EXPECT_EQ(at(72, 56), drawing::colour_of(selected_ink));
  EXPECT_EQ(at(56, 40), drawing::colour_of(rest_ink));
}

TEST_F(Keypad, BlankKeysGiveNoSymbolAndTheLayoutKeepsTheCursorCell) {
  keypad k;
  k.next_layout();
  k.next_layout();  // U to Z
  k.nav(nvn_dir::DOWN);
  k.nav(nvn_dir::DOWN);
  k.nav(nvn_dir::RIGHT);
  // In the U to Z layout row 2 is all blanks and so is the middle key of row 3. Both answer 0, and
  // the cursor may still rest on them.
  EXPECT_EQ(k.get_char(), 0);
  k.nav(nvn_dir::DOWN);
  EXPECT_EQ(k.get_char(), 0);
  k.nav(nvn_dir::UP);
  k.next_layout();  // the digits, cursor still on column 1, row 2
  EXPECT_EQ(k._x, 1);
  EXPECT_EQ(k._y, 2);
  EXPECT_EQ(k.get_char(), '8');
  k.to_OK();
  // to_OK() jumps to column 2 of row 3, the key drawn at (88, 88), whatever cell the cursor was
  // in.
  EXPECT_EQ(k.get_char(), keypad_key::ok);
  draw(k);
  EXPECT_EQ(cell_at(88, 88), cell_of(keypad_key::ok));
  EXPECT_EQ(at(88, 88), drawing::colour_of(selected_ink));
  EXPECT_EQ(at(72, 72), drawing::colour_of(rest_ink));
}

TEST_F(Keypad, AColourSwapHoldsThroughCursorMovesAndLayouts) {
  keypad k;
  k.color_swap(7);
  unsigned short rest[4], selected[4];
  clrswp(7, rest, keypad_key::rest_colors);
  clrswp(7, selected, keypad_key::selected_colors);
  k.update();
  // The layout changes after the swap, so the new keys must take the swapped colours too. The
  // expected values come from clrswp() on the same two base sets.
  k.next_layout();
  k.update();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(k._keypad_keys[0][0]._sprite._swapped_colors[i], selected[i]);
    EXPECT_EQ(k._keypad_keys[1][0]._sprite._swapped_colors[i], rest[i]);
  }
  k.color_swap(0);
  k.update();
  draw(k);
  EXPECT_EQ(at(72, 40), drawing::colour_of(rest_ink));
}

}  // namespace GLIMMERKIN_TEST_FILE
