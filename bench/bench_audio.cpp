#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/audio.h"
#include "platform/globals.h"
#include "norvane/os/storage.h"
#include "tests/platform/audio_fixtures.h"

namespace {

// The mixer on SDL's dummy driver, with a made-up content folder in a temporary folder.
struct audio_bench_setup {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "glimmerkin_bench_audio";
  audio_bench_setup() {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::create_directories(dir);
    system_storage::establish_program_filepath((dir / "glimmerkin").c_str());
    system_storage::set_content_filepath("base/");
    SDL_Init(SDL_INIT_AUDIO);
    audio::init_audio(2);
    write_music(3);
    write_file(audio_file_paths[14], wav_file(300));
  }
  ~audio_bench_setup() {
    audio::destroy();
    SDL_Quit();
    std::filesystem::remove_all(dir);
  }
};

// A sound is read, checked and converted afresh at every play.
void BM_PlaySoundFromFile(benchmark::State& state) {
  audio_bench_setup setup;
  for (auto _ : state) audio::play_sound(0, 14, sound_restart);
}
BENCHMARK(BM_PlaySoundFromFile)->Unit(benchmark::kMicrosecond);

// The first play of a piece: read, decipher, and a synthesiser with its sound font, on the loading
// thread; the frame that asks for it only reads the file.
void BM_FirstPlayOfAPiece(benchmark::State& state) {
  audio_bench_setup setup;
  for (auto _ : state) {
    release_loaded_music();
    audio::_music_id = 0;
    audio::play_music(3, music_loop);
    finish_music_load(true);
    audio::update(0);
  }
}
BENCHMARK(BM_FirstPlayOfAPiece)->Unit(benchmark::kMillisecond);

void BM_AudioUpdate(benchmark::State& state) {
  audio_bench_setup setup;
  audio::play_sound(0, 14, sound_loop);
  for (auto _ : state) {
    audio::set_volume(0, -1);
    audio::update(1);
  }
}
BENCHMARK(BM_AudioUpdate);

}  // namespace
