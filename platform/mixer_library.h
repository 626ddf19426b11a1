#pragma once
#include <SDL_mixer.h>

// SDL_mixer's functions, found in its shared library at run time. Linked at build time, the library
// and the decoders it brings in (a score of libraries) would all load before main; found at run
// time they load when the mixer first opens, after the first frame.
struct mixer_library {
  decltype(&Mix_Init) init = nullptr;
  decltype(&Mix_Quit) quit = nullptr;
  decltype(&Mix_OpenAudio) open_audio = nullptr;
  decltype(&Mix_CloseAudio) close_audio = nullptr;
  decltype(&Mix_QuerySpec) query_spec = nullptr;
  decltype(&Mix_LoadMUS_RW) load_mus_rw = nullptr;
  decltype(&Mix_LoadWAV_RW) load_wav_rw = nullptr;
  decltype(&Mix_FreeMusic) free_music = nullptr;
  decltype(&Mix_FreeChunk) free_chunk = nullptr;
  decltype(&Mix_PlayMusic) play_music = nullptr;
  decltype(&Mix_HaltMusic) halt_music = nullptr;
  decltype(&Mix_VolumeMusic) volume_music = nullptr;
  decltype(&Mix_Volume) volume = nullptr;
  decltype(&Mix_PlayChannelTimed) play_channel_timed = nullptr;
  decltype(&Mix_HaltChannel) halt_channel = nullptr;
  decltype(&Mix_Playing) playing = nullptr;
};

inline constexpr char mixer_library_file[] = "libSDL2_mixer-2.0.so.0";

// Fills out with the functions of the library in file, which then stays loaded for the run. False,
// with SDL's error set and out all null, when the library or one of the functions is missing.
bool find_mixer_functions(const char* file, mixer_library& out);
// The mixer's functions, the library loaded by the first call that finds it; null while it is missing.
const mixer_library* load_mixer();
// The functions once a call to load_mixer found them, else null: it never loads the library itself.
const mixer_library* loaded_mixer();
