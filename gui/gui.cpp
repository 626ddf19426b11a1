/*
 * Routes input, updates and drawing to whatever part of the interface is open. A screen start
 * copies the registered operations into the static screen fields and opens the screen, either at
 * once or from the next update that no fade or loading screen holds back. In-world menus live in
 * the slot d and are reached through routes, indexed by the open dialogue id and checked against
 * the kind the slot really holds. An id of 0 means that nothing is open, and an open screen goes
 * before the menus and the speech box. What has not been registered is reported by not_built() and
 * not called.
 */
#include "gui/gui.h"

#include <cstdio>
#include <utility>

#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "platform/globals.h"
#include "gui/components/prompt_dialog.h"
#include "gui/components/screen_fader.h"
#include "gui/components/speech_dialog.h"
#include "gui/screens/loading_screen.h"
#include "gui/toolkit.h"
#include "platform/input.h"
#include "norvane/os/fault_log.h"

_gui_* gui = nullptr;

int _gui_::screen::_id = 0;
int _gui_::screen::_z = -2;
void (*_gui_::screen::input)() = nullptr;
void (*_gui_::screen::update)(int) = nullptr;
void (*_gui_::screen::draw)() = nullptr;
bool (*_gui_::screen::unchanged)() = nullptr;
void (*_gui_::screen::give_back)() = nullptr;
int _gui_::game_dialog::_id = 0;
int _gui_::game_dialog::_z = -2;
held_object _gui_::s;
held_object _gui_::d;
void (*_gui_::pending_screen)(bool, char**) = nullptr;
char** _gui_::pending_screen_arg = nullptr;
// Indexed by screen_start, not by screen id: the map and puzzle screens have separate entries here
// but share id 3.
screen_entry _gui_::screens[static_cast<int>(screen_start::count)];
dialog_route _gui_::routes[128];
menu_builders _gui_::builders;
pet_dialog_entry _gui_::pet;
entity_menu_entry _gui_::entity_menu_ops;
interaction_menu_entry _gui_::interaction_menu_ops;
trade_screen_entry _gui_::trade_screen_ops;

namespace {

constexpr int loading_frames = 14;
// Must stay equal to the osk entry of screen_ids, since start_chat_input() recognises its own open
// screen by this number.
constexpr int chat_entry_id = 6;
constexpr int housing_id = 28;

// Screen ids in the order of screen_start.
constexpr int screen_ids[static_cast<int>(screen_start::count)] = {1,  2,  3,  3,  4,  5,  6,  7,  8,  9,  10,
                                                                   11, 12, 13, 14, 15, 16, 18, 20, 21, 22, 23};
// Used only in the message for an unregistered screen; the order must follow screen_start, as in
// screen_ids and in the starters table of start().
const char* const starter_names[static_cast<int>(screen_start::count)] = {
    "start_tournament_screen", "start_slots_screen",   "start_map_screen",     "start_puzzle_screen",
    "start_player_screen",     "start_trivia_screen",  "start_osk",            "start_name_screen",
    "start_title_screen_menu", "start_new_player_screen", "start_inspect_zav_chip_screen", "start_radio_screen",
    "start_wallet_screen",     "start_item_screen",    "start_option_screen",  "start_mail_screen",
    "start_contact_screen",    "start_login",          "start_trade_screen",   "start_recycle_screen",
    "start_note_screen",       "start_k_for_kesto_screen"};

void not_built(const char* what) {
  std::printf("ERROR\t(%s) nothing is registered to open.\n", what);
  log_app_event(WARNING, API, 9, 3, "Nothing registered for %s\n", what);
}

bool fading_or_loading() { return (screen_fader && screen_fader->_running) || loading_screen_running(); }

// The route of a game-dialogue id, when the slot holds the kind that id names.
const dialog_route* held_route(int id) {
  // Id 0 stands for no dialogue, and the upper bound keeps an id that was set from outside within
  // the table.
  if (id <= 0 || id >= static_cast<int>(std::size(_gui_::routes))) return nullptr;
  const dialog_route& r = _gui_::routes[id];
  // The operations take a void pointer and cannot check it themselves, so the kind is compared
  // here before a caller passes d.get() on.
  return r.kind && _gui_::d.holds(*r.kind) ? &r : nullptr;
}

const dialog_route* open_route() { return held_route(_gui_::game_dialog::_id); }

}  // namespace

