/*
 * Looks up the mixer's functions by name in a shared library and keeps one complete table of them.
 * load_mixer fills that table on its first success; loaded_mixer only hands out its address, or
 * null before then.
 */
#include "platform/mixer_library.h"

#include <SDL.h>

namespace {

mixer_library found;
bool is_found = false;

template <class Function>
bool find(void* object, Function& function, const char* name) {
  function = reinterpret_cast<Function>(SDL_LoadFunction(object, name));
  return function != nullptr;
}

}  // namespace

bool find_mixer_functions(const char* file, mixer_library& out) {
  out = mixer_library();
  void* object = SDL_LoadObject(file);
  if (!object) return false;
  // Filled apart from out, which stays all null unless every name is found.
  mixer_library functions;
  const bool all =
      find(object, functions.init, "Mix_Init") && find(object, functions.quit, "Mix_Quit") &&
      find(object, functions.open_audio, "Mix_OpenAudio") && find(object, functions.close_audio, "Mix_CloseAudio") &&
      find(object, functions.query_spec, "Mix_QuerySpec") && find(object, functions.load_mus_rw, "Mix_LoadMUS_RW") &&
      find(object, functions.load_wav_rw, "Mix_LoadWAV_RW") && find(object, functions.free_music, "Mix_FreeMusic") &&
      find(object, functions.free_chunk, "Mix_FreeChunk") && find(object, functions.play_music, "Mix_PlayMusic") &&
      find(object, functions.halt_music, "Mix_HaltMusic") &&
      find(object, functions.volume_music, "Mix_VolumeMusic") && find(object, functions.volume, "Mix_Volume") &&
      find(object, functions.play_channel_timed, "Mix_PlayChannelTimed") &&
      find(object, functions.halt_channel, "Mix_HaltChannel") &&
      find(object, functions.playing, "Mix_Playing");
  if (!all) {
    // No pointer into the library is kept after a failure, so it can be released.
    SDL_UnloadObject(object);
    return false;
  }
  out = functions;
  return true;
}

const mixer_library* load_mixer() {
  // A failed search leaves is_found false, so the next call tries again; after a success the table
  // is not refilled.
  if (!is_found) is_found = find_mixer_functions(mixer_library_file, found);
  return loaded_mixer();
}

const mixer_library* loaded_mixer() { return is_found ? &found : nullptr; }
