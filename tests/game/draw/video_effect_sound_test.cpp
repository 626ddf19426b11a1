/*
 * Runs a script of two sound steps through a video effect with SDL audio open and reads back what
 * each channel recorded; the shared volume is borrowed and then returned.
 */
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "game/draw/video_effect.h"
#include "platform/globals.h"
#include "tests/platform/audio_fixtures.h"
#include "tests/platform/program_folder.h"

namespace GLIMMERKIN_TEST_FILE {

class VideoEffectSound : public ::testing::Test {
 protected:
  program_folder folder;
  // Read when the fixture is built, before SetUp changes the shared volume to 100.
  int saved_volume = cache._volume;

  void SetUp() override {
    // A driver named in the environment wins; otherwise no sound device is needed.
    if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    cache._volume = 100;
    audio::init_audio(2);
    write_file(audio_file_paths[14], wav_file(500));
  }
  void TearDown() override {
    audio::destroy();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    forget_sound_channels();
    cache._volume = saved_volume;
  }
};

TEST_F(VideoEffectSound, TheSoundStepTakesTheSoundIdFirstAndTheChannelSecond) {
  video_effect fx;
  fx.push_back(vfx_event(VEE_PLAY_SOUND, 14, 1, 0, 0));
  fx.push_back(vfx_event(VEE_PLAY_SOUND, 2, 14, 0, 0));  // channel 14 does not exist: nothing plays
  fx.update();
  EXPECT_EQ(audio::_sound_id[1], 14);
  EXPECT_EQ(audio::_sound_id[2], 0);
  EXPECT_EQ(fx._events_size, 0);
  fx.free_me();
}

}  // namespace GLIMMERKIN_TEST_FILE
