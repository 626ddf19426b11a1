#pragma once
#include <memory>
#include <vector>

class entity;
class map;
struct world_effects;

using entity_list = std::vector<std::shared_ptr<entity>>;

// The loaded world as its entities reach it: the list the lookups walk, the entryway snapshot's
// copies, the map a new entity settles on, the effects entities leave behind, and the entity the
// local player steers. The world's room defines these over the world, the snapshot and the player
// record, so that nothing here needs the world's own headers.

// The world's entities; only while a world is loaded.
entity_list& loaded_world_entities();
// The entryway snapshot's copies; empty while no transition plays.
const entity_list& snapshot_entities();
// The world's map; null without a world or a map.
map* loaded_world_map();
// The world's effects; null without a world.
world_effects* loaded_world_effects();
// The player's own entity, or null before the player or its entity exists.
entity* local_player_entity();
// Whether e is the entity the local player steers.
bool is_local_player(const entity* e);
