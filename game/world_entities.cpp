#include "game/entity_computer.h"
#include "game/entity_lookup.h"
#include "game/world.h"

namespace {

// The class an entity is made as follows from its product. The player (product mask byte 2 bit
// 0x10), trap (products 60 to 79) and static (mask byte 3 bit 0x02) kinds are computer entities
// until their own steps exist.
std::shared_ptr<entity> make_entity(int temp_id, int prod, int x, int y) {
  return std::make_shared<entity_computer>(temp_id, prod, x, y);
}

}  // namespace

std::shared_ptr<entity> _world_::add_entity(int temp_id, int prod, const char* name, int x, int y) {
  safe_add_entity(make_entity(temp_id, prod, x, y));
  _entities.back()->set_name(name);
  return _entities.back();
}
