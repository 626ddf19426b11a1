/*
 * Fills the hook table with callbacks that do nothing or answer false, so these entries can be
 * called before the room's code replaces them, without a null test.
 */
#include "game/housing_hooks.h"

namespace {
void no_update(int) {}
bool no() { return false; }
void no_draw(int, int) {}
bool no_terminal(__nvn_rect<int>) { return false; }
void nothing() {}
}  // namespace

const house_hooks default_house_hooks = {
    .update = no_update,
    .shown = no,
    .draw = no_draw,
    .home_terminal_at = no_terminal,
    .start_meta_dialog = nothing,
    .start_housing = nothing,
    .stand_player = nothing,
    .leave_room = nothing,
    .close_meta_dialog = nothing,
    .refresh_meta_dialog = nothing,
};

house_hooks housing_hooks = default_house_hooks;
