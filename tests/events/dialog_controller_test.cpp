/*
 * Checks how dialog text is prepared, where speech boxes open and how a text reel holds back the
 * events queued behind it. core.update runs queued events into fakes, which log the calls and
 * count the open reels. TearDown resets the global cache, because tests write the player's name
 * into it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "game/dialog_controller.h"
#include "game/epq.h"
#include "globals.h"
#include "tests/kit/event_kit.h"

namespace {

using event_kit::calls;
using event_kit::fakes;

class DialogController : public ::testing::Test {
 protected:
  event_kit::event_session session;
  _core_controller_& core = *session.core;

  void TearDown() override { cache = _cache_(); }
};

TEST_F(DialogController, TheNameMarkerBecomesThePlayersNameOnceAndTheResultStaysBounded) {
  std::strcpy(cache._data._client_prof._name, "KIM\x06\x06");
  EXPECT_STREQ(dialog_controller::parse_string("\x06 and \x06!"), "KIM\x06\x06 and KIM\x06\x06!")
      << "an inserted name is not scanned again";
  std::strcpy(cache._data._client_prof._name, "ABCDEFGHIJKLMNO");
  EXPECT_STREQ(dialog_controller::parse_string("[\x06]"), "[ABCDEFGHIJ]") << "at most 10 letters of the name";
  // Each marker would grow to ten letters, 15,000 in all, so the result is cut at parsed_size - 1,
  // which leaves one byte for the closing zero.
  const std::string markers(1500, '\x06');
  EXPECT_EQ(std::strlen(dialog_controller::parse_string(markers.c_str())), size_t(dialog_controller::parsed_size - 1));
  EXPECT_STREQ(dialog_controller::parse_string(nullptr), "");
}

TEST_F(DialogController, SpeechTypeOneOpensAtTheTopOthersAtTheBottomAndANewSpeechEndsTheReel) {
  std::strcpy(cache._data._client_prof._name, "KIM");
  // The last argument reaches the speech box as a number: 0x22 is logged as 34.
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
  // With state 4 the last letter is out but the box is still open, so the reel stays. State 0
  // below means the box has closed.
  fakes::speech_state = 4;
  epq::hp_counter(1, 2, 3);  // the match is not there: nothing is queued
  events.dialog(7, std::array<float, 3>{9, 5, 10}.data(), 3);
  epq::wait_for_final_speech_letter();
  events.dialog(15, "after");
  core.update(1);
  EXPECT_EQ(fakes::log, (calls{"text_reel 9 5 10"}));
  core.update(1);
  EXPECT_EQ(events.size(), 2) << "the final letter shows, but the reel still runs";
  fakes::speech_state = 0;
  // A single update now removes the reel, lets the waiting event pass and runs the prompt behind
  // it.
  core.update(1);
  EXPECT_EQ(fakes::reels, 0);
  EXPECT_EQ(fakes::log.back(), "prompt after");
}

}  // namespace
