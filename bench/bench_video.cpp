// Frame costs of the video layer: present of a wholly changed picture, of one with one 8 x 8 block or
// two far 8 x 8 blocks changed, and of an unchanged picture at pixel sizes 1, 3 and 6 beside a bare
// SDL_BlitScaled of the picture to the same window size, a full two-layer screen of 8 x 8 tiles, and
// the frame's clear.
#include <benchmark/benchmark.h>

#include <initializer_list>

#include "bench/bare_present.h"
#include "bench/tile_screen.h"
#include "platform/globals.h"
#include "norvane/file_formats/iif.h"
#include "norvane/core/palette.h"
#include "tests/kit/pixel_kit.h"
#include "platform/video.h"

namespace {

// A picture that changes in every row, as under the world's animated water: the whole picture is
// scaled into the window after the comparison of every row. The first row's ends make its part as wide
// as the picture, so the rows below it are not looked at column by column.
void BM_present(benchmark::State& state) {
  pixel_kit::video_session session(int(state.range(0)));
  if (!session.ok) return state.SkipWithError("no video");
  Uint32 n = 0;
  for (auto _ : state) {
    ++n;
    put_pixel32(video::_post_fx_surface, 0, 0, n);
    put_pixel32(video::_post_fx_surface, picture_width - 1, 0, n);
    for (int y = 1; y < picture_height; ++y) put_pixel32(video::_post_fx_surface, picture_width / 2, y, n);
    video::present();
  }
}
BENCHMARK(BM_present)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);

// A picture that changes in a few 8 x 8 blocks every frame, as a cursor or a typed letter does: only
// their parts are scaled into the window and updated.
void present_blocks(benchmark::State& state, std::initializer_list<SDL_Point> blocks) {
  pixel_kit::video_session session(int(state.range(0)));
  if (!session.ok) return state.SkipWithError("no video");
  video::present();
  Uint32 n = 0;
  for (auto _ : state) {
    ++n;
    for (SDL_Point at : blocks) {
      SDL_Rect block{at.x, at.y, 8, 8};
      SDL_FillRect(video::_post_fx_surface, &block, n);
    }
    video::present();
  }
}

void BM_present_one_block(benchmark::State& state) { present_blocks(state, {{76, 68}}); }
BENCHMARK(BM_present_one_block)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);

// Opposite corners: their bounding box is the whole picture.
void BM_present_two_far_blocks(benchmark::State& state) { present_blocks(state, {{0, 0}, {152, 136}}); }
BENCHMARK(BM_present_two_far_blocks)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);

// A static screen: the comparison with the picture shown last is all that present does.
void BM_present_unchanged(benchmark::State& state) {
  pixel_kit::video_session session(int(state.range(0)));
  if (!session.ok) return state.SkipWithError("no video");
  video::present();
  for (auto _ : state) video::present();
}
BENCHMARK(BM_present_unchanged)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_bare_blit_scaled(benchmark::State& state) { bare_blit_scaled(state); }
BENCHMARK(BM_bare_blit_scaled)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_tile_screen(benchmark::State& state) { tile_screen::run(state); }
BENCHMARK(BM_tile_screen)->Unit(benchmark::kMicrosecond);

// The same screen through SDL's own tinted blit of every mask: where the time went before the
// direct copy of opaque same-size draws.
void BM_tile_screen_sdl_blit(benchmark::State& state) {
  pixel_kit::video_session session(3);
  if (!session.ok) return state.SkipWithError("no video");
  set_palette(&palettes[1], 5);
  const auto tiles = tile_screen::make_tiles();
  for (auto _ : state) {
    int n = 0;
    for (int layer = 0; layer < 2; ++layer) {
      for (int ty = 0; ty < 18; ++ty) {
        for (int tx = 0; tx < 20; ++tx, ++n) {
          iif* tile = tiles[n % 16].get();
          for (int i = 0; i < 4; ++i) {
            const nvn_color c = palettes[1].get_color(tile_screen::tile_colors[n % 8][i]);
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

// The overlay of a frame that puts nothing on it, as on an idle screen.
void BM_overlay_empty(benchmark::State& state) {
  pixel_kit::video_session session(3);
  if (!session.ok) return state.SkipWithError("no video");
  video::clear();
  for (auto _ : state)
    video::draw_overlay_surface(*video::_color_surface, *video::_post_fx_mask_surface, *video::_post_fx_color_surface);
}
BENCHMARK(BM_overlay_empty)->Unit(benchmark::kMicrosecond);

}  // namespace
