// The name screen through the hub's starter, its keys fed frame by frame, and the introduction
// result it queues played by the event player.
#include "gui/screens/name_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/events/core_controller.h"
#include "game/events/epq.h"
#include "tests/gui/components/keyboard_images.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/gui/server_bytes.h"

namespace GLIMMERKIN_TEST_FILE {

using toolkit::sound;
using sounds_t = std::vector<sound>;

// The 36 characters of each case in key order, nine to a row, so a character's index here is also
// its key's index on the keyboard.
constexpr char upper_keys[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char lower_keys[] = "abcdefghijklmnopqrstuvwxyz -?!&()/.,";

using server_bytes::sent;
// Built one character at a time, so zero bytes are kept instead of ending the string.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

// The values of a general event 21 as the queue holds them: token, length, bytes.
std::vector<int> token_values(const __event& e) {
  // The second value is the length, so there are 2 + length values to read; a token with no bytes
  // gives just {token, 0}. Fit for general event 21 alone, as other events need not have this
  // layout.
  std::vector<int> v;
  for (int i = 0; i < 2 + event_int(e._value[1]); ++i) v.push_back(event_int(e._value[i]));
  return v;
}

// Scene for the name screen: keyboard pictures, sound files and the hub, with helpers that type a
// name and press END as a player would.
class NameScreen : public toolkit::screen_scene {
 protected:
  void SetUp() override {
    toolkit::screen_scene::SetUp();
    toolkit::write_keyboard_images();
    pixel_kit::write_image("dialog/arrow_right_i.bmp", 8, 8, std::vector<unsigned char>(64, 4));
    for (int id : {11, 13, 16, 20}) write_file(audio_file_paths[id], wav_file(20));
    start_hub();
  }
  void TearDown() override {
    // The dialogs and the keyboard are static members that outlive a test, so they are freed here
    // before the scene is taken down.
    name_screen::close_cfm();
    name_screen::_on_screen_keyboard.reset();
    toolkit::screen_scene::TearDown();
  }

  // Persona and skin go into slot 0 as raw bytes, not as digits. One frame is run and its sounds
  // dropped, so a test hears only what it causes itself.
  void open(int persona = 5, int skin = 2) {
    slots[0][0] = static_cast<char>(persona);
    slots[0][1] = static_cast<char>(skin);
    _gui_::start_name_screen(false, slot_table);
    frame();
    sounds.clear();
  }

  void frame(const std::vector<SDL_Scancode>& keys = {}) { screen_frame(name_screen::id, keys); }

  static on_screen_keyboard& kb() { return *name_screen::_on_screen_keyboard; }
  // The question is two dialogs, the text and the YES/NO box, and counts as asked when both exist.
  static bool asking() { return name_screen::_cfm_dialog && name_screen::_qck_dialog; }

  // Types the text on the keyboard: the selector set on each key, the case switched with W.
  void type(const std::string& text) {
    for (char c : text) {
      // The upper-case keys are searched first; a character not found there is looked up among the
      // lower-case ones, which also hold the blank and the punctuation.
      const char* key = std::strchr(upper_keys, c);
      const bool up = key != nullptr;
      if (!key) key = std::strchr(lower_keys, c);
      ASSERT_TRUE(key) << c;
      // W is pressed only when the keyboard shows the other case, since it switches and does not
      // set.
      if (kb()._uppercase != up) frame({SDL_SCANCODE_W});
      const int k = static_cast<int>(key - (up ? upper_keys : lower_keys));
      // Both forms of the selector are set so that they agree. With nine keys to a row, 'N' has
      // index 13 and lies at column 4, row 1.
      kb()._cursor_xy = {k % 9, k / 9};
      kb()._cursor_idx = k;
      frame({SDL_SCANCODE_X});
    }
  }
  // BACKSPACE puts the selector on END, X takes it; BACKSPACE on END takes it at once.
  void end() {
    frame({SDL_SCANCODE_BACKSPACE});
    // Once the question is open X must not be pressed, as the box starts on YES and would take it
    // as the answer.
    if (!asking()) frame({SDL_SCANCODE_X});
  }
  void enter(const std::string& name) {
    type(name);
    // Drops the typing sounds, leaving those of END for the test to compare.
    sounds.clear();
    end();
  }
};

TEST_F(NameScreen, OpensOnAnEmptyNameAndEndOnItDoesNothing) {
  // An older text in the shared input buffer, which the opening has to clear.
  std::strcpy(input_str, "OLD");
  open();
  EXPECT_EQ(_gui_::screen::_id, 7);
  EXPECT_EQ(line_at(16, 16), "ENTER NAME:");
  EXPECT_EQ(kb()._mode, on_screen_keyboard::TITLE);
  EXPECT_EQ(kb()._char_max, 7);
  EXPECT_STREQ(input_str, "");
  end();
  frame({SDL_SCANCODE_Z});
  EXPECT_FALSE(name_screen::_cfm_dialog || name_screen::_qck_dialog);
  EXPECT_EQ(sounds, (sounds_t{{0, 13, 8}})) << "only the keyboard's Z";
  EXPECT_TRUE(events.empty());
  // Eight letters for a limit of seven: the H is dropped.
  type("ABCDEFGH");
  EXPECT_STREQ(input_str, "ABCDEFG") << "seven characters at most";
}

TEST_F(NameScreen, GeneralEventThirtyOneOpensItOverAFade) {
  // The fade-out is running when the event is played, and the opening must stop it, or the new
  // screen would go dark.
  set_fade_out(0);
  epq::go_to_name_screen();
  _core_controller_ core;
  core.update(1);
  EXPECT_EQ(_gui_::screen::_id, 7);
  EXPECT_FALSE(screen_fader->_running);
  ASSERT_TRUE(name_screen::_on_screen_keyboard);
  frame();
  EXPECT_EQ(line_at(16, 16), "ENTER NAME:");
}

TEST_F(NameScreen, ANameHoldingAListedWordOpensNothingAndPlaysNothing) {
  // The word is found as the whole name, in its middle or at its end, and whatever the case of its
  // letters.
  for (const char* name : {"SHIT", "aShItb", "xPISS", "jIzZ", "Fitta"}) {
    SCOPED_TRACE(name);
    open();
    enter(name);
    EXPECT_FALSE(name_screen::_cfm_dialog || name_screen::_qck_dialog);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(_gui_::screen::_id, 7);
    EXPECT_TRUE(events.empty() && outgoing_packet()._len == 0);
  }
  open();
  enter("   ");
  EXPECT_TRUE(asking()) << "an all-blank name is not empty";
}

TEST_F(NameScreen, EndAsksIsYourNameAndNoOrZKeepTheName) {
  open();
  enter("ANNA");
  ASSERT_TRUE(asking());
  EXPECT_EQ(sounds, (sounds_t{{0, 20, 8}}));
  EXPECT_EQ(line_at(8, 112), "Is your name");
  EXPECT_EQ(line_at(8, 128), "ANNA?");
  EXPECT_EQ(line_at(128, 72), "YES");
  EXPECT_EQ(line_at(128, 80), "NO");
  EXPECT_EQ(name_screen::_cfm_dialog->_rect._rect, (__nvn_rect<int>{112, 64, 48, 32}));
  EXPECT_EQ(name_screen::_cfm_dialog->get_func(), name_screen::YES);

  // The keyboard takes no keys while the question is open.
  frame({SDL_SCANCODE_Q});
  EXPECT_STREQ(input_str, "ANNA");
  sounds.clear();
  // DOWN moves the box from YES to NO, and X takes it; the name stays and can be edited further.
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_X});
  EXPECT_FALSE(name_screen::_cfm_dialog || name_screen::_qck_dialog) << "NO";
  EXPECT_EQ(sounds, (sounds_t{{0, 16, 8}}));
  EXPECT_STREQ(input_str, "ANNA");
  EXPECT_EQ(line_at(16, 32), "ANNA_");

