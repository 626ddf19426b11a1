/*
 * Draws a picture of 8 x 8 tiles from a small set of source sprites: make_str sets how many slots
 * are usable, set_sprite and set_tile fill the slots and the grid, and draw looks each grid id up
 * in the slots.
 */
#include "gui/tile_mosaic.h"

#include <algorithm>

#include "platform/video.h"

void tile_mosaic::make_str(int n) {
  _src_len = std::clamp(n, 0, source_capacity);
  std::fill(_src_tile, _src_tile + _src_len, sprite());
}

void tile_mosaic::set_sprite(int id, const sprite& s) {
  // Needs make_str first: while _src_len is 0 no id passes this test.
  if (id >= 0 && id < _src_len) _src_tile[id] = s;
}

void tile_mosaic::set_tile(int x, int y, int id) {
  if (x >= 0 && x < grid && y >= 0 && y < grid) _tile[x][y] = id;
}

void tile_mosaic::draw(int ox, int oy) const {
  const int rows = std::min(_height, grid), columns = std::min(_width, grid);
  for (int h = 0; h < rows; ++h)
    for (int w = 0; w < columns; ++w) {
      const int id = _tile[w][h];
      if (id < 0 || id >= _src_len) continue;  // a freed mosaic draws nothing
      const sprite& s = _src_tile[id];
      draw_sprite_special_1(&s, ox + tile_size * w, oy + tile_size * h, s._chart, s._swapped_colors,
                            video::_color_surface);
    }
}

void free_mosaic(tile_mosaic* m) {
  if (!m) return;
  std::fill(m->_src_tile, m->_src_tile + m->_src_len, sprite());
  m->_src_len = 0;
}
