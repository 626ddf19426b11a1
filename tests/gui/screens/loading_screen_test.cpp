/*
 * Drives the loading screen's countdown, hold and release, alone and together with the fader and
 * the frame loop. Each test starts from a scene with its own loading screen and fader, arms the
 * screen with set_loading_screen (frames, mask, music) and then steps it by hand or through the
 * loop. The release is where the parts meet: it stops the screen, plays queued music and starts or
 * ends a fade, so the tests read audio, fader and cache state after it.
 */
#include "gui/screens/loading_screen.h"

#include <gtest/gtest.h>

#include "program/frame_loop.h"
#include "gui/components/screen_fader.h"
#include "gui/toolkit.h"
#include "tests/gui/components/toolkit_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using toolkit::rgb;

class LoadingScreen : public toolkit::scene {
 protected:
  void SetUp() override {
    toolkit::scene::SetUp();
    create_loading_screen_and_fader();
  }
};

TEST_F(LoadingScreen, ItsFillIsTheTopLeftPixelOverTheWholePicture) {
  // Red first, so that black read back can only come from draw().
  fill_picture({255, 0, 0});
  loading_screen->draw();
  const rgb black = drawing::colour_of(0);
  for (auto [x, y] : {std::pair{0, 0}, {159, 0}, {0, 143}, {159, 143}, {80, 72}}) EXPECT_EQ(at(x, y), black) << x << "," << y;
}

TEST_F(LoadingScreen, TheFrameLoopShowsItAloneForItsFrames) {
  loading_screen->set_color(0, static_cast<short>(drawing::red_id));
  set_loading_screen(14, 0, -1);
  int shown = 0;
  // Thirty frames outlast the timer of 14, so the count also shows that the screen stops covering
  // the picture.
  for (int f = 0; f < 30; ++f) {
    draw();
    shown += at(80, 72) == drawing::colour_of(drawing::red_id);
    update(1);
  }
  EXPECT_EQ(shown, 14);
  EXPECT_FALSE(loading_screen->_running);
}

TEST_F(LoadingScreen, AHoldWaitsForUnholdWhichPlaysTheQueuedMusicOnceAndFadesIn) {
  write_music(7);
  set_loading_screen(3, _loading_screen_::hold_bit | _loading_screen_::fade_in_bit, 7);
  // Ten updates are well past the timer of 3; the hold bit alone keeps the screen running.
  for (int f = 0; f < 10; ++f) update_loading_screen_or_fader(1);
  EXPECT_TRUE(loading_screen->holding());
  EXPECT_TRUE(loading_screen->_running);
  EXPECT_NE(audio::_music_id, 7);
  loading_screen->unhold();
  EXPECT_FALSE(loading_screen->_running);
  EXPECT_EQ(audio::_music_id, 7);
  EXPECT_EQ(loading_screen->_load_midi, -1);
  EXPECT_TRUE(screen_fader->_running);
  EXPECT_EQ(screen_fader->_v, 60);
  EXPECT_EQ(screen_fader->_velocity, -4);

  // A second release finds _load_midi at -1, so the cleared id must stay 0.
  audio::_music_id = 0;
  loading_screen->release();
  EXPECT_EQ(audio::_music_id, 0);
}

TEST_F(LoadingScreen, AReleaseWithoutFadeInEndsARunningFadeOutAtOnce) {
  set_fade_out(0);
  for (int f = 0; f < 8; ++f) screen_fader->update(1);
  ASSERT_GT(cache._color_swap, 0);
  set_loading_screen(2, 0, -1);
  // The first update takes the timer from 2 to 1 and the second releases.
  update_loading_screen_or_fader(1);
  EXPECT_TRUE(screen_fader->_running);  // the loading screen runs instead of the fader
  update_loading_screen_or_fader(1);
  EXPECT_FALSE(loading_screen->_running);
  EXPECT_FALSE(screen_fader->_running);
  EXPECT_EQ(screen_fader->_v, 0);
  EXPECT_EQ(cache._color_swap, 0);
}

TEST_F(LoadingScreen, ATimerOfZeroOrLessWaitsForARelease) {
  set_loading_screen(0, 0, -1);
  for (int f = 0; f < 5; ++f) loading_screen->update(1);
  EXPECT_TRUE(loading_screen->_running);
  set_loading_screen(-3, _loading_screen_::hold_bit, -1);
  loading_screen->update(1);
  EXPECT_TRUE(loading_screen->holding());
  EXPECT_EQ(loading_screen->_timer, 0);
  // Without the hold bit a negative timer ends at the first update, unlike the timer of 0 above.
  set_loading_screen(-3, 0, -1);
  loading_screen->update(1);
  EXPECT_FALSE(loading_screen->_running);
}

}  // namespace GLIMMERKIN_TEST_FILE
