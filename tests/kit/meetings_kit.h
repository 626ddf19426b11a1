#pragma once
// The whole program in this process, as start-up makes it, over content the content builder wrote,
// driven as a player and a server drive it: the server's bytes through the real receive table, the
// player's keys as SDL events pushed into the frame loop's own polling, then the loop's input,
// update and drawing; what the client queued for the server is taken after every frame. The
// meetings table and its fuzz target share it: where the player is, what the picture says, and
// the server's messages that arrive on their own.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "animation/match_animations.h"
#include "content/fallback_dialog_content.h"
#include "game/entities/entity.h"
#include "game/entities/entity_machine.h"
#include "game/entities/locomotion.h"
#include "game/events/core_controller.h"
#include "game/house/meta.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "game/messages/entity_messages.h"
#include "game/messages/receive_table.h"
#include "game/net/exchange.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "gui/components/prompt_dialog.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/menus/menu_reward.h"
#include "gui/screens/keycode_screen.h"
#include "gui/screens/loading_screen.h"
#include "gui/screens/title_screen.h"
#include "gui/toolkit.h"
#include "norvane/core/packet.h"
#include "norvane/hd_timer.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/os/storage.h"
#include "platform/audio.h"
#include "platform/globals.h"
#include "platform/input.h"
#include "platform/preferences.h"
#include "platform/resource_manager.h"
#include "platform/video.h"
#include "program/frame_loop.h"
#include "program/session.h"
#include "program/startup.h"
#include "sequences/story_sequences.h"
#include "tests/gui/server_bytes.h"
#include "tests/kit/key_names.h"
#include "tests/kit/key_rule.h"
#include "tests/kit/pixel_kit.h"

