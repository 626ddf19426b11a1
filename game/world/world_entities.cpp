/*
 * Builds the world's entities from a product number and gives other code access to what is loaded.
 * The server path and the relative path both end in _world_::add_entity, which has a class picked,
 * adds the entity to the world's list and names it there. The server path then records a cannon
 * ball in the world's own fields.
 */
#include <cstdio>
#include <unordered_set>

#include "game/entities/entity_computer.h"
#include "game/entities/entity_lookup.h"
#include "game/entities/entity_static.h"
#include "game/entities/entity_trap.h"
#include "game/entities/player_entity.h"
#include "game/world/phaser.h"
#include "game/world/world.h"
#include "norvane/core/nvl_coord.h"
#include "shared/product.h"

namespace {

bool in(int prod, int low, int high) { return prod >= low && prod <= high; }

// No catalogue entry sets the player or static mask bits, so the product ranges of the player
// looks, static objects, fruit trees and items give those classes as well.
std::shared_ptr<entity> make_entity(int temp_id, int prod, const char* name, int x, int y) {
  const product* p = shared::get_prod(prod);
  // The tests run in order and the first match wins: by the ranges 193 becomes a player, 65 a trap
  // and 53 a static object, while 31 lies in none of them and falls through to a computer entity.
  if ((p->_mask[2] & 0x10) || in(prod, 190, 195)) return std::make_shared<player_entity>(temp_id, prod, name, x, y);
  if (in(prod, 60, 79)) return std::make_shared<entity_trap>(temp_id, prod, x, y);
  if ((p->_mask[3] & 0x02) || in(prod, 15, 30) || in(prod, 40, 59))
    return std::make_shared<entity_static>(temp_id, prod, x, y);
  return std::make_shared<entity_computer>(temp_id, prod, x, y);
}

}  // namespace

std::shared_ptr<entity> _world_::add_entity(int temp_id, int prod, const char* name, int x, int y) {
  safe_add_entity(make_entity(temp_id, prod, name, x, y));
  // The new entity is read from the back of the list, so safe_add_entity has to have put it there.
  _entities.back()->set_name(name);
  return _entities.back();
}

void _world_::meet_level(const entity_list& came) {
  if (!_map) return;
  // A packet may list thousands: one look-up each, not a walk of the list.
  std::unordered_set<const entity*> listed;
  for (const std::shared_ptr<entity>& e : _entities) listed.insert(e.get());
  for (const std::shared_ptr<entity>& e : came)
    if (listed.count(e.get())) e->update(_map.get(), 0);
}

std::shared_ptr<entity> add_entity_from_server(long long usci, int prod, const char* name, int x, int y) {
  std::shared_ptr<entity> added = world->add_entity(static_cast<int>(usci), prod, name, x, y);
  if (prod == _world_::cannon_ball_product) {
    world->_entities.back()->_mask[2] |= entity::M2_SERVER_CANNON_BALL;
    // The world has one set of ball fields: a later ball replaces the position and restarts the
    // timer.
    world->_cannon_ball = true;
    world->_cannon_ball_pos = {clamp_position(x), clamp_position(y)};
    world->_cannon_ball_timer = 0;
  }
  return added;
}

void add_entity_relative(std::shared_ptr<entity> e, int other_id) {
  const entity* other = get_entity(other_id);
  if (!other) {
    std::printf("ERROR\tevent_player::switch_entity_event(event *evt_ptr): entity not found "
                "(EVENTID_ENTITY_ADD_RELATIVE)\n");
    return;
  }
  // e is only a template whose rectangle holds an offset. With the other entity at 100, 40 and an
  // offset of 16, -8 the new one is placed at 116, 32.
  world->add_entity(e->_usci, e->_prod, e->_name, other->_target_rect._x + e->_target_rect._x,
                    other->_target_rect._y + e->_target_rect._y);
}

entity_list& loaded_world_entities() { return world->_entities; }

const entity_list& snapshot_entities() { return phaser._entities; }

map* loaded_world_map() { return world ? world->_map.get() : nullptr; }

world_effects* loaded_world_effects() { return world ? &world->_world_effects : nullptr; }
