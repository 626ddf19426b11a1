#pragma once
#include <string>
#include <vector>

#include "game/draw/animatron.h"
#include "norvane/core/geometry.h"

struct housing_flooring;

// One tile of an item: its part of the image, its place in the item and whether it is mirrored.
struct housing_tile {
  __nvn_rect<int> _crop_rect;
  __nvn_rect<int> _target_rect;
  char _transform = 0;  // 1 mirrored

  void flip(nvn_dir dir) { _transform = dir == nvn_dir::RIGHT ? 1 : 0; }
};

// One piece of furniture: a rectangle in room pixels on the 8-pixel grid, drawn as up to 64 tiles of
// 8 x 8 cut from its template's image, each in the colours of the floor tile beneath it. Copies share
// the tiles' image. Only the tiles in use are kept, small, and one animatron draws them all in turn,
// so that lists of items copy cheaply.
struct housing_item {
  static constexpr int max_tiles = 64;
  static constexpr int wide_shelf = 22;

  int _overlay_ofs = 0;  // 0 to 7: the hatch's drift
  int _temp_id = 0;      // the server's; equal ids are the same item
  __nvn_rect<int> _bounds;
  int _id = 0;  // template
  int _variation = 0;
  int _selected = 0;  // held by the editor for moving
  int _equipped = 0;  // 2 equipped, 1 not
  std::string _path;  // empty for an id without a template: such an item draws nothing
  std::vector<housing_tile> _tiles;  // the tiles in use, row after row
  animatron _brush;                  // the item's image, drawing one tile at a time
  int _form = 0;  // 3 builds border tiles
  bool _table = false;
  bool _detail = false;
  animatron _collision_fix;  // the hatch over overlapping tiles

  // No template and no tiles.
  housing_item();
  housing_item(int temp_id, int id, int equipped, int x, int y, int w, int h);

  // The hatch moves down a pixel every second frame.
  void update(int frames);
  void construct_tiles();
  // w / 8 by h / 8 whole tiles, each showing its own place of the image.
  void build_normal();
  // Enough tiles to cover w and h, cut from a 24 x 24 nine-slice of corners, edges and middle.
  void build_borders();
  void update_figure();
  std::string get_texture_path() const;
  void cycle_variations();
  void update_variations();
  void flip_object();
  // Grows 8 pixels towards other on each axis; 0 when it refuses (20 tiles, a wide shelf 16).
  int merge(const housing_item* other);
  // Stored furniture rests at (0, 0): it is neither drawn nor found in the room.
  bool placed() const { return _bounds._x != 0 || _bounds._y != 0; }
  int tile_count() const { return static_cast<int>(_tiles.size()); }

  // The world's drawing at its offset: under each tile the floor tile again, then the tile, both in
  // that floor tile's colours.
  void draw(int x, int y, housing_flooring* floor);
  // The editor's drawings of an item it holds or offers.
  void freedraw_crop(int cx, int cy, int h, int v, const unsigned short* colours);
  void freedraw_inverted(int cx, int cy, int col, int row, int h, int v, const housing_flooring* floor);
  void freedraw(int cx, int cy, int col, int row, const housing_flooring* floor);
  // Tiles that overlap another item's tile, or stand in a wall row while the item is lower than 32
  // pixels, are drawn in the error colours and hatched through the overlay step.
  void freedraw_collision(int cx, int cy, int wx, int wy, int col, int row, const std::vector<housing_item*>& others,
                          const housing_flooring* floor);

 private:
  // Lays out columns x rows tiles; source(i, n) gives a column's or row's place in the image.
  void lay_out(int columns, int rows, int (*source)(int i, int n));
  bool in_wall_row(int row, const housing_tile& tile) const;
  bool overlaps_other_tile(int wx, int wy, const housing_tile& tile, const std::vector<housing_item*>& others) const;
  void draw_tile(const housing_tile& tile, int x, int y, const unsigned short* colours, SDL_Surface* target);
};
