#include "game/message_hooks.h"

namespace {

int none() { return 0; }
void nothing() {}
void no_code(int) {}
void no_args(char**) {}
void no_loading_screen(int, char, int) {}
void no_clock(const ymdhm&) {}
void no_text(const char*) {}
void no_mask(char) {}
void no_pair(int, int) {}
void no_entity(const player_entity_spec&) {}
void no_items(const std::vector<item>&) {}
void no_wallet(const wallet_data&) {}

}  // namespace

const message_hooks default_message_hooks = {
    .screen_id = none,
    .game_dialog_id = none,
    .close_login_screen = nothing,
    .reset_to_login_screen = nothing,
    .login_error_message = no_code,
    .start_login_later = no_args,
    .set_loading_screen = no_loading_screen,
    .set_clock = no_clock,
    .open_instant_prompt = no_text,
    .set_player_mask = no_mask,
    .parse_trade_invite = no_text,
    .parse_trade_exit = no_text,
    .parse_trade_stuff = no_text,
    .parse_duel_invite = no_text,
    .load_slot_machine_data = no_text,
    .unpack_level_up = no_text,
    .try_learn_move = no_text,
    .reward_prompt = no_text,
    .set_remote_position = no_pair,
    .create_player_entity = no_entity,
    .clear_entity_controller = nothing,
    .recycle_show_coins = no_pair,
    .recycle_load_items = no_items,
    .item_screen_items = no_items,
    .trade_my_items = no_items,
    .open_sell_list = no_items,
    .open_buy_list = no_items,
    .player_screen_refresh = nothing,
    .wallet_screen_update = no_wallet,
    .contact_screen_refresh = nothing,
    .start_battle = no_code,
    .team_roster = no_pair,
};

message_hooks msg_hooks = default_message_hooks;
