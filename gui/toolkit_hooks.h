#pragma once

// What the interface toolkit asks of the player, the world and the match. The defaults are the real
// calls; tests put recorders in their place.
struct toolkit_hooks {
  // The player (_player_::get_persona): 0 to 6; anything else reads as persona 0.
  int (*persona)();
  // The world: _world_::clear_color_swap restores the location's palette before a darkening;
  // global_swap recolours every entity.
  void (*clear_world_color_swap)();
  void (*global_swap)(char level);
  // The match, through the core controller: its colour swap, and its animated background darkened
  // by n steps when it has one.
  void (*battle_color_swap)(int level);
  void (*darken_match_background)(int steps);
};

extern toolkit_hooks tk_hooks;
extern const toolkit_hooks default_toolkit_hooks;
