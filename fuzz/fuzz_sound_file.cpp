#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>

#include "platform/audio.h"

// A content sound file as the audio layer loads it for a sound channel.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) != 0) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  if (Mix_Chunk* chunk = load_sound_bytes(reinterpret_cast<const char*>(data), static_cast<int>(size)))
    Mix_FreeChunk(chunk);
  return 0;
}
