#pragma once
#include <optional>
#include <vector>

#include "game/draw/animatron.h"

struct housing_item;

// The colours of the icons in the editor's bar, and of the bare cursor over furniture.
inline constexpr unsigned short meta_interface[4] = {17, 16, 18, 19};
inline constexpr unsigned short meta_void[4] = {0, 0, 34, 0};

// The four corners around the chosen icon, breathing in and out every eighth frame.
struct selector {
  animatron _fig[4];  // top-left, top-right, bottom-left, bottom-right

  selector();
  void update();
  void draw(int x, int y);
};

// The room editor, made once at start-up and run from the housing menu: a cursor on the floor's
// 8-pixel grid, and a bar of the equipped furniture that is not placed. X places the chosen icon's
// item, picks up a placed one and drops it; stretchable items are dragged to size; Backspace with
// the arrows chooses icons and recolours floor tiles; D removes an item from the picture.
//
// The held item and the bar name room items by temporary id, looked up when used: placing,
// dropping, deleting and entering replace or reorder the room's list, which would leave pointers
// dangling.
struct _housing_ {
  static constexpr int grid = 8;

  selector _interface_cursor;
  bool _constructing = false;
  int _cursor_rect[4] = {0, 0, 8, 8};  // room pixels: x, y, w, h
  int _grid_size = grid;
  int _hand_x = 0;                  // screen x of the bar's first icon
  int _interface_cursor_index = 0;  // 0: nothing chosen, the first icon is the bare cursor
  animatron _cursor;
  animatron _interface_bottom_bar;
  animatron _interface_top_bar;
  animatron _hotkeys_graphics_1;
  animatron _hotkeys_graphics_2;
  std::optional<int> _relocate_item;  // the held item
  bool _running = false;
  std::vector<int> _item_icons;

  _housing_();

  void start();
  void exit() { _running = false; }
  bool running() const { return _running; }
  void input();
  void update(int frames);
  // x and y: the shake offset, taken from whatever follows the cursor; the bars stay put.
  void draw(int x, int y);
  // The bar: the room's equipped items with a template resting at (0, 0), in the room's order. Not
  // while constructing.
  void refresh_interface_icons();
  void reset_cursor();
  // Entering or leaving the room, or a match replacing it: the held item and the chosen icon name
  // items of the room before. A stretch under way ends as X ends it, its size sent: the player saw
  // it grow. A held item still in the room is no longer shown as selected.
  void let_go();
  // A session's end: as let_go, with nothing sent, as the server has ended the session.
  void drop();

  // Lookups of the room's items; null when the room no longer has one.
  housing_item* held_item() const;
  housing_item* icon(int index) const;
  housing_item* chosen_item() const { return icon(_interface_cursor_index); }
  int icon_count() const { return static_cast<int>(_item_icons.size()); }

  void move_cursor(int dx, int dy);
  void a_btn_down();
  void place_item();
  void select_item_cursor_collision();
  void relocate_item();
  void deselect_item();
  void construct();
  bool merge_constructing_items(const housing_item& probe);
  void finalize_construction();
  void delete_item();
  void change_tile_color(int shift);
  void cycle_shift_item();
  void navigate_interface_icons(int step);

 private:
  void read_keys();
  std::vector<housing_item*> get_collisions() const;
  void draw_held_item(int px, int py, const std::vector<housing_item*>& collisions);
  void draw_top_bar();
  void draw_bottom_bar();
};

// Made at start-up; null before.
extern _housing_* housing;
