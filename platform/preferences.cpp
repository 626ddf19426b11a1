/*
 * Turns three small text files into the global record and writes two of them back. Values are
 * picked out of a text by key; settings then pass through setters that force them into range,
 * while server values are applied only if they fit. The load order matters: the credentials step
 * depends on the remember flag that the settings step sets, and on scratch slots set up
 * beforehand. The border index selects the dialogue colours, which are held as a working set, a
 * default copy and a darker set.
 */
#include "platform/preferences.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/color_swap.h"
#include "platform/globals.h"
#include "norvane/file_formats/cipher_constants.h"
#include "norvane/core/nvl_mem.h"
#include "norvane/core/nvl_path.h"
#include "norvane/core/nvl_str.h"
#include "norvane/core/nvn_color_id.h"
#include "norvane/os/fault_log.h"
#include "norvane/os/storage.h"
#include "os/files.h"

const unsigned short white_text[4] = {NVN_COLOR_CHROMA_KEY, NVN_COLOR_CHROMA_KEY, NVN_COLOR_CHROMA_KEY,
                                      NVN_COLOR_WHITE};

namespace {

constexpr const char config_path[] = "config/config.ini";
constexpr const char server_path[] = "config/server.ini";
constexpr const char credentials_path[] = "hashed_credentials";

// The light and dark colour of each border style; black and white frame them.
constexpr int border_style_count = 7;
// The row number is the value saved as border_color, so reordering the rows would change the
// colours of choices already saved. Row 1, for example, is gold.
constexpr unsigned short border_styles[border_style_count][2] = {
    {NVN_COLOR_DIALOG_SILVER_1, NVN_COLOR_DIALOG_SILVER_2}, {NVN_COLOR_DIALOG_GOLD_1, NVN_COLOR_DIALOG_GOLD_2},
    {NVN_COLOR_DIALOG_RED_1, NVN_COLOR_DIALOG_RED_2},       {NVN_COLOR_DIALOG_GREEN_1, NVN_COLOR_DIALOG_GREEN_2},
    {NVN_COLOR_DIALOG_BLUE_1, NVN_COLOR_DIALOG_BLUE_2},     {NVN_COLOR_DIALOG_ORANGE_1, NVN_COLOR_DIALOG_ORANGE_2},
    {NVN_COLOR_DIALOG_PURPLE_1, NVN_COLOR_DIALOG_PURPLE_2},
};

// Working and default colours are set together, because color_swap_dialog later passes both to
// clrswp and they must belong to the same border.
void set_dialog_colors(const unsigned short colors[4]) {
  std::memcpy(cache._dialog_color, colors, sizeof cache._dialog_color);
  std::memcpy(cache._default_dialog_color, colors, sizeof cache._default_dialog_color);
}

// border indexes the table unchecked, so callers must bring it into 0..6 first.
void border_colors(unsigned short out[4], int border) {
  out[0] = NVN_COLOR_BLACK;
  out[1] = border_styles[border][0];
  out[2] = border_styles[border][1];
  out[3] = NVN_COLOR_WHITE;
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// 0 or 1; anything else is 0.
int flag(int v) { return v == 1 ? 1 : 0; }

const char* program_file(const char* name) {
  return system_storage::make_system_path(system_storage::get_program_directory(), name);
}

// Bad values in a settings file are reported and never applied.
void report_bad_value(const char* file, const char* key, const char* why) {
  std::printf("ERROR\t(%s) %s: %s, keeping the default.\n", file, key, why);
  log_app_event(WARNING, RESOURCE_MANAGER, 1, 0, "Bad value in settings file (%s)\n", key);
}

// Copies the quoted value of key into a field of size bytes when it is present and fits; otherwise
// the field keeps what it holds.
void take_text_value(char* field, int size, const char* text, const char* key, const char* file) {
  char value[config_text_size];
  // Emptied first, so strlen finds a terminator even if the lookup writes nothing.
  value[0] = 0;
  nvl::mem::get_attrib(value, text, key);
  const int len = nvl::str::strlen(value);
  if (len == 0) {
    report_bad_value(file, key, "missing");
  } else if (len >= size) {
    // The terminator needs a byte too: a port field of 5 bytes takes "1997" but refuses "10000".
    report_bad_value(file, key, "too long");
  } else {
    std::memcpy(field, value, len + 1);
  }
}

// A decimal number of at most 32 bits; false for anything else.
bool parse_u32(const char* text, unsigned int& out) {
  // Wider than the result, so one more digit cannot overflow before the limit is tested: v is at
  // most 0xFFFFFFFF when it is multiplied by 10. 4294967295 passes, while 4294967296 fails on its
  // last digit. A sign or a space fails as well, and out is written only on success.
  unsigned long long v = 0;
  if (!*text) return false;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + unsigned(*p - '0');
    if (v > 0xFFFFFFFFull) return false;
  }
  out = unsigned(v);
  return true;
}

void take_startup_key(const char* text) {
  char value[config_text_size];
  const char* found = nvl::mem::get_attrib(value, text, "password_startup_key");
  if (!*found) return;  // the built-in key stays
  // parse_u32 leaves the key untouched when it fails, so a bad value needs no restoring here.
  if (!parse_u32(found, cache._startup_key)) report_bad_value(server_path, "password_startup_key", "not a number");
}

// The keys of the settings file; a line that begins with none of them is not read.
constexpr const char* setting_keys[] = {
    "text_speed", "language", "screen_mode", "pixel_size", "controller", "border_color", "sound_channels",
    "volume", "enable_hashed_credentials", "generate_trace_file", "restore_defaults"};

bool has_setting_line(const char* text) {
  char value[config_text_size];
  // The returned pointer is compared, not the characters: getting the buffer itself back is what
  // counts as a found key.
  for (const char* key : setting_keys)
    if (nvl::mem::get_attrib(value, text, key) == value) return true;
  return false;
}

// A settings file read as missing: every setting then reads as 0 and is brought into its range.
void report_missing_settings(const char* path, const char* why) {
  std::printf("ERROR\t(load_config_file) %s %s: every setting reads as 0, brought into its range.\n", path, why);
  log_app_event(WARNING, RESOURCE_MANAGER, 1, 2, "Settings file read as missing\n");
}

// Reads a whole settings text. 0 when read, else the error number after the storage's ERROR line. A
// missing file reads as empty without a line: it is the credentials' state until the first log-in is
// remembered, and the acceptance of that log-in writes it.
int read_text_file(char* buf, const char* name) {
  int size = 0;
  buf[0] = 0;
  char path[nvl::path::capacity];
  std::snprintf(path, sizeof path, "%s", program_file(name));
  bool is_dir = false;
  // Asked before opening, so that the ordinary case of no file yet does not reach the storage call
  // and its ERROR line.
  if (os::path_status(path, is_dir) == ENOENT) return 0;
  const int err = system_storage::open_binary_file(buf, config_text_size, path, size);
  // The file can still disappear between the check and the open; that counts as empty too.
  if (err == ENOENT) return 0;
  // A failed read may have left part of the file in buf, so it is emptied for the caller.
  if (err) buf[0] = 0;
  return err;
}

}  // namespace

