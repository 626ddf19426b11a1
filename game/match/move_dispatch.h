#pragma once
#include "game/match/match_events.h"

// A move's animation: it queues its whole script on the target's picture slot (5 is the doll). The
// second value is passed as 0.
using move_animation = void (*)(int pos, int range);

struct move_row {
  unsigned char id;
  move_animation play;
};

// The move id table, indexed by the unsigned move id; an id without a row has no animation. It starts
// empty; each move family's file adds its rows.
extern move_animation move_animations[256];
void add_move_rows(const move_row* rows, int count);

// The kinds that start a move's animation: 24 (a move used), 30 (a charge-up result) and 64 and 65
// (life leech).
void fill_move_handlers(match_event_handler* table);
