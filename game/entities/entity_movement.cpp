/*
 * Moves an entity by working through its queue of steps, _locomotion, towards the position the
 * server last named in svr._coord. set_dest_coord stores that position and queues a first step
 * when the queue is empty; update_locomotion then advances the front step and, for entities
 * neither held nor local, queues the next one until the two positions agree. The other methods cut
 * the queue short, place the entity outright, or fit its operation and picture to the water and
 * the step under way.
 */
#include <cstdlib>

#include "platform/audio.h"
#include "game/entities/entity.h"
#include "game/entities/entity_hold.h"
#include "game/entities/entity_lookup.h"
#include "game/entities/loaded_world.h"
#include "game/entities/entity_machine.h"
#include "game/net/netmsg.h"
#include "game/map/tile_collision.h"
#include "platform/globals.h"
#include "norvane/core/nvl_coord.h"
#include "norvane/core/nvl_math.h"
#include "norvane/net/udp_socket.h"

namespace {

constexpr int water_rect = 4;
constexpr int bump_channel = 1;
constexpr int bump_sound = 35;
constexpr int udp_pause_frames = 30;

nvn_dir direction_to(const entity* e, int2 to) {
  return nvl::coord::coordinates_to_dir({e->_target_rect._x, e->_target_rect._y}, to);
}

}  // namespace

bool entity::queue_step_to_server_coord() {
  const nvn_dir d = direction_to(this, svr._coord);
  if (d == nvn_dir::NONE) return false;
  _locomotion.emplace_back(d, locomotion::movement());
  return true;
}

// svr._coord is left as it was; with the queue empty update_locomotion does nothing, so the entity
// stays here until something queues a step again.
void entity::place_at(int x, int y) {
  // A flight or a slide under way ends too, where he stood; a machine that keeps him stays.
  if (!_hold._keeps) end_hold(*this, holder::machine);
  _locomotion.clear();
  _z = 0;
  set_rect_xy(x, y);
}

void entity::set_dest_coord(int x, int y) {
  svr._coord = {clamp_position(x), clamp_position(y)};
  const nvn_dir d = direction_to(this, svr._coord);
  if (d == nvn_dir::NONE) return;
  if (_locomotion.empty()) {
    queue_step_to_server_coord();
    return;
  }
  locomotion& first = _locomotion.front();
  // Only a step straight away from the new destination is turned round; after any other step the
  // queue goes on and the new coordinate is read when that step ends.
  if (first._movement.isset() && first._movement._dir.relation(d) == nvn_dir::OPPOSITE) first.backtrack();
}

// Power is spent on the first step only: a step that ends this frame hands 0 pixels to the next,
// so an entity never crosses more than one cell boundary a frame.
int entity::update_locomotion(map* m, int power) {
  int r = locomotion::NO_STEP;
  while (!_locomotion.empty()) {
    r = _locomotion.front().update(m, this, power);
    if (r == locomotion::GIVE_UP) {
      _locomotion.clear();
      return r;
    }
    if ((_mask[2] & M2_LOCAL) && r == locomotion::NO_STEP) audio::play_sound(bump_channel, bump_sound, 0);
    if (r != locomotion::ARRIVED && (r == locomotion::MOVING || r == locomotion::BEGUN || power == 0)) {
      const nvn_dir d = _locomotion.front().get_dir();
      if (d % nvn_dir::ANY) _dir = d;
      return r;
    }
    if (r == locomotion::ARRIVED) start_opr(_opr, _dir);
    // With no power left the next step may begin, but if it answers NO_STEP the test above returns
    // and keeps it queued for the next frame.
    power = 0;
    _locomotion.pop_front();
    if (_locomotion.empty() && svr._dir != 0) set_dir(svr._dir);
    if (_mask[2] & (M2_HELD | M2_LOCAL)) continue;
    const int2 pos{_target_rect._x, _target_rect._y};
    if (nvl::math::dist(pos, svr._coord) == 0) continue;
    queue_step_to_server_coord();
    // A step that would turn the entity straight back is dropped, which ends the loop; the next
    // set_dest_coord can queue it again.
    if (!_locomotion.empty() && _locomotion.front().get_dir().relation(_dir) == nvn_dir::OPPOSITE) _locomotion.clear();
  }
  return r;
}

void entity::halt(__nvn_rect<int> dest) {
  if (_locomotion.empty()) return;
  reduce_to_final_locomation();
  _locomotion.front().halt(dest);
  // The halted step is followed by one from dest to dest, so the queue ends exactly there, in
  // OPR_RUN.
  _locomotion.emplace_back(_dir, locomotion::movement(dest, dest, _dir, OPR_RUN, 0));
  if (is_local_player(this)) override_position_message(dest);
}

void entity::override_position_message(__nvn_rect<int> dest) const {
  nvn_packet& out = cache._data._packet;
  out += NETMSG_I_OVERRIDE_ENTITY_XY;
  out += _dir;
  out += dest._x;
  out += dest._y;
  udp_socket::_break = udp_pause_frames;
}

void entity::reduce_to_final_locomation() {
  while (_locomotion.size() > 1) _locomotion.pop_back();
}

void entity::clear_movement() {
  _locomotion.clear();
  start_opr(OPR_RUN, _dir);
  end_hold(*this, holder::master);
  entity_to_grid(this);
  _z = 0;
}

void entity::check_for_water(map* m) {
  if (!m) return;
  const __nvn_rect<int> point(_target_rect._x + 7, _target_rect._y + 8, 0, 0);
  const bool in_water = get_rect_invade(m, point, water_rect) != nullptr;
  const bool swimming = check_opr(this, OPR_SWIM);
  if (in_water == swimming) return;
  if (in_water)
    start_swim();
  else
    start_run();
  // Queued steps carry their own operation, so they are changed along with the entity's; otherwise
  // they would still hold the old one.
  for (locomotion& step : _locomotion) step._movement._opr = in_water ? OPR_SWIM : OPR_RUN;
}

void entity::update_animation(int frames) {
  if (!_locomotion.empty() && _locomotion.front()._movement.isset()) {
    const __nvn_rect<int>& dest = _locomotion.front()._movement._dest;
    // For a step along one axis this is the distance left: at x 21 bound for 32 it is 11, which
    // shows frame 1, and from 4 down frame 0 is back.
    const int d = std::abs((_target_rect._x + _target_rect._y) - (dest._x + dest._y));
    set_frame_index(d >= 5 && d <= 11 ? 1 : 0);
    return;
  }
  animatron::update(frames * get_opr_frames(OPR_IDLE));
}

void entity::sprite_flip() {
  if (!(_dir % nvn_dir::VERTICAL)) return;
  _anim_transform = _locomotion.empty() ? 0 : _walk_flip;
}
