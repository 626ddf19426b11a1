// The slot machine through its starter, driven by keys frame by frame from a fixed random state:
// the bet list and the bytes it sends, the displays read from the picture, the reels' motion and
// stops, the lines' evaluation and the flashing; and hostile gold and keys.
#include "gui/screens/slots_screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "norvane/core/nvl_math.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/gui/screens/view_images.h"
#include "tests/gui/server_bytes.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::colour_of;
using view_images::display;
using view_images::symbol_at;
using view_images::symbol_on;
using view_images::white_at;

constexpr int id = slots_screen::id;
// The colour of a bulb at rest; the flashing takes a bulb away from it and must bring it back.
constexpr unsigned short bulb_colour = 50752;

// Looked up afresh on each call because each start puts a new machine in place: a pointer or
// reference taken before open() must not be used after it.
slots_screen* machine() { return _gui_::s.as<slots_screen>(); }

using server_bytes::sent;
// Appends char by char, so the zero bytes inside a message are kept; building the string from a C
// string would end it at the first zero.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

class SlotMachine : public toolkit::screen_scene {
 protected:
  // The generator's state is shared by the whole program, so the fixture puts back what it found
  // and the tests that follow draw as if this one had not run.
  unsigned rand_before = 0;

  void SetUp() override {
    toolkit::screen_scene::SetUp();
    __FONT_ARCADE();
    // The images must be on disk before start_hub(), as the hub's parts load them when they are
    // created.
    view_images::write_machine_images();
    rand_before = nvl::math::_rand_state;
    // Fixed before any machine is started, so the lineups drawn are the same in each run.
    nvl::math::_rand_state = 1234;
    start_hub();
  }
  void TearDown() override {
    nvl::math::_rand_state = rand_before;
    toolkit::screen_scene::TearDown();
  }

  // Starts a new machine with this much gold and draws one frame, so that the displays can be read
  // at once. A failed ASSERT returns from this helper only; the calling test runs on.
  void open(int gold) {
    cache._data._gold = gold;
    _gui_::start_slots_screen(false, nullptr);
    ASSERT_EQ(_gui_::screen::_id, id);
    ASSERT_TRUE(machine());
    frame();
  }
  void frame(const std::vector<SDL_Scancode>& keys = {}) { screen_frame(id, keys); }
  // The bet at list position 1, 2 or 3 (1, 5 or 10 gold), the cursor walked there from the top.
  void bet_at(int position) {
    // PLAY stands at position 0, so the number of DOWN frames is the bet's position: bet_at(2)
    // presses DOWN twice and X once, and takes 5 gold.
    machine()->_matrix->set_cursor_pos(0);
    for (int i = 0; i < position; ++i) frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_X});
  }
  // Frames until the turning reels are `left`; how many of them moved the reels a whole cell.
  int cells_until(int left) {
    int cells = 0;
    // The bound keeps a reel that never stops from hanging the test: the loop gives up and the
    // check after it fails. A cell takes six frames, so the seven cells of a stop need about 42 of
    // the 200.
    for (int f = 0; f < 200 && machine()->_running_reels > left; ++f) {
      frame();
      if (machine()->_reel_pos == 16) ++cells;
    }
    EXPECT_EQ(machine()->_running_reels, left);
    return cells;
  }
  // Reads one pixel in each button, at x 44, 76 and 108 for b 0 to 2.
  static bool button_lit(int b) { return white_at(44 + 32 * b, 84); }
};

