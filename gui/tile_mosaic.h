#pragma once
#include "game/draw/sprite.h"

// A grid of 8 x 8 tile ids drawn from a small set of source sprites. Source sprites are plain
// values (the image stays in the cache), so a mosaic copies and moves freely.
struct tile_mosaic {
  static constexpr int source_capacity = 48;
  static constexpr int grid = 20;
  static constexpr int tile_size = 8;

  sprite _src_tile[source_capacity];
  int _src_len = 0;
  int _width = 0;
  int _height = 0;
  int _tile[grid][grid] = {};  // [column][row]

  tile_mosaic() = default;

  // Counts beyond the source capacity are held to it.
  void make_str(int n);
  // Ids outside the prepared slots are ignored.
  void set_sprite(int id, const sprite& s);
  // Places outside the grid are ignored: that is how rows scrolled off the top vanish.
  void set_tile(int x, int y, int id);
  void draw(int ox, int oy) const;
};

// Empties the source slots; a second call does nothing.
void free_mosaic(tile_mosaic* m);
