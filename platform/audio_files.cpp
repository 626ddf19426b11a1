#include <SDL.h>
#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "platform/audio.h"
#include "platform/mixer_library.h"
#include "norvane/file_formats/ciphers.h"
#include "norvane/core/nvl_path.h"
#include "norvane/os/fault_log.h"
#include "norvane/os/storage.h"

// The content files of the audio ids, and their loading.

const char* audio_file_paths[audio_id_count] = {};
Mix_Music* midi_music[audio_id_count] = {};

namespace {

// The deciphered bytes of each loaded piece: the mixer may read them for as long as the music lives.
std::unique_ptr<char[]> music_bytes[audio_id_count];

// A piece loading on its own thread. The thread touches nothing but its job; the main thread reads the
// results once done is set, and frees the job after waiting for the thread.
struct music_job {
  int id = 0;
  std::unique_ptr<char[]> bytes;
  int size = 0;
  bool current = true;  // false once release_loaded_music ran: the piece belongs to a closed mixer
  SDL_Thread* thread = nullptr;
  SDL_atomic_t done = {};
  Mix_Music* music = nullptr;
  char error[256] = {};
};

// Held for the whole run, never destroyed: a load may still run while the program exits.
music_job* running_job = nullptr;

int load_music_job(void* data) {
  music_job* job = static_cast<music_job*>(data);
  job->music = load_music_bytes(job->bytes.get(), job->size);
  if (!job->music) std::snprintf(job->error, sizeof job->error, "%s", Mix_GetError());
  SDL_AtomicSet(&job->done, 1);
  return 0;
}

struct audio_file {
  int id;
  const char* name;
};

// Ids 19, 44, 45 and 51 to 100 have no file.
constexpr audio_file audio_files[] = {
    {0, "music/null.mid"},
    {1, "music/norvane.mid"},
    {2, "music/ia.mid"},
    {3, "music/main_theme.mid"},
    {4, "music/match_theme.mid"},
    {5, "music/grannys_theme.mid"},
    {6, "music/interlude.mid"},
    {7, "music/lab_theme.mid"},
    {8, "music/cowslip_town_theme.mid"},
    {9, "sound/norvane.wav"},
    {10, "sound/menu_a.wav"},
    {11, "sound/menu_a.wav"},
    {12, "sound/menu_b.wav"},
    {13, "sound/menu_b.wav"},
    {14, "sound/bell.wav"},
    {15, "sound/menu_confirm.wav"},
    {16, "sound/menu_close.wav"},
    {17, "sound/close_menu.wav"},
    {18, "sound/dialog_apply.wav"},
    {20, "sound/menu_open.wav"},
    {21, "sound/open_menu.wav"},
    {22, "sound/prompt_close.wav"},
    {23, "sound/prompt_open.wav"},
    {24, "sound/pseudo_voice.wav"},
    {25, "sound/radio_close.wav"},
    {26, "sound/radio_open.wav"},
    {27, "sound/entryway_down.wav"},
    {28, "sound/entryway_up.wav"},
    {29, "sound/ion_water.wav"},
    {30, "sound/zav_chip.wav"},
    {31, "sound/sleep_melody.wav"},
    {32, "sound/truck_bump.wav"},
    {33, "sound/truck_open.wav"},
    {34, "sound/truck_stop.wav"},
    {35, "sound/wall_collision.wav"},
    {36, "sound/backhand.wav"},
    {37, "sound/clap.wav"},
    {38, "sound/crit.wav"},
    {39, "sound/tumble.wav"},
    {40, "sound/dew_gas.wav"},
    {41, "sound/harmonix.wav"},
    {42, "sound/hit.wav"},
    {43, "sound/hyper_blaster.wav"},
    {46, "sound/stats_down.wav"},
    {47, "sound/stats_up.wav"},
    {48, "sound/status_struck.wav"},
    {49, "sound/ethyl.wav"},
    {50, "music/rest_jingle.mid"},
};

bool is_music_name(const char* name) { return std::strncmp(name, "music/", 6) == 0; }

// The whole file, or null (with the mixer's error text set) when it is missing, empty, larger than
// limit or larger than the memory at hand.
std::unique_ptr<char[]> read_content_file(const char* path, int limit, int& size) {
  const long long file_size = path ? system_storage::get_file_size(path) : 0;
  size = 0;
  std::unique_ptr<char[]> bytes;
  if (file_size > 0 && file_size <= limit) bytes.reset(new (std::nothrow) char[file_size + 1]);
  if (bytes && system_storage::open_binary_file(bytes.get(), static_cast<int>(file_size) + 1, path, size) == 0 &&
      size > 0)
    return bytes;
  Mix_SetError("Cannot read the file");
  return nullptr;
}

uint32_t little_endian_32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t big_endian_32(const unsigned char* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Every chunk from at on must fit in the bytes at hand: the mixer reserves whatever a chunk header
// claims. A chunk is a 4-byte name and a 4-byte length; WAV chunks of odd length carry a pad byte.
bool chunks_fit(const unsigned char* data, int size, long long at, bool wav) {
  while (at + 8 <= size) {
    const uint32_t length = wav ? little_endian_32(data + at + 4) : big_endian_32(data + at + 4);
    if (length > size - at - 8) return false;
    at += 8 + length + (wav ? length & 1 : 0);
  }
  return true;
}

bool riff_chunks_fit(const unsigned char* data, int size) {
  return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0 &&
         chunks_fit(data, size, 12, true);
}

// A MIDI file is a header chunk of at least six bytes, then its tracks.
bool midi_chunks_fit(const unsigned char* data, int size) {
  return size >= 14 && std::memcmp(data, "MThd", 4) == 0 && big_endian_32(data + 4) >= 6 &&
         chunks_fit(data, size, 0, false);
}

}  // namespace

void init_sound_library() {
  for (const char*& path : audio_file_paths) {
    delete[] path;
    path = nullptr;
  }
  for (const audio_file& file : audio_files)
    audio_file_paths[file.id] = make_audio_filepath(file.name, is_music_name(file.name) ? ".dif" : ".abs");
}

char* make_audio_filepath(const char* name, const char* extension) {
  char path[nvl::path::capacity];
  nvl::path::encrypt_path(path, system_storage::make_system_path(system_storage::get_content_directory(), name));
  nvl::path::fix_extension(path, extension);
  char* text = new char[std::strlen(path) + 1];
  std::strcpy(text, path);
  return text;
}

bool decipher_music_bytes(char* data, int size) {
  advanced_xor_encrypt_decrypt(data, size);
  return midi_chunks_fit(reinterpret_cast<const unsigned char*>(data), size);
}

// The deciphered bytes go to the mixer straight from memory: nothing is written beside the content.
Mix_Music* load_music_bytes(char* data, int size) {
  if (!decipher_music_bytes(data, size)) {
    Mix_SetError("Not a whole MIDI file");
    return nullptr;
  }
  const mixer_library* mix = load_mixer();
  return mix ? mix->load_mus_rw(SDL_RWFromConstMem(data, size), SDL_TRUE) : nullptr;
}

namespace {

std::unique_ptr<char[]> read_music_file(int id, int& size) {
  log_app_event(TRACE, AUDIO, 3, 0, "Loading music (%i)\n", id);
  std::unique_ptr<char[]> bytes = read_content_file(audio_file_paths[id], music_file_limit, size);
  if (!bytes) log_app_event(WARNING, AUDIO, 3, 1, "Failed loading music (%s)\n", get_mix_error());
  return bytes;
}

}  // namespace

bool start_music_load(int id) {
  if (running_job) return false;
  int size = 0;
  std::unique_ptr<char[]> bytes = read_music_file(id, size);
  if (!bytes) return false;
  music_job* job = new music_job;
  job->id = id;
  job->bytes = std::move(bytes);
  job->size = size;
  job->thread = SDL_CreateThread(load_music_job, "music load", job);
  if (!job->thread) {
    Mix_SetError("No thread to load the music on (%s)", SDL_GetError());
    delete job;
    return false;
  }
  running_job = job;
  return true;
}

bool music_load_running() { return running_job != nullptr; }

loaded_piece finish_music_load(bool wait) {
  music_job* job = running_job;
  if (!job || (!wait && !SDL_AtomicGet(&job->done))) return {-1, nullptr};
  SDL_WaitThread(job->thread, nullptr);
  running_job = nullptr;
  loaded_piece piece = {job->current ? job->id : -1, job->current ? job->music : nullptr};
  if (!job->current && job->music) {
    if (const mixer_library* mix = loaded_mixer()) mix->free_music(job->music);
  } else if (job->music) {
    midi_music[job->id] = job->music;
    music_bytes[job->id] = std::move(job->bytes);
  } else {
    Mix_SetError("%s", job->error);
  }
  delete job;
  return piece;
}

Mix_Chunk* load_sound(int id) {
  int size = 0;
  std::unique_ptr<char[]> bytes = read_content_file(audio_file_paths[id], sound_file_limit, size);
  return bytes ? load_sound_bytes(bytes.get(), size) : nullptr;
}

namespace {

Mix_Chunk* sound_chunks[audio_id_count] = {};

}  // namespace

Mix_Chunk* kept_sound(int id) {
  if (sound_chunks[id]) return sound_chunks[id];
  log_app_event(TRACE, AUDIO, 2, 0, "Loading sound (%i)\n", id);
  sound_chunks[id] = load_sound(id);
  return sound_chunks[id];
}

void release_kept_sounds() {
  const mixer_library* mix = loaded_mixer();
  for (Mix_Chunk*& chunk : sound_chunks) {
    if (chunk && mix) mix->free_chunk(chunk);
    chunk = nullptr;
  }
}

Mix_Chunk* load_sound_bytes(const char* data, int size) {
  if (!riff_chunks_fit(reinterpret_cast<const unsigned char*>(data), size)) {
    Mix_SetError("Not a whole WAV file");
    return nullptr;
  }
  const mixer_library* mix = load_mixer();
  return mix ? mix->load_wav_rw(SDL_RWFromConstMem(data, size), SDL_TRUE) : nullptr;
}

// A piece is made on the loading thread, in that thread's own heap: its freed pages stay resident
// until the heaps are trimmed.
void release_music_but(const Mix_Music* kept) {
  const mixer_library* mix = loaded_mixer();
  bool freed = false;
  for (int id = 0; id < audio_id_count; ++id) {
    if (midi_music[id] == kept) continue;
    if (midi_music[id] && mix) mix->free_music(midi_music[id]);
    freed |= midi_music[id] != nullptr;
    midi_music[id] = nullptr;
    music_bytes[id].reset();
  }
  if (freed) malloc_trim(0);
}

void release_loaded_music() {
  if (const mixer_library* mix = loaded_mixer()) mix->halt_music();
  release_music_but(nullptr);
  if (running_job) running_job->current = false;
}