// Fills its own fields through border_colors and not through the setters, which act on the global
// cache instead of the object being built. The strings and the colour table are compile-time
// constants, so they are ready whenever a global of this type is constructed.
_cache_::_cache_() {
  std::memcpy(_server_addr, default_server_addr, sizeof default_server_addr);
  // The copy includes the terminator: four digits and a zero fill the 5-byte field exactly.
  std::memcpy(_tcp_port, default_tcp_port, sizeof default_tcp_port);
  std::memcpy(_udp_port, default_udp_port, sizeof default_udp_port);
  _startup_key = NVL_STARTUP_KEY_DEFAULT;
  unsigned short silver[4];
  border_colors(silver, 0);
  std::memcpy(_dialog_color, silver, sizeof silver);
  std::memcpy(_default_dialog_color, silver, sizeof silver);
  const unsigned short dark[4] = {silver[0], silver[0], silver[1], silver[2]};
  std::memcpy(_dialog_color_dark, dark, sizeof dark);
}

// Out-of-range numbers go to the nearest end, so text speed 7 becomes 2. On/off settings fall back
// to 0 instead, so language 7 becomes 0.
void set_text_speed(int speed) { cache._text_speed = clamp(speed, 0, 2); }
void set_language(int language) { cache._language = flag(language); }
void set_window_mode(int mode) { cache._window_mode = flag(mode); }
void set_pixel_size(int size) { cache._pixel_size = clamp(size, 1, 6); }
void set_controller(int controller) { cache._controller = flag(controller); }
void set_audio_mode(int channels) { cache._sound_channels = channels == 1 ? 1 : 2; }
void set_volume(int volume) { cache._volume = clamp(volume, 0, 128); }
void set_remember_login(int remember) { cache._remember_login = remember == 1; }
// This value lives in troubleshoot_enabled, outside cache, and make_config_text reads it from
// there.
void set_enable_crash_reports(int enabled) { troubleshoot_enabled = flag(enabled); }
void set_restore_defaults(int restore) { cache._restore_defaults = restore == 1; }

