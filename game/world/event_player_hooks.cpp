/*
 * Defaults answer false or do nothing, so callers need no null test.
 */
#include "game/world/event_player_hooks.h"

namespace {
bool no() { return false; }
void no_update(int) {}
void no_swap(char) {}
}  // namespace

const event_player_interface default_event_player_hooks = {
    .running = no,
    .update = no_update,
    .color_swap_all = no_swap,
    .order_waiting = no,
};

// A copy: replacing hooks here leaves the defaults intact.
event_player_interface event_player_hooks = default_event_player_hooks;
