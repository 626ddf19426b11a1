#pragma once
#include "game/entities/entity.h"

// The one place through which whatever takes a figure over takes it and lets it go: a machine, a
// sleep, a master it follows (a ride, the pet's follow), a story's hold and a talk's. One holds it
// at a time. A holder kept until its own end or a map change (a secret door's or a hole's machine,
// a sleep) refuses a newcomer; any other is ended first. Each marks the figure through here, and
// its end gives back only the marks it changed, to their values before it.

// Takes e for `by`; false when a keeping holder refuses it. The holder that holds e already takes
// it again as it is (a story's second hold, the pet's follow each step), but a new machine ends
// the one before it.
bool take_hold(entity& e, holder by, bool keeps = false);
// Takes e to follow `master` (a cart's ride, a story's lead, the pet's follow); false when a keeping
// holder refuses it. The master it follows takes it again as it is; another master is a newcomer.
bool take_master(entity& e, entity& master);
// The holder's mark: the bits of mask byte `index` set or cleared, their values before it kept.
void hold_mark(entity& e, int index, unsigned char bits, bool on);
// The holder's colour swap, the level before it kept.
void hold_swap(entity& e, int level);
// Ends whatever holds e: its marks given back, its machine, sheet or master dropped. A machine
// ended under way leaves him standing on the grid. A map change, the room and a session's end let
// go of him so.
void end_hold(entity& e);
// Ends e's holder when it is `by`; true when it was.
bool end_hold(entity& e, holder by);

// By temporary id, as the events play: a story's hold (held and stand-in), and the end of the
// figure's holder when it is `by`.
void hold_entity(int temp_id);
void let_go_entity(int temp_id, holder by);