namespace meetings_kit {

using namespace key_names;
using namespace server_bytes;

// The player's own entity and the other player whose invitations the table sends.
inline constexpr int own_id = 41, own_product = 190;
inline constexpr int other_id = 55, other_product = 191;
// The small level the sessions play on, and another; both from the builder's manifest.
inline constexpr int home_level = 2, other_level = 3;
inline constexpr int spawn_col = 5, spawn_row = 7;
// The home level's door below the spawn, back to level 1.
inline constexpr int door_id = 301, door_col = 5, door_row = 8;

// The server's messages, as the test server writes them.
inline std::string quick(int sub, const std::string& value) { return keyword(14, 2, sub) + value; }
inline std::string bit(int sub) { return keyword(14, 1, sub); }
inline std::string greeting() {
  return quick(2, byte(7)) + quick(8, byte(0x20)) + quick(1, text(std::string{1, 1, 1, 12, 0}));
}
// The log-in's acceptance (bit 1 needs a field after it: a heartbeat) and the player's flags, by
// default with a character made.
inline std::string acceptance(int mask = 0x20) { return bit(1) + bit(0) + quick(8, byte(mask)); }
inline std::string auth_error(int code) { return quick(6, byte(code)); }
inline std::string colours() {
  // Four two-byte values, base 254.
  std::string b;
  for (int v : {1560, 39, 62400, 63999}) b += std::string{static_cast<char>(v % 254), static_cast<char>(v / 254)};
  return field(b);
}
inline std::string entity_record(int id, int product, int col, int row, const std::string& name) {
  return keyword(2, 2) + i32(id) + keyword(2, 5) + field(std::string{static_cast<char>(product % 254),
                                                                        static_cast<char>(product / 254)}) +
         keyword(2, 6) + colours() + keyword(2, 8) + i32(col * 16) + keyword(2, 9) + i32(row * 16) +
         keyword(2, 12) + byte(2) + keyword(2, 4) + text(name);
}
inline std::string snapshot(const std::vector<std::string>& records) {
  std::string b = keyword(2, 1) + byte(static_cast<int>(records.size()));
  for (const std::string& r : records) b += r;
  return b;
}
// The door as the test server places it: an entryway with its number as friend code.
inline std::string door_record() {
  return keyword(2, 2) + i32(door_id) + keyword(2, 5) + field(std::string{12, 0}) + keyword(2, 8) + i32(door_col * 16) +
         keyword(2, 9) + i32(door_row * 16) + keyword(2, 3) + i64(1) + keyword(2, 4) + text("ed");
}
// The map change (11,1) alone, on radio channel 0.
inline std::string map_change(int id) { return keyword(11, 1) + byte(0) + i32(id); }
// The player's own entity (3,1) at (col, row) facing dir.
inline std::string own_entity_at(int col, int row, int dir = nvn_dir::RIGHT) {
  return keyword(3, 1) + i32(own_id) + byte(dir) + i32(col * 16) + i32(row * 16) + text("KIM") + i32(own_product) +
         byte(0) + colours();
}
// A level order without its snapshot, which would end the packet: the map change and his entity at
// the spawn, which a match start may follow in the same packet.
inline std::string level_and_entity(int id) { return map_change(id) + own_entity_at(spawn_col, spawn_row); }
// A level order as the test server sends it: the map, the player's own entity facing right, the
// snapshot with the other player in front of him.
inline std::string level(int id, int col = spawn_col, int row = spawn_row, bool with_other = true) {
  return map_change(id) + own_entity_at(col, row) +
         snapshot(with_other ? std::vector<std::string>{entity_record(other_id, other_product, col + 1, row, "BERT"),
                                                        door_record()}
                             : std::vector<std::string>{door_record()});
}

// The receive table walks only packets of more than one field: a heartbeat rides along.
inline void deliver(const std::string& bytes) { receive(bytes + bit(0)); }

// One item of a (3,11) or (4,2) list.
inline std::string item_record(int usci, const std::string& name, int type, int mask) {
  return i32(usci) + i32(usci + 1000) + text(name) + text(name) + i32(10) + i32(0) +
         field({static_cast<char>(type), 9, 1, static_cast<char>(mask), 0});
}
// The player's three items as a (3,11) list, or under another keyword; reversed, the first and last
// change places.
inline std::string own_items(bool reversed, int group = 3, int number = 11) {
  std::vector<std::string> items = {item_record(100, "POTION", 2, 0), item_record(101, "CAP", 6, 0),
                                    item_record(102, "SCARF", 7, 0)};
  if (reversed) std::swap(items[0], items[2]);
  std::string b = keyword(group, number) + byte(3);
  for (const std::string& i : items) b += i;
  return b;
}

// One move of a (4,3) list: its id and name, a plain move of 10 points.
inline std::string move_record(int id, const char* name) {
  return byte(id) + text(name) + text("") + byte('N') + byte(10) + byte(10) + byte(8) + byte(0);
}
// The moves the server knows the player has: (4,3), answering (4,4); reversed, the first is last.
inline std::string own_moves(bool reversed = false) {
  std::vector<std::string> moves;
  int id = 0;
  for (const char* name : {"SCRATCH", "GROWL", "EMBER", "SPARK"}) moves.push_back(move_record(++id, name));
  if (reversed) std::reverse(moves.begin(), moves.end());
  std::string b = keyword(4, 3) + byte(4);
  for (const std::string& m : moves) b += m;
  return b;
}

// What the server answers to the client's requests, as the test server does: the moves to (4,4),
// the inventory to (4,2), the world to the farewell's token. Other messages it takes without answer.
inline std::string server_answer(const std::string& client_bytes) {
  std::string answer;
  for (size_t at = 0; at < client_bytes.size(); at += 1 + static_cast<unsigned char>(client_bytes[at])) {
    if (client_bytes[at] != 3 || at + 4 > client_bytes.size()) continue;
    const int group = client_bytes[at + 1], number = client_bytes[at + 2];
    if (group == 4 && number == 4) answer += own_moves();
    if (group == 4 && number == 2) answer += own_items(false, 4, 2) + own_items(false);
    // The new character's farewell ends with action token 4, which asks for the world.
    if (group == 14 && number == 3 && at + 9 <= client_bytes.size() && client_bytes[at + 4] == 4 &&
        client_bytes.compare(at + 5, 4, std::string{4, 0, 0, 0}) == 0)
      answer += level(home_level);
  }
  return answer;
}

// The messages the server sends on its own, as the table's columns and the fuzz target send them.
// (4,10): two contacts, each its id, friend code, name and mask.
inline std::string contact_record(int i) { return i32(12 + i) + i64(40 + i) + text(i ? "DEE" : "BOB") + byte(0); }
inline std::string contact_list() { return keyword(4, 10) + byte(2) + contact_record(0) + contact_record(1); }
inline std::string trade_invitation() { return quick(10, text(std::to_string(other_id))); }
inline std::string spar_invitation() { return quick(14, text(std::to_string(other_id))); }
inline std::string move_offer() { return quick(18, text("TACKLE")); }
inline std::string clock_message() { return quick(1, text(std::string{1, 1, 1, 18, 30})); }
inline std::string position_override() { return keyword(2, 20) + i32(spawn_col * 16 + 32) + i32(spawn_row * 16); }
inline std::string banner() { return quick(4, text("SERVER NEWS")); }
inline std::string reward_prompt() { return quick(19, text("")); }
// The received-item notice (12,1): the item's name, its type (a medicine) and mask. Its pages wait
// for a key.
inline std::string received_item() { return keyword(12, 1) + text("GIFT BOX") + field({2, 0}); }
inline std::string level_up() { return quick(17, text("")); }
// What the waiting place keeps that opens on a text of its own, each as the server sends it and the
// text its first page shows: a match's start cuts it as it shows and it opens again once he is free,
// and a session's end drops it where it waits. The meetings' rows and the second session's moments
// both take them from here. (An invitation belongs to its level, which the server orders again after
// a match: the questions' columns meet it.)
struct waiting_message {
  const char* name;
  std::string (*bytes)();
  const char* first_page;
};
inline const waiting_message waiting_messages[] = {
    {"a move offer", move_offer, "You are trying to"}, {"a received-item notice", received_item, "GIFT BOX"},
    {"a level-up", level_up, "LEVEL 7."},              {"a reward prompt", reward_prompt, "ATK+ 2"},
    {"a banner", banner, "SERVER NEWS"},
};
inline std::string every_waiting_message() {
  std::string b;
  for (const waiting_message& w : waiting_messages) b += w.bytes();
  return b;
}
// The options of the player's turn (4,9): FIGHT opens his moves, PASS his items; reversed, PASS first.
// RUN sends itself.
inline std::string option_record(int at) {
  const char* names[] = {"FIGHT", "PASS", "RUN"};
  return byte(at + 1) + byte(0) + text(names[at]) + text("") + byte(0);
}
inline std::string match_options(bool reversed = false) {
  std::string b = keyword(4, 9) + byte(2);
  for (int i = 0; i < 2; ++i) b += option_record(reversed ? 1 - i : i);
  return b;
}
// A fighter of a match's side (10,4).
inline std::string match_fighter(int id, int product) {
  return i32(id) + i32(product) + text("A") + i32(0) + byte(0) + byte(100) + byte(100) + byte(0) + byte(0) + byte(0) +
         colours();
}
// A match against hedgehogs, by default one: its start (special 0 plays the plain opening, any
// other the challenge's), both sides and the options of the player's turn.
inline std::string match_start_with(int special, int hedgehogs = 1) {
  std::string b = keyword(10, 1) + byte(special) + keyword(10, 4) + i32(1) + byte(1) + byte(1) +
                  match_fighter(own_id, own_product) + keyword(10, 4) + i32(1) + byte(2) + byte(hedgehogs);
  for (int i = 0; i < hedgehogs; ++i) b += match_fighter(5001 + i, 106);
  return b + match_options();
}
inline std::string match_start() { return match_start_with(0); }
// The trivia album as the server keeps it among his items: its id and item type.
inline constexpr int album_id = 76, album_type = 5;
// The server's end of a match: the exit event.
inline std::string match_exit() { return keyword(10, 3) + i32(9) + byte(8) + byte(0) + byte(0); }

// Where the program stands.
inline bool title_menu_open() { return _gui_::screen::_id == title_screen::id && title_screen::_matrix_dialog; }
inline bool title_scene() { return _gui_::screen::_id == title_screen::id && !title_screen::_matrix_dialog; }
inline bool in_match() { return match && match->_running; }
inline bool match_ended() { return in_match() && match->_ended; }
// A story's question: the event player's YES/NO.
inline bool story_question() { return core_controller && core_controller->_cfm_dialog; }
inline entity* own_entity() { return player ? player->_entity.get() : nullptr; }

// The picture as it stood: its surface's bytes, copied whole (a taking costs one copy, as the table
// takes one before every key), turned into colours only when read.
struct picture {
  std::string bytes;
  const SDL_PixelFormat* format = nullptr;  // the picture surface's, which lives as long as the program
  int pitch = 0;

