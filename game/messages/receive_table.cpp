#include "game/messages/receive_table.h"

#include <SDL.h>

#include <cstdio>

#include "game/events/event_packer.h"
#include "game/messages/account_messages.h"
#include "game/messages/dataset_messages.h"
#include "game/messages/entity_messages.h"
#include "game/messages/housing_messages.h"
#include "game/messages/interface_messages.h"
#include "game/messages/match_messages.h"
#include "game/net/netmsg.h"
#include "platform/globals.h"
#include "norvane/core/packet.h"
#include "norvane/core/packet_explorer.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/os/fault_log.h"

receive_handler func_ptr[RECEIVE_GROUPS][RECEIVE_NUMBERS];

namespace {

using namespace shape;

// The value fields of each received message, in the order they come.
constexpr field_spec client_entity[] = {i32("id"), byte("direction"), i32("x"), i32("y"), text("nickname"),
                                        i32("product"), byte("worn item"), run(8, "colours")};
constexpr field_spec currencies[] = {i32("money"), i32("gold"), i32("blue")};
constexpr field_spec item[] = {i32("item id"), i32("catalogue id"), text("name"), text("summary"), i32("price"),
                               i32("coin"), run(5, "type, stack, mask and coin type")};
constexpr field_spec item_list[] = {list("item count", item)};
constexpr field_spec boxer[] = {
    i64("friend code"), text("name"), byte("mask"), byte("chip item"), text("chip name"), byte("bow item"),
    text("bow name"), i32("product"), i32("second colour"), i32("third colour"), i32("effects"), i32("level"),
    i32("experience"), byte("max sp"), byte("sp"), byte("max ee"), byte("ee"), byte("attack"), byte("defense"),
    byte("zav attack"), byte("zav defense"), byte("hit"), byte("dodge"), byte("control"), byte("first type"),
    byte("second type")};
constexpr field_spec move[] = {byte("move id"), text("move name"), text("move summary"), text("move type"),
                               byte("max mp"), byte("mp"), byte("range"), byte("priority")};
constexpr field_spec moves[] = {list("move count", move)};
constexpr field_spec token[] = {i32("token id"), byte("token status")};
constexpr field_spec tokens[] = {list_i32("token count", token)};
constexpr field_spec option[] = {byte("option id"), byte("option type"), text("option name"),
                                 text("option summary"), byte("option priority")};
constexpr field_spec options[] = {list("option count", option)};
constexpr field_spec contact[] = {i32("contact id"), i64("friend code"), text("contact name"), byte("contact mask")};
constexpr field_spec contacts[] = {list("contact count", contact)};
constexpr field_spec member[] = {i32("member id"), text("member name")};
constexpr field_spec party[] = {list("member count", member)};
constexpr field_spec mails[] = {byte("mail count")};
constexpr field_spec wallet[] = {
    i64("product key"), text("nickname"), byte("mask"), i32("money"), i32("product"), i32("zav colour"),
    i32("skin colour"), i32("bow item"), i32("chip item"), i32("ticket 1"), i32("ticket 2"), i32("ticket 3"),
    i32("ticket 4"), i32("ticket 5"), i32("ticket 6"), i32("ticket 7"), i32("ticket 8")};
constexpr field_spec channel[] = {run(3, "channel")};
constexpr field_spec channels[] = {list("channel count", channel)};
constexpr field_spec question_id[] = {i32("question id")};
constexpr field_spec special_dialog[] = {byte("type"), when(2, question_id), text("text")};
constexpr field_spec fallback_dialog[] = {i32("product"), byte("mood")};
constexpr field_spec pet_dialog[] = {i64("pet")};
constexpr field_spec recycle_reward[] = {byte("gold"), any("blue")};
constexpr field_spec challenge_dialog[] = {text("text")};
constexpr field_spec pet_data[] = {i32("pet type"), i32("pet status"), i32("pet id")};
constexpr field_spec start_match[] = {byte("challenge flag")};
constexpr field_spec match_value[] = {byte("value")};
constexpr field_spec match_text[] = {text("text")};
constexpr field_spec match_update[] = {i32("update id"), byte("event type"), list_u8("value count", match_value),
                                       byte("text length"), unless(0, match_text)};
constexpr field_spec fighter[] = {i32("fighter id"), i32("fighter product"), text("fighter name"), i32("effects"),
                                  byte("more effects"), byte("max sp"), byte("sp"), byte("played"),
                                  byte("action"), byte("action target"), run(8, "colours")};
constexpr field_spec sides_update[] = {i32("update id"), byte("side"), list_u8("fighter count", fighter)};
constexpr field_spec map_change[] = {byte("channel"), i32("map id")};
constexpr field_spec received_item_fields[] = {text("name"), run(2, "type and mask")};
constexpr field_spec room_text[] = {text("room")};
constexpr field_spec chat[] = {i32("colour"), text("name"), text("message")};
constexpr field_spec override_xy[] = {i32("x"), i32("y")};

// The quick message's one value field, by its sub-code, and whether it belongs to a session; the
// comment is its decision. The account's own (the connection id, the clock, the hash, the player's
// flags, the end and the authorization error) come before the acceptance as well.
constexpr field_spec quick_byte[] = {byte("value")};
constexpr field_spec quick_text[] = {text("value")};
constexpr field_spec quick_any[] = {any("value")};
constexpr bool SESSION = true, ANY_TIME = false;
constexpr sub_shape quick_subs[] = {
    {0, "channel", quick_byte, SESSION},               // stored; no key
    {1, "clock", quick_text, ANY_TIME},                // the world's clock; no key
    {2, "connection id", quick_byte, ANY_TIME},        // no key
    {3, "hash", quick_text, ANY_TIME},                 // written after the walk; no key
    {4, "banner", quick_text, SESSION},                // the top prompt, waiting for X or Z (the last)
    {5, "termination", quick_byte, ANY_TIME},          // the critical-error screen; ends the program
    {6, "authorization error", quick_byte, ANY_TIME},  // the log-in screen; ends the session, dropping what waits
    {7, "number", quick_text, ANY_TIME},               // nothing
    {8, "player mask", quick_byte, ANY_TIME},          // the player's flags; no key
    {9, "nothing", quick_any, ANY_TIME},
    {10, "trade invitation", quick_text, SESSION},     // the player menu with its YES/NO (the last of either)
    {11, "trade cancelled", quick_any, SESSION},       // reaches only the open trade screen
    {12, "trade status", quick_text, SESSION},         // reaches only the open trade screen
    {13, "nothing", quick_any, ANY_TIME},
    {14, "spar invitation", quick_text, SESSION},      // the player menu with its YES/NO (the last of either)
    {15, "nothing", quick_any, ANY_TIME},
    {16, "slot machine", quick_text, ANY_TIME},        // nothing
    {17, "level-up", quick_any, SESSION},              // two top banners with a wait for X between (the last)
    {18, "learn move", quick_text, SESSION},           // the learn-move menu, the moves asked as it opens (the last)
    {19, "reward", quick_any, SESSION},                // a blinking top banner, then X or Z (the last)
};
constexpr field_spec quick[] = {by_sub(quick_subs, quick_any)};

// A snapshot record's tagged values, by the tag's number in group 2; any other tag has none.
constexpr field_spec tag_friend_code[] = {i64("friend code")};
constexpr field_spec tag_name[] = {text("name")};
constexpr field_spec tag_product[] = {run(2, "product")};
constexpr field_spec tag_colors[] = {run(8, "colours")};
constexpr field_spec tag_wear[] = {byte("wear")};
constexpr field_spec tag_x[] = {i32("x")};
constexpr field_spec tag_y[] = {i32("y")};
constexpr field_spec tag_expr[] = {byte("expression")};
constexpr field_spec tag_opr[] = {byte("operation")};
constexpr field_spec tag_dir[] = {byte("direction")};
constexpr field_spec tag_mask[] = {byte("mask")};
constexpr field_spec tag_override[] = {i32("override x"), i32("override y")};
constexpr sub_shape snapshot_tags[] = {
    {3, "friend code", tag_friend_code}, {4, "name", tag_name},   {5, "product", tag_product},
    {6, "colours", tag_colors},          {7, "wear", tag_wear},   {8, "x", tag_x},
    {9, "y", tag_y},                     {10, "expression", tag_expr}, {11, "operation", tag_opr},
    {12, "direction", tag_dir},          {13, "removal", {}},     {20, "override", tag_override},
    {23, "mask", tag_mask},
};
constexpr field_spec snapshot[] = {records("record count", snapshot_tags)};

// The received keywords with a handler; every other keyword stays on the default handler. The last
// column is the row's decision: what it may open, hold or wait for, and whether it replaces the level.
constexpr on_cut NOTHING = on_cut::NOTHING, WHOLE_ENTRIES = on_cut::WHOLE_ENTRIES;
constexpr outside_session APPLIES = outside_session::APPLIES, DROPPED = outside_session::DROPPED;
const receive_row received[] = {
    {NETMSG_I_ENTITY_DO_INSECT_NET, tcp_dispatch::nullfunc, "insect net", {}, NOTHING, APPLIES, "nothing"},
    {NETMSG_I_ENTITY_DO_PLANT_SEED, tcp_dispatch::nullfunc, "plant seed", {}, NOTHING, APPLIES, "nothing"},
    {NETMSG_I_ENTITY_DO_PLUCK_FRUIT, tcp_dispatch::nullfunc, "pluck fruit", {}, NOTHING, APPLIES, "nothing"},
    {NETMSG_I_ENTITY_DO_CUT_WEED, cut_plant, "cut weed", {}, NOTHING, APPLIES, "nothing"},
    {NETMSG_O_CLIENT_ENTITY, unpack_init_client_entity, "client entity", client_entity, NOTHING, DROPPED,
     "creates the player's entity, kept through snapshots; no key"},
    {NETMSG_O_CURRENCIES, load_player_money, "currencies", currencies, NOTHING, DROPPED,
     "stored; reaches only the open recycle screen"},
    {NETMSG_O_CLIENT_INVENTORY, unpack_client_inventory, "client inventory", item_list, NOTHING, DROPPED,
     "the packet's last reaches only the open item or recycle screen or sell list; a box on it keeps its item"},
    {NETMSG_O_BOXER, unpack_player_data_set, "fighter profile", boxer, NOTHING, DROPPED,
     "stored; reaches only the open player screen"},
    {NETMSG_O_INVENTORY, unpack_buffer_items, "inventory", item_list, NOTHING, DROPPED,
     "the packet's last reaches only the open trade or recycle screen, the buy list of the shop the player opened "
     "and the match's items list"},
    {NETMSG_O_MOVES, unpack_moves_data_set, "moves", moves, NOTHING, DROPPED,
     "stored; reaches only the match's open moves list and the open learn-move menu"},
    {NETMSG_O_WORLD_TOKENS, unpack_world_tokens, "world tokens", tokens, NOTHING, DROPPED,
     "stored; a story starts only from the world's own triggers; no key"},
    {NETMSG_O_MOPTS, unpack_boxer_option_data_set, "fighter options", options, NOTHING, DROPPED,
     "stored; reaches only the match's open options list; dropped after a refused start in its packet"},
    {NETMSG_O_CONTACTS, unpack_contacts, "contacts", contacts, NOTHING, DROPPED,
     "stored; the packet's last reaches only the open contact screen"},
    {NETMSG_O_PARTY, unpack_group_data_set, "party", party, NOTHING, DROPPED, "stored; no key"},
    {NETMSG_O_MAILS, unpack_mail_data_set, "mails", mails, NOTHING, DROPPED, "nothing kept"},
    {NETMSG_O_WALLET, unpack_wallet_screen, "wallet card", wallet, NOTHING, DROPPED,
     "reaches only the open wallet screen"},
    {NETMSG_O_CHANNELS, unpack_channels, "channels", channels, WHOLE_ENTRIES, DROPPED,
     "stored; reaches the open radio screen through the stored list"},
    {NETMSG_O_PET_DATA, unpack_pet_data_set, "pet data", pet_data, NOTHING, DROPPED,
     "stored; a pet let go stops following; no key"},
    {NETMSG_O_START_MATCH, unpack_start_match, "start match", start_match, NOTHING, DROPPED,
     "an order: closes what it replaces and holds the keys for the match; refused while no world is loaded or a "
     "match is on, and then what follows it in its packet for its match (sides, events, options) is dropped; a "
     "waiting question or notice stays waiting, and one that showed unread or unanswered goes back to wait, whole; "
     "a running story ends, giving back what its remaining events would have left"},
    {NETMSG_O_MATCH_UPDATE, unpack_match_update, "match update", match_update, NOTHING, DROPPED,
     "the match's own event, queued for it; refused while no match is on, and after a refused start in its packet"},
    {NETMSG_O_SIDES_UPDATE, unpack_sides_update, "sides update", sides_update, NOTHING, DROPPED,
     "the match's own state, kept for it; dropped after a refused start in its packet"},
    {NETMSG_O_BIT_MSG, bitmsg, "bit message", {}, NOTHING, APPLIES,
     "bit 1, the acceptance, closes only the log-in or logo screen and starts the start-up show; bit 0 a heartbeat"},
    {NETMSG_O_QUICK_MSG, quick_pack, "quick message", quick, NOTHING, APPLIES, "by its sub-code, above"},

    // The entity menu's dialogues, received items and the chat.
    {NETMSG_O_SPECIAL_DIALOG, unpack_special_dialog_str, "special dialogue", special_dialog, NOTHING, DROPPED,
     "the talk's words or YES/NO; reaches only the entity menu the player opened"},
    {NETMSG_O_FALLBACK_DIALOG, unpack_fallback_dialog_str, "fallback dialogue", fallback_dialog, NOTHING, DROPPED,
     "the talk's line; reaches only the entity menu the player opened"},
    {NETMSG_O_BUTIK_DIALOG, unpack_butik_dialog, "shop dialogue", {}, NOTHING, DROPPED,
     "the shop's menu; reaches only the entity menu the player opened"},
    {NETMSG_O_BREEDER_DIALOG, unpack_adopt_pet_dialog, "breeder dialogue", pet_dialog, NOTHING, DROPPED,
     "the adopt menu; reaches only the entity menu the player opened"},
    {NETMSG_O_DAY_CARE_DIALOG, unpack_pet_caretaker, "day-care dialogue", pet_dialog, NOTHING, DROPPED,
     "the pet keeper's menu; reaches only the entity menu the player opened"},
    {NETMSG_O_RECYCLE_DIALOG, unpack_recycler_dialog, "recycle dialogue", {}, NOTHING, DROPPED,
     "the recycler's menu; reaches only the entity menu the player opened"},
    {NETMSG_O_RECYCLE_REWARD, unpack_recycle_reward, "recycle reward", recycle_reward, NOTHING, DROPPED,
     "the coins; reach only the open recycle screen"},
    {NETMSG_O_CHALLENGE_MATCH_DIALOG, unpack_challenge_match_dialog, "challenge dialogue", challenge_dialog, NOTHING,
     DROPPED, "speaks and waits for its last letter; reaches only the entity menu the player opened"},
    {NETMSG_O_RECEIVE_ITEM, received_item, "received item", received_item_fields, NOTHING, DROPPED,
     "a dialogue-box notice that waits for X (up to 8, in order), once the player is free"},
    {NETMSG_O_CHAT_MESSAGE, unpack_chat_message, "chat message", chat, NOTHING, DROPPED, "a line in the chat log; no key"},

    // The room: its furniture list and its level data.
    {NETMSG_I_GET_HOUSING_ITEMS, unpack_housing_items, "housing items", room_text, NOTHING, DROPPED,
     "the packet's last is built for the room's open list"},
    {NETMSG_I_START_HOUSING, unpack_init_housing, "house start", room_text, NOTHING, DROPPED,
     "an order that replaces the level with the room and stands the player still; refused while no world is "
     "loaded and no loading screen holds for the first level; one kind of order with the map change, through the "
     "one level gate: kept pending during a match (its opening included) and under a held loading screen, a run "
     "of orders ends on the last; what belongs to the level replaced closes unanswered"},

    // The entities around the player and the level. The records of a cut snapshot that came whole
    // are applied, and nothing is removed.
    {NETMSG_O_ENTITY_PACKET, parse_entity_packet, "entity snapshot", snapshot, WHOLE_ENTRIES, DROPPED,
     "places, moves and removes entities; a removed pet or ridden cart lets the player go; no key"},
    {NETMSG_O_OVERRIDE_ENTITY_XY, unpack_set_entity_xy, "position override", override_xy, NOTHING, DROPPED,
     "puts the idle player where the server says, ending a step, jump or slide; no key"},
    {NETMSG_O_NEW_MAP, unpack_map, "map change", map_change, NOTHING, DROPPED,
     "an order that replaces the level: queues its load (a run of orders loads the last); through the one level "
     "gate, kept pending during a match (its opening included), before the world and under a held loading screen; "
     "no notice or prompt of the server's stands ahead of it; what belongs to the level replaced closes unanswered"},
};

// The row of each keyword with a handler, null for the others.
const receive_row* row_of[RECEIVE_GROUPS][RECEIVE_NUMBERS];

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

void report_not_whole(const receive_row& row, const shape_check& c) {
  const int group = row.keyword.group, number = row.keyword.number;
  if (c.keyword)
    std::printf("ERROR\t(%d,%d) %s: its field \"%s\" holds a message keyword; the rest of the packet is dropped.\n",
                group, number, row.name, c.field);
  else if (c.length < 0)
    std::printf("ERROR\t(%d,%d) %s: its field \"%s\" is missing; the rest of the packet is dropped.\n", group,
                number, row.name, c.field);
  else
    std::printf("ERROR\t(%d,%d) %s: its field \"%s\" holds %d bytes, not %d; the rest of the packet is dropped.\n",
                group, number, row.name, c.field, c.length, c.expected);
  log_app_event(WARNING, STREAM_SOCKET, 6, 0, "Message not whole (%s)\n", row.name);
}

// Outside a session only what the account itself needs is applied: the rest would open in, or be
// kept for, the next session.
bool in_session(const receive_row& row, unsigned char sub) {
  if (cache._logged_in) return true;
  if (row.outside == outside_session::DROPPED) return false;
  for (const field_spec& s : row.shape)
    if (s.kind == field_kind::BY_SUB)
      for (const sub_shape& x : s.subs)
        if (x.code == sub) return !x.session_only;
  return true;
}

// A message is read whole or not at all: checked against its row's shape before its handler runs.
// One not whole ends the walk; one whose row keeps part is first handled on what came whole.
void handle(const receive_row* row, receive_handler handler, packet_explorer* pe) {
  if (row) {
    const char* keyword = pe->prev();
    const unsigned char sub = fragment_len(keyword) > 2 ? static_cast<unsigned char>(keyword[2]) : 0;
    const shape_check c = check_shape(row->shape, pe->packets, pe->_pos, pe->_size, sub, is_table_keyword);
    if (!c.whole()) {
      if (row->cut == on_cut::WHOLE_ENTRIES && c.kept_end >= 0 && in_session(*row, sub)) {
        const int size = pe->_size;
        pe->_size = c.kept_end;
        handler(pe);
        pe->_size = size;
      }
      pe->_pos = pe->_size;
      report_not_whole(*row, c);
      return;
    }
    if (!in_session(*row, sub)) {
      pe->_pos = c.end;
      log_input_warning(STREAM_SOCKET, 6, 7, "(%s) no session is open; the message is dropped.\n", row->name);
      return;
    }
  }
  handler(pe);
}

// The walk admits only the table's keywords. An entry left empty (a walk before the table was built)
// counts as unhandled rather than a jump to nowhere.
void dispatch(int group, int number, packet_explorer* pe) {
  if (quit_pending()) {
    pe->_pos = pe->_size;
    return;
  }
  receive_handler handler = func_ptr[group][number];
  handle(row_of[group][number], handler ? handler : tcp_dispatch::nullfunc, pe);
  if (ended_in_walk && !pe->end_of_packets()) drop_rest_of_packet(pe);
}

}  // namespace

