/*
 * Supplies a harmless default for the interface's hooks, so that code can call through gui_hooks
 * before a real interface has filled it in. The defaults ignore what they are given and answer
 * false, 0 or null. Functions that take an object back, such as the text reel's and the question
 * box's, never touch it, so the null from the matching maker can be passed straight to them.
 */
#include "game/gui_hooks.h"

namespace {
// Values are ignored, but the parameter types must still fit the hook, which is why several empty
// functions differ only in their signatures.
void no_pet_dialog(int, char) {}

// The default for set_screen_id drops its argument, so an id set through the defaults still reads
// back as 0.
int no_screen_id() { return 0; }
void no_menu(entity*) {}
void no_player_menu(entity*, bool) {}
void no_screen_start(bool, char**) {}
char** no_map_arg(entity*) { return nullptr; }

// The event player's defaults.
bool no() { return false; }
// Shared by unrelated hooks, among them game_dialog_id, speech_z and fader_velocity. If one of
// them needs another default, give it its own function instead of changing this one.
int zero() { return 0; }
void nothing() {}
void no_int(int) {}
void no_answer(bool) {}
void no_text(const char*) {}
void no_char(char) {}
void no_speech(const char*, nvn_dir, char) {}
void no_xy(int, int) {}
void no_loading_screen(int, char, int) {}
text_reel* no_reel(int, int, int) { return nullptr; }
void no_reel_update(text_reel*, int) {}
void no_reel_draw(text_reel*, int, int) {}
bool no_reel_running(const text_reel*) { return false; }
void no_reel_destroy(text_reel*) {}
cfm_dialog* no_cfm(int, int, int, __nvn_rect<int>) { return nullptr; }
int no_cfm_func(const cfm_dialog*) { return 0; }
void no_cfm_nav(cfm_dialog*, nvn_dir) {}
void no_box(cfm_dialog*) {}
void no_screen(hub_screen, char**) {}
void no_pet(entity*, int) {}
void still_shaker(int, int* x, int* y) { *x = *y = 0; }
void no_shaker_offset(int, int, int) {}
void no_shaker_copy(int, const screen_shaker*) {}
void no_chat_line(char*, unsigned short) {}

// The dialog controller's actions.
void no_item_nav(nvn_dir) {}
}  // namespace

// Entries must follow the order in which interface_hooks declares its members, as C++ requires of
// designated initialisers. The running hooks answer false, so a caller waiting for speech or a
// fade to end goes on at once. shaker_offset answers through its pointers and therefore has a
// default that writes 0 to both.
const interface_hooks default_interface_hooks = {
    .pet_dialog_expression = no_pet_dialog,

    .screen_id = no_screen_id,
    .game_dialog_id = zero,
    .open_game_menu_dialog = nothing,
    .start_chat_input = no_text,
    .start_static_entity_dialog = no_menu,
    .start_flexible_entity_dialog = no_menu,
    .start_cpu_entity_dialog = no_menu,
    .start_zav_chip_menu = no_menu,
    .start_client_to_client_dialog = no_player_menu,
    .start_map_screen = no_screen_start,
    .start_recycle_screen = no_screen_start,
    .make_map_screen_arg = no_map_arg,

    .speech_open = no_speech,
    .speech_running = no,
    .speech_state = zero,
    .speech_z = zero,
    .speech_clear = nothing,
    .speech_advance = nothing,
    .speech_draw = no_xy,
    .speech_update = no_int,
    .speech_draw_indicator = no_xy,
    .speech_empty_frame = nothing,
    .make_text_reel = no_reel,
    .update_text_reel = no_reel_update,
    .draw_text_reel = no_reel_draw,
    .text_reel_running = no_reel_running,
    .destroy_text_reel = no_reel_destroy,
    .open_blinking_prompt = no_text,
    .prompt_running = no,
    .draw_prompt = nothing,
    .make_question_box = no_cfm,
    .cfm_get_func = no_cfm_func,
    .cfm_nav = no_cfm_nav,
    .cfm_draw = no_box,
    .delete_cfm_dialog = no_box,
    .hub_running = no,
    .hub_input = nothing,
    .set_screen_id = no_int,
    .screen_z = zero,
    .draw_screen = nothing,
    .game_dialog_z = zero,
    .draw_game_dialog = nothing,
    .start_screen = no_screen,
    .start_pet_dialog = no_pet,
    .start_learn_move_menu = no_text,
    .game_dialog = no_int,
    .invitation_answer = no_answer,
    .fader_running = no,
    .fader_velocity = zero,
    .fader_dark = no,
    .set_fade_in = no_char,
    .set_fade_out = no_char,
    .set_loading_screen = no_loading_screen,
    .team_roster = no_xy,
    .match_begins = nothing,
    .notice_read = no_int,
    .level_replaced = nothing,
    .loading_running = no,
    .loading_held = no,
    .loading_unhold = nothing,
    .loading_holding = no,
    .loading_release = nothing,
    .shaker_offset = still_shaker,
    .set_shaker_offset = no_shaker_offset,
    .copy_shaker = no_shaker_copy,
    .chat_filter_message = no_chat_line,
    .chat_clear = nothing,
    .chat_send_message = nothing,
    .chat_input_exit = nothing,

    .item_screen_nav = no_item_nav,
    .game_menu_open_item_screen = nothing,
    .item_screen_back = nothing,
    .game_menu_back = no,
    .chat_input_start = no_text,
    .chat_input_set_text = no_text,

    .clear_fader = nothing,
};

// A separate copy: replacing a hook here leaves the defaults as they were, and assigning
// default_interface_hooks again restores them all. Globals of one source file are initialised in
// order of definition, so this line must stay below the table.
interface_hooks gui_hooks = default_interface_hooks;
