/*
 * Draws a map's first tile layer into one picture and splits that picture into masks by red value.
 * The constructor fills the picture with white, lets walk_sheet_tiles hand over each tile to copy,
 * and extracts the masks last, when the picture is complete.
 */
#include "norvane/file_formats/texture_sheet.h"

#include <cstdio>

#include "norvane/file_formats/surface_format.h"
#include "norvane/core/map.h"

SDL_Surface* extract_value(SDL_Surface* s, int v) { return make_surface_mask(s, v); }

namespace {

// Twenty-one surfaces of the whole map are kept: larger maps than this are no match background.
constexpr int max_sheet_tiles = 160;

// Does no clipping: the tile has to lie wholly inside dst.
void copy_tile(SDL_Surface* dst, const SDL_Surface* tile, int left, int top) {
  for (int y = 0; y < tile->h; ++y) {
    const Uint32* src = nvl::surface::row(tile, y);
    Uint32* out = nvl::surface::row(dst, top + y) + left;
    for (int x = 0; x < tile->w; ++x) out[x] = src[x];
  }
}

// A map with no tiles has no sheet, nor one larger than a sheet takes (said on the console).
bool fits_sheet(const map* m) {
  if (m->_w <= 0 || m->_h <= 0) return false;
  if (m->_w > max_sheet_tiles || m->_h > max_sheet_tiles) {
    std::printf("ERROR\ttexture_sheet: map of %i x %i tiles is too large for a sheet.\n", m->_w, m->_h);
    return false;
  }
  return true;
}

}  // namespace

bool walk_sheet_tiles(map* m, const std::function<void(const SDL_Surface* tile, int left, int top)>& f) {
  if (!fits_sheet(m)) return false;
  tileset* first = m->_tileset_size > 0 ? m->_tilesets[0] : nullptr;
  gid** layer = m->_layers[0];
  for (int x = 0; layer && x < m->_w; ++x) {
    for (int y = 0; y < m->_h; ++y) {
      if (layer[x][y]._id == 0) continue;
      // The first gid is 1, so gid 1 is tile 0. The raw texture is passed on because its reds are
      // still palette indices, not slots.
      tile_graphic* tg = get_tile_graphic(first, 1, layer[x][y]._id);
      if (tg && tg->_raw_texture) f(tg->_raw_texture, 8 * x, 8 * y);
    }
  }
  return true;
}

texture_sheet::texture_sheet(map* m) {
  if (!fits_sheet(m)) return;
  _full_rgb_surface = nvl::surface::create(8 * m->_w, 8 * m->_h);
  if (!_full_rgb_surface) return;
  nvl::surface::fill(_full_rgb_surface, nvl::surface::white);
  walk_sheet_tiles(m, [this](const SDL_Surface* tile, int left, int top) { copy_tile(_full_rgb_surface, tile, left, top); });
  for (int v = 0; v < mask_count; ++v) _masked_surfaces[v] = extract_value(_full_rgb_surface, v);
}

texture_sheet::~texture_sheet() {
  for (SDL_Surface* s : _masked_surfaces) SDL_FreeSurface(s);
  SDL_FreeSurface(_full_rgb_surface);
}
