#pragma once
#include "game/draw/sprite.h"

// The arrow pointing at the trivia album's selected row.
struct trivia_cursor {
  sprite _fig;

  void init();
  // Rows 1 to 7 sit level with the album's text rows; count is not needed.
  void update(int count, int row);
  void draw();
};
