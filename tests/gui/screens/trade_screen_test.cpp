// The trade screen opened through the hub's starter: the server's inventory, trade states and
// cancellation as bytes through the real dispatcher, keys one frame each, the picture read by pixel
// probes and the bytes the screen appends to the outgoing packet.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/messages/receive_table.h"
#include "gui/screens/trade_screen.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/kit/wire_bytes.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace wire_bytes;

const std::string ask_inventory = hex("03 04 02 00");

// Messages enter through receive() and keys through frame(). Results are read from the drawn
// pixels, the outgoing packet and the screen object in the hub's slot. my_items is global, so it
// is emptied after each test.
class TradeScreen : public toolkit::screen_scene {
 public:
  void SetUp() override {
    screen_scene::SetUp();
    // The cursor cell of the trousers sheet lit and the marks filled in their colour 0.
    std::vector<unsigned char> sheet(160 * 136, 0);
    for (int y = 96; y < 104; ++y)
      for (int x = 72; x < 80; ++x) sheet[y * 160 + x] = 4;
    pixel_kit::write_image("dialog/legs_screen.bmp", 160, 136, sheet);
    for (const char* mark : {"dialog/symbols/bowtie.bmp", "dialog/symbols/dot.bmp"})
      pixel_kit::write_image(mark, 8, 8, std::vector<unsigned char>(64, 1));
    tcp_dispatch::init_dataset_ptrs();
    start_hub();
  }
  void TearDown() override {
    screen_scene::TearDown();
    my_items.clear();
  }

