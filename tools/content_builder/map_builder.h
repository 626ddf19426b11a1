#pragma once
#include "tools/content_builder/content_set.h"

// The maps of the content set with their tile-set images: the sixteen levels of the map profiles,
// the world-map screen's map, the match backgrounds and the travel intermissions' scenes.
struct map_builder {
  static void build_levels(content_set& out);
  static void build_world_map(content_set& out);
  static void build_match_backgrounds(content_set& out);

  // The scenes of the travel intermissions: a train on its track and a plane above the clouds.
  static void build_intermission_scenes(content_set& out);
};
