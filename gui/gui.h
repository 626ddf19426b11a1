#pragma once
#include <SDL.h>

#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "gui/components/chat_dialog.h"
#include "gui/dialog/chat_input_dialog.h"
#include "gui/held_object.h"
#include "gui/menus/match_menu.h"
#include "shared/item.h"

class entity;
class speech_dialog;
struct _player_;
struct _housing_;
struct special_dialog;

// The screens the hub can start, one for each starter.
enum class screen_start : int {
  tournament, slots, map, puzzle, player, trivia, osk, name, title_menu, new_player, inspect_zav_chip,
  radio, wallet, item, option, mail, contact, login, trade, recycle, note, k_for_kesto, count
};

// How a registered screen opens and runs. open takes the argument array (possibly null); a screen
// kept in _gui_::s registers operations that forward to it.
struct screen_entry {
  void (*open)(char** args) = nullptr;
  void (*input)() = nullptr;
  void (*update)(int elapsed) = nullptr;
  void (*draw)() = nullptr;
  // True while the screen's last drawn picture still shows it; a screen without it is drawn every frame.
  bool (*unchanged)() = nullptr;
  // What the screen changed outside itself (the world map's palette), given back on every road out:
  // its own exit, a match start, a session's end, another screen opening.
  void (*give_back)() = nullptr;
};

// What one game-dialogue id reaches: the kind the slot must hold and the operations for that id.
struct dialog_route {
  const std::type_info* kind = nullptr;
  void (*input)(void* menu, _player_* player) = nullptr;
  void (*update)(void* menu, int elapsed) = nullptr;
  void (*draw)(void* menu) = nullptr;
  // Dialogue event 10 has just handed the menu this id.
  void (*queued)(void* menu, int id) = nullptr;
};

// The builders of the in-world menus, registered by each menu; each builds into _gui_::d.
struct menu_builders {
  void (*game_menu)() = nullptr;
  void (*cpu_entity)(entity* e) = nullptr;
  void (*static_entity)(entity* e) = nullptr;
  void (*flexible_entity)(entity* e) = nullptr;
  void (*client_to_client)(entity* e) = nullptr;
  void (*meta)(speech_dialog* box, _housing_* house) = nullptr;
  void (*zav_chip)(entity* e) = nullptr;
  void (*reward)(const char* move) = nullptr;  // the learn-move menu, already asking about the move
};

// What the server's messages ask of the menu or instance screen they name, registered with its kind.
// The hub calls an operation only while the slot holds that kind, so a message that arrives for a
// menu the player has left, or after general event 12 set a screen id by hand, reaches nothing.
struct entity_menu_entry {  // the computer-entity menu in _gui_::d
  const std::type_info* kind = nullptr;
  void (*load_remote_dialog)(void* menu, const special_dialog& d) = nullptr;
  void (*load_default_interaction)(void* menu, int product, int mood) = nullptr;
  void (*open_butik_dialog)(void* menu) = nullptr;
  void (*load_adopt)(void* menu, long long value) = nullptr;
  void (*load_caretaker)(void* menu, int value) = nullptr;
  void (*load_recycle)(void* menu) = nullptr;
  void (*open_challenge_match_dialog)(void* menu, const char* text) = nullptr;
  void (*open_buy_list)(void* menu, const std::vector<item>& items) = nullptr;
  void (*open_sell_list)(void* menu, const std::vector<item>& items) = nullptr;
};
struct interaction_menu_entry {  // the player-to-player menu in _gui_::d
  const std::type_info* kind = nullptr;
  void (*trade_invitation_received)(void* menu, entity* from) = nullptr;
  void (*spar_invitation_received)(void* menu, entity* from) = nullptr;
  void (*invitation_answered)(void* menu, bool yes) = nullptr;
};
struct trade_screen_entry {  // the trade screen in _gui_::s
  const std::type_info* kind = nullptr;
  void (*other_cancelled)(void* screen) = nullptr;
  void (*set_status)(void* screen, signed char mine, signed char partner) = nullptr;
  void (*my_items)(void* screen, const std::vector<item>& items) = nullptr;
};

// Runs an operation of a registered kind on what the slot holds, while it holds that kind.
template <class Entry, class... Params, class... Args>
void reach(const held_object& slot, const Entry& entry, void (*Entry::*op)(void*, Params...), Args&&... args) {
  if (entry.kind && slot.holds(*entry.kind) && entry.*op) (entry.*op)(slot.get(), std::forward<Args>(args)...);
}

// The pet dialogue's kind: how one is made for an entity, run and drawn, and whether it has ended.
struct pet_dialog_entry {
  void (*make)(held_object& into, entity* e, int kind) = nullptr;
  void (*update)(void* pet, int elapsed) = nullptr;
  void (*draw)(void* pet) = nullptr;
  bool (*ended)(const void* pet) = nullptr;
  void (*expression)(void* pet, int usci, char expr) = nullptr;
};

