#include "game/camera.h"

#include "game/entity.h"
#include "game/entity_lookup.h"
#include "game/tile_collision.h"
#include "game/world.h"
#include "norvane/include/map.h"
#include "norvane/include/nvl_coord.h"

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
  _rect._x = trail_axis(_rect._x, e->_target_rect._x);
  _rect._y = trail_axis(_rect._y, e->_target_rect._y);
}

void _camera_::zone_bound(const map* m, const entity* e) {
  // Without an entity, a map or a zone the view stays where it is; nothing is worth recording.
  if (!e || !m) return;
  const __nvn_rect<int> cell{e->_target_rect._x, e->_target_rect._y, 16, 16};
  const __nvn_rect<int> zone = check_zone_collision(m, cell)._rect;
  if (zone.empty()) return;
  if (_rect._y < zone.get_top()) _rect._y = zone.get_top();
  if (_rect.get_bottom() > zone.get_bottom()) _rect._y = zone.get_bottom() - view_h;
  if (_rect._x < zone.get_left()) _rect._x = zone.get_left();
  if (_rect.get_right() > zone.get_right()) _rect._x = zone.get_right() - view_w;
}

void _camera_::snap(const entity* e) {
  if (!e) return;
  _rect._x = nvl::coord::round16(e->_target_rect._x - view_w / 2);
  _rect._y = nvl::coord::round16(e->_target_rect._y - view_h / 2);
}

void _camera_::action_snap(const entity* e, nvn_dir dir) {
  snap(e);
  switch (dir.get_char()) {
    case nvn_dir::UP: _rect._y += view_h; break;
    case nvn_dir::DOWN: _rect._y -= view_h; break;
    case nvn_dir::LEFT: _rect._x += view_w; break;
    case nvn_dir::RIGHT: _rect._x -= view_w; break;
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
  camera.set_x(approach(camera.get_x(), _end_x, step));
  camera.set_y(approach(camera.get_y(), _end_y, step));
  if (camera.get_x() == _end_x && camera.get_y() == _end_y) clear();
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
