/*
 * Turns match events into dialogs, pictures and waits for the event player. The fill functions at
 * the end put the handlers into a table indexed by event kind; a handler reads the signed bytes
 * and the text of its event and passes the result to the dialog, doll and epq functions. Where
 * many kinds share one handler, it finds its text, colour or direction again by searching a row
 * table for the kind. Status pictures go through the replaceable pointers in status_pictures, and
 * match->_ended is set so that a match queues its end once.
 */
#include "game/match/match_events.h"

#include <iterator>
#include <vector>

#include "game/events/core_controller.h"
#include "game/events/epq.h"
#include "game/match/match.h"
#include "game/match/match_dialog.h"
#include "game/match/match_doll.h"
#include "platform/globals.h"
#include "norvane/core/smartstr.h"
#include "shared/match_records.h"

status_picture_entry status_pictures;

namespace {

// speak compares against these to choose a dialog; the number itself is not passed on.
enum : int { LONG = 60, LONG_LONG = 120 };
constexpr int exit_sleep = 20;

// A byte of the event read signed; one the server left out reads 0.
int byte_at(const match_event& e, int i) {
  // The cast makes a stored 255 read as -1. Only the upper end is checked, so i must not be
  // negative.
  return i < static_cast<int>(e._values.size()) ? static_cast<signed char>(e._values[static_cast<size_t>(i)]) : 0;
}
// A null text reads as empty, so the handlers can join or show it without a check.
const char* text_of(const match_event& e) { return e._str ? e._str->c_str() : ""; }
int kind_of(const match_event& e) { return static_cast<unsigned char>(e._type); }

void speak(const char* text, int sleep) {
  if (sleep == LONG)
    open_dialog_long(text);
  else
    open_dialog_long_long(text);
}

// The named fighter of bytes 0 and 1; empty when the side has none there.
smartstr name_of(const match_event& e) {
  // Zero-filled, so the name is a terminated empty string if get_name writes nothing; ten
  // characters fit before the terminator.
  char name[11] = {};
  get_name(name, byte_at(e, 0), byte_at(e, 1));
  return smartstr(name);
}

// One spoken line and the kind that triggers it. A kind belongs in one of the two tables only: the
// fixed rows are entered after the named ones, so a kind in both would speak its fixed text.
struct speech_row {
  int kind;
  const char* text;
  int sleep;
};

// NAME followed directly by the text.
constexpr speech_row named_rows[] = {
    {15, " passed!", LONG},
    {16, " tried\nto escape!", LONG},
    {21, "\njumped in!", LONG},
    {35, " guarded\nthe attack!", LONG_LONG},
    {36, " flinched!", LONG_LONG},
    {38, " got bruised!", LONG_LONG},
    {40, "'s bruise faded!", LONG_LONG},
    {41, " got burned!", LONG_LONG},
    {43, " is\nno longer burned!", LONG_LONG},
    {44, " became winded!", LONG_LONG},
    {46, " is\nno longer winded!", LONG_LONG},
    {47, " became soaked!", LONG_LONG},
    {49, " dried up!", LONG_LONG},
    {50, " was toxified!", LONG_LONG},
    {51, " was\nhurt by toxin!", LONG_LONG},
    {52, "has\nbeen cleansed!", LONG_LONG},
    {53, "was\nparalyzed!", LONG_LONG},
    {54, "is\nparalyzed!", LONG_LONG},
    {55, " is\nno longer paralyzed!", LONG_LONG},
    {56, " froze!", LONG_LONG},
    {57, " is\nfrozen solid!", LONG_LONG},
    {58, " thawed out!", LONG_LONG},
    {61, " is\nbeyond reach!", LONG_LONG},
    {62, " braces!", LONG_LONG},
    {63, " is\nundermined!", LONG_LONG},
    {66, " is charging up!", LONG_LONG},
    {67, " took\nthe corner spot!", LONG_LONG},
    {68, " throws up\nthe guard!", LONG_LONG},
    {69, " focuses!", LONG_LONG},
    {70, " is exposed!", LONG_LONG},
    {71, " is celebrated!", LONG_LONG},
    {72, " takes\na grapple hold!", LONG_LONG},
    {73, " is\ngrappled!", LONG_LONG},
    {74, " is\ngrappled!", LONG_LONG},
    {75, " breaks\nfree!", LONG_LONG},
    {76, " fell asleep!", LONG_LONG},
    {77, " is\nfast asleep!", LONG_LONG},
    {78, " woke up!", LONG_LONG},
    {79, " became\nconfused!", LONG_LONG},
    {80, " is\nconfused!", LONG_LONG},
    {81, " is\nno longer confused!", LONG_LONG},
};

// A fixed text.
constexpr speech_row fixed_rows[] = {
    {18, "And was successful!", LONG_LONG},
    {19, "But failed!", LONG_LONG},
    {20, "But missed!", LONG},
    {37, "Escape was prevented!", LONG_LONG},
    {96, "Sizzling heat engulfs!", LONG_LONG},
    {97, "The heat lingers.", LONG_LONG},
    {98, "Heat subsides.", LONG_LONG},
    {99, "Rain clouds gather!", LONG_LONG},
    {100, "Rain's coming down.", LONG_LONG},
    {101, "The rain has\ncleared!", LONG_LONG},
    {102, "Fog creeps in.", LONG_LONG},
    {103, "The fogs hangs heavy.", LONG_LONG},
    {104, "The fog clears.", LONG_LONG},
    {105, "Snowfall begins!", LONG_LONG},
    {106, "Snow is falling.", LONG_LONG},
    {107, "Snowfall is clearing!", LONG_LONG},
    {108, "Wind sweeps in!", LONG_LONG},
    {109, "Wind whips around.", LONG_LONG},
    {110, "The wind calms.", LONG_LONG},
};

// Walks the table from the front and returns the first row of the event's kind. For kind 20 in
// fixed_rows it passes 18 and 19 and returns "But missed!" with LONG.
template <const speech_row* rows, int n>
const speech_row& row_of(const match_event& e) {
  const int kind = kind_of(e);
  for (int i = 0; i < n; ++i)
    if (rows[i].kind == kind) return rows[i];
  return rows[0];  // the table puts these handlers only at the rows' kinds
}

void named_speech(const match_event& e) {
  const speech_row& r = row_of<named_rows, std::size(named_rows)>(e);
  // Kind 16 for a fighter called Bo gives "Bo tried", a line break and "to escape!". The joined
  // string is a temporary that lives until speak returns.
  speak((name_of(e) + r.text).c_str(), r.sleep);
}

void fixed_speech(const match_event& e) {
  const speech_row& r = row_of<fixed_rows, std::size(fixed_rows)>(e);
  speak(r.text, r.sleep);
}

// Gives kinds 4, 6 and 25 a handler that queues nothing.
void nothing(const match_event&) {}

// A match ends once: its events go on playing while the exit sleeps, and a second end queued then
// would play its wait for a key after the first had cleared the match, where no key reaches it.
void exit_sequence() {
  // Without a match there is no flag to keep, so each call then queues the whole sequence.
  if (match && match->_ended) return;
  if (match) match->_ended = true;
  // The order matters: the key wait keeps the last dialog readable, the fade and the pause follow
  // it, and leaving the battle comes last.
  epq::wait_for_any_key();
  epq::battle_fade_out();
  epq::sleep(exit_sleep);
  epq::exit_battle();
}

// Names the first fighter of side 2, not the one in bytes 0 and 1. With the text "Wild" and the
// name "Bo", a byte 1 of 1 gives "Wild Bo" and "showed up!" on the next line; any other value puts
// "(S)" after the name.
void start_hidden_match(const match_event& e) {
  char name[11] = {};
  get_name(name, 2, 0);
  smartstr s(text_of(e));
  s = s + " " + name + (byte_at(e, 1) == 1 ? "\nshowed up!" : "(S)\nshowed up!");
  open_dialog_long(s.c_str());
}

void start_npc_match(const match_event& e) { open_dialog_long(text_of(e)); }
void text_long_long(const match_event& e) { open_dialog_long_long(text_of(e)); }
void next_turn(const match_event&) {
  // Without a core controller the event has no effect.
  if (core_controller) core_controller->remove_doll();
}
void exit_match(const match_event&) { exit_sequence(); }

void yield_money(const match_event& e) {
  smartstr s("You earned\n");
  open_dialog_long_long((s + byte_at(e, 2) + "$.").c_str());
}

void yield_item(const match_event& e) {
  smartstr s("You received a\n");
  open_dialog_long_long((s + text_of(e) + ".").c_str());
}

void yield_xp(const match_event& e) {
  smartstr s("You received\n");
  open_dialog_long_long((s + byte_at(e, 2) + " xp.").c_str());
}

// Kinds 12 to 14 name an ally counted from 1; only the local player's own news is shown.
bool names_local_ally(const match_event& e) {
  // A byte of 1 gives index 0, the first ally. A byte of 0, or a missing one, gives -1 and is
  // refused before is_this_client is asked; the range check also comes before the index is
  // narrowed to a char.
  const int index = byte_at(e, 1) - 1;
  return index >= 0 && index < static_cast<int>(cache._match._allys.size()) &&
         is_this_client(1, static_cast<char>(index));
}

void client_news(const match_event& e) {
  if (names_local_ally(e)) open_dialog_long_long(text_of(e));
}

void client_trying_to_learn_move(const match_event& e) {
  if (names_local_ally(e)) epq::trying_to_learn_move(127, text_of(e));
}

void mopt_examine(const match_event& e) {
  // Two dialogs in a row: the first announces who is examined, the second shows the event's own
  // text.
  open_dialog_long((name_of(e) + " is\nbeing examined!").c_str());
  open_dialog_long(text_of(e));
}

void boxer_left(const match_event& e) {
  // Another boxer leaving queues nothing. If the local player's leaving and the end of the match
  // (kind 8) both arrive, _ended lets only the first of them queue the exit.
  if (is_this_client(static_cast<char>(byte_at(e, 0)), static_cast<char>(byte_at(e, 1)))) exit_sequence();
}

void boxer_used_move(const match_event& e) { epq::dialog_speech((name_of(e) + " used " + text_of(e)).c_str()); }

void recover_stamina_move_result(const match_event& e) {
  recover_stamina_dialog(name_of(e).c_str(), 1, static_cast<char>(byte_at(e, 2)));
}

void drain_stamina_move_result(const match_event& e) {
  // Byte positions differ between the result kinds: here efficacy is byte 2, the times count byte
  // 3 and the stamina byte 4.
  efficacy_dialog(byte_at(e, 2));
  times_dialog(byte_at(e, 3));
  drained_stamina_dialog(name_of(e).c_str(), 1, static_cast<char>(byte_at(e, 4)));
}

void boxer_used_item(const match_event& e) {
  open_dialog_long_long((name_of(e) + " used\n" + text_of(e) + "!").c_str());
}

// The fight on the portraits: effects on the own side play on the doll.
constexpr int struck = 2, crit = 3, defeated = 4;

// A result below 0 means the fighter has no picture slot; whoever uses the slot must test for that
// first.
int slot_of(const match_event& e) { return fighter_slot(byte_at(e, 0), byte_at(e, 1)); }

void icon_effect(int slot, int effect) {
  // The epq:: is needed: without it this function would call itself.
  if (slot >= 0) epq::icon_effect(slot, effect);
}

// The doll stands before the own side's result.
void own_side_doll(const match_event& e) {
  // Bytes 0 and 1 must name the fighter who takes the result. For the other side no doll is asked
  // for.
  if (byte_at(e, 0) == 1) target_portrait(1, byte_at(e, 1));
}

// Hit 1 strikes, hit 2 is a critical hit; any other value shows no flash.
int hit_effect(int hit) { return hit == 1 ? struck : hit == 2 ? crit : 0; }

void attack_move_result(const match_event& e) {
  own_side_doll(e);
  // 0 stands for no flash, which works because the effect ids start at 2. A hit byte of 2 gives
  // crit, which is 3; a hit byte of 0 goes straight on to the dialogs.
  if (const int effect = hit_effect(byte_at(e, 2))) icon_effect(slot_of(e), effect);
  efficacy_dialog(byte_at(e, 3));
  lost_stamina_dialog(name_of(e).c_str(), 1, static_cast<char>(byte_at(e, 4)));
}

// This result has no text of its own; it only brings up the doll.
void status_move_result(const match_event& e) { own_side_doll(e); }

// The fury result has no hit byte: its SP byte chooses the flash as a hit byte would.
void fury_move_result(const match_event& e) {
  own_side_doll(e);
  if (const int effect = hit_effect(byte_at(e, 4))) icon_effect(slot_of(e), effect);
  efficacy_dialog(byte_at(e, 2));
  times_dialog(byte_at(e, 3));
  lost_stamina_dialog(name_of(e).c_str(), 1, static_cast<char>(byte_at(e, 4)));
}

void grapple_move_result(const match_event& e) {
  // Two fighters are involved: bytes 0 and 1 are the one who grapples, bytes 2 and 3 the target.
  // The doll is for the target, so own_side_doll, which reads bytes 0 and 1, does not fit here.
  const int target_side = byte_at(e, 2), target_pos = byte_at(e, 3);
  if (target_side == 1) target_portrait(target_side, target_pos);
  char target[11] = {};
  get_name(target, target_side, target_pos);
  open_dialog_long_long((name_of(e) + " grappled\n" + target + "!").c_str());
}

void boxer_faint(const match_event& e) {
  // The picture is queued ahead of the text; a fighter without a slot still gets the text.
  icon_effect(slot_of(e), defeated);
  open_dialog_long_long((name_of(e) + " fainted!").c_str());
}

// A status picture on the fighter's slot, the doll made for it first when it is the own side's.
template <void (*status_picture_entry::*picture)(int)>
void status_picture(const match_event& e) {
  target_portrait(byte_at(e, 0), byte_at(e, 1));
  // The template argument names the member, not the function in it, so the pointer is read at each
  // event and a picture registered after the table was filled still plays.
  if (const int slot = slot_of(e); slot >= 0) (status_pictures.*picture)(slot);
  // Runs even when no slot was found, since target_portrait was called either way.
  if_remove_doll();
}

struct stat_row {
  int kind;
  const char* stat;
  unsigned short color;
  bool grew;
};

// Kinds 82 to 88 raise seven stats and 89 to 95 lower the same seven in the same order, so defense
// grows at 84 and drops at 91, seven higher.
constexpr stat_row stat_rows[] = {
    {82, "attack", 957, true},       {83, "zav attack", 208, true},    {84, "defense", 904, true},
    {85, "zav defense", 208, true},  {86, "hit", 417, true},           {87, "dodge", 899, true},
    {88, "control", 915, true},      {89, "attack", 957, false},       {90, "zav attack", 208, false},
    {91, "defense", 904, false},     {92, "zav defense", 110, false},  {93, "hit", 417, false},
    {94, "dodge", 899, false},       {95, "control", 915, false},
};

// Kind 91 finds "defense", 904 and false, and so calls stat_dropped_dialog with the side, the
// position and byte 2. Unlike row_of, a kind without a row does nothing.
void stat_change(const match_event& e) {
  const int kind = kind_of(e);
  for (const stat_row& r : stat_rows) {
    if (r.kind != kind) continue;
    (r.grew ? stat_grew_dialog : stat_dropped_dialog)(byte_at(e, 0), byte_at(e, 1), byte_at(e, 2), r.stat, r.color);
    return;
  }
}

// Items show no doll: the sparkles play on the slot as it stands.
void boxer_used_stamina_item(const match_event& e) {
  if (const int slot = slot_of(e); slot >= 0) status_pictures.stamina_boost(slot);
}

}  // namespace