// The interface hub: the one open screen, the one open in-world menu, the shared dialogue box, the
// chat log and chat input box and the pet dialogue, and the fixed order in which they get the input
// and the frame.
class _gui_ {
 public:
  chat_dialog _chat_dialog;
  chat_input_dialog _chat_input_dialog{&_chat_dialog};
  speech_dialog& _speech_dialog;
  held_object _pet_dialog;
  match_menu _battle_dialog;  // the one match menu, kept for every match
  // What an invitation opens the player menu with (gui/player_free.h keeps the one waiting).
  using invitation_op = void (*interaction_menu_entry::*)(void* menu, entity* from);

  struct screen {
    static int _id;
    static int _z;
    static void (*input)();
    static void (*update)(int elapsed);
    static void (*draw)();
    static bool (*unchanged)();
    static void (*give_back)();
  };
  struct game_dialog {
    static int _id;
    static int _z;
    static void start_gui(int id, int z);
    static void close_gui();
    // Dialogue event 10: the menu that queued its own id takes it, while the slot holds that id's kind,
    // and is told.
    static void take_queued_id(int id);
    static void input(_player_* player);
    static void update(int elapsed);
    static void draw();
  };
  static held_object s;  // an instance screen
  static held_object d;  // the game dialogue
  static void (*pending_screen)(bool deferred, char** args);
  static char** pending_screen_arg;

  // Registration, in one place for each screen and menu.
  static screen_entry screens[static_cast<int>(screen_start::count)];
  static dialog_route routes[128];
  static menu_builders builders;
  static pet_dialog_entry pet;
  static entity_menu_entry entity_menu_ops;
  static interaction_menu_entry interaction_menu_ops;
  static trade_screen_entry trade_screen_ops;
  static int screen_id_of(screen_start which);
  // The open screen's give_back, once: a second call gives nothing back.
  static void give_back_screen();

  _gui_();

  // The starters: deferred stores the start for the next update; otherwise the screen opens now.
  static void start(screen_start which, bool deferred, char** args);
  static void start_tournament_screen(bool deferred, char** args);
  static void start_slots_screen(bool deferred, char** args);
  static void start_map_screen(bool deferred, char** args);
  static void start_puzzle_screen(bool deferred, char** args);
  static void start_player_screen(bool deferred, char** args);
  static void start_trivia_screen(bool deferred, char** args);
  static void start_osk(bool deferred, char** args);
  static void start_name_screen(bool deferred, char** args);
  static void start_title_screen_menu(bool deferred, char** args);
  static void start_new_player_screen(bool deferred, char** args);
  static void start_inspect_zav_chip_screen(bool deferred, char** args);
  static void start_radio_screen(bool deferred, char** args);
  static void start_wallet_screen(bool deferred, char** args);
  static void start_item_screen(bool deferred, char** args);
  static void start_option_screen(bool deferred, char** args);
  static void start_mail_screen(bool deferred, char** args);
  static void start_contact_screen(bool deferred, char** args);
  static void start_login(bool deferred, char** args);
  static void start_trade_screen(bool deferred, char** args);
  static void start_recycle_screen(bool deferred, char** args);
  static void start_note_screen(bool deferred, char** args);
  static void start_k_for_kesto_screen(bool deferred, char** args);

  // The builders.
  void open_game_menu_dialog();
  void start_cpu_entity_dialog(entity* e);
  void start_static_entity_dialog(entity* e);
  void start_static_entity_examine_dialog(entity* e);
  void start_flexible_entity_dialog(entity* e);
  void start_client_to_client_dialog(entity* e, bool news);
  void start_meta_dialog(_housing_* house);
  void start_zav_chip_menu(entity* e);
  void start_pet_dialog(entity* e, int kind);
  void start_learn_move_menu(const char* move);

  static void close_gui();
  // An open prompt that has stopped blinking takes X or Z before anything else; true when it did.
  static bool prompt_input();
  void input(_player_* player);
  void update(int elapsed);
  bool running() const;
  // The pet dialogue's own step, once a frame; an ended one is released.
  void update_pet_dialog(int elapsed);
  void draw_pet_dialog();

  bool text_input(const SDL_Event& event);
  bool chat_dialog_running() const { return _chat_dialog.running(); }
  void chat_dialog_draw() { _chat_dialog.draw_notifier(); }
  void start_chat_input(const char* text);
  void toggle_chat_gamepad_dialog(const char* text) { start_chat_input(text); }
  void toggle_chat_keyboard_dialog(const char* text);
};

extern _gui_* gui;

// Creates the hub for the run, registers what is built and points the interface hooks at it.
void create_gui();
// Drops the hub and every registration (the tests start each case afresh).
void destroy_gui();
