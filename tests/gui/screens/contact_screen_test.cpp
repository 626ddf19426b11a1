// The contacts screen through the hub: the list arrives as (4,10) bytes through the real
// dispatcher, keys are pushed through the input layer one frame each, the picture is read back by
// pixels and the bytes the screen appends are read from the outgoing packet.
#include "gui/screens/contact_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/messages/receive_table.h"
#include "gui/components/speech_dialog.h"
#include "gui/screens/chat_screen.h"
#include "norvane/core/packet.h"
#include "tests/gui/components/keyboard_images.h"
#include "tests/gui/screens/keyboard_typing.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/gui/server_bytes.h"

namespace GLIMMERKIN_TEST_FILE {

using toolkit::rgb;

// One contact as a test lists it. The code is a long long because 13-digit codes do not fit 32
// bits. An empty name makes the screen show the code instead, and mask 2 marks a muted contact.
struct listed {
  int usci;
  long long code;
  std::string name;
  int mask;
};

using server_bytes::field;
// Writes the low n bytes of v, lowest byte first: le(42, 4) gives 2A 00 00 00. The cast to
// unsigned keeps the shift free of sign bits, and n must not exceed 8, since a shift by 64 or more
// is undefined.
std::string le(long long v, int n) {
  std::string b;
  for (int i = 0; i < n; ++i) b += static_cast<char>((static_cast<unsigned long long>(v) >> (8 * i)) & 0xFF);
  return b;
}
// (4,10): the count, then the player id, the friend code, the name and the mask of each contact.
std::string contacts_message(const std::vector<listed>& list) {
  // The count is a single byte, so a list here must stay below 256 contacts. An empty list gives
  // the keyword and a zero count with nothing after them. The explicit terminator gives an empty
  // name a field of one byte.
  std::string bytes = field({4, 10, 0}) + field(std::string(1, static_cast<char>(list.size())));
  for (const listed& c : list)
    bytes += field(le(c.usci, 4)) + field(le(c.code, 8)) + field(c.name + '\0') +
             field(std::string(1, static_cast<char>(c.mask)));
  return bytes;
}
using server_bytes::hex;

// The test server's seven: a code only, a muted code of 13 digits, then five named contacts.
const std::vector<listed> seven = {{0, 42, "", 0},         {0, 1234567890123LL, "", 2}, {12, 123456789012LL, "bob", 0},
                                   {13, 7, "dee", 0},      {14, 8, "eve", 0},           {15, 9, "fay", 0},
                                   {16, 10, "gus", 0}};

constexpr int speaker_x = 144;
// Top pixel line of list row r: row 0 is at 16 and row 4, the lowest, at 80.
int row_y(int r) { return 16 * (r + 1); }

// Sets up files, message dispatch and hub, then lets a test feed server bytes in with receive,
// step the screen with frame or hub_frame, and read the result from the picture, the cached
// contacts and the outgoing packet. The screen's state is static, so what one test leaves open
// would reach the next without TearDown.
class ContactScreen : public toolkit::screen_scene {
 protected:
  void SetUp() override {
    screen_scene::SetUp();
    // Boxes filled with slot 0 (black), so the rows, symbols and cursor stand out.
    for (const char* style : dialog_rect::style_texture)
      pixel_kit::write_image(style, 24, 24, std::vector<unsigned char>(24 * 24, 1));
    // Both arrows are one solid value, so a single pixel is enough to tell whether a cursor is
    // drawn on a row.
    pixel_kit::write_image("dialog/arrow_right.bmp", 8, 8, std::vector<unsigned char>(64, 3));
    pixel_kit::write_image("dialog/arrow_right_o.bmp", 8, 8, std::vector<unsigned char>(64, 3));
    // The speaker: slot 0 but for one pixel of each other slot in its top row.
    std::vector<unsigned char> speaker(64, 1);
    // Image values are one above the slots they stand for: value 2 at x 1 is slot 1, value 4 at x
    // 3 is slot 3. That is why symbol() can read a slot's colour at speaker_x + slot.
    speaker[1] = 2, speaker[2] = 3, speaker[3] = 4;
    pixel_kit::write_image("dialog/symbols/speaker.bmp", 8, 8, speaker);
    for (const char* s : {"dialog/symbols/kb_bksp.bmp", "dialog/symbols/kb_x.bmp"})
      pixel_kit::write_image(s, 8, 8, std::vector<unsigned char>(64, 1));
    toolkit::write_keyboard_images();
    for (int id : {11, 13}) write_file(audio_file_paths[id], wav_file(20));
    // Needed before the first receive, which goes through the real dispatch table.
    tcp_dispatch::init_dataset_ptrs();
    start_hub();
  }
  // The screen is closed and the chat keyboard and contacts are reset before the base scene comes
  // down. Two tests also call TearDown and SetUp themselves to start a case afresh, so this pair
  // has to be repeatable within one test.
  void TearDown() override {
    contact_screen::close_screen();
    chat_screen::_osk = on_screen_keyboard();
    cache._data._contacts.clear();
    screen_scene::TearDown();
  }

