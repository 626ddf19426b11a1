/*
 * Plays background music and sound effects through SDL_mixer, reading both from content files
 * named by a table of ids. One array of paths serves both kinds; music is loaded once per id,
 * deciphered in memory and kept until the mixer closes, while a sound is loaded anew for its
 * channel at each accepted play. init_audio must run first, since it builds the paths and opens
 * the mixer. After that update, called with the frames passed, moves the music volume towards its
 * target and forgets sounds that have ended. The current ids, masks and volumes are static state
 * shared by these calls.
 */
#include "audio.h"

#include <cstring>
#include <vector>

#include "norvane/file_formats/ciphers.h"
#include "norvane/include/nvl_path.h"
#include "norvane/os/fault_log.h"
#include "norvane/os/storage.h"
#include "globals.h"

// Each entry is null or an owned new[] string, replaced when init_sound_library runs again.
const char* audio_file_paths[audio_id_count] = {};
// Filled on first play; a null entry means the piece is not loaded.
Mix_Music* midi_music[audio_id_count] = {};
int paused_music = 0;
char paused_mask = 0;

int audio::_volume = 0;
int audio::_target_volume = 0;
Mix_Music* audio::_music = nullptr;
int audio::_music_id = 0;
char audio::_music_mask = 0;
Mix_Chunk* audio::_chunk[sound_channel_count] = {};
int audio::_sound_id[sound_channel_count] = {};
char audio::_sound_mask[sound_channel_count] = {};

