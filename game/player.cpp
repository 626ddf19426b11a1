#include "game/player.h"

#include "game/entity.h"

_player_* player = nullptr;

int _player_::get_usci() const { return _entity ? _entity->_usci : 0; }

entity* local_player_entity() { return player ? player->_entity.get() : nullptr; }

bool is_local_player(const entity* e) {
  const entity* own = local_player_entity();
  return own && e && e->_usci == own->_usci;
}
