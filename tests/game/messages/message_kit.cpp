/*
 * Builds server messages byte by byte and records what the client does with them. The builders
 * return length-prefixed fields that a test joins into a packet, and receive splits that packet
 * and dispatches it. Handlers then call the hooks, whose recorders append lines to one static list
 * that tests compare, keeping the latest items and wallet beside it. install has to run before
 * receive, since it also prepares the dispatch table, and remove puts the default hooks back.
 * MessageTest does both around each test and starts and ends with a fresh cache.
 */
#include "tests/game/messages/message_kit.h"

#include "game/messages/interface_messages.h"

#include <cctype>
#include <cstring>

#include "game/gui_hooks.h"
#include "game/match/match_doll.h"
#include "game/message_hooks.h"
#include "game/messages/message_openers.h"
#include "game/messages/receive_table.h"
#include "platform/globals.h"
#include "norvane/core/packet.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/os/fault_log.h"

namespace server_bytes {

// The length is a single byte, so a payload may have at most 255 bytes; 256 would be announced as
// 0. text("HAT") gives 4, H, A, T, 0.
std::string field(const std::string& payload) { return std::string(1, static_cast<char>(payload.size())) + payload; }

std::string keyword(int group, int number, int sub) {
  // The braces make a string of exactly these three bytes, zeros included, so a keyword is a field
  // of length 3 even when a number is 0.
  return field(std::string{static_cast<char>(group), static_cast<char>(number), static_cast<char>(sub)});
}

// Keeps the low eight bits: 200 becomes 0xC8 and -1 becomes 0xFF, so signed and unsigned values
// are written alike.
std::string byte(int v) { return field(std::string(1, static_cast<char>(v))); }

// The lowest byte goes first: 1000 in four bytes is E8 03 00 00. n may be at most 8, the width of
// v; a larger shift would be undefined.
std::string little_endian(unsigned long long v, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

// The cast to unsigned wraps modulo 2^64, so the low four bytes of a negative value are its 32-bit
// two's complement: -70 is sent as BA FF FF FF.
std::string i32(long long v) { return field(little_endian(static_cast<unsigned long long>(v), 4)); }

std::string i64(long long v) { return field(little_endian(static_cast<unsigned long long>(v), 8)); }

// The closing zero is part of the payload and is counted in its length, so an empty text is a
// field of one zero byte, not a field of length 0.
std::string text(const std::string& s) { return field(s + std::string(1, '\0')); }

// Each colour takes two bytes in base 254, the remainder first: 1000 = 3 * 254 + 238 is sent as
// 238, 3. The quotient must fit a byte, so 65023 is the highest value that survives.
std::string colors(int c0, int c1, int c2, int c3) {
  std::string out;
  for (int c : {c0, c1, c2, c3}) {
    out += static_cast<char>(c % 254);
    out += static_cast<char>(c / 254);
  }
  return field(out);
}

// Turns pairs of hex digits into raw bytes and adds no length, so the caller writes the length
// bytes too. Other characters are skipped, which allows spaces, and an odd last digit is dropped:
// "0A F" gives the single byte 0A.
std::string hex(const std::string& pairs) {
  std::string out;
  std::string digits;
  for (char c : pairs)
    if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
  return out;
}

// A message whose first number can be read back with marked(). Placed after the message under
// test, it shows that the walk took exactly that message's fields and went on.
std::string marker(int n) { return keyword(8, 9) + i32(n) + i32(0) + i32(0); }

int marked() { return cache._data._pet_type; }

}  // namespace server_bytes

void receive(const std::string& bytes) {
  static char* fields[NVN_MAX_FRAGMENTS];
  // Data and size are passed together because packets contain zero bytes, at which a C string
  // would end.
  int count = break_packet(fields, bytes.data(), static_cast<int>(bytes.size()));
  // A packet that splits into fewer than two fields is not dispatched, but its fields are still
  // freed below.
  if (count > 1) tcp_dispatch::handle_packets(fields, count);
  free_packet(fields, count);
}

// Static, and so shared by every test in the process; install clears them so that no test sees
// another's calls.
std::vector<std::string> hook_calls::calls;
int hook_calls::screen = 0;
int hook_calls::game_dialog = 0;
std::vector<item> hook_calls::items;
wallet_data hook_calls::wallet;

void hook_calls::note(const std::string& call) { calls.push_back(call); }

namespace {

// Taking a long long makes small types print as numbers: a signed char of -1 gives "-1" and not a
// character.
std::string num(long long v) { return std::to_string(v); }

void note_items(const char* name, const std::vector<item>& items) {
  // Copied, so a test can look into the items after the handler's own list is gone. The note holds
  // only their count.
  hook_calls::items = items;
  hook_calls::note(std::string(name) + " " + num(static_cast<long long>(items.size())));
}

// Designated initialisers must follow the order in which message_hooks declares its members, so a
// new hook's recorder goes in at its declared place.
const message_hooks recording_hooks = {
    .close_login_screen = [] { hook_calls::note("close_login_screen"); },
    .reset_to_login_screen = [] { hook_calls::note("reset_to_login_screen"); },
    .login_error_message = [](int code) { hook_calls::note("login_error_message " + num(code)); },
    .start_login_later = [](char** args) { hook_calls::note(std::string("start_login_later ") + (args ? "args" : "null")); },
    .end_session = [] { hook_calls::note("end_session"); },
    .open_instant_prompt = [](const char* t) { hook_calls::note(std::string("open_instant_prompt ") + t); },
    // The notices as the event player shows them, queued at once: their texts are what is tested.
    .item_received = client_received_item_dialog,
    .level_up = open_level_up_prompt,
    .reward = open_reward_prompt,
    .recycle_show_coins = [](int gold, int blue) { hook_calls::note("recycle_show_coins " + num(gold) + " " + num(blue)); },
    .recycle_load_items = [](const std::vector<item>& v) { note_items("recycle_load_items", v); },
    .item_screen_items = [](const std::vector<item>& v) { note_items("item_screen_items", v); },
    .trade_my_items = [](const std::vector<item>& v) { note_items("trade_my_items", v); },
    .open_sell_list = [](const std::vector<item>& v) { note_items("open_sell_list", v); },
    .open_buy_list = [](const std::vector<item>& v) { note_items("open_buy_list", v); },
    .player_screen_refresh = [] { hook_calls::note("player_screen_refresh"); },
    .wallet_screen_update =
        [](const wallet_data& wd) {
          // The note says only that the call came; the amounts are checked in this copy.
          hook_calls::wallet = wd;
          hook_calls::note("wallet_screen_update");
        },
    .contact_screen_refresh = [] { hook_calls::note("contact_screen_refresh"); },
    .learn_move_moves_replaced = [] {},  // every moves message asks it; the menus test it themselves

    .load_remote_dialog =
        [](const special_dialog& d) {
          // The brackets keep an empty text visible. Type 1, question 5 and text HI give
          // "load_remote_dialog 1 5 [HI]", and a passage adds its pocket, item name and rest.
          std::string line = "load_remote_dialog " + num(d.type) + " " + num(d.question_id) + " [" + d.text + "]";
          if (d.has_passage)
            line.append(" ").append(num(d.pocket)).append(" [").append(d.item_name).append("] [").append(d.rest).append("]");
          hook_calls::note(line);
        },
    .load_default_interaction = [](int product, int mood) { hook_calls::note("load_default_interaction " + num(product) + " " + num(mood)); },
    .open_butik_dialog = [] { hook_calls::note("open_butik_dialog"); },
    .load_adopt = [](long long v) { hook_calls::note("load_adopt " + num(v)); },
    .load_caretaker = [](int v) { hook_calls::note("load_caretaker " + num(v)); },
    .load_recycle = [] { hook_calls::note("load_recycle"); },
    .recycle_receive_coins = [](int gold, int blue) { hook_calls::note("recycle_receive_coins " + num(gold) + " " + num(blue)); },
    .open_challenge_match_dialog = [](const char* t) { hook_calls::note(std::string("open_challenge_match_dialog ") + t); },
    .chat_add_message =
        [](const char* name, const char* message, unsigned short color) {
          hook_calls::note(std::string("chat_add_message ") + name + " " + message + " " + num(color));
        },
    .item_screen_special_text = [](int id) { hook_calls::note("item_screen_special_text " + num(id)); },
    .trade_invitation_received = [](entity* e) { hook_calls::note(std::string("trade_invitation_received ") + (e ? "entity" : "null")); },
    .spar_invitation_received = [](entity* e) { hook_calls::note(std::string("spar_invitation_received ") + (e ? "entity" : "null")); },
    .trade_other_cancelled = [] { hook_calls::note("trade_other_cancelled"); },
    .trade_set_status = [](signed char a, signed char b) { hook_calls::note("trade_set_status " + num(a) + " " + num(b)); },
    .move_offered = [](const char* m) { hook_calls::note(std::string("move_offered ") + m); },
};

}  // namespace

// Replaces five members of gui_hooks and leaves the others as they were; remove restores the same
// five, so a recorder added here needs its line there too. The two ids are read at each call, so a
// test changes the current screen by assigning hook_calls::screen.
void hook_calls::record_interface_answers() {
  gui_hooks.screen_id = [] { return hook_calls::screen; };
  gui_hooks.game_dialog_id = [] { return hook_calls::game_dialog; };
  gui_hooks.set_loading_screen = [](int frames, char mask, int music) {
    hook_calls::note("set_loading_screen " + num(frames) + " " + num(mask) + " " + num(music));
  };
  gui_hooks.start_learn_move_menu = [](const char* m) { hook_calls::note(std::string("start_learn_move ") + m); };
  gui_hooks.team_roster = [](int side, int count) { hook_calls::note("team_roster " + num(side) + " " + num(count)); };
}

namespace {

void record_termination(unsigned char code) { hook_calls::note("connection_termination_error " + num(code)); }

}  // namespace

// Clears what was recorded before the recorders go in, so the list starts empty even if an earlier
// test left calls behind.
void hook_calls::install() {
  calls.clear();
  items.clear();
  wallet = wallet_data();
  screen = 0;
  game_dialog = 0;
  msg_hooks = recording_hooks;
  record_interface_answers();
  sock_hooks.connection_termination_error = record_termination;
  tcp_dispatch::init_dataset_ptrs();
}

void hook_calls::remove() {
  msg_hooks = default_message_hooks;
  const interface_hooks& d = default_interface_hooks;
  gui_hooks.screen_id = d.screen_id;
  gui_hooks.game_dialog_id = d.game_dialog_id;
  gui_hooks.set_loading_screen = d.set_loading_screen;
  gui_hooks.start_learn_move_menu = d.start_learn_move_menu;
  gui_hooks.team_roster = d.team_roster;
  sock_hooks = default_socket_hooks;
}

// Searches the whole error table for a part of a description, so an entry recorded before the
// current step matches as well.
bool fault_recorded(const std::string& text) {
  for (int i = 0; i < error_size; ++i)
    if (std::strstr(app_errors[i].description, text.c_str())) return true;
  return false;
}

// The messages arrive in a session: after the log-in's acceptance.
void MessageTest::SetUp() {
  // The whole cache is replaced first; setting the flag before that would lose it.
  cache = _cache_();
  cache._logged_in = true;
  hook_calls::install();
}

// The hooks go back before the cache is renewed, and the fresh cache keeps stored events, states
// and marker values out of the next test.
void MessageTest::TearDown() {
  hook_calls::remove();
  cache = _cache_();
}
