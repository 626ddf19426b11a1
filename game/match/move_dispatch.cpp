/*
 * Finds a move's animation by its id and queues it for the event kinds that show one. The handlers
 * read the table when the event plays, so a row counts from the moment add_move_rows stores it.
 * Without a row no animation is queued, but the pause or dialog that goes with it still is.
 */
#include "game/match/move_dispatch.h"

#include "game/events/epq.h"
#include "game/match/match_dialog.h"
#include "game/match/match_doll.h"
#include "shared/match_records.h"

move_animation move_animations[256];

namespace {

constexpr int after_move_sleep = 60;
constexpr unsigned char bounce = 8, dive = 81, life_drain = 30;

// Kept unsigned because it indexes the table: id 200 must not become -56. Sides and positions go
// through byte_at instead.
unsigned char id_at(const match_event& e, int i) {
  return i < static_cast<int>(e._values.size()) ? static_cast<unsigned char>(e._values[static_cast<size_t>(i)]) : 0;
}
int byte_at(const match_event& e, int i) { return static_cast<signed char>(id_at(e, i)); }

void play(unsigned char id, int slot) {
  if (slot >= 0 && move_animations[id]) move_animations[id](slot, 0);
}

void move_animation_event(const match_event& e) {
  // The target is in bytes 3 and 4 here, but in bytes 1 and 2 of a charge-up result.
  play(id_at(e, 0), fighter_slot(byte_at(e, 3), byte_at(e, 4)));
  epq::sleep(after_move_sleep);
}

void charge_up_move_result(const match_event& e) {
  const unsigned char id = id_at(e, 0);
  if (id == bounce || id == dive) play(id, fighter_slot(byte_at(e, 1), byte_at(e, 2)));
}

// The drain plays on the position itself, also for the own side: it reads its two portraits anyway.
void life_leech(const match_event& e, char amount) {
  const int side = byte_at(e, 0), pos = byte_at(e, 1);
  char name[11] = {};
  get_name(name, side, pos);
  target_portrait(side, pos);
  if (move_animations[life_drain]) move_animations[life_drain](pos, 0);
  drained_stamina_dialog(name, 1, amount);
  if_remove_doll();
}

void life_leech_lv1_continues(const match_event& e) { life_leech(e, 1); }
void life_leech_lv2_continues(const match_event& e) { life_leech(e, 2); }

}  // namespace

void add_move_rows(const move_row* rows, int count) {
  // A later row for the same id replaces the earlier one.
  for (int i = 0; i < count; ++i) move_animations[rows[i].id] = rows[i].play;
}

void fill_move_handlers(match_event_handler* table) {
  table[24] = move_animation_event;
  table[30] = charge_up_move_result;
  table[64] = life_leech_lv1_continues;
  table[65] = life_leech_lv2_continues;
}