void set_border_color(int border) {
  // An unknown index falls back to style 0 and not to the nearest one: 9 gives 0 here, but 6 in
  // set_dialog_color.
  cache._border_color = border >= 0 && border < border_style_count ? border : 0;
  unsigned short colors[4];
  border_colors(colors, cache._border_color);
  set_dialog_colors(colors);
}

// colors must point to four values, each cut to 16 bits. Only the index reaches the settings file,
// so after the next load the colours come from the table row and not from what was passed here.
void set_dialog_color(const int* colors, int border) {
  cache._border_color = clamp(border, 0, border_style_count - 1);
  const unsigned short c[4] = {static_cast<unsigned short>(colors[0]), static_cast<unsigned short>(colors[1]),
                               static_cast<unsigned short>(colors[2]), static_cast<unsigned short>(colors[3])};
  set_dialog_colors(c);
  update_darken_dialog_colors();
}

void color_swap_dialog(int level) {
  cache._color_swap = level;
  clrswp(level, cache._dialog_color, cache._default_dialog_color);
  // The dark set is derived from the working colours, so it has to follow the swap.
  update_darken_dialog_colors();
}

void update_darken_dialog_colors() {
  const unsigned short* c = cache._dialog_color;
  // Moves the colours two places towards black: black, silver 1, silver 2, white becomes black,
  // black, black, silver 1.
  const unsigned short dark[4] = {c[0], c[0], c[0], c[1]};
  std::memcpy(cache._dialog_color_dark, dark, sizeof dark);
}

// Changes the record only; the caller writes the file. The values are not all those of a fresh
// record: volume is 50 here against 128, and sound channels 2 against 1.
void factory_reset() {
  set_text_speed(1);
  set_window_mode(0);
  set_pixel_size(2);
  set_controller(0);
  set_language(0);
  set_audio_mode(2);
  set_volume(50);
  set_border_color(0);
  set_remember_login(0);
  set_enable_crash_reports(0);
  // Cleared so that the file written afterwards does not ask for another reset at the next load.
  set_restore_defaults(0);
}

// A value read as 0 does not always stay 0: pixel size becomes 1 and sound channels 2, while
// volume 0 is kept as silence.
void read_config_text(const char* text) {
  char buf[config_text_size];
  // One buffer serves every lookup, so each value is taken out as an int before the next call
  // reuses it.
  auto value = [&](const char* key) { return nvl::mem::get_int_attrib(buf, text, key); };
  const int text_speed = value("text_speed");
  const int language = value("language");
  const int screen_mode = value("screen_mode");
  const int pixel_size = value("pixel_size");
  const int controller = value("controller");
  const int border_color = value("border_color");
  const int sound_channels = value("sound_channels");
  const int volume = value("volume");
  const int remember = value("enable_hashed_credentials");
  const int trace_file = value("generate_trace_file");
  const int restore = value("restore_defaults");
  set_text_speed(text_speed);
  set_window_mode(screen_mode);
  set_pixel_size(pixel_size);
  set_controller(controller);
  set_language(language);
  set_audio_mode(sound_channels);
  set_volume(volume);
  set_border_color(border_color);
  set_remember_login(remember);
  set_enable_crash_reports(trace_file);
  set_restore_defaults(restore);
}

// A new setting has to be added here, in read_config_text and in setting_keys; a key absent from
// the last would not count when a file is checked for readable lines.
void make_config_text(char* out) {
  // The arguments must follow the order of the keys in the format, where restore_defaults comes
  // before generate_trace_file.
  std::snprintf(out, config_text_size,
                "text_speed \"%d\"\nlanguage \"%d\"\nscreen_mode \"%d\"\npixel_size \"%d\"\ncontroller \"%d\"\n"
                "border_color \"%d\"\nsound_channels \"%d\"\nvolume \"%d\"\nenable_hashed_credentials \"%d\"\n"
                "restore_defaults \"%d\"\ngenerate_trace_file \"%d\"\n",
                cache._text_speed, cache._language, cache._window_mode, cache._pixel_size, cache._controller,
                cache._border_color, cache._sound_channels, cache._volume, int(cache._remember_login),
                int(cache._restore_defaults), troubleshoot_enabled);
}

