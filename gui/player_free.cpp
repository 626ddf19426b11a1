#include "gui/player_free.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/house/meta.h"
#include "game/match/match_doll.h"
#include "game/messages/interface_messages.h"
#include "game/messages/message_openers.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "gui/components/prompt_dialog.h"
#include "gui/key_owner.h"
#include "gui/components/screen_fader.h"
#include "gui/menus/interaction_menu.h"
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
  level_order ordered_level;
} invitation;

// The last move offered, until the player is free; dropped by drop_waiting_questions. The name is
// kept a letter's length past what the menu's title shows, so the title still cuts it whole-lettered.
struct waiting_move_offer {
  bool waits = false;
  char move[menu_reward::title_capacity + 4] = {};
} move_offer;

// The received-item notices in the order they came, and the last level-up, reward prompt and
// banner; each until the player is free, dropped by drop_waiting_questions. The notices have places
// past the bound for those a match start gives back.
// A notice's name holds a talk's passage whole; the server's own notice (12,1) names an item and keeps
// an item's length of it.
struct item_notice {
  int pocket = 0;
  char name[special_dialog::name_size] = {};
};
constexpr int notice_places = 2 * notices_kept;
struct waiting_notices {
  item_notice items[notice_places];
  int first = 0;
  int count = 0;
  bool level_up = false;
  bool reward = false;
  bool banner = false;
  char banner_text[2 * _ppromt_::line_size] = {};
} notices;

// The notices whose pages are queued and not yet read to their end, whatever road queued them (this
// place's own opening, a talk's or a story's item passage), in the order queued. Each page run ends on
// an event that tells its number back once it has played (dialog_ev::notice_read); the record is this
// place's own, so nothing here reads the event player's queue, and a match start may empty that queue
// before or after it gives back what is left unread.
struct unread_notice {
  int number = 0;
  waiting_kind kind = waiting_kind::item_notice;
  item_notice item;
};
constexpr int max_notice_number = 1 << 20;  // told back as an event's value, which holds it exactly
struct unread_notices {
  unread_notice at[notices_kept];
  int count = 0;
  int next_number = 1;
} unread;

// The kind this place opened last and what it showed, while it may still show.
struct opened_notice {
  bool open = false;
  waiting_kind kind = waiting_kind::item_notice;
  char banner_text[sizeof waiting_notices::banner_text] = {};
} opened;

// The invitation opened last; its question shows while the player menu still asks it.
waiting_invitation opened_invitation;

bool unread_of(waiting_kind kind) {
  return std::any_of(unread.at, unread.at + unread.count, [&](const unread_notice& n) { return n.kind == kind; });
}

// Queues the pages `queue` makes, known until they have been read. Past the record's bound the pages
// still play where they stand, but a cut no longer gives them back. The pages and the event that
// tells them read go into the queue together or not at all: pages whose event the queue's bound
// refused would be given back by the next match start after they had been read.
template <class Queue>
void queue_unread(waiting_kind kind, const item_notice& item, Queue queue) {
  if (unread.count >= notices_kept) {
    queue();
    log_input_warning(API, 8, 2, "(queue_unread) %i notices already wait to be read; one more is not kept.\n",
                      notices_kept);
    return;
  }
  const int number = unread.next_number;
  const float told_back = static_cast<float>(number);
  if (!events.whole([&] {
        queue();
        events.dialog(dialog_ev::notice_read, &told_back, 1);
      }))
    return;
  unread.at[unread.count++] = {number, kind, item};
  unread.next_number = number % max_notice_number + 1;
}

void queue_item_pages(const item_notice& n) {
  queue_unread(waiting_kind::item_notice, n, [&] { client_received_item_dialog(n.pocket, n.name); });
}

// Whether the notice of this kind opened last still shows: its pages are unread, or the top prompt it
// ends on is up.
bool notice_shows(waiting_kind kind, bool ends_on_prompt) {
  if (!opened.open || opened.kind != kind) return false;
  return unread_of(kind) || (ends_on_prompt && prompt_dialog._running);
}

void open_item_notice() {
  const item_notice n = notices.items[notices.first];
  notices.first = (notices.first + 1) % notice_places;
  --notices.count;
  opened = {true, waiting_kind::item_notice};
  queue_item_pages(n);
}

// Every item notice left unread goes back first in line, in its order, since it came before those
// that wait.
void give_back_item_notices() {
  for (int i = unread.count - 1; i >= 0; --i) {
    if (unread.at[i].kind != waiting_kind::item_notice) continue;
    notices.first = (notices.first + notice_places - 1) % notice_places;
    notices.items[notices.first] = unread.at[i].item;
    ++notices.count;
  }
}

void open_banner() {
  notices.banner = false;
  opened = {true, waiting_kind::banner};
  prompt_dialog.open_instant_prompt(notices.banner_text);
  std::memcpy(opened.banner_text, notices.banner_text, sizeof opened.banner_text);
}

void give_back_banner() {
  prompt_dialog.exit();
  if (notices.banner) return;
  std::memcpy(notices.banner_text, opened.banner_text, sizeof notices.banner_text);
  notices.banner = true;
}

