/*
 * Fills the tables and hooks through which the rest of the program reaches the interface, and
 * empties them again. create_gui() makes the one hub, keeps a copy of the hooks as it found them
 * and then registers everything; destroy_gui() puts the copies back and clears the tables. In
 * between, a screen opens and runs through its entry in _gui_::screens, and a menu through a
 * builder and the route under its id. Static screens keep their own state, while the others live
 * in the slots _gui_::s and _gui_::d, where as<>() finds them by kind and gives null once
 * something else is there.
 */
#include <memory>
#include <utility>
#include <vector>

#include "game/gui_hooks.h"
#include "game/house/housing.h"
#include "game/housing_hooks.h"
#include "game/match/match.h"
#include "game/message_hooks.h"
#include "game/world/player.h"
#include "gui/gui.h"
#include "gui/k_for_kesto_screen.h"
#include "gui/match_start.h"
#include "gui/player_free.h"
#include "gui/menus/cpu_entity_menu.h"
#include "gui/menus/interaction_menu.h"
#include "gui/menus/match_menu.h"
#include "gui/menus/meta_menu.h"
#include "gui/menus/static_entity_menu.h"
#include "gui/menus/trap_entity_menu.h"
#include "gui/menus/game_menu.h"
#include "gui/menus/menu_reward.h"
#include "gui/menus/pet_dialog.h"
#include "gui/menus/zav_chip_menu.h"
#include "gui/screens/chat_screen.h"
#include "gui/screens/contact_screen.h"
#include "gui/screens/inspect_zav_chip_screen.h"
#include "gui/screens/item_screen.h"
#include "gui/screens/keycode_screen.h"
#include "gui/screens/mail_screen.h"
#include "gui/screens/map_screen.h"
#include "gui/screens/name_screen.h"
#include "gui/screens/new_character_screen.h"
#include "gui/screens/note_screen.h"
#include "gui/screens/options_screen.h"
#include "gui/screens/player_screen.h"
#include "gui/screens/puzzle_screen.h"
#include "gui/screens/radio_screen.h"
#include "gui/screens/slots_screen.h"
#include "gui/screens/recycle_screen.h"
#include "gui/screens/wallet_screen.h"
#include "gui/screens/title_screen.h"
#include "gui/screens/trade_screen.h"
#include "gui/screens/trivia_screen.h"

// Every screen and menu that exists registers here with the hub: its id, how it opens and its
// operations. The hooks of the world, the event player and the message handlers then reach the hub.

