/*
 * Supplies do-nothing functions for the whole hook table, so callers can go through level_hooks
 * without testing for null before the real parts are connected.
 */
#include "game/level_hooks.h"

namespace {
void no_entryway(map*, entity*) {}
void nothing() {}
bool no_token(entity*) { return false; }
void no_level(int) {}
}  // namespace

const level_loading_hooks default_level_hooks = {
    .check_entryway_collision = no_entryway,
    .check_local_event_regions = nothing,
    .check_world_token_regions = nothing,
    .check_entity_world_token = no_token,
    .load_map_and_init_player = no_level,
    .init_phaser = nothing,
    .clear_phaser = nothing,
    .set_game_state_level = no_level,
    .door_completed = nothing,
    .run_menu_conditions = no_level,
};

// Defined after the defaults because it copies them when initialised.
level_loading_hooks level_hooks = default_level_hooks;