  static picture now() {
    const SDL_Surface* s = video::_color_surface;
    picture p;
    p.bytes.assign(static_cast<const char*>(s->pixels), static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h));
    p.format = s->format;
    p.pitch = s->pitch;
    return p;
  }
  pixel_kit::rgb at(int x, int y) const {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data()) + y * pitch + x * format->BytesPerPixel;
    Uint32 value = 0;
    for (int i = format->BytesPerPixel - 1; i >= 0; --i) value = value << 8 | b[i];
    Uint8 r, g, b8;
    SDL_GetRGB(value, format, &r, &g, &b8);
    return {r, g, b8};
  }

  // Its text: every run of three or more glyphs of the code font (its glyphs spell their own code
  // in their second row), in any colour, lines joined by '/'. A run of one letter is the world's
  // tiles, left out.
  std::string text() const {
    std::string all;
    if (bytes.empty()) return all;
    // The table reads the text before every key: each pixel's colour is read once, and a place
    // where no glyph starts is passed over without building a line.
    const std::vector<Uint32> colours = colour_bits();
    for (int y = 0; y + 1 < picture_height; ++y) {
      const Uint32* row = colours.data() + static_cast<size_t>(y) * picture_width;
      const Uint32* below = row + picture_width;
      for (int x = 0; x + 8 <= picture_width; ++x) {
        if (!glyph(row, below, x)) continue;
        std::string line;
        int cx = x;
        for (char code; cx + 8 <= picture_width && (code = glyph(row, below, cx)); cx += 8) line += code;
        if (line.size() >= 3 && line.find_first_not_of(line[0]) != std::string::npos) {
          all += line + "/";
          x = cx - 1;
        }
      }
    }
    return all;
  }

 private:
  // Every pixel's colour bits as the surface holds them, row by row: equal bits, equal colours;
  // none, black.
  std::vector<Uint32> colour_bits() const {
    std::vector<Uint32> colours(static_cast<size_t>(picture_width) * picture_height);
    const Uint32 mask = format->Rmask | format->Gmask | format->Bmask;
    const int size = format->BytesPerPixel;
    const unsigned char* pixels = reinterpret_cast<const unsigned char*>(bytes.data());
    for (int y = 0; y < picture_height; ++y)
      for (int x = 0; x < picture_width; ++x) {
        const unsigned char* b = pixels + y * pitch + x * size;
        Uint32 value = 0;
        for (int i = size - 1; i >= 0; --i) value = value << 8 | b[i];
        colours[static_cast<size_t>(y) * picture_width + x] = value & mask;
      }
    return colours;
  }
  // The code of the glyph whose top row starts at x, or 0 where none does: a glyph is not black,
  // and its code is printable.
  static char glyph(const Uint32* row, const Uint32* below, int x) {
    const Uint32 c = row[x];
    if (c == 0) return 0;
    int code = 0;
    for (int b = 0; b < 8; ++b)
      if (below[x + b] == c) code |= 1 << b;
    return code < 32 || code > 126 ? 0 : static_cast<char>(code);
  }
};
inline std::string picture_text() { return picture::now().text(); }


