#include "game/messages/account_messages.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "game/entities/entity.h"
#include "game/entities/entity_hold.h"
#include "game/entities/entity_lookup.h"
#include "game/events/core_controller.h"
#include "game/net/exchange.h"
#include "game/net/message_fields.h"
#include "game/gui_hooks.h"
#include "game/message_hooks.h"
#include "game/messages/interface_messages.h"
#include "game/net/netmsg.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "norvane/core/nvl_coord.h"
#include "norvane/core/packet_explorer.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/os/fault_log.h"

namespace {

constexpr int LOGIN_AUTHORIZED = 1;
constexpr int AUTH_LOGIN_FOUND = 102;  // "Login found.": shown, but no fault
constexpr unsigned short WHITE = 63999;

enum quick_code {
  QUICK_CHANNEL = 0,
  QUICK_CLOCK = 1,
  QUICK_CONNECTION_ID = 2,
  QUICK_HASH = 3,
  QUICK_PROMPT = 4,
  QUICK_TERMINATE = 5,
  QUICK_AUTH_ERROR = 6,
  QUICK_PLAYER_MASK = 8,
  QUICK_TRADE_INVITE = 10,
  QUICK_TRADE_EXIT = 11,
  QUICK_TRADE_STATUS = 12,
  QUICK_SPAR_INVITE = 14,
  QUICK_SLOT_MACHINE = 16,
  QUICK_LEVEL_UP = 17,
  QUICK_LEARN_MOVE = 18,
  QUICK_REWARD = 19,
};

// The sub-codes whose decoder takes the value field's text as it came.
struct text_sub {
  unsigned char sub;
  void (*decode)(const char*);
};
const text_sub text_subs[] = {
    {QUICK_PROMPT, [](const char* text) { msg_hooks.open_instant_prompt(text); }},
    {QUICK_TRADE_INVITE, parse_trade_invite},
    {QUICK_TRADE_EXIT, parse_trade_exit},
    {QUICK_TRADE_STATUS, parse_trade_stuff},
    {QUICK_SPAR_INVITE, parse_duel_invite},
    {QUICK_SLOT_MACHINE, load_slot_machine_data},
    {QUICK_LEVEL_UP, unpack_level_up},
    {QUICK_LEARN_MOVE, try_learn_move},
    {QUICK_REWARD, reward_prompt},
};

// The sub-code rides in the keyword's third byte.
unsigned char sub_code(packet_explorer* pe) { return static_cast<unsigned char>(pe->prev()[2]); }

// The last remembered hash of the packet being walked: a packet may carry thousands, and each write
// of the file waits for the disk, so only the last one is written, once the walk is over.
char pending_hash[scratch_slot_size + 1];
bool hash_pending = false;

void write_pending_hash() {
  if (!hash_pending) return;
  hash_pending = false;
  write_hash_credentials_file(pending_hash);
}

// Each inventory lays out the open item or recycle screen's rows, or the sell list's, and a packet
// may carry hundreds, each replacing the last: the walk only keeps it, and its end shows the last.
bool inventory_pending = false;

// Closing the log-in screen starts the start-up show afresh, about half a millisecond, and a packet
// may repeat the confirmation ten thousand times: only its first closes the screen.
bool closed_this_packet = false;

item item_with_id(int id) {
  item it;
  it._id = id;
  return it;
}

// The player's own entity as the client-entity message describes it; the position is already on the
// 16-pixel grid.
struct player_entity_spec {
  int _usci = 0;
  int _product = 0;
  const char* _name = "";
  int _x = 0;
  int _y = 0;
  unsigned short _colors[4] = {};
  signed char _wear = 0;
  signed char _dir = 0;
};

// Created, coloured, dressed and turned, and kept through snapshots that do not name it. He has one
// entity: one he had under another id is let go of and becomes an ordinary figure, which the
// snapshots walk and remove.
void create_player_entity(const player_entity_spec& desc) {
  if (!world || !player) return;
  if (const std::shared_ptr<entity> before = player->_entity; before && before->_usci != desc._usci) {
    end_hold(*before);
    before->_mask[2] &= static_cast<unsigned char>(~entity::M2_LOCAL);
  }
  const std::shared_ptr<entity> own = add_entity_from_server(desc._usci, desc._product, desc._name, desc._x, desc._y);
  own->set_color(desc._colors);
  player->_entity = own;
  own->set_wear(desc._wear);
  own->update_dir(nvn_dir(desc._dir));
  own->_mask[2] |= entity::M2_LOCAL;
}

}  // namespace

