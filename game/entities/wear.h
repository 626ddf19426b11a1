#pragma once
#include "game/draw/animatron.h"
#include "norvane/core/nvn_dir.h"

// A worn item drawn over an entity's upper half; its picture holds the up, down and sideways views.
struct wear {
  animatron _fig;
  unsigned char _id = 0;
  int _height = 0;

  wear() = default;
  explicit wear(animatron fig) : _fig(fig) {}

  // Loads the item's picture from the worn-item table with the current chart and colours.
  void set(unsigned char id);
  void direction(nvn_dir dir);
  void draw(int x, int y) { _fig.draw(x, y); }
};
