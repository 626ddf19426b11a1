/*
 * Builds a map figure and steps it on each update: an attached machine takes the whole step, else
 * a chip transformation does, else queued movement picks the operation to animate.
 */
#include "game/entities/entity_computer.h"

#include <cstdio>

#include "game/entities/entity_machine.h"

namespace {
bool is_bug(int prod) { return prod >= 80 && prod <= 96; }
}  // namespace

entity_computer::entity_computer(int temp_id, int prod, int x, int y) : entity(temp_id, prod, x, y) {
  std::snprintf(anim._root, sizeof anim._root, "%s", is_bug(prod) ? "bug/" : "");
  start_opr(start_idle(), _dir);
  set_frame_index(0);
}

void entity_computer::update(map* m, int frames) {
  entity::update(m, frames);
  int n = get_opr_frames(_opr);
  check_for_water(m);
  // run_machine answers true even on the step in which the machine ends, so walking resumes only
  // at the next update.
  if (run_machine(m, this, frames)) return;
  if (_opr == OPR_ZAV_CHIP) {
    update_zav_chip_transform();
    return;
  }
  if (update_locomotion(m, frames * get_opr_frames(_opr)) == locomotion::BEGUN) _walk_flip = !_walk_flip;
  if (!_locomotion.empty()) {
    const locomotion& first = _locomotion.front();
    start_opr(first._movement._opr, first.get_dir());
  } else {
    n = get_opr_frames(OPR_IDLE);
  }
  if (_mask[1] & M1_ANIMATE_STANDING) {
    update_animation(n);
    sprite_flip();
  }
}
