#pragma once
#include <SDL_mixer.h>

// One piece of MIDI music on the music channel and up to three WAV sounds, each on its own sound
// channel, all named by ids 0..100 that index one table of content files. The music volume glides
// one step a frame toward its target; the settings volume is the ceiling.

inline constexpr int audio_id_count = 101;
inline constexpr int sound_channel_count = 3;
inline constexpr int music_file_limit = 800 * 1024 * 1024;
inline constexpr int sound_file_limit = 16 * 1024 * 1024;

// Music masks.
inline constexpr char music_fade_in = 0x02;
inline constexpr char music_loop = 0x04;
// Sound masks.
inline constexpr char sound_loop = 0x04;
inline constexpr char sound_restart = 0x08;
inline constexpr char sound_priority = 0x10;

extern const char* audio_file_paths[audio_id_count];  // null for ids without a file
extern Mix_Music* midi_music[audio_id_count];         // the loaded pieces: the one playing, and one just loaded
extern int paused_music;
extern char paused_mask;

class audio {
 public:
  static int _volume;
  static int _target_volume;
  static Mix_Music* _music;
  static int _music_id;
  static char _music_mask;
  static Mix_Chunk* _chunk[sound_channel_count];
  static int _sound_id[sound_channel_count];
  static char _sound_mask[sound_channel_count];
  // While set, music and sounds asked for before the mixer first opens are noted, and init_audio
  // starts them; otherwise a closed mixer plays nothing. init_audio and destroy clear it.
  static bool _awaiting_mixer;
  // The channels of a mixer that rest() closed, 0 when it did not: the first music or sound asked
  // for after it opens the mixer again in that frame's update.
  static int _rested_channels;

  static void init_audio(int channels);
  // A piece not loaded before plays on from the frame its load ends; until then the previous one plays on.
  static void play_music(int id, char mask);
  static void play_sound(int channel, int id, char mask);
  static void set_volume(int volume, int target);
  // The volume and its target at the setting, as the mixer opens them: the volume at rest, where
  // every session's first piece starts.
  static void reset_volume();
  static void clear_music();
  static void clear_sound();
  static void pause_music();
  static void resume_music();
  // Also opens a rested mixer once something is asked of it, and starts the piece asked for once loaded.
  static void update(int delta_frames);
  // Closes the mixer while nothing plays, so that no mixing thread wakes to mix silence (as on the
  // log-in screen), and awaits it again.
  static void rest();
  // Does not wait for a piece that loads: the mixer is then closed to the game, and the next
  // init_audio or destroy closes the library once the load has ended.
  static void destroy();
};

void init_sound_library();
// A new text (free it with delete[]): the content path of name, enciphered, with the extension given.
char* make_audio_filepath(const char* name, const char* extension);
// Deciphers size bytes of a music file in place; true when they then hold a whole MIDI file, every
// chunk within the bytes, which is what the mixer is given.
bool decipher_music_bytes(char* data, int size);
// Deciphers size bytes of a music file in place and hands them to the mixer; the bytes must live as
// long as the music. Null when they are not a whole MIDI file or the mixer refuses them.
Mix_Music* load_music_bytes(char* data, int size);
// The sound of an id, read afresh; null when the file is missing or not a whole WAV file.
Mix_Chunk* load_sound(int id);
// The sound of an id, read and decoded by its first play and kept while the mixer stays open: a
// menu's sound may be asked for many times a frame. Null when it cannot be loaded (tried again the
// next time).
Mix_Chunk* kept_sound(int id);
// Frees every kept sound; sounds are converted for the format they were loaded under.
void release_kept_sounds();
Mix_Chunk* load_sound_bytes(const char* data, int size);
// Frees every loaded piece; the next play of an id loads its file again. A piece still loading is freed
// when its load is collected.
void release_loaded_music();
// Frees every loaded piece but kept (null: every one), which must not be halted. Each piece holds a
// synthesizer with its own copy of the sound font, several MiB, so only the piece playing is kept.
void release_music_but(const Mix_Music* kept);

// The synthesizer reads its sound font for every piece it loads, which would hold a frame for a second
// or more: play_music loads pieces on a thread of their own, one at a time, and update collects them.
struct loaded_piece {
  int id;             // -1: no load ended, or its piece belonged to a released mixer and is freed
  Mix_Music* music;   // null when the load failed; the mixer's error then says why
};
// Reads the file of id and starts loading its piece; false, with the mixer's error set, when the file
// cannot be read (a warning event) or a load already runs.
bool start_music_load(int id);
// True from the start of a load until finish_music_load collects it.
bool music_load_running();
// Collects an ended load, or waits for the running one to end when wait is set; a loaded piece is
// kept in midi_music.
loaded_piece finish_music_load(bool wait);
// The mixer's last error, upper-cased, in a shared buffer.
const char* get_mix_error();
