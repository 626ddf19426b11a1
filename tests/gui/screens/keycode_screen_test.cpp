// The log-in screen through the hub, fed the server's answers as bytes through the receive table.
#include "gui/screens/keycode_screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/color_swap.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/messages/receive_table.h"
#include "gui/gui.h"
#include "norvane/file_formats/ciphers.h"
#include "norvane/core/packet.h"
#include "tests/gui/components/toolkit_scene.h"
#include "tests/gui/key_image.h"
#include "tests/gui/server_bytes.h"

namespace GLIMMERKIN_TEST_FILE {

// The server's side of the wire, written from the message tables.
using server_bytes::field;
using server_bytes::keyword;
std::string quick(int sub, int value) { return keyword(14, 2, sub) + field(std::string(1, static_cast<char>(value))); }
std::string connection_id(int id) { return quick(2, id); }
std::string refusal(int code) { return quick(6, code); }
std::string authorized() { return keyword(14, 1, 1) + keyword(14, 1, 0); }

// What the client sends: a keyword, and a 24-byte block enciphered under the connection id.
std::string sent_keyword(int group, int number) { return std::string{3, char(group), char(number), 0}; }
std::string sent_block(const std::string& text, unsigned key) {
  unsigned char plain[password_size] = {}, block[password_size];
  std::copy(text.begin(), text.end(), plain);
  encrypt_password(plain, key, block);
  return std::string(1, char(password_size)) + std::string(reinterpret_cast<char*>(block), password_size);
}

void receive_answer(const std::string& bytes) {
  static char* fields[NVN_MAX_FRAGMENTS];
  const int count = break_packet(fields, bytes.data(), static_cast<int>(bytes.size()));
  if (count > 1) tcp_dispatch::handle_packets(fields, count);
  free_packet(fields, count);
}

using server_bytes::sent;

std::string shown(const text_graphic& t) { return std::string(t._symbols, t._symbols + t._len); }

char keycode_slots[8][32];
char* keycode_slot_table[8];
char connecting[] = "Connecting...", empty[] = "";
char* first_lines[256] = {connecting, empty};

class LoginScreen : public toolkit::scene {
 protected:
  void SetUp() override {
    toolkit::scene::SetUp();
    key_image::write();
    for (int i = 0; i < 8; ++i) keycode_slot_table[i] = keycode_slots[i];
    cache._scratch_pad = keycode_slot_table;
    tcp_dispatch::init_dataset_ptrs();
    create_gui();
    outgoing_packet().clear();
    events.clear();
    _gui_::start_login(false, first_lines);
  }
  void TearDown() override {
    destroy_gui();
    keycode_screen::exit_screen();
    events.clear();
    outgoing_packet().clear();
    toolkit::scene::TearDown();
  }

