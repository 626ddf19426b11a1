#include "game/level_hooks.h"

namespace {
void no_entryway(map*, entity*) {}
void no_regions() {}
bool no_token(entity*) { return false; }
}  // namespace

const world_level_hooks default_level_hooks = {
    .check_entryway_collision = no_entryway,
    .check_local_event_regions = no_regions,
    .check_world_token_regions = no_regions,
    .check_entity_world_token = no_token,
};

world_level_hooks level_hooks = default_level_hooks;
