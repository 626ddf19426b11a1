/*
 * Carries an entity along one queued step. While no movement is set, update puts the directions to
 * set_movement, last one first; after that each call shifts the entity's target rectangle towards
 * the movement's end and reports progress. A nonzero _opr in the movement marks the step as under
 * way, and the turning and height methods work on that same movement.
 */
#include "game/entities/locomotion.h"

#include <algorithm>
#include <cstdio>

#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/map/tile_collision.h"
#include "norvane/hd_timer.h"
#include "norvane/core/map.h"
#include "norvane/core/nvl_coord.h"
#include "norvane/core/nvl_math.h"

namespace {

// Map rectangle kinds a step looks at.
constexpr int collision_rect = 2;
constexpr int ledge_rect = 7;

bool is_player_look(int prod) { return prod >= 190 && prod <= 195; }

// The player walking into an entity tells it so, whether or not the step is then allowed.
void tell_walked_into(entity* e, __nvn_rect<int> cell) {
  for (const std::shared_ptr<entity>& other : get_entity_collide(cell))
    if (other->_usci != e->_usci && (other->_mask[0] & entity::M0_WALKED_INTO)) other->interact(e);
}

}  // namespace

locomotion::movement::movement(__nvn_rect<int> start, __nvn_rect<int> dest, char opr, char mask)
    : movement(start, dest, nvl::coord::coordinates_to_dir({start._x, start._y}, {dest._x, dest._y}), opr, mask) {}

locomotion::locomotion(const nvn_dir* dirs, int count, movement m) : _size(std::clamp(count, 0, 2)), _movement(m) {
  for (int i = 0; i < _size; ++i) _dirs[i] = dirs[i];
}

nvn_dir locomotion::get_dir() const {
  if (_movement.isset()) return _movement._dir;
  return _size > 0 ? _dirs[_size - 1] : nvn_dir();
}

int get_opr_frames(int opr) {
  using namespace syncronizer;
  switch (opr) {
    case 1: return _idle;
    case 2: return _walk;
    case 3: case 5: case 23: case 24: case 25: case 26: return _run;
    case 4: return _run_fast;
    case 6: case 31: return _01;
    case 7: return _car;
    case 10: case 13: case 16: case 30: return 1;
    // An unlisted operation yields no pixels, so a step may begin under it but the position stays
    // put.
    default: return 0;
  }
}

int locomotion::update(map* m, entity* e, int pixels) {
  int began = MOVING;
  if (!_movement.isset()) {
    while (_size > 0) {
      movement found = set_movement(m, e, _dirs[_size - 1]);
      if (found.isset()) {
        _movement = found;
        break;
      }
      // With opposite directions a blocked first choice drops both, so the entity does not turn
      // round into the other.
      if (_dirs[0].relation(_dirs[1]) == nvn_dir::OPPOSITE) {
        _size = 0;
        return GIVE_UP;
      }
      --_size;
    }
    if (!_movement.isset()) return NO_STEP;
    // The same call also moves the entity, so a step short enough to finish at once returns
    // ARRIVED and BEGUN is not reported.
    began = BEGUN;
  }

  int& x = e->_target_rect._x;
  int& y = e->_target_rect._y;
  const __nvn_rect<int>& dest = _movement._dest;
  // Put off the step's line by a writer beside the walk, he would never reach its end: the step ends
  // where he stands, on the ground.
  if (off_the_line(*e)) {
    _movement.clear();
    e->_z = 0;
    return ARRIVED;
  }
  switch (_movement._dir.get_char()) {
    // The end caps the move: from y 32 towards 16 with 20 pixels, max(12, 16) gives 16. The sum is
    // made in long long so that it cannot overflow int before the cap.
    case nvn_dir::UP: y = static_cast<int>(std::max<long long>(1LL * y - pixels, dest._y)); break;
    case nvn_dir::DOWN: y = static_cast<int>(std::min<long long>(1LL * y + pixels, dest._y)); break;
    case nvn_dir::LEFT: x = static_cast<int>(std::max<long long>(1LL * x - pixels, dest._x)); break;
    case nvn_dir::RIGHT: x = static_cast<int>(std::min<long long>(1LL * x + pixels, dest._x)); break;
    default: std::printf("ERROR\tmvmt::fader: invalid set_entity_dir\n"); return NO_STEP;
  }

  if (x == dest._x && y == dest._y) {
    e->_dir = _movement._dir;
    // Only _opr is reset; _size stays, so another update of this object would try the same
    // direction again.
    _movement.clear();
    e->_z = 0;
    x = nvl::coord::round16(x);
    y = nvl::coord::round16(y);
    return ARRIVED;
  }
  if (_movement._mask & LEDGE_JUMP) update_z(e);
  return began;
}

