/*
 * Turns the server's dialog, chat, item and invitation messages into calls on msg_hooks, and at
 * its end writes a few of the player's own actions into the outgoing packet. Handlers given a
 * packet_explorer take their fields from it in order, so each read must match the field sent at
 * that place; those given a plain value parse that text alone. Invitations do not reach the
 * interface at once: they wait in two variables shared in this file until open_last_invitation
 * hands over the last one, or a change of level or room drops it.
 */
#include "game/messages/interface_messages.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/net/exchange.h"
#include "game/net/message_fields.h"
#include "game/gui_hooks.h"
#include "game/message_hooks.h"
#include "game/messages/message_openers.h"
#include "game/net/netmsg.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "norvane/core/packet_explorer.h"
#include "norvane/os/fault_log.h"
#include "shared/item.h"

namespace {

// A passage lies in the text as the mark, one pocket byte, the item name, then the end byte;
// whatever follows is the rest.
constexpr char passage_mark = 7, passage_end = 3;
constexpr int screen_items = 13;
constexpr int name_size = 64;
constexpr int message_size = 256;

// The source needs no terminator within len, and the result always has one: a size of 64 keeps at
// most 63 bytes. The size must be at least 1, since size - 1 is turned into an unsigned count.
void copy_bounded(char* dst, int size, const char* src, size_t len) {
  const size_t n = len < static_cast<size_t>(size - 1) ? len : static_cast<size_t>(size - 1);
  std::memcpy(dst, src, n);
  dst[n] = 0;
}

// A decimal temporary id of at most ten digits, at most INT_MAX; -1 when the value is none.
long long decimal_id(const char* value) {
  long long id = 0;
  int digits = 0;
  for (; value[digits] >= '0' && value[digits] <= '9'; ++digits) {
    // An eleventh digit is refused before it is multiplied in, so id never passes 9999999999 and
    // cannot overflow; the INT_MAX test can therefore wait for the end.
    if (digits == 10) return -1;
    id = id * 10 + (value[digits] - '0');
  }
  // Reading stops at the first character that is no digit: "12ab" gives 12, while empty text and
  // "2147483648" give -1.
  return digits == 0 || id > INT_MAX ? -1 : id;
}

// The world's entity with the id; none before the world exists.

// The product of the entity the player talks to, 0 when there is none.
int partner_product() {
  entity* self = local_player_entity();
  // The lock keeps the partner alive while its product is read; a partner already gone counts as
  // none.
  const std::shared_ptr<entity> other = self ? self->_other.lock() : nullptr;
  return other ? other->_prod : 0;
}

}  // namespace

// With the bytes "Got ", 7, 2, "Rope", 3, "!" the text becomes "Got ", the pocket 2, the item name
// "Rope" and the rest "!". Parts that do not occur are left untouched, so the caller passes a
// fresh record.
void split_special_dialog(const char* text, special_dialog& out) {
  const char* mark = std::strchr(text, passage_mark);
  if (!mark) {
    copy_bounded(out.text, sizeof out.text, text, std::strlen(text));
    return;
  }
  copy_bounded(out.text, sizeof out.text, text, static_cast<size_t>(mark - text));
  out.has_passage = true;
  const char* p = mark + 1;
  out.pocket = static_cast<unsigned char>(*p);
  // When the mark is the last byte, p stays on the terminator and the searches below do not run
  // past the text.
  if (*p) ++p;
  const char* end = std::strchr(p, passage_end);
  // Without an end byte the name takes all that remains.
  const size_t name_len = end ? static_cast<size_t>(end - p) : std::strlen(p);
  copy_bounded(out.item_name, sizeof out.item_name, p, name_len);
  if (end) copy_bounded(out.rest, sizeof out.rest, end + 1, std::strlen(end + 1));
}

void unpack_special_dialog_str(packet_explorer* pe) {
  special_dialog d;
  d.type = msg_field::byte(pe);
  // Only type 2 carries a question id ahead of its text; reading one for another type would take
  // the text's field instead.
  if (d.type == 2) d.question_id = msg_field::i32(pe);
  char text[special_dialog::text_size];
  msg_field::text(pe, text, sizeof text);
  // A question's text is copied as it came, even if it holds a passage mark.
  if (d.type == 2)
    copy_bounded(d.text, sizeof d.text, text, std::strlen(text));
  else
    split_special_dialog(text, d);
  msg_hooks.load_remote_dialog(d);
}

void unpack_fallback_dialog_str(packet_explorer* pe) {
  int product = msg_field::i32(pe);
  const int mood = msg_field::signed_byte(pe);
  // Product 0 stands for whoever the player is talking to, and stays 0 when there is nobody.
  if (product == 0) product = partner_product();
  msg_hooks.load_default_interaction(product, mood);
}

void unpack_butik_dialog(packet_explorer*) { msg_hooks.open_butik_dialog(); }

void unpack_adopt_pet_dialog(packet_explorer* pe) {
  msg_hooks.load_adopt(msg_field::i64(pe));
}

void unpack_pet_caretaker(packet_explorer* pe) {
  // Only the low 32 bits are kept, so 4294967295 is handed on as -1.
  msg_hooks.load_caretaker(static_cast<int>(static_cast<unsigned int>(msg_field::i64(pe))));
}