// Swaps in a list of four with PLAY at a different place each time. The last byte sent is the
// position plus one, so position 2 sends 3, and at position 3 the same PLAY sends nothing.
TEST_F(SlotMachine, PlaySendsTheCursorsPositionAsTheChoiceOnlyAtTheFirstThreePositions) {
  struct row {
    int position;
    std::string bytes;
  };
  const row rows[] = {{0, bytes({3, 9, 22, 0, 1, 1})}, {1, bytes({3, 9, 22, 0, 1, 2})},
                      {2, bytes({3, 9, 22, 0, 1, 3})}, {3, ""}};
  open(20);
  for (const row& r : rows) {
    SCOPED_TRACE(r.position);
    dialog_matrix_item items[4] = {{120, "A"}, {121, "B"}, {122, "C"}, {123, "D"}};
    // PLAY replaces the entry at the tested position; the other three only fill the list up so
    // that the cursor can stand there.
    items[r.position] = dialog_matrix_item(114, "PLAY");
    machine()->_matrix->start_matrix(items, 4, dialog_matrix::flag_narrow);
    machine()->_matrix->build_dialog({0, 96, 160, 48});
    machine()->_matrix->set_cursor_pos(r.position);
    // Emptied for each row, as the packet would otherwise still hold the bytes of the row before.
    outgoing_packet().clear();
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(sent(), r.bytes);
    EXPECT_FALSE(machine()->_playing);
  }
}

TEST_F(SlotMachine, TheListOffersPlayTheThreeBetsAndBackAndABetOrAStopSendsNothing) {
  open(20);
  const dialog_matrix& list = *machine()->_matrix;
  ASSERT_EQ(list.item_count(), 5);
  // In list order: PLAY, the three bets, BACK. The fixture's bet_at() and the cursor position 4
  // used below depend on this order.
  const int ids[] = {114, 55, 56, 57, 113};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<signed char>(list._items[i]._id), ids[i]) << i;
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), bytes({3, 9, 22, 0, 1, 1})) << "PLAY on top";
  outgoing_packet().clear();
  bet_at(1);
  ASSERT_TRUE(machine()->_playing);
  // Three presses stop the three reels; the fourth finds none left to stop and must send nothing
  // either.
  for (int i = 0; i < 4; ++i) frame({SDL_SCANCODE_X});
  // Long enough for the reels to stop and the outcome to pass, so bytes sent late would be seen,
  // and the list is back for the BACK that follows.
  for (int f = 0; f < 200; ++f) frame();
  EXPECT_EQ(sent(), "");
  // BACK closes the list; R brings it back.
  machine()->_matrix->set_cursor_pos(4);
  frame({SDL_SCANCODE_X});
  EXPECT_FALSE(machine()->_matrix->running());
  frame({SDL_SCANCODE_R});
  EXPECT_TRUE(machine()->_matrix->running());
  EXPECT_EQ(sent(), "");
}

TEST_F(SlotMachine, EveryEntryOfTheBetListLiesInsideItsFrameBelowTheReels) {
  open(20);
  const dialog_matrix& list = *machine()->_matrix;
  const __nvn_rect<int> box = list.get_rect();
  const int tile = dialog_rect::tile_size, row_h = 8;
  ASSERT_EQ(list._rows_size, list.item_count()) << "every entry shows at once";
  EXPECT_GE(box._y, 88) << "the reels' windows end at y 88";
  EXPECT_LE(box._y + box._h, 144);
  for (int i = 0; i < list._rows_size; ++i) {
    const __nvn_rect<int>& title = list._rows[i]._title._rect;
    // The frame is one tile thick, so a title has to start a tile below the box's top and its
    // eight pixels have to end a tile above the bottom.
    EXPECT_GE(title._y, box._y + tile) << i;
    EXPECT_LE(title._y + row_h, box._y + box._h - tile) << i << ": on the bottom frame";
  }
}

TEST_F(SlotMachine, DisplaysShowTheGoldAtY56AndBetsTakeItEvenBelowZero) {
  open(7);
  EXPECT_EQ(display(56), "07");
  EXPECT_EQ(display(24), "00");
  EXPECT_EQ(display(72), "00");
  bet_at(2);
  EXPECT_EQ(cache._data._gold, 2);
  EXPECT_EQ(display(56), "02");

  struct row {
    int position, gold, left;
  };
  // The last bet takes 5 from 3 gold and leaves -2. It has to stay last, since the checks after
  // the loop read the machine it leaves behind.
  const row bets[] = {{1, 20, 19}, {2, 20, 15}, {3, 20, 10}, {2, 3, -2}};
  for (const row& b : bets) {
    SCOPED_TRACE(b.position);
    // A new start for each row, so the gold and the idle list do not depend on the bet before.
    open(b.gold);
    bet_at(b.position);
    EXPECT_EQ(cache._data._gold, b.left);
  }
  EXPECT_EQ(std::string(machine()->_text_bonus._symbols, machine()->_text_bonus._len), "-2");
  EXPECT_EQ(display(56), " 2") << "the minus sign has no glyph in the digit font";
}

