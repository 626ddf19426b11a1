// Map files are content from outside: any bytes read as a map, made into source tiles, drawn at a
// few camera positions and asked the map queries with rectangles taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "game/world/camera.h"
#include "game/world/map_reader.h"
#include "game/map/source_tile.h"
#include "game/map/tile_collision.h"
#include "game/world/world.h"
#include "norvane/hd_timer.h"
#include "norvane/file_formats/nvq_file.h"
#include "norvane/file_formats/surface_format.h"
#include "norvane/file_formats/tileset.h"
#include "platform/video.h"

namespace {

// The last 32 bytes of the input, when there are that many, give eight numbers for the queries.
struct numbers {
  int v[8] = {};
  explicit numbers(const uint8_t* data, size_t size) {
    if (size >= sizeof v) std::memcpy(v, data + size - sizeof v, sizeof v);
  }
};

// A tile-set image whose cells use all four slots, so every drawn tile paints.
SDL_Surface* striped_image(int w, int h) {
  SDL_Surface* s = nvl::surface::create(w * 8, h * 8);
  if (!s) return nullptr;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) nvl::surface::row(s, y)[x] = nvl::surface::rgb(Uint8((x + y) % 4 + 5), 0, 0);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  video::_color_surface = nvl::surface::create(160, 144);
  static _world_ fuzz_world;
  world = &fuzz_world;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= static_cast<size_t>(nvl::nvq_buffer_size)) return 0;
  // Large maps are the reader's fuzz target's work; here their cells would only be zeroed and filled
  // on every input, while drawing and the queries treat every size past a few views alike.
  int w = 0, h = 0;
  if (size > 1 && nvl::sz::sztoi(&w, &h, static_cast<char>(data[1])) && w * h > 16384) return 0;
  auto m = std::make_unique<map>();
  open_map(m.get(), reinterpret_cast<const char*>(data), "tilemap/fuzz.nvq", static_cast<int>(size));
  // Cutting tiles costs six surfaces each and says nothing new past a few: the first two sets of up
  // to 16 tiles are cut, the rest stay without graphics, as sets never loaded.
  for (int i = 0; i < m->_tileset_size && i < 2; ++i) {
    tileset* ts = m->_tilesets[i];
    if (ts->_gid_size > 16) continue;
    SDL_Surface* image = striped_image(ts->_w, ts->_h);
    ts->_file_size = i == 1 ? 0 : 1;  // the second as if its image had failed
    init_tileset_graphics(ts, image);
    SDL_FreeSurface(image);
  }
  nvl::nvq::init_gids(m.get());
  // Hundreds of full tile sets make hundreds of thousands of source tiles: bounded, but slow here.
  if (m->_gid_size > 8192) return 0;
  build_source_tiles(m.get());

  const numbers n(data, size);
  hd_timer timer;
  const int views[][2] = {{0, 0}, {n.v[0] % 4096, n.v[1] % 4096}, {-5, -7}, {m->_w * 8 - 150, m->_h * 8 - 130}};
  for (int k = 0; k < 4; ++k) {
    hd_timer::_ms = n.v[2] % 200 + k * 24;
    timer.update_syncronizer(0);
    update_source_tiles(1);
    camera.set_pos(views[k][0], views[k][1]);
    world->draw_map(m.get(), -camera.get_x(), -camera.get_y(), k == 3 ? tile_tall_grass : 0);
  }

  const __nvn_rect<int> r(n.v[3], n.v[4], n.v[5], n.v[6]);
  const nvn_dir dir(static_cast<char>(n.v[7] & 7));
  forward_gon(r, dir);
  get_rect_invade(m.get(), r, n.v[7] & 15);
  check_zone_collision(m.get(), r);
  make_cull_rect(m.get(), r);
  const __nvn_rect<int> near(n.v[3] % 4096, n.v[4] % 4096, n.v[5] % 256, n.v[6] % 256);
  get_tile_invade1(m.get(), near, n.v[7] & 7);
  get_tile_invade1(m.get(), r, tile_tall_grass);
  get_src_tile(m.get(), 3);
  axis_path(dir);
  loaded_source_tiles.clear();
  return 0;
}