void bitmsg(packet_explorer* pe) {
  if (pe->end_of_packets()) return;
  if (sub_code(pe) == LOGIN_AUTHORIZED) authorize();
}

// Only the log-in screen, or the logo screen waiting for the remembered hash's answer, is left for
// the start-up show: a confirmation over anything else would start the show over what is open.
void authorize() {
  cache._logged_in = true;
  const int screen = gui_hooks.screen_id();
  if (closed_this_packet || (screen != SCREEN_LOGIN && screen != SCREEN_LOGO)) return;
  closed_this_packet = true;
  msg_hooks.close_login_screen();
}

void quick_pack(packet_explorer* pe) {
  const unsigned char sub = sub_code(pe);
  const char* value = pe->next();  // zero-terminated, so value[0] is 0 for an empty field
  for (const text_sub& t : text_subs)
    if (t.sub == sub) return t.decode(value);
  switch (sub) {
    case QUICK_CHANNEL:
      cache._ch = value[0];
      break;
    case QUICK_CLOCK: {
      ymdhm clock;
      msg_field::bytes_of(value, clock._ymdhm, 5);
      if (world) world->set_clock(clock);
      break;
    }
    case QUICK_CONNECTION_ID:  // one byte, sign-extended
      cache._cid = static_cast<unsigned int>(static_cast<int>(static_cast<signed char>(value[0])));
      break;
    case QUICK_HASH:
      // A hash longer than a slot stays too long here, so the write still refuses it.
      std::snprintf(pending_hash, sizeof pending_hash, "%s", value);
      hash_pending = true;
      break;
    case QUICK_TERMINATE:  // the termination path never returns: the hash goes to the file first
      write_pending_hash();
      sock_hooks.connection_termination_error(static_cast<unsigned char>(value[0]));
      break;
    case QUICK_AUTH_ERROR:
      authorization_error(static_cast<unsigned char>(value[0]));
      break;
    case QUICK_PLAYER_MASK:
      player_mask(value[0]);
      break;
    default:  // 7, 9, 13, 15 and 20 and above: consumed, no effect
      break;
  }
}

void finish_account_packet() {
  closed_this_packet = false;
  write_pending_hash();
}

// The server sends the player's state flags whole; the title screen reads them.
void player_mask(char mask) {
  if (player) player->_mask = mask;
}

void authorization_error(unsigned char code) {
  if (gui_hooks.screen_id() != SCREEN_LOGIN) {
    msg_hooks.end_session();
    msg_hooks.reset_to_login_screen();
  }
  msg_hooks.login_error_message(code);
  if (code != AUTH_LOGIN_FOUND) log_app_event(WARNING, API, 0, 0, "Authorization error (%i)\n", code);
}

void logout() {
  cache._logged_in = false;
  outgoing_packet() += NETMSG_I_LOGOUT;
  hash_pending = false;
  write_hash_credentials_file("");
  if (cache._scratch_pad) cache._scratch_pad[0][0] = 0;
  msg_hooks.end_session();
  msg_hooks.start_login_later(cache._scratch_pad);
  gui_hooks.set_loading_screen(15, 0, 0);
}

void unpack_init_client_entity(packet_explorer* pe) {
  player_entity_spec desc;
  char name[sizeof cache._data._client_prof._name];
  desc._usci = msg_field::i32(pe);
  desc._dir = msg_field::signed_byte(pe);
  const int x = msg_field::i32(pe);
  const int y = msg_field::i32(pe);
  msg_field::text(pe, name, sizeof name);
  desc._product = msg_field::i32(pe);
  desc._wear = msg_field::signed_byte(pe);
  msg_field::colors(pe, desc._colors);

  if (world) {
    world->_remote_x = x;
    world->_remote_y = y;
  }
  boxer_profile& prof = cache._data._client_prof;
  prof._usci = desc._usci;
  prof._prod = desc._product;
  std::memcpy(prof._name, name, sizeof name);
  if (desc._product != 0) {
    desc._name = name;
    desc._x = nvl::coord::floor16(x);
    desc._y = nvl::coord::floor16(y);
    create_player_entity(desc);
  }
  clear_entity_controller();
  player_arrived();
}

void load_player_money(packet_explorer* pe) {
  cache._data._money = msg_field::i32(pe);
  cache._data._gold = msg_field::i32(pe);
  cache._data._blue = msg_field::i32(pe);
  if (gui_hooks.screen_id() == SCREEN_RECYCLE) msg_hooks.recycle_show_coins(cache._data._gold, cache._data._blue);
}