int _gui_::screen_id_of(screen_start which) { return screen_ids[static_cast<int>(which)]; }

void _gui_::give_back_screen() {
  // The pointer is cleared before the call, so a give_back that leads here again finds null and
  // does not run twice.
  if (void (*give)() = std::exchange(screen::give_back, nullptr)) give();
}

_gui_::_gui_() : _speech_dialog(hub_speech_dialog()) {}

void _gui_::start(screen_start which, bool deferred, char** args) {
  static void (*const starters[])(bool, char**) = {
      start_tournament_screen, start_slots_screen,    start_map_screen,     start_puzzle_screen,
      start_player_screen,     start_trivia_screen,   start_osk,            start_name_screen,
      start_title_screen_menu, start_new_player_screen, start_inspect_zav_chip_screen, start_radio_screen,
      start_wallet_screen,     start_item_screen,     start_option_screen,  start_mail_screen,
      start_contact_screen,    start_login,           start_trade_screen,   start_recycle_screen,
      start_note_screen,       start_k_for_kesto_screen};
  const int i = static_cast<int>(which);
  // There is one pending slot, so a second deferred start replaces the first. Only the args
  // pointer is stored: what it points to must stay valid until update() runs the starter.
  if (deferred) {
    pending_screen = starters[i];
    pending_screen_arg = args;
    return;
  }
  const screen_entry& e = screens[i];
  // Tested before anything is changed, so a failed start leaves the open screen and its operations
  // as they were.
  if (!e.open) return not_built(starter_names[i]);
  // The old screen must give back its changes before its pointer is overwritten on the next line.
  give_back_screen();
  screen::give_back = e.give_back;
  screen::_id = screen_ids[i];
  screen::input = e.input;
  screen::update = e.update;
  screen::draw = e.draw;
  screen::unchanged = e.unchanged;
  // Called last, when the id and the operations are already those of the new screen, so whatever
  // open sets itself is not overwritten here.
  e.open(args);
}

void _gui_::start_tournament_screen(bool deferred, char** args) { start(screen_start::tournament, deferred, args); }
void _gui_::start_slots_screen(bool deferred, char** args) { start(screen_start::slots, deferred, args); }
void _gui_::start_map_screen(bool deferred, char** args) { start(screen_start::map, deferred, args); }
void _gui_::start_puzzle_screen(bool deferred, char** args) { start(screen_start::puzzle, deferred, args); }
void _gui_::start_player_screen(bool deferred, char** args) { start(screen_start::player, deferred, args); }
void _gui_::start_trivia_screen(bool deferred, char** args) { start(screen_start::trivia, deferred, args); }
void _gui_::start_osk(bool deferred, char** args) { start(screen_start::osk, deferred, args); }
void _gui_::start_name_screen(bool deferred, char** args) {
  // Runs at the call even for a deferred start, so a fade in progress does not hold back the
  // update that opens the screen.
  clear_fader();
  start(screen_start::name, deferred, args);
}
void _gui_::start_title_screen_menu(bool deferred, char** args) { start(screen_start::title_menu, deferred, args); }
void _gui_::start_new_player_screen(bool deferred, char** args) { start(screen_start::new_player, deferred, args); }
void _gui_::start_inspect_zav_chip_screen(bool deferred, char** args) {
  start(screen_start::inspect_zav_chip, deferred, args);
}
void _gui_::start_radio_screen(bool deferred, char** args) { start(screen_start::radio, deferred, args); }
void _gui_::start_wallet_screen(bool deferred, char** args) { start(screen_start::wallet, deferred, args); }
void _gui_::start_item_screen(bool deferred, char** args) { start(screen_start::item, deferred, args); }
void _gui_::start_option_screen(bool deferred, char** args) { start(screen_start::option, deferred, args); }
void _gui_::start_mail_screen(bool deferred, char** args) { start(screen_start::mail, deferred, args); }
void _gui_::start_contact_screen(bool deferred, char** args) { start(screen_start::contact, deferred, args); }
void _gui_::start_login(bool deferred, char** args) { start(screen_start::login, deferred, args); }
void _gui_::start_trade_screen(bool deferred, char** args) { start(screen_start::trade, deferred, args); }
void _gui_::start_recycle_screen(bool deferred, char** args) { start(screen_start::recycle, deferred, args); }
void _gui_::start_note_screen(bool deferred, char** args) { start(screen_start::note, deferred, args); }
void _gui_::start_k_for_kesto_screen(bool deferred, char** args) { start(screen_start::k_for_kesto, deferred, args); }