  // One frame: the key goes down (none for 0), the hub takes the input and the update, the screen
  // is drawn on black.
  void frame(SDL_Scancode key = SDL_SCANCODE_UNKNOWN) {
    tick();
    if (key != SDL_SCANCODE_UNKNOWN) press(key);
    gui->input(nullptr);
    if (key != SDL_SCANCODE_UNKNOWN) release(key);
    gui->update(1);
    fill_picture({0, 0, 0});
    if (_gui_::screen::_id != 0) _gui_::screen::draw();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  // Types each character on the keypad as a player would: to NEXT and X until its layout shows,
  // then to its key and X.
  void type(const std::string& text) {
    for (char c : text) {
      for (int turn = 0; turn < keypad::layouts && !move_to(c); ++turn) {
        move_to_cell(0, 3);
        frame(SDL_SCANCODE_X);
      }
      frame(SDL_SCANCODE_X);
    }
  }
  void press_ok() {
    frame(SDL_SCANCODE_BACKSPACE);
    frame(SDL_SCANCODE_X);
  }

  bool move_to(char c) {
    for (int col = 0; col < keypad::columns; ++col)
      for (int row = 0; row < keypad::rows; ++row)
        if (keycode_screen::_keypad->_keypad_keys[col][row]._symbol == c) {
          move_to_cell(col, row);
          return true;
        }
    return false;
  }
  void move_to_cell(int col, int row) {
    const keypad& k = *keycode_screen::_keypad;
    while (k._x != col) frame(k._x < col ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT);
    while (k._y != row) frame(k._y < row ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP);
  }

  static std::string line(int i) { return shown(*keycode_screen::_dialog_text[i]); }
  static std::vector<std::string> box() { return {line(0), line(1)}; }

  // The connection id arrives and the screen takes its first update.
  void connect(int id = 42) {
    receive_answer(connection_id(id));
    frame();
  }
  void log_in_as(const std::string& serial, const std::string& code) {
    type(serial);
    type(code);
    press_ok();
  }
};

using lines = std::vector<std::string>;

TEST_F(LoginScreen, WaitsForTheConnectionIdInSwapSevenWhileKeysStillType) {
  EXPECT_EQ(_gui_::screen::_id, keycode_screen::id);
  EXPECT_EQ(_gui_::screen::_z, 2);
  frames(5);
  EXPECT_EQ(box(), (lines{"Connecting...", ""}));
  EXPECT_EQ(line_at(8, 120), "Connecting...");
  unsigned short swapped[4];
  clrswp(7, swapped, keypad_key::rest_colors);
  EXPECT_EQ(at(72, 40), drawing::colour_of(swapped[2]));  // B, at rest, in swap 7
  EXPECT_NE(swapped[2], keypad_key::rest_colors[2]);

  // A key already types and shows the first prompt in swap 0; OK sends nothing without the id.
  type("AB");
  EXPECT_STREQ(keycode_screen::_serial_no, "AB");
  EXPECT_EQ(box(), (lines{"Enter serial NO.", ""}));
  EXPECT_EQ(at(88, 40), drawing::colour_of(keypad_key::rest_colors[2]));
  type("CDEFGHIJKL12");
  press_ok();
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(box(), (lines{"Enter access code.", ""}));
}

TEST_F(LoginScreen, TheIdBringsTheFirstPromptInSwapZero) {
  connect();
  EXPECT_EQ(box(), (lines{"Enter serial NO.", ""}));
  EXPECT_EQ(line_at(8, 120), "Enter serial NO.");
  EXPECT_EQ(at(72, 40), drawing::colour_of(keypad_key::rest_colors[2]));
  EXPECT_EQ(at(56, 40), drawing::colour_of(keypad_key::selected_colors[2]));
  EXPECT_EQ(shown(keycode_screen::_product_key_text), "0000-0000-0000");
  EXPECT_EQ(shown(keycode_screen::_code_text), "00000000");
}

TEST_F(LoginScreen, OkSendsBothBlocksUnderTheIdAndWaits) {
  connect(0xC8);  // sign-extended: 4294967240
  type("ABCDEFGHIJK");
  EXPECT_EQ(box(), (lines{"Enter serial NO.", ""}));
  type("L");
  EXPECT_EQ(box(), (lines{"Enter access code.", ""}));
  frames(3);
  EXPECT_EQ(shown(keycode_screen::_product_key_text), "ABCD-EFGH-IJKL");
  type("1234");
  frames(3);
  EXPECT_EQ(shown(keycode_screen::_code_text), "12340000");
  press_ok();
  const unsigned key = 4294967240u;
  EXPECT_EQ(sent(), sent_keyword(1, 1) + sent_block("ABCDEFGHIJKL", key) + sent_block("1234", key));
  EXPECT_EQ(box(), (lines{"...", ""}));

  // Waiting for the answer: keys do nothing.
  const std::string before = sent();
  for (SDL_Scancode k : {SDL_SCANCODE_X, SDL_SCANCODE_Z, SDL_SCANCODE_LEFT, SDL_SCANCODE_BACKSPACE}) frame(k);
  EXPECT_EQ(sent(), before);
  EXPECT_STREQ(keycode_screen::_access_code, "1234");
  EXPECT_EQ(keycode_screen::_keypad->_x, 2);
}

TEST_F(LoginScreen, OkChecksTheSerialAndTheCode) {
  connect();
  type("ABCDEFGHIJK");
  press_ok();
  EXPECT_EQ(box(), (lines{"Please enter a", "valid serial NO."}));
  type("L");
  press_ok();
  EXPECT_EQ(box(), (lines{"Enter a valid", "access code."}));
  frame(SDL_SCANCODE_Z);  // with no access code, Z takes the serial number's last letter
  EXPECT_STREQ(keycode_screen::_serial_no, "ABCDEFGHIJK");
  EXPECT_EQ(box(), (lines{"Enter serial NO.", ""}));
  EXPECT_EQ(sent(), "");
}

// The screen takes one key a frame, the first of X, Backspace, Z and an arrow: a later key of the
// frame would act on what the first made (Z taking back the letter X has just typed, X typing on the
// key an arrow has just reached). A frame of two keys does what its first alone does.
TEST_F(LoginScreen, AFrameTakesOnlyTheFirstOfXBackspaceZAndAnArrow) {
  struct pair_case {
    SDL_Scancode first, second;
    const char* serial;
    bool on_ok;
  };
  const pair_case cases[] = {
      {SDL_SCANCODE_X, SDL_SCANCODE_BACKSPACE, "ABB", false}, {SDL_SCANCODE_X, SDL_SCANCODE_Z, "ABB", false},
      {SDL_SCANCODE_X, SDL_SCANCODE_RIGHT, "ABB", false},     {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_Z, "AB", true},
      {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_LEFT, "AB", true}, {SDL_SCANCODE_Z, SDL_SCANCODE_RIGHT, "A", false},
  };
  connect();
  for (const pair_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " with " << c.second);
    for (int i = 0; i < 4 && keycode_screen::_serial_no[0]; ++i) frame(SDL_SCANCODE_Z);
    type("AB");
    const keypad& k = *keycode_screen::_keypad;
    const int x = k._x, y = k._y;
    tick();
    press(c.first);
    press(c.second);
    gui->input(nullptr);
    release(c.first);
    release(c.second);
    gui->update(1);
    EXPECT_STREQ(keycode_screen::_serial_no, c.serial);
    if (c.on_ok) {
      EXPECT_EQ(k.get_char(), keypad_key::ok);
    } else {
      EXPECT_EQ(k._x, x);
      EXPECT_EQ(k._y, y);
    }
  }
}

TEST_F(LoginScreen, TheEighthCharacterMovesToOkAndANinthIsNotTaken) {
  connect();
  type("ABCDEFGHIJKL1234567");
  EXPECT_EQ(keycode_screen::_keypad->_x, 0);
  type("8");
  EXPECT_EQ(keycode_screen::_keypad->get_char(), keypad_key::ok);
  type("9");
  EXPECT_STREQ(keycode_screen::_access_code, "12345678");
}

// Codes of 1 to 8 characters are taken: with four typed, the other four places stay lit and the
// typing place blinks, as with any other count short of eight.
TEST_F(LoginScreen, TheCodeFieldShowsRoomForEightCharacters) {
  connect();
  type("ABCDEFGHIJKL1234");
  for (int i = 0; i < 8; ++i) {
    if (i == 4) continue;  // the typing place blinks
    EXPECT_EQ(keycode_screen::_code_text._symbol_colors[i][3], i < 4 ? 63999 : 43938) << "place " << i;
  }
  int lit = 0;
  for (int f = 0; f < 6; ++f) {
    frame();
    lit += keycode_screen::_code_text._symbol_colors[4][3] == 63999;
  }
  EXPECT_GT(lit, 0) << "the typing place never lights";
  EXPECT_LT(lit, 6) << "the typing place never blinks";
}

TEST_F(LoginScreen, LoginNotFoundEmptiesBothFields) {
  connect();
  log_in_as("ABCDEFGHIJKL", "1234");
  receive_answer(refusal(103));
  frames(3);
  EXPECT_EQ(box(), (lines{"Login not found.", ""}));
  EXPECT_STREQ(keycode_screen::_serial_no, "");
  EXPECT_STREQ(keycode_screen::_access_code, "");
  EXPECT_EQ(shown(keycode_screen::_product_key_text), "0000-0000-0000");
  EXPECT_EQ(shown(keycode_screen::_code_text), "00000000");
  // Typing starts again, and the same refusal later shows again.
  outgoing_packet().clear();
  log_in_as("ZYXWVUTSRQPO", "9");
  EXPECT_EQ(sent(), sent_keyword(1, 1) + sent_block("ZYXWVUTSRQPO", 42) + sent_block("9", 42));
  receive_answer(refusal(103));
  EXPECT_EQ(box(), (lines{"Login not found.", ""}));
}

TEST_F(LoginScreen, ANewPinReplacesTheCodeAndZCancelsIt) {
  connect(7);
  log_in_as("ABCDEFGHIJKL", "1234");
  outgoing_packet().clear();
  receive_answer(refusal(109));
  EXPECT_EQ(box(), (lines{"Enter a new", "4-digit PIN."}));
  EXPECT_STREQ(keycode_screen::_access_code, "");
  type("98");
  EXPECT_STREQ(keycode_screen::_access_code, "98");
  frame(SDL_SCANCODE_Z);
  EXPECT_STREQ(keycode_screen::_access_code, "9");
  EXPECT_EQ(sent(), sent_keyword(1, 6));
  type("876");
  outgoing_packet().clear();
  press_ok();
  EXPECT_EQ(sent(), sent_keyword(1, 1) + sent_block("ABCDEFGHIJKL", 7) + sent_block("9876", 7));
}

TEST_F(LoginScreen, AfterPinRefusalsTheNextKeyDecidesThePrompt) {
  struct pin_case {
    int code;
    lines refusal_box, after_key;
    const char* code_after;
  };
  const pin_case cases[] = {
      {112, {"Please enter a", "valid PIN."}, {"Enter a new", "4-digit PIN."}, ""},  // the key's character is dropped
      {110, {"This PIN is too", "weak."}, {"Enter access code.", ""}, "5"},
      {111, {"Your new PIN is", "set!"}, {"Enter access code.", ""}, "5"},
  };
  for (const pin_case& c : cases) {
    TearDown();
    SetUp();
    connect();
    type("ABCDEFGHIJKL5");  // the cursor stays on 5
    receive_answer(refusal(c.code));
    EXPECT_EQ(box(), c.refusal_box) << c.code;
    EXPECT_STREQ(keycode_screen::_access_code, "") << c.code;
    frame(SDL_SCANCODE_X);
    EXPECT_EQ(box(), c.after_key) << c.code;
    EXPECT_STREQ(keycode_screen::_access_code, c.code_after) << c.code;
  }
}

TEST_F(LoginScreen, CodeSixBlocksTheScreenUntilTheNextCodeRebuildsIt) {
  connect();
  log_in_as("ABCDEFGHIJKL", "1234");
  receive_answer(refusal(6));
  frame();
  EXPECT_EQ(box(), (lines{"Error:", "006"}));
  EXPECT_EQ(line_at(8, 120), "Error:");
  EXPECT_EQ(line_at(8, 128), "006");
  EXPECT_EQ(key_image::cell_at(56, 40), -1);  // no keypad
  EXPECT_EQ(at(24, 8), pixel_kit::black);     // no input lines
  frame(SDL_SCANCODE_LEFT);
  EXPECT_EQ(keycode_screen::_keypad->_x, 2);

  events.clear();
  receive_answer(refusal(103));
  frame();
  EXPECT_EQ(box(), (lines{"Login not found.", ""}));
  EXPECT_STREQ(keycode_screen::_serial_no, "");
  EXPECT_EQ(key_image::cell_at(56, 40), key_image::cell_of('A'));
  EXPECT_EQ(keycode_screen::_keypad->_set, 1);
  EXPECT_EQ(events.size(), 1);  // the rebuild clears the pictures
}

TEST_F(LoginScreen, CodesWithoutATextShowAsErrorAndTheCode) {
  const std::pair<int, lines> cases[] = {
      {0, {"Error:", "000"}},      {8, {"Error:", "008"}},          {107, {"Error:", "107"}},
      {255, {"Error:", "255"}},    {999, {"Error:", "999"}},        {1000, {"Error:", "1000"}},
      {-5, {"Error:", "-5"}},      {INT_MIN, {"Error:", "-2147483648"}}, {16, {"Connection lost.", ""}},
      {22, {"Connection dropped.", ""}}, {105, {"Hash code expired.", ""}}, {101, {"Outdated file", "version."}},
  };
  connect();
  for (const auto& [code, expected] : cases) {
    keycode_screen::error_message_received(code);
    EXPECT_EQ(box(), expected) << code;
  }
}

TEST_F(LoginScreen, EveryServerCodeKeepsTheScreenWorking) {
  connect();
  for (int code = 0; code < 256; ++code) {
    receive_answer(refusal(code));
    frame(SDL_SCANCODE_X);
    frame(SDL_SCANCODE_Z);
    frame(code % 2 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_RIGHT);
    EXPECT_EQ(_gui_::screen::_id, keycode_screen::id) << code;
    EXPECT_LE(std::string(keycode_screen::_access_code).size(), 8u) << code;
    EXPECT_LE(std::string(keycode_screen::_serial_no).size(), 12u) << code;
  }
}

TEST_F(LoginScreen, APinRequestMidSerialNeverGrowsTheCodePastEight) {
  connect();
  type("ABCDEFGHIJK");
  receive_answer(refusal(109));
  for (int i = 0; i < 14; ++i) {
    frame(SDL_SCANCODE_X);
    frames(3);
    EXPECT_LE(std::string(keycode_screen::_access_code).size(), 8u);
    EXPECT_EQ(shown(keycode_screen::_code_text).size(), 8u);
  }
  EXPECT_EQ(std::string(keycode_screen::_access_code).size(), 8u);
}

TEST_F(LoginScreen, TheAcceptanceLeavesForTheBootSequence) {
  connect();
  log_in_as("ABCDEFGHIJKL", "1234");
  epq::sleep(500);
  outgoing_packet().clear();
  receive_answer(authorized());
  EXPECT_TRUE(cache._logged_in);
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_FALSE(keycode_screen::_keypad);
  EXPECT_FALSE(keycode_screen::_dialog_rect);
  EXPECT_STREQ(keycode_screen::_serial_no, "");
  EXPECT_STREQ(keycode_screen::_access_code, "");
  // The queue held only the start-up show afterwards, whole: a skip into the title screen's
  // opening (general event 76) closes it.
  ASSERT_GT(events.size(), 100);
  for (const __event& e : events._q) EXPECT_FALSE(e._id == 105 && e._value[0] == 500.0f) << "the earlier sleep is gone";
  EXPECT_EQ(events._q.back()._group, event_packer::GENERAL);
  EXPECT_EQ(events._q.back()._id, 76);
  EXPECT_EQ(events._q[events._q.size() - 2]._id, 117);
  EXPECT_EQ(sent(), "");

  // A refusal after that opens the screen again over whatever is open.
  receive_answer(refusal(105));
  EXPECT_EQ(_gui_::screen::_id, keycode_screen::id);
  EXPECT_EQ(box(), (lines{"Hash code expired.", ""}));
}

TEST_F(LoginScreen, LeavingWithoutOpeningAndOpeningAgainAreSafe) {
  destroy_gui();
  keycode_screen::exit_screen();
  keycode_screen::exit_screen();
  EXPECT_FALSE(keycode_screen::_keypad);
  create_gui();
  _gui_::start_login(false, nullptr);
  _gui_::start_login(false, first_lines);
  EXPECT_EQ(box(), (lines{"Connecting...", ""}));
  EXPECT_EQ(keycode_screen::_errno, 0);
}

}  // namespace GLIMMERKIN_TEST_FILE