  static trade_screen* screen() { return _gui_::s.as<trade_screen>(); }
  // Reads and empties the packet, so the next check sees only the bytes added since this one.
  // sent() alone leaves them in place.
  static std::string take_sent() {
    std::string s = sent();
    outgoing_packet().clear();
    return s;
  }
  void frame(const std::vector<SDL_Scancode>& keys = {}) { screen_frame(trade_screen::id, keys); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Opens the screen, lets the fade end and runs its opening until the lists show.
  void open(const std::vector<entry>& inventory = {}) {
    // With an empty inventory no answer is sent at all, and the list holds ACCEPTED alone. The
    // packet is emptied at the end to drop the inventory request made by the opening.
    _gui_::start_trade_screen(false, nullptr);
    clear_fader();
    if (!inventory.empty()) receive(item_list(4, 2, inventory));
    frames(12);
    outgoing_packet().clear();
  }
  static bool colour(int x, int y, unsigned short id) { return at(x, y) == drawing::colour_of(id); }
  static bool box_fill(int x, int y) { return colour(x, y, toolkit::dialog_colors[1]); }
  // The names and states are drawn in colour 0 on the white backdrop and bars; the rest in white.
  static std::string dark_line_at(int x, int y) { return line_at(x, y, 0); }
};

// The third value is the stack, shown as x3 for 3 and not at all for 0. The fourth holds the mark
// bits, 0x08 for the bowtie and 0x01 for the dot, so each row differs in what it draws.
std::vector<entry> three_items() {
  return {{"cap", 1, 1, 0, "", 0}, {"yoyo", 2, 3, 0x08, "", 1}, {"bell", 2, 0, 0x01, "", 2}};
}

TEST_F(TradeScreen, OpeningAsksForTheInventoryAndAnEmptyAnswerAsksAgain) {
  _gui_::start_trade_screen(false, nullptr);
  ASSERT_TRUE(screen());
  EXPECT_EQ(_gui_::screen::_id, 20);
  EXPECT_EQ(take_sent(), ask_inventory);
  // Each empty answer must bring exactly one new request, in every round; a list with items ends
  // the asking.
  for (int i = 0; i < 3; ++i) {
    receive(item_list(4, 2, {}));
    EXPECT_EQ(take_sent(), ask_inventory) << "answer " << i;
  }
  receive(item_list(4, 2, three_items()));
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(my_items.size(), 3u);
}

TEST_F(TradeScreen, ListsAppearOnTheTwelfthUpdateBehindTheBoxesStatesAndNames) {
  _gui_::start_trade_screen(false, nullptr);
  clear_fader();
  // One byte only: the first state, 1, reads OK, and the missing second one counts as WAIT.
  receive(quick(12, "\x01"));
  for (int update = 1; update <= 11; ++update) {
    frame();
    ASSERT_EQ(dark_line_at(8, 64), "name1/") << update;
    ASSERT_EQ(dark_line_at(8, 72), "OK");
    ASSERT_EQ(dark_line_at(8, 80), "name2/");
    ASSERT_EQ(dark_line_at(8, 88), "WAIT");
    ASSERT_EQ(dark_line_at(0, 0), "name1");
    ASSERT_EQ(dark_line_at(72, 0), "name2");
    ASSERT_TRUE(box_fill(84, 12)) << "the right box, empty on update " << update;
    ASSERT_TRUE(box_fill(20, 40)) << "the left box";
    ASSERT_TRUE(box_fill(100, 124)) << "the message box";
    ASSERT_EQ(line_at(88, 8), "");
    ASSERT_EQ(line_at(8, 128), "");
  }
  frame();
  EXPECT_EQ(line_at(88, 8), "ACCEPTED");
  EXPECT_EQ(line_at(8, 128), "WAITING.");
  EXPECT_TRUE(colour(80, 8, 63999)) << "the cursor on the first line";
}

TEST_F(TradeScreen, RowsShowNamesStacksAndMarks) {
  open(three_items());
  frame();
  struct row {
    const char* name;
    const char* count;
    bool bowtie, dot;
  };
  const row rows[] = {{"CAP", "x1", false, false},
                      {"YOYO", "x3", true, false},
                      {"BELL", "", false, true},
                      {"ACCEPTED", "", false, false},
                      {"", "", false, false}};
  // Lines are 16 pixels apart. For YOYO, i = 1, the name is read at y 24, the count at 32, the dot
  // at 28 and the bowtie at 52.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(line_at(88, 8 + 16 * i), rows[i].name);
    EXPECT_EQ(line_at(128, 16 + 16 * i), rows[i].count);
    EXPECT_EQ(colour(156, 36 + 16 * i, 0), rows[i].bowtie);
    EXPECT_EQ(colour(156, 12 + 16 * i, 0), rows[i].dot);
  }
}

TEST_F(TradeScreen, BytesSentByXOnARowOnAcceptedAndByZ) {
  open(three_items());
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_X});
  // After the first four bytes come 04 and the position 1 as four bytes, lowest first.
  EXPECT_EQ(take_sent(), hex("03 07 04 00 04 01 00 00 00"));
  EXPECT_EQ(cache._data._buffer_items[1]._mask, 0x08 | 0x20) << "the selection bit, flipped in the sent list";
  EXPECT_EQ(screen()->get_item_pos(), 1) << "the cursor kept";
  EXPECT_EQ(screen()->get_server_item_pos(), 1);
  EXPECT_STREQ(screen()->get_item()._name, "yoyo");
  EXPECT_EQ(line_at(88, 24), "YOYO") << "the list rebuilt, the selection not shown";
  // The bit goes from 0x08 to 0x28 and back while the message stays the same, so the bytes carry
  // the position and not the new state.
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(take_sent(), hex("03 07 04 00 04 01 00 00 00"));
  EXPECT_EQ(cache._data._buffer_items[1]._mask, 0x08) << "a second X flips it back";
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(take_sent(), hex("03 07 02 00"));
  EXPECT_EQ(_gui_::screen::_id, 20) << "accepting stays on the screen";
  frame({SDL_SCANCODE_Z});
  EXPECT_EQ(take_sent(), hex("03 07 03 00"));
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_TRUE(screen_fader->_running) << "the world fades in";
  EXPECT_TRUE(screen()) << "the object stays in the slot";
}

