/*
 * Runs a player's frame as a chain in which an earlier claim ends the rest: the base update, then
 * a machine, the bed sheet or an activity, and only then the ground tests, the queued step and the
 * animation. The ground tests come before the pace is chosen because they share _effect with it.
 */
#include "game/entities/player_entity.h"

#include "game/entities/entity_lookup.h"
#include "game/entities/loaded_world.h"
#include "game/entities/entity_machine.h"
#include "game/map/tile_collision.h"

namespace {

constexpr int ice_rect = 6;
// Both passed to start_machine as the code and compared with _opr, so the one number has to fit
// both uses.
constexpr int slide_machine = 30;
constexpr int cart_upper_rows = 12;

}  // namespace

player_entity::player_entity(int temp_id, int prod, const char* nickname, int x, int y)
    : entity(temp_id, prod, x, y) {
  set_name(nickname);
  anim._root[0] = '\0';
  start_opr(_opr, _dir);
}

void player_entity::set_opr(char opr) {
  _opr = opr;
  set_car(opr == OPR_CAR);
  switch (opr) {
    // The operation's own word names the folder ("swim/" for swimming): a prefix would double it.
    case OPR_WALK:
    case OPR_RUN:
    case OPR_SWIM:
    case OPR_BIKE: anim._root[0] = '\0'; break;
    case OPR_FISHING: start_fishing(); break;
    case OPR_CATCHING: start_catching(); break;
    case OPR_FISH_HOOKED: fishing_baited(); break;
    default: break;
  }
}

void player_entity::update(map* m, int frames) {
  // Cleared every frame, so an effect lasts only while something sets its bit again.
  _effect = 0;
  entity::update(m, frames);
  if (run_machine(m, this, frames)) return;
  // The sheet's own step ran in entity::update.
  if (_bed_sheet) return;
  switch (get_opr(this)) {
    case OPR_FISHING:
    case OPR_FISH_HOOKED: update_bait(frames); return;
    case OPR_CATCHING: update_catching(frames); return;
    case OPR_ZAV_CHIP: update_zav_chip_transform(); return;
    case OPR_FROZEN: set_frame_index(0); return;
    default: break;
  }
  check_for_water(m);
  if (is_local_player(this)) {
    check_for_ice(m);
    check_for_traps(m);
  }
  const int pace = get_opr_frames(_effect & 0x04 ? int{OPR_WALK} : int{_opr});
  const int power = frames * pace;
  if (!_locomotion.empty()) {
    // The call can empty the queue, so it is tested again before front() is read.
    const int r = update_locomotion(loaded_world_map(), power);
    if (!_locomotion.empty()) {
      const locomotion& first = _locomotion.front();
      start_opr(first._movement._opr, first.get_dir());
      // BEGUN comes once a step, so the flip alternates from step to step and not from frame to
      // frame.
      if (r == locomotion::BEGUN) {
        _walk_flip = !_walk_flip;
        if (_car) car_dust();
      }
    }
  }
  update_animation(power);
  if (!get_master()) sprite_flip();
}

// No slide starts in the air: it would drop the jump's step and leave the height it had reached.
void player_entity::check_for_ice(map* m) {
  if (!m || !get_rect_invade(m, get_rect(), ice_rect)) return;
  // A slide needs a queued step, so a player standing still on ice stays put, and one already held
  // by a machine starts no second.
  if (!_locomotion.empty() && _opr != slide_machine && !_machine && !in_the_air())
    start_machine(m, this, slide_machine, 0, 0);
  _effect |= 0x02;
}

bool player_entity::in_the_air() const {
  // Early in a jump _z can still be 0, so the step's mask is asked as well. clear() leaves _mask
  // as it was, hence the isset() test beside it.
  return _z != 0 || (!_locomotion.empty() && _locomotion.front()._movement.isset() &&
                     (_locomotion.front()._movement._mask & locomotion::LEDGE_JUMP));
}

void player_entity::check_for_traps(map* m) {
  for (const std::shared_ptr<entity>& other : get_entity_collide(get_rect())) {
    if (other.get() == this) continue;
    // A true answer ends the walk: the entities after this one get neither effect nor collide this
    // frame.
    if (check_entity_machine(m, this, other.get())) return;
    other->effect(this);
    other->collide(_dir);
  }
}

void player_entity::draw_upper_half(int x, int y) {
  if (_opr == OPR_CART_SEAT) {
    _dir = nvn_dir::UP;
    draw_crop({_crop_rect._x, _crop_rect._y, 16, cart_upper_rows},
              {_target_rect._x + anim._offset._x + x, _target_rect._y + anim._offset._y + _z + y - 6, 16,
               cart_upper_rows});
    return;
  }
  // Drawn before the body, so the body covers the net where they overlap.
  if (_opr == OPR_CATCHING) draw_net(x, y);
  entity::draw_upper_half(x, y);
  // The rod and float go over the angler.
  if (_opr == OPR_FISHING || _opr == OPR_FISH_HOOKED) draw_bait(x, y);
}
