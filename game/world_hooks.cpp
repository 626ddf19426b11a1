/*
 * Connects the event hooks to the live camera, player and world. Small wrappers turn member calls
 * into plain functions that fit the table's pointers, and those for the player and the world do
 * nothing while their object is null.
 */
#include "game/world_hooks.h"

#include "game/world/camera.h"
#include "game/world/player.h"
#include "game/world/world.h"

namespace {
void detach() { camera.detach(); }
void snap(entity* e) { camera.snap(e); }
void action_snap(entity* e, nvn_dir dir) { camera.action_snap(e, dir); }
void set_dir(nvn_dir dir) {
  if (player) player->set_dir(dir);
}
void set_pos(int x, int y) {
  if (player) player->set_pos(x, y);
}
void darken(int level) {
  if (world) world->set_darken(level);
}
void palette(int preset) {
  if (world) world->set_palettee(preset);
}
void world_swap(int step) {
  if (world) world->color_swap(step);
}
void move(int temp_id, int x, int y) { position(temp_id, x, y); }
}  // namespace

const event_world_hooks default_event_world_hooks = {
    .camera_detach = detach,
    .camera_snap = snap,
    .camera_action_snap = action_snap,
    .player_set_dir = set_dir,
    .player_set_pos = set_pos,
    .set_darken = darken,
    .set_palettee = palette,
    .world_color_swap = world_swap,
    .entity_color_swap = color_swap,
    .position = move,
};

// A copy, so replacing an entry here leaves default_event_world_hooks intact to restore from.
event_world_hooks world_hooks = default_event_world_hooks;
