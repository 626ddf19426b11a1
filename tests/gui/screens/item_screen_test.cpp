// The item screen through the hub: inventories as (3,11) bytes through the real dispatcher, keys
// pushed through the input layer one frame each, the picture read at its probes and the messages
// read from the outgoing packet.
#include "gui/screens/item_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/events/dialog_controller.h"
#include "game/messages/interface_messages.h"
#include "game/messages/receive_table.h"
#include "norvane/core/packet.h"
#include "norvane/core/packet_explorer.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/gui/server_bytes.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

// What the server says of one item. In the records the screen keeps, _id holds the usci from here,
// as the checks on _chosen._id show.
struct entry {
  std::string name, summary;
  int type, id, stack, stack_max, mask, usci;
};

// An item list, (3,11) or (4,2): the count, then seven fields an item.
std::string entry_list(int group, int number, const std::vector<entry>& items) {
  // The count is one byte. The last field packs five bytes with stack_max ahead of stack, the
  // other way round from struct entry, so swapping them would give every item the wrong count.
  std::string bytes = keyword(group, number) + byte(static_cast<int>(items.size()));
  for (const entry& e : items)
    bytes += i32(e.usci) + i32(e.id) + text(e.name) + text(e.summary) + i32(10) + i32(0) +
             field({static_cast<char>(e.type), static_cast<char>(e.stack_max), static_cast<char>(e.stack),
                    static_cast<char>(e.mask), 0});
  return bytes;
}
std::string inventory(const std::vector<entry>& items) { return entry_list(3, 11, items); }

// The test server's inventory: general POTION, CAP, SCARF, ROPE; tutor BOOK; key KEY, BOOTS.
const std::vector<entry> world_items = {
    {"POTION", "RESTORES\n20 HP", 2, 4, 3, 9, 0x10, 100}, {"CAP", "A CAP", 6, 30, 1, 1, 0x08, 101},
    {"SCARF", "A SCARF", 7, 31, 1, 1, 0, 102},            {"BOOK", "A BOOK", 4, 32, 1, 1, 0, 103},
    {"KEY", "A KEY", 1, 33, 1, 1, 0x02, 104},             {"BOOTS", "BOOTS", 6, 34, 1, 1, 0x02, 105},
    {"ROPE", "A ROPE", 1, 35, 1, 1, 0, 106}};

// One of one, with its name as its summary too. The id follows from the usci: 101 gives 141, and
// 73 would give 113, the same number as the menu's last code.
entry plain(const std::string& name, int type, int usci) { return {name, name, type, 40 + usci, 1, 1, 0, usci}; }

constexpr unsigned char slot0 = 1, slot1 = 2, slot2 = 3, slot3 = 4;  // an image's pixel values, by colour slot

// The screen's pictures: the background image clear but for its pieces (trousers of pocket 0 in
// slot 1, of pocket 1 in slot 2, of pocket 2 checked; pocket names white over their own widths,
// pocket 1's over its left half only; the hint white), marks lit in their middle only.
void write_item_images() {
  std::vector<unsigned char> legs(160 * 136, 0);
  // The value is asked for at each pixel, so a piece can be patterned as well as plain.
  auto fill = [&](int x0, int y0, int w, int h, auto value) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) legs[y * 160 + x] = value(x, y);
  };
  fill(0, 96, 24, 24, [](int, int) { return slot1; });
  fill(24, 96, 24, 24, [](int, int) { return slot2; });
  // Even sums of x and y take slot 2, so the piece's first pixel (48, 96) is slot 2 and its
  // neighbour slot 1. Reading two adjacent pixels therefore tells pocket 2 from the plain trousers
  // of the others.
  fill(48, 96, 24, 24, [](int x, int y) { return (x + y) % 2 ? slot1 : slot2; });
  fill(80, 96, 48, 8, [](int, int) { return slot3; });
  // The names are 24, 12 and 16 pixels wide as lit, for pockets 0, 1 and 2. Probes at screen x 10,
  // 22 and 28 then tell them apart: all three are white for pocket 0, the first alone for pocket
  // 1, the first two for pocket 2.
  fill(72, 104, 24, 8, [](int, int) { return slot0; });
  fill(112, 104, 12, 8, [](int, int) { return slot0; });
  fill(96, 104, 16, 8, [](int, int) { return slot0; });
  pixel_kit::write_image("dialog/legs_screen.bmp", 160, 136, legs);
  std::vector<unsigned char> mark(64, 0);
  // Indexes 27, 28, 35 and 36 are the four middle pixels of the 8 by 8 picture. The first is (3,
  // 3), which is why the probes for the marks stand 3 pixels in from the picture's corner.
  for (int i : {27, 28, 35, 36}) mark[i] = slot3;
  pixel_kit::write_image("dialog/symbols/bowtie.bmp", 8, 8, mark);
  std::vector<unsigned char> chip(64, 0);
  chip[9] = slot3;
  pixel_kit::write_image("dialog/symbols/zav_chip.bmp", 8, 8, chip);
  std::vector<unsigned char> dot(64, 0);
  for (int i : {27, 28, 35, 36}) dot[i] = slot0;
  pixel_kit::write_image("dialog/dots/dot.bmp", 8, 8, dot);
  // Each arrow picture is filled with a slot of its own, so one pixel tells which of them is
  // drawn.
  pixel_kit::write_image("dialog/arrow_right.bmp", 8, 8, std::vector<unsigned char>(64, slot2));
  pixel_kit::write_image("dialog/arrow_right_i.bmp", 8, 8, std::vector<unsigned char>(64, slot3));
  pixel_kit::write_image("dialog/arrow_right_o.bmp", 8, 8, std::vector<unsigned char>(64, slot1));
}

class ItemScreen : public toolkit::screen_scene {
 protected:
  std::unique_ptr<entity_kit::entity_world> fixture;

