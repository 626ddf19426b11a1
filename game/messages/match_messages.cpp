#include "game/messages/match_messages.h"

#include <cstdio>
#include <vector>

#include "game/match/match_controller.h"
#include "game/gui_hooks.h"
#include "game/net/message_fields.h"
#include "platform/globals.h"
#include "norvane/core/packet_explorer.h"
#include "norvane/os/fault_log.h"

namespace {

constexpr int FIGHTER_FIELDS = 11;
constexpr int SIDE_ALLYS = 1;
constexpr int SIDE_OTHERS = 2;

bool start_refused = false;

void read_fighter(packet_explorer* pe, boxer_profile& b) {
  b._usci = msg_field::i32(pe);
  b._prod = msg_field::i32(pe);
  msg_field::text(pe, b._name, sizeof b._name);
  b._status._effects1 = msg_field::i32(pe);
  b._status._effects2 = static_cast<char>(msg_field::byte(pe));
  b._max_sp = msg_field::signed_byte(pe);
  b._status._sp = msg_field::byte(pe);
  b._match._played = static_cast<char>(msg_field::byte(pe));
  b._match._axn_index = static_cast<char>(msg_field::byte(pe));
  b._match._axn_target_pos = static_cast<char>(msg_field::byte(pe));
  msg_field::colors(pe, b._colors);
}

void add_to_side(std::vector<boxer_profile>& shown, std::vector<team_stats>& states, int side,
                 const team_stats& state, bool roster) {
  if (states.size() >= static_cast<size_t>(max_side_states)) states.erase(states.begin());
  states.push_back(state);
  std::vector<boxer_profile>& fighters = states.back()._vec;
  if (fighters.size() > static_cast<size_t>(max_side_fighters)) fighters.resize(max_side_fighters);
  if (shown.empty()) {
    shown = fighters;
    if (roster) gui_hooks.team_roster(side, static_cast<int>(shown.size()));
  }
}

}  // namespace

void unpack_start_match(packet_explorer* pe) {
  start_refused = !battle_controller.start_battle(msg_field::signed_byte(pe));
}

bool match_start_refused() { return start_refused; }

void end_match_packet() { start_refused = false; }

// The value count and the text length are taken unsigned (0-255); a text shorter than its length
// is kept as it came.
void unpack_match_update(packet_explorer* pe) {
  const int id = msg_field::i32(pe);
  const char type = static_cast<char>(msg_field::byte(pe));
  const int size = msg_field::byte(pe);
  char values[256];
  for (int i = 0; i < size; ++i) values[i] = static_cast<char>(msg_field::byte(pe));
  const int text_len = msg_field::byte(pe);
  char text[256];
  if (text_len > 0) msg_field::text(pe, text, text_len + 1);
  if (start_refused) return;
  // An ended match's late event would be played first in the next match, whose own come after
  // its start message.
  if (battle_controller.empty()) {
    log_input_warning(STREAM_SOCKET, 6, 6, "Match event while no match is on (%i)\n", id);
    return;
  }
  std::vector<match_event>& queue = battle_controller.incoming()._queued_events;
  if (queue.size() >= static_cast<size_t>(max_queued_events)) {
    log_input_warning(STREAM_SOCKET, 6, 3, "(unpack_match_update) match event queue full; event %d refused.\n", id);
    return;
  }
  queue.emplace_back(id, type, values, static_cast<char>(size), text_len > 0 ? text : nullptr);
}

// Needs the id, the side and the count, then eleven fields a fighter; the state goes to the match
// once, complete. Fighters beyond what a side holds are read past, so the walk goes on.
void unpack_sides_update(packet_explorer* pe) {
  const int id = msg_field::i32(pe);
  const int side = msg_field::signed_byte(pe);
  const int n = msg_field::byte(pe);
  const int kept = n < max_side_fighters ? n : max_side_fighters;
  team_stats state(id, std::vector<boxer_profile>(kept));
  for (boxer_profile& b : state._vec) read_fighter(pe, b);
  if (n > kept) {
    log_input_warning(STREAM_SOCKET, 6, 4, "(unpack_sides_update) %d fighters in a side; the first %d are kept.\n", n,
                      kept);
    for (int i = kept * FIGHTER_FIELDS; i < n * FIGHTER_FIELDS; ++i) pe->next();
  }
  if (start_refused) return;
  add_team_stats(side, state);
}

void add_team_stats(int side, const team_stats& state) {
  match_data& m = battle_controller.incoming();
  // A kept start's roster reaches the menu when that match begins, not the ending one's.
  const bool roster = &m == &cache._match;
  if (side == SIDE_ALLYS) {
    add_to_side(m._allys, m._allys_states, side, state, roster);
  } else if (side == SIDE_OTHERS) {
    add_to_side(m._others, m._others_states, side, state, roster);
  } else {
    log_input_warning(STREAM_SOCKET, 6, 2, "(add_team_stats) invalid side (%d)\n", side);
  }
}
