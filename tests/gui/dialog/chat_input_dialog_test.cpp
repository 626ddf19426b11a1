/*
 * Drives the chat input box with made-up SDL events and checks what it stores, shows, logs and
 * sends. Typed text goes through other_input into _text_input, from which the rows and the byte
 * counter are laid out; Return then passes the line to the chat log and the outgoing packet, and
 * closes the box. The packet is shared by all tests, so the fixture clears it before and after
 * each one. Sprite positions and the drawn frame are read only after an update.
 */
#include "gui/dialog/chat_input_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/net/exchange.h"
#include "gui/components/chat_dialog.h"
#include "tests/gui/components/chat_scene.h"

namespace GLIMMERKIN_TEST_FILE {

// Only the key symbol is filled in; the scancode and modifiers stay zero.
SDL_Event key(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  return e;
}

// One event may carry several characters; snprintf cuts a text too long for the event's buffer and
// still ends it with a zero.
SDL_Event typed(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
  return e;
}

class ChatInputBox : public chat::scene {
 protected:
  // Made once the images exist.
  std::unique_ptr<chat_dialog> log_made;
  // Declared after the log, so it is destroyed before it: the box is given a plain pointer to the
  // log and must not outlive it.
  std::unique_ptr<chat_input_dialog> box_made;
  chat_dialog* log = nullptr;
  chat_input_dialog* box = nullptr;

  void SetUp() override {
    chat::scene::SetUp();
    for (const char* style : dialog_rect::style_texture)
      pixel_kit::write_image(style, 24, 24, std::vector<unsigned char>(24 * 24, 2));
    pixel_kit::write_image("pixels.bmp", 1, 1, {4});
    log_made = std::make_unique<chat_dialog>();
    box_made = std::make_unique<chat_input_dialog>(log_made.get());
    log = log_made.get();
    box = box_made.get();
    outgoing_packet().clear();
    std::snprintf(cache._data._client_prof._name, sizeof cache._data._client_prof._name, "%s", "NAME");
    box->start("");
  }
  void TearDown() override {
    outgoing_packet().clear();
    chat::scene::TearDown();
  }