  void SetUp() override {
    screen_scene::SetUp();
    write_item_images();
    // The file of sound 49, the one heard when a potion is used.
    write_file(audio_file_paths[49], wav_file(20));
    fixture = std::make_unique<entity_kit::entity_world>();
    tcp_dispatch::init_dataset_ptrs();
    start_hub();
  }
  // Several tests call TearDown and SetUp themselves between their cases, so this pair has to
  // leave a state from which a whole new case can start.
  void TearDown() override {
    // The box and the menu are static members that no object frees at the end of a test, so they
    // are closed by hand while the picture and the hub still exist.
    item_screen::close_cfm_dialog();
    item_screen::close_menu_dialog();
    screen_scene::TearDown();
    fixture.reset();
    // The inventory, the goods and the player's name live in the global cache; a fresh one keeps
    // them from the next case.
    cache = _cache_();
  }

  // Taken by length, because messages contain zero bytes that would end a C string early.
  static std::string sent() { return std::string(outgoing_packet()._str, outgoing_packet()._len); }
  static void receive(const std::string& bytes) {
    static char* fields[NVN_MAX_FRAGMENTS];
    // The bytes are split into fields and handed to the real dispatcher, and the fields are freed
    // only after the handler has returned. Bytes that give no field are not dispatched.
    const int count = break_packet(fields, bytes.data(), static_cast<int>(bytes.size()));
    if (count > 0) tcp_dispatch::handle_packets(fields, count);
    free_packet(fields, count);
  }
  static void feedback(int code) {
    static char* fields[4];
    const std::string bytes = byte(code);
    // This goes round the dispatcher: the bytes are the code alone, without a keyword, and the
    // handler is called directly.
    const int count = break_packet(fields, bytes.data(), static_cast<int>(bytes.size()));
    packet_explorer pe(fields, count);
    unpack_item_feedback(&pe);
    free_packet(fields, count);
  }

  void frame(const std::vector<SDL_Scancode>& keys = {}) { screen_frame(item_screen::id, keys); }
  // The screen opened on the player's items, revealed and ready for keys.
  void open(const std::vector<entry>& items = world_items) {
    // The inventory has to be there before the starter runs, since the tests look for its items
    // from the first frames. The frames up to opening_updates pass without keys, and the packet is
    // then emptied of what the opening sent.
    receive(inventory(items));
    _gui_::start_item_screen(false, cache._scratch_pad);
    for (int i = 0; i < item_screen::opening_updates; ++i) frame();
    outgoing_packet().clear();
  }
  static bool open_now() { return _gui_::screen::_id == item_screen::id; }

  // Rows are 16 pixels apart. The count and the dot stand 8 pixels below the name and the bowtie,
  // so row 1 has its name at y 24 and its count at 32.
  static std::string row(int r) { return line_at(56, 8 + 16 * r); }
  static std::string count(int r) { return line_at(104, 16 + 16 * r); }
  static bool bowtie(int r) { return white(139, 11 + 16 * r); }
  static bool dot(int r) { return white(139, 19 + 16 * r); }
  static bool cursor_on(int r) { return white(48, 8 + 16 * r); }
  static std::vector<std::string> description() { return {line_at(8, 108), line_at(8, 124)}; }
  static std::vector<std::string> names(const std::vector<item>& pocket) {
    std::vector<std::string> out;
    for (const item& it : pocket) out.emplace_back(it._name);
    return out;
  }
  static std::vector<int> menu_codes() {
    std::vector<int> codes;
    // Needs an open menu, as _matrix is followed without a check. Only the first item_count()
    // entries are read.
    for (int i = 0; i < item_screen::_matrix->item_count(); ++i) codes.push_back(item_screen::_matrix->_items[i]._id);
    return codes;
  }
};

TEST_F(ItemScreen, OpeningRevealsFrameThenDescriptionThenRowsAndTakesNoKeysForFifteenUpdates) {
  receive(inventory(world_items));
  _gui_::start_item_screen(false, cache._scratch_pad);
  ASSERT_TRUE(open_now());
  for (int update = 1; update <= 16; ++update) {
    // A key is pressed in each of the first 15 updates, DOWN and Z in turn, and none may move the
    // cursor or close the screen. Update 16 gets DOWN rather than Z, so the first key taken shows
    // as a moved cursor and the screen stays for the last check.
    frame({update % 2 || update == 16 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_Z});
    ASSERT_TRUE(open_now()) << "update " << update;
    EXPECT_EQ(at(8, 16), drawing::colour_of(2458)) << "trousers, update " << update;
    EXPECT_TRUE(white(28, 42)) << "pocket name, update " << update;
    EXPECT_TRUE(white(0, 88)) << "hint, update " << update;
    EXPECT_EQ(at(0, 100), drawing::colour_of(toolkit::dialog_colors[1])) << "box, update " << update;
    // The description appears at update 5 and the rows at 10. At 16 the summary is already CAP's,
    // because DOWN is taken and drawn in the same frame.
    const char* const summary = update == 16 ? "A CAP" : update >= 5 ? "RESTORES" : "";
    EXPECT_EQ(description()[0], summary) << "update " << update;
    EXPECT_EQ(row(0), update >= 10 ? "POTION" : "") << "update " << update;
    EXPECT_EQ(item_screen::_cursor_pos, update == 16 ? 1 : 0) << "update " << update;
  }
  frame({SDL_SCANCODE_Z});
  EXPECT_FALSE(open_now());
}

