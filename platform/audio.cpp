#include "platform/audio.h"

#include <SDL.h>

#include <cstdio>
#include <initializer_list>

#include "platform/globals.h"
#include "platform/mixer_library.h"
#include "norvane/core/nvl_str.h"
#include "norvane/os/fault_log.h"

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
bool audio::_awaiting_mixer = false;
int audio::_rested_channels = 0;

namespace {

int settings_volume() { return cache._volume; }

int limit_volume(int volume) {
  if (volume < 0) return 0;
  return volume > settings_volume() ? settings_volume() : volume;
}

bool valid_id(int id) { return id >= 0 && id < audio_id_count; }

// Set when destroy found a piece loading: the library stays open under the load, but closed to the
// game; the next init_audio or destroy closes it once the load has ended.
bool mixer_left_to_a_load = false;

bool library_open() {
  const mixer_library* mix = loaded_mixer();
  return mix && mix->query_spec(nullptr, nullptr, nullptr) != 0;
}

// Nothing may touch the mixer's channels while it is closed (or its library not yet loaded).
bool mixer_open() { return !mixer_left_to_a_load && library_open(); }

// The piece that plays (it plays on when the one asked for fails), and whether the piece asked for
// waits for its load.
int playing_id = 0;
char playing_mask = 0;
bool piece_awaited = false;

void forget_playing_piece() {
  audio::_music = nullptr;
  playing_id = 0;
  playing_mask = 0;
  piece_awaited = false;
}

// Pieces and sounds are converted for the format they were loaded under, so a reopened mixer starts
// from nothing. Opening and closing change the library's state that a load reads, so closing waits for
// a running load (its piece is freed).
void close_mixer() {
  audio::clear_sound();
  release_kept_sounds();
  release_loaded_music();
  forget_playing_piece();
  finish_music_load(true);
  mixer_left_to_a_load = false;
  while (library_open()) loaded_mixer()->close_audio();
}

void start_piece(Mix_Music* music) {
  audio::_music = music;
  playing_id = audio::_music_id;
  playing_mask = audio::_music_mask;
  piece_awaited = false;
  if (loaded_mixer()->play_music(music, (audio::_music_mask & music_loop) ? -1 : 1) != 0)
    log_app_event(WARNING, AUDIO, 4, 0, "Failed playing music (%s)\n", get_mix_error());
  release_music_but(music);
}

// The piece asked for failed: the previous one plays on, and the next call for this id tries its file
// again.
void fall_back(int id, char mask) {
  log_app_event(WARNING, AUDIO, 4, 0, "Failed playing music (%s)\n", get_mix_error());
  audio::_music_id = id;
  audio::_music_mask = mask;
  piece_awaited = false;
}

// Starts the piece asked for when it is loaded. Otherwise it loads on its own thread, after the load
// that runs if any, and update starts it then. False when its file cannot be read.
bool start_or_load() {
  if (Mix_Music* music = midi_music[audio::_music_id]) {
    start_piece(music);
    return true;
  }
  piece_awaited = true;
  return music_load_running() || start_music_load(audio::_music_id);
}

// A load that ended starts its piece when that is still the one asked for; any other is freed, and
// loads again when asked for.
void take_loaded_music() {
  const loaded_piece piece = finish_music_load(false);
  if (piece_awaited && ((piece.id == audio::_music_id && !piece.music) || !start_or_load()))
    fall_back(playing_id, playing_mask);
  if (piece.id >= 0) release_music_but(audio::_music);
}

void ignore_alsa_line(const char*, int, const char*, int, const char*, ...) {}

// SDL's ALSA driver probes the default device; on a machine without one the ALSA library prints eight
// lines of its own before SDL gives up, and the failure reaches the player in our one "No sound device"
// line with SDL's error. ALSA's lines go nowhere: its library, loaded here once for the run as SDL loads
// it, takes a handler that drops them. Where the library is missing there is nothing to quiet.
void quiet_alsa() {
  using line_handler = void (*)(const char*, int, const char*, int, const char*, ...);
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = SDL_LoadObject("libasound.so.2");
  auto set_handler =
      alsa ? reinterpret_cast<int (*)(line_handler)>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler")) : nullptr;
  if (set_handler) set_handler(ignore_alsa_line);
  SDL_ClearError();  // a missing library is nothing to report
}

// The mixer on SDL's audio driver of choice (SDL_AUDIODRIVER, or the first that starts).
bool open_mixer(int channels) {
  quiet_alsa();
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  return loaded_mixer()->open_audio(44100, AUDIO_S16LSB, channels, 1024) == 0;
}

// A machine without a usable sound device still plays the game: SDL's dummy driver takes the
// mixer's output for the rest of the run.
bool open_silent_mixer(int channels) {
  while (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  return open_mixer(channels);
}

bool anything_asked() {
  if (audio::_music_id != 0) return true;
  for (int id : audio::_sound_id)
    if (id != 0) return true;
  return false;
}

// A step never passes the target, so any frame count lands exactly on it.
int glide(int volume, int target, int step) {
  if (step <= 0 || volume == target) return volume;
  if (volume < target) return target - volume < step ? target : volume + step;
  return volume - target < step ? target : volume - step;
}

}  // namespace

void audio::init_audio(int channels) {
  log_app_event(TRACE, AUDIO, 0, 0, "Initializing audio\n");
  reset_volume();
  _rested_channels = 0;
  init_sound_library();

  log_app_event(TRACE, AUDIO, 0, 1, "Opening mixer\n");
  // Reopened for a new channel count, the mixer picks up the piece that was playing; opened for the
  // first time, it starts what was asked of it while it was awaited. Silence is no piece: replaying
  // id 0 would load the silent one and hold back the next piece behind its load.
  const bool reopening = mixer_open();
  const bool awaited = _awaiting_mixer;
  _awaiting_mixer = false;
  const int replay_id = _music_id;
  const char replay_mask = _music_mask;
  int waiting_id[sound_channel_count] = {};
  char waiting_mask[sound_channel_count] = {};
  for (int channel = 0; awaited && channel < sound_channel_count; ++channel) {
    waiting_id[channel] = _sound_id[channel];
    waiting_mask[channel] = _sound_mask[channel];
  }
  close_mixer();
  if (!load_mixer()) {
    std::printf("ERROR\tNo sound library (%s); playing without sound\n", get_mix_error());
    log_app_event(WARNING, AUDIO, 0, 2, "No sound library, playing silent (%s)\n", get_mix_error());
    return;
  }
  // A machine without a sound device is not at fault: the game plays silent, and says so without
  // ERROR (the fault log keeps the warning for whoever asks why there is no sound).
  if (!open_mixer(channels)) {
    std::printf("No sound device (%s); playing without sound\n", get_mix_error());
    log_app_event(WARNING, AUDIO, 0, 2, "No sound device, playing silent (%s)\n", get_mix_error());
    if (!open_silent_mixer(channels)) {
      log_app_event(CRITICAL_ERROR, AUDIO, 0, 2, "Mixer could not be open! (%s)\n", get_mix_error());
      return;
    }
  }
  log_app_event(TRACE, AUDIO, 0, 1, "Initializing MIDI library\n");
  const mixer_library* mix = loaded_mixer();
  if ((mix->init(MIX_INIT_MID) & MIX_INIT_MID) == 0) {
    log_app_event(CRITICAL_ERROR, AUDIO, 0, 3, "Failed initializing MIDI library (%s)\n", get_mix_error());
    return;
  }
  log_app_event(TRACE, AUDIO, 0, 4, "MIDI library initialization successful\n");
  for (int channel : {2, 0, 1}) mix->volume(channel, MIX_MAX_VOLUME);
  log_app_event(TRACE, AUDIO, 0, 5, "Audio initialization successful\n");
  if (replay_id != 0 && (reopening || awaited)) {
    _music_id = -1;
    play_music(replay_id, replay_mask);
  }
  for (int channel = 0; channel < sound_channel_count; ++channel)
    if (waiting_id[channel]) play_sound(channel, waiting_id[channel], waiting_mask[channel]);
}

void audio::play_music(int id, char mask) {
  if (id == _music_id || !valid_id(id)) return;
  const bool open = mixer_open();
  if (!open && !_awaiting_mixer) return;
  const int previous_id = _music_id;
  const char previous_mask = _music_mask;
  _music_id = id;
  _music_mask = mask;
  if (mask & music_fade_in)
    _volume = 0;
  else
    _target_volume = settings_volume();
  if (!open) return;  // noted: the mixer starts it when it opens

  if (!start_or_load()) fall_back(previous_id, previous_mask);
}

void audio::play_sound(int channel, int id, char mask) {
  if (channel < 0 || channel >= sound_channel_count || !valid_id(id) || !audio_file_paths[id]) return;
  if (!(mask & sound_priority) && (_sound_mask[channel] & sound_priority)) return;
  if (!(mask & sound_restart) && _sound_id[channel] == id) return;
  const bool open = mixer_open();
  if (!open && !_awaiting_mixer) return;

  _sound_mask[channel] = mask;
  if (!open) {
    _sound_id[channel] = id;  // noted: the mixer starts it when it opens
    return;
  }
  const mixer_library* mix = loaded_mixer();
  if (_chunk[channel]) mix->halt_channel(channel);
  _sound_id[channel] = id;
  _chunk[channel] = kept_sound(id);
  if (!_chunk[channel]) {
    log_app_event(WARNING, AUDIO, 2, 1, "Failed loading sound (%s)\n", get_mix_error());
    return;
  }
  mix->play_channel_timed(channel, _chunk[channel], (mask & sound_loop) ? -1 : 0, -1);
}

void audio::set_volume(int volume, int target) {
  if (volume != -1) _volume = limit_volume(volume);
  if (target != -1) _target_volume = limit_volume(target);
}

void audio::reset_volume() { _target_volume = _volume = settings_volume(); }

// Silence needs no piece: stopping halts what plays rather than loading the silent one, whose load
// would start a synthesizer for nothing.
void audio::clear_music() {
  if (_music_id == 0) return;
  _music_id = 0;
  _music_mask = 0;
  forget_playing_piece();
  if (!mixer_open()) return;
  loaded_mixer()->halt_music();
  release_music_but(nullptr);
}

void audio::clear_sound() {
  const mixer_library* mix = loaded_mixer();
  for (int channel = 0; channel < sound_channel_count; ++channel) {
    _sound_id[channel] = 0;
    _sound_mask[channel] = 0;
    if (_chunk[channel] && mix) mix->halt_channel(channel);
    _chunk[channel] = nullptr;
  }
}

void audio::pause_music() {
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
  if (_rested_channels != 0 && anything_asked()) init_audio(_rested_channels);
  // The glide waits for a piece that loads, so that a fade starts with its piece.
  _volume = limit_volume(piece_awaited ? _volume : glide(_volume, _target_volume, delta_frames));
  if (!mixer_open()) return;
  take_loaded_music();
  const mixer_library* mix = loaded_mixer();
  mix->volume_music(_volume);
  for (int channel = 0; channel < sound_channel_count; ++channel)
    if (!mix->playing(channel)) {
      _sound_mask[channel] = 0;
      _sound_id[channel] = 0;
    }
}

void audio::rest() {
  int channels = 0;
  if (!mixer_open() || anything_asked() || music_load_running() ||
      !loaded_mixer()->query_spec(nullptr, nullptr, &channels))
    return;
  log_app_event(TRACE, AUDIO, 1, 1, "Mixer resting until asked\n");
  close_mixer();
  _awaiting_mixer = true;
  _rested_channels = channels;
}

void audio::destroy() {
  log_app_event(TRACE, AUDIO, 1, 0, "Cleaning up audio components\n");
  _awaiting_mixer = false;
  _rested_channels = 0;
  finish_music_load(false);
  // Exit does not wait for a piece that loads: the library is left open under the load, silent.
  if (music_load_running()) {
    clear_sound();
    release_kept_sounds();
    release_loaded_music();
    forget_playing_piece();
    mixer_left_to_a_load = true;
    return;
  }
  close_mixer();
  if (const mixer_library* mix = loaded_mixer()) mix->quit();
}

const char* get_mix_error() {
  static char out[256];
  std::snprintf(out, sizeof out, "%s", Mix_GetError());
  for (char& c : out) c = nvl::str::to_upper(c);
  return out;
}
