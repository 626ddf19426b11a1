#pragma once
#include <vector>

#include "game/draw/animatron.h"
#include "game/draw/text_graphic.h"
#include "gui/dialog_rect.h"
#include "shared/item.h"

// The player's own items, the other trader's, and the third pocket's; only the first is ever filled.
extern std::vector<item> my_items;
extern std::vector<item> your_items;
extern std::vector<item> trade_handy_pocket;

// The trade with another player: the player's items on the right, ending in ACCEPTED, the other
// trader's box on the left, both traders' names and readiness, and a message line. X on an item
// tells the server which one is offered, X on ACCEPTED accepts, Z cancels and returns to the world.
// The screen lives in the hub's screen slot, where the server's answers reach it.
class trade_screen {
 public:
  static constexpr int id = 20;
  static constexpr int line_count = 6;
  static constexpr int name_capacity = 30;

  animatron _str_background1;  // the white bars behind the two names
  animatron _str_background2;
  animatron _bg_px;
  animatron _bowtie_icon[line_count];
  animatron _dot_icon[line_count];
  bool _bowtie_shown[line_count] = {};
  bool _dot_shown[line_count] = {};
  dialog_rect _right_box;
  dialog_rect _left_box;
  dialog_rect _message_box;
  text_graphic _window_title1;
  text_graphic _window_title2;
  text_graphic _other_item_chrsq[line_count];
  text_graphic _other_item_count[line_count];
  text_graphic _my_item_chrsq[line_count];
  text_graphic _my_item_count[line_count];
  text_graphic _feedback_strings;
  text_graphic _player_accepted_str_1;  // first trader's name and "/"
  text_graphic _player_accepted_str_2;  // first trader's state
  text_graphic _player_accepted_str_3;
  text_graphic _player_accepted_str_4;
  animatron _arrow;
  int _pocket = 0;
  int _lines = 5;
  int _timer = 0;
  bool _running = false;  // the lists show once the opening has passed
  int _scroll = 0;
  int _target = 0;

  // Opens with the lists hidden and asks the server for the inventory.
  trade_screen();

  void input();
  void update(int elapsed);
  void draw();

  // What the server's messages reach. An empty list asks for the inventory again.
  void update_my_items(std::vector<item> items, bool reset);
  void set_status_strings(const char* name1, int state1, const char* name2, int state2);
  void other_cancelled();
  void update_other_items(const std::vector<item>& items);

  void input_set_pocket(int pocket, bool reset);
  void update_my_items_list();
  void navigate_up();
  void navigate_down();
  bool check_empty(int pocket) const;
  void button_a();
  void button_b();
  void select_item(int pos);
  void send_accept();
  void accept_trade();
  void exit();
  void activate_arrow();

  int get_item_pos() const { return _target + _scroll; }
  int get_server_item_pos() const;
  item get_item() const;

 private:
  void set_boxes();
  void light_letters();
};

// Registers screen 20 with the hub, and what the server's trade messages reach.
void register_trade_screen();

// The trade screen, while it is the open screen, ends through its own exit: (7,3) goes to the server;
// one chosen and waiting to open is dropped with the same (7,3).
void end_open_trade();