// Builds the content into folder + "base/" with the builder at builder_path; true on success.
inline bool build_content(const std::string& builder_path, const std::string& folder) {
  const std::string command = "\"" + builder_path + "\" \"" + folder + "base\" > /dev/null";
  return std::system(command.c_str()) == 0;
}

// The program as start-up makes it (program/startup.cpp), up to its frame loop, in the program folder
// holding the content, with the settings files of config_folder as a build puts them beside the
// program, the text typed at the fastest speed a player can choose; the log-in screen open and
// waiting for the server.
inline bool start_program(const std::string& folder, const std::string& config_folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder + "config", ec);
  for (const char* file : {"config.ini", "server.ini"})
    std::filesystem::copy_file(config_folder + file, folder + "config/" + file,
                               std::filesystem::copy_options::overwrite_existing, ec);
  connect_housing_hooks();
  init_scratchpad();
  system_storage::establish_program_filepath((folder + "glimmerkin").c_str());
  system_storage::set_content_filepath("base/");
  pixel_kit::write_code_font();  // the picture can be read
  load_configuration_files();
  set_text_speed(2);
  cache._pixel_size = 1;
  connect_engine_hooks();
  connect_session_hooks();  // an authorization error ends the session as in the program
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  video::init_video();
  audio::_awaiting_mixer = true;
  static _core_controller_ core;
  core_controller = &core;
  resource_manager::init_fonts();
  create_gui();
  static char connecting[] = "Connecting...", empty[] = "";
  static char* lines[256] = {connecting, empty};
  _gui_::start_login(false, lines);
  // No mixer: the program plays silent, as where no sound device works, and no audio thread runs
  // beside the frame loop (the table runs its cells in forked copies of the program). The volume is
  // put at rest as the mixer's opening puts it at this point of start-up.
  audio::reset_volume();
  nvl::input::init(cache._system._using_key_repeat);
  resource_manager::init_game_resources();
  player = new _player_();
  static _match_ the_match;
  match = &the_match;
  start_game_parts();
  tcp_dispatch::init_dataset_ptrs();
  prepare_prompt();
  fallback_dialog_content::init_dialogs();
  outgoing_packet().clear();
  run_game = true;
  return video::_color_surface != nullptr;
}

inline SDL_Event key_event(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  return e;
}

// The frame loop's turn without its network exchange and its sleep: frame f has the tick count f.
struct driver {
  int frame_no = 0;
  hd_timer timer;
  SDL_Event event{};
  SDL_Scancode held = SDL_SCANCODE_UNKNOWN;  // released at the start of the next frame
  std::string last_sent;                     // what the last frame queued for the server
  std::string answer_due;                    // the server's answer to it, received at the next frame