bool on_its_level(const waiting_invitation& w) {
  if (!world || !world->_map) return false;
  if (w.ordered_level._target == level_order::room) return meta._set;
  if (w.ordered_level) return world->_map->_id == w.ordered_level._level;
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
  opened_invitation = w;
}

bool invitation_shows() {
  const interaction_menu* menu = _gui_::d.as<interaction_menu>();
  return opened_invitation.shows && menu && menu->_invitation != interaction_menu::invitation::none;
}

void give_back_invitation() {
  if (!invitation.shows) invitation = opened_invitation;
}

void open_move_offer() {
  move_offer.waits = false;
  gui->start_learn_move_menu(move_offer.move);
}

// Any learn-move menu still asking (its title kept until it is answered) is the server's offer.
bool move_offer_shows() {
  if (_gui_::game_dialog::_id != menu_reward::id) return false;
  const menu_reward* offer = _gui_::d.as<menu_reward>();
  return offer && offer->_reward_title[0];
}

void give_back_move_offer() {
  if (!move_offer.waits) keep_move_offer(_gui_::d.as<menu_reward>()->_reward_title);
}

// Each kind as it waits, opens, shows once opened and is given back, in waiting_kinds' order.
struct kind_entry {
  bool (*waits)();
  void (*open)();
  bool (*shows)();
  void (*give_back)();
};
// The level-up and the reward: the last of each waits, its events end on the top prompt.
template <bool waiting_notices::*last, waiting_kind kind, void (*opener)()>
constexpr kind_entry prompt_kind() {
  return {[] { return notices.*last; },
          [] {
            notices.*last = false;
            opened = {true, kind};
            queue_unread(kind, {}, opener);
          },
          [] { return notice_shows(kind, true); },
          [] {
            prompt_dialog.exit();
            notices.*last = true;
          }};
}

const kind_entry kinds[] = {
    {[] { return invitation.shows != nullptr; }, open_invitation, invitation_shows, give_back_invitation},
    {[] { return move_offer.waits; }, open_move_offer, move_offer_shows, give_back_move_offer},
    {[] { return notices.count > 0; }, open_item_notice, [] { return unread_of(waiting_kind::item_notice); },
     give_back_item_notices},
    prompt_kind<&waiting_notices::level_up, waiting_kind::level_up, open_level_up_prompt>(),
    prompt_kind<&waiting_notices::reward, waiting_kind::reward, open_reward_prompt>(),
    {[] { return notices.banner; }, open_banner, [] { return notice_shows(waiting_kind::banner, true); },
     give_back_banner},
};
static_assert(std::size(kinds) == std::size(waiting_kinds));

const kind_entry& entry(waiting_kind kind) { return kinds[static_cast<int>(kind)]; }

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
  if (notices.count >= notices_kept) {
    log_input_warning(API, 8, 2, "(keep_item_notice) %i received-item notices already wait; one more refused.\n",
                      notices_kept);
    return;
  }
  item_notice& n = notices.items[(notices.first + notices.count) % notice_places];
  n.pocket = pocket;
  std::snprintf(n.name, sizeof item::_name, "%s", name ? name : "");
  ++notices.count;
}

void keep_level_up() { notices.level_up = true; }

void keep_reward() { notices.reward = true; }

void keep_banner(const char* text) {
  std::snprintf(notices.banner_text, sizeof notices.banner_text, "%s", text ? text : "");
  notices.banner = true;
}

bool question_waiting(waiting_kind kind) { return entry(kind).waits(); }

bool question_waiting() {
  return std::any_of(std::begin(waiting_kinds), std::end(waiting_kinds),
                     [](waiting_kind k) { return question_waiting(k); });
}

// One at a time: the one that opens holds the keys, so the others wait on. The questions first,
// since another player or the server waits for their answer.
void open_waiting_question() {
  if (opened.open && !entry(opened.kind).shows()) opened = {};
  if (!gui || !player_is_free()) return;
  for (waiting_kind k : waiting_kinds) {
    if (!entry(k).waits()) continue;
    entry(k).open();
    return;
  }
}

// What is given back is forgotten here; its pages, still queued or not, go with the story the match
// start ends, and a number no longer known is read by nobody.
void give_back_open_question() {
  for (waiting_kind k : waiting_kinds)
    if (entry(k).shows()) entry(k).give_back();
  unread.count = 0;
  opened = {};
  opened_invitation = {};
}

void queue_item_passage(int pocket, const char* name) {
  item_notice n;
  n.pocket = pocket;
  std::snprintf(n.name, sizeof n.name, "%s", name ? name : "");
  queue_item_pages(n);
}

void notice_read(int number) {
  unread_notice* end = std::remove_if(unread.at, unread.at + unread.count,
                                      [&](const unread_notice& n) { return n.number == number; });
  unread.count = static_cast<int>(end - unread.at);
}

void drop_waiting_questions() {
  invitation = {};
  move_offer = {};
  notices = {};
  unread = {};
  opened = {};
  opened_invitation = {};
}
