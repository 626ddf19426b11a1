#include "gui/menus/interaction_menu.h"

#include <cctype>
#include <cstdio>

#include "game/entities/entity.h"
#include "game/entities/loaded_world.h"
#include "game/events/epq.h"
#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "game/world/player.h"
#include "platform/globals.h"
#include "gui/components/speech_dialog.h"
#include "gui/dialog_labels.h"
#include "gui/gui.h"
#include "gui/questions.h"
#include "gui/toolkit.h"
#include "game/world/world_tokens.h"

namespace {

constexpr char list_flags = dialog_matrix::flag_wrap;
constexpr char plain_text = 0x3A;
// The inviter's name when his entity holds none.
constexpr char nameless_inviter[] = "name1";

// Sends keyword with the id of e; nothing when e is gone.
void send_about(const netmsg_keyword& keyword, const entity* e) {
  if (!e) return;
  outgoing_packet() += keyword;
  outgoing_packet() += e->_usci;
}

// Up to letters letters of the entity's name in capitals, as the player menu shows him; name holds
// letters + 1 characters.
void capitals(const entity* e, char* name, int letters) {
  int i = 0;
  for (; e && i < letters && e->_name[i]; ++i)
    name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(e->_name[i])));
  name[i] = '\0';
}

}  // namespace

interaction_menu::interaction_menu(entity* other) {
  _gui_::game_dialog::start_gui(menu_id, 0);
  if (other) _entity = other->weak_from_this();
  open_menu();
}

void interaction_menu::open_menu() {
  char name[name_letters + 1];
  capitals(_entity.lock().get(), name, name_letters);
  const dialog_matrix_item items[4] = {{TRADE, label(trade_label), false},
                                       {SPAR, label(spar_label), false},
                                       {NAME, name},
                                       {BACK, label(back_label)}};
  _matrix.reset();
  _matrix.start_matrix(items, 4, list_flags);
  _matrix.build_dialog({80, 0, 80, 80});
}

// While an invitation shows, its text takes the keys it waits for (a page or a line that the inviter's
// name breaks, a bell's lock), and the question has them once the text is typed out: the event
// player gives its box the keys first then.
void interaction_menu::input() {
  if (_invitation != invitation::none && gui->_speech_dialog.busy()) {
    gui->_speech_dialog.input();
    return;
  }
  if (!_matrix.running()) return;
  switch (_matrix.input()) {
    case TRADE: return open_trade_screen();
    case SPAR: return invite_to_spar();
    case NAME: return open_wallet_screen();
    case BACK: return close_dialog();
    default: return;
  }
}

void interaction_menu::open_trade_screen() const {
  send_about(NETMSG_I_TRADE_INVITATION, local_player_entity());
  _gui_::start_trade_screen(true, nullptr);
}

void interaction_menu::invite_to_spar() const { send_about(NETMSG_I_SPAR_INVITATION, local_player_entity()); }

// The menu stays under the wallet screen.
void interaction_menu::open_wallet_screen() const {
  const std::shared_ptr<entity> other = _entity.lock();
  if (!other) return;
  send_about(NETMSG_I_GET_WALLET, other.get());
  _gui_::start_wallet_screen(true, nullptr);
}

void interaction_menu::close_dialog() {
  _matrix.exit();
  _gui_::game_dialog::close_gui();
}

void interaction_menu::show_invitation(const entity* from, const char* what, invitation kind) {
  _matrix.exit();
  _invitation = kind;
  char name[entity::name_size];
  capitals(from, name, entity::name_size - 1);
  char words[64];
  std::snprintf(words, sizeof words, "%s invited\nyou to %s!", name[0] ? name : nameless_inviter, what);
  open_speech(2, words, plain_text);
  queue_question_box(kind == invitation::trade ? question::trade_invitation : question::spar_invitation,
                     invitation_yes, invitation_no);
}

void interaction_menu::trade_invitation_received(const entity* from) {
  show_invitation(from, "trade", invitation::trade);
}

void interaction_menu::spar_invitation_received(const entity* from) {
  show_invitation(from, "spar", invitation::spar);
}

// YES does what the entry would; either answer closes the text and the menu.
void interaction_menu::invitation_answered(bool yes) {
  const invitation asked = _invitation;
  _invitation = invitation::none;
  if (asked == invitation::none) return;
  if (yes && asked == invitation::trade) open_trade_screen();
  if (yes && asked == invitation::spar) invite_to_spar();
  gui->_speech_dialog.clear();
  close_dialog();
}

void interaction_menu::draw() {
  if (_matrix.running()) _matrix.draw(0, 0);
  if (gui->_speech_dialog.running()) gui->_speech_dialog.draw(0, 0);
}

void interaction_menu::update(int frames) {
  if (_matrix.running()) _matrix.update(frames);
}

namespace {

interaction_menu& menu_at(void* menu) { return *static_cast<interaction_menu*>(menu); }

void build(entity* e) { _gui_::d.store(interaction_menu(e)); }

}  // namespace

void register_interaction_menu() {
  _gui_::builders.client_to_client = build;
  const dialog_route route = {&typeid(interaction_menu), [](void* m, _player_*) { menu_at(m).input(); },
                              [](void* m, int elapsed) { menu_at(m).update(elapsed); },
                              [](void* m) { menu_at(m).draw(); }};
  _gui_::routes[56] = route;
  _gui_::routes[interaction_menu::menu_id] = route;
  interaction_menu_entry& ops = _gui_::interaction_menu_ops;
  ops.kind = &typeid(interaction_menu);
  ops.trade_invitation_received = [](void* m, entity* from) { menu_at(m).trade_invitation_received(from); };
  ops.spar_invitation_received = [](void* m, entity* from) { menu_at(m).spar_invitation_received(from); };
  ops.invitation_answered = [](void* m, bool yes) { menu_at(m).invitation_answered(yes); };
}
