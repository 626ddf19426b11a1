#include "game/house/housing_flooring.h"

#include <algorithm>
#include <string>

#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "norvane/core/nvn_color_id.h"
#include "platform/video.h"

namespace {

constexpr int floor_chart = 1;
constexpr int last_cycled = 4;
constexpr int checkered_tileset = 4;

// The tileset image's part for the tile at (c, r): the wall rows from its upper half, the floor
// rows by row parity from its lower half; mode 2 picks the column by parity too.
__TEMPLATE_O2<int> tile_source(int mode, int c, int r) {
  const int sy = r == 0 ? 0 : r == 1 ? 8 : r % 2 == 0 ? 16 : 24;
  if (mode == 2) return {c % 2 == 1 ? 8 : 0, sy};
  return {r == 1 ? 0 : 8, sy};
}

}  // namespace

void meta_tile::draw(int x, int y, const unsigned short* colours) {
  _rect._h = _src_rect._h;
  __nvn_rect<int> src = _src_rect;
  __nvn_rect<int> dst(x + _rect._x, y + _rect._y, _rect._w, _rect._h);
  video::draw::chart_based_draw(_sprite._iif, floor_chart, colours, &src, &dst, video::_color_surface);
}

housing_flooring::housing_flooring(const _housing_data_& data)
    : _palette(data._palette), _tileset(data._tileset), _w(data._w), _h(data._h) {
  for (int c = 0; c < _w; ++c)
    for (int r = 0; r < _h; ++r) _tiles[c][r]._palette_index = data._tile_color_palette[c][r];
  set_tileset(_tileset);
  set_palettes(_palette);
}

void housing_flooring::set_tileset(int n) {
  _tile_mode = n == checkered_tileset ? 2 : 1;
  _tileset = n;
  // One look-up for the whole floor: every tile shows the same image.
  const std::string path = "meta/tileset/tileset_" + std::to_string(n) + ".bmp";
  const sprite image(path.c_str(), floor_chart, 0, 0, 0, 0);
  for (int c = 0; c < _w; ++c)
    for (int r = 0; r < _h; ++r) {
      meta_tile& t = _tiles[c][r];
      t._sprite._iif = image._iif;
      const __TEMPLATE_O2<int> at = tile_source(_tile_mode, c, r);
      t.set_tex_rect(at._x, at._y, 8, 8);
    }
}

void housing_flooring::set_palettes(int p) {
  _palette = p;
  const int base = NVN_COLOR_HOUSING_MAT_1 + (p >= 0 && p <= 5 ? p : 0);
  for (int row = 0; row < rows; ++row)
    for (int k = 0; k < 4; ++k) _palette_arr[row][k] = static_cast<unsigned short>(base + 4 * row + k);
}

void housing_flooring::draw(int x, int y) {
  for (int r = 0; r < _h; ++r)
    for (int c = 0; c < _w; ++c) _tiles[c][r].draw(x + 8 * (_x + c), y + 8 * (_y + r), colors_at(c, r));
}

// A row outside 0-2 (the parser lets none through) would have no colours: it shows row 0's.
const unsigned short* housing_flooring::colors_at(int column, int row) const {
  const int index = _tiles[std::clamp(column, 0, max_side - 1)][std::clamp(row, 0, max_side - 1)]._palette_index;
  return _palette_arr[index >= 0 && index < rows ? index : 0];
}

void cycle_floor_tilesets() {
  const int next = meta._surface._tileset + 1;
  meta._surface.set_tileset(next > last_cycled ? 0 : next);
}

void cycle_housing_color_palette() {
  const int next = meta._surface._palette + 1;
  meta._surface.set_palettes(next > last_cycled ? 0 : next);
}