  // Splits the bytes into fields, dispatches them and frees the fields again, so handlers see them
  // only during the call. A count of zero or less is not dispatched. The list takes effect at
  // once, without a frame.
  static void receive(const std::string& bytes) {
    static char* fields[NVN_MAX_FRAGMENTS];
    const int count = break_packet(fields, bytes.data(), static_cast<int>(bytes.size()));
    if (count > 0) tcp_dispatch::handle_packets(fields, count);
    free_packet(fields, count);
  }
  // Built with the packet's length, because the messages contain zero bytes that would cut a plain
  // C string short.
  static std::string sent() { return std::string(outgoing_packet()._str, outgoing_packet()._len); }

  // Opens on the list and lets the opening countdown run out.
  void open(const std::vector<listed>& list = seven) {
    // The list arrives before the screen starts, so the opening frames already have rows to draw.
    receive(contacts_message(list));
    _gui_::start_contact_screen(false, slot_table);
    for (int i = 0; i < 15; ++i) frame();
    // Emptied after the opening, so that sent() holds just what the test's own keys cause.
    outgoing_packet().clear();
  }
  // Steps the contact screen by its id. Tests that follow the player out of it go on with
  // hub_frame, which draws whichever screen is open.
  void frame(std::vector<SDL_Scancode> keys = {}) { screen_frame(contact_screen::id, keys); }
  // A frame as the loop runs it, the hub deciding who takes the keys and the fader and loading
  // screen stepping.
  void hub_frame(std::vector<SDL_Scancode> keys = {}) {
    tick();
    // The keys are down just while the hub takes its input. Releasing them right after lets the
    // same key count as a new press in the next frame.
    for (SDL_Scancode k : keys) press(k);
    gui->input(nullptr);
    for (SDL_Scancode k : keys) release(k);
    gui->update(1);
    update_loading_screen_or_fader(1);
    // Painted black first, so that pixels of an earlier frame cannot pass for newly drawn ones.
    fill_picture({0, 0, 0});
    if (_gui_::screen::draw && _gui_::screen::_id) _gui_::screen::draw();
  }
  void down(int n) {
    for (int i = 0; i < n; ++i) frame({SDL_SCANCODE_DOWN});
  }
  // A borrowed pointer, null while no menu is open. Fetch it again after a frame or a received
  // list, since either may close the menu and free it.
  static dialog_matrix* menu() { return contact_screen::_menu_dialog.get(); }
  static std::vector<int> menu_ids() {
    std::vector<int> ids;
    for (int i = 0; menu() && i < menu()->item_count(); ++i) ids.push_back(menu()->_items[i]._id);
    return ids;
  }
  // Moves the menu's cursor onto the entry with this id and chooses it.
  void choose(int id) {
    // The menu must be open. Eight steps are more than its longest list of five entries needs, so
    // an id that is missing or passed over fails the assertion instead of looping forever. A
    // failed assertion leaves choose but not the calling test.
    for (int i = 0; i < 8 && menu()->get_item_id() != id; ++i) frame({SDL_SCANCODE_DOWN});
    ASSERT_EQ(menu()->get_item_id(), id);
    frame({SDL_SCANCODE_X});
  }
  // Reads the rows back from the picture, not from the cached contacts. A row past the end of the
  // list comes back as an empty string.
  static std::vector<std::string> rows() {
    std::vector<std::string> shown;
    for (int r = 0; r < contact_screen::row_count; ++r) shown.push_back(line_at(16, row_y(r)));
    return shown;
  }
  static rgb symbol(int r, int slot) { return at(speaker_x + slot, row_y(r)); }
  // The add-contact keyboard must be open, as it is dereferenced here. The lambda gives each key a
  // frame of its own.
  void type(const std::string& text) {
    keyboard_typing::type(*contact_screen::_add_contact_osk, text, [this](SDL_Scancode k) { frame({k}); });
  }
};

TEST_F(ContactScreen, BuildsUpOverFifteenFramesAndTakesKeysAfter) {
  receive(contacts_message(seven));
  _gui_::start_contact_screen(false, slot_table);
  EXPECT_EQ(_gui_::screen::_z, 2);
  EXPECT_EQ(gui->_speech_dialog._z, 1);
  EXPECT_TRUE(screen_fader->_running) << "it fades out as it opens";
  for (int update = 1; update <= 15; ++update) {
    // X goes down in each of the fifteen updates and must open nothing. The same key in the
    // sixteenth opens the menu.
    frame({SDL_SCANCODE_X});
    ASSERT_EQ(menu(), nullptr) << "keys wait for the countdown, update " << update;
    const bool rows_shown = update >= 5, symbols_shown = update >= 10;
    // Compared in both directions: the text must be missing in updates 1 to 4 as well as present
    // from 5 on.
    EXPECT_EQ(line_at(16, 16) == "000000000042", rows_shown) << update;
    EXPECT_EQ(white(8, 16), rows_shown) << "the cursor, update " << update;
    EXPECT_EQ(symbol(0, 0) == drawing::colour_of(toolkit::dialog_colors[1]), symbols_shown) << update;
    EXPECT_TRUE(white(112, 8)) << "the hint shows from the start";
  }
  frame({SDL_SCANCODE_X});
  EXPECT_NE(menu(), nullptr);
}

TEST_F(ContactScreen, RowsShowCodesAndNamesWithTheirSymbols) {
  // One row for each look: a short code padded to twelve digits, a 13-digit code shown in full, a
  // name in capitals and a muted name. The fifth row stays empty.
  const std::vector<listed> list = {{0, 42, "", 0}, {0, 1234567890123LL, "", 0}, {5, 1, "bob", 0}, {6, 2, "al", 2}};
  open(list);
  EXPECT_EQ(rows(), (std::vector<std::string>{"000000000042", "1234567890123", "BOB", "AL", ""}));
  const rgb code = drawing::colour_of(toolkit::dialog_colors[1]), named = drawing::colour_of(63999);
  const rgb muted = drawing::colour_of(contact_screen::muted_color), black = pixel_kit::black;
  // Slot 2 tells muted from unmuted: it is black on an ordinary contact and coloured on a muted
  // one. Slot 3 is black in each case.
  const struct {
    int row;
    rgb slots[4];
  } cases[] = {
      {0, {code, code, black, black}},
      {2, {named, named, black, black}},
      {3, {muted, muted, muted, black}},
      {4, {black, black, black, black}},  // past the end
  };
  for (const auto& c : cases)
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(symbol(c.row, slot), c.slots[slot]) << c.row << " " << slot;
}

TEST_F(ContactScreen, SevenContactsScrollOnceTheCursorIsOnTheFifthRow) {
  open();
  // Four steps use up the five rows without scrolling. The next two keep the cursor on row 4 and
  // scroll instead, so the position is 2 + 4 = 6, the last of seven, and a further step changes
  // nothing.
  down(4);
  EXPECT_EQ(contact_screen::_cursor_pos, 4);
  EXPECT_EQ(contact_screen::_scroll_pos, 0);
  EXPECT_TRUE(white(8, row_y(4)));
  down(2);
  EXPECT_EQ(contact_screen::_scroll_pos, 2);
  EXPECT_EQ(rows(), (std::vector<std::string>{"BOB", "DEE", "EVE", "FAY", "GUS"}));
  down(1);
  EXPECT_EQ(contact_screen::get_pos(), 6);
  EXPECT_EQ(contact_screen::_scroll_pos, 2);
  frame({SDL_SCANCODE_UP});
  frame({SDL_SCANCODE_UP});
  EXPECT_EQ(contact_screen::_cursor_pos, 2);
  EXPECT_EQ(contact_screen::_scroll_pos, 2);
  // From position 4, four presses reach the top. The other two press against it and must leave the
  // position at 0.
  for (int i = 0; i < 6; ++i) frame({SDL_SCANCODE_UP});
  EXPECT_EQ(contact_screen::get_pos(), 0);
  EXPECT_EQ(rows()[0], "000000000042");
}

TEST_F(ContactScreen, TheMenuFitsTheContact) {
  // The height is 8 plus 16 for each entry: three entries give 56, five give 88. With the lower
  // edge fixed at 96, the top lies at 40 or at 8.
  const struct {
    int pos;
    std::vector<int> ids;
    int height;
  } cases[] = {
      {0, {contact_screen::MUTE, contact_screen::ERASE, 113}, 56},
      {1, {contact_screen::UNMUTE, contact_screen::ERASE, 113}, 56},
      {2, {contact_screen::CHAT, contact_screen::GROUP, contact_screen::MUTE, contact_screen::ERASE, 113}, 88},
  };
  open();
  // The positions must rise from case to case, because the walk to the next contact goes down
  // only.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pos);
    while (contact_screen::get_pos() < c.pos) frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_X});
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu_ids(), c.ids);
    const __nvn_rect<int> r = menu()->get_rect();
    EXPECT_EQ(r._x, 88);
    EXPECT_EQ(r._w, 72);
    EXPECT_EQ(r._h, c.height);
    EXPECT_EQ(r._y + r._h, 96);
    frame();
    EXPECT_FALSE(white(8, row_y(c.pos))) << "the row cursor gives way to the menu's";
    frame({SDL_SCANCODE_Z});
    EXPECT_EQ(menu(), nullptr);
  }
  // GROUP is passed over: from CHAT one step down is MUTE.
  frame({SDL_SCANCODE_X});
  frame({SDL_SCANCODE_DOWN});
  EXPECT_EQ(menu()->get_item_id(), contact_screen::MUTE);
}

