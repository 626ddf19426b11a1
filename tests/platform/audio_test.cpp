#include "platform/audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/globals.h"
#include "platform/mixer_library.h"
#include "norvane/file_formats/ciphers.h"
#include "norvane/os/fault_log.h"
#include "norvane/os/storage.h"
#include "os/files.h"
#include "tests/platform/audio_fixtures.h"

namespace GLIMMERKIN_TEST_FILE {

namespace fs = std::filesystem;

int critical_errors = 0;
void count_critical_error(const char*, const char*) { ++critical_errors; }

// The mixer's loads of music held at a gate until the test lets them go, and counted: a test sees the
// frames go on while a piece loads, without timing anything.
class held_music_loads {
 public:
  held_music_loads() {
    gate_ = SDL_CreateSemaphore(0);
    SDL_AtomicSet(&calls_, 0);
    mix_ = const_cast<mixer_library*>(loaded_mixer());
    real_ = mix_->load_mus_rw;
    mix_->load_mus_rw = held_load;
  }
  ~held_music_loads() {
    release();
    finish_music_load(true);
    mix_->load_mus_rw = real_;
    SDL_DestroySemaphore(gate_);
  }
  held_music_loads(const held_music_loads&) = delete;
  held_music_loads& operator=(const held_music_loads&) = delete;
  static void release() { SDL_SemPost(gate_); }
  static int calls() { return SDL_AtomicGet(&calls_); }
  // Lets the gate go from another thread once a load waits at it.
  static int release_when_held(void*) {
    while (calls() == 0) SDL_Delay(1);
    release();
    return 0;
  }

 private:
  static Mix_Music* held_load(SDL_RWops* src, int freesrc) {
    SDL_AtomicAdd(&calls_, 1);
    SDL_SemWait(gate_);
    SDL_SemPost(gate_);  // once open, the gate stays open
    return real_(src, freesrc);
  }
  static inline SDL_sem* gate_ = nullptr;
  static inline SDL_atomic_t calls_ = {};
  static inline decltype(&Mix_LoadMUS_RW) real_ = nullptr;  // the load it holds: the mixer's, or one counted
  mixer_library* mix_ = nullptr;
};

// The mixer's own pieces counted through its load and free functions: every piece it made and has
// not freed is loaded, whether or not the audio table still names it.
class counted_music {
 public:
  counted_music() {
    mix_ = const_cast<mixer_library*>(loaded_mixer());
    real_load_ = mix_->load_mus_rw;
    real_free_ = mix_->free_music;
    SDL_AtomicSet(&loads_, 0);
    frees_ = 0;
    mix_->load_mus_rw = load;
    mix_->free_music = release;
  }
  ~counted_music() {
    finish_music_load(true);
    mix_->load_mus_rw = real_load_;
    mix_->free_music = real_free_;
  }
  counted_music(const counted_music&) = delete;
  counted_music& operator=(const counted_music&) = delete;
  static int loads() { return SDL_AtomicGet(&loads_); }
  static int loaded() { return loads() - frees_; }

 private:
  static Mix_Music* load(SDL_RWops* src, int freesrc) {
    Mix_Music* music = Mix_LoadMUS_RW(src, freesrc);
    if (music) SDL_AtomicAdd(&loads_, 1);
    return music;
  }
  static void release(Mix_Music* music) {
    ++frees_;
    Mix_FreeMusic(music);
  }
  static inline SDL_atomic_t loads_ = {};
  static inline int frees_ = 0;
  mixer_library* mix_ = nullptr;
  decltype(&Mix_LoadMUS_RW) real_load_ = nullptr;
  decltype(&Mix_FreeMusic) real_free_ = nullptr;
};

int pieces_in_table() {
  int count = 0;
  for (Mix_Music* music : midi_music) count += music != nullptr;
  return count;
}

void reset_audio_state() {
  audio::_volume = audio::_target_volume = 0;
  audio::_music = nullptr;
  audio::_music_id = 0;
  audio::_music_mask = 0;
  forget_sound_channels();
  paused_music = 0;
  paused_mask = 0;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own: the same test run from two checkouts at once must not share it.
    dir_ = fs::temp_directory_path() /
           ("glimmerkin_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(std::random_device{}()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    system_storage::establish_program_filepath((dir_ / "glimmerkin").c_str());
    system_storage::set_content_filepath("base/");
    fault_hooks.show_critical_error = count_critical_error;
    critical_errors = 0;
    troubleshoot_enabled = 1;
    error_size = error_it = 0;
    app_fault_filepath[0] = 0;
    saved_volume_ = cache._volume;
    cache._volume = 100;
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    reset_audio_state();
    audio::init_audio(2);
    ASSERT_EQ(critical_errors, 0);
    for (int id : {0, 3, 4}) write_music(id);
    write_file(audio_file_paths[14], wav_file(500));
    write_file(audio_file_paths[15], wav_file(500));
    write_file(audio_file_paths[16], wav_file(20));
  }
  void TearDown() override {
    finish_music_load(true);
    audio::destroy();
    SDL_Quit();
    reset_audio_state();
    cache._volume = saved_volume_;
    troubleshoot_enabled = 0;
    if (app_fault_file_pointer >= 0) os::file_close(app_fault_file_pointer);
    app_fault_file_pointer = -1;
    app_fault_filepath[0] = 0;
    error_size = error_it = 0;
    fault_hooks = default_fault_hooks;
    fs::remove_all(dir_);
  }
  // Lets the mixer's thread run until the condition holds, at most two seconds.
  template <class Condition>
  bool within_two_seconds(Condition condition) {
    for (int i = 0; i < 200; ++i) {
      audio::update(1);
      if (condition()) return true;
      SDL_Delay(10);
    }
    return false;
  }
  fs::path dir_;
  int saved_volume_ = 0;
};

TEST_F(AudioTest, MixerOpensWithTheChannelsAskedAndFullSoundChannels) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  EXPECT_EQ(frequency, 44100);
  EXPECT_EQ(format, AUDIO_S16LSB);
  EXPECT_EQ(channels, 2);
  for (int channel = 0; channel < sound_channel_count; ++channel) EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
  EXPECT_EQ(audio::_volume, 100);
  EXPECT_EQ(audio::_target_volume, 100);
}

