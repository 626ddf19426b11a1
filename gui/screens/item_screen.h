#pragma once
#include <memory>
#include <vector>

#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"
#include "gui/components/cfm_dialog.h"
#include "gui/components/dialog_matrix.h"
#include "gui/components/kept_entry.h"
#include "gui/dialog_rect.h"
#include "shared/item.h"

struct netmsg_keyword;

// The player's inventory: the items sorted into three pockets, each listed five rows at a time
// beside its trousers picture, the item under the cursor described at the bottom, and an action
// menu with a yes/no box that turns a confirmed use, wear or toss into one message to the server.
// The server's new inventory re-sorts the pockets while the screen is open.
//
// The action menu and its box belong to the item they were opened on: a new inventory moves the
// cursor onto that item in the open pocket and keeps the box's question, or closes both once the
// pocket no longer holds it; a confirmed action names that item wherever it now stands.
// The menu is one list the screen makes once and starts afresh at each opening: a list of twenty
// entries is some 200 KB, which an allocation at every X would zero again.
class item_screen {
 public:
  static constexpr int id = 13;
  static constexpr int opening_updates = 15;
  static constexpr int rows = 5;
  // A pocket's position travels as a signed byte: 127 items and CANCEL.
  static constexpr int pocket_capacity = 127;
  static constexpr int line_size = 19;  // a description line: the 18 letters inside the box from x 8, and the end
  // Action codes of the menu and the box.
  enum : int { USE = 14, SPORT = 71, TOSS = 72, BACK = 113, NO = 118 };

  static int _timer;
  static int _page;
  static int _scroll_pos;
  static int _cursor_pos;
  static std::unique_ptr<dialog_matrix> _matrix;  // the action menu, made at the first opening
  static std::unique_ptr<cfm_dialog> _cfm_dialog;
  // The item the action menu is open on: set as the menu opens, read only while it is open.
  static kept_entry _chosen;
  static dialog_rect _dialog;
  static sprite _background;
  static sprite _cursor;
  static sprite _item_bowtie[rows];
  static sprite _item_dot[rows];
  static sprite _pants_sprite;
  static sprite _pocket_label_text;
  static sprite _pocket_left_right_text;
  static text_graphic _dialog_text[2];
  static text_graphic _item_name[rows];
  static text_graphic _item_count[rows];

  // The inventory last sorted, and the three pockets, each ending in the CANCEL entry.
  static std::vector<item> all_items;
  static std::vector<item> general_items;
  static std::vector<item> tutor_items;
  static std::vector<item> key_items;

  // Opens on pocket 0 with the player's items, which the local bookkeeping then edits.
  item_screen();

  static void input();
  static void update(int);
  static void draw();

  // Re-sorts the pockets. The cursor stays unless the pocket no longer reaches it; with the action
  // menu open it moves onto the menu's item, or the menu closes with its box once that has gone.
  static void filter_items_into_pockets(std::vector<item> items);
  // Feedback code 1 "restored", 2 "maxed out"; any other shows nothing new, nor does any code while
  // the yes/no box's question stands in the description box.
  static void set_dialog_text_special(int code);
  static void nav_up();
  static void nav_down();

  static void set_pocket(int page);
  static void refresh_rows();
  static void refresh_summary_dialog();
  static void set_dialog_text(const char* line1, const char* line2);
  static void make_item_menu();
  static void close_menu_dialog();
  static bool menu_open();
  static void make_confirmation_dialog(int code);
  static void close_cfm_dialog();
  static std::vector<item>& get_pocket(int page);
  static signed char get_item_index();
  // The entry under the cursor, null when the pocket does not reach it.
  static const item* get_target_item();
  // The first position in all_items of the item the menu is open on, 0 when it is gone.
  static int get_absolute_item_pos();
  static void set_bowtie(int row, int type);
  static void reset_position();
  static void exit_screen();
  static void enable_cursor();
  static void disable_cursor();
  // A used potion counts down here before the server answers.
  static void down_one_item();

 private:
  static bool on_cancel();
  static const item* chosen_item();
  static void keep_cursor_in_pocket();
  static void keep_menu_on_its_item();
  static void show_question();
  static void browse_input();
  static void menu_input();
  static void confirmation_input();
  static void confirm_use(const item& it);
  static void send_index(const netmsg_keyword& keyword);
};

// Points the message handlers and the event player at the open screen.
void register_item_screen();