TEST_F(ContactScreen, MenuAnswersSendTheirBytesAndChangeTheListAtOnce) {
  open();
  down(2);
  frame({SDL_SCANCODE_X});
  choose(contact_screen::MUTE);
  // A field of three bytes for the keyword, then one of eight for the friend code: 123456789012 is
  // 1CBE991A14 in hex, sent lowest byte first.
  EXPECT_EQ(sent(), hex("03 06 04 00 08 14 1A 99 BE 1C 00 00 00"));
  EXPECT_EQ(menu(), nullptr);
  // No list has been received since the choice, so the screen itself changed the cached mask.
  EXPECT_EQ(cache._data._contacts[2]._mask, 2);
  EXPECT_EQ(symbol(2, 2), drawing::colour_of(contact_screen::muted_color)) << "recoloured before any answer";

  outgoing_packet().clear();
  frame({SDL_SCANCODE_X});
  choose(contact_screen::UNMUTE);
  EXPECT_EQ(sent(), hex("03 06 05 00 08 14 1A 99 BE 1C 00 00 00"));
  EXPECT_EQ(cache._data._contacts[2]._mask, 0);
  EXPECT_EQ(symbol(2, 0), drawing::colour_of(63999));

  // ERASE asks first; NO and Z go back to the menu with the lower box cleared.
  outgoing_packet().clear();
  // Two ways back from the box: Z directly, or X after stepping onto NO. The closing Z shuts the
  // menu so that the next round starts from the list.
  for (SDL_Scancode back : {SDL_SCANCODE_Z, SDL_SCANCODE_X}) {
    frame({SDL_SCANCODE_X});
    choose(contact_screen::ERASE);
    ASSERT_NE(contact_screen::_cfm_dialog, nullptr);
    const __nvn_rect<int> box = contact_screen::_cfm_dialog->_rect._rect;
    EXPECT_EQ((std::vector<int>{box._x, box._y, box._w, box._h}), (std::vector<int>{112, 64, 48, 32}));
    EXPECT_EQ(line_at(8, 108), "Remove contact?");
    if (back == SDL_SCANCODE_X) frame({SDL_SCANCODE_DOWN});  // onto NO
    frame({back});
    EXPECT_EQ(contact_screen::_cfm_dialog, nullptr);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(line_at(8, 108), "");
    frame({SDL_SCANCODE_Z});
  }
  // The packet was emptied before the loop, so this covers both rounds.
  EXPECT_EQ(sent(), "");
  frame({SDL_SCANCODE_X});
  choose(contact_screen::ERASE);
  frame({SDL_SCANCODE_X});
  // Erasing names the contact by its place in the list, here 2, in one byte, where muting sends
  // the friend code. The place must therefore fit the list as it stands when the answer is given.
  EXPECT_EQ(sent(), hex("03 06 0A 00 01 02"));
  EXPECT_EQ(menu(), nullptr);
  EXPECT_EQ(cache._data._contacts.size(), 6u);
  // The position stays at 2, and the contact after the erased one has moved up into it.
  EXPECT_EQ(contact_screen::get_pos(), 2);
  EXPECT_EQ(rows()[2], "DEE");
}