  // One frame, with key pressed in it (UNKNOWN for none).
  void frame(SDL_Scancode key = SDL_SCANCODE_UNKNOWN) {
    hd_timer::_ms = ++frame_no;
    hd_timer::_pulsed_ms = frame_no - 1;
    timer.update_syncronizer(0);
    if (held != SDL_SCANCODE_UNKNOWN) {
      SDL_Event up = key_event(SDL_KEYUP, held);
      SDL_PushEvent(&up);
      held = SDL_SCANCODE_UNKNOWN;
    }
    if (key != SDL_SCANCODE_UNKNOWN) {
      SDL_Event down = key_event(SDL_KEYDOWN, key);
      SDL_PushEvent(&down);
      held = key;
    }
    if (!answer_due.empty()) deliver(answer_due);
    poll_api(event);
    input();
    update(1);
    draw();
    last_sent = sent();
    outgoing_packet().clear();
    answer_due = server_answer(last_sent);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // A key held down over the next frames, until let go.
  static void hold(SDL_Scancode key) {
    SDL_Event down = key_event(SDL_KEYDOWN, key);
    SDL_PushEvent(&down);
  }
  static void let_go(SDL_Scancode key) {
    SDL_Event up = key_event(SDL_KEYUP, key);
    SDL_PushEvent(&up);
  }
};

// The client's keywords as bytes, and their names.
inline std::string kw(int group, int number) { return std::string{3, static_cast<char>(group), static_cast<char>(number)}; }
inline std::string name_of(const std::string& keyword) {
  return "(" + std::to_string(static_cast<unsigned char>(keyword[1])) + "," +
         std::to_string(static_cast<unsigned char>(keyword[2])) + ")";
}
// The keywords of the client's queued bytes, in order.
inline std::vector<std::string> keywords_of(const std::string& bytes) {
  std::vector<std::string> found;
  for (size_t at = 0; at < bytes.size(); at += 1 + static_cast<unsigned char>(bytes[at]))
    if (bytes[at] == 3 && at + 4 <= bytes.size()) found.push_back(bytes.substr(at, 3));
  return found;
}

// The answers only the server's questions may send, and the text each question shows (any one of
// its parts, between '|').
struct question_answer {
  std::string keyword;
  const char* question;
};
inline const question_answer question_answers[] = {
    {kw(7, 1), "to trade!"}, {kw(7, 5), "to spar!"}, {kw(3, 4), "Stop learning|Delete "}};

// Where the player is free.
inline bool on_login() { return _gui_::screen::_id == keycode_screen::id; }
inline bool free_in_world() {
  return own_entity() && world && world->_map && !in_match() && !(gui && gui->running()) &&
         !core_controller_running() && !loading_screen_running() && !fader_running() && !room_editor_running() &&
         !(gui && gui->_chat_input_dialog.running());
}
// Free in the world, the world's list of entities holds his: one it no longer holds turns under the
// arrows, unseen, and never walks. What is wrong, or "".
inline std::string his_entity_unheld() {
  if (!free_in_world()) return "";
  const entity* own = own_entity();
  const bool held = std::any_of(world->_entities.begin(), world->_entities.end(),
                                [own](const std::shared_ptr<entity>& e) { return e.get() == own; });
  return held ? "" : "free in a level whose entities do not hold his";
}
// An ended match keeps its options box until the world is back: the choice is no longer his. Nor is
// it while the match's picture still fades in: the fader holds the keys.
inline bool match_choice() {
  return in_match() && !match->_ended && gui && gui->_battle_dialog._options_dialog && !fader_running();
}
inline bool home() { return title_menu_open() || free_in_world() || match_choice(); }
// What holds him where he is, by name, and the picture's text: what a broken check 3 prints.
inline std::string what_holds_him() {
  const std::pair<const char*, bool> holds[] = {
      {"no entity", !own_entity()},
      {"no map", !(world && world->_map)},
      {"a match", in_match()},
      {"the hub", gui && gui->running()},
      {"the event player", core_controller_running()},
      {"the loading screen", loading_screen_running()},
      {"a held loading screen", loading_screen->holding()},
      {"the fader", fader_running()},
      {"the room editor", room_editor_running()},
      {"the chat input", gui && gui->_chat_input_dialog.running()},
  };
  std::string held;
  for (const auto& [name, holding] : holds)
    if (holding) held += std::string(held.empty() ? "" : ", ") + name;
  return held + "; the picture shows \"" + picture::now().text().substr(0, 160) + "\"";
}

// Frames within which the player, pressing his way home's keys, must be home: fifty seconds, which
// the longest road home needs: a story's level ordered again under its question, whose walk, question
// and words play again, and then the notice or the learn-move menu the server sent with the order,
// which waited for him to be free.
inline constexpr int way_home_frames = 3000;

// Frames, each by next_frame, until the picture has stood still for a few (a text typed out, a fade
// done), at most limit: what a player waits for before his next key. A key pressed sooner only
// hurries the text, and a fixed turn of keys falls out of step with a menu's pages and boxes.
template <typename NextFrame>
void until_still(NextFrame next_frame, int limit) {
  const SDL_Surface* s = video::_color_surface;
  const size_t size = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
  std::string last(static_cast<const char*>(s->pixels), size);
  for (int f = 0, still = 0; f < limit && still < 6; ++f) {
    next_frame();
    const bool same = std::memcmp(last.data(), s->pixels, size) == 0;
    still = same ? still + 1 : 0;
    if (!same) last.assign(static_cast<const char*>(s->pixels), size);
  }
}

// The learn-move menu, in the hub's slot or the match's: it types in a box of its own.
inline const menu_reward* learn_move_menu() {
  if (match && match->_reward_menu) return static_cast<const menu_reward*>(match->_reward_menu);
  return _gui_::game_dialog::_id == menu_reward::id ? _gui_::d.as<menu_reward>() : nullptr;
}
// A text types, in the hub's box or the learn-move menu's.
inline bool text_types() {
  const menu_reward* m = learn_move_menu();
  return (gui && gui->_speech_dialog.printing()) || (m && m->_speech && m->_speech->printing());
}
// Whether a speech box's text moves by itself: it types, scrolls, pauses (a comma, a turned page) or
// holds its keys after its bell; a key then hurries it or is lost to it.
inline bool text_moves(const speech_dialog& box) {
  return box._state == speech_dialog::PRINTING || box._scrolling || box._pause_timer > 0 || box._disable_input > 0;
}
// Whether the match plays on by itself: its events play while no box waits at a page (the learn-move
// menu holds them), a doll's effect runs, or the time after a choice counts down.
inline bool match_plays_on() {
  if (!in_match() || match->_reward_menu) return false;
  const bool page_waits = gui && gui->_speech_dialog._state >= speech_dialog::PAGE_WAIT;
  if (match->_timeout_timer != 0) return true;
  return !page_waits && (match->block_input() || !cache._match._queued_events.empty());
}
// Whether the event player plays on by itself outside a match: it sleeps, or its camera, words, walks,
// portraits or effects run. (A match's portraits move for good: the match's own state tells.)
inline bool event_player_plays_on() {
  const _core_controller_* c = core_controller;
  return c && (c->_sleep > 0 || !c->_camera_controller.empty() || !c->_dialog_controller.empty() ||
               !c->_entity_controller.empty() || c->_icon_controller._running || !c->_effect_controller.empty());
}
// The program waits for the player, from its own state, not its picture (a match's background never
// stands still): no text moves in the hub's box or the learn-move menu's, no fade or loading screen
// runs, the top prompt does not blink, the match does not play on; outside a match the event
// player's first event waits for a key, or none is queued and it plays nothing on, and his entity
// does not walk. What a player waits for before his next key.
inline bool waits_for_the_player() {
  if (gui && text_moves(gui->_speech_dialog)) return false;
  if (const menu_reward* m = learn_move_menu(); m && m->_speech && text_moves(*m->_speech)) return false;
  if (fader_running() || loading_screen_running()) return false;
  if (prompt_dialog._running && prompt_dialog._blink) return false;  // it takes no key while it blinks
  if (in_match()) return !match_plays_on();
  // A wait for a key at the queue's front holds the event player, whatever portrait still moves.
  if (events.size() > 0) return key_rule::key_wait(events.at(0)) != nullptr;
  if (event_player_plays_on()) return false;
  const entity* own = own_entity();
  return !(own && !own->_locomotion.empty());
}
// Frames, each by next_frame, until done() holds: at least one, so that what was just sent or pressed
// is taken, at most limit. Whether it holds.
template <typename NextFrame, typename Done>
bool frames_until(NextFrame next_frame, Done done, int limit) {
  for (int f = 0; f < limit && (f == 0 || !done()); ++f) next_frame();
  return done();
}
// Frames until the program waits for the player, at most limit.
template <typename NextFrame>
bool until_ready(NextFrame next_frame, int limit) {
  return frames_until(next_frame, waits_for_the_player, limit);
}

// Frames the way home gives each of its keys before it waits for the picture to stand still: a box's
// text and a page turned stand still this long before they type, and a key pressed meanwhile is lost
// to the text. Lost keys put a fixed turn out of step, and in step with a menu's questions: the
// learn-move menu's list and its question whether to stop each met only a Z, round and round.
inline constexpr int key_answer_frames = 20;

// Whether the picture's text shows any one of the parts, between '|'.
inline bool shows_one_of(const std::string& seen, const std::string& parts) {
  for (size_t at = 0, end; at <= parts.size(); at = end + 1) {
    end = std::min(parts.find('|', at), parts.size());
    if (seen.find(parts.substr(at, end - at)) != std::string::npos) return true;
  }
  return false;
}
}  // namespace meetings_kit

