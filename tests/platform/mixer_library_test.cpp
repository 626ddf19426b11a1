/*
 * Checks that the mixer's functions can be found in a library at run time: a failed find leaves
 * the table empty and the reason in SDL's error text, and a successful one yields pointers that
 * drive the mixer this program also calls directly.
 */
#include "platform/mixer_library.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace GLIMMERKIN_TEST_FILE {

TEST(MixerLibrary, MissingLibraryFindsNothingAndSaysWhy) {
  mixer_library functions;
  ASSERT_TRUE(find_mixer_functions(mixer_library_file, functions)) << SDL_GetError();
  EXPECT_FALSE(find_mixer_functions("libglimmerkin_no_such_mixer.so.0", functions));
  EXPECT_EQ(functions.playing, nullptr);  // nothing kept from the earlier find
  EXPECT_EQ(functions.init, nullptr);
  EXPECT_NE(std::string(SDL_GetError()).find("libglimmerkin_no_such_mixer"), std::string::npos) << SDL_GetError();
}

TEST(MixerLibrary, LibraryWithoutAFunctionFindsNothing) {
  mixer_library functions;
  EXPECT_FALSE(find_mixer_functions("libSDL2-2.0.so.0", functions));  // SDL itself: no mixer functions
  EXPECT_EQ(functions.init, nullptr);
  EXPECT_NE(std::string(SDL_GetError()).find("Mix_"), std::string::npos) << SDL_GetError();
}

TEST(MixerLibrary, FoundFunctionsDriveTheSameMixer) {
  mixer_library functions;
  ASSERT_TRUE(find_mixer_functions(mixer_library_file, functions)) << SDL_GetError();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(functions.open_audio(22050, AUDIO_S16LSB, 1, 512), 0) << SDL_GetError();
  int frequency = 0, channels = 0;
  // The mixer was opened through the found pointer but is asked here by direct call, so 22050 and
  // 1 come back only if both reach the same copy of the library.
  EXPECT_NE(Mix_QuerySpec(&frequency, nullptr, &channels), 0);
  EXPECT_EQ(frequency, 22050);
  EXPECT_EQ(channels, 1);
  EXPECT_FALSE(functions.playing(0));
  functions.close_audio();
  // Zero means that no device is open: the close took effect.
  EXPECT_EQ(functions.query_spec(nullptr, nullptr, nullptr), 0);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);

  ASSERT_NE(load_mixer(), nullptr);
  EXPECT_EQ(loaded_mixer(), load_mixer());  // found once, kept for the run
}

}  // namespace GLIMMERKIN_TEST_FILE