TEST_F(TradeScreen, XRightAfterOpeningDoesNothingAndZCancels) {
  _gui_::start_trade_screen(false, nullptr);
  clear_fader();
  outgoing_packet().clear();
  // This is the first update, well before the twelfth that brings up the lists. X sends nothing
  // yet, while Z in the next frame already cancels.
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), "") << "the player's list is empty: ACCEPTED alone";
  frame({SDL_SCANCODE_Z});
  EXPECT_EQ(sent(), hex("03 07 03 00"));
  EXPECT_EQ(_gui_::screen::_id, 0);
}

TEST_F(TradeScreen, PocketsCycleAndResetTheCursorWhileTheListStaysThePlayers) {
  open(three_items());
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_DOWN});
  struct step {
    SDL_Scancode key;
    int pocket;
  };
  // From pocket 0 the keys lead to 1, 2, 0 and then 2, 1, so both ends wrap round.
  for (const step s : {step{SDL_SCANCODE_RIGHT, 1}, step{SDL_SCANCODE_RIGHT, 2}, step{SDL_SCANCODE_RIGHT, 0},
                       step{SDL_SCANCODE_LEFT, 2}, step{SDL_SCANCODE_LEFT, 1}}) {
    frame({s.key});
    frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_X});
    SCOPED_TRACE(s.pocket);
    EXPECT_EQ(screen()->_pocket, s.pocket);
    EXPECT_EQ(screen()->_target, 1) << "reset to the first line, then one down";
    EXPECT_EQ(line_at(88, 8), "CAP");
    EXPECT_EQ(take_sent(), s.pocket == 0 ? hex("03 07 04 00 04 01 00 00 00") : "") << "X only in pocket 0";
  }
}

TEST_F(TradeScreen, LongListsScrollByOneAndStopOnAccepted) {
  std::vector<entry> eight;
  for (int i = 0; i < 8; ++i) eight.push_back({"item" + std::to_string(i), 0, 0, 0, "", i});
  open(eight);
  // Eight items and ACCEPTED make nine lines, five of them visible. Four steps reach the fifth
  // without scrolling; one more shows items 1 to 5.
  for (int i = 0; i < 4; ++i) frame({SDL_SCANCODE_DOWN});
  EXPECT_EQ(line_at(88, 8), "ITEM0");
  frame({SDL_SCANCODE_DOWN});
  EXPECT_EQ(line_at(88, 8), "ITEM1") << "down from the fifth line scrolls by one";
  EXPECT_EQ(line_at(88, 72), "ITEM5");
  // More steps than lines: 5 + 10 stops at 8, and the twelve steps up stop at 0.
  for (int i = 0; i < 10; ++i) frame({SDL_SCANCODE_DOWN});
  EXPECT_EQ(screen()->get_item_pos(), 8);
  EXPECT_EQ(line_at(88, 72), "ACCEPTED");
  EXPECT_TRUE(colour(80, 72, 63999)) << "the cursor on the last line";
  for (int i = 0; i < 12; ++i) frame({SDL_SCANCODE_UP});
  EXPECT_EQ(screen()->get_item_pos(), 0);
  EXPECT_EQ(line_at(88, 8), "ITEM0");
}

