#include "game/housing_hooks.h"

namespace {
void no_update(int) {}
bool no() { return false; }
void no_draw(int, int) {}
bool no_terminal(__nvn_rect<int>) { return false; }
void no_menu() {}
}  // namespace

const room_hooks default_room_hooks = {
    .update = no_update,
    .shown = no,
    .draw = no_draw,
    .home_terminal_at = no_terminal,
    .start_meta_dialog = no_menu,
};

room_hooks housing_hooks = default_room_hooks;
