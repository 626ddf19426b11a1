/*
 * Draws a rider's car, choosing source rectangle, size and offset again from the facing on each
 * draw.
 */
#include "game/entities/car.h"

car::car() {
  _fig = animatron("miniature/vehicle/car0.bmp", 0, 0, 21278, 63306, 64001, {0, 0, 16, 8}, {0, 0, 16, 8});
  set_dir(nvn_dir::RIGHT);
}

void car::set_dir(nvn_dir dir) {
  _fig.flip(dir);
  if (dir == nvn_dir::UP || dir == nvn_dir::DOWN) {
    _fig.set_src_rect(dir == nvn_dir::UP ? 16 : 0, 24, 16, 32);
    _fig.set_rect_wh(16, 32);
    _ofs = {0, -20};
  } else {
    _fig.set_src_rect(0, 0, 32, 24);
    _fig.set_rect_wh(32, 24);
    // Centres the 32-pixel car on a 16-pixel rider: (32 - 16) / 2 = 8.
    _ofs = {-8, -12};
  }
}

void car::draw(int x, int y, nvn_dir dir, bool) {
  set_dir(dir);
  _fig.draw(x + _ofs._x, y + _ofs._y);
}