TEST_F(AudioTest, TableNamesEncipheredContentFiles) {
  const std::string base = (dir_ / "base/").string();
  for (int id : {0, 8, 50}) {
    ASSERT_NE(audio_file_paths[id], nullptr) << id;
    EXPECT_TRUE(std::string(audio_file_paths[id]).starts_with(base)) << audio_file_paths[id];
    EXPECT_TRUE(std::string(audio_file_paths[id]).ends_with(".dif")) << audio_file_paths[id];
  }
  for (int id : {9, 10, 11, 18, 20, 49})
    EXPECT_TRUE(std::string(audio_file_paths[id]).ends_with(".abs")) << audio_file_paths[id];
  EXPECT_STREQ(audio_file_paths[10], audio_file_paths[11]);
  EXPECT_EQ(std::string(audio_file_paths[10]).find("menu_a"), std::string::npos) << "name not enciphered";
  for (int id : {19, 44, 45, 51, 100}) EXPECT_EQ(audio_file_paths[id], nullptr) << id;
}

TEST_F(AudioTest, MidiMusicPlaysHeadlessAndLoadsOnce) {
  audio::play_music(3, music_loop);
  load_asked_piece();
  ASSERT_NE(audio::_music, nullptr) << Mix_GetError();
  EXPECT_EQ(audio::_music_id, 3);
  EXPECT_TRUE(Mix_PlayingMusic());
  Mix_Music* first = audio::_music;

  fs::remove(audio_file_paths[3]);
  audio::play_music(3, music_loop);  // the same piece is not restarted
  EXPECT_EQ(audio::_music, first);
  audio::play_music(4, 0);
  audio::play_music(3, music_loop);  // still playing while 4 loads: not loaded again
  EXPECT_EQ(audio::_music, first);
  EXPECT_EQ(error_it, 0);
  for (const auto& entry : fs::recursive_directory_iterator(dir_))
    EXPECT_NE(entry.path().filename(), "tmp") << "no temporary file";
}

TEST_F(AudioTest, FadeInReachesTheSettingsVolumeInOneStepAFrame) {
  audio::play_music(3, music_fade_in);
  load_asked_piece();
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_EQ(audio::_volume, 0);
  EXPECT_EQ(audio::_target_volume, 100);
  for (int frame = 1; frame <= 100; ++frame) {
    audio::update(1);
    ASSERT_EQ(audio::_volume, frame);
  }
  audio::update(1);
  EXPECT_EQ(audio::_volume, 100);
  EXPECT_EQ(Mix_VolumeMusic(-1), 100);
}

TEST_F(AudioTest, LargerStepsStopOnTheTarget) {
  audio::set_volume(0, 99);
  for (int i = 0; i < 40; ++i) audio::update(4);
  EXPECT_EQ(audio::_volume, 99);
  audio::set_volume(-1, 2);
  for (int i = 0; i < 40; ++i) audio::update(5);
  EXPECT_EQ(audio::_volume, 2);
}

TEST_F(AudioTest, SetVolumeIsCappedBySettings) {
  cache._volume = 50;
  audio::set_volume(20, 30);
  audio::set_volume(200, -1);
  EXPECT_EQ(audio::_volume, 50);
  EXPECT_EQ(audio::_target_volume, 30);
  audio::set_volume(-1, -7);
  EXPECT_EQ(audio::_target_volume, 0);
  audio::set_volume(-5, -1);
  EXPECT_EQ(audio::_volume, 0);
}

TEST_F(AudioTest, NewPieceWithoutFadeKeepsVolumeAndGlidesToSettings) {
  audio::set_volume(40, 40);
  audio::play_music(4, 0);
  EXPECT_EQ(audio::_volume, 40);
  EXPECT_EQ(audio::_target_volume, 100);
}

