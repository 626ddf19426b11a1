#pragma once
// A script for the event player: two entities walk to one end of their rows or the other by leg,
// the script waits for both, then sleeps, turns one and sleeps again.
#include "game/entities/entity.h"
#include "game/events/epq.h"

namespace two_walkers {

inline void queue_leg(int first_id, int row, int leg) {
  const int x = leg % 2 ? 32 : 128;
  epq::entity_movement_event_absolute(first_id, entity::OPR_RUN, x, row);
  epq::entity_movement_event_absolute(first_id + 1, entity::OPR_WALK, x, row + 32);
  epq::wait_for_entity_events();
  epq::sleep(20);
  epq::set_entity_dir(first_id, nvn_dir::DOWN);
  epq::sleep(10);
}

}  // namespace two_walkers
