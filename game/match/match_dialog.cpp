/*
 * Words the match's speeches and queues them for the event player, so a call returns before its
 * text is on the screen. The text is fixed or built from a name, the cached side lists and the
 * numbers handed in, and goes through one of three openers that differ only in the pause at the
 * end. A stat change with a picture takes the portrait step first, then the effect, the speech and
 * the doll's removal.
 */
#include "game/match/match_dialog.h"

#include <vector>

#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/match/match_doll.h"
#include "game/match/match_events.h"
#include "game/world/player.h"
#include "platform/globals.h"
#include "norvane/core/nvl_str.h"
#include "norvane/core/smartstr.h"

namespace {

constexpr int long_sleep = 60, long_long_sleep = 120;
constexpr char persona = 27;  // the speech box shows the player's persona word in its place
constexpr char line_feed = 10;

void open_dialog(const char* text, int sleep) {
  // The sleep stands behind the wait in the queue, so its frames count from the last letter, not
  // from the opening of the box.
  epq::dialog_speech(text);
  epq::wait_for_final_speech_letter();
  if (sleep > 0) epq::sleep(sleep);
}

const std::vector<boxer_profile>& side_list(int side) {
  return side == 1 ? cache._match._allys : cache._match._others;
}

// The three stamina sentences differ in their verb only.
void stamina_dialog(const char* name, char hit, char amount, const char* verb) {
  smartstr s;
  if (hit == 1 || hit == 2) {
    s = name;
    s += verb;
    if (hit == 2) s += "a whooping ";
    // Whether plain char is signed depends on the platform; the first cast settles it, so a byte
    // of 200 reads as -56 everywhere. The second makes it a number to print, not a letter.
    s = s + static_cast<int>(static_cast<signed char>(amount)) + " SP!" + persona + line_feed;
  }
  open_dialog_long_long(s.c_str());
}

void stat_change_dialog(const char* name, const char* stat, const char* change, int amount) {
  smartstr s(name);
  // The change text brings its own line break: REX, ATK and 2 give "REX's ATK" above "grew by 2".
  s = s + "'s " + stat + change + amount + line_feed;
  open_dialog_long_long(s.c_str());
}

// The own side's change plays on the doll, which the portrait step makes for it; the other side's
// on its portrait, when the position names one.
void stat_change_with_picture(int side, int pos, int amount, const char* stat, unsigned short color, bool grew) {
  // Zeroed because get_name writes nothing for a position without a fighter; the speech then
  // starts with an empty name.
  char name[11] = {};
  get_name(name, side, pos);
  target_portrait(side, pos);
  // A position outside the portraits gives -1 and skips only the effect; the speech still comes.
  if (const int slot = fighter_slot(side, pos); slot >= 0)
    (grew ? status_pictures.stat_grew : status_pictures.stat_dropped)(slot, color);
  stat_change_dialog(name, stat, grew ? "\ngrew by " : "\ndropped by ", amount);
  if_remove_doll();
}

}  // namespace

void open_dialog_short(const char* text) { open_dialog(text, 0); }
void open_dialog_long(const char* text) { open_dialog(text, long_sleep); }
void open_dialog_long_long(const char* text) { open_dialog(text, long_long_sleep); }

void get_name(char* dst, int side, int pos) {
  const std::vector<boxer_profile>& list = side_list(side);
  // A negative position turns into a huge unsigned number, so one comparison refuses both ends.
  if (static_cast<unsigned>(pos) >= list.size()) return;
  // The stored name is read to its end byte or its tenth letter, whichever comes first.
  const char* name = list[static_cast<size_t>(pos)]._name;
  int i = 0;
  for (; i < 10 && name[i] != 0; ++i) dst[i] = nvl::str::to_upper(name[i]);
  dst[i] = 0;
}

void get_opponent_name(char* dst, int side, int pos) { get_name(dst, side == 1 ? 2 : 1, pos); }

bool is_this_client(char side, char pos) {
  const std::vector<boxer_profile>& allys = cache._match._allys;
  // Read as unsigned, a position of -1 becomes 255 and fails the size test instead of indexing
  // before the list.
  if (side != 1 || static_cast<unsigned char>(pos) >= allys.size() || !player) return false;
  return allys[static_cast<unsigned char>(pos)]._usci == player->get_usci();
}

void lost_stamina_dialog(const char* name, char hit, char amount) { stamina_dialog(name, hit, amount, " lost \n"); }
void drained_stamina_dialog(const char* name, char hit, char amount) {
  stamina_dialog(name, hit, amount, " drained \n");
}
void recover_stamina_dialog(const char* name, char hit, char amount) {
  stamina_dialog(name, hit, amount, " recovered \n");
}

void times_dialog(int times) {
  smartstr s("Hit");
  s = s + times + "time(s)!\n";
  open_dialog_long_long(s.c_str());
}

void efficacy_dialog(int efficacy) {
  if (efficacy < 0) open_dialog_long_long("Type disadvantage!");
  if (efficacy > 0) open_dialog_long_long("Type advantage!");
}

void stat_grew_dialog(int side, int pos, int amount, const char* stat, unsigned short color) {
  stat_change_with_picture(side, pos, amount, stat, color, true);
}

void stat_dropped_dialog(int side, int pos, int amount, const char* stat, unsigned short color) {
  stat_change_with_picture(side, pos, amount, stat, color, false);
}

// Speech only: unlike stat_grew_dialog it makes no doll, plays no effect and queues no opening
// wait.
void players_stats_grew_by_string(const char* name, const char* stat, int amount) {
  stat_change_dialog(name, stat, "\ngrew by ", amount);
}

void players_stats_dropped_by_string(const char* name, const char* stat, int amount) {
  stat_change_dialog(name, stat, "\ndropped by ", amount);
}

void player_used_move_string(const char* name, const char* move) {
  smartstr s(name);
  s = s + " used" + line_feed + move + persona + line_feed;
  // The short opener adds no sleep, so whatever is queued next follows the last letter directly.
  open_dialog_short(s.c_str());
}

void player_status_string(const char* name, const char* status) {
  smartstr s(name);
  s = s + line_feed + status + persona + line_feed;
  open_dialog_long(s.c_str());
}

void player_misses_string() {
  smartstr s("But misses!");
  // The joined temporary lives until the end of the full expression, which keeps c_str() valid
  // throughout the call.
  open_dialog_long_long((s + persona + line_feed).c_str());
}

void nothing_happened_string() {
  smartstr s("Nothing happened");
  open_dialog_long_long((s + persona + line_feed).c_str());
}

void player_fainted_string(const char* name) {
  smartstr s(name);
  open_dialog_long_long((s + " was\nbeaten!" + persona + line_feed).c_str());
}

void player_joined_the_battle_string(const char* name) {
  smartstr s(name);
  open_dialog_long_long((s + " joined" + line_feed + "the match!" + persona + line_feed).c_str());
}
