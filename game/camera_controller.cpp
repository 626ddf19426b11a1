/*
 * Steps the shared camera towards an end point, each axis on its own, or hands an entity to the
 * follow hook. start() sets the hold bit and places the view, update() moves it, and clear() drops
 * the bit once both axes arrive.
 */
#include "game/camera_controller.h"

#include "game/camera.h"
#include "game/entity_lookup.h"
#include "game/locomotion.h"
#include "game/world_hooks.h"

namespace {

constexpr char camera_held = 0x02;

// One axis of the move: towards target by step, landing on it rather than passing it.
int approach(int current, int target, int step) {
  // From 10 to 0 by 4 gives 6, 2, then 0, because 2 - 4 would pass the end.
  if (target < current && !exceed(current, target, -step)) return current - step;
  if (target > current && !exceed(current, target, step)) return current + step;
  return target;
}

}  // namespace

bool exceed(int current, int target, int increment) {
  return increment <= 0 ? current + increment < target : current + increment > target;
}

void camera_controller::start() {
  _running = true;
  camera._mask |= camera_held;
  camera.set_pos(_start_x, _start_y);
}

void camera_controller::clear() {
  camera._mask &= ~camera_held;
  _running = false;
}

void camera_controller::do_follow(int frames) const {
  if (entity* e = get_entity(_start_x)) world_hooks.camera_update(e, frames);
}

void camera_controller::update(int frames) {
  if (_opr == follow) return do_follow(frames);
  const int step = get_opr_frames(_opr);
  // With a zero step nothing moves and the hold stays.
  if (!_running || step == 0) return;
  camera.set_x(approach(camera.get_x(), _end_x, step));
  camera.set_y(approach(camera.get_y(), _end_y, step));
  if (camera.get_x() == _end_x && camera.get_y() == _end_y) clear();
}
