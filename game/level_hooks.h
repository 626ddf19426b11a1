#pragma once

// What events ask of level loading, the entryway snapshot, world tokens and the yes/no stories,
// until those parts exist. Each default does nothing.
struct level_hooks_set {
  void (*load_map_and_init_player)(int level);
  void (*init_phaser)();
  void (*clear_phaser)();
  void (*set_game_state_level)(int level);
  void (*door_completed)();
  void (*run_menu_conditions)(int answer);
};

extern level_hooks_set level_hooks;
extern const level_hooks_set default_level_hooks;
