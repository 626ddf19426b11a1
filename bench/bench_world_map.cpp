// The world's tiles each frame: update_source_tiles and draw_map of a full two-layer screen with the
// camera off the 8-pixel grid, beside the bare two-layer tile screen of the video benchmarks.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/tile_screen.h"
#include "game/world/camera.h"
#include "game/map/source_tile.h"
#include "game/world/world.h"
#include "norvane/hd_timer.h"
#include "norvane/file_formats/iif.h"
#include "norvane/file_formats/tileset.h"
#include "norvane/core/map.h"
#include "norvane/core/palette.h"

namespace {

// A tile set of 16 tiles painted like the reference screen's: four location-palette indexes a tile.
void cut_set(tileset* ts) {
  std::vector<unsigned char> pixels(32 * 32);
  for (int t = 0; t < 16; ++t)
    for (int i = 0; i < 64; ++i) {
      const int x = t % 4 * 8 + i % 8, y = t / 4 * 8 + i / 8;
      pixels[y * 32 + x] = static_cast<unsigned char>(1 + tile_screen::tile_colors[t % 8][(i * 7 + t * 3 + i / 8) % 4]);
    }
  tile_screen::cut_tileset(ts, 32, 32, pixels);
}

// 64 x 64 cells in two layers from a plain set and an animated water set, every cell drawn.
std::unique_ptr<map> make_map() {
  auto m = std::make_unique<map>();
  m->_w = m->_h = 64;
  m->_mask = 5;
  nvl::nvq::alloc_tiles(m->_layers[0], 64, 64);
  nvl::nvq::alloc_tiles(m->_layers[1], 64, 64);
  nvl::nvq::add_tileset(m.get(), "bench/ground.bmp", 4, 4);
  nvl::nvq::add_tileset(m.get(), "bench/seawater.bmp", 4, 4);
  for (int i = 0; i < m->_tileset_size; ++i) cut_set(m->_tilesets[i]);
  nvl::nvq::init_gids(m.get());
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 64; ++y) {
      m->_layers[0][x][y]._id = 1 + (x + y * 3) % 16;
      m->_layers[1][x][y]._id = 17 + (x * 5 + y) % 16;
    }
  return m;
}

void BM_tile_screen_reference(benchmark::State& state) { tile_screen::run(state); }
BENCHMARK(BM_tile_screen_reference)->Unit(benchmark::kMicrosecond);

void BM_world_draw_map(benchmark::State& state) {
  pixel_kit::video_session session(3);
  if (!session.ok) return state.SkipWithError("no video");
  set_palette(&palettes[1], 5);
  _world_ bench_world;
  world = &bench_world;
  const auto m = make_map();
  build_source_tiles(m.get());
  camera.set_pos(83, 45);  // off the 8-pixel grid: 21 x 19 cells a layer
  hd_timer timer;
  int frame = 0;
  for (auto _ : state) {
    hd_timer::_ms = frame++;
    timer.update_syncronizer(0);
    update_source_tiles(1);
    world->draw_map(m.get(), -camera.get_x(), -camera.get_y(), 0);
  }
  state.counters["tiles"] = 2 * 21 * 19;
  world = nullptr;
}
BENCHMARK(BM_world_draw_map)->Unit(benchmark::kMicrosecond);

}  // namespace
