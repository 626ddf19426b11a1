#include "game/gui_hooks.h"

namespace {
void no_pet_dialog(int, char) {}

int no_screen() { return 0; }
bool not_running() { return false; }
void no_fade(char) {}
__TEMPLATE_O2<int> no_shake() { return {0, 0}; }
void nothing() {}
void no_text(const char*) {}
void no_menu(entity*) {}
void no_player_menu(entity*, bool) {}
void no_pet(entity*, int) {}
void no_screen_start(bool, char**) {}
char** no_map_arg(entity*) { return nullptr; }
}  // namespace

const interface_hooks default_interface_hooks = {
    .pet_dialog_expression = no_pet_dialog,
    .screen_id = no_screen,
    .hub_running = not_running,
    .fader_running = not_running,
    .set_fade_out = no_fade,
    .world_shake_offset = no_shake,
    .open_game_menu_dialog = nothing,
    .start_chat_input = no_text,
    .start_static_entity_dialog = no_menu,
    .start_flexible_entity_dialog = no_menu,
    .start_cpu_entity_dialog = no_menu,
    .start_zav_chip_menu = no_menu,
    .start_client_to_client_dialog = no_player_menu,
    .start_pet_dialog = no_pet,
    .start_map_screen = no_screen_start,
    .start_recycle_screen = no_screen_start,
    .make_map_screen_arg = no_map_arg,
};

interface_hooks gui_hooks = default_interface_hooks;
