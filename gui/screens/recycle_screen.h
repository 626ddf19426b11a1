#pragma once
#include <memory>
#include <vector>

#include "game/draw/animatron.h"
#include "game/draw/text_graphic.h"
#include "gui/components/cfm_dialog.h"
#include "gui/components/kept_entry.h"
#include "gui/dialog_rect.h"
#include "norvane/core/geometry.h"
#include "shared/item.h"

// The recycle screen: the player's wearables five rows at a time, the gold and blue totals in a
// strip at the top, a yes/no box before an item is given up, and the reward shown as coins falling
// down the left edge. The server's inventory, totals and reward reach it through the handlers.
class recycle_screen {
 public:
  static constexpr int id = 21;
  static constexpr int row_count = 5;
  enum : int { YES = 20, NO = 19 };
  // A reward shows at most this many coins of each colour: each coin's wait holds the input.
  static constexpr int coins_shown = 10;

  static int _pos_y;
  static int _scroll;  // the list entry on the first row
  static int _target;  // the cursor's row
  static animatron _black_bar;
  static animatron _gold_coin_symbol;
  static animatron _blue_coin_symbol;
  static animatron _nav_arrow;
  static dialog_rect _main_dialog;
  static dialog_rect _text_dialog;
  static text_graphic _item_names[row_count];
  static text_graphic _item_count[row_count];
  static animatron _bowtie_icon[row_count];
  static std::unique_ptr<cfm_dialog> _cfm_box;
  // The item the box was opened on: set as it opens; after a YES it names the recycled item until
  // the wait below ends.
  static kept_entry _chosen;
  // A YES asks for the inventory again; until it comes, the list still shows the recycled item in
  // its old place, so no box opens on it. The reward ends the wait as well: the server has recycled
  // the item, so it leaves the list here as it has left the server's.
  static bool _inventory_asked;
  static text_graphic _feedback_string[2];
  static text_graphic _gold_coin_str;
  static text_graphic _blue_coin_str;
  // The shown list: the recyclable items, each a copy holding its place in _buffer_items as _id,
  // then CANCEL.
  static std::vector<item> _items;

  // Asks for the inventory and the totals and opens on the cursor and scroll of the last visit.
  recycle_screen();

  static void input();
  static void update(int elapsed);
  static void draw();

  // The server's inventory: it becomes _buffer_items and the rows are rebuilt; an open box's cursor
  // moves onto its item, or the box closes once the item has gone.
  static void load_item_vector(const std::vector<item>& items);
  static void set_gold_charseq(int amount);
  static void set_blue_charseq(int amount);
  // Queues the falling coins of a reward, gold first; a reward while the last one's coins are still
  // queued is dropped.
  static void receive_coins(int gold, int blue);

  static void navigate_list(int dir);
  static void update_scrolling(const std::vector<item>& list);
  static void update_item_dialog(const std::vector<item>& list);
  static std::vector<item> get_recycleable_items();
  static void set_feedback_string(int kind);
  static void set_boxes();
  static void make_cfm_dialog(int func, __nvn_rect<int> rect);
  static void delete_cfm_menu();
  static void recycle();
  static int get_nav_y() { return _target + _scroll; }
  // The place in _buffer_items of the item the box was opened on; -1 when it is gone.
  static int get_absolute_item_position();
  // The recyclable item under the cursor, or an all-zero item on CANCEL.
  static item get_item();
  static void vfx_gold_coins_graphics(int count);
  static void vfx_blue_coins_graphics(int count);
  static void exit();

 private:
  static int recyclable_count() { return static_cast<int>(_items.size()) - 1; }
  static void rebuild();
  static void keep_box_on_its_item();
  static void take_recycled_item_off();
  static void report_marks();
  static void box_input();
  static void browse_input();
  static void show_total(text_graphic& total, int amount);
  static bool reward_playing();
};
