#pragma once
#include <SDL2/SDL.h>

#include <memory>

#include "norvane/core/color.h"
#include "norvane/file_formats/iif.h"

// A cell's masks as last drawn, tinted: its pixels, which of them the masks cover (bit x of row y)
// and the colours they were tinted in. The map's drawing keeps it while the colours stay; only a cell
// that has been drawn has one.
struct tinted_cell {
  static constexpr int size = 8;
  nvn_color colors[4];
  Uint32 pixels[size][size] = {};
  Uint8 covered[size] = {};
};

// One 8 x 8 tile of a tileset image: up to four masks, each painted with the location-palette
// index that _colors holds for it. The tile owns its surfaces.
struct tile_graphic {
  iif _iif;
  SDL_Surface* _texture = nullptr;      // the cell with each slot's pixels rewritten to red = slot
  SDL_Surface* _raw_texture = nullptr;  // the cell as it is in the image
  unsigned short _colors[5] = {};       // slot values; entry 4 receives the first one past four
  int _color_size = 0;
  std::unique_ptr<tinted_cell> _tinted;

  // Builds tile id of an image in the fixed surface format (cells run row by row, width / 8 a row).
  tile_graphic(SDL_Surface* image, int id);
  ~tile_graphic();
  tile_graphic(const tile_graphic&) = delete;
  tile_graphic& operator=(const tile_graphic&) = delete;

  void free();

 private:
  void copy_cell(SDL_Surface* image, int id);
  void init_colors();
  void make_masks();
};

// True when c is not among the first size entries of colors.
bool next_color(const unsigned short* colors, int size, int c);