namespace {

// The deciphered bytes of each loaded piece: the mixer may read them for as long as the music lives.
std::vector<char> music_bytes[audio_id_count];

const char* mix_error() { return Mix_GetError(); }

int settings_volume() { return cache._volume; }

// The player's setting is the ceiling: with a setting of 80, 100 becomes 80 and -5 becomes 0.
int limit_volume(int volume) {
  if (volume < 0) return 0;
  return volume > settings_volume() ? settings_volume() : volume;
}

// An id in range may still have no file, so callers also have to cope with a null path.
bool valid_id(int id) { return id >= 0 && id < audio_id_count; }

// Nothing may touch the mixer's channels while it is closed.
bool mixer_open() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

// Playback stops first, and each piece is freed before its bytes, because the music object reads
// from that buffer.
void free_loaded_music() {
  Mix_HaltMusic();
  for (int id = 0; id < audio_id_count; ++id) {
    if (midi_music[id]) Mix_FreeMusic(midi_music[id]);
    midi_music[id] = nullptr;
    music_bytes[id] = {};
  }
  // The current piece was one of those just freed, so the pointer must not outlive them. _music_id
  // is left as it was.
  audio::_music = nullptr;
}

// Pieces and sounds are converted for the format they were loaded under, so a reopened mixer starts
// from nothing.
void close_mixer() {
  // Chunks and music are released while the mixer is still open. The loop below then closes once
  // per successful open, as SDL_mixer counts them.
  audio::clear_sound();
  free_loaded_music();
  while (mixer_open()) Mix_CloseAudio();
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

// A step never passes the target, so any frame count lands exactly on it.
int glide(int volume, int target, int step) {
  // With volume 10, target 12 and step 5 the gap of 2 is below the step, so the result is 12 and
  // not 15. A zero or negative step changes nothing.
  if (step <= 0 || volume == target) return volume;
  if (volume < target) return target - volume < step ? target : volume + step;
  return volume - target < step ? target : volume - step;
}

// The folder prefix alone decides the kind, and with it the file extension.
bool is_music_name(const char* name) { return std::strncmp(name, "music/", 6) == 0; }

}  // namespace

void init_sound_library() {
  // Old strings are released first so a second initialisation does not leak them; delete[] on null
  // does nothing. Ids missing from the table stay null.
  for (const char*& path : audio_file_paths) {
    delete[] path;
    path = nullptr;
  }
  for (const audio_file& file : audio_files)
    audio_file_paths[file.id] = make_audio_filepath(file.name, is_music_name(file.name) ? ".dif" : ".abs");
}

// Returns a new[] string that the caller owns. The extension is fixed after the path is
// enciphered, so it stays readable in the result.
char* make_audio_filepath(const char* name, const char* extension) {
  char path[nvl::path::capacity];
  nvl::path::encrypt_path(path, system_storage::make_system_path(system_storage::get_content_directory(), name));
  nvl::path::fix_extension(path, extension);
  char* text = new char[std::strlen(path) + 1];
  std::strcpy(text, path);
  return text;
}

void audio::init_audio(int channels) {
  log_app_event(0, 2, 0, 0, "Initializing audio\n");
  _target_volume = _volume = settings_volume();
  init_sound_library();

  log_app_event(0, 2, 0, 1, "Opening mixer\n");
  // Reopened for a new channel count, the mixer picks up the piece that was playing.
  const bool reopening = mixer_open();
  // Kept in locals because play_music overwrites the static id and mask during the replay below.
  const int replay_id = _music_id;
  const char replay_mask = _music_mask;
  close_mixer();
  if (Mix_OpenAudio(44100, AUDIO_S16LSB, channels, 1024) != 0) {
    log_app_event(2, 2, 0, 2, "Mixer could not be open! (%s)\n", mix_error());
    return;
  }
  log_app_event(0, 2, 0, 1, "Initializing MIDI library\n");
  if ((Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) == 0) {
    log_app_event(2, 2, 0, 3, "Failed initializing MIDI library (%s)\n", mix_error());
    return;
  }
  log_app_event(0, 2, 0, 4, "MIDI library initialization successful\n");
  for (int channel : {2, 0, 1}) Mix_Volume(channel, MIX_MAX_VOLUME);
  log_app_event(0, 2, 0, 5, "Audio initialization successful\n");
  if (reopening) {
    // play_music ignores a request for the current id, so the id is set to one that no piece has
    // before asking for the same piece again.
    _music_id = -1;
    play_music(replay_id, replay_mask);
  }
}

void audio::play_music(int id, char mask) {
  // Asking for the piece already current leaves it running, and the new mask is ignored.
  if (id == _music_id || !valid_id(id) || !mixer_open()) return;
  const int previous_id = _music_id;
  const char previous_mask = _music_mask;
  _music_id = id;
  _music_mask = mask;
  // A fade-in starts from silence and keeps the existing target, which update then climbs to.
  // Otherwise the volume moves from where it stands towards the player's setting.
  if (mask & music_fade_in)
    _volume = 0;
  else
    _target_volume = settings_volume();

  Mix_Music* music = midi_music[id] ? midi_music[id] : load_midi(id);
  if (!music) {
    log_app_event(1, 2, 4, 0, "Failed playing music (%s)\n", mix_error());
    // The previous piece plays on, and the next call for this id tries its file again.
    _music_id = previous_id;
    _music_mask = previous_mask;
    return;
  }
  _music = music;
  // For music, -1 repeats without end and 1 plays once.
  Mix_PlayMusic(_music, (mask & music_loop) ? -1 : 1);
}

Mix_Music* load_midi(int id) {
  // A failed load stores null, so the slot still counts as not loaded.
  midi_music[id] = load_music(id);
  return midi_music[id];
}

// Deciphers in place and does not copy, so data must outlive the returned music. SDL_TRUE hands
// over only the stream wrapper, not the buffer.
Mix_Music* load_music_bytes(char* data, int size) {
  advanced_xor_encrypt_decrypt(data, size);
  return Mix_LoadMUS_RW(SDL_RWFromConstMem(data, size), SDL_TRUE);
}

// The deciphered bytes go to the mixer straight from memory: nothing is written beside the content.
Mix_Music* load_music(int id) {
  log_app_event(0, 2, 3, 0, "Loading music (%i)\n", id);
  const char* path = audio_file_paths[id];
  const long long file_size = path ? system_storage::get_file_size(path) : 0;
  int size = 0;
  std::vector<char> bytes;
  // A missing, empty or oversized file is never read; size stays 0 and it takes the same failure
  // path as a read error.
  if (file_size > 0 && file_size <= music_file_limit) {
    bytes.resize(static_cast<size_t>(file_size) + 1);
    if (system_storage::open_binary_file(bytes.data(), static_cast<int>(bytes.size()), path, size) != 0) size = 0;
  }
  if (size <= 0) {
    log_app_event(1, 2, 3, 1, "Failed loading music (%s)\n", mix_error());
    return nullptr;
  }
  Mix_Music* music = load_music_bytes(bytes.data(), size);
  // Moving a vector keeps its heap buffer, so the address the mixer holds stays valid. If loading
  // failed, the bytes go when this function returns.
  if (music) music_bytes[id] = std::move(bytes);
  return music;
}

void audio::play_sound(int channel, int id, char mask) {
  if (channel < 0 || channel >= sound_channel_count || !valid_id(id) || !audio_file_paths[id]) return;
  // A priority sound holds its channel against ordinary ones until it ends or is cleared; another
  // priority sound may replace it.
  if (!(mask & sound_priority) && (_sound_mask[channel] & sound_priority)) return;
  if (!(mask & sound_restart) && _sound_id[channel] == id) return;
  if (!mixer_open()) return;

  _sound_mask[channel] = mask;
  // SDL_mixer halts a channel still playing the chunk being freed, so the old sound is cut off
  // here.
  if (_chunk[channel]) Mix_FreeChunk(_chunk[channel]);
  log_app_event(0, 2, 2, 0, "Loading sound (%i)\n", id);
  _sound_id[channel] = id;
  _chunk[channel] = Mix_LoadWAV(audio_file_paths[id]);
  // The id and mask stay recorded after a failed load until update finds the channel silent and
  // resets them.
  if (!_chunk[channel]) {
    log_app_event(1, 2, 2, 1, "Failed loading sound (%s)\n", mix_error());
    return;
  }
  // For channels, unlike music, 0 repeats means play once; the final -1 sets no time limit.
  Mix_PlayChannelTimed(channel, _chunk[channel], (mask & sound_loop) ? -1 : 0, -1);
}

// -1 leaves that value unchanged, so either one can be set alone.
void audio::set_volume(int volume, int target) {
  if (volume != -1) _volume = limit_volume(volume);
  if (target != -1) _target_volume = limit_volume(target);
}

// Silence is piece 0 played once, not a halted mixer.
void audio::clear_music() { play_music(0, 0); }

void audio::clear_sound() {
  for (int channel = 0; channel < sound_channel_count; ++channel) {
    _sound_id[channel] = 0;
    _sound_mask[channel] = 0;
    if (_chunk[channel]) Mix_FreeChunk(_chunk[channel]);
    _chunk[channel] = nullptr;
  }
}

void audio::pause_music() {
  // Saved before clear_music overwrites both. The position is not kept, so resuming starts the
  // piece from its beginning.
  paused_music = _music_id;
  paused_mask = _music_mask;
  clear_music();
}

void audio::resume_music() {
  play_music(paused_music, paused_mask);
  paused_music = 0;
  paused_mask = 0;
}

void audio::update(int delta_frames) {
  // The volume moves one unit per frame, so 0 to 60 takes 60 frames. Limiting again here makes a
  // lowered setting take effect at the next update.
  _volume = limit_volume(glide(_volume, _target_volume, delta_frames));
  if (!mixer_open()) return;
  Mix_VolumeMusic(_volume);
  for (int channel = 0; channel < sound_channel_count; ++channel)
    if (!Mix_Playing(channel)) {
      // Clearing the mask opens the channel to ordinary sounds again. The finished chunk stays
      // loaded until the next play or clear_sound.
      _sound_mask[channel] = 0;
      _sound_id[channel] = 0;
    }
}

void audio::destroy() {
  log_app_event(0, 2, 1, 0, "Cleaning up audio components\n");
  // Loaded pieces must be freed before Mix_Quit unloads the decoders they use.
  close_mixer();
  Mix_Quit();
}
