#pragma once

class map;
class entity;

// The world's parts that come with map loading and world tokens: the entryway test, the local event
// regions, the world-token regions and the world token that may take a meeting with an entity over.
// The defaults do nothing and take nothing over.
struct world_level_hooks {
  void (*check_entryway_collision)(map* m, entity* e);
  void (*check_local_event_regions)();
  void (*check_world_token_regions)();
  // True when a world token took the meeting with e over.
  bool (*check_entity_world_token)(entity* e);
};

extern world_level_hooks level_hooks;
extern const world_level_hooks default_level_hooks;
