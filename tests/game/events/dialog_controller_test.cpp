/*
 * Drives the dialog controller through the event queue and by direct calls, then compares what the
 * fakes logged with the lines expected. Calls in epq and events.dialog queue events;
 * core.update(1) updates the dialog controller first and plays the queue after it, so an action
 * that arrives in one update plays in the next. The tests set speech_state, screen_id and
 * hub_running by hand before an update to choose what the controller sees. The player's name lives
 * in the global cache, which the fixture resets after each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/audio.h"
#include "game/events/dialog_controller.h"
#include "game/events/epq.h"
#include "platform/globals.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/world_kit.h"
#include "tests/platform/audio_fixtures.h"

namespace GLIMMERKIN_TEST_FILE {

using event_kit::calls;
using event_kit::fakes;

class DialogController : public ::testing::Test {
 protected:
  event_kit::event_session session;
  // Bound to the session's core, so session must stay declared above it: members are built in
  // declaration order.
  _core_controller_& core = *session.core;

  void TearDown() override { cache = _cache_(); }
};

TEST_F(DialogController, TheNameMarkerBecomesThePlayersNameOnceAndTheResultStaysBounded) {
  std::strcpy(cache._data._client_prof._name, "KIM\x06\x06");
  EXPECT_STREQ(dialog_controller::parse_string("\x06 and \x06!"), "KIM\x06\x06 and KIM\x06\x06!")
      << "an inserted name is not scanned again";
  std::strcpy(cache._data._client_prof._name, "ABCDEFGHIJKLMNO");
  EXPECT_STREQ(dialog_controller::parse_string("[\x06]"), "[ABCDEFGHIJ]") << "at most 10 letters of the name";
  // At 10 letters each, 1500 markers would give 15000 letters; the result stops one short of
  // parsed_size, which leaves the last byte for the terminator.
  const std::string markers(1500, '\x06');
  EXPECT_EQ(std::strlen(dialog_controller::parse_string(markers.c_str())), size_t(dialog_controller::parsed_size - 1));
  EXPECT_STREQ(dialog_controller::parse_string(nullptr), "");
}

TEST_F(DialogController, SpeechTypeOneOpensAtTheTopOthersAtTheBottomAndANewSpeechEndsTheReel) {
  std::strcpy(cache._data._client_prof._name, "KIM");
  events.dialog(1, "UP \x06", char(0x22));
  events.dialog(2, "DOWN", char(0));
  core.update(1);
  core._dialog_controller.open_speech(0, "ZERO", 4);
  EXPECT_EQ(fakes::log, (calls{"speech_open up UP KIM 34", "speech_open down DOWN 0", "speech_open down ZERO 4"}));
  core._dialog_controller.open_text_reel(9, 5, 10);
  EXPECT_EQ(fakes::reels, 1);
  core._dialog_controller.open_speech(2, "AGAIN", 0);
  EXPECT_EQ(fakes::reels, 0);
  EXPECT_EQ(core._dialog_controller._text_reel, nullptr);
}

TEST_F(DialogController, ATextReelGoesWhenTheSpeechBoxHasClosedAndHoldsDialog54WhileItRuns) {
  // State 4 satisfies the wait for the final letter, so the reel alone is what holds the prompt
  // back.
  fakes::speech_state = 4;
  epq::hp_counter(1, 2, 3);  // the match is not there: nothing is queued
  // The array is a temporary that dies with this statement, while the event plays in a later
  // update, so the queue has to keep the three values and not the pointer.
  events.dialog(7, std::array<float, 3>{9, 5, 10}.data(), 3);
  epq::wait_for_final_speech_letter();
  events.dialog(15, "after");
  core.update(1);
  EXPECT_EQ(fakes::log, (calls{"text_reel 9 5 10"}));
  core.update(1);
  EXPECT_EQ(events.size(), 2) << "the final letter shows, but the reel still runs";
  // With the box closed, the reel goes first and the wait then passes in the same update, so the
  // prompt needs no further frame.
  fakes::speech_state = 0;
  core.update(1);
  EXPECT_EQ(fakes::reels, 0);
  EXPECT_EQ(fakes::log.back(), "prompt after");
}

TEST_F(DialogController, ATypedTextShowsALetterEveryTwelveUpdatesAndTheActionEndsWithIt) {
  core._dialog_controller.emplace_back({._type = dialog_controller::TYPE, ._str = "abc"});
  core._dialog_controller._running = true;
  calls typed;
  for (int n = 1; n <= 36; ++n) {
    core._dialog_controller.update(1);
    if (n % 12 == 0) typed.push_back(std::to_string(n) + " " + fakes::log.back());
    // Updates 1 to 35 must leave it running; the 36th shows the last letter and ends the action at
    // once.
    if (n < 36) {
      EXPECT_TRUE(core._dialog_controller._running) << n;
    }
  }
  EXPECT_EQ(fakes::log.front(), "chat_input_start \"\"");
  EXPECT_EQ(fakes::log.size(), 4u);
  EXPECT_EQ(typed, (calls{"12 chat_input_text a", "24 chat_input_text ab", "36 chat_input_text abc"}));
  EXPECT_TRUE(core._dialog_controller._events.empty());
  EXPECT_FALSE(core._dialog_controller._running);
  EXPECT_TRUE(core._dialog_controller.empty());

  // A text past the chat box's 199 letters ends at 199.
  const std::string longer(250, 'x');
  core._dialog_controller.emplace_back({._type = dialog_controller::TYPE, ._str = longer.c_str()});
  // 199 letters at 12 updates each take 2388 updates; the other 51 letters never get a turn.
  for (int n = 0; n < 12 * 199; ++n) core._dialog_controller.update(1);
  EXPECT_EQ(fakes::log.back(), "chat_input_text " + std::string(199, 'x'));
  EXPECT_TRUE(core._dialog_controller._events.empty());
}

TEST_F(DialogController, EachActionPressesWhatItNamesWhenTheItemScreenAllowsIt) {
  // Screen 13 is the item screen: a move (type 1) reaches the items only there, and type 3 opens
  // it only when it is not already up. A running hub hears the move on either screen. An action
  // that presses nothing must still leave the list.
  const struct {
    dialog_event action;
    int screen;
    bool hub;
    calls log;
  } cases[] = {
      {{._type = 1, ._dir = 2}, 13, true, {"hub_input", "item_nav down"}},
      {{._type = 1, ._dir = 1}, 13, false, {"item_nav up"}},
      {{._type = 1, ._dir = 2}, 0, true, {"hub_input"}},
      {{._type = 3}, 0, false, {"open_item_screen"}},
      {{._type = 3}, 13, false, {}},
      {{._type = 5}, 0, false, {}},
      {{._type = 6, ._value = 3}, 0, false, {"open_game_menu"}},
      {{._type = 6, ._value = 4}, 0, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.action._type) + " on screen " + std::to_string(c.screen));
    fakes::log.clear();
    fakes::screen_id = c.screen;
    fakes::hub_running = c.hub;
    core._dialog_controller.emplace_back(c.action);
    core._dialog_controller._running = true;
    core.update(1);
    EXPECT_EQ(fakes::log, c.log);
    EXPECT_TRUE(core._dialog_controller._events.empty());
    EXPECT_FALSE(core._dialog_controller._running);
  }
}

TEST_F(DialogController, BuiltActionsArriveThroughDialog49AndPlayOneAFrameFromTheNext) {
  epq::dialog_controller_nav(2);
  epq::open_menu(3);
  fakes::screen_id = 13;
  // This frame only hands both actions to the controller; the second frame moves down and the
  // third opens the menu.
  core.update(1);
  EXPECT_EQ(core._dialog_controller._events.size(), 2u) << "the dialog controller updated before the queue played";
  EXPECT_TRUE(core._dialog_controller._running);
  EXPECT_EQ(fakes::log, calls{});
  core.update(1);
  EXPECT_EQ(fakes::log, (calls{"item_nav down"}));
  core.update(1);
  EXPECT_EQ(fakes::log, (calls{"item_nav down", "open_game_menu"}));
  EXPECT_TRUE(core._dialog_controller.empty());
}

TEST_F(DialogController, AnUnknownActionGoesWithAnErrorLine) {
  core._dialog_controller.emplace_back({._type = 2});
  core._dialog_controller.emplace_back({._type = 6, ._value = 3});
  EXPECT_EQ(event_kit::printed([&] { core._dialog_controller.update(1); }),
            "ERROR\tdialog_controller::event_switch(): unknown action type (2)\n");
  core._dialog_controller.update(1);
  EXPECT_EQ(fakes::log, (calls{"open_game_menu"}));
}

TEST_F(DialogController, TheReelGetsTwoStepsAFrameWhileTheSpeechBoxRunsHoldsTheDollAndGoesWithTheGraphics) {
  // A static can be used by a lambda that captures nothing, but it keeps its value if the test
  // runs again in the same process, hence the reset.
  static int steps = 0;
  steps = 0;
  gui_hooks.update_text_reel = [](text_reel*, int frames) { steps += frames; };
  fakes::speech_state = 1;
  events.dialog(7, std::array<float, 3>{9, 5, 10}.data(), 3);
  core.update(1);
  ASSERT_NE(core._dialog_controller._text_reel, nullptr);
  // Leaves out steps from the frame that opened the reel: the next frame alone must give 2, and
  // the direct update_reel(3) then makes 5.
  steps = 0;
  core.update(1);
  EXPECT_EQ(steps, 2);
  core._dialog_controller.update_reel(3);
  EXPECT_EQ(steps, 5);
  epq::remove_doll();
  core.update(1);
  EXPECT_EQ(events.size(), 1) << "match 7 holds while the reel runs";
  // The held doll event sits at the front and would keep clear_graphics from playing.
  events.clear();
  epq::clear_graphics();
  core.update(1);
  EXPECT_EQ(core._dialog_controller._text_reel, nullptr);
  EXPECT_EQ(fakes::reels, 0);
}

class DialogSound : public DialogController {
 protected:
  world_kit::program_folder folder;
  // Built after folder and so destroyed before it: the audio session ends while the folder object
  // still exists.
  audio_session sound;

  void SetUp() override {
    ASSERT_TRUE(sound.ok) << SDL_GetError();
    ASSERT_NE(audio_file_paths[16], nullptr);
    write_file(audio_file_paths[16], wav_file(500));
  }
};

TEST_F(DialogSound, TheBackKeyPlaysSound16OnChannel0UnlessTheItemScreenIsActive) {
  // The silent case comes first, while channel 0 still reads 0; once sound 16 had played, a silent
  // key could not be told this way.
  fakes::screen_id = 13;
  epq::dialog_controller_button_b();
  core.update(1);
  EXPECT_EQ(audio::_sound_id[0], 0);
  fakes::screen_id = 0;
  epq::dialog_controller_button_b();
  core.update(1);
  EXPECT_EQ(audio::_sound_id[0], 16);
  EXPECT_EQ(audio::_sound_mask[0], 8);
}

}  // namespace GLIMMERKIN_TEST_FILE