void unpack_inventory(packet_explorer* pe, std::vector<item>& items) {
  msg_field::list(pe, items, [](packet_explorer* p, item& it) {
    it._usci = msg_field::i32(p);
    it._id = msg_field::i32(p);
    msg_field::text(p, it._name, sizeof it._name);
    msg_field::text(p, it._summary, sizeof it._summary);
    it._price = msg_field::i32(p);
    it._coin = msg_field::i32(p);
    unsigned char b[5];
    msg_field::bytes(p, b, 5);
    it._type = static_cast<char>(b[0]);
    it._stack_max = static_cast<unsigned char>(b[1]);
    it._stack = static_cast<unsigned char>(b[2]);
    it._mask = static_cast<char>(b[3]);
    it._coin_type = static_cast<char>(b[4]);
  });
}

void unpack_client_inventory(packet_explorer* pe) {
  std::vector<item> items;
  unpack_inventory(pe, items);
  cache._data._client_items = std::move(items);
  // The goods of the same packet may follow and take the buffer's place: it is set in the walk.
  const int screen = gui_hooks.screen_id();
  if (screen == SCREEN_ITEMS || screen == SCREEN_RECYCLE) cache._data._buffer_items = cache._data._client_items;
  inventory_pending = true;
}

void show_last_inventory() {
  if (!std::exchange(inventory_pending, false)) return;
  const std::vector<item>& items = cache._data._client_items;
  const int screen = gui_hooks.screen_id();
  if (screen == SCREEN_ITEMS)
    msg_hooks.item_screen_items(items);
  else if (screen == SCREEN_RECYCLE)
    msg_hooks.recycle_load_items(items);
  if (gui_hooks.game_dialog_id() == DIALOG_SELL_LIST) msg_hooks.open_sell_list(items);
}

void forget_last_inventory() { inventory_pending = false; }

void unpack_player_data_set(packet_explorer* pe) {
  boxer_profile p;
  p._friend_code = msg_field::i64(pe);
  msg_field::text(pe, p._name, sizeof p._name);
  p._mask = static_cast<char>(msg_field::byte(pe));
  p._chip_item.set(item_with_id(msg_field::byte(pe)));
  pe->next();  // the chip's name is not kept
  p._bow_item.set(item_with_id(msg_field::byte(pe)));
  pe->next();  // nor the bow's
  p._prod = msg_field::i32(pe);
  p._colors[0] = 0;
  p._colors[1] = static_cast<unsigned short>(msg_field::i32(pe));
  p._colors[2] = static_cast<unsigned short>(msg_field::i32(pe));
  p._colors[3] = WHITE;
  p._status._effects1 = msg_field::i32(pe);
  p._level = msg_field::i32(pe);
  p._xp = msg_field::i32(pe);
  p._max_sp = msg_field::byte(pe);
  p._status._sp = msg_field::byte(pe);
  p._max_ee = msg_field::byte(pe);
  p._status._ee = msg_field::byte(pe);
  p._attack = msg_field::byte(pe);
  p._defense = msg_field::byte(pe);
  p._zav_attack = msg_field::byte(pe);
  p._zav_defense = msg_field::byte(pe);
  p._hit = msg_field::byte(pe);
  p._dodge = msg_field::byte(pe);
  p._control = msg_field::byte(pe);
  p._type[0] = static_cast<char>(msg_field::byte(pe));
  p._type[1] = static_cast<char>(msg_field::byte(pe));
  cache._data._client_prof = std::move(p);
  if (gui_hooks.screen_id() == SCREEN_PLAYER) msg_hooks.player_screen_refresh();
}

void unpack_wallet_screen(packet_explorer* pe) {
  wallet_data wd;
  wd._product_key = msg_field::i64(pe);
  msg_field::text(pe, wd._nickname, sizeof wd._nickname);
  wd._mask = static_cast<char>(msg_field::byte(pe));
  wd._money = msg_field::i32(pe);
  wd._product = msg_field::i32(pe);
  wd._zav_color = msg_field::i32(pe);
  wd._skin_color = msg_field::i32(pe);
  wd._bow_item._id = msg_field::i32(pe);
  std::memcpy(wd._bow_item._name, "--", 3);
  wd._chip_item._id = msg_field::i32(pe);
  std::memcpy(wd._chip_item._name, "--", 3);
  int* tickets[] = {&wd._ticket_1, &wd._ticket_2, &wd._ticket_3, &wd._ticket_4,
                    &wd._ticket_5, &wd._ticket_6, &wd._ticket_7, &wd._ticket_8};
  for (int* t : tickets) *t = msg_field::i32(pe);
  if (gui_hooks.screen_id() == SCREEN_WALLET) msg_hooks.wallet_screen_update(wd);
}