// The values are judged one by one, so a bad port does not stop a good address from being applied.
void read_server_text(const char* text) {
  take_text_value(cache._server_addr, sizeof cache._server_addr, text, "address", server_path);
  take_text_value(cache._tcp_port, sizeof cache._tcp_port, text, "tcp_port", server_path);
  take_text_value(cache._udp_port, sizeof cache._udp_port, text, "udp_port", server_path);
  take_startup_key(text);
}

void load_configuration_files() {
  load_server_file();
  load_config_file();
  load_hash_credentials_file();
}

void load_config_file() {
  char text[config_text_size];
  char path[nvl::path::capacity];
  // Copied so that the path named in the reports below does not depend on the returned pointer
  // staying unchanged through the storage call.
  std::snprintf(path, sizeof path, "%s", program_file(config_path));
  int size = 0;
  const int err = system_storage::open_binary_file(text, config_text_size, path, size);
  if (err == ENOENT) {
    report_missing_settings(path, "is missing");
    text[0] = 0;
  } else if (err) {
    return;  // unreadable or too large: the settings stay
  } else if (!has_setting_line(text)) {
    report_missing_settings(path, "has no readable setting line, so it is read as missing");
    text[0] = 0;
  }
  read_config_text(text);
  if (cache._restore_defaults) {
    // The values just read are replaced and the file is rewritten with restore_defaults "0", so
    // the request is carried out once.
    factory_reset();
    write_config_file();
  }
}

void write_config_file() {
  char text[config_text_size];
  make_config_text(text);
  system_storage::write_file(program_file(config_path), text);
}

void load_server_file() {
  char text[config_text_size];
  int size = 0;
  if (system_storage::open_binary_file(text, config_text_size, program_file(server_path), size) == 0) {
    read_server_text(text);
  } else {
    std::printf("ERROR\t(load_server_file) %s unreadable, using the built-in server settings.\n", server_path);
  }
  std::printf("server settings: \n");
  // Printed on success and failure alike, so the output shows the values in force, including those
  // kept after a bad line.
  std::printf("address: %s\n", cache._server_addr);
  std::printf("tcp_port: %s\n", cache._tcp_port);
  std::printf("udp_port: %s\n", cache._udp_port);
}

void load_hash_credentials_file() {
  if (!cache._scratch_pad) return;
  char* slot = cache._scratch_pad[0];
  // Emptied before the checks below, so that no earlier hash remains when remembering is off or
  // the file cannot be read.
  slot[0] = 0;
  if (!cache._remember_login) return;
  char text[config_text_size];
  if (read_text_file(text, credentials_path)) return;
  char hash[config_text_size];
  hash[0] = 0;
  nvl::mem::get_attrib(hash, text, "hash");
  const int len = nvl::str::strlen(hash);
  // A slot holds 31 characters and the terminator; a longer hash is refused whole, since a
  // shortened one would be a different hash.
  if (len >= scratch_slot_size) {
    report_bad_value(credentials_path, "hash", "too long");
    return;
  }
  std::memcpy(slot, hash, len + 1);
}

void write_hash_credentials_file(const char* hash) {
  if (!cache._remember_login) return;
  const int len = nvl::str::strlen(hash);
  // A hash the reader could not take back whole is not stored.
  if (len >= scratch_slot_size || std::strpbrk(hash, "\"\n")) {
    // A quote or a newline inside the hash would break the one-line quoted form that the loader
    // looks for.
    report_bad_value(credentials_path, "hash", "cannot be stored");
    return;
  }
  // The longest text fits: 6 characters before the hash, 31 of hash, 2 after it and the terminator
  // make 40 of the 48 bytes.
  char text[scratch_slot_size + 16];
  std::snprintf(text, sizeof text, "hash \"%s\"\n", hash);
  // Each write is synced to the disk: a file that already says the same is left alone.
  char stored[config_text_size];
  // The whole text is compared, so the same hash laid out differently is written again. A failed
  // read also leads to a write.
  if (read_text_file(stored, credentials_path) == 0 && std::strcmp(stored, text) == 0) return;
  system_storage::write_file(program_file(credentials_path), text, os::file_mode_private);
}
