#pragma once
#include <cstddef>
#include <vector>

#include "content/world_tokens_content.h"
#include "norvane/core/packet.h"
#include "shared/item.h"
#include "shared/match_records.h"
#include "shared/player_records.h"

// The settings and connection record: the player's settings, the server's address and ports, the
// connection state and the scratch slots. It is fed by three small text files beside the program:
// config/config.ini (the settings), config/server.ini (the server) and hashed_credentials (the
// remembered log-in hash, read and written only while remembering is on).

inline constexpr int config_text_size = 1024;     // settings and server files: 1,023 bytes and a terminator
inline constexpr int server_addr_size = 256;      // a host name of up to 253 characters fits
inline constexpr int port_size = 5;               // four digits
inline constexpr int scratch_slot_count = 8;
inline constexpr int scratch_slot_size = 32;      // slot 0 holds the remembered hash, 31 characters at most

inline constexpr const char default_server_addr[] = "127.0.0.1";
inline constexpr const char default_tcp_port[] = "1997";
inline constexpr const char default_udp_port[] = "1995";

struct system_settings {
  int _window_x = 0;
  int _window_y = 0;
  int _window_width = 0;   // 160 x the pixel size, kept by the video layer
  int _window_height = 0;  // 144 x the pixel size
  int _framerate = 60;
  int _using_key_repeat = 0;
};

inline constexpr int client_move_count = 7;

// The player's data sets that the server sends, each replaced whole when its message arrives, and the
// outgoing queue: whatever the client wants to tell the server is appended to _packet as a keyword
// and its value fields, and leaves with the next answer.
struct player_data {
  boxer_profile _client_prof;
  std::vector<world_token_condition*> _token_triggers;  // entries of the world-token table
  std::vector<world_token> _tokens;
  std::vector<contact> _party;
  std::vector<contact> _contacts;
  std::vector<ticket> _badges;
  std::vector<item> _client_items;
  std::vector<item> _buffer_items;  // the items last sent for an open list or screen
  std::vector<item> _buffer_items2;
  move _client_moves[client_move_count] = {};
  std::vector<dialog_item> _option;
  std::vector<channel> _channels;
  int _money = 0;
  int _gold = 0;
  int _blue = 0;
  int _pet_type = 0;
  int _pet_status = 0;  // 1 with the player, 2 in care
  int _pet_temp_id = 0;
  nvn_packet _packet;
};

// The course of the running match as the server reports it.
struct match_data {
  std::vector<boxer_profile> _allys;  // the client's team as shown
  std::vector<team_stats> _allys_states;
  std::vector<boxer_profile> _others;  // the other side as shown
  std::vector<team_stats> _others_states;
  std::vector<match_event> _queued_events;  // played from the front
};

class _cache_ {
 public:
  int _argc = 0;
  char** _argv = nullptr;
  char** _scratch_pad = nullptr;  // scratch_slot_count slots of scratch_slot_size bytes, set up at start-up
  char _server_addr[server_addr_size] = {};
  char _tcp_port[port_size] = {};
  char _udp_port[port_size] = {};
  unsigned int _startup_key = 0;  // the key of the remembered hash sent at start-up (server.ini "password_startup_key")
  bool _logged_in = false;
  unsigned int _cid = 0;
  bool _connection_terminated = false;
  int _color_swap = 0;
  unsigned short _dialog_color_dark[4] = {};
  unsigned short _dialog_color[4] = {};
  unsigned short _default_dialog_color[4] = {};
  bool _remember_login = false;
  bool _restore_defaults = false;
  char _ch = 0;
  system_settings _system;
  int _text_speed = 1;
  int _border_color = 0;
  int _language = 0;
  int _window_mode = 0;
  int _pixel_size = 2;
  int _controller = 0;
  int _sound_channels = 1;
  int _volume = 128;
  match_data _match;
  player_data _data;

  _cache_();
};

// The texts of the three files, so that they can be read and built without touching the disk.
// Each reader applies what it finds to the global record.
void read_config_text(const char* text);
// Writes the eleven setting lines into out (config_text_size bytes).
void make_config_text(char* out);
void read_server_text(const char* text);

void load_configuration_files();  // server, settings, credentials: remembering decides the last
void load_config_file();
void write_config_file();
void load_server_file();
void load_hash_credentials_file();
// Only while remembering is on, and only when the file does not already hold that hash.
void write_hash_credentials_file(const char* hash);

void factory_reset();

void set_text_speed(int speed);         // 0..2
void set_language(int language);        // 0 or 1
void set_window_mode(int mode);         // 0 or 1; stored and shown only
void set_pixel_size(int size);          // 1..6
void set_controller(int controller);    // 0 keyboard, 1 game controller
void set_border_color(int border);      // 0..6, with its dialogue colours
void set_audio_mode(int channels);      // 1 mono, anything else stereo
void set_volume(int volume);            // 0..128
void set_remember_login(int remember);  // 1 on
void set_enable_crash_reports(int enabled);
void set_restore_defaults(int restore);

// The options screen's border choice: the colours as given, the border index kept within 0..6.
void set_dialog_color(const int* colors, int border);
void color_swap_dialog(int level);
void update_darken_dialog_colors();

// Text ids for white text: transparent in the first three slots, white glyphs.
extern const unsigned short white_text[4];
