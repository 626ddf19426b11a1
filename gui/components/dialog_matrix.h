#pragma once
#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"
#include "gui/components/kept_entry.h"
#include "gui/dialog_rect.h"
#include "norvane/core/geometry.h"
#include "norvane/core/nvn_dir.h"
#include "shared/item.h"

// One entry of a list menu: its title, its item record (all zero for a text entry), the code X
// answers on it, and whether the cursor passes over it. The item's id and template id are what the
// list knows the entry by; a list of text entries that follows its entries sets them (a move's id, a
// room item's id and template).
struct dialog_matrix_item {
  static constexpr int title_capacity = text_graphic::capacity;

  text_graphic _title;  // the title as a line at (0, 0); the list lays out its own rows
  item _item;
  char _id = 1;
  bool _disabled = false;
  // A text entry's title, kept whole up to a line's length rather than in the 11-byte item name.
  char _text[title_capacity + 1] = {};

  dialog_matrix_item();
  dialog_matrix_item(char id, const char* title);
  dialog_matrix_item(char id, const char* title, bool enabled);
  dialog_matrix_item(char id, const item& it);

  // The text entry's title, else the item's name (which a full record need not terminate).
  void shown_title(char* out, int size) const;
};

// A shown row: the entry's title laid out in capitals, and whether it is drawn dark.
struct dialog_matrix_row {
  text_graphic _title;
  bool _disabled = false;
};

// The vertical list menu every in-world menu, shop list and title menu is built from: a framed box
// of up to 20 entries, one a row, an arrow on the chosen row, scrolling when the box shows fewer
// rows than there are entries. X answers the entry's id, Z answers back, a direction its code.
//
// A list is a plain value: the frame owns its tiles, so a copy is independent of its original.
// Whatever entries, masks and rectangles it is given, every index it reads stays inside its arrays,
// every cursor search ends, and the shown rows lie within the entries.
struct dialog_matrix {
  static constexpr int capacity = 20;
  static constexpr int answer_back = 113;

  // start_matrix mask bits.
  static constexpr char flag_back = 0x02;    // append BACK (id 113) after the given entries
  static constexpr char flag_bottom = 0x08;  // the rectangle's y is the box's bottom edge
  static constexpr char flag_narrow = 0x10;  // 8-pixel rows instead of 16
  static constexpr char flag_wrap = 0x20;    // the cursor wraps at both ends
  static constexpr char flag_reset = 0x40;   // the cursor returns to the first entry

  dialog_matrix_item _items[capacity];
  int _size = 0;  // 0: the list is closed
  int _rows_size = 0;
  int _cursor_y = 0;
  int _scroll_y = 0;
  char _mask = 0;
  dialog_rect _dialog_rect;
  sprite _cursor;
  // Rows carry no item record: a list is copied whole into its owner's slot, and twenty records of
  // nothing would double what each copy moves.
  dialog_matrix_row _rows[capacity];

  dialog_matrix();

  // Blank rows, the filled arrow, no frame, cursor and scroll at the top. The entries stay, and an
  // open list stays open.
  void reset();
  // More than 20 entries are cut to 20 (19 with BACK). A kept cursor that names no entry, or has no
  // enabled entry at or after it, moves to the first enabled entry with the scroll at the top.
  void start_matrix(const dialog_matrix_item* items, int size, char mask);
  // Lays the list out in (x, y, w, h): as many rows as stand inside its frame, so under 24 pixels
  // high it shows no rows and no arrow; each title cut to the letters its row holds.
  void build_dialog(__nvn_rect<int> rect);
  int input();
  void nav(nvn_dir dir);
  // The cursor on `index` (clamped to the entries), or on the nearest enabled entry above it.
  void set_cursor_pos(int index);

  int get_cursor_pos() const { return _cursor_y; }
  // What identifies entry `index` in any list: its code, its item's id and template and, where those
  // repeat, its place among the entries alike; named by its title. A place outside the entries names no entry.
  kept_entry kept_at(int index) const;
  // The place of that entry in this list, -1 when it has gone.
  int find(const kept_entry& kept) const;
  dialog_matrix_item get_item() const { return _items[_cursor_y]; }
  int get_item_id() const { return static_cast<signed char>(_items[_cursor_y]._id); }
  int item_count() const { return _size; }
  bool running() const { return _size != 0; }
  void exit() { _size = 0; }
  __nvn_rect<int> get_rect() const { return _dialog_rect._rect; }

  // The filled arrow while the list has the keys, the hollow one while a box over it has them.
  void enable_cursor();
  void disable_cursor();

  void update(int) {}
  void draw(int x, int y);

 private:
  kept_entry entry_at(int index) const;  // without its place among the entries alike
  int row_height() const;
  bool enabled(int index) const { return index >= 0 && index < _size && !_items[index]._disabled; }
  int first_enabled() const;
  void set_arrow(const char* image);
  void step_up(bool wrap);
  void step_down(bool wrap);
  void keep_cursor_shown();
  void place_cursor();
};

// A list on the heap, started and laid out; the caller releases it with dealloc_matrix.
dialog_matrix* malloc_matrix(const dialog_matrix_item* items, int size, char mask, __nvn_rect<int> rect);
// Returns null for the owner to store.
dialog_matrix* dealloc_matrix(dialog_matrix* m);
