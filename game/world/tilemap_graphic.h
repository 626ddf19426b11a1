#pragma once
#include <memory>

#include "game/map/source_tile.h"
#include "norvane/core/geometry.h"
#include "norvane/core/map.h"

// A whole map drawn as a picture, as the world-map view shows it: its own map and source tiles,
// drawn in a window of 32 x 32 tiles.
class tilemap_graphic {
 public:
  std::unique_ptr<map> _map;
  source_tile_lists _source_tiles;

  // Loads the map at path below the program folder; a map that cannot be read leaves no tiles.
  explicit tilemap_graphic(const char* path);

  void make_source_tiles();
  // Layer 0 and then layer 1 at 0, 0; x and y are not read.
  void draw(int x, int y) const;
  // Layer 0 at x, y.
  void draw_1(int x, int y) const;
  // Layer 1 at x, y; nothing for a map without it.
  void draw_2(int x, int y) const;
  void draw_layer(int layer, __nvn_rect<int> window, int x, int y, int kind) const;

 private:
  __nvn_rect<int> window() const;
};
