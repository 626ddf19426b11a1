// The chat entry screen through the hub: opened by its starter or by start_chat_input, keys pushed
// through the input layer one frame each, the message it sends read from the outgoing packet and
// the chat log's rows read from the picture.
#include "gui/screens/chat_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/net/exchange.h"
#include "game/messages/receive_table.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/screens/loading_screen.h"
#include "gui/toolkit.h"
#include "norvane/core/packet.h"
#include "tests/gui/components/chat_scene.h"
#include "tests/gui/components/keyboard_images.h"
#include "tests/gui/components/toolkit_scene.h"
#include "tests/gui/screens/screen_hub.h"
#include "tests/gui/server_bytes.h"

namespace GLIMMERKIN_TEST_FILE {

using toolkit::sound;
using sounds_t = std::vector<sound>;

constexpr char upper[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char lower[] = "abcdefghijklmnopqrstuvwxyz -?!&()/.,";
constexpr int key_x = 16, key_y = 64, key_step = 16;

using screen_hub::slots;
using screen_hub::slot_table;

using server_bytes::field;
using server_bytes::sent;
// The chat message's first two fields: the keyword (14,4) and the chat command 21.
const std::string chat_head = field(std::string{14, 4, 0}) + field(std::string{21, 0});
std::string chat_line(const std::string& text) { return chat_head + field(text + '\0'); }

class ChatScreen : public toolkit::scene {
 protected:
  void SetUp() override {
    toolkit::scene::SetUp();
    __FONT_CHAT();
    chat::write_chat_font();
    toolkit::write_keyboard_images();
    for (int id : {11, 13}) write_file(audio_file_paths[id], wav_file(20));
    screen_hub::create();
    outgoing_packet().clear();
  }
  void TearDown() override {
    chat_screen::_osk = on_screen_keyboard();
    destroy_gui();
    loading_screen->release();
    loading_screen->_running = false;
    clear_fader();
    outgoing_packet().clear();
    cache._logged_in = false;
    toolkit::scene::TearDown();
  }

  void open(const char* text) {
    std::snprintf(slots[0], sizeof slots[0], "%s", text);
    _gui_::start_osk(false, slot_table);
    frame();
    sounds.clear();
  }

  // One frame as the frame loop gives it: the keys go down, the hub takes the input and the update,
  // the loading screen or the fader steps, and the open screen is drawn onto a black picture.
  void frame(std::vector<SDL_Scancode> keys = {}) {
    input_frame(keys);
    gui->update(1);
    update_loading_screen_or_fader(1);
    fill_picture({0, 0, 0});
    if (_gui_::screen::_id == chat_screen::id) _gui_::screen::draw();
    record_sounds();
  }
  // The keys' frame up to the input alone: what leaving started has not stepped yet.
  void input_frame(std::vector<SDL_Scancode> keys) {
    tick();
    for (SDL_Scancode k : keys) press(k);
    gui->input(nullptr);
    for (SDL_Scancode k : keys) release(k);
  }

  static on_screen_keyboard& kb() { return chat_screen::_osk; }

  // The selector walked onto a grid key with the arrows, a row's or a column's length at most.
  void walk_to(int col, int row) {
    if (kb()._cursor_idx >= on_screen_keyboard::key_count) frame({SDL_SCANCODE_UP});
    for (int i = 0; i < on_screen_keyboard::rows && kb()._cursor_xy._y != row; ++i)
      frame({kb()._cursor_xy._y > row ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN});
    for (int i = 0; i < on_screen_keyboard::columns && kb()._cursor_xy._x != col; ++i) frame({SDL_SCANCODE_RIGHT});
    ASSERT_EQ(kb()._cursor_idx, col + on_screen_keyboard::columns * row);
  }
  // Types the text with the arrows and X, W switching the case where the screen has not.
  void type(const std::string& text) {
    for (char c : text) {
      const char* up = std::strchr(upper, c);
      const char* key = up ? up : std::strchr(lower, c);
      ASSERT_TRUE(key) << c;
      if (kb()._uppercase != (up != nullptr)) frame({SDL_SCANCODE_W});
      const int k = static_cast<int>(key - (up ? upper : lower));
      walk_to(k % on_screen_keyboard::columns, k / on_screen_keyboard::columns);
      frame({SDL_SCANCODE_X});
    }
  }
  // BACKSPACE puts the selector on END, X takes it.
  void end() {
    if (kb()._cursor_idx != on_screen_keyboard::END) frame({SDL_SCANCODE_BACKSPACE});
    frame({SDL_SCANCODE_X});
  }

  static char first_key() { return static_cast<char>(glyph_at(key_x, key_y)); }
  static bool lit_in(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (at(x, y) != pixel_kit::black) return true;
    return false;
  }
};

TEST_F(ChatScreen, OpensOverTheChatLogsRowsWithUpperCaseKeysAndNoCounter) {
  const char* said[] = {"hello", "yo", "hej", "ok", "bye", "last"};
  for (const char* text : said) gui->_chat_dialog.add_message("AL", text, drawing::red_id);
  open("");
  EXPECT_EQ(_gui_::screen::_id, chat_screen::id);
  EXPECT_EQ(kb()._mode, on_screen_keyboard::COUNTER);
  EXPECT_EQ(kb()._char_max, 36);
  EXPECT_TRUE(kb()._uppercase);
  EXPECT_STREQ(input_str, "");
  for (int k = 0; k < on_screen_keyboard::key_count; ++k)
    EXPECT_EQ(glyph_at(key_x + key_step * (k % 9), key_y + key_step * (k / 9)), upper[k]) << k;
  // The log's newest five rows over the keyboard's fill; the typing beam alone on the input's line.
  for (int i = 0; i < chat_dialog::shown_rows; ++i)
    EXPECT_EQ(chat::row_at(2, 1 + 8 * i), std::string("AL: ") + said[i + 1]) << i;
  EXPECT_EQ(line_at(16, 48), "_");
  EXPECT_FALSE(lit_in(64, 0, 160, 9)) << "no counter";
  EXPECT_FALSE(lit_in(0, 41, 160, 47)) << "no title, nothing between the log's rows and the input";
}

TEST_F(ChatScreen, TheFirstCharacterSwitchesToLowerCaseAndErasingItSwitchesBack) {
  open("");
  type("H");
  EXPECT_EQ(sounds, (sounds_t{{0, 11, 8}}));
  EXPECT_FALSE(kb()._uppercase);
  EXPECT_EQ(first_key(), 'a');
  type("i");
  EXPECT_EQ(line_at(16, 48), "Hi_");
  sounds.clear();
  frame({SDL_SCANCODE_Z});
  EXPECT_STREQ(input_str, "H");
  EXPECT_FALSE(kb()._uppercase) << "the text is not empty yet";
  frame({SDL_SCANCODE_Z});
  EXPECT_STREQ(input_str, "");
  EXPECT_TRUE(kb()._uppercase);
  EXPECT_EQ(first_key(), 'A');
  EXPECT_EQ(sounds, (sounds_t{{0, 13, 8}, {0, 13, 8}}));
  // Erasing with Z alone switches back: W made lower case, and a Z on the empty text changes nothing.
  frame({SDL_SCANCODE_W});
  frame({SDL_SCANCODE_Z});
  EXPECT_FALSE(kb()._uppercase);
  EXPECT_EQ(_gui_::screen::_id, chat_screen::id);
  EXPECT_EQ(sent(), "");
}

TEST_F(ChatScreen, EndSendsTheTextEmptiesTheInputAndStaysOpen) {
  const struct {
    const char* typed;
    std::string text;  // the text field's payload without its terminator
  } cases[] = {
      {"Hi", "Hi"},
      {"/lab", ""},
      {"/match", ""},
      {"/lab ", "/lab "},
      {"/labs", "/labs"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
  };
  open("");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    outgoing_packet().clear();
    type(c.typed);
    ASSERT_STREQ(input_str, c.typed);
    end();
    EXPECT_EQ(sent(), chat_line(c.text));
    EXPECT_STREQ(input_str, "");
    EXPECT_TRUE(kb()._uppercase);
    EXPECT_EQ(first_key(), 'A');
    EXPECT_EQ(_gui_::screen::_id, chat_screen::id);
    EXPECT_FALSE(loading_screen->_running);
  }
  EXPECT_EQ(sent().size(), chat_head.size() + 38) << "36 characters: a field of 37 bytes";
  EXPECT_EQ(static_cast<unsigned char>(sent()[chat_head.size()]), 37);
}

TEST_F(ChatScreen, AStartingTextFillsTheInputAndLeadsTheMessage) {
  open("/s 123 ");
  EXPECT_STREQ(input_str, "/s 123 ");
  EXPECT_EQ(line_at(16, 48), "/s 123 _");
  EXPECT_TRUE(kb()._uppercase);
  type("HI");
  end();
  EXPECT_EQ(sent(), chat_line("/s 123 HI"));

  // A slot filled to its last byte and unterminated is read no further.
  std::memset(slots[0], 'w', sizeof slots[0]);
  _gui_::start_osk(false, slot_table);
  EXPECT_EQ(std::string(input_str), std::string(31, 'w'));
}

TEST_F(ChatScreen, LeavingSendsNothingAndClearsTheNewMessageMarkBehindTheLoadingScreen) {
  const struct {
    const char* name;
    const char* typed;
    std::vector<SDL_Scancode> keys;  // each its own frame, the last one's input looked at
  } cases[] = {
      {"END on an empty text", "", {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_X}},
      {"Z twice on an empty text", "", {SDL_SCANCODE_Z, SDL_SCANCODE_Z}},
      {"BACKSPACE twice on an empty text", "", {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE}},
      {"Escape", "", {SDL_SCANCODE_ESCAPE}},
      {"Escape on a typed text", "Hi", {SDL_SCANCODE_ESCAPE}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loading_screen->release();
    loading_screen->_running = false;
    clear_fader();  // the fade-in the release started
    open("");
    type(c.typed);
    gui->_chat_dialog.add_message("BOB", "hi", drawing::red_id);
    for (size_t i = 0; i + 1 < c.keys.size(); ++i) frame({c.keys[i]});
    ASSERT_EQ(_gui_::screen::_id, chat_screen::id);
    input_frame({c.keys.back()});
    EXPECT_EQ(_gui_::screen::_id, 0);
    EXPECT_FALSE(gui->_chat_dialog._new_message);
    EXPECT_TRUE(loading_screen->_running);
    EXPECT_EQ(loading_screen->_timer, 14);
    EXPECT_EQ(loading_screen->_mask, _loading_screen_::fade_in_bit);
    EXPECT_EQ(loading_screen->_load_midi, -1);
    EXPECT_EQ(sent(), "");
  }
}

TEST_F(ChatScreen, StartChatInputOpensItBehindTheFadeAndClosesItAtOnce) {
  gui->start_chat_input("/s 9 ");
  EXPECT_TRUE(screen_fader->_running) << "the registered screen fades the world out";
  for (int i = 0; i < 100 && (_gui_::screen::_id != chat_screen::id || loading_screen->_running); ++i) frame();
  ASSERT_EQ(_gui_::screen::_id, chat_screen::id);
  EXPECT_STREQ(input_str, "/s 9 ");
  EXPECT_EQ(line_at(16, 48).substr(0, 5), "/s 9 ");

  gui->_chat_dialog.add_message("BOB", "hi", drawing::red_id);
  gui->start_chat_input("");
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_FALSE(loading_screen->_running);
  EXPECT_FALSE(screen_fader->_running);
  EXPECT_EQ(sent(), "");
}

// (14,5) lines as the server sends them, through the receive table.
void receive_lines(const std::string& packet) {
  static char* fields[NVN_MAX_FRAGMENTS];
  const int count = break_packet(fields, packet.data(), static_cast<int>(packet.size()));
  tcp_dispatch::handle_packets(fields, count);
  free_packet(fields, count);
}
std::string server_line(const std::string& name, const std::string& message) {
  const unsigned short c = drawing::red_id;
  return field(std::string{14, 5, 0}) + field(std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8), 0, 0}) +
         field(name + '\0') + field(message + '\0');
}

TEST_F(ChatScreen, HostileChatLinesArrivingWhileOpenAreDrawnCutAsTheLogCutsThem) {
  tcp_dispatch::init_dataset_ptrs();
  cache._logged_in = true;  // chat lines come in a session
  const std::string long_line = server_line(std::string(45, 'N'), std::string(242, 'm'));
  ASSERT_EQ(long_line.size(), 300u);
  const std::string lines[][2] = {
      {"B\xC3\x96" "B", "h\xC3\xA4r \xE2\x82\xAC \xF0\x9F\x98\x80 och d\xC3\xA4r borta vid stranden"},
      {"\xAA\xAB\xAC", "\xAD\xAE\xAF \xAA\xAB\xAC\xAD\xAE\xAF \xAA\xAB\xAC\xAD\xAE\xAF\xAA\xAB\xAC\xAD\xAE\xAF"},
  };
  open("");
  testing::internal::CaptureStdout();
  receive_lines(long_line);
  frame();
  EXPECT_EQ(chat::row_at(2, 1), std::string(22, 'N') + "...") << "no colon within the kept bytes: no name";
  chat_dialog expected;
  expected.add_message(std::string(45, 'N').c_str(), std::string(242, 'm').c_str(), drawing::red_id);
  for (const auto& line : lines) {
    receive_lines(server_line(line[0], line[1]));
    expected.add_message(line[0].c_str(), line[1].c_str(), drawing::red_id);
  }
  frame();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(gui->_chat_dialog._row_count, 5);
  for (int i = 0; i < chat_dialog::shown_rows; ++i) {
    const text_graphic& row = expected._row[i];
    const std::string shown(row._symbols, static_cast<size_t>(row._len));
    EXPECT_LE(shown.size(), 27u) << i << ": a name's \": \" and 25 bytes at most";
    EXPECT_EQ(chat::row_at(2, 1 + 8 * i), shown) << i;
  }
  EXPECT_EQ(_gui_::screen::_id, chat_screen::id);
  EXPECT_STREQ(input_str, "");
}

}  // namespace GLIMMERKIN_TEST_FILE