TEST_F(ContactScreen, TheSelectionIsPulledBackOntoTheLastContact) {
  open();
  down(6);
  ASSERT_EQ(contact_screen::_scroll_pos, 2);
  ASSERT_EQ(contact_screen::_cursor_pos, 4);
  frame({SDL_SCANCODE_X});
  choose(contact_screen::ERASE);
  frame({SDL_SCANCODE_X});
  // Six contacts remain for five rows, so the scroll can be 1 at most. With the cursor still on
  // row 4 the position is 5, the new last contact.
  EXPECT_EQ(contact_screen::_scroll_pos, 1);
  EXPECT_EQ(contact_screen::_cursor_pos, 4);
  EXPECT_EQ(rows(), (std::vector<std::string>{"1234567890123", "BOB", "DEE", "EVE", "FAY"}));
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(menu_ids().front(), contact_screen::CHAT) << "the menu of position 5, FAY";

  // A shorter list under the open menu: its answers name no contact, send nothing and close it.
  receive(contacts_message({seven[2], seven[3]}));
  frame();
  // Position 5 lies past a list of two, so the selection falls back to position 1, with no scroll.
  EXPECT_EQ(contact_screen::_scroll_pos, 0);
  EXPECT_EQ(contact_screen::_cursor_pos, 1);
  EXPECT_EQ(rows(), (std::vector<std::string>{"BOB", "DEE", "", "", ""}));
  receive(contacts_message({}));
  outgoing_packet().clear();
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(menu(), nullptr);
  EXPECT_EQ(sent(), "");
  // With nothing to select, X must open no menu and the arrows must leave the position at 0.
  for (SDL_Scancode k : {SDL_SCANCODE_X, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP}) frame({k});
  EXPECT_EQ(menu(), nullptr);
  EXPECT_EQ(contact_screen::get_pos(), 0);
  EXPECT_FALSE(white(8, 16)) << "no cursor on an empty list";
  EXPECT_EQ(rows(), (std::vector<std::string>(5, "")));
}

