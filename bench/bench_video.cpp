// Frame costs of the video layer: present of a changed and of an unchanged picture at pixel sizes
// 1, 3 and 6 beside a bare SDL_BlitScaled of the picture to the same window size, a full two-layer
// screen of 8 x 8 tiles, and the frame's clear.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "globals.h"
#include "norvane/file_formats/iif.h"
#include "norvane/include/palette.h"
#include "tests/kit/pixel_kit.h"
#include "video.h"

namespace {

// A picture that changes every frame: one pixel is enough to make present scale it into the window.
void BM_present(benchmark::State& state) {
  pixel_kit::video_session session(int(state.range(0)));
  if (!session.ok) return state.SkipWithError("no video");
  Uint32 n = 0;
  for (auto _ : state) {
    put_pixel32(video::_post_fx_surface, 0, 0, ++n);
    video::present();
  }
}
BENCHMARK(BM_present)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);

// A static screen: the comparison with the picture shown last is all that present does.
void BM_present_unchanged(benchmark::State& state) {
  pixel_kit::video_session session(int(state.range(0)));
  if (!session.ok) return state.SkipWithError("no video");
  video::present();
  for (auto _ : state) video::present();
}
BENCHMARK(BM_present_unchanged)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_bare_blit_scaled(benchmark::State& state) {
  pixel_kit::video_session session(int(state.range(0)));
  if (!session.ok) return state.SkipWithError("no video");
  SDL_Surface* screen = SDL_GetWindowSurface(video::_window);
  for (auto _ : state) {
    SDL_Rect src{0, 0, 160, 144}, dst{0, 0, screen->w, screen->h};
    SDL_BlitScaled(video::_post_fx_surface, &src, screen, &dst);
  }
}
BENCHMARK(BM_bare_blit_scaled)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);

// Sixteen different 8 x 8 tiles, each using all four masks.
std::vector<std::unique_ptr<iif>> make_tiles() {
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
void draw_tile_screen(const std::vector<std::unique_ptr<iif>>& tiles, const unsigned short (*colors)[4]) {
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

constexpr unsigned short tile_colors[8][4] = {{0, 1, 2, 3},     {4, 5, 6, 7},     {8, 9, 10, 11}, {13, 14, 16, 17},
                                              {19, 20, 21, 22}, {22, 23, 24, 25}, {1, 3, 5, 7},   {2, 4, 6, 8}};

void BM_tile_screen(benchmark::State& state) {
  pixel_kit::video_session session(3);
  if (!session.ok) return state.SkipWithError("no video");
  set_palette(&palettes[1], 5);
  const auto tiles = make_tiles();
  for (auto _ : state) draw_tile_screen(tiles, tile_colors);
  state.counters["tiles"] = 720;
}
BENCHMARK(BM_tile_screen)->Unit(benchmark::kMicrosecond);

// The same screen through SDL's own tinted blit of every mask: where the time went before the
// direct copy of opaque same-size draws.
void BM_tile_screen_sdl_blit(benchmark::State& state) {
  pixel_kit::video_session session(3);
  if (!session.ok) return state.SkipWithError("no video");
  set_palette(&palettes[1], 5);
  const auto tiles = make_tiles();
  for (auto _ : state) {
    int n = 0;
    for (int layer = 0; layer < 2; ++layer) {
      for (int ty = 0; ty < 18; ++ty) {
        for (int tx = 0; tx < 20; ++tx, ++n) {
          iif* tile = tiles[n % 16].get();
          for (int i = 0; i < 4; ++i) {
            const nvn_color c = palettes[1].get_color(tile_colors[n % 8][i]);
            SDL_SetSurfaceColorMod(tile->_surface[i], Uint8(c.r()), Uint8(c.g()), Uint8(c.b()));
            SDL_Rect s{0, 0, 8, 8}, d{tx * 8, ty * 8, 8, 8};
            SDL_BlitScaled(tile->_surface[i], &s, video::_color_surface, &d);
          }
          tile->reset();
        }
      }
    }
  }
}
BENCHMARK(BM_tile_screen_sdl_blit)->Unit(benchmark::kMicrosecond);

void BM_clear(benchmark::State& state) {
  pixel_kit::video_session session(3);
  if (!session.ok) return state.SkipWithError("no video");
  for (auto _ : state) video::clear();
}
BENCHMARK(BM_clear)->Unit(benchmark::kMicrosecond);

void BM_overlay(benchmark::State& state) {
  pixel_kit::video_session session(3);
  if (!session.ok) return state.SkipWithError("no video");
  video::clear();
  SDL_FillRect(video::_post_fx_mask_surface, nullptr, 0xFFFFFFFF);
  SDL_FillRect(video::_post_fx_color_surface, nullptr, 0x00406080);
  for (auto _ : state)
    video::draw_overlay_surface(*video::_color_surface, *video::_post_fx_mask_surface, *video::_post_fx_color_surface);
}
BENCHMARK(BM_overlay)->Unit(benchmark::kMicrosecond);

}  // namespace