TEST_F(SlotMachine, GetNumPadsOnlyZeroToNineAndKeepsToThreeLetters) {
  struct row {
    int value;
    const char* text;
  };
  // Larger numbers are cut, not rounded: 99999 gives 99K. INT_MIN is the edge case for the sign,
  // as its positive counterpart does not fit in an int.
  const row rows[] = {{5, "05"},   {12, "12"},   {-3, "-3"},     {0, "00"},        {9, "09"},
                      {10, "10"},  {-1, "-1"},   {999, "999"},   {1000, "1K"},     {-99, "-99"},
                      {99999, "99K"}, {99999999, "99M"}, {INT_MAX, "2G"}, {INT_MIN, "-2G"}};
  for (const row& r : rows) EXPECT_STREQ(slots_screen::get_num(r.value), r.text) << r.value;
}

TEST_F(SlotMachine, AfterABetTheButtonBlinksEvery30FramesAndTheReelsRun3PixelsAFrame) {
  // The reels run on from their rest rows: the cells step 3 pixels down from y 16 + 16r, a cell
  // moves up from the top when they have gone 16, and the lowest cell always fills the window's
  // bottom. Twice: the second bet finds the reels at rest again.
  for (int spin = 0; spin < 2; ++spin) {
    open(20);
    // The second time round, a whole spin is played to its end first, so the bet measured below is
    // the second one on the same machine.
    if (spin == 1) {
      bet_at(1);
      for (int reel = 0; reel < 3; ++reel) frame({SDL_SCANCODE_X});
      for (int f = 0; f < 200 && machine()->_playing; ++f) frame();
      ASSERT_FALSE(machine()->_playing);
    }
    bet_at(1);
    // The y of the top cell at rest. The bet's own frame already moves the reels, so the first
    // check expects 19 before any further frame is run.
    int top = 16;
    for (int f = 1; f <= 12; ++f) {
      SCOPED_TRACE(testing::Message() << "spin " << spin << " frame " << f);
      top += 3;
      // The top cell goes 16, 19, 22, 25, 28, 31 and then back to 16 instead of 34, six frames a
      // cell, so the twelve frames cover two cells.
      if (top >= 32) top = 16;
      for (int reel = 0; reel < 3; ++reel) {
        EXPECT_NE(symbol_on(reel, top), -1) << reel;
        // Three pixels up there must be no symbol left, or the reel was drawn twice. When the top
        // has just returned to 16 that place is above the window and is not looked at.
        if (top - 3 >= 16) {
          EXPECT_EQ(symbol_on(reel, top - 3), -1) << reel;
        }
        EXPECT_NE(symbol_on(reel, top + 48), -1) << reel << ": the window's bottom";
      }
      frame();
    }
  }
  open(20);
  bet_at(1);  // the button lights in the bet's frame
  for (int f = 0; f < 90; ++f) {
    // Lit for f 0 to 28, dark for 29 to 58, lit for 59 to 88 and dark at 89, so the loop sees
    // three changes.
    EXPECT_EQ(button_lit(0), (f + 1) / 30 % 2 == 0) << f;
    EXPECT_FALSE(button_lit(1));
    EXPECT_FALSE(button_lit(2));
    frame();
  }
}

