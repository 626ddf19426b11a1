/*
 * Provides do-nothing match hooks, so that events can call them before a match has put in its own.
 */
#include "game/match_hooks.h"

#include "game/draw/icon.h"

namespace {
bool no() { return false; }
bool yes() { return true; }
void nothing() {}
void no_int(int) {}
void no_text(const char*) {}
void no_values(const float*) {}
void no_counter(int, int, int) {}
}  // namespace

// Each member is set, so none is null; a hook added to the struct needs a default here too.
const match_hooks_set default_match_hooks = {
    .running = no,
    .clear = nothing,
    .battle_start_special = no_int,
    .create_local_allys = no_int,
    .start_learn_move = no_text,
    .replace_move_prompt = nothing,
    .end_of_round_doll = no,
    .health_counter_event = no_counter,
    .controller_empty = yes,
    .controller_update = no_int,
    .set_background = no_int,
    .stop_background = nothing,
    .tint_background = no_values,
    .color_background = no_values,
    .color_swap_background = no_int,
    .destroy_background = nothing,
};

// A copy: replacing a hook here leaves the defaults intact.
match_hooks_set match_hooks = default_match_hooks;
