#pragma once
#include <SDL2/SDL.h>

#include <functional>

class map;

// A map's first tile layer as one picture and twenty masks, one per palette index 0..19: the
// levels of a match background. The sheet owns its surfaces.
struct texture_sheet {
  static constexpr int mask_count = 20;

  SDL_Surface* _masked_surfaces[mask_count] = {};
  SDL_Surface* _full_rgb_surface = nullptr;

  texture_sheet() = default;
  // Tiles are taken from the map's first tileset; empty cells, and gids outside that tileset,
  // are left white so they fall in no mask.
  explicit texture_sheet(map* m);
  ~texture_sheet();
  texture_sheet(const texture_sheet&) = delete;
  texture_sheet& operator=(const texture_sheet&) = delete;
};

// The tiles of the map's first tile layer as its first tile set draws them: f(tile, left, top) for
// each drawn tile with its place in the picture, 8 pixels a tile. False, with nothing walked, for an
// empty map or one larger than a sheet takes.
bool walk_sheet_tiles(map* m, const std::function<void(const SDL_Surface* tile, int left, int top)>& f);

// A new surface of the size of s: white where the red of s equals v, black elsewhere, black as
// transparent key.
SDL_Surface* extract_value(SDL_Surface* s, int v);
