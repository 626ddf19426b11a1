#pragma once
#include "game/draw/sprite.h"

// The world map's cursor: four 8 x 8 corners of chart 1, so they take the map's time-of-day
// colours, pulsing between a 16 x 16 and a 14 x 14 square every 20 frames.
struct map_cursor {
  int _x = 0;
  int _y = 0;
  sprite _s[4];  // top-left, top-right, bottom-left, bottom-right
  bool _sw = false;

  map_cursor();
  void update(int frames);
  void draw();
};