// The server's list may change between the menu's opening and its answer: the answer names the
// contact the menu was opened on, where it now stands, or nothing once it has gone.
TEST_F(ContactScreen, MenuAnswersActOnTheContactTheMenuWasOpenedOn) {
  // Five contacts fit the rows without scrolling, so a position is also a row.
  const std::vector<listed> first = {seven[0], seven[1], seven[2], seven[3], seven[4]};
  const std::vector<listed> reordered = {seven[4], seven[3], seven[2], seven[1], seven[0]};
  const struct change {
    const char* name;
    bool arrives;
    std::vector<listed> list;
  } changes[] = {
      {"no answer yet", false, {}},
      {"same list", true, first},
      {"reordered", true, reordered},
      {"shorter", true, {seven[1], seven[3], seven[4]}},
      {"the chosen contact gone", true, {seven[0], seven[2], seven[4]}},
  };
  // DEE (position 3) for MUTE and ERASE, the muted 13-digit code (position 1) for UNMUTE; ERASE's
  // list changes under the menu, or under its confirmation box.
  const struct action {
    int answer, pos;
    bool under_box;
    std::string keyword;
  } actions[] = {
      {contact_screen::MUTE, 3, false, field({6, 4, 0})},
      {contact_screen::UNMUTE, 1, false, field({6, 5, 0})},
      {contact_screen::ERASE, 3, false, field({6, 10, 0})},
      {contact_screen::ERASE, 3, true, field({6, 10, 0})},
  };
  for (const action& a : actions) {
    for (const change& c : changes) {
      SCOPED_TRACE(std::string(c.name) + ", answer " + std::to_string(a.answer) + (a.under_box ? " (box)" : ""));
      // The framework has already run SetUp for this test and will run TearDown after it. Ending
      // the current scene before starting a new one keeps the calls paired.
      TearDown();
      SetUp();
      open(first);
      down(a.pos);
      frame({SDL_SCANCODE_X});
      const listed chosen = first[static_cast<size_t>(a.pos)];
      if (c.arrives && !a.under_box) receive(contacts_message(c.list));
      if (menu()) choose(a.answer);  // a list without the contact has closed the menu
      if (c.arrives && a.under_box) receive(contacts_message(c.list));
      // The box may have closed together with its contact, in which case no YES is pressed.
      if (a.answer == contact_screen::ERASE && contact_screen::_cfm_dialog) frame({SDL_SCANCODE_X});  // YES
      const std::vector<listed>& now = c.arrives ? c.list : first;
      // Found by friend code, not by name or place. With the reordered list DEE moves from 3 to 1,
      // so ERASE must send 1, while MUTE sends code 7 wherever DEE stands. Left at -1, nothing at
      // all may be sent.
      int at = -1;
      for (size_t i = 0; i < now.size(); ++i)
        if (now[i].code == chosen.code) at = static_cast<int>(i);
      std::string expected;
      if (at >= 0)
        expected = a.keyword + (a.answer == contact_screen::ERASE ? field(std::string(1, static_cast<char>(at)))
                                                                  : field(le(chosen.code, 8)));
      EXPECT_EQ(sent(), expected);
      EXPECT_EQ(menu(), nullptr);
      EXPECT_EQ(contact_screen::_cfm_dialog, nullptr);
    }
  }
}

