#include "game/world/camera.h"

#include <algorithm>

#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/map/tile_collision.h"
#include "game/world/world.h"
#include "norvane/core/map.h"
#include "norvane/core/nvl_coord.h"

_camera_ camera;

namespace {

constexpr int view_w = 160, view_h = 144;

// One axis of the trailing: the view keeps the position between lead and lead + 16 from its edge.
int trail_axis(int view, int pos) {
  if (view < pos - 80) return pos - 80;
  if (view > pos - 64) return pos - 64;
  return view;
}

// One axis of a scripted move: a step that would pass the end lands on it.
int approach(int current, int end, int step) {
  if (end < current && !exceed(current, end, -step)) return current - step;
  if (end > current && !exceed(current, end, step)) return current + step;
  return end;
}

}  // namespace

void _camera_::set_x(int x) { _rect._x = clamp_position(x); }
void _camera_::set_y(int y) { _rect._y = clamp_position(y); }

__nvn_rect<int> _camera_::get_tile_culling(const map* m) const {
  const int columns = _rect._w / 8 + 1, rows = _rect._h / 8 + 1;
  const int left = _rect._x > 0 ? _rect._x / 8 : 0, top = _rect._y > 0 ? _rect._y / 8 : 0;
  int right = left + columns, bottom = top + rows;
  if (m && right > m->_w) right = m->_w;
  if (m && bottom > m->_h) bottom = m->_h;
  return {left, top, right, bottom};
}

void _camera_::update(const entity* e, int) {
  if (_mask & OVERRIDE) return;
  if (_mode == 3) trail(e);
  if (_mode == 4) {
    trail(e);
    zone_bound(world ? world->_map.get() : nullptr, e);
  }
}

void _camera_::trail(const entity* e) {
  if (!e) return;
  set_pos(trail_axis(_rect._x, e->_target_rect._x), trail_axis(_rect._y, e->_target_rect._y));
}

void _camera_::zone_bound(const map* m, const entity* e) {
  // Without an entity, a map or a zone the view stays where it is; nothing is worth recording.
  if (!e || !m) return;
  const __nvn_rect<int> cell{e->_target_rect._x, e->_target_rect._y, 16, 16};
  const __nvn_rect<int> zone = check_zone_collision(m, cell)._rect;
  if (zone.empty()) return;
  // Zones come from the map file: their edges are taken wide, and the view stays in range.
  const long long top = zone._y, bottom = top + zone._h, left = zone._x, right = left + zone._w;
  long long y = _rect._y, x = _rect._x;
  if (y < top) y = top;
  if (y + view_h > bottom) y = bottom - view_h;
  if (x < left) x = left;
  if (x + view_w > right) x = right - view_w;
  set_pos(static_cast<int>(std::clamp<long long>(x, -position_limit, position_limit)),
          static_cast<int>(std::clamp<long long>(y, -position_limit, position_limit)));
}

void _camera_::snap(const entity* e) {
  if (!e) return;
  set_pos(nvl::coord::round16(e->_target_rect._x - view_w / 2), nvl::coord::round16(e->_target_rect._y - view_h / 2));
}

void _camera_::action_snap(const entity* e, nvn_dir dir) {
  snap(e);
  switch (dir.get_char()) {
    case nvn_dir::UP: set_y(_rect._y + view_h); break;
    case nvn_dir::DOWN: set_y(_rect._y - view_h); break;
    case nvn_dir::LEFT: set_x(_rect._x + view_w); break;
    case nvn_dir::RIGHT: set_x(_rect._x - view_w); break;
    default: break;
  }
}

void camera_controller::start() {
  _running = true;
  camera.controller_override_on();
  camera.set_pos(_start_x, _start_y);
}

void camera_controller::update(int frames) {
  if (_opr == FOLLOW) {
    do_follow();
    return;
  }
  const int step = frames * get_opr_frames(_opr);
  if (!_running || step == 0) return;
  // An end out of the view's range is reached at the edge of it.
  const int end_x = clamp_position(_end_x), end_y = clamp_position(_end_y);
  camera.set_x(approach(camera.get_x(), end_x, step));
  camera.set_y(approach(camera.get_y(), end_y, step));
  if (camera.get_x() == end_x && camera.get_y() == end_y) clear();
}

void camera_controller::clear() {
  camera.controller_override_off();
  _running = false;
}

void camera_controller::do_follow() const {
  const entity* e = get_entity(_start_x);
  if (!e) return;
  // The controller holds the camera's own following, so the follow step lifts the hold for it.
  const char held = camera._mask;
  camera.controller_override_off();
  camera.update(e, 1);
  camera._mask = held;
}

bool exceed(int current, int target, int increment) {
  return increment <= 0 ? current + increment < target : current + increment > target;
}
