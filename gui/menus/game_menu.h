#pragma once
#include "game/draw/text_graphic.h"
#include "gui/components/dialog_matrix.h"
#include "gui/dialog_rect.h"

// The start menu the player opens in the world with Escape: a short list in the picture's upper
// right that asks the server for a view's data and starts the view behind the loading screen. The
// menu stays in the hub's slot under the view and takes the keys again once the view closes.
class game_menu {
 public:
  static constexpr int id = 3;
  // Entry codes.
  enum : int { TRIVIA = 5, ITEM = 7, PLAYER = 8, CONTACT = 9, OPTION = 10, WALLET = 17, BACK = 113 };
  static constexpr int options_screen_id = 14;

  dialog_matrix _dmtx;

  game_menu();

  void draw();
  void input();
  void update(int frames);
  void exit();

  void open_trivia_screen() const;
  void open_item_screen() const;
  void open_player_screen() const;
  void open_contact_screen() const;
  void open_option_menu() const;
  void open_wallet_screen() const;

 private:
  void choose(int code);
};

// Whether the player carries the trivia album (item 76).
bool has_trivia_album();

// A column of up to four party boxes down the picture's left edge, one for each member of the
// player's party, with two text lines that nothing fills. Nothing opens it.
class group_menu {
 public:
  static constexpr int box_count = 4;
  static constexpr int box_size = 32;

  int _dbox_spch_coord[4] = {};
  int _txt_indent_nrrw[2] = {};
  dialog_rect _dbox[box_count];
  text_graphic _char_dialog_speechlines[2];

  group_menu();
  void Draw();
};

// Registers the game menu with the hub: its builder, its route and the dialog controller's way of
// opening the item screen through it.
void register_game_menu();
