#include "gui/player_free.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/events/core_controller.h"
#include "game/match/match_doll.h"
#include "game/messages/message_openers.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "gui/components/prompt_dialog.h"
#include "gui/key_owner.h"
#include "gui/menus/menu_reward.h"
#include "norvane/os/fault_log.h"
#include "shared/item.h"

namespace {

// The last invitation received, with its inviter and the level it belongs to; kept until the player
// is free, dropped by drop_waiting_questions. The server sends it for the level it last ordered: the
// one loaded, or, while that order waits for its load, the ordered one (ordered_level, the loaded
// level then left empty).
struct waiting_invitation {
  _gui_::invitation_op shows = nullptr;
  std::weak_ptr<entity> inviter;
  std::weak_ptr<map> level;
  int ordered_level = 0;
} invitation;

// The last move offered, until the player is free; dropped by drop_waiting_questions. The name is
// kept a letter's length past what the menu's title shows, so the title still cuts it whole-lettered.
struct waiting_move_offer {
  bool waits = false;
  char move[menu_reward::title_capacity + 4] = {};
} move_offer;

// The received-item notices in the order they came, and the last level-up, reward prompt and
// banner; each until the player is free, dropped by drop_waiting_questions.
struct item_notice {
  int pocket = 0;
  char name[sizeof item::_name] = {};
};
struct waiting_notices {
  item_notice items[notices_kept];
  int first = 0;
  int count = 0;
  bool level_up = false;
  bool reward = false;
  bool banner = false;
  char banner_text[2 * _ppromt_::line_size] = {};
} notices;

bool notice_waiting() { return notices.count || notices.level_up || notices.reward || notices.banner; }

// One notice or prompt, in that order: what opens holds the keys until it is closed.
void open_notice() {
  if (notices.count) {
    const item_notice& n = notices.items[notices.first];
    notices.first = (notices.first + 1) % notices_kept;
    --notices.count;
    client_received_item_dialog(n.pocket, n.name);
  } else if (std::exchange(notices.level_up, false)) {
    open_level_up_prompt();
  } else if (std::exchange(notices.reward, false)) {
    open_reward_prompt();
  } else if (std::exchange(notices.banner, false)) {
    prompt_dialog.open_instant_prompt(notices.banner_text);
  }
}

bool on_its_level(const waiting_invitation& w) {
  if (!world || !world->_map) return false;
  if (w.ordered_level) return world->_map->_id == w.ordered_level;
  return w.level.lock() == world->_map;
}

// The inviter still in the world, on the level the invitation belongs to; null otherwise.
std::shared_ptr<entity> inviter_here(const waiting_invitation& w) {
  std::shared_ptr<entity> from = w.inviter.lock();
  if (!from || !on_its_level(w) || get_entity(from->_usci) != from.get()) return nullptr;
  return from;
}

void open_invitation() {
  const waiting_invitation w = std::exchange(invitation, {});
  const std::shared_ptr<entity> from = inviter_here(w);
  if (!from) return;
  gui->start_client_to_client_dialog(from.get(), false);
  reach(_gui_::d, _gui_::interaction_menu_ops, w.shows, from.get());
}

void open_move_offer() {
  move_offer.waits = false;
  gui->start_learn_move_menu(move_offer.move);
}

}  // namespace

bool world_loaded() { return world && world->_map && player && player->_entity; }

bool player_is_free() { return keys_owner() == key_owner::player; }

void keep_invitation(_gui_::invitation_op shows, entity* from) {
  invitation.shows = shows;
  invitation.inviter = from ? from->weak_from_this() : std::weak_ptr<entity>();
  invitation.ordered_level = level_order_waiting();
  invitation.level = world && !invitation.ordered_level ? world->_map : nullptr;
}

void keep_move_offer(const char* move) {
  std::snprintf(move_offer.move, sizeof move_offer.move, "%s", move ? move : "");
  move_offer.waits = true;
}

void keep_item_notice(int pocket, const char* name) {
  if (notices.count == notices_kept) {
    log_input_warning(API, 8, 2, "(keep_item_notice) %i received-item notices already wait; one more refused.\n",
                      notices_kept);
    return;
  }
  item_notice& n = notices.items[(notices.first + notices.count) % notices_kept];
  n.pocket = pocket;
  std::snprintf(n.name, sizeof n.name, "%s", name ? name : "");
  ++notices.count;
}

void keep_level_up() { notices.level_up = true; }

void keep_reward() { notices.reward = true; }

void keep_banner(const char* text) {
  std::snprintf(notices.banner_text, sizeof notices.banner_text, "%s", text ? text : "");
  notices.banner = true;
}

bool question_waiting() { return invitation.shows || move_offer.waits || notice_waiting(); }

// One at a time: the one that opens holds the keys, so the others wait on. The questions first,
// since another player or the server waits for their answer.
void open_waiting_question() {
  if (!gui || !question_waiting() || !player_is_free()) return;
  if (invitation.shows)
    open_invitation();
  else if (move_offer.waits)
    open_move_offer();
  else
    open_notice();
}

void drop_waiting_questions() {
  invitation = {};
  move_offer = {};
  notices = {};
}
