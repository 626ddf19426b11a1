#pragma once

class map;
class entity;

// Map loading, the entryway snapshot, world tokens and the yes/no stories as the world, the player
// and the event player reach them. connect_level_hooks (game/level.h) points them at the real parts
// at start-up; each default does nothing and takes nothing over, which tests of those callers keep.
struct level_loading_hooks {
  void (*check_entryway_collision)(map* m, entity* e);
  void (*check_local_event_regions)();
  void (*check_world_token_regions)();
  // True when a world token took the meeting with e over.
  bool (*check_entity_world_token)(entity* e);
  void (*load_map_and_init_player)(int level);
  void (*init_phaser)();
  void (*clear_phaser)();
  void (*set_game_state_level)(int level);
  void (*door_completed)();
  void (*run_menu_conditions)(int answer);
};

extern level_loading_hooks level_hooks;
extern const level_loading_hooks default_level_hooks;
