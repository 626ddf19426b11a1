#pragma once
#include "game/draw/sprite.h"
#include "norvane/core/geometry.h"

// One button hint: a button symbol and a short label in the narrow hint font, in one colour. The
// symbol follows the input setting at the time the hint is built.
struct instructions_item {
  static constexpr int label_capacity = 32;  // 31 characters are laid out

  sprite _instructions_font;
  int _x = 0;
  int _y = 0;
  int _w = 0;  // symbol and label
  unsigned short _color = 0;
  sprite _symb[2];
  __nvn_rect<int> _dst_rect[label_capacity];  // per character, relative to the hint
  __nvn_rect<int> _src_rect[label_capacity];  // per character; an empty cell ends the label

  instructions_item() = default;
  // Symbol codes: 1 left/right, 2 up/down, 3 Backspace, 4 Escape, 5 X, 6 Z; others none.
  instructions_item(char symbol, const char* label, unsigned short color, int x, int y);

  void set_x(int x) { _x = x; }
  bool empty() const;
  void draw() const;

 private:
  void set_symbol(char symbol);
  void build_label(const char* label);
};

// A black bar across the top of the picture with up to three hints side by side.
struct instructions_graphic {
  sprite _bar;
  instructions_item _items[3];

  instructions_graphic() = default;
  // Each hint after the first starts where the one before it ends.
  instructions_graphic(const instructions_item& first, const instructions_item& second,
                       const instructions_item& third);

  void draw() const;
  void color_swap(char) {}
};