bool is_table_keyword(const char* field) {
  if (fragment_len(field) != 3) return false;
  const unsigned char group = static_cast<unsigned char>(field[0]), number = static_cast<unsigned char>(field[1]);
  if (group >= RECEIVE_GROUPS || number >= RECEIVE_NUMBERS || !row_of[group][number]) return false;
  const netmsg_keyword& k = row_of[group][number]->keyword;
  const bool coded = (k.group == NETMSG_O_BIT_MSG.group && k.number == NETMSG_O_BIT_MSG.number) ||
                     (k.group == NETMSG_O_QUICK_MSG.group && k.number == NETMSG_O_QUICK_MSG.number);
  return field[2] == 0 || coded;
}

void tcp_dispatch::init_dataset_ptrs() {
  for (auto& group : func_ptr)
    for (receive_handler& entry : group) entry = nullfunc;
  for (const receive_row& r : received) {
    func_ptr[int{r.keyword.group}][int{r.keyword.number}] = r.handler;
    row_of[int{r.keyword.group}][int{r.keyword.number}] = &r;
  }
}

std::span<const receive_row> receive_rows() { return received; }

// What the handlers queue for the event player comes from the server: it stops at the server's room
// in the queue, and what did not fit is reported once for the packet.
void tcp_dispatch::handle_packets(char** fields, int count) {
  open_input_batch();
  events._from_server = true;
  walking = true;
  walk_packet(fields, count, is_table_keyword, dispatch);
  walking = ended_in_walk = false;
  end_match_packet();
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
