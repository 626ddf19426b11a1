#include "norvane/file_formats/texture_sheet.h"

#include <cstdio>

#include "norvane/file_formats/surface_format.h"
#include "norvane/include/map.h"

SDL_Surface* extract_value(SDL_Surface* s, int v) { return make_surface_mask(s, v); }

namespace {

// Twenty-one surfaces of the whole map are kept: larger maps than this are no match background.
constexpr int max_sheet_tiles = 160;

void copy_tile(SDL_Surface* dst, const SDL_Surface* tile, int left, int top) {
  for (int y = 0; y < tile->h; ++y) {
    const Uint32* src = nvl::surface::row(tile, y);
    Uint32* out = nvl::surface::row(dst, top + y) + left;
    for (int x = 0; x < tile->w; ++x) out[x] = src[x];
  }
}

}  // namespace

SDL_Surface* draw_sheet_picture(map* m) {
  if (m->_w <= 0 || m->_h <= 0) return nullptr;
  if (m->_w > max_sheet_tiles || m->_h > max_sheet_tiles) {
    std::printf("ERROR\ttexture_sheet: map of %i x %i tiles is too large for a sheet.\n", m->_w, m->_h);
    return nullptr;
  }
  SDL_Surface* picture = nvl::surface::create(8 * m->_w, 8 * m->_h);
  if (!picture) return nullptr;
  nvl::surface::fill(picture, nvl::surface::white);
  tileset* first = m->_tileset_size > 0 ? m->_tilesets[0] : nullptr;
  gid** layer = m->_layers[0];
  for (int x = 0; layer && x < m->_w; ++x) {
    for (int y = 0; y < m->_h; ++y) {
      if (layer[x][y]._id == 0) continue;
      tile_graphic* tg = get_tile_graphic(first, 1, layer[x][y]._id);
      if (tg && tg->_raw_texture) copy_tile(picture, tg->_raw_texture, 8 * x, 8 * y);
    }
  }
  return picture;
}

texture_sheet::texture_sheet(map* m) : _full_rgb_surface(draw_sheet_picture(m)) {
  if (!_full_rgb_surface) return;
  for (int v = 0; v < mask_count; ++v) _masked_surfaces[v] = extract_value(_full_rgb_surface, v);
}

texture_sheet::~texture_sheet() {
  for (SDL_Surface* s : _masked_surfaces) SDL_FreeSurface(s);
  SDL_FreeSurface(_full_rgb_surface);
}