// rows: what the player opens by facing someone or something beside him, and the new character's road.
namespace meetings_kit {

// Who stands beside the player for the rows that face them, as the test server's neighbours and
// props stand: a shopkeeper, a bag on the ground, a cat, a message board, an elevator.
inline constexpr int shop_id = 222, shop_product = 222, bag_id = 223, bag_product = 51, cat_id = 225,
                     cat_product = 196, board_id = 450, board_product = 29, elevator_id = 1002, elevator_product = 28,
                     radio_id = 452, radio_product = 19, map_id = 453, map_product = 27;
// The free cells beside the spawn: left of it, and above it (the other player stands right of it).
inline constexpr int left_col = spawn_col - 1, above_row = spawn_row - 1;

// A snapshot that keeps the other player and the door as they are and brings one more entity.
inline std::string with_neighbour(int id, int product, int col, int row, const std::string& name) {
  return snapshot({keyword(2, 2) + i32(other_id), keyword(2, 2) + i32(door_id),
                   entity_record(id, product, col, row, name)});
}
// A character's own words (8,2): product 0 names the one the player talks to, mood 0.
inline std::string character_words() { return keyword(8, 2) + i32(0) + byte(0); }
// The shop's first list (8,3), the money (3,10) and the goods (4,2).
inline std::string shop_list() { return keyword(8, 3); }
inline std::string money(int amount) { return keyword(3, 10) + i32(amount) + i32(0) + i32(0); }
// The room as the test server sends it, (13,7): width, height, tileset and palette, then each tile's
// palette row, row after row.
inline std::string room_level() {
  constexpr int w = 12, h = 16;
  std::string b = {static_cast<char>(w), static_cast<char>(h), 1, 0};
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) b += static_cast<char>((c + 2 * r) % 3);
  return keyword(13, 7) + field(b);
}
// The player's room as the test server sends it behind the elevator: (13,7) a 12 x 16 floor of
// tileset 1 and palette 0, tile (c, r) in palette row (c + 2r) mod 3; (13,2) its furniture, all
// equipped, nine bytes an item (id, template in two base-254 digits, x, y, w, h, variation,
// equipped) and the ending zero: a grid cursor, a computer below the corner he enters at, a chair
// and a bed.
inline std::string room() {
  std::string items;
  const int furniture[][5] = {{1, 0, 0, 16, 16}, {9, 0, 16, 16, 16}, {7, 48, 64, 16, 16}, {2, 0, 0, 16, 32}};
  int id = 0;
  for (const auto& f : furniture)
    items += std::string{static_cast<char>(++id), static_cast<char>(f[0]), 0, static_cast<char>(f[1]),
                         static_cast<char>(f[2]), static_cast<char>(f[3]), static_cast<char>(f[4]), 0, 2};
  items += '\0';
  return room_level() + keyword(13, 2) + field(items);
}
// Up the elevator above the spawn and into the room as the server answers it, through a test's own
// driver (frame, frames, press, until); whether he then stands free in the room.
template <class Play>
bool up_the_elevator_into_the_room(Play& p) {
  deliver(with_neighbour(elevator_id, elevator_product, spawn_col, above_row, "ELEVATOR"));
  p.frames(2);
  p.press(SDL_SCANCODE_UP);
  p.press(SDL_SCANCODE_X);
  until_still([&] { p.frame(); }, 90);
  p.press(SDL_SCANCODE_X);
  deliver(room());
  return p.until(free_in_world, 240);
}

