#pragma once
#include "game/draw/animatron.h"
#include "norvane/core/geometry.h"

// The bug net of a swing: five stages of 8 frames, the last held until the swing ends at stage 6.
struct bug_catcher {
  static constexpr int last_stage = 6;

  int _timer = 0;
  signed char _frame_index = 0;
  animatron _net;
  animatron _pole;

  bug_catcher();

  void update(__nvn_rect<int>* area, int frames);
  void draw(int x, int y);

 private:
  void layout();
};