TEST_F(ItemScreen, PocketZeroShowsNamesCountsAndMarks) {
  open();
  // BOOK, of type 4, and the two items with mask 0x02 are sorted into the other pockets, and
  // CANCEL is added at the end.
  EXPECT_EQ(names(item_screen::general_items), (std::vector<std::string>{"POTION", "CAP", "SCARF", "ROPE", "CANCEL"}));
  EXPECT_EQ(row(0), "POTION");
  EXPECT_EQ(count(0), "x3");
  // The dot comes from mask 0x10, which POTION has, and the bowtie from 0x08, which CAP has. CAP
  // shows no count because it cannot be stacked.
  EXPECT_TRUE(dot(0));
  EXPECT_FALSE(bowtie(0));
  EXPECT_EQ(row(1), "CAP");
  EXPECT_TRUE(bowtie(1));
  EXPECT_FALSE(dot(1));
  EXPECT_EQ(count(1), "");
  EXPECT_EQ(row(4), "CANCEL");
  EXPECT_TRUE(cursor_on(0));
  EXPECT_EQ(description(), (std::vector<std::string>{"RESTORES", "20 HP"}));
}

// Counts and their limits are bytes from 0 to 255.
TEST_F(ItemScreen, AStackableItemShowsItsWholeCount) {
  const struct {
    int stack, stack_max;
    const char* shown;
  } cases[] = {{3, 9, "x3"}, {1, 1, ""}, {5, 0, ""}, {200, 250, "x200"}, {7, 128, "x7"}, {255, 255, "x255"}};
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stack);
    receive(inventory({{"ROPE", "", 1, 35, c.stack, c.stack_max, 0, 106}}));
    frame();
    EXPECT_EQ(count(0), c.shown);
  }
}

// A used potion counts down from any stack: only its last one empties the pocket.
TEST_F(ItemScreen, AUsedPotionFromALargeStackCountsDownByOne) {
  open();
  // Both stacks are negative when read as signed bytes, and 129 is still so after the use, at 128.
  // Such a reading would take the potion for used up and drop it from the pocket.
  for (const int stack : {200, 129}) {
    SCOPED_TRACE(stack);
    receive(inventory({{"POTION", "", 2, 4, stack, 250, 0, 100}, plain("ROPE", 1, 101)}));
    frame();
    // The three presses open the menu, choose USE and answer YES.
    for (int i = 0; i < 3; ++i) frame({SDL_SCANCODE_X});
    EXPECT_EQ(names(item_screen::general_items), (std::vector<std::string>{"POTION", "ROPE", "CANCEL"}));
    std::string counted = "x";  // appended: a literal plus a temporary makes GCC 12 warn falsely at -O3
    counted += std::to_string(stack - 1);
    EXPECT_EQ(count(0), counted);
  }
}

TEST_F(ItemScreen, LeftAndRightOpenTheOtherPocketsWithTheirPicturesAndTheCursorOnTop) {
  struct pocket_case {
    SDL_Scancode key;
    int page;
    std::vector<std::string> rows;
    drawing::rgb trousers_0, trousers_1;
    bool name_at_10, name_at_22, name_at_28;
  };
  const drawing::rgb green = drawing::colour_of(2458), red = drawing::colour_of(62400);
  // LEFT goes from pocket 0 to 1 and RIGHT to 2, the reverse of what the numbers suggest. Pocket
  // 1's trousers are plain red, while the checked ones of pocket 2 give red and then green.
  const pocket_case cases[] = {
      {SDL_SCANCODE_LEFT, 1, {"BOOK", "CANCEL"}, red, red, true, false, false},  // its name 12 wide
      {SDL_SCANCODE_RIGHT, 2, {"KEY", "BOOTS", "CANCEL"}, red, green, true, true, false},
  };
  for (const pocket_case& c : cases) {
    TearDown();
    SetUp();
    open();
    // The cursor is moved off the top first; otherwise finding it at 0 in the new pocket would
    // prove nothing.
    frame({SDL_SCANCODE_DOWN});
    frame({c.key});
    EXPECT_EQ(item_screen::_page, c.page);
    EXPECT_EQ(item_screen::_cursor_pos, 0);
    EXPECT_TRUE(cursor_on(0));
    for (size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(row(static_cast<int>(r)), c.rows[r]) << c.page;
    EXPECT_EQ(row(static_cast<int>(c.rows.size())), "");
    EXPECT_EQ(at(8, 16), c.trousers_0) << c.page;
    EXPECT_EQ(at(9, 16), c.trousers_1) << c.page;
    EXPECT_EQ(white(10, 42), c.name_at_10) << c.page;
    EXPECT_EQ(white(22, 42), c.name_at_22) << c.page;
    EXPECT_EQ(white(28, 42), c.name_at_28) << c.page;
    // The same key twice more comes round to pocket 0.
    frame({c.key});
    frame({c.key});
    EXPECT_EQ(row(0), "POTION");
  }
}

TEST_F(ItemScreen, AnEmptyInventoryGivesThreePocketsOfCancelAloneAndXLeaves) {
  open({});
  // Three LEFTs visit each pocket and end on the first again. DOWN has nowhere to go with a single
  // entry, and X on CANCEL closes the screen with no menu and no message.
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(names(item_screen::get_pocket(page)), (std::vector<std::string>{"CANCEL"}));
    EXPECT_EQ(row(0), "CANCEL");
    frame({SDL_SCANCODE_DOWN});
    EXPECT_EQ(item_screen::_cursor_pos, 0);
    frame({SDL_SCANCODE_LEFT});
  }
  frame({SDL_SCANCODE_X});
  EXPECT_FALSE(open_now());
  EXPECT_EQ(sent(), "");
  EXPECT_FALSE(item_screen::menu_open());
}

// CANCEL is the pocket's last entry: an item whose id is 113 is an item like any other.
TEST_F(ItemScreen, AnItemOfIdOneHundredThirteenOpensItsMenuAndOnlyTheLastEntryLeaves) {
  open({{"ROBE", "A ROBE", 1, 113, 1, 1, 0, 5}});
  EXPECT_EQ(names(item_screen::get_pocket(0)), (std::vector<std::string>{"ROBE", "CANCEL"}));
  frame({SDL_SCANCODE_X});
  EXPECT_TRUE(open_now());
  ASSERT_TRUE(item_screen::menu_open());
  // X on the item opens a menu, although its id equals CANCEL's code. Leaving is decided by the
  // entry's place in the pocket, as the X on the second entry shows.
  EXPECT_EQ(menu_codes(), (std::vector<int>{72, 113}));
  // With a menu open Z closes just the menu; the screen stays.
  frame({SDL_SCANCODE_Z});
  ASSERT_FALSE(item_screen::menu_open());
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_X});
  EXPECT_FALSE(open_now());
  EXPECT_EQ(sent(), "");
}