namespace {

// The constructor does the opening and leaves its parts in static members, so the local object can
// die at the closing brace. The two depths are set here because this opener, unlike the ones
// below, also says where the screen and the game dialogue lie.
void open_k_for_kesto_screen(char** args) {
  k_for_kesto_screen screen(args);
  _gui_::screen::_z = 2;
  _gui_::game_dialog::_z = 0;
}

// In these one-line openers the object is only a means to run the constructor. The input, update
// and draw registered for these screens are static functions, so whatever they need has to outlive
// the local object; a screen that keeps state in ordinary members belongs in the slot instead, as
// the slots and puzzle screens do.
void open_keycode_screen(char** args) { keycode_screen screen(args); }
void open_title_screen(char** args) { title_screen screen(args); }
void open_new_character_screen(char**) { new_character_screen screen; }
void open_name_screen(char**) { name_screen screen; }
void open_options_screen(char** args) { options_screen screen(args); }
void open_chat_screen(char** args) { chat_screen screen(args); }
void open_player_screen(char** args) { player_screen screen(args); }
void open_wallet_screen(char**) { wallet_screen screen; }
void open_radio_screen(char**) { radio_screen screen; }
void open_contact_screen(char** args) { contact_screen screen(args); }
void open_mail_screen(char**) { mail_screen screen; }
void open_note_screen(char**) { note_screen screen; }
void open_inspect_zav_chip_screen(char** args) { inspect_zav_chip_screen screen(args); }
void open_trivia_screen(char**) { trivia_screen screen; }
void open_map_screen(char** args) { map_screen screen(args); }

// The instance screens live in _gui_::s; their operations reach the object while the slot holds it.
void open_slots_screen(char**) { _gui_::s.store(slots_screen()); }
// The new screen is built in full before store() destroys the one in the slot, so for a moment
// both exist. store() moves it to the heap, so a screen kept this way must be movable and must not
// hand out its own address while it is constructed. The arguments are not used: the screen gets
// null.
void open_puzzle_screen(char**) { _gui_::s.store(puzzle_screen(nullptr)); }

// Turns a member function into the plain function a screen entry takes. The kind is checked at
// each call, so if the slot has been emptied or holds another screen, the frame's input is dropped
// without harm; held_update does the same.
template <class Screen>
void held_input() {
  if (Screen* screen = _gui_::s.as<Screen>()) screen->input();
}
template <class Screen>
void held_update(int elapsed) {
  if (Screen* screen = _gui_::s.as<Screen>()) screen->update(elapsed);
}
// The machine is drawn first and its dialogue afterwards, so the dialogue lies on top.
void draw_slots_screen() {
  if (slots_screen* machine = _gui_::s.as<slots_screen>()) {
    machine->draw();
    machine->draw_dialog(0, 0);
  }
}
void draw_puzzle_screen() {
  if (puzzle_screen* puzzle = _gui_::s.as<puzzle_screen>()) puzzle->draw();
}
void open_recycle_screen(char**) { recycle_screen screen; }

// The table is indexed by the value of screen_start, and each entry is filled by position: open,
// input, update, draw, then two that may be left out, unchanged and give_back. Left out, they are
// null. A new screen needs its own index here, or opening it finds an empty entry.
void register_screens() {
  _gui_::screens[static_cast<int>(screen_start::k_for_kesto)] = {open_k_for_kesto_screen, k_for_kesto_screen::input,
                                                                  k_for_kesto_screen::update, k_for_kesto_screen::draw};
  // One of the few entries with a fifth function; most screens stop at draw.
  _gui_::screens[static_cast<int>(screen_start::login)] = {open_keycode_screen, keycode_screen::input,
                                                            keycode_screen::update, keycode_screen::draw,
                                                            keycode_screen::unchanged};
  _gui_::screens[static_cast<int>(screen_start::title_menu)] = {open_title_screen, title_screen::input,
                                                                 title_screen::update, title_screen::draw};
  _gui_::screens[static_cast<int>(screen_start::new_player)] = {
      open_new_character_screen, new_character_screen::input, new_character_screen::update, new_character_screen::draw};
  _gui_::screens[static_cast<int>(screen_start::name)] = {open_name_screen, name_screen::input, name_screen::update,
                                                           name_screen::draw};
  _gui_::screens[static_cast<int>(screen_start::option)] = {open_options_screen, options_screen::input,
                                                             options_screen::update, options_screen::draw};
  _gui_::screens[static_cast<int>(screen_start::osk)] = {open_chat_screen, chat_screen::input, chat_screen::update,
                                                          chat_screen::draw};
  _gui_::screens[static_cast<int>(screen_start::player)] = {open_player_screen, player_screen::input,
                                                             player_screen::update, player_screen::draw};
  _gui_::screens[static_cast<int>(screen_start::wallet)] = {open_wallet_screen, wallet_screen::input,
                                                             wallet_screen::update, wallet_screen::draw};
  _gui_::screens[static_cast<int>(screen_start::radio)] = {open_radio_screen, radio_screen::input,
                                                            radio_screen::update, radio_screen::draw};
  // These message hooks go straight to static functions of the screens and not through a slot.
  // They can therefore be called whether or not the screen is the one showing, and the functions
  // themselves have to cope with that.
  msg_hooks.player_screen_refresh = player_screen::refresh_content;
  msg_hooks.wallet_screen_update = wallet_screen::update_wd;
  _gui_::screens[static_cast<int>(screen_start::contact)] = {open_contact_screen, contact_screen::input,
                                                              contact_screen::update, contact_screen::draw};
  _gui_::screens[static_cast<int>(screen_start::mail)] = {open_mail_screen, mail_screen::input, mail_screen::update,
                                                           mail_screen::draw};
  _gui_::screens[static_cast<int>(screen_start::note)] = {open_note_screen, note_screen::input, note_screen::update,
                                                           note_screen::draw};
  msg_hooks.contact_screen_refresh = contact_screen::refresh_rows;
  _gui_::screens[static_cast<int>(screen_start::inspect_zav_chip)] = {
      open_inspect_zav_chip_screen, inspect_zav_chip_screen::input, inspect_zav_chip_screen::update,
      inspect_zav_chip_screen::draw};
  _gui_::screens[static_cast<int>(screen_start::slots)] = {open_slots_screen, held_input<slots_screen>,
                                                            held_update<slots_screen>, draw_slots_screen};
  // Two ids share this one entry, so a puzzle and a tournament open the same class and run through
  // the same functions. A change to the entry changes both; what tells them apart cannot come from
  // here.
  const screen_entry puzzle = {open_puzzle_screen, held_input<puzzle_screen>, held_update<puzzle_screen>,
                               draw_puzzle_screen};
  _gui_::screens[static_cast<int>(screen_start::puzzle)] = puzzle;
  _gui_::screens[static_cast<int>(screen_start::tournament)] = puzzle;
  _gui_::screens[static_cast<int>(screen_start::trivia)] = {open_trivia_screen, trivia_screen::input,
                                                             trivia_screen::update, trivia_screen::draw};
  // The null holds the fifth place, so that give_back_palette lands in the sixth. Without it the
  // palette function would be taken for the unchanged operation, and the map's palette would not
  // be given back when the screen is closed for a match.
  _gui_::screens[static_cast<int>(screen_start::map)] = {open_map_screen,  map_screen::input,
                                                          map_screen::update, map_screen::draw, nullptr,
                                                          map_screen::give_back_palette};
  register_item_screen();
  _gui_::screens[static_cast<int>(screen_start::recycle)] = {open_recycle_screen, recycle_screen::input,
                                                              recycle_screen::update, recycle_screen::draw};
}

// The handlers call these only while the recycle screen is open; the reward plays whatever is open.
void connect_recycle_hooks() {
  msg_hooks.recycle_load_items = recycle_screen::load_item_vector;
  // One message carries both totals, and the screen keeps a text for each, so the hook splits
  // them: the first number is gold, the second blue. Swapping them would compile without a word,
  // since both are int.
  msg_hooks.recycle_show_coins = [](int gold, int blue) {
    recycle_screen::set_gold_charseq(gold);
    recycle_screen::set_blue_charseq(blue);
  };
  msg_hooks.recycle_receive_coins = recycle_screen::receive_coins;
}

void connect_login_hooks() {
  // Both ways to the login go through start_login and differ in its first argument: false for the
  // reset, which brings no lines, and true for the later start, which passes on the lines it was
  // given.
  msg_hooks.reset_to_login_screen = [] { _gui_::start_login(false, nullptr); };
  msg_hooks.close_login_screen = keycode_screen::exit_screen;
  msg_hooks.login_error_message = keycode_screen::error_message_received;
  msg_hooks.start_login_later = [](char** args) { _gui_::start_login(true, args); };
}

// Indexed by the value of hub_screen in the start_screen hook, so the order here has to follow
// that enum. For example, value 3 calls start_radio_screen and value 9 start_contact_screen. A
// value added to the enum needs its function at the same place, or a different screen opens.
void (*const event_player_starters[])(bool, char**) = {
    _gui_::start_title_screen_menu, _gui_::start_new_player_screen, _gui_::start_name_screen,
    _gui_::start_radio_screen,      _gui_::start_item_screen,       _gui_::start_trivia_screen,
    _gui_::start_wallet_screen,     _gui_::start_option_screen,     _gui_::start_mail_screen,
    _gui_::start_contact_screen};

// The lambdas capture nothing and read gui, player and the ids when they are called, not when they
// are connected. They follow later changes of those globals, but those that go through gui need
// the hub to exist, which is why destroy_gui() puts the old hooks back before it clears the
// pointer.
void connect_hub_hooks() {
  gui_hooks.screen_id = [] { return _gui_::screen::_id; };
  gui_hooks.game_dialog_id = [] { return _gui_::game_dialog::_id; };
  gui_hooks.open_game_menu_dialog = [] { gui->open_game_menu_dialog(); };
  gui_hooks.start_chat_input = [](const char* text) { gui->start_chat_input(text); };
  gui_hooks.start_static_entity_dialog = [](entity* e) { gui->start_static_entity_dialog(e); };
  gui_hooks.start_flexible_entity_dialog = [](entity* e) { gui->start_flexible_entity_dialog(e); };
  gui_hooks.start_cpu_entity_dialog = [](entity* e) { gui->start_cpu_entity_dialog(e); };
  gui_hooks.start_zav_chip_menu = [](entity* e) { gui->start_zav_chip_menu(e); };
  gui_hooks.start_client_to_client_dialog = [](entity* e, bool news) { gui->start_client_to_client_dialog(e, news); };
  gui_hooks.match_begins = close_for_match;
  gui_hooks.notice_read = notice_read;
  gui_hooks.level_replaced = close_with_level;
  gui_hooks.start_map_screen = _gui_::start_map_screen;
  gui_hooks.start_recycle_screen = _gui_::start_recycle_screen;
  gui_hooks.hub_running = [] { return gui->running(); };
  gui_hooks.hub_input = [] { gui->input(player); };
  // Writes the id and nothing else: the functions of the current screen, its depth and the object
  // in the slot stay as they are.
  gui_hooks.set_screen_id = [](int id) { _gui_::screen::_id = id; };
  gui_hooks.screen_z = [] { return _gui_::screen::_z; };
  // The draw function is null while no screen has set one, and again after destroy_gui(), so it is
  // tested before the call.
  gui_hooks.draw_screen = [] {
    if (_gui_::screen::draw) _gui_::screen::draw();
  };
  gui_hooks.game_dialog_z = [] { return _gui_::game_dialog::_z; };
  gui_hooks.draw_game_dialog = _gui_::game_dialog::draw;
  // The starters take the same first argument as start_login; from the event player it is false.
  gui_hooks.start_screen = [](hub_screen s, char** args) { event_player_starters[static_cast<int>(s)](false, args); };
  gui_hooks.start_pet_dialog = [](entity* e, int kind) { gui->start_pet_dialog(e, kind); };
  // Two things must be there: the portrait itself, which close_for_match() may have destroyed, and
  // the registered function that knows its type. If either is missing, the change of expression is
  // dropped.
  gui_hooks.pet_dialog_expression = [](int usci, char expr) {
    if (gui->_pet_dialog.get() && _gui_::pet.expression) _gui_::pet.expression(gui->_pet_dialog.get(), usci, expr);
  };
  gui_hooks.chat_filter_message = [](char* text, unsigned short color) { gui->_chat_dialog.filter_message(text, color); };
  gui_hooks.chat_clear = [] { gui->_chat_dialog.clear(); };
  gui_hooks.chat_send_message = [] { gui->_chat_input_dialog.send_message(); };
  gui_hooks.chat_input_exit = [] { gui->_chat_input_dialog.exit(); };
  gui_hooks.chat_input_start = [](const char* text) { gui->_chat_input_dialog.start(text); };
  gui_hooks.chat_input_set_text = [](const char* text) { gui->_chat_input_dialog.set_text(text); };

  msg_hooks.chat_add_message = [](const char* name, const char* message, unsigned short color) {
    gui->_chat_dialog.add_message(name, message, color);
  };
}

// A message hook that reaches the computer-entity menu in the game-dialogue slot, or the trade
// screen in the screen slot.
template <auto op, class... A>
void to_entity_menu(A... a) {
  // The operation is a template argument, so each route becomes a plain function with nothing to
  // capture. The slot and the table are read at the call, so the routes may be connected before
  // the table is filled, and a menu that comes into the slot later is still found.
  reach(_gui_::d, _gui_::entity_menu_ops, op, a...);
}
// The argument types are spelled out where the route is connected. Naming const std::vector<item>&
// there keeps the parameter a reference, so the list is not copied on its way into this function.
template <auto op, class... A>
void to_trade_screen(A... a) {
  reach(_gui_::s, _gui_::trade_screen_ops, op, a...);
}

// Quick messages 10 and 14: the invitation waits until the player is free.
template <auto shows>
void keep_invitation_of(entity* from) {
  // The table entry is passed on instead of being called, so the invitation can be shown later,
  // when there may be another menu in the slot than now.
  keep_invitation(shows, from);
}

void connect_message_routes() {
  using em = entity_menu_entry;
  msg_hooks.load_remote_dialog = to_entity_menu<&em::load_remote_dialog, const special_dialog&>;
  msg_hooks.load_default_interaction = to_entity_menu<&em::load_default_interaction, int, int>;
  msg_hooks.open_butik_dialog = to_entity_menu<&em::open_butik_dialog>;
  // The number sent with this message and the one with load_caretaker travel as far as the menu's
  // table, where the computer-entity menu leaves them unused.
  msg_hooks.load_adopt = to_entity_menu<&em::load_adopt, long long>;
  msg_hooks.load_caretaker = to_entity_menu<&em::load_caretaker, int>;
  msg_hooks.load_recycle = to_entity_menu<&em::load_recycle>;
  msg_hooks.open_challenge_match_dialog = to_entity_menu<&em::open_challenge_match_dialog, const char*>;
  msg_hooks.open_buy_list = to_entity_menu<&em::open_buy_list, const std::vector<item>&>;
  msg_hooks.open_sell_list = to_entity_menu<&em::open_sell_list, const std::vector<item>&>;
  msg_hooks.trade_invitation_received = keep_invitation_of<&interaction_menu_entry::trade_invitation_received>;
  msg_hooks.spar_invitation_received = keep_invitation_of<&interaction_menu_entry::spar_invitation_received>;
  msg_hooks.move_offered = keep_move_offer;
  msg_hooks.open_instant_prompt = keep_banner;
  msg_hooks.item_received = keep_item_notice;
  msg_hooks.level_up = keep_level_up;
  msg_hooks.reward = keep_reward;
  using ts = trade_screen_entry;
  msg_hooks.trade_other_cancelled = to_trade_screen<&ts::other_cancelled>;
  msg_hooks.trade_set_status = to_trade_screen<&ts::set_status, signed char, signed char>;
  msg_hooks.trade_my_items = to_trade_screen<&ts::my_items, const std::vector<item>&>;
  gui_hooks.start_learn_move_menu = [](const char* move) { gui->start_learn_move_menu(move); };
  gui_hooks.game_dialog = _gui_::game_dialog::take_queued_id;
  // Goes the other way from the hooks around it: the answer given in the event player's YES/NO box
  // is handed back to the interaction menu in the game-dialogue slot, which asked the question.
  gui_hooks.invitation_answer = [](bool yes) {
    reach(_gui_::d, _gui_::interaction_menu_ops, &interaction_menu_entry::invitation_answered, yes);
  };
}

// The learn-move menu a match opens for dialog event 127 lives beside the hub's, on the heap.
menu_reward& reward_at(void* m) { return *static_cast<menu_reward*>(m); }

// The match sees its menu only as void*, so the type is known here alone. What make returns
// belongs to the caller until it is passed to release, which deletes it. All the casts must name
// menu_reward exactly, the type the pointer had when it became void*; a base or derived class in
// one of them would break the rest.
void register_match_learn_move_menu() {
  match_learn_move_menu = {
      .make = [](const char* move) -> void* {
        // The menu is started before it is handed over, so the first call of running already tells
        // whether there is something to show.
        menu_reward* menu = new menu_reward(player);
        menu->start_learn_move(move);
        return menu;
      },
      .input = [](void* m) { reward_at(m).input(); },
      .update = [](void* m, int frames) { reward_at(m).update(frames); },
      .draw = [](void* m) { reward_at(m).draw(); },
      .running = [](const void* m) { return static_cast<const menu_reward*>(m)->_running; },
      .release = [](void* m) { delete static_cast<menu_reward*>(m); },
  };
  // The moves sent again reach the learn-move menu wherever it is open.
  msg_hooks.learn_move_moves_replaced = [] {
    // The two tests are independent: a menu in the hub's slot does not keep the match's own from
    // being told, and either may be missing.
    if (menu_reward* m = _gui_::d.as<menu_reward>()) m->moves_replaced();
    if (match && match->_reward_menu) reward_at(match->_reward_menu).moves_replaced();
  };
}

// Casts without a check. The route below names typeid(meta_menu) beside the functions that use
// this, so the kind and the cast have to change together.
meta_menu& meta_menu_at(void* m) { return *static_cast<meta_menu*>(m); }

// The housing menu opens on the house's one editor, from the player's X on a placed computer.
void register_meta_menu() {
  _gui_::builders.meta = [](speech_dialog* box, _housing_* house) { _gui_::d.store(meta_menu(box, house)); };
  _gui_::routes[meta_menu::id] = {&typeid(meta_menu), [](void* m, _player_*) { meta_menu_at(m).input(); },
                                  [](void* m, int elapsed) { meta_menu_at(m).update(elapsed); },
                                  [](void* m) { meta_menu_at(m).draw(); }};
  housing_hooks.start_meta_dialog = [] { gui->start_meta_dialog(housing); };
  // Both tests are needed. A closed menu can stay in the slot after its id is gone, so finding the
  // object does not prove that it is open; and the id alone does not give the object to call.
  housing_hooks.close_meta_dialog = [] {
    if (meta_menu* menu = _gui_::d.as<meta_menu>(); menu && _gui_::game_dialog::_id == meta_menu::id) menu->exit();
  };
  housing_hooks.refresh_meta_dialog = [] {
    if (meta_menu* menu = _gui_::d.as<meta_menu>(); menu && _gui_::game_dialog::_id == meta_menu::id)
      menu->room_changed();
  };
}

// The owner. The global gui points at the same object but owns nothing, so it must be cleared
// whenever this is reset.
std::unique_ptr<_gui_> the_hub;
house_hooks housing_hooks_before = default_house_hooks;
interface_hooks gui_hooks_before;
message_hooks msg_hooks_before;

}  // namespace