TEST_F(AudioTest, MissingPieceWarnsAndIsTriedAgain) {
  audio::play_music(3, 0);
  load_asked_piece();
  Mix_Music* playing = audio::_music;
  audio::play_music(5, 0);
  EXPECT_EQ(audio::_music_id, 3);
  EXPECT_EQ(audio::_music, playing);
  EXPECT_EQ(error_it, 2);  // the load and the play
  std::ifstream log(dir_ / "App_Fault.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Description: Failed loading music ("), std::string::npos) << text;
  EXPECT_NE(text.find("Module: AUDIO"), std::string::npos) << text;
  write_music(5);
  audio::play_music(5, 0);
  load_asked_piece();
  EXPECT_EQ(audio::_music_id, 5);
  EXPECT_NE(audio::_music, playing);
  EXPECT_EQ(error_it, 2);
}

TEST_F(AudioTest, ClearingTheMusicHaltsItWithoutLoadingAPiece) {
  audio::play_music(3, music_loop);
  load_asked_piece();
  ASSERT_TRUE(Mix_PlayingMusic());
  audio::clear_music();
  EXPECT_EQ(audio::_music_id, 0);
  EXPECT_EQ(audio::_music, nullptr);
  EXPECT_FALSE(Mix_PlayingMusic());
  EXPECT_EQ(midi_music[0], nullptr) << "the silent piece is never loaded";
  EXPECT_EQ(midi_music[3], nullptr) << "nothing plays: freed";
  audio::play_music(3, music_loop);
  EXPECT_EQ(audio::_music_id, 3);
  load_asked_piece();
  EXPECT_NE(audio::_music, nullptr) << "the piece starts again after a stop, loaded again";
  EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(AudioTest, PauseAndResume) {
  audio::play_music(4, music_loop);
  audio::pause_music();
  EXPECT_EQ(paused_music, 4);
  EXPECT_EQ(paused_mask, music_loop);
  EXPECT_EQ(audio::_music_id, 0);
  audio::resume_music();
  EXPECT_EQ(audio::_music_id, 4);
  EXPECT_EQ(audio::_music_mask, music_loop);
  EXPECT_EQ(paused_music, 0);
  audio::resume_music();  // nothing paused: the silent piece
  EXPECT_EQ(audio::_music_id, 0);
}

TEST_F(AudioTest, OutOfRangeIdsAndChannelsDoNothing) {
  audio::play_music(3, 0);
  for (int id : {-1, 101, 100000}) {
    audio::play_music(id, 0);
    EXPECT_EQ(audio::_music_id, 3);
  }
  for (int channel : {-1, 3}) audio::play_sound(channel, 14, 0);
  for (int id : {-1, 101, 19, 44}) audio::play_sound(0, id, 0);
  for (int c = 0; c < sound_channel_count; ++c) {
    EXPECT_EQ(audio::_sound_id[c], 0);
    EXPECT_EQ(audio::_chunk[c], nullptr);
  }
  EXPECT_EQ(error_it, 0);
}

TEST_F(AudioTest, WavSoundPlaysHeadless) {
  audio::play_sound(1, 14, 0);
  ASSERT_NE(audio::_chunk[1], nullptr) << Mix_GetError();
  EXPECT_EQ(audio::_sound_id[1], 14);
  EXPECT_TRUE(Mix_Playing(1));
}

TEST_F(AudioTest, SameSoundIsNotRestartedUnlessAsked) {
  audio::play_sound(1, 14, 0);
  Mix_Chunk* first = audio::_chunk[1];
  audio::play_sound(1, 14, 0);
  EXPECT_EQ(audio::_chunk[1], first);
  audio::play_sound(1, 14, sound_restart);
  EXPECT_NE(audio::_chunk[1], nullptr);
  EXPECT_EQ(audio::_sound_mask[1], sound_restart);
  EXPECT_TRUE(Mix_Playing(1));
}

// A sound is read and decoded once: every later play of it, on any channel, takes the same
// decoded sound, even once its file is gone.
TEST_F(AudioTest, ASoundIsReadOnceAndKeptForTheRun) {
  audio::play_sound(1, 14, 0);
  Mix_Chunk* first = audio::_chunk[1];
  ASSERT_NE(first, nullptr) << Mix_GetError();
  fs::remove(audio_file_paths[14]);
  audio::play_sound(1, 14, sound_restart);
  audio::play_sound(2, 14, 0);
  EXPECT_EQ(audio::_chunk[1], first);
  EXPECT_EQ(audio::_chunk[2], first);
  EXPECT_TRUE(Mix_Playing(1));
  EXPECT_TRUE(Mix_Playing(2));
  EXPECT_EQ(error_it, 0);
}

TEST_F(AudioTest, PrioritySoundHoldsItsChannelUntilItEnds) {
  audio::play_sound(0, 14, sound_priority);
  audio::play_sound(0, 15, 0);
  EXPECT_EQ(audio::_sound_id[0], 14);
  audio::play_sound(1, 15, 0);  // other channels are free
  EXPECT_EQ(audio::_sound_id[1], 15);
  audio::play_sound(0, 15, sound_priority);
  EXPECT_EQ(audio::_sound_id[0], 15);

  Mix_HaltChannel(0);
  audio::update(1);
  EXPECT_EQ(audio::_sound_id[0], 0);
  EXPECT_EQ(audio::_sound_mask[0], 0);
  audio::play_sound(0, 14, 0);
  EXPECT_EQ(audio::_sound_id[0], 14);
}

TEST_F(AudioTest, ShortSoundEndsUnlessLooped) {
  audio::play_sound(0, 16, 0);
  audio::play_sound(2, 16, sound_loop);
  EXPECT_TRUE(within_two_seconds([] { return audio::_sound_id[0] == 0; }));
  EXPECT_EQ(audio::_sound_id[2], 16);
  EXPECT_TRUE(Mix_Playing(2));
}

TEST_F(AudioTest, MissingSoundWarnsAndPlaysNothing) {
  audio::play_sound(2, 20, 0);
  EXPECT_EQ(audio::_chunk[2], nullptr);
  EXPECT_FALSE(Mix_Playing(2));
  EXPECT_EQ(error_it, 1);
}

// A chunk header may not claim more bytes than the file holds: the mixer would reserve them.
TEST_F(AudioTest, SoundFilesMustBeWholeWavFiles) {
  const std::vector<char> good = wav_file(10);
  std::vector<char> padded = good;  // an odd-sized chunk is followed by a pad byte
  padded.insert(padded.begin() + 12, {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
  std::vector<char> huge_data = good;
  huge_data[40] = huge_data[41] = huge_data[42] = static_cast<char>(0xFF);
  std::vector<char> short_data(good.begin(), good.end() - 10);
  std::vector<char> not_wave = good;
  not_wave[8] = 'X';
  struct Case {
    const char* name;
    const std::vector<char>& bytes;
    bool loads;
  };
  const Case cases[] = {{"good", good, true},           {"padded chunk", padded, true},
                        {"huge data chunk", huge_data, false}, {"cut short", short_data, false},
                        {"not WAVE", not_wave, false},   {"header only", std::vector<char>(good.begin(), good.begin() + 11), false}};
  for (const Case& c : cases) {
    Mix_Chunk* chunk = load_sound_bytes(c.bytes.data(), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(chunk != nullptr, c.loads) << c.name << ": " << Mix_GetError();
    if (chunk) Mix_FreeChunk(chunk);
  }
  write_file(audio_file_paths[20], huge_data);
  audio::play_sound(0, 20, 0);
  EXPECT_EQ(audio::_chunk[0], nullptr);
  EXPECT_EQ(error_it, 1);
  fs::resize_file(audio_file_paths[14], sound_file_limit + 1);
  audio::play_sound(1, 14, 0);
  EXPECT_EQ(audio::_chunk[1], nullptr);
  EXPECT_EQ(error_it, 2);
}

// A track may not claim more bytes than the file holds; only whole MIDI files reach the mixer.
TEST_F(AudioTest, MusicFilesMustBeWholeMidiFiles) {
  const std::vector<char> good = midi_file();
  std::vector<char> two_tracks = good;
  two_tracks.insert(two_tracks.end(), good.begin() + 14, good.end());
  two_tracks[11] = 2;
  std::vector<char> long_track = good;
  long_track[20] = 1;  // the track claims 256 bytes more
  std::vector<char> short_header = good;
  short_header[7] = 5;
  std::vector<char> not_midi = good;
  not_midi[1] = 'X';
  struct Case {
    const char* name;
    std::vector<char> bytes;
    bool loads;
  };
  const Case cases[] = {{"good", good, true},
                        {"two tracks", two_tracks, true},
                        {"track past the end", long_track, false},
                        {"cut short", std::vector<char>(good.begin(), good.end() - 3), false},
                        {"header of five bytes", short_header, false},
                        {"not MThd", not_midi, false},
                        {"header only", std::vector<char>(good.begin(), good.begin() + 13), false},
                        {"empty", {}, false}};
  for (const Case& c : cases) {
    std::vector<char> bytes = c.bytes;
    advanced_xor_encrypt_decrypt(bytes.data(), static_cast<int>(bytes.size()));
    std::vector<char> checked = bytes;
    EXPECT_EQ(decipher_music_bytes(checked.data(), static_cast<int>(checked.size())), c.loads) << c.name;
    EXPECT_EQ(checked, c.bytes) << c.name << ": deciphered in place";
    Mix_Music* music = load_music_bytes(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(music != nullptr, c.loads) << c.name << ": " << Mix_GetError();
    if (music) Mix_FreeMusic(music);
  }
}

// The music fuzz target stops before the mixer; its corpus goes through the mixer's load here.
TEST_F(AudioTest, MusicFuzzCorpusLoadsThroughTheMixer) {
  int loaded = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(GLIMMERKIN_SOURCE_DIR "/fuzz/corpus/fuzz_music_file")) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<char> checked = bytes;
    const bool whole = decipher_music_bytes(checked.data(), static_cast<int>(checked.size()));
    Mix_Music* music = load_music_bytes(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_TRUE(whole || !music) << entry.path();
    if (music) Mix_FreeMusic(music);
    loaded += music != nullptr;
  }
  EXPECT_GT(loaded, 0);  // the seed, a whole piece
}

TEST_F(AudioTest, ClearSoundReleasesEveryChannel) {
  audio::play_sound(0, 14, sound_priority | sound_loop);
  audio::play_sound(1, 15, 0);
  audio::clear_sound();
  for (int c = 0; c < sound_channel_count; ++c) {
    EXPECT_EQ(audio::_chunk[c], nullptr);
    EXPECT_EQ(audio::_sound_id[c], 0);
    EXPECT_EQ(audio::_sound_mask[c], 0);
    EXPECT_FALSE(Mix_Playing(c));
  }
}

TEST_F(AudioTest, ReopeningForMonoKeepsThePiecePlaying) {
  audio::play_music(3, music_loop);
  load_asked_piece();
  audio::play_sound(0, 14, 0);
  audio::init_audio(1);
  load_asked_piece();
  int channels = 0;
  ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, &channels), 0);
  EXPECT_EQ(channels, 1);
  EXPECT_EQ(audio::_music_id, 3);
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_EQ(audio::_chunk[0], nullptr);
}

TEST_F(AudioTest, ClosedMixerIsLeftAlone) {
  audio::destroy();
  audio::play_music(3, 0);
  audio::play_sound(0, 14, 0);
  audio::update(1);
  EXPECT_EQ(audio::_music_id, 0);
  EXPECT_EQ(audio::_sound_id[0], 0);
}

// Start-up opens the mixer after the first frame: what was asked of it before then plays once it opens.
TEST_F(AudioTest, MusicAndSoundsAskedForWhileTheMixerIsAwaitedStartWhenItOpens) {
  audio::destroy();
  audio::_awaiting_mixer = true;
  audio::play_music(3, music_loop | music_fade_in);
  audio::play_sound(0, 14, sound_loop);
  audio::play_sound(1, 14, sound_priority);
  audio::play_sound(1, 15, 0);  // the priority sound keeps its channel, as with an open mixer
  audio::play_sound(2, 15, 0);
  audio::play_sound(2, 16, 0);  // the later request replaces the earlier
  EXPECT_EQ(audio::_music_id, 3);
  EXPECT_EQ(audio::_volume, 0);
  EXPECT_FALSE(Mix_PlayingMusic());
  for (int c = 0; c < sound_channel_count; ++c) EXPECT_EQ(audio::_chunk[c], nullptr) << c;

  audio::init_audio(2);
  EXPECT_FALSE(audio::_awaiting_mixer);
  const int expected[sound_channel_count] = {14, 14, 16};
  for (int c = 0; c < sound_channel_count; ++c) {
    EXPECT_EQ(audio::_sound_id[c], expected[c]) << c;
    EXPECT_NE(audio::_chunk[c], nullptr) << c;
  }
  EXPECT_EQ(audio::_sound_mask[0], sound_loop);
  EXPECT_EQ(audio::_sound_mask[1], sound_priority);
  EXPECT_TRUE(Mix_Playing(0));
  load_asked_piece();
  EXPECT_EQ(audio::_music_id, 3);
  EXPECT_EQ(audio::_music_mask, music_loop | music_fade_in);
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_EQ(audio::_volume, 0);  // the fade starts with the piece
  audio::update(1);
  EXPECT_EQ(audio::_volume, 1);
  EXPECT_EQ(error_it, 0);
}

// Start-up rests the mixer while the log-in screen plays nothing: no device is open, so no mixing thread
// wakes; the first music or sound opens it with the channels it had, in the frame's update, and plays.
TEST_F(AudioTest, ARestingMixerOpensForTheFirstMusicOrSound) {
  const struct {
    const char* what;
    void (*ask)();
    bool (*playing)();
  } cases[] = {
      {"music", [] { audio::play_music(3, music_loop); }, [] { return Mix_PlayingMusic() != 0; }},
      {"sound", [] { audio::play_sound(1, 14, sound_loop); }, [] { return Mix_Playing(1) != 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    audio::clear_music();
    audio::clear_sound();
    audio::rest();
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED) << "no device open";
    audio::update(1);
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "nothing asked: it rests on";
    c.ask();
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "noted until the update";
    audio::update(1);
    load_asked_piece();
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, &channels), 0);
    EXPECT_EQ(channels, 2);
    EXPECT_TRUE(c.playing());
    audio::rest();
    EXPECT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "something plays: it stays open";
  }
  audio::clear_music();
  audio::clear_sound();
  audio::rest();
  audio::destroy();  // a destroyed mixer is not awaited: requests are dropped again
  audio::play_sound(1, 14, 0);
  audio::update(1);
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(audio::_sound_id[1], 0);
  EXPECT_EQ(error_it, 0);
}

TEST_F(AudioTest, MusicClearedWhileTheMixerIsAwaitedStaysSilent) {
  audio::destroy();
  audio::_awaiting_mixer = true;
  audio::play_music(3, music_loop);
  audio::clear_music();
  audio::init_audio(2);
  EXPECT_EQ(audio::_music_id, 0);
  EXPECT_FALSE(Mix_PlayingMusic());
  audio::destroy();  // a closed mixer is no longer awaited: requests are dropped again
  audio::play_music(3, music_loop);
  EXPECT_EQ(audio::_music_id, 0);
}

// Without a usable sound device the game plays on, silent, after one line (not an error: a machine
// may have none) and a warning in the fault log.
TEST_F(AudioTest, NoSoundDevicePlaysSilentOnTheDummyDriver) {
  audio::destroy();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  testing::internal::CaptureStdout();
  audio::init_audio(2);
  const std::string out = testing::internal::GetCapturedStdout();
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(critical_errors, 0);
  EXPECT_EQ(out.rfind("No sound device (", 0), 0u) << out;
  EXPECT_NE(out.find("); playing without sound\n"), std::string::npos) << out;
  ASSERT_EQ(error_size, 1);
  EXPECT_EQ(extract_component(24, 7, app_errors[0].error_code), unsigned(WARNING));
  EXPECT_EQ(extract_component(16, 255, app_errors[0].error_code), unsigned(AUDIO));
  EXPECT_EQ(std::string(app_errors[0].description).rfind("No sound device, playing silent (", 0), 0u);

  ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
  audio::play_music(3, music_loop);
  load_asked_piece();
  EXPECT_EQ(audio::_music_id, 3);
  EXPECT_TRUE(Mix_PlayingMusic());
  audio::play_sound(0, 14, 0);
  EXPECT_NE(audio::_chunk[0], nullptr);

  audio::init_audio(1);  // reopened for mono: silent again, without a second report
  EXPECT_EQ(error_size, 1);
  EXPECT_EQ(audio::_music_id, 3);
}

// Only a mixer that cannot open even on the dummy driver stops the game.
TEST_F(AudioTest, MixerThatCannotOpenEvenSilentIsACriticalError) {
  testing::internal::CaptureStdout();
  audio::init_audio(9);  // no driver plays nine channels
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(critical_errors, 1);
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
  audio::play_sound(0, 14, 0);
  EXPECT_EQ(audio::_chunk[0], nullptr);
}

// A piece's first load starts a synthesizer with its sound font: the frames go on meanwhile, the
// previous piece playing on, and the new one starts in the update after its load.
TEST_F(AudioTest, APieceLoadsWhileTheFramesGoOnAndStartsOnceLoaded) {
  audio::play_music(3, music_loop);
  load_asked_piece();
  held_music_loads held;
  audio::play_music(4, music_loop);
  audio::play_music(4, music_loop);  // asked again while it loads
  for (int frame = 0; frame < 10; ++frame) audio::update(1);  // returns with the load held at its gate
  EXPECT_EQ(audio::_music_id, 4);
  EXPECT_EQ(audio::_music_mask, music_loop);
  EXPECT_TRUE(music_load_running());
  EXPECT_EQ(midi_music[4], nullptr);
  EXPECT_EQ(audio::_music, midi_music[3]) << "the previous piece plays on";
  EXPECT_TRUE(Mix_PlayingMusic());

  held.release();
  load_asked_piece();
  ASSERT_NE(midi_music[4], nullptr) << Mix_GetError();
  EXPECT_EQ(audio::_music, midi_music[4]);
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_EQ(held.calls(), 1) << "loaded once";
  EXPECT_EQ(error_it, 0);
}

// Each loaded piece holds a synthesizer with its own copy of the sound font: only the piece playing
// stays loaded, and a piece asked for again is loaded again.
TEST_F(AudioTest, OnlyThePiecePlayingStaysLoaded) {
  write_music(5);
  counted_music counted;
  audio::play_music(3, music_loop);
  load_asked_piece();
  audio::clear_music();
  audio::play_music(3, music_loop);  // the same piece, closed and opened again
  load_asked_piece();
  EXPECT_EQ(counted.loaded(), 1);
  EXPECT_EQ(counted.loads(), 2) << "not kept: loaded again";
  EXPECT_EQ(audio::_music, midi_music[3]);
  const int pieces[] = {4, 5, 0, 3, 4};
  for (int id : pieces) {
    SCOPED_TRACE(id);
    audio::play_music(id, 0);
    load_asked_piece();
    ASSERT_EQ(audio::_music_id, id);
    EXPECT_NE(audio::_music, nullptr);
    EXPECT_EQ(audio::_music, midi_music[id]);
    EXPECT_EQ(counted.loaded(), 1);
    EXPECT_EQ(pieces_in_table(), 1);
  }
  EXPECT_EQ(counted.loads(), 7);
  audio::pause_music();
  EXPECT_EQ(counted.loaded(), 0) << "nothing plays";
  audio::resume_music();
  load_asked_piece();
  EXPECT_EQ(audio::_music, midi_music[4]);
  EXPECT_EQ(counted.loaded(), 1);
  EXPECT_EQ(error_it, 0);
}

// While a piece loads the one before plays on: two pieces at most, and the one replaced while it
// loaded is freed once its load ends.
TEST_F(AudioTest, APlayingPieceAndOneLoadingAreAllThatIsLoaded) {
  write_music(5);
  counted_music counted;
  audio::play_music(3, music_loop);
  load_asked_piece();
  held_music_loads held;
  audio::play_music(4, music_loop);
  audio::play_music(5, music_loop);  // waits for the load of 4
  held.release();
  while (held.calls() < 2 || music_load_running()) {
    audio::update(0);
    EXPECT_LE(counted.loaded(), 2);
    SDL_Delay(1);
  }
  audio::update(0);
  EXPECT_EQ(held.calls(), 2);
  EXPECT_EQ(audio::_music, midi_music[5]);
  EXPECT_EQ(counted.loaded(), 1);
  EXPECT_EQ(pieces_in_table(), 1);
}

// A fade-in starts with its piece, not with the load: the volume waits at 0 until the piece plays.
TEST_F(AudioTest, AFadeInWaitsForItsPiece) {
  held_music_loads held;
  audio::play_music(3, music_fade_in);
  for (int frame = 0; frame < 10; ++frame) audio::update(1);
  EXPECT_EQ(audio::_volume, 0);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  held.release();
  load_asked_piece();
  EXPECT_TRUE(Mix_PlayingMusic());
  audio::update(1);
  EXPECT_EQ(audio::_volume, 1);
}

// Only the piece asked for last starts; the others asked for meanwhile are freed once loaded, or never
// loaded when the worker was busy.
TEST_F(AudioTest, PiecesReplacedWhileLoadingAreFreedAndNotStarted) {
  const struct {
    const char* what;
    void (*replace)();
    int playing;  // 0: nothing plays
  } cases[] = {
      {"another piece", [] { audio::play_music(4, music_loop); }, 4},
      {"silence", [] { audio::clear_music(); }, 0},
      {"a pause", [] { audio::pause_music(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    release_loaded_music();
    audio::clear_music();
    held_music_loads held;
    audio::play_music(3, music_loop);
    c.replace();
    audio::update(1);
    audio::rest();  // nothing asked, but the mixer does not close under a load
    EXPECT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    held.release();
    load_asked_piece();
    EXPECT_EQ(midi_music[3], nullptr) << "freed";
    EXPECT_EQ(audio::_music, c.playing ? midi_music[c.playing] : nullptr);
    EXPECT_EQ(Mix_PlayingMusic() != 0, c.playing != 0);
    EXPECT_EQ(held.calls(), c.playing ? 2 : 1);
    audio::play_music(3, music_loop);  // asked again: loaded again
    load_asked_piece();
    EXPECT_EQ(audio::_music, midi_music[3]);
    EXPECT_NE(audio::_music, nullptr);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(held.calls(), c.playing ? 3 : 2);
  }
  // Pieces asked for while another loads wait for it; only the last is loaded.
  release_loaded_music();
  audio::clear_music();
  held_music_loads held;
  audio::play_music(3, 0);
  audio::play_music(4, 0);
  audio::play_music(0, 0);
  held.release();
  load_asked_piece();
  EXPECT_EQ(held.calls(), 2);
  EXPECT_EQ(midi_music[4], nullptr) << "never loaded";
  EXPECT_EQ(audio::_music, midi_music[0]);
  EXPECT_EQ(error_it, 0);
}

TEST_F(AudioTest, PauseAndResumeWhileAPieceLoads) {
  held_music_loads held;
  audio::play_music(3, music_loop);
  audio::pause_music();
  audio::resume_music();  // the load already runs: not loaded twice
  EXPECT_EQ(audio::_music_id, 3);
  held.release();
  load_asked_piece();
  EXPECT_EQ(audio::_music, midi_music[3]);
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_EQ(audio::_music_mask, music_loop);
  EXPECT_EQ(held.calls(), 1);
}

// A file the mixer refuses is found out on the loading thread: the warning comes with the update, the
// previous piece plays on, and the next call tries the file again.
TEST_F(AudioTest, AFailedLoadWarnsAndThePreviousPiecePlaysOn) {
  audio::play_music(3, music_loop);
  load_asked_piece();
  std::vector<char> broken = midi_file();
  broken[20] = 1;  // the track claims 256 bytes more than the file holds
  advanced_xor_encrypt_decrypt(broken.data(), static_cast<int>(broken.size()));
  write_file(audio_file_paths[5], broken);
  audio::play_music(5, 0);
  EXPECT_EQ(error_it, 0);
  load_asked_piece();
  EXPECT_EQ(audio::_music_id, 3);
  EXPECT_EQ(audio::_music_mask, music_loop);
  EXPECT_EQ(audio::_music, midi_music[3]);
  EXPECT_TRUE(Mix_PlayingMusic());
  ASSERT_EQ(error_size, 1);
  EXPECT_EQ(extract_component(24, 7, app_errors[0].error_code), unsigned(WARNING));
  EXPECT_STREQ(app_errors[0].description, "Failed playing music (NOT A WHOLE MIDI FILE)\n");
  write_music(5);
  audio::play_music(5, 0);
  load_asked_piece();
  EXPECT_EQ(audio::_music_id, 5);
  EXPECT_EQ(audio::_music, midi_music[5]);
  EXPECT_EQ(error_size, 1);
}

// Closing changes the library's state that a load reads: a reopening waits for the load, frees its piece
// (converted for the old format) and loads the piece again for the new mixer.
TEST_F(AudioTest, ReopeningTheMixerWhileAPieceLoadsWaitsForItAndLoadsAgain) {
  static bool closed_while_loading = false;
  closed_while_loading = false;
  mixer_library* mix = const_cast<mixer_library*>(loaded_mixer());
  const auto real_close = mix->close_audio;
  mix->close_audio = [] {
    closed_while_loading |= music_load_running();
    Mix_CloseAudio();
  };
  {
    held_music_loads held;
    audio::play_music(3, music_loop);
    SDL_Thread* releaser = SDL_CreateThread(held_music_loads::release_when_held, "release", nullptr);
    audio::init_audio(1);
    SDL_WaitThread(releaser, nullptr);
    EXPECT_FALSE(closed_while_loading);
    load_asked_piece();
    EXPECT_EQ(held.calls(), 2);
  }
  mix->close_audio = real_close;
  int channels = 0;
  ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, &channels), 0);
  EXPECT_EQ(channels, 1);
  EXPECT_EQ(audio::_music, midi_music[3]);
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_EQ(error_it, 0);
}

// The options screen pauses the music around a new channel count: the reopened mixer has nothing to
// pick up, so the paused piece is the one load and starts with it.
TEST_F(AudioTest, ReopeningWithTheMusicPausedLoadsOnlyThePausedPiece) {
  audio::play_music(3, music_loop);
  load_asked_piece();
  held_music_loads held;
  audio::pause_music();
  audio::init_audio(1);
  audio::resume_music();
  held.release();
  load_asked_piece();
  EXPECT_EQ(held.calls(), 1);
  EXPECT_EQ(midi_music[0], nullptr) << "the silent piece is never loaded";
  EXPECT_EQ(audio::_music_id, 3);
  EXPECT_EQ(audio::_music, midi_music[3]);
  EXPECT_TRUE(Mix_PlayingMusic());
}

// Exit does not wait for a load: destroy returns while the load is held, the mixer closed to the game;
// the next opening waits for the load and starts clean.
TEST_F(AudioTest, DestroyWhileAPieceLoadsReturnsAtOnce) {
  held_music_loads held;
  audio::play_music(3, music_loop);
  audio::update(1);
  audio::destroy();  // returns with the load still held at its gate
  EXPECT_TRUE(music_load_running());
  EXPECT_FALSE(Mix_PlayingMusic());
  audio::play_music(4, 0);
  audio::play_sound(0, 14, 0);
  audio::update(1);
  EXPECT_EQ(audio::_chunk[0], nullptr) << "closed to the game";
  EXPECT_FALSE(Mix_PlayingMusic());
  audio::destroy();  // again, as the critical-error screen's exit does
  held.release();
  audio::init_audio(2);
  EXPECT_FALSE(music_load_running());
  EXPECT_EQ(midi_music[3], nullptr) << "the piece of the closed mixer is freed";
  audio::play_music(4, music_loop);
  load_asked_piece();
  EXPECT_EQ(audio::_music, midi_music[4]);
  EXPECT_TRUE(Mix_PlayingMusic());
  audio::play_sound(0, 14, 0);
  EXPECT_NE(audio::_chunk[0], nullptr);
}

// The program's exit while the synthesizer reads its sound font: the last steps do not wait for it, and
// the process ends cleanly (the sanitizers' exit checks included).
TEST_F(AudioTest, TheProgramExitsCleanlyWhileAPieceLoads) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        audio::play_music(3, music_loop);
        audio::destroy();
        SDL_Quit();
        std::exit(music_load_running() ? 7 : 8);
      },
      testing::ExitedWithCode(7), "");
}

TEST(AudioErrors, MixerErrorsAreUpperCasedAndBounded) {
  Mix_SetError("midi: unknown chunk");
  EXPECT_STREQ(get_mix_error(), "MIDI: UNKNOWN CHUNK");
  Mix_SetError("%s", std::string(600, 'e').c_str());
  EXPECT_EQ(std::string(get_mix_error()), std::string(255, 'E'));
}

}  // namespace GLIMMERKIN_TEST_FILE
