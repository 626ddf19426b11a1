#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio.h"

// A content music file as the audio layer hands it to the mixer: deciphered and loaded from memory.
// Every MIDI load starts a synthesiser with its sound font, so this target runs slowly.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) != 0) return 1;
  Mix_Init(MIX_INIT_MID);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  std::vector<char> bytes(data, data + size);
  if (Mix_Music* music = load_music_bytes(bytes.data(), static_cast<int>(bytes.size()))) Mix_FreeMusic(music);
  return 0;
}
