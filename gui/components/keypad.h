#pragma once
#include "game/draw/sprite.h"
#include "norvane/core/nvn_dir.h"

// One key of the log-in keypad: a 16 x 16 picture cut from the key image by its symbol.
struct keypad_key {
  static constexpr char blank = 0, next = 1, ok = 2;
  static constexpr int size = 16;
  static constexpr unsigned short rest_colors[4] = {0, 31145, 50752, 63999};
  static constexpr unsigned short selected_colors[4] = {0, 0, 31145, 50752};

  int _x = 56;  // the keypad's top-left corner
  int _y = 40;
  char _symbol = blank;
  sprite _sprite;

  keypad_key();
  // The key in column `col` and row `row` of the keypad, showing `symbol` at rest.
  keypad_key(int col, int row, char symbol);

  void draw();
  void brighten();
  void darken();
  void color_swap(char level);
};

// The 3 x 4 keypad of the log-in screen: four layouts (the digits and three groups of letters),
// each with NEXT and OK in its bottom row, and a cursor moved by the direction keys.
struct keypad {
  static constexpr int columns = 3, rows = 4, layouts = 4;
  static constexpr int ok_col = 2, ok_row = 3;

  int _set = 0;
  int _x = 0;
  int _y = 0;
  keypad_key _keypad_keys[columns][rows];

  // Opens on the letters A to J with the cursor on A.
  keypad();

  void next_layout();
  void nav(nvn_dir dir);
  void to_OK();
  char get_char() const { return _keypad_keys[_x][_y]._symbol; }
  void update();
  void draw();
  void color_swap(int level);
};
