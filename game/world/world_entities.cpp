#include "game/entities/entity_computer.h"
#include "game/entities/entity_lookup.h"
#include "game/entities/entity_static.h"
#include "game/entities/entity_trap.h"
#include "game/entities/player_entity.h"
#include "game/world/world.h"
#include "shared/product.h"

namespace {

bool in(int prod, int low, int high) { return prod >= low && prod <= high; }

// No catalogue entry sets the player or static mask bits, so the product ranges of the player
// looks, static objects, fruit trees and items give those classes as well.
std::shared_ptr<entity> make_entity(int temp_id, int prod, const char* name, int x, int y) {
  const product* p = shared::get_prod(prod);
  if ((p->_mask[2] & 0x10) || in(prod, 190, 195)) return std::make_shared<player_entity>(temp_id, prod, name, x, y);
  if (in(prod, 60, 79)) return std::make_shared<entity_trap>(temp_id, prod, x, y);
  if ((p->_mask[3] & 0x02) || in(prod, 15, 30) || in(prod, 40, 59))
    return std::make_shared<entity_static>(temp_id, prod, x, y);
  return std::make_shared<entity_computer>(temp_id, prod, x, y);
}

}  // namespace

std::shared_ptr<entity> _world_::add_entity(int temp_id, int prod, const char* name, int x, int y) {
  safe_add_entity(make_entity(temp_id, prod, name, x, y));
  _entities.back()->set_name(name);
  return _entities.back();
}
