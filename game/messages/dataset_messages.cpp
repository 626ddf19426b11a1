#include "game/messages/dataset_messages.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "content/world_tokens_content.h"
#include "game/match/match.h"
#include "game/messages/account_messages.h"
#include "game/messages/match_messages.h"
#include "game/net/message_fields.h"
#include "game/gui_hooks.h"
#include "game/message_hooks.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "norvane/core/packet_explorer.h"
#include "norvane/os/fault_log.h"

namespace {

// Each list of goods or contacts lays out the open screen's rows, and a packet may carry hundreds,
// each replacing the last: the walk only keeps them, and its end shows the last of each.
bool goods_pending = false;
bool contacts_pending = false;
// The player's moves and the match's options, which the open lists follow at the walk's end as well.
bool options_sent = false;
bool moves_sent = false;

}  // namespace

void unpack_buffer_items(packet_explorer* pe) {
  std::vector<item> items;
  unpack_inventory(pe, items);
  cache._data._buffer_items = std::move(items);
  goods_pending = true;
}

void show_last_lists() {
  if (std::exchange(goods_pending, false)) {
    const std::vector<item>& items = cache._data._buffer_items;
    const int screen = gui_hooks.screen_id();
    if (screen == SCREEN_TRADE)
      msg_hooks.trade_my_items(items);
    else if (screen == SCREEN_RECYCLE)
      msg_hooks.recycle_load_items(items);
    if (gui_hooks.game_dialog_id() == DIALOG_BUY_LIST) msg_hooks.open_buy_list(items);
    match_menu_ops.list_replaced(match_menu_entry::ITEMS);
  }
  if (std::exchange(options_sent, false)) match_menu_ops.list_replaced(match_menu_entry::OPTIONS);
  if (std::exchange(moves_sent, false)) {
    match_menu_ops.list_replaced(match_menu_entry::MOVES);
    msg_hooks.learn_move_moves_replaced();
  }
  if (std::exchange(contacts_pending, false) && gui_hooks.screen_id() == SCREEN_CONTACTS)
    msg_hooks.contact_screen_refresh();
}

void forget_last_lists() { goods_pending = contacts_pending = false; }

void unpack_moves_data_set(packet_explorer* pe) {
  // A count read as negative names no list at all: the places stay as they are.
  const bool no_list = static_cast<signed char>(pe->read()[0]) < 0;
  std::vector<move> moves;
  msg_field::list(pe, moves, [](packet_explorer* p, move& m) {
        m._id = static_cast<char>(msg_field::byte(p));
        msg_field::text(p, m._name, sizeof m._name);
        msg_field::text(p, m._summary, sizeof m._summary);
        m._type = static_cast<char>(msg_field::byte(p));  // the type text's first letter
        m._max_mp = static_cast<char>(msg_field::byte(p));
        m._mp = static_cast<char>(msg_field::byte(p));
        m._range = static_cast<char>(msg_field::byte(p));
        m._priority = static_cast<char>(msg_field::byte(p));
      });
  if (no_list) return;
  const int n = static_cast<int>(moves.size());
  if (n > client_move_count) {
    log_input_warning(STREAM_SOCKET, 6, 1, "(unpack_moves_data_set) %d moves sent; the first %d are kept.\n", n,
                      client_move_count);
  }
  // The list replaces every place: a move beyond it is one the player no longer has.
  for (int i = 0; i < client_move_count; ++i) cache._data._client_moves[i] = i < n ? moves[i] : move();
  moves_sent = true;
}

// The whole list is checked before any condition takes a status, so a list cut short leaves the
// trigger conditions as consistent with the stored tokens as they were.
void unpack_world_tokens(packet_explorer* pe) {
  const int n = msg_field::i32(pe);
  std::vector<world_token> tokens;
  std::vector<world_token_condition*> triggers;
  for (int i = 0; i < n; ++i) {
    world_token token;
    token._id = msg_field::i32(pe);
    token._status = msg_field::byte(pe);
    tokens.push_back(token);
    world_token_condition* found[world_tokens_content::max_conditions];
    int size = 0;
    world_tokens_content::get_token(found, &size, world_tokens_content::max_conditions, token._id);
    for (int k = 0; k < size; ++k) {
      found[k]->_status = static_cast<char>(token._status);
      triggers.push_back(found[k]);
    }
  }
  cache._data._token_triggers = std::move(triggers);
  cache._data._tokens = std::move(tokens);
}

void unpack_boxer_option_data_set(packet_explorer* pe) {
  std::vector<dialog_item> options;
  msg_field::list(pe, options, [](packet_explorer* p, dialog_item& o) {
        o._id = static_cast<char>(msg_field::byte(p));
        o._type = static_cast<char>(msg_field::byte(p));
        msg_field::text(p, o._name, sizeof o._name);
        msg_field::text(p, o._summary, sizeof o._summary);
        o._priority = static_cast<char>(msg_field::byte(p));
      });
  // A refused start's options would give the player a turn in the match that runs.
  if (match_start_refused()) return;
  cache._data._option = std::move(options);
  options_sent = true;
}

void unpack_contacts(packet_explorer* pe) {
  std::vector<contact> contacts;
  msg_field::list(pe, contacts, [](packet_explorer* p, contact& c) {
        c._usci = msg_field::i32(p);
        c._friend_code = msg_field::i64(p);
        msg_field::text(p, c._name, sizeof c._name);
        c._mask = static_cast<char>(msg_field::byte(p));
      });
  cache._data._contacts = std::move(contacts);
  contacts_pending = true;
}

// Party members are contacts without a friend code or a mask.
void unpack_group_data_set(packet_explorer* pe) {
  std::vector<contact> party;
  msg_field::list(pe, party, [](packet_explorer* p, contact& c) {
        c._usci = msg_field::i32(p);
        msg_field::text(p, c._name, sizeof c._name);
      });
  cache._data._party = std::move(party);
}

void unpack_mail_data_set(packet_explorer* pe) {
  msg_field::byte(pe);  // the client keeps no mail
}

// Channels are the one list kept in part: of a list cut short, the dispatch hands over those that
// came whole, and they stay.
void unpack_channels(packet_explorer* pe) {
  const int n = msg_field::count(pe);
  std::vector<channel>& channels = cache._data._channels;
  channels.clear();
  for (int i = 0; i < n && !pe->end_of_packets(); ++i) {
    unsigned char b[3];
    msg_field::bytes(pe, b, 3);
    channels.push_back({static_cast<signed char>(b[0]), b[1], static_cast<signed char>(b[2])});
  }
}

void unpack_pet_data_set(packet_explorer* pe) {
  cache._data._pet_type = msg_field::i32(pe);
  cache._data._pet_status = msg_field::i32(pe);
  cache._data._pet_temp_id = msg_field::i32(pe);
  // The pet named before is let go now, so a snapshot later in this packet can remove it.
  update_pet();
}
