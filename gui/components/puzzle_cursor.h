#pragma once
#include "game/draw/animatron.h"

// A hollow square frame of a given side and line thickness: the puzzle screen's cursor.
struct puzzle_cursor {
  int _size = 0;
  int _thickness = 0;
  int _x = 0;
  int _y = 0;
  animatron _fig;

  puzzle_cursor() = default;
  puzzle_cursor(int size, int thickness);

  void draw(int x, int y);
  // The frame's colours become (color, black, black, black) at its current swap stage.
  void ce(int color);
  void color_swap(int stage) { _fig.color_swap(stage); }
};
