#pragma once
#include "game/draw/sprite.h"
#include "norvane/core/nvn_dir.h"

// A 4 x 48 edge strip beside an ally in the match menu's ally choice: a top piece, four middle
// pieces and a bottom piece, the bottom one highlighted for the ally in focus.
struct ally_edge {
  static constexpr unsigned short disabled[4] = {0, 9, 9, 63999};  // black, red, red, white

  sprite _fig;
  int _src_x = 0;  // 0 the frame's left edge, 20 its right edge
  bool _draw = false;
  const unsigned short* _colors = nullptr;  // the bottom piece's colours
  bool _color_set = false;  // set_color stored a third colour for the top and middle pieces

  ally_edge();

  void set(nvn_dir side);
  void set_pos(int x, int y);
  // 1 marks a fighter who has not played (the normal third dialogue colour), 2 one who has (blue).
  void set_color(int which);
  void default_clr();
  void highlight();
  void draw(int x, int y) const;
};
