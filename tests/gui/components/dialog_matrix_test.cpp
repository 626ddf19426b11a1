/*
 * Checks a scrolling list menu through its key answers, its cursor and the pixels it draws. A test
 * opens a list with open, which starts it with entries and a flag mask, lays it out in a rectangle
 * and paints it. After that frame feeds keys to input and repaints, and shown and arrow_rows read
 * the titles and the arrow back from the picture. The fixture's one list lives on between calls to
 * open, so cases that need a fresh cursor make a new dialog_matrix first.
 */
#include "gui/components/dialog_matrix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/gui/components/toolkit_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using toolkit::rgb;

// Disabled entries are drawn with the last of these, 50752, where enabled ones use 63999.
const unsigned short dark_colors[4] = {0, 0, 31145, 50752};
const __nvn_rect<int> ten_rows_box{0, 40, 80, 96};  // (96 - 24) / 16 + 1 = 5 rows
// The box's y of 40 plus 8 pixels of frame.
constexpr int first_row_y = 48;

class ListMenu : public toolkit::scene {
 protected:
  std::unique_ptr<dialog_matrix> list;

  void SetUp() override {
    toolkit::scene::SetUp();
    pixel_kit::write_image("dialog/arrow_right_i.bmp", 8, 8, std::vector<unsigned char>(64, 4));
    // The two arrows get different pixel values; the white probes in arrow_rows look for the one
    // filled with 4.
    pixel_kit::write_image("dialog/arrow_right_o.bmp", 8, 8, std::vector<unsigned char>(64, 3));
    std::copy(dark_colors, dark_colors + 4, cache._dialog_color_dark);
    list = std::make_unique<dialog_matrix>();
  }
  void TearDown() override {
    list.reset();
    toolkit::scene::TearDown();
  }

  // Entry i has the id 10 + i and the title prefix + i, so X on entry 3 should answer 13.
  static std::vector<dialog_matrix_item> entries(int n, const char* prefix = "E") {
    std::vector<dialog_matrix_item> items;
    for (int i = 0; i < n; ++i) items.emplace_back(static_cast<char>(10 + i), std::string(prefix).append(std::to_string(i)).c_str());
    return items;
  }

  // The order matters: start_matrix takes the entries and flags, and build_dialog makes rows from
  // them. The list object is reused, so its cursor and scroll carry over unless the mask holds
  // 0x40.
  void open(const std::vector<dialog_matrix_item>& items, char mask, __nvn_rect<int> rect = ten_rows_box) {
    list->start_matrix(items.data(), static_cast<int>(items.size()), mask);
    list->build_dialog(rect);
    redraw();
  }

  // Clearing first keeps an arrow or title of the last frame from being read as part of this one.
  void redraw() {
    fill_picture({0, 0, 0});
    list->draw(0, 0);
  }

  // One frame: the keys go down together, the list reads them and is drawn. Returns its answer.
  int frame(const std::vector<SDL_Scancode>& keys = {}) {
    tick();
    for (SDL_Scancode k : keys) press(k);
    // input moves the cursor and lays the rows out again by itself: no build_dialog follows here,
    // yet the tests see the list scroll.
    const int answer = list->input();
    for (SDL_Scancode k : keys) release(k);
    redraw();
    return answer;
  }
  // One frame for each press, so n presses are n separate moves.
  void presses(SDL_Scancode key, int n) {
    for (int i = 0; i < n; ++i) frame({key});
  }

  // The titles of the rows at x 16 from y 48, `rows` of them, `step` apart.
  static std::vector<std::string> shown(int rows = 5, int step = 16, int x = 16, int y = first_row_y) {
    std::vector<std::string> titles;
    for (int i = 0; i < rows; ++i) titles.push_back(line_at(x, y + step * i));
    return titles;
  }
  static std::vector<std::string> titles(int from, int to) {
    std::vector<std::string> t;
    for (int i = from; i <= to; ++i) t.push_back(std::string("E").append(std::to_string(i)));
    return t;
  }
  // The rows whose arrow place at (8, 48 + 16k) shows the arrow.
  static std::vector<int> arrow_rows(int rows = 6, int step = 16) {
    // Collects each row with an arrow instead of stopping at the first, so a missing or doubled
    // arrow fails the comparison.
    std::vector<int> at_rows;
    for (int k = 0; k < rows; ++k)
      if (white(8, first_row_y + step * k) && white(15, first_row_y + step * k + 7)) at_rows.push_back(k);
    return at_rows;
  }
  static bool any_white() {
    for (int y = 0; y < 144; ++y)
      for (int x = 0; x < 160; ++x)
        if (white(x, y)) return true;
    return false;
  }
};