TEST_F(SlotMachine, EachXStopsTheNextReelAfterItsRemainingStepsOnItsLineup) {
  open(20);
  bet_at(1);
  const slots_screen& m = *machine();
  for (int reel = 0; reel < 3; ++reel) {
    SCOPED_TRACE(reel);
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(m._dead_reels, reel + 1);
    for (int b = 0; b < 3; ++b) EXPECT_FALSE(button_lit(b)) << "X stops the blinking";
    if (reel == 2) {
      frame({SDL_SCANCODE_X});  // a fourth press
      EXPECT_EQ(m._dead_reels, 3);
    }
    // One reel is stopped at a time, so the count of turning reels falls from 3 to 2, 1 and 0, and
    // each wait starts where the last reel came to rest.
    EXPECT_EQ(cells_until(2 - reel), 7) << "six steps and the stop";
    // A lineup is held from the bottom up: result[0] lands in the window's lowest row and
    // result[2] in its top row.
    EXPECT_EQ(symbol_at(reel, 1), m._lineup[reel].result[2]);
    EXPECT_EQ(symbol_at(reel, 2), m._lineup[reel].result[1]);
    EXPECT_EQ(symbol_at(reel, 3), m._lineup[reel].result[0]);
    // After the third reel b would have to be 3, so no button is lit.
    for (int b = 0; b < 3; ++b) EXPECT_EQ(button_lit(b), b == reel + 1) << "the next button lights";
  }
  EXPECT_EQ(m._result_alignment, machine()->get_alignment());
  EXPECT_FALSE(m._matrix->running());
  // The frame that stopped the last reel counts as the first of the outcome, so the list comes
  // back one frame short of outcome_frames from here.
  for (int f = 1; f < slots_screen::outcome_frames; ++f) {
    frame();
    EXPECT_EQ(m._matrix->running(), f == slots_screen::outcome_frames - 1) << f;
  }
  EXPECT_FALSE(m._playing);

  // Betting again spins three new lineups.
  int before[3][3];
  // Copied out, because m refers to the live machine and the next bet overwrites its lineups.
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) before[r][k] = m._lineup[r].result[k];
  // The cursor still stands on the bet of 1, so X alone bets again; with the first bet that leaves
  // 18 of the 20 gold.
  frame({SDL_SCANCODE_X});
  ASSERT_TRUE(m._playing);
  EXPECT_EQ(m._running_reels, 3);
  bool changed = false;
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(m._lineup[r].spins_left, 6);
    for (int k = 0; k < 3; ++k) changed = changed || before[r][k] != m._lineup[r].result[k];
  }
  EXPECT_TRUE(changed);
  EXPECT_EQ(cache._data._gold, 18);
}

// Indexed as the machine's lineups are: the reel first, then the place counted from the bottom
// row.
struct lineups {
  int r[3][3];
};

// Changes only the results that the evaluation reads; the symbols on the picture stay as they were
// until set_symbol() is called.
void set_lineups(slots_screen& m, const lineups& l) {
  for (int reel = 0; reel < 3; ++reel)
    for (int k = 0; k < 3; ++k) m._lineup[reel].result[k] = l.r[reel][k];
}

TEST_F(SlotMachine, GetAlignmentFindsTheOneLineAndRemembersItsCells) {
  struct row {
    lineups l;
    int code, symbol;
    int cells[3];
  };
  // The cells are numbered four to a reel, so place k of a reel is cell 4 * reel + 3 - k: the
  // middle row, k = 1, is 2, 6 and 10. In order the rows hold the middle, bottom and top lines,
  // then the diagonal rising to the right and the one falling.
  const row rows[] = {
      {{{{0, 2, 4}, {1, 2, 5}, {3, 2, 0}}}, 5, 2, {2, 6, 10}},
      {{{{0, 1, 2}, {0, 3, 4}, {0, 4, 5}}}, 4, 0, {3, 7, 11}},
      {{{{1, 2, 3}, {4, 5, 3}, {0, 1, 3}}}, 6, 3, {1, 5, 9}},
      {{{{4, 0, 1}, {2, 4, 3}, {5, 0, 4}}}, 2, 4, {3, 6, 9}},
      {{{{0, 1, 5}, {2, 5, 3}, {5, 4, 0}}}, 3, 5, {1, 6, 11}},
  };
  open(20);
  slots_screen& m = *machine();
  for (const row& r : rows) {
    SCOPED_TRACE(r.code);
    set_lineups(m, r.l);
    const int code = m.get_alignment();
    EXPECT_EQ(code, r.code);
    EXPECT_EQ(m._result_symbol, r.symbol);
    m.set_pwinning_icon_pointers(code);
    EXPECT_EQ(m._result_alignment, r.code);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m._pwinning_icons[i], r.cells[i]) << i;
  }
  // A reel repeating a symbol, or two lines, give 8 and leave the cells of the line before.
  const lineups eights[] = {{{{0, 0, 4}, {1, 2, 5}, {0, 2, 3}}}, {{{0, 1, 2}, {0, 3, 2}, {0, 4, 2}}}};
  // The first lineup has no line, but reel 0 holds symbol 0 twice; the second has both a bottom
  // and a top line. The cells 1 and 11 expected below are left from the falling diagonal, the last
  // of the rows above.
  for (const lineups& l : eights) {
    set_lineups(m, l);
    EXPECT_EQ(m.get_alignment(), 8);
    m.set_pwinning_icon_pointers(8);
    EXPECT_EQ(m._result_alignment, 8);
    EXPECT_EQ(m._pwinning_icons[0], 1);
    EXPECT_EQ(m._pwinning_icons[2], 11);
  }
  set_lineups(m, {{{0, 1, 2}, {3, 4, 5}, {1, 2, 3}}});
  EXPECT_EQ(m.get_alignment(), 7) << "no line";
}

