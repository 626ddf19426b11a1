#include "game/messages/receive_table.h"

#include <SDL.h>

#include "game/events/event_packer.h"
#include "game/messages/account_messages.h"
#include "game/messages/dataset_messages.h"
#include "game/messages/entity_messages.h"
#include "game/messages/housing_messages.h"
#include "game/messages/interface_messages.h"
#include "game/messages/match_messages.h"
#include "game/net/netmsg.h"
#include "norvane/core/packet_explorer.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/os/fault_log.h"

receive_handler func_ptr[RECEIVE_GROUPS][RECEIVE_NUMBERS];

namespace {

struct receive_entry {
  netmsg_keyword keyword;
  receive_handler handler;
};

// The received keywords with a handler; each handler's unit adds its line here. Every other keyword
// stays on the default handler.
const receive_entry received[] = {
    {NETMSG_I_ENTITY_DO_INSECT_NET, tcp_dispatch::nullfunc},
    {NETMSG_I_ENTITY_DO_PLANT_SEED, tcp_dispatch::nullfunc},
    {NETMSG_I_ENTITY_DO_PLUCK_FRUIT, tcp_dispatch::nullfunc},
    {NETMSG_I_ENTITY_DO_CUT_WEED, cut_plant},
    {NETMSG_O_CLIENT_ENTITY, unpack_init_client_entity},
    {NETMSG_O_CURRENCIES, load_player_money},
    {NETMSG_O_CLIENT_INVENTORY, unpack_client_inventory},
    {NETMSG_O_BOXER, unpack_player_data_set},
    {NETMSG_O_INVENTORY, unpack_buffer_items},
    {NETMSG_O_MOVES, unpack_moves_data_set},
    {NETMSG_O_WORLD_TOKENS, unpack_world_tokens},
    {NETMSG_O_MOPTS, unpack_boxer_option_data_set},
    {NETMSG_O_CONTACTS, unpack_contacts},
    {NETMSG_O_PARTY, unpack_group_data_set},
    {NETMSG_O_MAILS, unpack_mail_data_set},
    {NETMSG_O_WALLET, unpack_wallet_screen},
    {NETMSG_O_CHANNELS, unpack_channels},
    {NETMSG_O_PET_DATA, unpack_pet_data_set},
    {NETMSG_O_START_MATCH, unpack_start_match},
    {NETMSG_O_MATCH_UPDATE, unpack_match_update},
    {NETMSG_O_SIDES_UPDATE, unpack_sides_update},
    {NETMSG_O_BIT_MSG, bitmsg},
    {NETMSG_O_QUICK_MSG, quick_pack},

    // The entity menu's dialogues, received items and the chat.
    {NETMSG_O_SPECIAL_DIALOG, unpack_special_dialog_str},
    {NETMSG_O_FALLBACK_DIALOG, unpack_fallback_dialog_str},
    {NETMSG_O_BUTIK_DIALOG, unpack_butik_dialog},
    {NETMSG_O_BREEDER_DIALOG, unpack_adopt_pet_dialog},
    {NETMSG_O_DAY_CARE_DIALOG, unpack_pet_caretaker},
    {NETMSG_O_RECYCLE_DIALOG, unpack_recycler_dialog},
    {NETMSG_O_RECYCLE_REWARD, unpack_recycle_reward},
    {NETMSG_O_CHALLENGE_MATCH_DIALOG, unpack_challenge_match_dialog},
    {NETMSG_O_RECEIVE_ITEM, received_item},
    {NETMSG_O_CHAT_MESSAGE, unpack_chat_message},

    // The room: its furniture list and its level data.
    {NETMSG_I_GET_HOUSING_ITEMS, unpack_housing_items},
    {NETMSG_I_START_HOUSING, unpack_init_housing},

    // The entities around the player and the level.
    {NETMSG_O_ENTITY_PACKET, parse_entity_packet},
    {NETMSG_O_OVERRIDE_ENTITY_XY, unpack_set_entity_xy},
    {NETMSG_O_NEW_MAP, unpack_map},
};

// A quit (SIGTERM or the window's close) waits in SDL's queue for the next frame to take it. The
// walk then stops, so that the frame ends at once; a signal's quit reaches the queue only when it
// is pumped, once every pump_every keywords.
constexpr int pump_every = 256;
int keywords_walked = 0;

// Whether a packet is being walked, and whether the session ended inside that walk.
bool walking = false;
bool ended_in_walk = false;

// What follows the session's end in its packet belonged to it.
void drop_rest_of_packet(packet_explorer* pe) {
  log_input_warning(STREAM_SOCKET, 4, 3,
                    "(handle_packets) the session ended inside the packet; its last %d fields are dropped.\n",
                    pe->_size - pe->_pos);
  pe->_pos = pe->_size;
}

bool quit_pending() {
  if (++keywords_walked % pump_every == 0) SDL_PumpEvents();
  return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

// The walk admits only keywords inside the table's range. An entry left empty (a walk before the
// table was built) counts as unhandled rather than a jump to nowhere.
void dispatch(int group, int number, packet_explorer* pe) {
  if (quit_pending()) {
    pe->_pos = pe->_size;
    return;
  }
  receive_handler handler = func_ptr[group][number];
  (handler ? handler : tcp_dispatch::nullfunc)(pe);
  if (ended_in_walk && !pe->end_of_packets()) drop_rest_of_packet(pe);
}

}  // namespace

void tcp_dispatch::init_dataset_ptrs() {
  for (auto& group : func_ptr)
    for (receive_handler& entry : group) entry = nullfunc;
  for (const receive_entry& e : received) func_ptr[int{e.keyword.group}][int{e.keyword.number}] = e.handler;
}

// What the handlers queue for the event player comes from the server: it stops at the server's room
// in the queue, and what did not fit is reported once for the packet.
void tcp_dispatch::handle_packets(char** fields, int count) {
  open_input_batch();
  events._from_server = true;
  walking = true;
  walk_packet(fields, count, dispatch);
  walking = ended_in_walk = false;
  open_last_invitation();
  build_last_furniture_list();
  show_last_inventory();
  show_last_lists();
  events._from_server = false;
  events.report_refused();  // inside the batch: its record never counts toward the log's overflow
  close_input_batch();
  finish_account_packet();
}

void tcp_dispatch::nullfunc(packet_explorer*) { log_app_event(TRACE, STREAM_SOCKET, 4, 2, "Invalid packet!\n"); }

void tcp_dispatch::session_ended() {
  forget_last_invitation();
  forget_last_furniture_list();
  forget_last_inventory();
  forget_last_lists();
  ended_in_walk = walking;
}

void connect_receive_hooks() {
  sock_hooks.init_dataset_ptrs = tcp_dispatch::init_dataset_ptrs;
  sock_hooks.handle_packets = tcp_dispatch::handle_packets;
}

void cut_plant(packet_explorer*) {}