void _gui_::open_game_menu_dialog() {
  if (!builders.game_menu) return not_built("open_game_menu_dialog");
  builders.game_menu();
}

void _gui_::start_cpu_entity_dialog(entity* e) {
  if (!builders.cpu_entity) return not_built("start_cpu_entity_dialog");
  builders.cpu_entity(e);
}

void _gui_::start_static_entity_dialog(entity* e) {
  if (!builders.static_entity) return not_built("start_static_entity_dialog");
  builders.static_entity(e);
}

void _gui_::start_static_entity_examine_dialog(entity* e) { start_static_entity_dialog(e); }

void _gui_::start_flexible_entity_dialog(entity* e) {
  if (!builders.flexible_entity) return not_built("start_flexible_entity_dialog");
  builders.flexible_entity(e);
}

void _gui_::start_client_to_client_dialog(entity* e, bool news) {
  // Added to the packet before the builder is checked, so the contacts are asked for even when no
  // menu can be opened.
  if (news) outgoing_packet() += NETMSG_I_GET_CONTACTS;
  if (!builders.client_to_client) return not_built("start_client_to_client_dialog");
  builders.client_to_client(e);
}

// The housing menu stores no id of its own: it takes 28 on layer 0, and its exit sets 0 again.
void _gui_::start_meta_dialog(_housing_* house) {
  if (!builders.meta) return not_built("start_meta_dialog");
  builders.meta(&_speech_dialog, house);
  game_dialog::start_gui(housing_id, 0);
}

void _gui_::start_zav_chip_menu(entity* e) {
  if (!builders.zav_chip) return not_built("start_zav_chip_menu");
  builders.zav_chip(e);
}

// A new pet dialogue replaces (and releases) the one that was open.
void _gui_::start_pet_dialog(entity* e, int kind) {
  if (!pet.make) return not_built("start_pet_dialog");
  pet.make(_pet_dialog, e, kind);
}

void _gui_::start_learn_move_menu(const char* move) {
  if (!builders.reward) return not_built("start_learn_move_menu");
  builders.reward(move);
}

// Sets only the numbers: d must hold the kind registered for this id, or input, update and draw
// find no route and do nothing.
void _gui_::game_dialog::start_gui(int id, int z) {
  _id = id;
  _z = z;
}

// The layer stays: the menus that queue their id are drawn where the menu before them was.
void _gui_::game_dialog::take_queued_id(int id) {
  const dialog_route* r = held_route(id);
  // A mismatch leaves the current id alone, so a late event cannot turn the open menu into one the
  // slot does not hold.
  if (!r) return;
  _id = id;
  // Told after the id is set, so the menu sees its new id and may still change it.
  if (r->queued) r->queued(d.get(), id);
}

// The object in d is kept; with id 0 no route leads to it.
void _gui_::game_dialog::close_gui() { _id = 0; }

void _gui_::close_gui() { game_dialog::close_gui(); }

void _gui_::game_dialog::input(_player_* player) {
  if (const dialog_route* r = open_route(); r && r->input) r->input(d.get(), player);
}

void _gui_::game_dialog::update(int elapsed) {
  if (const dialog_route* r = open_route(); r && r->update) r->update(d.get(), elapsed);
}

void _gui_::game_dialog::draw() {
  if (const dialog_route* r = open_route(); r && r->draw) r->draw(d.get());
}

