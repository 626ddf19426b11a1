/*
 * Draws a map's tile layers through the camera's window, the second over the first.
 */
#include "game/world.h"

#include "game/camera.h"

_world_* world = nullptr;

void _world_::draw_map(const map* m, int x, int y, int kind) const {
  if (!m) return;
  __nvn_rect<int> window = camera.get_tile_culling(m);
  // The window's _w and _h are right and bottom edges in tiles, not sizes, hence the cap at the
  // map's dimensions.
  if (window._w > m->_w) window._w = m->_w;
  if (window._h > m->_h) window._h = m->_h;
  draw_tiles(m, 0, window, x, y, kind);
  if (m->has_second_layer()) draw_tiles(m, 1, window, x, y, kind);
}

void _world_::draw_tiles(const map* m, int layer, __nvn_rect<int> window, int x, int y, int kind) const {
  _source_tiles.draw_layer(m, layer, window, x, y, kind);
}