TEST_F(ContactScreen, TheKeyboardSendsOnlyTwelveDigits) {
  // Twelve digits go out as an eight-byte number, lowest byte first. Eleven digits, or twelve
  // characters with a letter among them, send nothing, yet the keyboard closes just the same.
  const struct {
    std::string typed;
    std::string bytes;
  } cases[] = {
      {"100000000001", hex("03 06 01 00 08 01 E8 76 48 17 00 00 00")},
      {"10000000000", ""},
      {"10000A000001", ""},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    outgoing_packet().clear();
    frame({SDL_SCANCODE_BACKSPACE});
    ASSERT_NE(contact_screen::_add_contact_osk, nullptr);
    EXPECT_EQ(contact_screen::_add_contact_osk->_mode, on_screen_keyboard::HASH);
    EXPECT_NE(line_at(16, 16), "000000000042") << "the keyboard is drawn alone";
    type(c.typed);
    keyboard_typing::end(*contact_screen::_add_contact_osk, [this](SDL_Scancode k) { frame({k}); });
    EXPECT_EQ(sent(), c.bytes);
    EXPECT_EQ(contact_screen::_add_contact_osk, nullptr);
    EXPECT_EQ(cache._data._contacts.size(), 7u) << "the server's next list brings the contact";
    EXPECT_EQ(line_at(16, 16), "000000000042");
  }
}

TEST_F(ContactScreen, ChatLeavesForTheChatEntryWithTheContactsCode) {
  // The player id 3 and the code 42 differ on purpose: the chat text must carry the code, and
  // without the zeros that pad it in the list. The blank after it separates the code from the
  // message.
  open({{3, 42, "al", 0}});
  // Set to a value other than 0, so that the check below shows that leaving clears it.
  _gui_::game_dialog::_id = 15;
  screen_fader->_running = false;
  frame({SDL_SCANCODE_X});
  // The first X opened the menu, and this one takes CHAT, on which the cursor starts for a named
  // contact.
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
  EXPECT_STREQ(slots[0], "/s 42 ");
  EXPECT_EQ(menu(), nullptr);
  for (int i = 0; i < 200 && _gui_::screen::_id != chat_screen::id; ++i) hub_frame();
  ASSERT_EQ(_gui_::screen::_id, chat_screen::id);
  EXPECT_STREQ(input_str, "/s 42 ");
}

TEST_F(ContactScreen, ZLeavesThroughALoadingScreenAndAFadeIn) {
  open();
  // Stops the fade that opening began, so that the fader found running at the end was started by
  // leaving.
  screen_fader->_running = false;
  frame({SDL_SCANCODE_Z});
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_TRUE(loading_screen->_running);
  EXPECT_EQ(loading_screen->_timer, 14);
  EXPECT_EQ(loading_screen->_mask, _loading_screen_::fade_in_bit);
  // One update takes one off the timer, so fourteen frames end the loading screen and the fade-in
  // takes over.
  for (int i = 0; i < 14; ++i) hub_frame();
  EXPECT_FALSE(loading_screen->_running);
  EXPECT_TRUE(screen_fader->_running);
  EXPECT_LT(screen_fader->_velocity, 0) << "fading in";
}

