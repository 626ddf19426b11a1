#pragma once
#include <memory>
#include <vector>

class entity;

#include "game/source_tile.h"
#include "norvane/include/geometry.h"
#include "norvane/include/map.h"

// The one loaded world: its map and the map's source tiles.
class _world_ {
 public:
  std::unique_ptr<map> _map;
  source_tile_lists _source_tiles;
  std::vector<std::shared_ptr<entity>> _entities;
  bool _cannon_ball = false;
  int _cannon_ball_timer = 0;
  __TEMPLATE_O2<int> _cannon_ball_pos;
  int _cannon_ball_id = -1;
  std::shared_ptr<entity> add_entity(int temp_id, int prod, const char* name, int x, int y);

  // Both tile layers of m through the camera's tile window at the view offset x, y; kind 0 draws
  // every tile, 1 only the tall grass that goes over the entities.
  void draw_map(const map* m, int x, int y, int kind) const;
  // One layer of m inside the window (left, top, right, bottom in tiles).
  void draw_tiles(const map* m, int layer, __nvn_rect<int> window, int x, int y, int kind) const;
};

// Made at start-up and kept for the run.
extern _world_* world;