// The world tokens (4,8) with this one open: its story starts where its condition holds. Token 3
// is the grandmother's walk in the rest home, as other_level loads.
inline std::string open_token(int id) { return keyword(4, 8) + i32(1) + i32(id) + byte(0); }
inline constexpr int rest_home_token = 3;
// The lab's chip on its table and the professor who gives it, as the server sends them; the chip's
// token is open (status 0) until he takes it.
inline constexpr int lab_chip_id = 454, lab_chip_product = 53, lab_chip_token = 7;
inline constexpr int lab_professor_id = 455, lab_professor_product = 208;

// More of the server's messages on its own, as the table's later columns send them.
// A snapshot's record naming an entity and nothing else: it stays.
inline std::string kept_record(int id) { return keyword(2, 2) + i32(id); }
// The player's own entity set to an operation (5: swimming), the others named so that they stay.
inline std::string own_operation(int opr = 5) {
  return snapshot({keyword(2, 2) + i32(own_id) + keyword(2, 11) + byte(opr), kept_record(other_id),
                   kept_record(door_id)});
}
// The cart the player rides (his master) taken away by its removal tag, the others named so that
// they stay; where he rides none, the other player is the one removed.
inline std::string ridden_cart_removal() {
  const entity* cart = own_entity() ? own_entity()->get_master() : nullptr;
  const int removed = cart ? cart->_usci : other_id;
  std::vector<std::string> records = {keyword(2, 2) + i32(removed) + keyword(2, 13), kept_record(door_id)};
  if (removed != other_id) records.push_back(kept_record(other_id));
  return snapshot(records);
}
// (8,9): the pet's type, its status (1: with the player) and the entity it is, the other player.
inline std::string pet_data(int pet_id = other_id) { return keyword(8, 9) + i32(4) + i32(1) + i32(pet_id); }
// The next match as the server sends it while one ends, against two hedgehogs: kept while an ended
// match stands, its sides told from the ending one's; played at once where none has ended.
inline std::string next_match_start() { return match_start_with(0, 2); }

// The moving rows: the player on the open world's ledge, cart track and ice, beside a repel trap the
// server places, as the level order and the snapshot put him there; where a movement is under way.
inline constexpr int open_world = 1;
inline constexpr int cart_id = 402, cart_product = 69, repel_id = 403, repel_product = 72;
// A thing the server places on a level, as the test server places the trap yard's.
inline std::string thing_record(int id, int product, int col, int row, const std::string& name) {
  return keyword(2, 2) + i32(id) + keyword(2, 5) + field(std::string{static_cast<char>(product % 254),
                                                                        static_cast<char>(product / 254)}) +
         keyword(2, 8) + i32(col * 16) + keyword(2, 9) + i32(row * 16) + keyword(2, 4) + text(name);
}
// An order of the open world with the player at (col, row) facing dir, the other player at (other_col,
// other_row), out of his way, and the things.
inline std::string open_world_at(int col, int row, int dir, int other_col, int other_row,
                                 const std::vector<std::string>& things = {}) {
  std::vector<std::string> records = {entity_record(other_id, other_product, other_col, other_row, "BERT")};
  records.insert(records.end(), things.begin(), things.end());
  return map_change(open_world) + own_entity_at(col, row, dir) + snapshot(records);
}
inline bool in_the_air() {
  const entity* e = own_entity();
  if (!e) return false;
  const bool jumping = !e->_locomotion.empty() && e->_locomotion.front()._movement.isset() &&
                       (e->_locomotion.front()._movement._mask & locomotion::LEDGE_JUMP);
  return e->_z != 0 || jumping;
}
inline bool in_machine(int type) {
  const entity* e = own_entity();
  return e && e->_machine && e->_machine->_type == type;
}
inline bool riding() { return own_entity() && own_entity()->get_master(); }
// The end of a match as the server sends it: the money won, its last speech, then the exit.
inline std::string match_ending() {
  return keyword(10, 3) + i32(8) + byte(9) + byte(3) + byte(0) + byte(0) + byte(5) + byte(0) + match_exit();
}

}  // namespace meetings_kit