TEST_F(ListMenu, TenEntriesInFiveRowsScrollWithTheCursorsIndex) {
  open(entries(10), 0);
  EXPECT_EQ(shown(6), (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4", ""}));
  EXPECT_EQ(arrow_rows(), std::vector<int>{0});
  presses(SDL_SCANCODE_DOWN, 3);
  EXPECT_EQ(shown(), titles(0, 4));
  EXPECT_EQ(arrow_rows(), std::vector<int>{3});
  presses(SDL_SCANCODE_DOWN, 1);  // onto entry 4: the first scroll
  // The cursor came to the last row with entries still below, so the list moved up by one and the
  // arrow stayed on row 3.
  EXPECT_EQ(shown(), titles(1, 5));
  EXPECT_EQ(arrow_rows(), std::vector<int>{3});
  presses(SDL_SCANCODE_DOWN, 5);
  EXPECT_EQ(list->get_cursor_pos(), 9);
  // Entries 5 to 9 fill the box at cursor 8, so the last press has nothing left to scroll and the
  // arrow drops to row 4.
  EXPECT_EQ(shown(), titles(5, 9));
  EXPECT_EQ(arrow_rows(), std::vector<int>{4});
  // Back up: the first row never holds the cursor while entries lie above it.
  presses(SDL_SCANCODE_UP, 4);
  // Cursors 8, 7 and 6 fit the old scroll of 5 on rows 3, 2 and 1. Cursor 5 would be on row 0, so
  // the scroll drops to 4 and the arrow stays on row 1.
  EXPECT_EQ(shown(), titles(4, 8));
  EXPECT_EQ(arrow_rows(), std::vector<int>{1});
}

// Mask 0x20 is the wrap flag. Wrapping up from entry 0 must also scroll to the far end: cursor 9,
// entries 5 to 9, arrow on row 4.
TEST_F(ListMenu, TheEndsWrapOnlyWithTheWrapFlag) {
  struct end_case {
    char mask;
    SDL_Scancode key;
    int from;  // Downs before the key
    int cursor;
    int first_shown;
  };
  const end_case cases[] = {
      {0x20, SDL_SCANCODE_UP, 0, 9, 5},   {0x20, SDL_SCANCODE_DOWN, 9, 0, 0},
      {0x00, SDL_SCANCODE_UP, 0, 0, 0},   {0x00, SDL_SCANCODE_DOWN, 9, 9, 5},
  };
  for (const end_case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mask) << " key " << c.key);
    list = std::make_unique<dialog_matrix>();
    open(entries(10), c.mask);
    presses(SDL_SCANCODE_DOWN, c.from);
    // The direction is answered even when the cursor is stopped at an end.
    EXPECT_EQ(frame({c.key}), c.key == SDL_SCANCODE_UP ? 1 : 2);
    EXPECT_EQ(list->get_cursor_pos(), c.cursor);
    EXPECT_EQ(shown(), titles(c.first_shown, c.first_shown + 4));
    EXPECT_EQ(arrow_rows(), std::vector<int>{c.cursor - c.first_shown});
  }
}

TEST_F(ListMenu, KeysAnswerTheirCodesDirectionFirst) {
  struct key_case {
    std::vector<SDL_Scancode> keys;
    int answer;
    int cursor;
  };
  const key_case cases[] = {
      {{SDL_SCANCODE_X}, 11, 1},
      {{SDL_SCANCODE_Z}, 113, 1},
      {{}, 0, 1},
      {{SDL_SCANCODE_DOWN, SDL_SCANCODE_X}, 2, 2},
      {{SDL_SCANCODE_UP, SDL_SCANCODE_Z}, 1, 0},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_X}, 3, 1},
      {{SDL_SCANCODE_RIGHT}, 4, 1},
  };
  for (const key_case& c : cases) {
    list = std::make_unique<dialog_matrix>();
    open(entries(10), 0);
    // Starting from entry 1 leaves room to move both ways, so a wrong or missing move shows in the
    // cursor. LEFT and RIGHT answer 3 and 4 without moving it, and LEFT still wins over X.
    frame({SDL_SCANCODE_DOWN});
    EXPECT_EQ(frame(c.keys), c.answer);
    EXPECT_EQ(list->get_cursor_pos(), c.cursor);
    EXPECT_EQ(arrow_rows(), std::vector<int>{c.cursor});
    EXPECT_EQ(shown(), titles(0, 4));
  }
}