TEST_F(ItemScreen, TheFifthDownScrollsWithTheCursorOnRowFourAndDownOnCancelDoesNothing) {
  std::vector<entry> six;
  for (int i = 0; i < 6; ++i) six.push_back(plain("ITEM" + std::to_string(i), 2, 10 + i));
  open(six);
  struct step {
    int cursor, scroll;
    std::string first_row;
  };
  // Six items and CANCEL make seven entries for five rows, so the list can scroll by 2 at most.
  // The seventh DOWN finds the cursor on CANCEL, at 4 + 2 = 6, and repeats the step before it.
  const step steps[] = {{1, 0, "ITEM0"}, {2, 0, "ITEM0"}, {3, 0, "ITEM0"}, {4, 0, "ITEM0"},
                        {4, 1, "ITEM1"}, {4, 2, "ITEM2"}, {4, 2, "ITEM2"}};
  for (const step& s : steps) {
    frame({SDL_SCANCODE_DOWN});
    EXPECT_EQ(item_screen::_cursor_pos, s.cursor);
    EXPECT_EQ(item_screen::_scroll_pos, s.scroll);
    EXPECT_EQ(row(0), s.first_row);
    EXPECT_TRUE(cursor_on(s.cursor));
  }
  EXPECT_EQ(row(4), "CANCEL");
  // Four UPs take the cursor from row 4 to row 0, and only the fifth moves the list back, from 2
  // to 1.
  for (int i = 0; i < 5; ++i) frame({SDL_SCANCODE_UP});
  EXPECT_EQ(item_screen::_cursor_pos, 0);
  EXPECT_EQ(item_screen::_scroll_pos, 1);
}

TEST_F(ItemScreen, SummariesSplitAtTheirFirstNewline) {
  struct summary_case {
    std::string summary, line1, line2;
  };
  const summary_case cases[] = {{"RESTORES\n20 HP", "RESTORES", "20 HP"},
                                {"ONE LINE", "ONE LINE", ""},
                                {"\nX", "", ""},
                                {"A\nB\nC", "A", "B\nC"},
                                {"TWENTY CHARACTERS AB", "TWENTY CHARACTERS ", ""}};
  for (const summary_case& c : cases) {
    TearDown();
    SetUp();
    open({{"THING", c.summary, 2, 1, 1, 1, 0, 5}});
    EXPECT_EQ(item_screen::_dialog_text[0]._len, static_cast<char>(c.line1.size())) << c.summary;
    // Built from the length, so a stray character behind the line's end would not count, and a
    // wrong length would show.
    EXPECT_EQ(std::string(item_screen::_dialog_text[0]._symbols, item_screen::_dialog_text[0]._len), c.line1);
    EXPECT_EQ(std::string(item_screen::_dialog_text[1]._symbols, item_screen::_dialog_text[1]._len), c.line2);
  }
}

TEST_F(ItemScreen, TheActionMenuFollowsTheTypeAndAKeyItemLosesItsLastAction) {
  struct menu_case {
    int type, mask;
    std::vector<int> codes;
  };
  // Code 14 is use, 71 wear, 72 toss and 113 back. Mask 0x02 takes away the action just before
  // 113: type 7 goes from 14, 71, 72, 113 to 14, 71, 113, and type 1 is left with 113 alone. Types
  // without actions still get a menu with 113.
  const menu_case cases[] = {
      {1, 0, {72, 113}},          {10, 0, {72, 113}},         {2, 0, {14, 72, 113}}, {3, 0, {14, 72, 113}},
      {4, 0, {14, 72, 113}},      {5, 0, {14, 72, 113}},      {6, 0, {71, 72, 113}}, {7, 0, {14, 71, 72, 113}},
      {0, 0, {113}},              {8, 0, {113}},              {9, 0, {113}},         {-3, 0, {113}},
      {1, 0x02, {113}},           {2, 0x02, {14, 113}},       {7, 0x02, {14, 71, 113}},
  };
  for (const menu_case& c : cases) {
    TearDown();
    SetUp();
    open({{"THING", "", c.type, 1, 1, 1, c.mask, 5}});
    // The mask is asked first, as in the sorting: an item with 0x02 is in pocket 2 whatever its
    // type, and only then does type 4 mean pocket 1.
    if (c.mask & 0x02)
      frame({SDL_SCANCODE_RIGHT});
    else if (c.type == 4)
      frame({SDL_SCANCODE_LEFT});
    frame({SDL_SCANCODE_X});
    ASSERT_TRUE(item_screen::menu_open()) << c.type;
    EXPECT_EQ(menu_codes(), c.codes) << "type " << c.type << " mask " << c.mask;
    const __nvn_rect<int> r = item_screen::_matrix->get_rect();
    // The bottom edge stays at y 96 and the menu grows upwards, 8 pixels an entry and 16 for the
    // frame. Three codes give a height of 40 and a top at 56.
    EXPECT_EQ(r, (__nvn_rect<int>{102, 96 - r._h, 58, 8 * (static_cast<int>(c.codes.size()) + 2)})) << c.type;
  }
}