void unpack_recycler_dialog(packet_explorer*) { msg_hooks.load_recycle(); }

void unpack_recycle_reward(packet_explorer* pe) {
  const int gold = msg_field::signed_byte(pe);
  unsigned char blue[2] = {};
  msg_field::bytes(pe, blue, 2);  // a missing second byte reads as 0
  msg_hooks.recycle_receive_coins(gold, static_cast<signed char>(blue[1]));
}

void unpack_challenge_match_dialog(packet_explorer* pe) {
  char text[message_size];
  msg_field::text(pe, text, sizeof text);
  msg_hooks.open_challenge_match_dialog(text);
}

void received_item(packet_explorer* pe) {
  item it;
  msg_field::text(pe, it._name, sizeof it._name);
  unsigned char kind[2] = {};
  msg_field::bytes(pe, kind, 2);
  it._type = static_cast<char>(kind[0]);
  it._mask = static_cast<char>(kind[1]);
  char name[sizeof it._name];
  // The capitals are made in a copy, so get_pocket_type gets the item with its name as sent.
  std::memcpy(name, it._name, sizeof name);
  for (char* c = name; *c; ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 32);
  msg_hooks.item_received(get_pocket_type(&it), name);
}

void unpack_chat_message(packet_explorer* pe) {
  // The colour keeps its low 16 bits: 65537 becomes 1.
  const auto color = static_cast<unsigned short>(msg_field::i32(pe));
  char name[name_size], message[message_size];
  msg_field::text(pe, name, sizeof name);
  msg_field::text(pe, message, sizeof message);
  msg_hooks.chat_add_message(name, message, color);
}

void unpack_item_feedback(packet_explorer* pe) {
  if (msg_field::short_of(pe, 1, "unpack_item_feedback")) return;
  // The id is read before the screen is checked, so the field is consumed whichever screen is
  // open.
  const int id = msg_field::byte(pe);
  if (gui_hooks.screen_id() == screen_items) msg_hooks.item_screen_special_text(id);
}

void move_learned_prompt(packet_explorer* pe) {
  if (msg_field::short_of(pe, 3, "move_learned_prompt")) return;
  char move[message_size];
  msg_field::text(pe, move, sizeof move);
  msg_field::byte(pe);
  msg_field::byte(pe);
  open_reward_prompt();
}

namespace {

// Each invitation opens the player menu, whose speech box plays its sound, and a packet may repeat
// one thousands of times: the walk keeps only the last, and its end hands it to the interface, which
// opens the menu for it once the player is free.
void (*message_hooks::*pending_invitation)(entity*) = nullptr;
// Means something only while pending_invitation is set; -1 stands for an id that could not be
// read.
long long pending_inviter = -1;

// Trade and duel invitations share the one place, so a later one of either kind replaces the
// earlier.
void keep_invitation(void (*message_hooks::*hook)(entity*), const char* value) {
  pending_invitation = hook;
  pending_inviter = decimal_id(value);
}

}  // namespace

void parse_trade_invite(const char* value) { keep_invitation(&message_hooks::trade_invitation_received, value); }

void parse_trade_exit(const char*) { msg_hooks.trade_other_cancelled(); }

void parse_trade_stuff(const char* value) {
  unsigned char status[2] = {};
  msg_field::bytes_of(value, status, 2);
  msg_hooks.trade_set_status(static_cast<signed char>(status[0]), static_cast<signed char>(status[1]));
}

void parse_duel_invite(const char* value) { keep_invitation(&message_hooks::spar_invitation_received, value); }

void open_last_invitation() {
  if (!pending_invitation) return;
  // The hook is cleared before it is called, so one invitation opens once. The id is looked up
  // only now, against the entities as the walk left them; an unreadable id or a missing world
  // gives the hook a null entity.
  void (*message_hooks::*hook)(entity*) = std::exchange(pending_invitation, nullptr);
  (msg_hooks.*hook)(pending_inviter < 0 || !world ? nullptr : get_entity(pending_inviter));
}

void forget_last_invitation() { pending_invitation = nullptr; }

// Six digits arrive; the slot machine does nothing with them.
void load_slot_machine_data(const char*) {}

void unpack_level_up(const char*) { msg_hooks.level_up(); }

void try_learn_move(const char* value) { msg_hooks.move_offered(value); }

void reward_prompt(const char*) { msg_hooks.reward(); }

void change_station(char i) {
  nvn_packet& out = outgoing_packet();
  out += NETMSG_I_CHANGE_RADIO_CHANNEL;
  out += i;
}

void send_action_token(const char* token) {
  nvn_packet& out = outgoing_packet();
  out += NETMSG_I_ACTION_TOKEN;
  out += token ? token : "";
}

void send_chat_message(const char* text) {
  nvn_packet& out = outgoing_packet();
  const char command[2] = {NETMSG_CMD_CHAT_MSG, 0};
  out += NETMSG_I_CHAT_MESSAGE;
  out += command;
  out += text ? text : "";
}

void send_drop_item(int n) {
  nvn_packet& out = outgoing_packet();
  out += NETMSG_I_INVENTORY_TOSS_ITEM;
  // Callers count items from 1 and the message from 0: n = 1 sends 0.
  out += static_cast<char>(n - 1);
}
