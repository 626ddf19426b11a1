#include "game/level_hooks.h"

namespace {
void no_level(int) {}
void nothing() {}
}  // namespace

const level_hooks_set default_level_hooks = {
    .load_map_and_init_player = no_level,
    .init_phaser = nothing,
    .clear_phaser = nothing,
    .set_game_state_level = no_level,
    .door_completed = nothing,
    .run_menu_conditions = no_level,
};

level_hooks_set level_hooks = default_level_hooks;