TEST_F(ItemScreen, TheBoxAsksAboveTheMenuAndNoOrZRestoresTheSummary) {
  open();
  frame({SDL_SCANCODE_X});
  ASSERT_TRUE(item_screen::menu_open());
  // While the menu is open it has the only cursor; the one in the rows comes back when the menu
  // closes.
  EXPECT_FALSE(cursor_on(0));
  const __nvn_rect<int> menu_rect = item_screen::_matrix->get_rect();
  const __nvn_rect<int> arrow = item_screen::_matrix->_cursor._dst_rect;
  EXPECT_TRUE(white(arrow._x, arrow._y));
  // Two ways of saying no: Z at once, or DOWN to the second answer and then X. Both must lead back
  // to the menu with its arrow and the summary restored, so the second round starts from where the
  // first did.
  for (SDL_Scancode no : {SDL_SCANCODE_Z, SDL_SCANCODE_DOWN}) {
    frame({SDL_SCANCODE_X});
    ASSERT_TRUE(item_screen::_cfm_dialog);
    // The box stands directly on the menu: POTION's three entries put the menu's top at 56, so the
    // box is at 56 - 32 = 24.
    EXPECT_EQ(item_screen::_cfm_dialog->_rect._rect, (__nvn_rect<int>{112, menu_rect._y - 32, 48, 32}));
    EXPECT_EQ(description(), (std::vector<std::string>{"Use POTION?", ""}));
    // The arrow in the menu turns hollow while the box takes the keys.
    EXPECT_EQ(at(arrow._x, arrow._y), drawing::colour_of(toolkit::dialog_colors[1])) << "the hollow arrow";
    frame({no});
    if (no == SDL_SCANCODE_DOWN) frame({SDL_SCANCODE_X});
    EXPECT_FALSE(item_screen::_cfm_dialog);
    ASSERT_TRUE(item_screen::menu_open());
    EXPECT_EQ(description(), (std::vector<std::string>{"RESTORES", "20 HP"}));
    EXPECT_TRUE(white(arrow._x, arrow._y));
  }
  EXPECT_EQ(sent(), "");
  frame({SDL_SCANCODE_Z});
  EXPECT_FALSE(item_screen::menu_open());
  EXPECT_TRUE(cursor_on(0));
  EXPECT_TRUE(open_now());
}

TEST_F(ItemScreen, ConfirmedActionsSendTheItemsIndexInTheWholeInventory) {
  struct action_case {
    const char* what;
    std::vector<SDL_Scancode> keys;
    std::string bytes;
    bool menu_after;
  };
  const auto X = SDL_SCANCODE_X, D = SDL_SCANCODE_DOWN;
  // The third byte is the action: 1 toss, 2 use, 3 wear. The last is the place in the whole
  // inventory, not in the pocket: BOOK is first in its pocket but sends 3, and ROPE is fourth in
  // its own but sends 6. Using closes the menu, wearing and tossing leave it open.
  const action_case cases[] = {
      {"USE on BOOK", {SDL_SCANCODE_LEFT, X, X}, "03 0C 02 00 01 03", false},
      {"SPORT on CAP", {D, X, X}, "03 0C 03 00 01 01", true},
      {"TOSS on CAP", {D, X, D, X}, "03 0C 01 00 01 01", true},
      {"TOSS on ROPE", {D, D, D, X, X}, "03 0C 01 00 01 06", true},
  };
  for (const action_case& c : cases) {
    TearDown();
    SetUp();
    open();
    for (SDL_Scancode k : c.keys) frame({k});
    ASSERT_TRUE(item_screen::_cfm_dialog) << c.what;
    frame({X});
    EXPECT_EQ(sent(), hex(c.bytes)) << c.what;
    EXPECT_FALSE(item_screen::_cfm_dialog) << c.what;
    EXPECT_EQ(item_screen::menu_open(), c.menu_after) << c.what;
  }
}

TEST_F(ItemScreen, TheWalletAndTheAlbumOpenTheirScreensInsteadOfBeingUsed) {
  struct special_case {
    int id;
    std::string bytes;
    void (*starter)(bool, char**);
  };
  // Only the ids 255 and 76 lead to screens. Id 77, of the same type, stands for its neighbours:
  // nothing is sent and no starter is set. The 07 in the wallet's message is the usci of the
  // entity placed below.
  const special_case cases[] = {{255, "03 04 08 00 04 07 00 00 00", _gui_::start_wallet_screen},
                                {76, "", _gui_::start_trivia_screen},
                                {77, "", nullptr}};
  for (const special_case& c : cases) {
    TearDown();
    SetUp();
    fixture->own._entity = fixture->place(7, 190, 32, 32);
    open({{"SPECIAL", "", 5, c.id, 1, 1, 0, 9}});
    frame({SDL_SCANCODE_X});
    frame({SDL_SCANCODE_X});
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(sent(), hex(c.bytes)) << c.id;
    EXPECT_EQ(_gui_::pending_screen, c.starter) << c.id;
    EXPECT_FALSE(item_screen::_cfm_dialog);
  }
}

TEST_F(ItemScreen, TheWalletRequestWithoutAPlayerEntityCarriesZero) {
  // The same item as above with no entity placed, so four zero bytes go out and the request is
  // still sent.
  open({{"WALLET", "", 5, 255, 1, 1, 0, 9}});
  for (int i = 0; i < 3; ++i) frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), hex("03 04 08 00 04 00 00 00 00"));
}

TEST_F(ItemScreen, AUsedPotionCountsDownBeforeTheAnswerAndLeavesThePocketAtZero) {
  open({{"POTION", "", 2, 4, 2, 9, 0, 100}, plain("ROPE", 1, 101)});
  for (int i = 0; i < 3; ++i) frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), hex("03 0C 02 00 01 00"));
  EXPECT_EQ(sounds, (std::vector<toolkit::sound>{{1, 49, 0x18}}));
  EXPECT_FALSE(item_screen::menu_open());
  // No answer has come from the server: the screen lowers the count itself as it sends the use.
  EXPECT_EQ(count(0), "x1");
  ASSERT_EQ(item_screen::all_items.size(), 2u);
  // The whole list is lowered along with the pocket, so a later sorting does not bring the old
  // count back.
  EXPECT_EQ(item_screen::all_items[0]._stack, 1);
  // The second use takes the last potion. ROPE moves up under the cursor, and neither menu nor box
  // may stay open for an item that is gone.
  for (int i = 0; i < 3; ++i) frame({SDL_SCANCODE_X});
  EXPECT_EQ(names(item_screen::general_items), (std::vector<std::string>{"ROPE", "CANCEL"}));
  EXPECT_EQ(row(0), "ROPE");
  EXPECT_FALSE(item_screen::menu_open());
  EXPECT_FALSE(item_screen::_cfm_dialog);
}