TEST_F(ListMenu, TheBackFlagAppendsBackInTheCurrentLanguage) {
  struct language_case {
    int language;
    std::string title;
  };
  for (const language_case& c : {language_case{0, "BACK"}, language_case{1, "\xC5TER"}}) {
    // The language is set before the list is started, as BACK gets its title when it is added.
    cache._language = c.language;
    list = std::make_unique<dialog_matrix>();
    open(entries(3), 0x02);
    EXPECT_EQ(list->item_count(), 4);
    EXPECT_EQ(shown(4), (std::vector<std::string>{"E0", "E1", "E2", c.title}));
    presses(SDL_SCANCODE_DOWN, 3);
    // Choosing BACK gives the same answer as pressing Z.
    EXPECT_EQ(frame({SDL_SCANCODE_X}), 113);
  }
}

TEST_F(ListMenu, TheBottomFlagGrowsTheBoxUpwardFromY) {
  const std::vector<dialog_matrix_item> items = entries(2);
  for (int h : {32, 48}) {
    SCOPED_TRACE(h);
    list = std::make_unique<dialog_matrix>();
    // With 0x08 the rectangle's y is the bottom edge: 136 with a height of 48 puts the top at 88,
    // and with 32 at 104.
    open(items, 0x08, {80, 136, 80, h});
    EXPECT_EQ(list->get_rect(), (__nvn_rect<int>{80, 136 - h, 80, h}));
    EXPECT_EQ(at(80, 136 - h), drawing::colour_of(31145));
    EXPECT_EQ(at(80, 135 - h), rgb{});
    EXPECT_EQ(line_at(96, 144 - h), "E0");
    // A move lays it out in the same place.
    frame({SDL_SCANCODE_DOWN});
    // A layout that took the height off its own earlier result would climb to 136 - 2h after a
    // move.
    EXPECT_EQ(list->get_rect(), (__nvn_rect<int>{80, 136 - h, 80, h}));
    EXPECT_TRUE(white(88, 112));
    // Both heights end up with E1 at y 112: at 32 the single row scrolls to it, at 48 it is the
    // second row.
    EXPECT_EQ(line_at(96, 112), "E1");
  }
}

TEST_F(ListMenu, TheNarrowFlagLaysRowsEightPixelsApart) {
  open(entries(10), 0x10);  // (96 - 24) / 8 + 1 = 10 rows inside the frame, all ten entries shown
  EXPECT_EQ(shown(10, 8), titles(0, 9));
  presses(SDL_SCANCODE_DOWN, 7);
  // All ten entries fit, so nothing scrolls and the arrow's row equals the cursor.
  EXPECT_EQ(arrow_rows(11, 8), std::vector<int>{7});
}

// A row's letters end above the bottom frame: five 8-pixel rows need 8 x (5 + 3) pixels.
TEST_F(ListMenu, RowsStandInsideTheFrame) {
  for (const int h : {48, 64}) {
    list = std::make_unique<dialog_matrix>();
    open(entries(5), 0x10, {0, 40, 80, h});
    // Height 48 gives (48 - 24) / 8 + 1 = 4 rows. Height 64 has room for 6, but there are just
    // five entries to show.
    EXPECT_EQ(list->_rows_size, h == 64 ? 5 : 4) << h;
    const text_graphic& last = list->_rows[list->_rows_size - 1]._title;
    EXPECT_LE(last._rect._y + 8, 40 + h - 8) << h;
  }
}