locomotion::movement locomotion::set_movement(map* m, entity* e, nvn_dir dir) {
  if (!m) return movement();
  const __nvn_rect<int> start = e->get_rect();
  const __nvn_rect<int> ahead = forward_gon(start._x, start._y, dir);
  if (is_player_look(e->_prod)) tell_walked_into(e, ahead);
  if (outside_map(m, ahead)) return movement();
  if (get_rect_invade(m, ahead, collision_rect) || get_entity_mask_invade(ahead, 0, entity::M0_SOLID))
    return movement();
  switch (get_ledge_state(m, ahead, dir)) {
    // The step keeps the operation the entity has now. Operation 0 would give a movement that
    // isset() reads as none.
    case 0: return movement(start, ahead, e->_opr, PLAIN);
    case 1: return movement(start, forward_gon(ahead, dir), e->_opr, LEDGE_JUMP);
    default: return movement();
  }
}

// The first letter of the ledge's _str names the one direction that may jump it: 'd' gives 1 for
// DOWN and -1 for LEFT. A missing or different letter blocks every direction.
int locomotion::get_ledge_state(map* m, __nvn_rect<int> cell, nvn_dir dir) {
  const element* ledge = get_rect_invade(m, cell, ledge_rect);
  if (!ledge) return 0;
  nvn_dir allowed;
  switch (ledge->_str ? ledge->_str[0] : 0) {
    case 'u': allowed = nvn_dir::UP; break;
    case 'd': allowed = nvn_dir::DOWN; break;
    case 'l': allowed = nvn_dir::LEFT; break;
    case 'r': allowed = nvn_dir::RIGHT; break;
    default: return -1;
  }
  return allowed == dir ? 1 : -1;
}

bool locomotion::off_the_line(const entity& e) const {
  switch (_movement._dir.get_char()) {
    case nvn_dir::UP: case nvn_dir::DOWN: return e._target_rect._x != _movement._dest._x;
    case nvn_dir::LEFT: case nvn_dir::RIGHT: return e._target_rect._y != _movement._dest._y;
    default: return false;
  }
}

int locomotion::backtrack() {
  if (!_movement.isset()) {
    std::printf("ERROR\tMovement reversal failed!\n");
    return 0;
  }
  // Only the axis of travel differs between the two ends, so only it is swapped. Going RIGHT from
  // x 16 to 32, an entity at 24 then heads LEFT to 16; the direction must turn too, since update
  // picks its cap by it.
  if (_movement._dir % nvn_dir::HORIZONTAL)
    std::swap(_movement._start._x, _movement._dest._x);
  else
    std::swap(_movement._start._y, _movement._dest._y);
  _movement._dir = _movement._dir.opposite();
  return 1;
}

// A rect level with the end does not count as behind: going RIGHT to x 32, a rect at 16 turns the
// step and one at 32 does not.
int locomotion::halt(__nvn_rect<int> rect) {
  const __nvn_rect<int>& dest = _movement._dest;
  bool behind = false;
  switch (_movement._dir.get_char()) {
    case nvn_dir::UP: behind = rect._y > dest._y; break;
    case nvn_dir::DOWN: behind = rect._y < dest._y; break;
    case nvn_dir::LEFT: behind = rect._x > dest._x; break;
    case nvn_dir::RIGHT: behind = rect._x < dest._x; break;
    default: break;
  }
  return behind ? backtrack() : 0;
}

void locomotion::update_z(entity* e) const {
  // Only one axis changes, so sums of x and y measure the distance along it. Going up from y 64 to
  // 32, at 48 the share is 16 / 32 = 0.5; going down the same stretch it is -16 / -32, again 0.5.
  const int s = _movement._start._x + _movement._start._y;
  const int d = _movement._dest._x + _movement._dest._y;
  const int p = e->_target_rect._x + e->_target_rect._y;
  const int travelled = s - p, whole = s - d;
  if (travelled >= 32 || whole == 0) {
    e->_z = 0;
    return;
  }
  // An entity set far off its jump (a server position, an event) would put the curve past any height.
  const float share = std::clamp(static_cast<float>(travelled) / static_cast<float>(whole), 0.0f, 1.0f);
  e->_z = static_cast<int>(-16.0f * nvl::math::fast_curve(share));
}
