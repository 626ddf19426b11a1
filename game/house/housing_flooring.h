#pragma once
#include "game/draw/sprite.h"
#include "norvane/core/geometry.h"

struct _housing_data_;

// One 8 x 8 floor tile: its part of the tileset image and its row of the floor palette.
struct meta_tile {
  int _palette_index = 0;  // 0 to 2
  sprite _sprite;
  __nvn_rect<int> _src_rect;
  __nvn_rect<int> _rect{0, 0, 8, 8};

  void set_tex_rect(int x, int y, int w, int h) { _src_rect = {x, y, w, h}; }
  // The tile with chart 1 and the four colour ids at (x, y) on the picture.
  void draw(int x, int y, const unsigned short* colours);
};

// The room's floor: up to 20 x 20 tiles cut from one tileset image, each coloured from one of the
// three rows of a floor palette. Rows 0 and 1 are the wall rows, cut from the image's upper half.
struct housing_flooring {
  static constexpr int max_side = 20;
  static constexpr int rows = 3;

  meta_tile _tiles[max_side][max_side];  // [column][row]
  int _palette = 0;
  int _tileset = 0;
  int _tile_mode = 0;  // 2 for the checkered tileset 4, else 1; 0 until a tileset is set
  int _w = 0;
  int _h = 0;
  int _x = 0;  // origin column and row; always 0
  int _y = 0;
  unsigned short _palette_arr[rows][4] = {};

  housing_flooring() = default;
  explicit housing_flooring(const _housing_data_& data);

  void set_tileset(int n);
  // Rows of palette p: ids 26 + p to 37 + p for p from 0 to 5, else from 26.
  void set_palettes(int p);
  void draw(int x, int y);
  __nvn_rect<int> rect() const { return {8 * _x, 8 * _y, 8 * _w, 8 * _h}; }
  // The colours of floor tile (column, row), both held inside the grid.
  const unsigned short* colors_at(int column, int row) const;
};

// The room floor's next tileset (0 after 4) and next palette (0 after 4); the picture only.
void cycle_floor_tilesets();
void cycle_housing_color_palette();