// The order matters. The hub and gui come first, so that whatever registers can find them. The
// hooks are copied next, since register_screens() already writes to msg_hooks; a copy taken after
// it would keep the new functions, and destroy_gui() would then restore calls into a hub that is
// gone.
void create_gui() {
  the_hub = std::make_unique<_gui_>();
  gui = the_hub.get();
  gui_hooks_before = gui_hooks;
  msg_hooks_before = msg_hooks;
  register_screens();
  register_cpu_entity_menu();
  register_static_entity_menu();
  register_trap_entity_menu();
  register_interaction_menu();
  register_game_menu();
  register_pet_dialog();
  register_reward_menu();
  register_zav_chip_menu();
  register_match_learn_move_menu();
  register_match_menu();
  // Copied just before register_meta_menu(), which replaces three of these hooks.
  housing_hooks_before = housing_hooks;
  register_meta_menu();
  register_trade_screen();
  connect_hub_hooks();
  connect_message_routes();
  connect_login_hooks();
  connect_recycle_hooks();
}

// Undoes create_gui(). Without a hub it returns at once, so a second call, or a call before the
// first create_gui(), changes nothing.
void destroy_gui() {
  if (!gui) return;
  drop_waiting_questions();
  // These two tables go back whole, so a hook that someone else set while the hub lived is undone
  // too. Of the housing hooks only the three that register_meta_menu() replaced go back, and the
  // others keep their present values.
  gui_hooks = gui_hooks_before;
  msg_hooks = msg_hooks_before;
  housing_hooks.start_meta_dialog = housing_hooks_before.start_meta_dialog;
  housing_hooks.close_meta_dialog = housing_hooks_before.close_meta_dialog;
  housing_hooks.refresh_meta_dialog = housing_hooks_before.refresh_meta_dialog;
  _gui_::screen::_id = 0;
  _gui_::screen::_z = -2;
  // The current screen's functions are copies of its table entry, so clearing the table further
  // down would not reach them; they are cleared by themselves.
  _gui_::screen::input = nullptr;
  _gui_::screen::update = nullptr;
  _gui_::screen::draw = nullptr;
  _gui_::screen::unchanged = nullptr;
  _gui_::screen::give_back = nullptr;
  _gui_::game_dialog::_id = 0;
  _gui_::game_dialog::_z = -2;
  // The slots are emptied while the hub still stands. The computer-entity menu, for one, keeps a
  // pointer to the hub's speech box, and the slots are static, so without this their objects would
  // outlive what they point to.
  _gui_::s.reset();
  _gui_::d.reset();
  _gui_::pending_screen = nullptr;
  _gui_::pending_screen_arg = nullptr;
  // An entry made afresh holds only its defaults, so nothing registered for this hub is left for
  // the next create_gui() to find.
  for (screen_entry& e : _gui_::screens) e = screen_entry();
  for (dialog_route& r : _gui_::routes) r = dialog_route();
  _gui_::builders = menu_builders();
  match_learn_move_menu = learn_move_menu_entry();
  match_menu_ops = match_menu_entry();
  _gui_::pet = pet_dialog_entry();
  _gui_::entity_menu_ops = entity_menu_entry();
  _gui_::interaction_menu_ops = interaction_menu_entry();
  _gui_::trade_screen_ops = trade_screen_entry();
  // Cleared before the hub is destroyed, so that code which tests gui during the destruction finds
  // none and not one half taken down.
  gui = nullptr;
  the_hub.reset();
}