// The later columns: lists without the entry a row's cursor or box stands on, another player of the
// player's own look, and a position datagram.
namespace meetings_kit {

// The lists sent again without the entry a row's cursor or box stands on, as a server that took it
// away sends them: the player's items without the potion and the cap (the item rows' cursors and the
// recycle box stand on one of them), his moves without SCRATCH, the options without PASS (RUN in its
// place, so that an arrow still moves the cursor), the contacts without BOB.
inline std::string scarf_alone(int group = 3, int number = 11) {
  return keyword(group, number) + byte(1) + item_record(102, "SCARF", 7, 0);
}
// His moves reversed with another SCRATCH beside his, after it or before it: two entries that read
// alike, known apart by their ids only.
inline constexpr int other_scratch_id = 5;
inline std::string moves_with_another_scratch(bool before_his) {
  std::string b = keyword(4, 3) + byte(5) + move_record(4, "SPARK") + move_record(3, "EMBER") + move_record(2, "GROWL");
  const std::string his = move_record(1, "SCRATCH"), other = move_record(other_scratch_id, "SCRATCH");
  return b + (before_his ? other + his : his + other);
}
inline std::string moves_without_scratch() {
  return keyword(4, 3) + byte(3) + move_record(2, "GROWL") + move_record(3, "EMBER") + move_record(4, "SPARK");
}
inline std::string options_without_pass() { return keyword(4, 9) + byte(2) + option_record(0) + option_record(2); }
inline std::string contacts_without_bob() { return keyword(4, 10) + byte(1) + contact_record(1); }

// Another player of the player's own look (his product), two cells right of the spawn.
inline constexpr int twin_id = 56;
// A snapshot naming everyone in the world, so that all stay, and bringing one more.
inline std::string with_everyone_and(const std::string& record) {
  std::vector<std::string> records;
  if (world)
    for (const std::shared_ptr<entity>& e : world->_entities) records.push_back(kept_record(e->_usci));
  records.push_back(record);
  return snapshot(records);
}
// His trade invitation and the snapshot that brings him: the walk looks the inviter up at the
// packet's end, and a snapshot ends its packet.
inline std::string twin_trade_invitation() {
  return quick(10, text(std::to_string(twin_id))) +
         with_everyone_and(entity_record(twin_id, own_product, spawn_col + 2, spawn_row, "BERTHOLD"));
}

// One record of a position datagram, as the server sends one every third frame: the entity's id in
// two base-254 pairs, its facing, its x and its y in a pair each.
inline std::string position_record(int id, int dir, int x, int y) {
  const int lo = id % 65023, hi = id / 65023;
  return field({static_cast<char>(lo % 254), static_cast<char>(lo / 254), static_cast<char>(hi % 254),
                static_cast<char>(hi / 254), static_cast<char>(dir), static_cast<char>(x % 254),
                static_cast<char>(x / 254), static_cast<char>(y % 254), static_cast<char>(y / 254)});
}
// A datagram handed in as the exchange hands in what its socket received.
inline void deliver_datagram(std::string datagram) {
  sock_hooks.udp_event_loop(datagram.data(), static_cast<int>(datagram.size()));
}

}  // namespace meetings_kit

// rows: the player's own states (asleep, a secret door's fade, his pet, a match's round) and the lists
// a message may change under the item screen and the room's furniture list.
namespace meetings_kit {

// A bed and a dog beside him, as the test server's props and pets stand; the trap yard's secret door
// on the open world, with the free cell left of it where the test server starts a player facing it.
inline constexpr int bed_id = 456, bed_product = 15, dog_id = 457, dog_product = 207;
inline constexpr int secret_door_id = 404, secret_door_product = 65, secret_door_col = 166, secret_door_row = 100;

// The player's pockets (3,11) with a real potion (item 4, a consumable) three to a stack, a cap and a
// scarf; and a shop's goods (4,2) that are none of his.
inline std::string pocket_record(int usci, int id, const std::string& name, int type, int stack) {
  return i32(usci) + i32(id) + text(name) + text(name) + i32(10) + i32(0) +
         field({static_cast<char>(type), 9, static_cast<char>(stack), 0, 0});
}
inline std::string pockets_with_potions() {
  return keyword(3, 11) + byte(3) + pocket_record(100, 4, "POTION", 2, 3) + pocket_record(101, 1101, "CAP", 6, 1) +
         pocket_record(102, 1102, "SCARF", 7, 1);
}
inline std::string shop_goods() {
  return keyword(4, 2) + byte(2) + pocket_record(500, 1500, "LANTERN", 1, 1) + pocket_record(501, 1501, "TENT", 1, 1);
}

// The room sent again with no pieces: its floor (13,7) and an empty furniture list (13,2).
inline std::string empty_room() { return room_level() + keyword(13, 2) + field(std::string(1, '\0')); }

// A match event (10,3): its id, kind, values and text.
inline std::string match_event(int id, int kind, const std::vector<int>& values, const std::string& note = "") {
  std::string b = keyword(10, 3) + i32(id) + byte(kind) + byte(static_cast<int>(values.size()));
  for (int v : values) b += byte(v);
  return note.empty() ? b + byte(0) : b + byte(static_cast<int>(note.size())) + text(note);
}
// Both sides' state (10,4) under an update id, the player's fighter marked as having played or not.
inline std::string match_sides(int update_id, int played) {
  std::string hero = i32(own_id) + i32(own_product) + text("A") + i32(0) + byte(0) + byte(100) + byte(100) +
                     byte(played) + byte(0) + byte(0) + colours();
  return keyword(10, 4) + i32(update_id) + byte(1) + byte(1) + hero + keyword(10, 4) + i32(update_id) + byte(2) +
         byte(1) + match_fighter(5001, 106);
}
// The round the server plays once the player has chosen, as the test server plays it: his move named,
// shown and scored on the hedgehog, then his next turn with its options.
inline std::string match_round() {
  return match_sides(2, 1) + match_event(2, 23, {1, 0}, "SCRATCH") + match_event(2, 24, {2, 0, 0, 1, 0}) +
         match_event(2, 26, {2, 0, 1, 1, 10}) + match_sides(3, 0) + match_options() + match_event(3, 6, {});
}

}  // namespace meetings_kit