// The table must reach at least index 111. Entries for other kinds are left untouched, and no kind
// is also set by the fight or move handlers, so the fill functions can run in either order.
void fill_speaking_handlers(match_event_handler* table) {
  // A plain function pointer cannot carry its row, which is why the shared handlers search for the
  // kind again when the event plays.
  for (const speech_row& r : named_rows) table[r.kind] = named_speech;
  for (const speech_row& r : fixed_rows) table[r.kind] = fixed_speech;
  table[1] = start_hidden_match;
  table[2] = start_npc_match;
  table[3] = text_long_long;
  table[4] = nothing;
  table[5] = text_long_long;
  table[6] = nothing;
  table[7] = next_turn;
  table[8] = exit_match;
  table[9] = yield_money;
  table[10] = yield_item;
  table[11] = yield_xp;
  table[12] = client_news;
  table[13] = client_news;
  table[14] = client_trying_to_learn_move;
  table[17] = mopt_examine;
  table[22] = boxer_left;
  table[23] = boxer_used_move;
  table[25] = nothing;
  table[31] = recover_stamina_move_result;
  table[32] = drain_stamina_move_result;
  table[111] = boxer_used_item;
}

// Needs a table that reaches index 113.
void fill_fight_handlers(match_event_handler* table) {
  table[26] = attack_move_result;
  table[27] = status_move_result;
  table[28] = fury_move_result;
  table[29] = grapple_move_result;
  table[33] = boxer_faint;
  // The first four pictures each sit one kind above the speech for the same status: 38 says "got
  // bruised!" and 39 shows it.
  table[39] = status_picture<&status_picture_entry::bruised>;
  table[42] = status_picture<&status_picture_entry::burned>;
  table[45] = status_picture<&status_picture_entry::winded>;
  table[48] = status_picture<&status_picture_entry::soaked>;
  table[59] = status_picture<&status_picture_entry::yellow_card>;
  table[60] = status_picture<&status_picture_entry::red_card>;
  for (const stat_row& r : stat_rows) table[r.kind] = stat_change;
  table[112] = boxer_used_stamina_item;
  table[113] = boxer_used_stamina_item;
}
