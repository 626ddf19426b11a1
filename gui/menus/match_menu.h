#pragma once
#include <memory>

#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"
#include "gui/components/ally_edge.h"
#include "gui/components/dialog_matrix.h"
#include "gui/dialog_rect.h"
#include "norvane/core/nvn_dir.h"
#include "shared/item.h"

// How the player acts in a match: the options list, the moves and items lists, the choice of a
// target and the ally box beside them (one fighter's stats, a numbered strip and an edge for each
// other ally). The menu reads the match's lists from the settings record only and appends the
// choice to the outgoing packet; the match opens it on the player's turn and feeds it the keys.
//
// Whatever the server sends, the menu reads no list past its end: the sizes the match installs
// only bound what is laid out, and every fighter, option or item is looked up in its list.
//
// A list the server sends again while the menu shows it is shown anew with the cursor on the entry
// it stood on, and a choice waiting for its target follows its entry there; once that entry has
// gone, the list closes and the choice with it. What is sent is always a place in the server's
// newest list, and it is the place of the entry the player sees.
class match_menu {
 public:
  static constexpr int laid_out_allys = 4;  // the box serves positions 0 to 3
  static constexpr int edge_count = 5;
  static constexpr int other_side_limit = 5;
  // Entry ids of the lists; option entries carry the option's id + 8.
  enum : int { OPEN_MOVES = 9, OPEN_ITEMS = 10, SEND_OPTION = 11, SEND_OPTION_TOO = 12, TARGET_OPTION = 13 };
  enum : int { ITEM_ENTRY = 14, MOVE_ENTRY = 110 };
  // Targeting ranges and highlight types.
  enum : int { RANGE_ALL = 1, RANGE_ALLY = 4, RANGE_OTHER = 8 };

  sprite _ally_num_background;
  sprite _ally_cursor_left;
  sprite _ally_cursor_right;
  int _ally_target = 0;
  bool _ally_num_flicker = true;  // while set the chosen ally's numeral is hidden
  // The choice while a target is chosen for it. The option and the item are the menu's own copies:
  // the server may replace its lists meanwhile. The move points into the fixed move slots.
  const move* _move = nullptr;
  const item* _item = nullptr;
  const dialog_item* _option = nullptr;
  int _item_index = 0;  // the chosen entry's position, sent first
  int _target_pos = 0;  // sent second
  ally_edge _v_ally_edge[edge_count];
  // Laid out for the move under the moves list's cursor, never drawn.
  dialog_rect _info_dialog_box;
  text_graphic _info_dialog_text[10];
  dialog_rect _ally_dialog_rect;
  text_graphic _ally_dialog_text[4];  // name, HP line, maximum line; the fourth stays empty
  text_graphic _v_ally_numeral[laid_out_allys];
  int _ally_size = 0;
  int _other_size = 0;
  std::unique_ptr<dialog_matrix> _options_dialog;
  std::unique_ptr<dialog_matrix> _moves_dialog;
  std::unique_ptr<dialog_matrix> _items_dialog;

  match_menu();

  void update(int delta_time);
  void draw(int x, int y);
  void draw_ally_dialog(int x, int y);
  // 1 when a choice has been appended to the outgoing packet, else 0.
  int input();
  int enemy_target_input();
  bool pending() const;
  bool targeting() const { return _option || _move || _item; }
  // Closes the lists and drops a choice left waiting for its target with its marks on the ally edges;
  // the ally box returns to ally 0. The match clears it at its start, its end and a session's end.
  void clear();

  void open_option_dialog();
  void open_move_dialog();
  void open_item_dialog();
  void close_option_dialog() { _options_dialog.reset(); }
  void close_move_dialog() { _moves_dialog.reset(); }
  void close_item_dialog() { _items_dialog.reset(); }
  // The server's new options, moves or items under the open lists.
  void options_replaced();
  void moves_replaced();
  void items_replaced();

  // Positions above 3 are refused and change nothing.
  void set_ally_dialog(int target);
  // A fighter beyond the client's team is refused and changes nothing.
  void fill_ally_dialog(int x, int y, int index);
  void make_ally_v_edges(int pos);
  void nav_allys(nvn_dir dir);

  // An index outside its list chooses nothing.
  void set_option_ptr(int i);
  void set_move_ptr(int i);
  void set_item_ptr(int i);
  void set_target(int pos);
  void clear_targeting();
  int get_targeting_range() const;
  int get_target_max(int range) const;
  void set_enemy_highlights(int index, int type) const;
  void highlight_ally_dialog(int type, int index);

  void open_move_info_dialog(const move* m);
  void refresh_move_info_dialog();

  void commit_option(int option_pos, int target_pos);
  void commit_move(int move_pos, int target_pos);
  void commit_item(int item_pos, int target_pos);

 private:
  dialog_item _chosen_option;
  item _chosen_item;

  int shown_allys() const;
  int items_input();
  void moves_input();
  int options_input();
  void end_choice();
  // The open list made again by `open`, the cursor on its entry; the entry's new place, or -1 with
  // the list closed once the entry has gone (or no list was open).
  int reopen_on_its_entry(std::unique_ptr<dialog_matrix>& list, void (match_menu::*open)());
  // The chosen entry's position kept, and the first target aimed at.
  void aim_from(int i);
};

// Points the match's menu entries and the roster message at the hub's menu.
void register_match_menu();
