#pragma once
#include "game/match/match_events.h"

struct match_event;

// The learn-move menu as a match keeps it, registered by the hub. While make is null no menu can
// be opened.
struct learn_move_menu_entry {
  void* (*make)(const char* move) = nullptr;  // a new menu, already asking about the move
  void (*input)(void* menu) = nullptr;
  void (*update)(void* menu, int frames) = nullptr;
  void (*draw)(void* menu) = nullptr;
  bool (*running)(const void* menu) = nullptr;
  void (*release)(void* menu) = nullptr;
};
extern learn_move_menu_entry match_learn_move_menu;

// The hub's match menu as the match reaches it, registered by the hub. The defaults stand for no
// menu: nothing opens, is chosen or is drawn, and the options are pending while none have come.
bool options_pending();
struct match_menu_entry {
  void (*clear)() = [] {};
  void (*open_option_dialog)() = [] {};
  bool (*options_open)() = [] { return false; };
  bool (*pending)() = options_pending;
  bool (*targeting)() = [] { return false; };
  int (*target_pos)() = [] { return 0; };
  void (*set_ally_dialog)(int target) = [](int) {};
  void (*set_side_size)(int side, int count) = [](int, int) {};  // 1 the client's team, 2 the other side
  int (*input)() = [] { return 0; };  // 1 when a choice went to the server
  int (*enemy_target_input)() = [] { return 0; };
  void (*update)(int frames) = [](int) {};
  void (*draw)(int x, int y) = [](int, int) {};
  void (*draw_ally_dialog)(int x, int y) = [](int, int) {};
  // The server has replaced one of the lists the menu shows and chooses from.
  enum list_kind { OPTIONS, MOVES, ITEMS };
  void (*list_replaced)(list_kind list) = [](list_kind) {};
};
extern match_menu_entry match_menu_ops;

// Every kind byte, read unsigned, has its handler; kinds without one do nothing.
extern match_event_handler battle_normal[256];

struct match_event_executioner {
  static void init_table();
  static void read(const match_event& e);
  static void nullfunction(const match_event& e);
};

// The match as the server plays it: while _running the frame loop hands it input, update and
// draw. Each frame it plays the server's match events while the event player is free (the side
// snapshots of the event installed, the portraits rebuilt, the kind's handler called), and draws the
// background, portraits, effects and the speech box.
class _match_ {
 public:
  static constexpr char pending_dialog = 0x02;  // a choice was sent: the speech box shows its empty frame
  static constexpr int commit_lock = 1000;

  char _mask = 0;
  int _timeout_timer = 0;
  void* _reward_menu = nullptr;  // owned, released through match_learn_move_menu
  bool _running = false;
  int _special = 0;
  // Its exit was played: the server counts the match over from here and may start the next one
  // before this one is cleared.
  bool _ended = false;

  _match_();
  ~_match_();
  _match_(const _match_&) = delete;
  _match_& operator=(const _match_&) = delete;

  void input();
  void update(int delta);
  void draw(int x, int y);
  void draw_dialog(int x, int y);
  // Ends the match: the server is told, the match's lists and pictures go, and the loading screen
  // holds until the next level loads.
  void clear();
  // A match begins to run: the server's, once its intermission ends, or a story's. Nothing of a
  // match before it is left: no lock from its last choice and no pending frame.
  void start();
  // The session ended under it: the match stops as it was made, its menu and learn-move menu gone,
  // and nothing goes to the server, which ended the session.
  void drop();
  void sync_icons() const;
  void set_dialog_to_pending();
  void advance_timeline();
  int timeout_timer(int delta);
  bool block_input() const;
  // The player chooses: his fighter is the current boxer, no speech is up or pending and the event
  // player has nothing queued. The menu stands in the speech box's place, and no doll stands.
  bool players_turn() const;
  bool dialog_concluded() const;
  int get_current_boxer_usci() const;
  void set_client_to_has_played();
  void open_dialog_menu();
  void open_start_learn_new_move_dialog(const char* move);

 private:
  void release_reward_menu();
  void forget_choice();
};

// Built at start-up; null before.
extern _match_* match;

// The match's entries of match_hooks and the start message's hook.
void connect_match_hooks();