TEST_F(ListMenu, StartingAgainKeepsTheCursorUnlessTheResetFlagIsGiven) {
  for (char mask : {char(0x00), char(0x40)}) {
    SCOPED_TRACE(int(mask));
    list = std::make_unique<dialog_matrix>();
    open(entries(10), 0);
    presses(SDL_SCANCODE_DOWN, 6);
    // The same list object is started again, with cursor 6 and a scroll of 3 left from the six
    // presses.
    open(entries(10, "F"), mask);
    const int cursor = mask ? 0 : 6;
    EXPECT_EQ(list->get_cursor_pos(), cursor);
    EXPECT_EQ(line_at(16, first_row_y), mask ? "F0" : "F3");  // the scroll is kept too
    EXPECT_EQ(frame({SDL_SCANCODE_X}), 10 + cursor);
  }
}

TEST_F(ListMenu, DisabledEntriesAreDarkAndPassedOver) {
  std::vector<dialog_matrix_item> items = entries(5);
  // The constructor's last argument means enabled, the reverse of the _disabled field set in other
  // tests.
  items[2] = dialog_matrix_item(12, "E2", false);
  open(items, 0);
  EXPECT_EQ(at(16, first_row_y + 32), drawing::colour_of(50752));
  EXPECT_EQ(at(16, first_row_y + 16), drawing::colour_of(63999));
  EXPECT_EQ(line_at(16, first_row_y + 32), "");  // the probe reads white glyphs only
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_DOWN});
  // The second DOWN skips entry 2, and the UP that follows skips it again on its way from 3 to 1.
  EXPECT_EQ(list->get_cursor_pos(), 3);
  frame({SDL_SCANCODE_UP});
  EXPECT_EQ(list->get_cursor_pos(), 1);

  // A kept cursor on a disabled entry moves forward to the next enabled one.
  open(items, 0);
  // Set by hand, because moves pass over a disabled entry and could not leave the cursor here.
  list->_cursor_y = 2;
  open(items, 0);
  EXPECT_EQ(list->get_cursor_pos(), 3);
  EXPECT_EQ(arrow_rows(), std::vector<int>{3});
}

TEST_F(ListMenu, SetCursorPosLandsOnTheEntryOrTheNearestEnabledAbove) {
  struct pos_case {
    std::vector<int> disabled;
    int index;
    int cursor;
  };
  // An index out of range is brought to the nearest end, so 40 gives 9 and -3 gives 0. A disabled
  // target searches upward first; with 0 and 1 both disabled nothing is left above, and the search
  // turns down to 2.
  const pos_case cases[] = {
      {{}, 3, 3}, {{3}, 3, 2}, {{2, 3}, 3, 1}, {{}, 9, 9}, {{}, 40, 9}, {{}, -3, 0}, {{0, 1}, 1, 2},
  };
  for (const pos_case& c : cases) {
    SCOPED_TRACE(c.index);
    std::vector<dialog_matrix_item> items = entries(10);
    for (int d : c.disabled) items[d]._disabled = true;
    list = std::make_unique<dialog_matrix>();
    open(items, 0);
    list->set_cursor_pos(c.index);
    redraw();
    EXPECT_EQ(list->get_cursor_pos(), c.cursor);
    const std::vector<int> rows = arrow_rows();
    ASSERT_EQ(rows.size(), 1u);  // the cursor's row is in the box
    // The title beside the arrow must be the cursor's own, which ties the scroll to the new
    // position without a build_dialog call.
    EXPECT_EQ(line_at(16, first_row_y + 16 * rows[0]), std::string("E").append(std::to_string(c.cursor)));
  }
}

TEST_F(ListMenu, ResetKeepsTheListOpenWithNoRowsUntilItIsLaidOut) {
  open(entries(10), 0);
  presses(SDL_SCANCODE_DOWN, 6);
  // reset puts the cursor back to 0 and drops the rows but keeps the entries, so laying out again
  // is enough to show E0 to E4.
  list->reset();
  redraw();
  EXPECT_TRUE(list->running());
  EXPECT_EQ(list->get_cursor_pos(), 0);
  EXPECT_FALSE(any_white());
  list->build_dialog(ten_rows_box);
  redraw();
  EXPECT_EQ(shown(), titles(0, 4));
  EXPECT_EQ(arrow_rows(), std::vector<int>{0});
  list->exit();
  EXPECT_FALSE(list->running());
}

