#pragma once
#include <memory>

#include "gui/components/cfm_dialog.h"
#include "gui/components/dialog_matrix.h"
#include "gui/dialog_rect.h"
#include "gui/questions.h"
#include "norvane/core/geometry.h"

class speech_dialog;
struct _player_;

// The learn-move menu: when the player's character could learn a move but knows its full set, it
// names the move over three pages, asks whether to forget one, lists the known moves, and tells the
// server the player's decision. Outside a match it sits in the hub's slot under id 71; a match keeps
// its own on the heap and deletes it once _running is false.
//
// The menu owns its dialogue box, whoever holds the menu; one built without a player has none and
// types, steps and draws no text. The yes/no box is the menu's as well.
class menu_reward {
 public:
  static constexpr int id = 71;
  static constexpr int title_capacity = 32;
  static constexpr int listed_moves = 6;

  // Codes of the yes/no boxes and of the list's moves.
  enum : int {
    DELETE_YES = 66, STOP_YES = 67, LEARN_YES = 68, LEARN_NO = 69, BOX_NO = 12, MOVE = 102, BACK = 113,
  };
  // The answers sent.
  enum : char { DO_NOT_LEARN = 1, LEARN = 2 };

  std::unique_ptr<speech_dialog> _speech;
  std::unique_ptr<cfm_dialog> _cfm_box;
  dialog_matrix _matrix;
  dialog_rect _dialog_box;
  char _reward_title[title_capacity] = {};  // the offered move, upper-cased
  int _item_id = 0;
  char _pos = 0;  // the move to forget, 0 to 5
  bool _running = true;

  // With a player the menu makes its dialogue box; without one it has none.
  explicit menu_reward(_player_* p);
  menu_reward();
  menu_reward(menu_reward&&) noexcept;
  menu_reward& operator=(menu_reward&&) noexcept;
  ~menu_reward();

  void start_learn_move(const char* move);
  void input();
  void update(int frames);
  void draw();
  void exit();

  void open_choose_move();
  // The moves sent again: the list and its "Delete" box stay on their move wherever it now stands;
  // once it has gone the box closes and the list asks again.
  void moves_replaced();
  void open_do_you_want_to_learn_move_cfmbox();
  void open_stop_learn_move_cfmbox();
  void open_remove_move_cfmbox();
  void you_learned_move(const char* move);
  void make_cfmbox(question asked, int yes_code, int no_code, __nvn_rect<int> rect);
  void close_cfmbox();
  void send_learn_move(char answer);

 private:
  void say(const char* text, char flags);
  void make_move_list();
  void list_input();
  void box_input();
  bool typing() const;
};

// Registers the menu with the hub: the builder quick 18 and dialogue events 17 and 19 reach, and
// its route under id 71.
void register_reward_menu();