  // Sends one event per byte, so it suits ASCII only; a character of several UTF-8 bytes has to go
  // through typed() in one piece.
  void type(const std::string& text) {
    for (char c : text) EXPECT_EQ(box->other_input(typed(std::string(1, c).c_str())), 1);
  }
  // Built from the packet's length, because its bytes include zeros that would end a C string
  // early.
  static std::string sent() {
    const nvn_packet& p = outgoing_packet();
    return std::string(p._str, p._str + p._len);
  }
  static std::string row(const chat_input_dialog& b, int i) {
    return std::string(b._row[i]._symbols, b._row[i]._symbols + b._row[i]._len);
  }
  // The header's length, 7, is given because it holds zero bytes. The byte after it counts the
  // text and its closing zero, so "hi" gives 3 and an empty text gives 1.
  static std::string chat_packet(const std::string& text) {
    return std::string("\x03\x0E\x04\x00\x02\x15\x00", 7) + char(text.size() + 1) + text + std::string(1, '\0');
  }
};

TEST_F(ChatInputBox, ReturnLogsAndSendsTheLine) {
  type("hi");
  EXPECT_EQ(box->other_input(key(SDLK_RETURN)), 1);
  EXPECT_EQ(sent(), std::string("\x03\x0E\x04\x00\x02\x15\x00\x03hi\x00", 11));
  ASSERT_EQ(log->_chat_messages.size(), 1u);
  EXPECT_STREQ(log->_chat_messages[0].name, "NAME");
  EXPECT_STREQ(log->_chat_messages[0].message, "hi");
  EXPECT_EQ(log->_chat_messages[0].color, chat::dialog_colors[1]);  // no player entity
  EXPECT_FALSE(box->running());
  EXPECT_TRUE(box->_text_input.empty());
}

TEST_F(ChatInputBox, ATenLetterNameIsLoggedWhole) {
  // Set after the box was started, so the name must be read when the line is sent and not kept
  // from the start.
  std::snprintf(cache._data._client_prof._name, sizeof cache._data._client_prof._name, "%s", "ABCDEFGHIJ");
  type("yo");
  box->other_input(key(SDLK_RETURN));
  EXPECT_STREQ(log->_chat_messages.at(0).name, "ABCDEFGHIJ");
}

// Three outcomes: an empty line, /seq and /setcolor are neither sent nor logged; /lab and /match
// are logged as typed but sent with an empty text; anything else, such as /labs, is plain chat, so
// a command has to match as a whole word.
TEST_F(ChatInputBox, CommandsAndEmptyLines) {
  const struct {
    std::string text, packet;
    size_t logged;
  } cases[] = {
      {"", "", 0},
      {"/seq x", "", 0},
      {"/setcolor 1 2", "", 0},
      {"/lab", chat_packet(""), 1},
      {"/match", chat_packet(""), 1},
      {"/labs", chat_packet("/labs"), 1},
  };
  for (const auto& c : cases) {
    outgoing_packet().clear();
    log->clear();
    // Return closed the box in the round before, so each case starts it again.
    box->start("");
    type(c.text);
    EXPECT_EQ(box->other_input(key(SDLK_RETURN)), 1);
    EXPECT_EQ(sent(), c.packet) << c.text;
    EXPECT_EQ(log->_chat_messages.size(), c.logged) << c.text;
    if (c.logged) {
      EXPECT_EQ(std::string(log->_chat_messages[0].message), c.text);
    }
    EXPECT_FALSE(box->running());
  }
}

TEST_F(ChatInputBox, EscapeDiscardsTheText) {
  type("secret");
  EXPECT_EQ(box->other_input(key(SDLK_ESCAPE)), 1);
  EXPECT_FALSE(box->running());
  box->start("");
  EXPECT_TRUE(box->_text_input.empty());
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(log->_chat_messages.empty());
}

// A row holds 16 characters and the counter is set flush right. Sixteen letters fill row 0 and
// push the five characters of "16/40" to row 1. At 28, row 1 holds 12 letters, and 12 + 5 is more
// than 16, so the counter moves to a row of its own. _rows is the index of the last row, not their
// number.
TEST_F(ChatInputBox, RowsAndCounter) {
  type(std::string(16, 'a'));
  EXPECT_EQ(row(*box, 0), std::string(16, 'a'));
  EXPECT_EQ(row(*box, 1), std::string(11, ' ') + "16/40");
  EXPECT_EQ(box->_rows, 1);
  box->update(1);
  EXPECT_EQ(box->_input_box_indicator_sprite._dst_rect._x, 16);  // the start of row 1
  EXPECT_EQ(box->_input_box_indicator_sprite._dst_rect._y, 34);

  type(std::string(4, 'b'));  // 20: the counter ends row 1
  EXPECT_EQ(row(*box, 1), "bbbb" + std::string(7, ' ') + "20/40");
  EXPECT_EQ(box->_rows, 1);

  type(std::string(8, 'c'));  // 28: the counter alone on row 2, the frame 64 high from y 80
  EXPECT_EQ(row(*box, 2), std::string(11, ' ') + "28/40");
  EXPECT_EQ(box->_rows, 2);
  box->update(1);
  pixel_kit::fill(video::_color_surface, pixel_kit::black);
  box->draw();
  EXPECT_EQ(at(0, 79), pixel_kit::black);
  EXPECT_NE(at(0, 80), pixel_kit::black);
  EXPECT_NE(at(159, 143), pixel_kit::black);
}

TEST_F(ChatInputBox, ShortTextsUseTwoRowsInABoxFromY96) {
  type("hey");
  EXPECT_EQ(row(*box, 0), "hey");
  // The counter is four characters here, so twelve spaces go before it.
  EXPECT_EQ(row(*box, 1), std::string(12, ' ') + "3/40");
  box->update(1);
  pixel_kit::fill(video::_color_surface, pixel_kit::black);
  box->draw();
  EXPECT_EQ(at(0, 95), pixel_kit::black);
  EXPECT_NE(at(0, 96), pixel_kit::black);
}

TEST_F(ChatInputBox, SwedishLettersAreOneByteOtherCharactersStayAsTyped) {
  box->other_input(typed("\xC3\xB6"));  // ö
  EXPECT_EQ(box->_text_input, "\xAE");
  // The counter counts stored bytes: this letter came in as two bytes of UTF-8 but takes one of
  // the forty.
  EXPECT_EQ(row(*box, 1), std::string(12, ' ') + "1/40");
  box->other_input(typed("\xC4\x84"));  // Ą
  EXPECT_EQ(box->_text_input, "\xAE\xC4\x84");
  const struct {
    const char* in;
    // The casts are needed because these values do not fit a signed char, and braces refuse a
    // narrowing constant.
    char out;
  } letters[] = {{"\xC3\x84", char(173)}, {"\xC3\x85", char(171)}, {"\xC3\x96", char(175)},
                 {"\xC3\xA4", char(172)}, {"\xC3\xA5", char(170)}, {"\xC3\xB6", char(174)}};
  for (const auto& l : letters) {
    box->start("");
    box->other_input(typed(l.in));
    EXPECT_EQ(box->_text_input, std::string(1, l.out));
  }
}

// The word filter reads the line as the box stored it, Swedish letters as their one byte.
TEST_F(ChatInputBox, ASwedishWordTypedInTheBoxIsStarredInTheLog) {
  box->other_input(typed("j\xC3\xA4vla"));
  box->other_input(key(SDLK_RETURN));
  ASSERT_EQ(log->_chat_messages.size(), 1u);
  // Five stored letters give the first one and four stars; kept as UTF-8 the word would have been
  // six bytes long.
  EXPECT_STREQ(log->_chat_messages[0].message, "j****");
}

TEST_F(ChatInputBox, FortyBytesAtMostAndWholeCharacters) {
  type(std::string(39, 'a'));
  // 39 + 2 would make 41, so the character is refused whole, and the one free byte can still take
  // the "b" below.
  box->other_input(typed("\xC3\xA9"));  // two bytes do not fit in one
  EXPECT_EQ(box->_text_input.size(), 39u);
  type("b");
  EXPECT_EQ(box->_text_input.size(), 40u);
  // A full box still returns 1, so the key is not passed on to anyone else.
  EXPECT_EQ(box->other_input(typed("c")), 1);  // swallowed
  EXPECT_EQ(box->_text_input.size(), 40u);
  EXPECT_EQ(box->other_input(key(SDLK_BACKSPACE)), 1);  // still works
  EXPECT_EQ(box->_text_input.size(), 39u);
}

// The stored text mixes UTF-8 with one-byte letters, and 0xAE alone looks like a UTF-8
// continuation byte. Backspace has to take two bytes for é and four for the emoji, yet just one of
// two 0xAE in a row.
TEST_F(ChatInputBox, BackspaceRemovesOneWholeCharacter) {
  box->other_input(typed("a\xC3\xA9"));
  ASSERT_EQ(box->_text_input, "a\xC3\xA9");
  box->other_input(key(SDLK_BACKSPACE));
  EXPECT_EQ(box->_text_input, "a");
  box->other_input(typed("\xC3\xB6\xC3\xB6"));  // two one-byte letters
  box->other_input(key(SDLK_BACKSPACE));
  EXPECT_EQ(box->_text_input, "a\xAE");
  box->other_input(typed("\xF0\x9F\x98\x80"));
  box->other_input(key(SDLK_BACKSPACE));
  EXPECT_EQ(box->_text_input, "a\xAE");
  box->other_input(key(SDLK_BACKSPACE));
  box->other_input(key(SDLK_BACKSPACE));
  // On an empty text Backspace changes nothing but still counts as taken.
  EXPECT_EQ(box->other_input(key(SDLK_BACKSPACE)), 1);
  EXPECT_TRUE(box->_text_input.empty());
}

TEST_F(ChatInputBox, SetTextIsCutAtFortyBytesWithAnErrorLine) {
  testing::internal::CaptureStdout();
  box->set_text(std::string(45, 'x').c_str());
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR\t"), std::string::npos);
  EXPECT_EQ(box->_text_input, std::string(40, 'x'));
  // A two-byte letter across the fortieth byte goes whole: no half of it stays.
  testing::internal::CaptureStdout();
  box->set_text((std::string(39, 'x') + "\xC3\xA9").c_str());
  // Ends the capture and drops its text; googletest allows only one capture of stdout at a time.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(box->_text_input, std::string(39, 'x'));
}

TEST_F(ChatInputBox, OtherEventsAreNotTaken) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  EXPECT_EQ(box->other_input(motion), 0);
  // A letter's key press is left alone, since the letter itself arrives as a text event; taking
  // both would enter it twice.
  EXPECT_EQ(box->other_input(key(SDLK_h)), 0);
  EXPECT_TRUE(box->running());
}

TEST_F(ChatInputBox, TheCursorBlinksEveryThirdUpdate) {
  std::vector<int> heights;
  for (int i = 0; i < 7; ++i) {
    box->update(1);
    heights.push_back(box->_input_box_indicator_sprite._dst_rect._h);
  }
  // The height switches between 0 and 2 on the third and sixth updates. The count runs from the
  // start in SetUp, so an extra update before the loop would shift the whole pattern.
  EXPECT_EQ(heights, (std::vector<int>{0, 0, 2, 2, 2, 0, 0}));
}

}  // namespace GLIMMERKIN_TEST_FILE
