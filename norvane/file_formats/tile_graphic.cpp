#include "norvane/file_formats/tile_graphic.h"

#include "norvane/file_formats/surface_format.h"

namespace {
constexpr int tile_px = 8;
}

bool next_color(const unsigned short* colors, int size, int c) {
  for (int i = 0; i < size; ++i)
    if (colors[i] == c) return false;
  return true;
}

tile_graphic::tile_graphic(SDL_Surface* image, int id) {
  _raw_texture = nvl::surface::create(tile_px, tile_px);
  _texture = nvl::surface::create(tile_px, tile_px);
  if (!_raw_texture || !_texture) return;
  copy_cell(image, id);
  init_colors();
  make_masks();
  for (int j = 0; j < 4; ++j) _iif._surface[j] = make_surface_mask(_texture, j);
  if (_iif._surface[0]) {
    _iif._w = _iif._surface[0]->w;
    _iif._h = _iif._surface[0]->h;
  }
}

tile_graphic::~tile_graphic() { free(); }

void tile_graphic::free() {
  SDL_FreeSurface(_texture);
  SDL_FreeSurface(_raw_texture);
  _texture = _raw_texture = nullptr;
}

// Pixels of the cell outside the image stay black.
void tile_graphic::copy_cell(SDL_Surface* image, int id) {
  if (!image || image->format->format != nvl::surface::pixel_format || id < 0) return;
  const int columns = image->w / tile_px;
  if (columns == 0) return;
  const int left = id % columns * tile_px, top = id / columns * tile_px;
  for (int y = 0; y < tile_px && top + y < image->h; ++y) {
    const Uint32* src = nvl::surface::row(image, top + y);
    Uint32* raw = nvl::surface::row(_raw_texture, y);
    Uint32* tex = nvl::surface::row(_texture, y);
    for (int x = 0; x < tile_px && left + x < image->w; ++x) raw[x] = tex[x] = src[left + x];
  }
}

// The first four distinct reds below 128, in order of first appearance, become the slots.
void tile_graphic::init_colors() {
  for (int y = 0; y < tile_px; ++y) {
    const Uint32* row = nvl::surface::row(_texture, y);
    for (int x = 0; x < tile_px; ++x) {
      int r = nvl::surface::red(row[x]);
      if (r >= 128 || !next_color(_colors, _color_size, r)) continue;
      _colors[_color_size] = static_cast<unsigned short>(r);
      if (_color_size == 4) return;
      ++_color_size;
    }
  }
}

// Each pixel is matched once, on its original red, so a rewritten pixel is never taken for a
// later slot whose value happens to be a slot number.
void tile_graphic::make_masks() {
  for (int y = 0; y < tile_px; ++y) {
    Uint32* row = nvl::surface::row(_texture, y);
    for (int x = 0; x < tile_px; ++x) {
      int r = nvl::surface::red(row[x]);
      for (int j = 0; j < _color_size; ++j) {
        if (_colors[j] != r) continue;
        row[x] = nvl::surface::rgb(Uint8(j), 0, 0);
        break;
      }
    }
  }
}
