/*
 * Supplies the toolkit's default calls into player, world and match; the wrappers for these three
 * test their global pointer at each call, so before the object exists persona reads 0 and the
 * others do nothing.
 */
#include "gui/toolkit_hooks.h"

#include "game/events/core_controller.h"
#include "game/match/match_controller.h"
#include "game/world/player.h"
#include "game/world/world.h"

namespace {

int persona() { return player ? player->get_persona() : 0; }
void clear_world_color_swap() {
  if (world) world->clear_color_swap();
}
void swap_all(char level) { global_swap(level); }
void swap_match(int level) {
  if (core_controller) core_controller->battle_color_swap(level);
}
}  // namespace

const toolkit_hooks default_toolkit_hooks = {
    .persona = persona,
    .clear_world_color_swap = clear_world_color_swap,
    .global_swap = swap_all,
    .battle_color_swap = swap_match,
    .darken_match_background = color_swap_battle_background,
};

// A changeable copy: assigning default_toolkit_hooks to it restores the real calls.
toolkit_hooks tk_hooks = default_toolkit_hooks;
