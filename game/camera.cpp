#include "game/camera.h"

#include "norvane/include/map.h"

_camera_ camera;

__nvn_rect<int> _camera_::get_tile_culling(const map* m) const {
  const int columns = _rect._w / 8 + 1, rows = _rect._h / 8 + 1;
  const int left = _rect._x > 0 ? _rect._x / 8 : 0, top = _rect._y > 0 ? _rect._y / 8 : 0;
  int right = left + columns, bottom = top + rows;
  if (m && right > m->_w) right = m->_w;
  if (m && bottom > m->_h) bottom = m->_h;
  return {left, top, right, bottom};
}
