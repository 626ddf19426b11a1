/*
 * Works out directions, moves and arrivals on the tile grid from plain coordinates, without
 * keeping any state.
 */
#include "norvane/core/nvl_coord.h"

#include "norvane/core/nvl_math.h"

namespace nvl {

int coord::round_n(int i, int n) {
  if (n == 0) return i;
  return static_cast<int>(math::round<float>(static_cast<float>(i) / static_cast<float>(n))) * n;
}

nvn_dir coord::coordinates_to_dir(__TEMPLATE_O2<int> from, __TEMPLATE_O2<int> to) {
  int dx = math::dist(to._x, from._x), dy = math::dist(to._y, from._y);
  if (dx > dy) return to._x >= from._x ? nvn_dir::RIGHT : nvn_dir::LEFT;
  // Here the vertical distance is at least the horizontal one, so equal rows mean equal points.
  if (to._y == from._y) return nvn_dir::NONE;
  return to._y < from._y ? nvn_dir::UP : nvn_dir::DOWN;
}

__nvn_rect<int> coord::move_rect(__nvn_rect<int> r, nvn_dir dir, int d) {
  switch (dir.get_char()) {
    case nvn_dir::UP: r._y -= d; break;
    case nvn_dir::DOWN: r._y += d; break;
    case nvn_dir::LEFT: r._x -= d; break;
    case nvn_dir::RIGHT: r._x += d; break;
    default: break;
  }
  return r;
}

bool coord::looks_at(int x1, int y1, int x2, int y2, nvn_dir dir) {
  // Points (20, 35) and (30, 90) both floor to column 16, so the first looks at the second when
  // facing down.
  bool same_row = floor16(y1) == floor16(y2), same_column = floor16(x1) == floor16(x2);
  switch (dir.get_char()) {
    case nvn_dir::LEFT: return same_row && x2 < x1;
    case nvn_dir::RIGHT: return same_row && x1 < x2;
    case nvn_dir::DOWN: return same_column && y1 < y2;
    case nvn_dir::UP: return same_column && y2 < y1;
    default: return false;
  }
}

bool coord::destination_reached(int x, int y, int tx, int ty, int dx, int dy) {
  if (dx == 0 && dy == 0) return false;
  // The sign of the sum picks the comparison. A step of -4 from x = 10 lands on 6 and so passes a
  // target at 7.
  if (dx + dy <= 0) return tx >= x + dx && ty >= y + dy;
  return x + dx >= tx && y + dy >= ty;
}

}  // namespace nvl
