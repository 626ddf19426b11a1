#pragma once
#include "norvane/include/nvn_dir.h"

class entity;

// What events do to the camera, the player controller and the world's palette and positions. The
// defaults are the real operations; tests put recorders in their place.
struct event_world_hooks {
  void (*camera_detach)();
  void (*camera_snap)(entity* e);
  void (*camera_action_snap)(entity* e, nvn_dir dir);
  void (*player_set_dir)(nvn_dir dir);
  void (*player_set_pos)(int x, int y);
  void (*set_darken)(int level);
  void (*set_palettee)(int palette);  // the location palette from a map profile's palette number
  void (*world_color_swap)(int step);
  void (*entity_color_swap)(int temp_id, int step);
  void (*position)(int temp_id, int x, int y);
};

extern event_world_hooks world_hooks;
extern const event_world_hooks default_event_world_hooks;
