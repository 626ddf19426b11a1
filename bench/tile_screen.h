#pragma once
// The full two-layer screen of 8 x 8 tiles that the tile-drawing benchmarks measure against.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "norvane/file_formats/iif.h"
#include "norvane/file_formats/tileset.h"
#include "norvane/core/palette.h"
#include "tests/kit/pixel_kit.h"
#include "platform/video.h"

namespace tile_screen {

// Sixteen different 8 x 8 tiles, each using all four masks.
inline std::vector<std::unique_ptr<iif>> make_tiles() {
  std::vector<std::unique_ptr<iif>> tiles;
  for (int t = 0; t < 16; ++t) {
    std::vector<unsigned char> pixels(64);
    for (int i = 0; i < 64; ++i) pixels[i] = static_cast<unsigned char>(1 + (i * 7 + t * 3 + i / 8) % 4);
    auto bytes = pixel_kit::qif(8, 8, pixels);
    auto tile = std::make_unique<iif>();
    make_iif_from_file_data(tile.get(), reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    tiles.push_back(std::move(tile));
  }
  return tiles;
}

// 20 x 18 tiles in each of two layers, drawn from the location palette as the map drawing does.
inline void draw_tile_screen(const std::vector<std::unique_ptr<iif>>& tiles, const unsigned short (*colors)[4]) {
  int n = 0;
  for (int layer = 0; layer < 2; ++layer) {
    for (int ty = 0; ty < 18; ++ty) {
      for (int tx = 0; tx < 20; ++tx, ++n) {
        __nvn_rect<int> src(0, 0, 8, 8), dst(tx * 8, ty * 8, 8, 8);
        video::draw::chart_based_draw(tiles[n % 16].get(), 1, colors[n % 8], &src, &dst, video::_color_surface);
      }
    }
  }
}

inline constexpr unsigned short tile_colors[8][4] = {{0, 1, 2, 3},     {4, 5, 6, 7},     {8, 9, 10, 11}, {13, 14, 16, 17},
                                                     {19, 20, 21, 22}, {22, 23, 24, 25}, {1, 3, 5, 7},   {2, 4, 6, 8}};

// Cuts a tile set from a w x h image whose pixels are location-palette indexes plus one, as the map
// loader does.
inline void cut_tileset(tileset* ts, int w, int h, const std::vector<unsigned char>& pixels) {
  const auto bytes = pixel_kit::qif(w, h, pixels);
  SDL_Surface* image = make_index_map_from_file_data(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
  ts->_file_size = int(bytes.size());
  init_tileset_graphics(ts, image);
  SDL_FreeSurface(image);
}

// The screen drawn once an iteration at pixel size 3 in preset 5's colours.
inline void run(benchmark::State& state) {
  pixel_kit::video_session session(3);
  if (!session.ok) return state.SkipWithError("no video");
  set_palette(&palettes[1], 5);
  const auto tiles = make_tiles();
  for (auto _ : state) draw_tile_screen(tiles, tile_colors);
  state.counters["tiles"] = 720;
}

}  // namespace tile_screen