TEST_F(ListMenu, TitlesShowWholeInCapitals) {
  item shirt;
  // A reader that looks for a terminator instead of stopping at 11 bytes would run past the name.
  std::memcpy(shirt._name, "cap shirt\xC3\xA5", 11);  // all 11 bytes used, no terminator
  const std::vector<dialog_matrix_item> items = {dialog_matrix_item(1, "abcdefghijklmn"),
                                                 dialog_matrix_item(2, shirt)};
  open(items, 0, {0, 40, 160, 96});
  EXPECT_EQ(line_at(16, first_row_y), "ABCDEFGHIJKLMN");
  // The two UTF-8 bytes C3 A5 become the single byte E5 in the title.
  EXPECT_EQ(line_at(16, first_row_y + 16), "CAP SHIRT\xE5");  // the folded letter keeps its case
  EXPECT_EQ(list->get_item()._item._name[0], 0);  // a text entry's record stays all zero
  frame({SDL_SCANCODE_DOWN});
  EXPECT_EQ(list->get_item()._item._id, 0);
  // Capitals and folding belong to the title alone; the item's own name keeps its bytes.
  EXPECT_EQ(std::memcmp(list->get_item()._item._name, shirt._name, 11), 0);
}

// The original is moved, laid out elsewhere and destroyed before the copy is drawn. A copy whose
// rows still pointed into it would show the wrong rows or read freed memory.
TEST_F(ListMenu, ACopyIsIndependentOfItsOriginal) {
  open(entries(10), 0);
  auto copy = std::make_unique<dialog_matrix>(*list);
  presses(SDL_SCANCODE_DOWN, 7);
  list->build_dialog({0, 0, 8, 8});
  list.reset();
  // redraw cannot be used here, because list is now null.
  fill_picture({0, 0, 0});
  copy->draw(0, 0);
  EXPECT_EQ(shown(), titles(0, 4));
  EXPECT_EQ(arrow_rows(), std::vector<int>{0});
  EXPECT_EQ(at(0, 40), drawing::colour_of(31145));
}

TEST_F(ListMenu, AHeapListIsStartedLaidOutAndReleased) {
  const std::vector<dialog_matrix_item> items = entries(3);
  // Starts the list and lays it out in one call; drawing is left to the caller.
  dialog_matrix* m = malloc_matrix(items.data(), 3, 0x02, ten_rows_box);
  fill_picture({0, 0, 0});
  m->draw(0, 0);
  EXPECT_EQ(shown(4), (std::vector<std::string>{"E0", "E1", "E2", "BACK"}));
  EXPECT_EQ(dealloc_matrix(m), nullptr);
}

// Callers that break the list's limits still get a defined list.
TEST_F(ListMenu, WithNoEnabledEntryNothingIsChosenAndNothingHangs) {
  std::vector<dialog_matrix_item> items = entries(3);
  for (auto& e : items) e._disabled = true;
  // Wrapping is the risky case: a search for the next enabled entry that never gives up would go
  // round for ever.
  for (char mask : {char(0x00), char(0x20)}) {
    SCOPED_TRACE(int(mask));
    list = std::make_unique<dialog_matrix>();
    open(items, mask);
    EXPECT_EQ(frame({SDL_SCANCODE_DOWN}), 2);
    EXPECT_EQ(frame({SDL_SCANCODE_UP}), 1);
    EXPECT_EQ(list->get_cursor_pos(), 0);
    // With nothing to choose, X answers 0, just like a frame without keys, while Z still answers
    // 113.
    EXPECT_EQ(frame({SDL_SCANCODE_X}), 0);
    EXPECT_EQ(frame({SDL_SCANCODE_Z}), 113);
    list->set_cursor_pos(2);
    EXPECT_EQ(list->get_cursor_pos(), 0);
  }
  // With BACK the only enabled entry, the cursor goes to it.
  list = std::make_unique<dialog_matrix>();
  open(items, 0x02);
  // Three disabled entries stand before BACK, so starting the list moves the cursor to index 3 at
  // once.
  EXPECT_EQ(list->get_cursor_pos(), 3);
  EXPECT_EQ(frame({SDL_SCANCODE_X}), 113);
  // A disabled tail without wrapping: the cursor stays on the last enabled entry.
  items[0]._disabled = false;
  list = std::make_unique<dialog_matrix>();
  open(items, 0);
  EXPECT_EQ(frame({SDL_SCANCODE_DOWN}), 2);
  // Entries 1 and 2 are disabled and there is no wrap, so DOWN finds no target.
  EXPECT_EQ(list->get_cursor_pos(), 0);
  EXPECT_EQ(frame({SDL_SCANCODE_X}), 10);
}