void _gui_::input(_player_* player) {
  if (fading_or_loading()) return;
  // The branches exclude each other: an open screen without an input operation still keeps the
  // keys from the menu and the speech box.
  if (screen::_id != 0) {
    if (screen::input) screen::input();
  } else if (game_dialog::_id != 0) {
    game_dialog::input(player);
  } else if (!prompt_dialog._running && _speech_dialog.running()) {
    // A prompt takes its key before this (prompt_input); one still blinking holds the box's keys.
    _speech_dialog.input();
  }
}

// The prompt is drawn over everything, so its X or Z is the player's answer to it whatever is open
// under it, and reaches nothing else: the frame's keys are used up, also for what under it reads
// them in its update (the mail screen's Z, the pet's portrait's any key).
bool _gui_::prompt_input() {
  if (!prompt_dialog._running || !prompt_dialog.input()) return false;
  nvl::input::clear();
  return true;
}

void _gui_::update(int elapsed) {
  // Holds back a pending start as well, which is how start_chat_input() gets its fade-out finished
  // before the screen opens.
  if (fading_or_loading()) return;
  if (pending_screen) {
    void (*starter)(bool, char**) = pending_screen;
    // Cleared before the starter runs, so a deferred start made while the screen opens is kept for
    // a later update.
    pending_screen = nullptr;
    set_loading_screen(loading_frames, 0, -1);
    // There is no return here: a screen opened by this call also gets its first update in this
    // same pass.
    starter(false, pending_screen_arg);
  }
  // Over a screen too: a blink that never ran out would take no key for good.
  if (prompt_dialog._running) prompt_dialog.update(elapsed);
  if (screen::_id != 0) {
    if (screen::update) screen::update(elapsed);
    // The in-world menu, the speech box, the chat log and the chat input box stand still while a
    // screen is open.
    return;
  }
  if (game_dialog::_id != 0) game_dialog::update(elapsed);
  if (_speech_dialog.running()) _speech_dialog.update(elapsed);
  if (_chat_dialog.running()) _chat_dialog.update(elapsed);
  if (_chat_input_dialog.running()) _chat_input_dialog.update(static_cast<unsigned short>(elapsed));
}

bool _gui_::running() const {
  // A start that is only pending counts already, so there is no gap before its screen opens. The
  // chat log is left out: it alone does not make the interface count as running.
  return pending_screen || _speech_dialog.running() || prompt_dialog._running || screen::_id != 0 ||
         game_dialog::_id != 0 || _pet_dialog.get() || _chat_input_dialog.running();
}

void _gui_::update_pet_dialog(int elapsed) {
  if (!_pet_dialog.get()) return;
  if (pet.update) pet.update(_pet_dialog.get(), elapsed);
  // Asked after the update, so a dialogue that ends in this step is released at once and is not
  // drawn again.
  if (pet.ended && pet.ended(_pet_dialog.get())) _pet_dialog.reset();
}

void _gui_::draw_pet_dialog() {
  if (_pet_dialog.get() && pet.draw) pet.draw(_pet_dialog.get());
}

bool _gui_::text_input(const SDL_Event& event) {
  return _chat_input_dialog.running() && _chat_input_dialog.other_input(event) != 0;
}

void _gui_::start_chat_input(const char* text) {
  // The text is copied because the screen opens later, when the caller's string may be gone; it is
  // cut to fit the slot, and null becomes an empty text. It is stored even when the call only
  // closes the screen.
  std::snprintf(cache._scratch_pad[0], scratch_slot_size, "%s", text ? text : "");
  if (screen::_id == chat_entry_id) {
    screen::_id = 0;
    return;
  }
  // Without the chat entry screen a fade-out would leave the world dark with nothing opened.
  if (!screens[static_cast<int>(screen_start::osk)].open) return not_built("start_osk");
  // The fade starts first and the start is deferred, so the picture is dark before the entry
  // screen replaces it.
  set_fade_out(0);
  start_osk(true, cache._scratch_pad);
}

void _gui_::toggle_chat_keyboard_dialog(const char* text) {
  if (_chat_input_dialog.running())
    _chat_input_dialog.exit();
  else
    _chat_input_dialog.start(text);
}