// The generator's low bits repeat every four draws, and the three middle results are drawn 1, 4
// and 7 places into a try: they never all take the one entry of symbol 1, so only the bound ends it.
TEST_F(SlotMachine, SetInitialIconsGivesUpAfterItsTries) {
  open(20);
  machine()->set_initial_icons();
  for (const slots_reel_lineup& l : machine()->_lineup) EXPECT_EQ(l.spins_left, 6);
  // The order matters: get_alignment() sets _result_symbol, so it has to be called before the
  // symbol is read.
  EXPECT_FALSE(machine()->get_alignment() == 5 && machine()->_result_symbol == 1);
}

TEST_F(SlotMachine, VFlashesEveryPartButTheWinningLinesBulbBoxAndCells) {
  open(20);
  slots_screen& m = *machine();
  // Symbol 2 lies on the middle row of all three reels, and no reel repeats a symbol, which would
  // give 8 instead.
  set_lineups(m, {{{0, 2, 4}, {1, 2, 5}, {3, 2, 0}}});
  m.set_pwinning_icon_pointers(m.get_alignment());  // the middle row: bulb 2, box 2, cells 2, 6 and 10
  m.set_symbol(1, 0);                              // reel 0: symbol 0 above the line, symbol 2 on it
  m.set_symbol(2, 2);
  // One cycle is seven steps of four frames: three swapped stages, then four steps at rest.
  const unsigned short stages[7] = {10, 11, 12, 0, 0, 0, 0};
  frame({SDL_SCANCODE_V});
  for (int f = 1; f <= 84; ++f) {
    SCOPED_TRACE(f);
    const int step = f / 4;
    // Frames 4 to 7 are at stage 10, 8 to 11 at 11, 12 to 15 at 12, then rest until frame 32
    // starts the cycle again. The third cycle is cut short at frame 80, and the loop runs on to 84
    // to see that the parts stay at rest.
    const int stage = step >= 1 && step < 20 ? stages[(step - 1) % 7] : 0;
    EXPECT_EQ(m._graphics_blink, f < 80);
    EXPECT_EQ(m._graphics._sprite._swap_state, stage);
    EXPECT_EQ(m._icons[7]._sprite._swap_state, stage);
    EXPECT_EQ(m._button[0]._fig._sprite._swap_state, stage);
    // At stage 12 the bulb is clear over the front, which shows its own fourth colour.
    const unsigned short bulb_shown[4] = {bulb_colour, 52371, 63901, 63901};
    // Stages 10, 11 and 12 pick entries 1, 2 and 3 of the shown colours, and rest picks entry 0.
    EXPECT_EQ(at(128, 20), colour_of(bulb_shown[stage == 0 ? 0 : stage - 9])) << "bulb 0 flashes";
    EXPECT_EQ(at(128, 52), colour_of(63200)) << "the line's bulb";
    EXPECT_EQ(at(4, 52), colour_of(63200)) << "the line's box";
    EXPECT_EQ(at(42, 48), colour_of(15329)) << "the winning cell keeps its colours";
    // This pixel belongs to the cell set to symbol 0 above, which stands over the line's cell on
    // the same reel.
    EXPECT_EQ(at(40, 32) == colour_of(62400), stage == 0) << "a cell off the line flashes";
    frame();
  }
}