TEST_F(TradeScreen, TradeStatesFromQuickTwelveAndTheCancellation) {
  open();
  struct status_case {
    std::string value;
    const char* first;
    const char* second;
  };
  // The cases run on one open screen, so each overwrites the last. FF shows that a nonzero byte
  // reads OK. The two short values show that a missing byte sets WAIT instead of keeping the OK
  // from the case before.
  for (const status_case& c : {status_case{hex("01 00"), "OK", "WAIT"}, status_case{hex("00 FF"), "WAIT", "OK"},
                               status_case{hex("01"), "OK", "WAIT"}, status_case{"", "WAIT", "WAIT"}}) {
    receive(quick(12, c.value));
    frame();
    SCOPED_TRACE(c.value.size());
    EXPECT_EQ(dark_line_at(8, 72), c.first);
    EXPECT_EQ(dark_line_at(8, 88), c.second);
    // Both names have five letters of 8 pixels, so the last bar pixel is at 39 and the box shows
    // from 40.
    for (int bar : {0, 72}) {
      EXPECT_TRUE(colour(bar + 39, 7, 63999)) << "the name bar at " << bar;
      EXPECT_TRUE(box_fill(bar + 40, 7)) << "40 pixels wide at " << bar;
    }
  }
  EXPECT_EQ(line_at(8, 128), "WAITING.");
  receive(quick(11, std::string(1, '\0')));
  frame();
  EXPECT_EQ(line_at(8, 128), "Other sayed no.");
  EXPECT_EQ(_gui_::screen::_id, 20) << "the screen stays open";
}

TEST_F(TradeScreen, NamesKeepThirtyCharactersAndTheOtherBoxShowsThreeLines) {
  open();
  const std::string long_name(45, 'n');
  // The 45 letters are cut to 30, which makes the bar 30 * 8 = 240 wide; the single letter gives
  // 8.
  screen()->set_status_strings(long_name.c_str(), 0, "b", 1);
  EXPECT_EQ(std::string(screen()->_window_title1._symbols, screen()->_window_title1._len), std::string(30, 'n'));
  EXPECT_EQ(screen()->_str_background1._target_rect._w, 240);
  EXPECT_EQ(screen()->_str_background2._target_rect._w, 8);
  item a, b, c, d;
  std::snprintf(a._name, sizeof a._name, "ant");
  a._stack = 2;
  std::snprintf(b._name, sizeof b._name, "bee");
  std::snprintf(c._name, sizeof c._name, "cow");
  std::snprintf(d._name, sizeof d._name, "dog");
  // Lines are 16 pixels apart from y 8, so the fourth item would stand at 56, where nothing may be
  // drawn.
  screen()->update_other_items({a, b, c, d});
  frame();
  EXPECT_EQ(line_at(8, 8), "ANT");
  EXPECT_EQ(line_at(40, 16), "x2");
  EXPECT_EQ(line_at(8, 40), "COW");
  EXPECT_EQ(line_at(8, 56), "") << "three lines only";
}

// The hostile side: trade messages with no trade screen in the slot, and the sent list emptied
// behind the screen, which X must not read past.
TEST_F(TradeScreen, TradeMessagesWithoutTheScreenAndAnEmptiedSentListReachNothing) {
  receive(quick(12, hex("01 01")) + quick(11, std::string(1, '\0')) + item_list(4, 2, three_items()));
  EXPECT_FALSE(_gui_::s.get());
  EXPECT_EQ(sent(), "");
  open(three_items());
  for (int row = 0; row < 3; ++row) {
    // The round before left the list empty, so it is filled again. Three steps up then reach the
    // top from whichever of the three rows the cursor was on.
    receive(item_list(4, 2, three_items()));
    frame({SDL_SCANCODE_UP});
    frame({SDL_SCANCODE_UP});
    frame({SDL_SCANCODE_UP});
    for (int d = 0; d < row; ++d) frame({SDL_SCANCODE_DOWN});
    // The screen still has its three rows while the list behind them is empty. X sends the
    // position as usual, then the inventory is asked for again and ACCEPTED is left alone.
    cache._data._buffer_items.clear();
    outgoing_packet().clear();
    frame({SDL_SCANCODE_X});
    SCOPED_TRACE(row);
    const std::string position = i32(row);
    EXPECT_EQ(take_sent(), hex("03 07 04 00") + position + ask_inventory);
    EXPECT_TRUE(my_items.empty());
    EXPECT_EQ(line_at(88, 8), "ACCEPTED");
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
