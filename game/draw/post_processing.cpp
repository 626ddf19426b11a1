/*
 * Collects rectangle pairs for one frame of post-processing and offers two free helpers, one
 * adjusting a pair and one inverting a surface. Entry i of _src belongs to entry i of _dst, and
 * values are clamped as they are stored.
 */
#include "game/draw/post_processing.h"

#include <algorithm>

#include "platform/video.h"

namespace {

int bounded(int v) {
  return std::clamp(v, -post_processing_effect::coordinate_limit, post_processing_effect::coordinate_limit);
}

SDL_Rect bounded(SDL_Rect r) { return {bounded(r.x), bounded(r.y), bounded(r.w), bounded(r.h)}; }

}  // namespace

post_processing_effect::post_processing_effect(SDL_Rect src, SDL_Rect dst, bool invert) { add(src, dst, invert); }

void post_processing_effect::add(SDL_Rect src, SDL_Rect dst) {
  // Both lists must grow together, since size() counts only _src.
  _src.push_back(bounded(src));
  _dst.push_back(bounded(dst));
}

void post_processing_effect::add(SDL_Rect src, SDL_Rect dst, bool) { add(src, dst); }

void fix(SDL_Rect& src, SDL_Rect& dst) {
  if (src.x < 0) {
    src.x -= dst.x;
    src.w -= dst.x;
    dst.w -= dst.x;
    dst.x = 0;
  }
  if (src.x + src.w > picture_width) {
    src.w -= dst.x;
    dst.w -= dst.x;
  }
}

void invert_surface_colors_using_bw_mask(SDL_Surface* surface) {
  if (!surface || surface->format->BytesPerPixel != 4) return;
  // Some SDL surfaces expose their pixels only while locked; if locking fails the surface is left
  // unchanged.
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  for (int y = 0; y < surface->h; ++y) {
    // Rows are reached through the pitch: a surface may pad its rows.
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      Uint8 r, g, b;
      SDL_GetRGB(row[x], surface->format, &r, &g, &b);
      // A red of 200 becomes 55. SDL_MapRGB makes the pixel opaque where the format has alpha.
      row[x] = SDL_MapRGB(surface->format, 255 - r, 255 - g, 255 - b);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}
