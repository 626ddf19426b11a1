#pragma once
#include <vector>

struct text_reel;

// One scripted interface action (move a selection, press a key, open a dialogue, type a text).
struct dialog_event {
  int _type = 0;
  int _x = 0, _y = 0;
  int _dir = 0;
  int _value = 0;
  const char* _str = nullptr;
  bool _running = false;
};

// The core controller's part for the interface: it opens speeches in the speech box, keeps the
// text reel, and plays scripted interface actions from the front, one a frame: moving a menu's
// selection, pressing the action keys, opening the game menu, typing into the chat input box.
struct dialog_controller {
  static constexpr int parsed_size = 2000;
  // Action types.
  enum : int { NAV = 1, PRESS_A = 3, PRESS_B = 4, CLOSE = 5, OPEN = 6, TYPE = 7 };
  static constexpr int item_screen_id = 13;
  static constexpr int game_menu = 3;
  // Frames between two typed letters, and the most letters the chat input box takes.
  static constexpr int typing_frames = 12;
  static constexpr int typed_limit = 199;

  bool _running = false;
  std::vector<dialog_event> _events;
  int _str_index = 0;
  text_reel* _text_reel = nullptr;  // owned
  int _timer = 0;

  dialog_controller() = default;
  explicit dialog_controller(dialog_event pmenu) : _running(true), _events{pmenu} {}
  ~dialog_controller() { delete_reel(); }
  dialog_controller(const dialog_controller&) = delete;
  dialog_controller& operator=(const dialog_controller&) = delete;

  void emplace_back(dialog_event e) { _events.push_back(e); }
  void update(int delta_frames);
  bool empty() const;
  // Type 1 opens the speech at the top of the picture, any other at the bottom.
  void open_speech(int type, const char* src, char bitmask);
  void open_text_reel(int prev_health, int new_health, int max_health);
  void delete_reel();
  bool text_reel_running() const;
  void update_reel(int delta_frames);
  void move_speech_forward() const;
  void send_message() const;
  void exit();
  void clear_chat() const;

  // Carries out one action; true when it is finished.
  bool event_switch(dialog_event& event);
  void nav_menu(int dir) const;
  void menu_func(int f) const;
  void b_down(int i) const;
  void open_dialog(int f) const;
  void close_dialog() const {}
  void start(dialog_event& e);
  void update_typing_event(const char* src);
  void kill_text_real() { delete_reel(); }

  // The text with every byte 6 replaced by the player's name; the result lives until the next call.
  static const char* parse_string(const char* str);
};
