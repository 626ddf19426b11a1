#include "game/message_hooks.h"

namespace {

void nothing() {}
void no_code(int) {}
void no_args(char**) {}
void no_text(const char*) {}
void no_pair(int, int) {}
void no_notice(int, const char*) {}
void no_items(const std::vector<item>&) {}
void no_wallet(const wallet_data&) {}
void no_special_dialog(const special_dialog&) {}
void no_long(long long) {}
void no_chat(const char*, const char*, unsigned short) {}
void no_entity_ptr(entity*) {}
void no_status(signed char, signed char) {}

}  // namespace

const message_hooks default_message_hooks = {
    .close_login_screen = nothing,
    .reset_to_login_screen = nothing,
    .login_error_message = no_code,
    .start_login_later = no_args,
    .end_session = nothing,
    // What the server opens that waits for a key has no default road: only the interface can keep it
    // until the player is free, and one opened at once would wait under whatever holds the keys. A
    // setup without the interface's routes drops it.
    .open_instant_prompt = no_text,
    .item_received = no_notice,
    .level_up = nothing,
    .reward = nothing,
    .recycle_show_coins = no_pair,
    .recycle_load_items = no_items,
    .item_screen_items = no_items,
    .trade_my_items = no_items,
    .open_sell_list = no_items,
    .open_buy_list = no_items,
    .player_screen_refresh = nothing,
    .wallet_screen_update = no_wallet,
    .contact_screen_refresh = nothing,
    .learn_move_moves_replaced = nothing,

    .load_remote_dialog = no_special_dialog,
    .load_default_interaction = no_pair,
    .open_butik_dialog = nothing,
    .load_adopt = no_long,
    .load_caretaker = no_code,
    .load_recycle = nothing,
    .recycle_receive_coins = no_pair,
    .open_challenge_match_dialog = no_text,
    .chat_add_message = no_chat,
    .item_screen_special_text = no_code,
    .trade_invitation_received = no_entity_ptr,
    .spar_invitation_received = no_entity_ptr,
    .trade_other_cancelled = nothing,
    .trade_set_status = no_status,
    .move_offered = no_text,
};

message_hooks msg_hooks = default_message_hooks;