TEST_F(ContactScreen, ReopeningFreesWhatWasLeftOpen) {
  open();
  frame({SDL_SCANCODE_BACKSPACE});
  ASSERT_NE(contact_screen::_add_contact_osk, nullptr);
  open();
  EXPECT_EQ(contact_screen::_add_contact_osk, nullptr);
  frame({SDL_SCANCODE_X});
  // The first contact has a code only, so its menu starts with MUTE and one step down is ERASE.
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_X});
  ASSERT_NE(contact_screen::_cfm_dialog, nullptr);
  // The same seven contacts arrive again, so the box's contact is still listed and it is the
  // reopening that must close box and menu.
  open();
  EXPECT_EQ(contact_screen::_cfm_dialog, nullptr);
  EXPECT_EQ(menu(), nullptr);
}

// Whatever list arrives under the open menu or its erase box, the selection stands on the contact
// they were opened on, scrolled into view, and the box keeps its question; once the contact has gone
// both close. The answer acts on that contact where it now stands: a second DEE, another friend code,
// does not take its place, whichever of the two comes first.
TEST_F(ContactScreen, AListUnderTheMenuOrItsBoxKeepsTheSelectionOnTheirContact) {
  // Same name as DEE but code 11 instead of 7, so a match by name could pick the wrong one.
  const listed other_dee = {17, 11, "dee", 0};
  const std::vector<listed> first = {seven[0], seven[1], seven[2], seven[3], seven[4], other_dee};
  // In the list of seven, DEE at position 6 needs scroll 2 and row 4. Once the contact is gone,
  // the old position 3 is pulled back to 2, the last of the three left, which is EVE.
  const struct arrival {
    const char* name;
    std::vector<listed> list;
    int pos, scroll, row;  // DEE's place in the new list and among the rows; pos -1: gone
  } arrivals[] = {
      {"the same list", first, 3, 0, 3},
      {"reordered", {first.rbegin(), first.rend()}, 2, 0, 2},
      {"the other DEE first", {seven[0], seven[1], seven[2], other_dee, seven[3], seven[4]}, 4, 0, 4},
      {"moved to the end of seven", {seven[0], seven[1], seven[2], seven[4], seven[5], seven[6], seven[3]}, 6, 2, 4},
      {"the contact gone", {seven[0], seven[2], seven[4]}, -1, 0, 2},
  };
  for (const bool box : {false, true}) {
    for (const arrival& a : arrivals) {
      SCOPED_TRACE(std::string(a.name) + (box ? ", under the erase box" : ", under the menu"));
      TearDown();
      SetUp();
      open(first);
      down(3);
      frame({SDL_SCANCODE_X});  // DEE's menu
      if (box) choose(contact_screen::ERASE);
      receive(contacts_message(a.list));
      frame();
      EXPECT_EQ(contact_screen::_scroll_pos, a.scroll);
      EXPECT_EQ(contact_screen::_cursor_pos, a.row);
      if (a.pos < 0) {
        EXPECT_EQ(menu(), nullptr);
        EXPECT_EQ(contact_screen::_cfm_dialog, nullptr);
        EXPECT_EQ(line_at(8, 108), "");
        EXPECT_EQ(rows()[static_cast<size_t>(a.row)], "EVE");
        EXPECT_TRUE(white(8, row_y(a.row))) << "the row cursor shows again";
        // With menu and box closed, this X meets the list again. An answer still waiting for DEE
        // would show up here as sent bytes.
        frame({SDL_SCANCODE_X});
        EXPECT_EQ(sent(), "");
        continue;
      }
      ASSERT_NE(menu(), nullptr);
      EXPECT_EQ(bool(contact_screen::_cfm_dialog), box);
      EXPECT_EQ(rows()[static_cast<size_t>(a.row)], "DEE");
      EXPECT_EQ(line_at(8, 108), box ? "Remove contact?" : "");
      if (box) {
        // The box opens on YES, so X confirms without a step.
        frame({SDL_SCANCODE_X});  // YES
        EXPECT_EQ(sent(), field({6, 10, 0}) + field(std::string(1, static_cast<char>(a.pos))));
      } else {
        choose(contact_screen::MUTE);
        // Code 7 proves the answer is for the first DEE: the other one would have sent 11.
        EXPECT_EQ(sent(), field({6, 4, 0}) + field(le(7, 8)));
      }
    }
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