TEST_F(ItemScreen, ANewInventoryReSortsUnderTheCursorAndAShorterOneTakesItToTheLastEntry) {
  open();
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_DOWN});
  std::vector<entry> more = world_items;
  // HAT goes in front, so everything moves down by one. With no menu open the cursor keeps its row
  // and not its item: it stood on SCARF and is now on CAP.
  more.insert(more.begin(), plain("HAT", 6, 99));
  receive(inventory(more));
  frame();
  EXPECT_EQ(item_screen::_cursor_pos, 2);
  EXPECT_EQ(row(2), "CAP");
  EXPECT_EQ(row(0), "HAT");
  // HAT and CANCEL are all that is left, so row 2 no longer exists and the cursor goes to the last
  // entry, 1.
  receive(inventory({plain("HAT", 6, 99)}));
  frame();
  EXPECT_EQ(item_screen::_cursor_pos, 1);
  EXPECT_EQ(row(1), "CANCEL");
  EXPECT_TRUE(cursor_on(1));
}

TEST_F(ItemScreen, AnInventoryWithoutTheChosenItemClosesMenuAndBoxAndSendsNothing) {
  open();
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_X});
  frame({SDL_SCANCODE_X});  // "Use SCARF?"
  ASSERT_TRUE(item_screen::_cfm_dialog);
  std::vector<entry> without = world_items;
  without.erase(without.begin() + 2);
  receive(inventory(without));
  // Closed by the arrival itself, before another frame has run, so no key can reach the old
  // question.
  EXPECT_FALSE(item_screen::_cfm_dialog);
  EXPECT_FALSE(item_screen::menu_open());
  // This X would have been the YES. Now it only opens a menu on the item under the cursor, and
  // nothing is sent.
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), "");
  ASSERT_TRUE(item_screen::menu_open());
  // The value is ROPE's usci in the entry, 106, and not its id, 35.
  EXPECT_EQ(item_screen::_chosen._id, 106);  // ROPE slid under the cursor
  EXPECT_EQ(menu_codes(), (std::vector<int>{72, 113}));
}

TEST_F(ItemScreen, AnItemThatMovedUnderAnOpenMenuIsStillTheOneActedOn) {
  open();
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_X});  // CAP: SPORT, TOSS, BACK
  std::vector<entry> moved = world_items;
  // CAP moves from place 1 to 0 while its menu is open. The message must carry 0: the place is
  // looked up again for the chosen item and not remembered from when the menu opened.
  std::swap(moved[0], moved[1]);
  receive(inventory(moved));
  frame({SDL_SCANCODE_X});
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), hex("03 0C 03 00 01 00"));
  EXPECT_EQ(row(1), "POTION");
}

TEST_F(ItemScreen, FeedbackCodesShowThePlayersLines) {
  struct feedback_case {
    int code;
    std::vector<std::string> lines;
  };
  // Codes 1 and 2 put their own two lines over the summary; 0 and 3 leave it as it was.
  const feedback_case cases[] = {{1, {"ANNA restored", "20 HP!"}},
                                 {2, {"ANNA's HP", "was maxed out!"}},
                                 {0, {"RESTORES", "20 HP"}},
                                 {3, {"RESTORES", "20 HP"}}};
  for (const feedback_case& c : cases) {
    TearDown();
    SetUp();
    // Set after SetUp, because the TearDown just before it replaced the whole cache.
    std::snprintf(cache._data._client_prof._name, sizeof cache._data._client_prof._name, "ANNA");
    open();
    feedback(c.code);
    frame();
    EXPECT_EQ(description(), c.lines) << c.code;
  }
}

TEST_F(ItemScreen, FeedbackAndInventoriesReachNothingWhileTheScreenIsClosed) {
  open();
  frame({SDL_SCANCODE_Z});
  ASSERT_FALSE(open_now());
  feedback(1);
  // An empty inventory would leave CANCEL alone if it got through. The pockets are static and can
  // still be read after closing, so the old list shows that it did not.
  receive(inventory({}));
  EXPECT_EQ(names(item_screen::general_items), (std::vector<std::string>{"POTION", "CAP", "SCARF", "ROPE", "CANCEL"}));
  EXPECT_EQ(std::string(item_screen::_dialog_text[1]._symbols, item_screen::_dialog_text[1]._len), "20 HP");
}

TEST_F(ItemScreen, AfterAShopsGoodsAUsedPotionLeavesThePlayersOwnItems) {
  receive(inventory({{"POTION", "", 2, 4, 3, 9, 0, 100}, plain("ROPE", 1, 101)}));
  // The goods fill _buffer_items and arrive after the player's own list. The screen must open on
  // the inventory all the same, and the use must not sort the goods into the pockets.
  receive(entry_list(4, 2, {plain("LANTERN", 1, 500), plain("TENT", 1, 501)}));
  ASSERT_EQ(cache._data._buffer_items.size(), 2u);
  _gui_::start_item_screen(false, cache._scratch_pad);
  for (int i = 0; i < item_screen::opening_updates; ++i) frame();
  for (int i = 0; i < 3; ++i) frame({SDL_SCANCODE_X});
  EXPECT_EQ(names(item_screen::general_items), (std::vector<std::string>{"POTION", "ROPE", "CANCEL"}));
  EXPECT_EQ(count(0), "x2");
}