TEST_F(ListMenu, MoreThanTwentyEntriesAreCut) {
  const std::vector<dialog_matrix_item> items = entries(25);
  struct cut_case {
    char mask;
    std::string last;
    int last_id;
  };
  // Twenty is the limit with BACK counted in. Plain entries keep E0 to E19, whose last id is 10 +
  // 19 = 29; with 0x22 BACK takes the twentieth place and E19 is dropped.
  for (const cut_case& c : {cut_case{0x20, "E19", 29}, cut_case{0x22, "BACK", 113}}) {
    SCOPED_TRACE(int(c.mask));
    list = std::make_unique<dialog_matrix>();
    open(items, c.mask);
    EXPECT_EQ(list->item_count(), 20);
    EXPECT_EQ(frame({SDL_SCANCODE_UP}), 1);  // wraps to the last entry
    EXPECT_EQ(list->get_cursor_pos(), 19);
    // Cursor 19 shows entries 15 to 19, so the last one is on row 4, 64 pixels below the first.
    EXPECT_EQ(line_at(16, first_row_y + 64), c.last);
    EXPECT_EQ(line_at(16, first_row_y + 48), "E18");
    EXPECT_EQ(frame({SDL_SCANCODE_X}), c.last_id);
  }
}

TEST_F(ListMenu, AKeptCursorPastTheNewEntriesReturnsToTheFirstEnabledOne) {
  open(entries(20), 0);
  presses(SDL_SCANCODE_DOWN, 15);
  std::vector<dialog_matrix_item> items = entries(3, "N");
  items[0]._disabled = true;
  open(items, 0);
  // Cursor 15 has no entry among three, so it goes to the first enabled one and not to the
  // nearest, which would be 2. The old scroll is dropped too.
  EXPECT_EQ(list->get_cursor_pos(), 1);
  // Row 0 reads as empty because N0 is drawn dark and the probe reads white glyphs.
  EXPECT_EQ(shown(4), (std::vector<std::string>{"", "N1", "N2", ""}));
  EXPECT_EQ(arrow_rows(), std::vector<int>{1});
  EXPECT_EQ(frame({SDL_SCANCODE_X}), 11);
}

TEST_F(ListMenu, ARectangleUnderEightPixelsHighShowsNoRowsAndNoArrow) {
  // The row formula gives 0 for heights 4 and 0 but (-100 - 24) / 16 + 1 = -6 for the last, and a
  // negative count must act as no rows.
  for (int h : {4, 0, -100}) {
    SCOPED_TRACE(h);
    list = std::make_unique<dialog_matrix>();
    open(entries(5), 0x20, {0, 40, 80, h});
    EXPECT_FALSE(any_white());
    EXPECT_EQ(frame({SDL_SCANCODE_UP}), 1);
    EXPECT_EQ(frame({SDL_SCANCODE_DOWN}), 2);
    EXPECT_FALSE(any_white());
    // The cursor works without rows: UP wraps to entry 4, DOWN wraps back to 0, and X answers that
    // entry's id.
    EXPECT_EQ(frame({SDL_SCANCODE_X}), list->get_item_id());
  }
}

// A row holds the letters that end inside the frame (its inside ends at x 157): 17 from x 16.
TEST_F(ListMenu, ALongTitleIsCutToItsRowAndABigIdIsSigned) {
  const std::string long_title(60, 'q');
  // 200 does not fit a signed char and becomes 200 - 256 = -56, so ids from 128 up come back
  // negative from both get_item_id and input.
  const std::vector<dialog_matrix_item> items = {dialog_matrix_item(static_cast<char>(200), long_title.c_str())};
  open(items, 0, {0, 40, 160, 96});
  EXPECT_EQ(list->_rows[0]._title._len, 17);
  EXPECT_EQ(line_at(16, first_row_y), std::string(17, 'Q'));
  EXPECT_EQ(list->get_item_id(), -56);
  EXPECT_EQ(frame({SDL_SCANCODE_X}), -56);
}

}  // namespace GLIMMERKIN_TEST_FILE
