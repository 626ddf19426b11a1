/*
 * Finds the local player's entity and steps it off an entryway, allowing for a null player or a
 * missing entity.
 */
#include "game/player.h"

#include "game/entity.h"
#include "game/epq.h"

_player_* player = nullptr;

int _player_::get_usci() const { return _entity ? _entity->_usci : 0; }

entity* local_player_entity() { return player ? player->_entity.get() : nullptr; }

bool is_local_player(const entity* e) {
  const entity* own = local_player_entity();
  // Ids are compared, not pointers, so another object with the same id also counts.
  return own && e && e->_usci == own->_usci;
}

void _player_::walk_away_from_door() const {
  if (_entity) {
    const int id = _entity->_usci;
    switch (_entity->_dir.get_char()) {
      case nvn_dir::UP: epq::entity_movement_event_relative(id, id, entity::OPR_RUN, 0, -16); break;
      case nvn_dir::DOWN: epq::entity_movement_event_relative(id, id, entity::OPR_RUN, 0, 16); break;
      case nvn_dir::LEFT: epq::entity_movement_event_relative(id, id, entity::OPR_RUN, -16, 0); break;
      case nvn_dir::RIGHT: epq::entity_movement_event_relative(id, id, entity::OPR_RUN, 16, 0); break;
      default: break;
    }
  }
  // The wait is queued between step and report, so the order matters. Without an entity the
  // passage is still reported.
  epq::wait_for_entity_events();
  epq::send_entryway_completed();
}