TEST_F(SlotMachine, FlashingBeforeAnyLineFlashesEverything) {
  open(20);
  slots_screen& m = *machine();
  frame({SDL_SCANCODE_V});
  for (int f = 1; f < 80; ++f) {
    // Frame 4 is the first at stage 10; with no winning cells remembered, none is left out of the
    // swap.
    if (f == 4) {
      EXPECT_EQ(at(128, 52), colour_of(52371)) << "no bulb is the line's";
      for (const animatron& cell : m._icons) EXPECT_EQ(cell._sprite._swap_state, 10);
    }
    frame();
  }
  EXPECT_FALSE(m._graphics_blink);
  EXPECT_EQ(at(128, 52), colour_of(bulb_colour));
}

TEST_F(SlotMachine, HostileGoldShowsInItsThreeLetters) {
  const int golds[] = {INT_MIN, -1, 0, 9, 10, 99999999, INT_MAX};
  for (int gold : golds) {
    SCOPED_TRACE(gold);
    open(gold);
    EXPECT_EQ(std::string(machine()->_text_bonus._symbols, machine()->_text_bonus._len),
              std::string(slots_screen::get_num(gold)));
    EXPECT_LE(machine()->_text_bonus._len, slots_screen::number_letters);
  }
  open(INT_MIN);
  bet_at(3);
  // The bet of 10 would wrap round below the smallest int; the gold stops there instead.
  EXPECT_EQ(cache._data._gold, INT_MIN) << "never below";
  // Three above the smallest int, a bet of 5 can be taken only in part, so this meets the limit
  // from above rather than starting on it.
  open(INT_MIN + 3);
  bet_at(2);
  EXPECT_EQ(cache._data._gold, INT_MIN);
}

TEST_F(SlotMachine, SeededRandomKeysWithDrawnFramesAndANewStartOverASpinningMachine) {
  const SDL_Scancode keys[] = {SDL_SCANCODE_UP,     SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
                               SDL_SCANCODE_X,      SDL_SCANCODE_Z,    SDL_SCANCODE_V,    SDL_SCANCODE_R,
                               SDL_SCANCODE_ESCAPE, SDL_SCANCODE_A,    SDL_SCANCODE_L};
  // A generator of the test's own with a fixed seed: the same keys come in each run, and the draws
  // do not disturb the machine's random state.
  std::mt19937 pick(55);
  open(3);
  for (int f = 0; f < 600; ++f) {
    // Some of the keys close the screen, and screen_frame() does nothing for a closed one, so it
    // is started again to keep the rest of the 600 frames useful.
    if (_gui_::screen::_id != id) {
      loading_screen->release();
      _gui_::start_slots_screen(false, nullptr);  // replaces the machine, whatever it was doing
    }
    std::vector<SDL_Scancode> down;
    // About half the frames have no key, which lets spins and flashes run on between presses.
    if (pick() % 2) down.push_back(keys[pick() % std::size(keys)]);
    frame(down);
  }
  loading_screen->release();
  open(3);
  bet_at(1);
  ASSERT_TRUE(machine()->_playing);
  // Started directly and not through open(), so no frame runs before the checks and they see the
  // new machine as the starter leaves it.
  _gui_::start_slots_screen(false, nullptr);
  ASSERT_TRUE(machine());
  EXPECT_FALSE(machine()->_playing) << "a new machine";
  EXPECT_TRUE(machine()->_matrix->running());
}

TEST_F(SlotMachine, EscapeLeavesBehindTheLoadingScreenThatFadesTheWorldIn) {
  open(20);
  bet_at(1);
  frame({SDL_SCANCODE_ESCAPE});
  // With the id cleared by the input, screen_frame() skips the update and the drawing in this same
  // frame, although the reels were still turning.
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_TRUE(loading_screen->_running);
  EXPECT_EQ(loading_screen->_timer, 14);
  EXPECT_EQ(loading_screen->_mask, _loading_screen_::fade_in_bit);
}

}  // namespace GLIMMERKIN_TEST_FILE