// The goods arrive through the dispatcher while the screen is open: a use counts down in the pockets
// shown, and the next box asks about, and sends, the item its row shows.
TEST_F(ItemScreen, AShopsGoodsWhileItIsOpenLeaveAUsedPotionAmongThePlayersItems) {
  open({{"POTION", "", 2, 4, 3, 9, 0, 100}, plain("ROPE", 1, 101), {"CAP", "A CAP", 6, 30, 1, 1, 0, 102}});
  receive(entry_list(4, 2, {plain("LANTERN", 1, 500), plain("TENT", 1, 501)}));
  for (int i = 0; i < 3; ++i) frame({SDL_SCANCODE_X});  // USE, YES
  EXPECT_EQ(sent(), hex("03 0C 02 00 01 00"));
  EXPECT_EQ(names(item_screen::general_items), (std::vector<std::string>{"POTION", "ROPE", "CAP", "CANCEL"}));
  EXPECT_EQ(count(0), "x2");
  outgoing_packet().clear();
  // Down to CAP, its menu, down from SPORT to TOSS, and the question.
  for (SDL_Scancode k : {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_X, SDL_SCANCODE_DOWN, SDL_SCANCODE_X})
    frame({k});
  EXPECT_EQ(description(), (std::vector<std::string>{"Toss CAP?", ""}));
  frame({SDL_SCANCODE_X});
  // The place is 2, counted in the player's own three items; the goods have only two, so a place
  // looked up among them could not be this one.
  EXPECT_EQ(sent(), hex("03 0C 01 00 01 02"));
}

TEST_F(ItemScreen, TheDialogControllersNavigationMovesTheCursor) {
  open();
  dialog_controller controller;
  dialog_event down{dialog_controller::NAV};
  down._dir = 2;
  // The controller moves the cursor at once, outside any frame: direction 2 is down and 1 is up.
  // The frame further on is there for the picture only.
  controller.event_switch(down);
  controller.event_switch(down);
  EXPECT_EQ(item_screen::_cursor_pos, 2);
  dialog_event up{dialog_controller::NAV};
  up._dir = 1;
  controller.event_switch(up);
  frame();
  EXPECT_EQ(item_screen::_cursor_pos, 1);
  EXPECT_TRUE(cursor_on(1));
}

TEST_F(ItemScreen, LeavingStartsTheLoadingScreenAndTheHubsStarterOpensItAgain) {
  open();
  // Both keys fall in one frame and Z leaves. The reopened screen must start at the top with its
  // whole opening ahead, whatever the cursor did before.
  frame({SDL_SCANCODE_DOWN, SDL_SCANCODE_Z});
  EXPECT_FALSE(open_now());
  EXPECT_TRUE(loading_screen_running());
  EXPECT_EQ(loading_screen->_mask, _loading_screen_::fade_in_bit);
  _gui_::start_item_screen(false, cache._scratch_pad);
  EXPECT_TRUE(open_now());
  EXPECT_EQ(item_screen::_timer, item_screen::opening_updates);
  EXPECT_EQ(item_screen::_cursor_pos, 0);
}

// Whatever the server sends, the screen reads and draws inside its records and lists.
TEST_F(ItemScreen, HostileInventoriesAreSortedAndDrawnWithinBounds) {
  std::vector<entry> full;
  // 127 items and CANCEL fill a pocket with 128 entries. Each third item gets usci 7, so many
  // share one identity and the search for a chosen item meets duplicates.
  for (int i = 0; i < 127; ++i) {
    std::string name = "I";
    name += std::to_string(i);
    full.push_back(plain(name, 2, i % 3 ? i : 7));
  }
  // Negative types, stacks and limits, summaries made of newlines or longer than the lines shown,
  // and a name longer than the usual ones. The checks that follow are mostly that the screen goes
  // on running.
  std::vector<entry> odd = {{"NEGATIVE", std::string(36, '\n'), -1, 113, -5, 9, 0x1A, 1},
                            {"TYPE", "X", -128, 4, -128, -1, -1, 1},
                            {"LONGERNAMEPASTITSSIZE", std::string(60, 'S'), 9, 52, 127, 127, 0x18, 2}};
  open(full);
  // More steps than there are entries; the cursor must stop on CANCEL, at index 127.
  for (int i = 0; i < 140; ++i) frame({SDL_SCANCODE_DOWN});
  EXPECT_EQ(item_screen::get_item_index(), 127);
  EXPECT_EQ(row(4), "CANCEL");
  frame({SDL_SCANCODE_UP});
  frame({SDL_SCANCODE_X});
  frame({SDL_SCANCODE_X});
  frame({SDL_SCANCODE_X});
  // Only the action is compared. The item used is one of those sharing usci 7, so this check
  // leaves its place open.
  EXPECT_EQ(sent().substr(0, 4), hex("03 0C 02 00"));
  receive(inventory(odd));
  for (SDL_Scancode k : {SDL_SCANCODE_UP, SDL_SCANCODE_X, SDL_SCANCODE_Z, SDL_SCANCODE_RIGHT, SDL_SCANCODE_X,
                         SDL_SCANCODE_X, SDL_SCANCODE_X, SDL_SCANCODE_Z, SDL_SCANCODE_Z})
    frame({k});
  // Records that no handler terminated.
  item raw;
  // Every byte is filled, the last one too, so neither text has a terminator and reading has to
  // stop at the size of the array.
  std::memset(raw._name, 'A', sizeof raw._name);
  std::memset(raw._summary, 'A', sizeof raw._summary);
  raw._type = raw._stack_max = raw._stack = raw._mask = 'A';
  raw._usci = 3;
  _gui_::start_item_screen(false, cache._scratch_pad);
  // Handed straight to the sorting, past the handlers. 200 equal items are more than a pocket
  // takes: it may hold 128 entries at most, CANCEL included.
  item_screen::filter_items_into_pockets(std::vector<item>(200, raw));
  for (int page = 0; page < 3; ++page) EXPECT_LE(item_screen::get_pocket(page).size(), 128u);
  for (int i = 0; i < 20; ++i) frame({i % 2 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_X});
}

