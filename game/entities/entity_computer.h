#pragma once
#include "game/entities/entity.h"

// Anything on the map that the server or scripts move: characters, creatures, pets and bugs. The
// entryway snapshot's copies are made as these too.
class entity_computer : public entity {
 public:
  entity_computer() = default;
  entity_computer(int temp_id, int prod, int x, int y);

  void update(map* m, int frames) override;
};
