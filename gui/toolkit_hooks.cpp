#include "gui/toolkit_hooks.h"

#include "game/events/core_controller.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/level_hooks.h"
#include "game/world/player.h"
#include "game/world/world.h"

namespace {

int persona() { return player ? player->get_persona() : 0; }
void clear_world_color_swap() {
  if (world) world->clear_color_swap();
}
void swap_all(char level) { global_swap(level); }
void clear_snapshot() { level_hooks.clear_phaser(); }
void swap_match(int level) {
  if (core_controller) core_controller->battle_color_swap(level);
}
void no_value(int) {}
void dialog(char id, const char* text) { events.dialog(id, text); }
void dialog_top(const char* text, int mask) { epq::dialog_top(text, static_cast<char>(mask)); }
void wait_for_speech() { epq::wait_for_speech_to_close(); }

}  // namespace

const toolkit_hooks default_toolkit_hooks = {
    .persona = persona,
    .clear_world_color_swap = clear_world_color_swap,
    .global_swap = swap_all,
    .clear_phaser = clear_snapshot,
    .battle_color_swap = swap_match,
    .darken_match_background = no_value,
    .dialog = dialog,
    .dialog_top = dialog_top,
    .wait_for_speech_to_close = wait_for_speech,
};

toolkit_hooks tk_hooks = default_toolkit_hooks;
