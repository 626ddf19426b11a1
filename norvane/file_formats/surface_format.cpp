#include "norvane/file_formats/surface_format.h"

namespace nvl::surface {

SDL_Surface* create(int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  // SDL zero-fills new surface memory, which in this layout is black.
  return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, pixel_format);
}

void fill(SDL_Surface* s, Uint32 pixel) {
  for (int y = 0; y < s->h; ++y) {
    Uint32* r = row(s, y);
    for (int x = 0; x < s->w; ++x) r[x] = pixel;
  }
}

void key_black(SDL_Surface* s) { SDL_SetColorKey(s, SDL_TRUE, black); }

}  // namespace nvl::surface
