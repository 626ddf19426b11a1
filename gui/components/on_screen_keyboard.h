#pragma once
#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"
#include "gui/dialog_rect.h"
#include "norvane/core/geometry.h"
#include "norvane/core/nvn_dir.h"

// The typed text, one for the whole program: only one keyboard is in use at a time, and building
// one empties it. Three input rows of 18 characters and the terminator.
inline constexpr int input_str_capacity = 54;
extern char input_str[input_str_capacity + 1];

// The on-screen keyboard: 36 keys in two layouts, a row of SHIFT, SPACE and END, a selector moved
// by the arrows, and the typed text shown by mode (0 counter, 1 title, 2 code, 3 hash). A screen
// owns one and forwards its input, update and drawing. Every part is held by value, so a copied
// keyboard is an independent keyboard.
struct on_screen_keyboard {
  enum mode : int { COUNTER = 0, TITLE = 1, CODE = 2, HASH = 3 };
  // What input() returns besides a grid index.
  enum : int { SHIFT = 40, SPACE = 42, END = 43 };
  static constexpr int columns = 9, rows = 4, key_count = columns * rows;
  static constexpr int input_rows = 3;
  static constexpr int blink_limit = 2;

  bool _running = false;
  bool _uppercase = true;
  int _mode = COUNTER;
  int _beam_rate = 16;
  __nvn_rect<int> _pane_rect;
  __nvn_rect<int> _input_field_rect;
  __TEMPLATE_O2<int> _cursor_xy;
  int _cursor_idx = 0;
  int _char_line_len = 18;
  int _char_max = input_str_capacity;
  int _row_count = 0;
  int _row_len = 0;
  int _cursor_flicker_timer = 0;
  int _beam_flicker_timer = 0;
  dialog_rect _dialog_rect;
  text_graphic _title;
  text_graphic _user_input[input_rows];
  text_graphic _symbol_counter;
  text_graphic _symbols[key_count];
  sprite _white_screen;
  sprite _symbol_end;
  sprite _symbol_sp;
  sprite _symbol_shift;
  sprite _cursor_l;
  sprite _cursor_r;
  sprite _hash_background;
  sprite _hash_arrow_1;
  sprite _hash_arrow_2;
  sprite _counter_input_beam;
  sprite _title_input_beam;

  // An inert keyboard for a screen's static member before it is given a real one.
  on_screen_keyboard() = default;
  // A mode outside 0..3 is the counter mode; the maximum is held within 1..54; the starting text,
  // when given, fills the input up to the maximum.
  on_screen_keyboard(int mode, int max_char, const char* str);

  // This frame's keys: 43 when END is taken, 40 or 42 for X on SHIFT or SPACE, the grid index for X
  // on a key, the index left for BACKSPACE, otherwise 0.
  int input();
  // One call is one frame, whatever elapsed: the blinking counts updates.
  void update(int delta_time);
  void draw();
  void draw_background();
  void draw_pane();
  void draw_symbol_counter_mode();
  void draw_symbol_counter();

  const char* get_str() const { return input_str; }
  int str_len() const;
  void clear();
  void exit();

  void to_uppercase();
  void to_lowercase();
  void toggle_shift();
  void select_en();
  void select_sp();
  // The selector onto the key of the last typed character, the upper-case layout first.
  void snap_to_last_key();

  void init_counter_mode();
  void init_title_mode();
  void init_code_mode();
  void init_hash_mode();
  void update_char_counter();

 private:
  bool append(char c);
  void erase();
  void nav(nvn_dir dir);
  void move_to_grid(int col, int row);
  void update_cursor();
  void blink_beam();
  void blink_selector();
  void update_input_field();
  void update_counter_mode_beam();
  void set_layout();
  void layout_pane();
  void set_up_field(const char* title);
  void draw_place_holders(bool grouped);
};