  sounds.clear();
  // Sound 20 comes from the question opening again, so the unchanged list after Z shows that
  // closing it is silent.
  end();
  ASSERT_TRUE(asking());
  frame({SDL_SCANCODE_Z});
  EXPECT_FALSE(name_screen::_cfm_dialog || name_screen::_qck_dialog) << "Z";
  EXPECT_EQ(sounds, (sounds_t{{0, 20, 8}})) << "Z closes without a sound";
  EXPECT_STREQ(input_str, "ANNA");
  EXPECT_EQ(_gui_::screen::_id, 7);
  EXPECT_TRUE(outgoing_packet()._len == 0 && events.empty()) << "nothing sent";

  // Set before END, because the question is built when it opens. The two answers change with the
  // language; the question's own text does not.
  cache._language = 1;
  end();
  EXPECT_EQ(line_at(128, 72), "JA");
  EXPECT_EQ(line_at(128, 80), "NEJ");
  EXPECT_EQ(line_at(8, 112), "Is your name");
}

TEST_F(NameScreen, YesStoresTheNameAndTheEventPlayerSendsTheFinishedCharacter) {
  // In the expected fields the byte after the three zeros counts what follows: persona, skin, name
  // length, name and a closing zero, so ANNA gives 3 + 4 + 1 = 8. The last three cases have a
  // value out of range, and only that value becomes 1: 7 and 2 are sent as 1 and 2.
  const struct {
    int persona, skin;
    const char* name;
    std::string fields;  // after the keyword
    bool error;
  } cases[] = {
      {5, 2, "ANNA", bytes({4, 1, 0, 0, 0, 8, 5, 2, 4, 'A', 'N', 'N', 'A', 0}), false},
      {1, 1, "BERTHOL", bytes({4, 1, 0, 0, 0, 11, 1, 1, 7, 'B', 'E', 'R', 'T', 'H', 'O', 'L', 0}), false},
      {6, 3, "z9", bytes({4, 1, 0, 0, 0, 6, 6, 3, 2, 'z', '9', 0}), false},
      {0, 9, "ANNA", bytes({4, 1, 0, 0, 0, 8, 1, 1, 4, 'A', 'N', 'N', 'A', 0}), true},
      {7, 2, "ANNA", bytes({4, 1, 0, 0, 0, 8, 1, 2, 4, 'A', 'N', 'N', 'A', 0}), true},
      {3, -1, "ANNA", bytes({4, 1, 0, 0, 0, 8, 3, 1, 4, 'A', 'N', 'N', 'A', 0}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.persona << " " << c.skin << " " << c.name);
    // Events and packet are shared by the cases, so what the case before left is dropped first.
    events.clear();
    outgoing_packet().clear();
    open(c.persona, c.skin);
    enter(c.name);
    ASSERT_TRUE(asking());
    sounds.clear();
    // The error line is printed when YES is taken, so the output is captured round that one frame.
    testing::internal::CaptureStdout();
    frame({SDL_SCANCODE_X});
    const std::string out = testing::internal::GetCapturedStdout();
    // The skin is masked to a byte because it travelled as one: -1 is printed as 255.
    const std::string error = "ERROR\tintroduction result: persona " + std::to_string(c.persona) + ", skin " +
                              std::to_string(c.skin & 0xFF) +
                              "; a persona outside 1-6 or a skin outside 1-3 is sent as 1\n";
    EXPECT_EQ(out.find(error) != std::string::npos, c.error) << out;
    // The first and the last find agree when the line is there once, and also when it is missing.
    EXPECT_EQ(out.find("ERROR\tintroduction"), out.rfind("ERROR\tintroduction")) << "one line at most";
    EXPECT_EQ(sounds, (sounds_t{{0, 16, 8}}));
    EXPECT_STREQ(cache._data._client_prof._name, c.name);
    EXPECT_EQ(_gui_::screen::_id, 0);
    EXPECT_FALSE(name_screen::_on_screen_keyboard || name_screen::_cfm_dialog || name_screen::_qck_dialog);
    EXPECT_EQ(sent(), "") << "nothing leaves before the event plays";

    // General event 21 comes first, then part two, which ends with the token 4.
    ASSERT_FALSE(events.empty());
    const __event& first = events.front();
    ASSERT_EQ(first._group, event_packer::GENERAL);
    ASSERT_EQ(first._id, 21);
    // Counts the events with token 4 and no bytes; exactly one may close part two.
    int part_two_end = 0;
    for (const __event& e : events._q)
      part_two_end += e._group == event_packer::GENERAL && e._id == 21 && token_values(e) == std::vector<int>{4, 0};
    EXPECT_EQ(part_two_end, 1);
    _core_controller_ core;
    // Plays the first event alone, so the packet holds the finished character and nothing of part
    // two.
    core.loop_general(&events.front());
    EXPECT_EQ(sent(), bytes({3, 14, 3, 0}) + c.fields);
  }
}

TEST_F(NameScreen, ReopeningFreesWhatTheEarlierOpeningHeld) {
  for (int i = 0; i < 50; ++i) {
    open();
    EXPECT_FALSE(name_screen::_cfm_dialog || name_screen::_qck_dialog);
    EXPECT_STREQ(input_str, "");
    // Four openings in five are left with the question open, so the next one has to free the
    // dialogs as well as the keyboard. YES is taken when i is a multiple of 5, which makes ten
    // times in fifty.
    enter(i % 2 ? "BO" : "ANNA");
    ASSERT_TRUE(asking());
    if (i % 5 == 0) frame({SDL_SCANCODE_X});
  }
  // The queue is not cleared between openings, so it holds the results of all fifty; token 1 marks
  // an introduction result.
  int results = 0;
  for (const __event& e : events._q)
    results += e._group == event_packer::GENERAL && e._id == 21 && event_int(e._value[0]) == 1;
  EXPECT_EQ(results, 10) << "one introduction result for each YES";
}

}  // namespace GLIMMERKIN_TEST_FILE
