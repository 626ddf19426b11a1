#pragma once
#include <SDL2/SDL.h>

// Every surface of the engine's images uses this one 32-bit layout, so that "red" (a palette
// index in tileset images) and black (the transparent key of masks) mean the same everywhere.
// Pixels are always reached through the pitch.
namespace nvl::surface {

constexpr Uint32 pixel_format = SDL_PIXELFORMAT_XRGB8888;
constexpr Uint32 black = 0x000000;
constexpr Uint32 white = 0xFFFFFF;

// A new w x h surface of the fixed format, all black; null when w or h is not positive or SDL fails.
SDL_Surface* create(int w, int h);

inline Uint32 rgb(Uint8 r, Uint8 g, Uint8 b) { return (Uint32(r) << 16) | (Uint32(g) << 8) | b; }
inline Uint8 red(Uint32 pixel) { return Uint8(pixel >> 16); }

inline Uint32* row(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}
inline const Uint32* row(const SDL_Surface* s, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
}

void fill(SDL_Surface* s, Uint32 pixel);

// Makes black the transparent colour key of s.
void key_black(SDL_Surface* s);

}  // namespace nvl::surface
