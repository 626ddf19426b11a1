#pragma once
#include "norvane/include/geometry.h"

class map;

// The 160 x 144 view over the map, one for the whole run (global `camera`).
class _camera_ {
 public:
  int _mode = 4;  // 2 fixed, 3 trail the entity, 4 trail it and stay inside its zone
  __nvn_rect<int> _rect{0, 0, 160, 144};
  char _mask = 0;  // 0x02: a scripted move holds the camera

  void init_mode(int mode) { _mode = mode; }
  void set_pos(int x, int y) {
    _rect._x = x;
    _rect._y = y;
  }
  void set_x(int x) { _rect._x = x; }
  void set_y(int y) { _rect._y = y; }
  int get_x() const { return _rect._x; }
  int get_y() const { return _rect._y; }

  // The tiles to draw: left, top, right and bottom (right and bottom exclusive) in the four places
  // of a rectangle, one tile more each way than the view, clamped to the map.
  __nvn_rect<int> get_tile_culling(const map* m) const;
};

extern _camera_ camera;
