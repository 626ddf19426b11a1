// The note screen through the hub: the note typed on its keyboard with the arrows and X, END, the
// SIGN / BACK box, the bytes SIGN appends to the outgoing packet and the banner it queues.
#include "gui/screens/note_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/components/speech_dialog.h"
#include "tests/gui/components/keyboard_images.h"
#include "tests/gui/screens/keyboard_typing.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/gui/server_bytes.h"
#include "tests/kit/queue_record.h"

namespace GLIMMERKIN_TEST_FILE {

using server_bytes::sent;
// Built from a list of bytes because the last one is zero: a string made from a literal would end
// before it.
const std::string note_keyword = std::string{3, 3, 5, 0};
const std::string banner = "dialog 15 \"Message logged!\"";

// SetUp leaves the note screen open with its keyboard ready, so each test begins by typing. The
// keyboard and the box are static state of the screen and are reset in TearDown, or one test's
// note would still be there in the next.
class NoteScreen : public toolkit::screen_scene {
 protected:
  void SetUp() override {
    screen_scene::SetUp();
    toolkit::write_keyboard_images();
    for (int id : {11, 13}) write_file(audio_file_paths[id], wav_file(20));
    start_hub();
    open();
  }
  void TearDown() override {
    note_screen::_ost = on_screen_keyboard();
    note_screen::close_cfm();
    screen_scene::TearDown();
  }
  void open() {
    _gui_::start_note_screen(false, slot_table);
    // Stopping the fader here means that a test which later finds it running knows that leaving
    // the screen started it.
    screen_fader->_running = false;
  }
  void frame(std::vector<SDL_Scancode> keys = {}) { screen_frame(note_screen::id, keys); }
  void type(const std::string& text) {
    keyboard_typing::type(note_screen::_ost, text, [this](SDL_Scancode k) { frame({k}); });
  }
  void end() {
    keyboard_typing::end(note_screen::_ost, [this](SDL_Scancode k) { frame({k}); });
  }
  // Down onto BACK first when asked, then X.
  void answer(bool back) {
    // The box opens on SIGN, so X alone signs and one DOWN reaches BACK.
    if (back) frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_X});
  }
  static std::string key_glyph() { return std::string(1, static_cast<char>(glyph_at(16, 64))); }
};

TEST_F(NoteScreen, OpensTheCounterKeyboardForFiftyFourCharacters) {
  EXPECT_EQ(note_screen::_ost._mode, on_screen_keyboard::COUNTER);
  EXPECT_EQ(note_screen::_ost._char_max, 54);
  EXPECT_EQ(_gui_::screen::_z, 2);
  EXPECT_EQ(gui->_speech_dialog._z, 0);
  EXPECT_STREQ(input_str, "");
  // The glyph checks read the picture, so one frame has to be drawn first.
  frame();
  EXPECT_EQ(key_glyph(), "A");
  EXPECT_EQ(line_at(0, 0), "");
}

TEST_F(NoteScreen, EndAsksSignOrBackAndBackKeepsTheText) {
  type("HI");
  end();
  EXPECT_TRUE(note_screen::_completed);
  ASSERT_NE(note_screen::_cfm, nullptr);
  const __nvn_rect<int> box = note_screen::_cfm->_rect._rect;
  EXPECT_EQ((std::vector<int>{box._x, box._y, box._w, box._h}), (std::vector<int>{88, 24, 72, 32}));
  // This text stands at the top as soon as END is pressed, before anything is sent, and is still
  // there after BACK.
  EXPECT_EQ(line_at(0, 0), "Message sent.");
  EXPECT_EQ(sent(), "") << "nothing goes before SIGN";

  // The box has the keys; the keyboard is neither moved nor stepped, but drawn.
  const int selector = note_screen::_ost._cursor_idx, blink = note_screen::_ost._cursor_flicker_timer;
  for (SDL_Scancode k : {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_BACKSPACE}) frame({k});
  EXPECT_EQ(note_screen::_ost._cursor_idx, selector);
  EXPECT_EQ(note_screen::_ost._cursor_flicker_timer, blink);
  EXPECT_EQ(key_glyph(), "A");

  answer(true);
  EXPECT_EQ(note_screen::_cfm, nullptr);
  EXPECT_FALSE(note_screen::_completed);
  EXPECT_STREQ(input_str, "HI");
  EXPECT_EQ(line_at(0, 0), "Message sent.");
  EXPECT_EQ(_gui_::screen::_id, note_screen::id);

  // Z on the box goes back to the keyboard as well.
  end();
  frame({SDL_SCANCODE_Z});
  EXPECT_EQ(note_screen::_cfm, nullptr);
  EXPECT_STREQ(input_str, "HI");
  EXPECT_EQ(sent(), "");
}

TEST_F(NoteScreen, SignSendsTheNoteAndClosesEverything) {
  // After the keyword comes one length byte that counts the closing zero: "HI" gives 3 and a full
  // note of 54 characters gives 55. An empty note sends nothing at all, not even the keyword. The
  // repeated strings need round brackets, as braces would make a string of two characters.
  const struct {
    std::string typed;
    std::string bytes;
  } cases[] = {
      {"HI", note_keyword + std::string{3, 'H', 'I', 0}},
      {std::string(54, 'A'), note_keyword + std::string(1, 55) + std::string(54, 'A') + std::string(1, 0)},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case ends with the screen closed, so it is opened again and the packet and the event
    // queue are emptied.
    open();
    outgoing_packet().clear();
    events.clear();
    // An object menu and a speech are set up as they would be behind the note, so the case can see
    // whether signing closes them.
    _gui_::game_dialog::_id = 15;
    open_speech(0, "MESSAGE BOARD", 0);
    type(c.typed);
    end();
    ASSERT_NE(note_screen::_cfm, nullptr);
    answer(false);
    EXPECT_EQ(sent(), c.bytes);
    EXPECT_EQ(_gui_::screen::_id, 0);
    EXPECT_TRUE(screen_fader->_running);
    EXPECT_LT(screen_fader->_velocity, 0) << "a fade-in";
    EXPECT_FALSE(loading_screen->_running);
    const bool signed_note = !c.typed.empty();
    EXPECT_EQ(queue_record::recorded(), signed_note ? std::vector<std::string>{banner} : std::vector<std::string>{});
    EXPECT_EQ(_gui_::game_dialog::_id, signed_note ? 0 : 15) << "an empty note leaves the object menu open";
    EXPECT_EQ(gui->_speech_dialog.running(), !signed_note);
    screen_fader->_running = false;
  }
}

TEST_F(NoteScreen, ZLeavesOnlyFromAnEmptyNote) {
  // With one character typed, the first Z only deletes it. The second finds the note empty and
  // leaves, with a fade-in and without sending anything.
  type("A");
  frame({SDL_SCANCODE_Z});
  EXPECT_STREQ(input_str, "");
  EXPECT_EQ(_gui_::screen::_id, note_screen::id);
  frame({SDL_SCANCODE_Z});
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_TRUE(screen_fader->_running);
  EXPECT_LT(screen_fader->_velocity, 0);
  EXPECT_FALSE(loading_screen->_running);
  EXPECT_EQ(sent(), "");
}

}  // namespace GLIMMERKIN_TEST_FILE