// Whatever arrives under the action menu or its yes/no box, the cursor stands on the item they were
// opened on and the box keeps its question; once the pocket no longer holds the item both close and
// the description is that of the row the cursor shows. What YES sends names that item.
TEST_F(ItemScreen, AListUnderTheMenuOrItsBoxKeepsTheCursorOnTheirItemAndTheQuestion) {
  const auto X = SDL_SCANCODE_X, D = SDL_SCANCODE_DOWN, Z = SDL_SCANCODE_Z;
  std::vector<entry> reordered = world_items, longer = world_items, gone = world_items;
  std::rotate(reordered.begin(), reordered.begin() + 2, reordered.begin() + 3);  // SCARF first
  // Each new item goes in at place 2 and pushes SCARF one further, from 2 to 8. Five rows can show
  // place 8 at the earliest with a scroll of 4, so SCARF stands on row 4.
  for (int i = 0; i < 6; ++i) longer.insert(longer.begin() + 2, plain("HAT" + std::to_string(i), 1, 200 + i));
  gone.erase(gone.begin() + 2);
  const struct arrival {
    const char* name;
    std::vector<entry> list;  // empty: a feedback code instead
    int place;                // SCARF in the whole inventory, -1 gone
    int scroll, row;          // where SCARF stands in pocket 0
  } arrivals[] = {
      {"the same list", world_items, 2, 0, 2},
      {"reordered", reordered, 0, 0, 0},
      {"six items before it", longer, 8, 4, 4},
      {"the item gone", gone, -1, 0, 2},
      {"a feedback code", {}, 2, 0, 2},
  };
  for (const bool box : {false, true}) {
    for (const arrival& a : arrivals) {
      SCOPED_TRACE(std::string(a.name) + (box ? ", under the box" : ", under the menu"));
      TearDown();
      SetUp();
      open();
      // Two steps down to SCARF and X for its menu. Its type is 7, so USE comes first and one more
      // DOWN is needed to reach the wearing.
      for (SDL_Scancode k : {D, D, X}) frame({k});  // the menu on SCARF
      if (box) {
        frame({D});
        frame({X});  // "Wear SCARF?"
      }
      if (a.list.empty()) {
        if (!box) continue;  // the feedback is the description's own while no question stands
        feedback(1);
      } else {
        receive(inventory(a.list));
      }
      frame();
      EXPECT_EQ(sent(), "");
      // With SCARF gone its row holds ROPE, the next of pocket 0, and the description must have
      // followed, not kept the old question or summary.
      if (a.place < 0) {
        EXPECT_FALSE(item_screen::menu_open());
        EXPECT_FALSE(item_screen::_cfm_dialog);
        EXPECT_TRUE(cursor_on(a.row));
        EXPECT_EQ(row(a.row), "ROPE");
        EXPECT_EQ(description(), (std::vector<std::string>{"A ROPE", ""}));
        continue;
      }
      ASSERT_TRUE(item_screen::menu_open());
      EXPECT_EQ(bool(item_screen::_cfm_dialog), box);
      EXPECT_EQ(item_screen::_scroll_pos, a.scroll);
      EXPECT_EQ(item_screen::_cursor_pos, a.row);
      EXPECT_EQ(row(a.row), "SCARF");
      EXPECT_EQ(description(), (std::vector<std::string>{box ? "Wear SCARF?" : "A SCARF", ""}));
      // Without a box the question is asked now, so both rounds end with the same YES and the same
      // message.
      if (!box) {
        frame({D});
        frame({X});
        EXPECT_EQ(description(), (std::vector<std::string>{"Wear SCARF?", ""}));
      }
      frame({X});  // YES
      // The place is added as one raw byte, since a place of 0 would be lost in a C string.
      // Reordered it is 0, after the six new items 8.
      EXPECT_EQ(sent(), hex("03 0C 03 00 01") + std::string(1, static_cast<char>(a.place)));
      // Wearing leaves the menu open, so Z is needed before the cursor shows in the rows again.
      frame({Z});
      EXPECT_FALSE(item_screen::menu_open());
      EXPECT_TRUE(cursor_on(a.row));
      EXPECT_EQ(description(), (std::vector<std::string>{"A SCARF", ""}));
    }
  }
}

// Two scarves, each its own id: the box on the second stays on it when the inventory comes again,
// the two in their order or the other, and YES sends its place.
TEST_F(ItemScreen, TwoItemsOfOneNameKeepTheBoxOnItsOwnInEitherOrder) {
  const auto X = SDL_SCANCODE_X, D = SDL_SCANCODE_DOWN;
  const entry other = {"SCARF", "A SCARF", 7, 36, 1, 1, 0, 110};
  std::vector<entry> first = world_items, other_first = world_items;
  first.insert(first.begin() + 3, other);              // SCARF 102, then SCARF 110
  other_first.insert(other_first.begin() + 2, other);  // SCARF 110, then SCARF 102
  // The place serves twice, as row and as inventory index. The two agree here because everything
  // ahead of the scarves belongs to pocket 0 as well.
  for (const auto& [name, again, place] :
       {std::tuple{"in their order", first, 3}, std::tuple{"the other first", other_first, 2}}) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    open(first);
    for (SDL_Scancode k : {D, D, D, X, D, X}) frame({k});  // "Wear SCARF?" on SCARF 110
    // This is the usci, the one field that tells the two apart for the screen; name, summary and
    // type are equal. A search by name would find the first scarf and send 2 where 3 is right.
    ASSERT_EQ(item_screen::_chosen._id, 110);
    receive(inventory(again));
    frame();
    ASSERT_TRUE(item_screen::_cfm_dialog);
    EXPECT_EQ(item_screen::_cursor_pos, place);
    frame({X});  // YES
    EXPECT_EQ(sent(), hex("03 0C 03 00 01") + std::string(1, static_cast<char>(place)));
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
