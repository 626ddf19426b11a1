#pragma once
#include "game/draw/animatron.h"

// The knob beside the trivia album's list that shows how far the list is scrolled.
struct trivia_scrollbar {
  static constexpr int travel = 112;

  animatron _fig;
  int _y = 0;  // below the knob's top place, 0 to travel

  void init();
  // Positions 0 and 1 are the top; position count is the bottom exactly.
  void update(int count, int pos);
  void draw();
};
