#include "game/world_hooks.h"

namespace {
void no_follow(entity*, int) {}
void nothing() {}
void no_snap(entity*) {}
void no_action_snap(entity*, nvn_dir) {}
void no_dir(nvn_dir) {}
void no_xy(int, int) {}
void no_int(int) {}
void no_position(int, int, int) {}
}  // namespace

const event_world_hooks default_event_world_hooks = {
    .camera_update = no_follow,
    .camera_detach = nothing,
    .camera_snap = no_snap,
    .camera_action_snap = no_action_snap,
    .player_set_dir = no_dir,
    .player_set_pos = no_xy,
    .set_darken = no_int,
    .set_palettee = no_int,
    .world_color_swap = no_int,
    .entity_color_swap = no_xy,
    .position = no_position,
};

event_world_hooks world_hooks = default_event_world_hooks;
