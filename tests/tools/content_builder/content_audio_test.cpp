// Under the dummy audio driver every music file of the id table loads and plays, and every sound
// loads.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/audio.h"
#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

TEST(ContentAudio, EveryMusicPlaysAndEverySoundLoads) {
  ASSERT_FALSE(built_content::program_folder().empty());
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 512), 0) << Mix_GetError();
  init_sound_library();
  int music = 0, sounds = 0;
  for (int id = 0; id < audio_id_count; ++id) {
    const char* path = audio_file_paths[id];
    // Ids without a file have a null path and count as neither music nor sound.
    if (!path) continue;
    const std::string name = path;
    // The extension alone decides the loader: ".dif" is music, everything else is loaded as a
    // sound.
    if (name.compare(name.size() - 4, 4, ".dif") == 0) {
      ASSERT_TRUE(start_music_load(id)) << "music " << id << ": " << Mix_GetError();
      const loaded_piece piece = finish_music_load(true);  // kept loaded until release_loaded_music
      ASSERT_NE(piece.music, nullptr) << "music " << id << ": " << Mix_GetError();
      EXPECT_EQ(piece.id, id);
      EXPECT_EQ(Mix_PlayMusic(piece.music, 0), 0) << "music " << id << ": " << Mix_GetError();
      // Playback only has to start; it is stopped before the next id is loaded.
      Mix_HaltMusic();
      ++music;
    } else {
      Mix_Chunk* c = load_sound(id);
      ASSERT_NE(c, nullptr) << "sound " << id << ": " << Mix_GetError();
      EXPECT_GT(c->alen, 0u);
      Mix_FreeChunk(c);
      ++sounds;
    }
  }
  // The pieces are let go while the mixer is still open, before the device and then SDL's audio
  // are shut down.
  release_loaded_music();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Without these floors, a table of null paths would pass with nothing loaded.
  EXPECT_GT(music, 5);
  EXPECT_GT(sounds, 30);
}

TEST(ContentAudio, EachMusicIdHasItsOwnMotif) {
  ASSERT_FALSE(built_content::program_folder().empty());
  std::set<std::string> checksums;
  int pieces = 0;
  for (const auto& row : built_content::manifest("file")) {
    if (row[3] != "music") continue;
    ++pieces;
    // The set refuses a checksum it already holds, so second is false for the later of two equal
    // pieces, and the message names that one by its logical path.
    EXPECT_TRUE(checksums.insert(row[5]).second) << row[1] << " repeats another piece";
  }
  EXPECT_GT(pieces, 5);
}

}  // namespace GLIMMERKIN_TEST_FILE
