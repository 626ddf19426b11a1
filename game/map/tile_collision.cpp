/*
 * Answers geometric questions about a map: which cell lies ahead, whether a rectangle leaves the
 * map, which rectangle elements it overlaps and which kind of tile it touches. The rectangle
 * searches read the map's element array. The tile search narrows layer 0 to a window and looks
 * each id up in loaded_source_tiles, so those lists must have been built for the same map.
 */
#include "game/map/tile_collision.h"

#include <algorithm>
#include <climits>

#include "game/map/source_tile.h"
#include "norvane/core/map.h"

namespace {

constexpr int zone_kind = 1;

// Map rectangles and the rectangles asked about may hold any int, so their edges are summed in 64
// bits and results are held inside the int range.
struct edges {
  long long left, top, right, bottom;
  explicit edges(const __nvn_rect<int>& r)
      : left(r._x), top(r._y), right(static_cast<long long>(r._x) + r._w), bottom(static_cast<long long>(r._y) + r._h) {}
  bool collides(const edges& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
  // Inclusive, so a cell from 0 to 8 touches a rectangle starting at 8, which collides() rejects.
  bool touches(const edges& o) const { return right >= o.left && o.right >= left && o.bottom >= top && bottom >= o.top; }
};

int to_int(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// The multiple of 16 at or below v (v & 15 is v's remainder on the grid, for negatives too).
long long grid_floor(int v) { return static_cast<long long>(v) - (v & 15); }

// Up or left: the cell the value lies in, or the one before when it is on the grid.
int cell_back(int v) { return to_int(grid_floor(v) - ((v & 15) ? 0 : 16)); }

// Down or right: the next multiple of 16 above, or the one after when it is on the grid.
int cell_ahead(int v) { return to_int(grid_floor(v) + 16); }

}  // namespace

// Only the axis of movement snaps to the grid. Going left, x 40 gives 32 and x 32 gives 16; going
// right, both give 48. A direction outside the four leaves the point where it is.
__nvn_rect<int> forward_gon(int x, int y, nvn_dir dir) {
  switch (dir.get_char()) {
    case nvn_dir::UP: y = cell_back(y); break;
    case nvn_dir::LEFT: x = cell_back(x); break;
    case nvn_dir::DOWN: y = cell_ahead(y); break;
    case nvn_dir::RIGHT: x = cell_ahead(x); break;
    default: break;
  }
  return {x, y, 16, 16};
}

__nvn_rect<int> forward_gon(__nvn_rect<int> r, nvn_dir dir) { return forward_gon(r._x, r._y, dir); }

bool outside_map(const map* m, __nvn_rect<int> r) {
  return r._x < 0 || r._y < 0 || r._x + r._w > m->_w * 8 || r._y + r._h > m->_h * 8;
}

element* get_rect_invade(const map* m, __nvn_rect<int> r, int kind) {
  for (int i = 0; m && i < m->_rect_size; ++i) {
    element* e = m->_rects[i];
    if (e && e->_prod == kind && edges(e->_rect).collides(edges(r))) return e;
  }
  return nullptr;
}

// The gap between the two is included: {0, 0, 16, 16} and {32, 8, 16, 16} give {0, 0, 48, 24}.
void min_max(element& dest, const element& other) {
  const edges d(dest._rect), o(other._rect);
  const long long left = std::min(d.left, o.left), top = std::min(d.top, o.top);
  const long long right = std::max(d.right, o.right), bottom = std::max(d.bottom, o.bottom);
  dest._rect = {to_int(left), to_int(top), to_int(right - left), to_int(bottom - top)};
}

rect_element check_zone_collision(const map* m, __nvn_rect<int> r) {
  rect_element result(0, 0, nullptr, {});
  bool found = false;
  for (int i = 0; m && i < m->_rect_size; ++i) {
    const element* e = m->_rects[i];
    // Tested against r and not against the growing box, so a zone that meets only the box stays
    // out.
    if (!e || e->_prod != zone_kind || !edges(e->_rect).collides(edges(r))) continue;
    if (found) {
      min_max(result, *e);
      continue;
    }
    // Copies just the element part; the fields rect_element adds keep their constructed values.
    static_cast<element&>(result) = *e;
    found = true;
  }
  return result;
}

__nvn_rect<int> make_cull_rect(const map* m, __nvn_rect<int> r) {
  long long left = r._x / 8, top = r._y / 8, w = r._w, h = r._h;
  if (left < 0) {
    // The part cut off on the left also shortens the window: x -20 and width 5 start at tile -2
    // and become columns 0 to 2.
    w += left;
    left = 0;
  }
  if (top < 0) {
    h += top;
    top = 0;
  }
  long long right = left + w, bottom = top + h;
  if (m && right > m->_w) right = m->_w;
  if (m && bottom > m->_h) bottom = m->_h;
  return {to_int(left), to_int(top), to_int(right), to_int(bottom)};
}

std::optional<__TEMPLATE_O2<int>> get_tile_invade1(const map* m, __nvn_rect<int> r, int kind) {
  if (!m || !m->_layers[0]) return std::nullopt;
  const __nvn_rect<int> window = make_cull_rect(m, {r._x, r._y, r._w / 8 + 1, r._h / 8 + 1});
  if (window._x < 0 || window._y < 0 || window._x >= m->_w || window._y >= m->_h) return std::nullopt;
  const source_tile_lists& tiles = loaded_source_tiles;
  // Steps of 2 visit even tiles alone, the corners of the 16-pixel cells; an odd start moves on to
  // the next even one.
  for (int row = window._y + (window._y & 1); row < window._h; row += 2)
    for (int col = window._x + (window._x & 1); col < window._w; col += 2) {
      const int id = m->_layers[0][col][row]._id;
      if (id <= 0) continue;
      if (static_cast<size_t>(id) >= tiles._all.size()) return std::nullopt;
      const edges cell(__nvn_rect<int>(col * 8, row * 8, 8, 8));
      if (tiles._all[id]._flag == kind && cell.touches(edges(r))) return __TEMPLATE_O2<int>(col, row);
    }
  return std::nullopt;
}

const char* axis_path(nvn_dir dir) {
  switch (dir.get_char()) {
    case nvn_dir::UP: return "up";
    case nvn_dir::DOWN: return "down";
    case nvn_dir::LEFT:
    case nvn_dir::RIGHT: return "horiz";
    default: return "invalid";
  }
}

bool check_fishing_spot(__nvn_rect<int>) { return true; }
