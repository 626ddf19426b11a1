#pragma once
#include <memory>
#include <vector>

class entity;
class map;

// The snapshot of the world kept while an entryway transition plays: the frozen map and copies of
// its entities. It is taken and dropped by the entryway transition.
struct _phaser_ {
  std::shared_ptr<map> _map;  // the world's map record when the snapshot began; set while one exists
  std::vector<std::shared_ptr<entity>> _entities;
  std::shared_ptr<entity> _entity;  // the copy of the player's own entity
};

extern _phaser_ phaser;
