// A battle background layer over any map bytes under any preset's layer parameters: the input picks
// the preset layer, the frames it runs, an alpha factor, a view offset, and optionally a tint and an
// overlay colour taken raw as floats (the match events hand such values on) and a faded colour list;
// the rest is read as a map file. Tile sets are cut from one image made at start-up whose pixels
// carry reds 0 to 24 and white, so nothing is read from disk. The layer is built, updated and
// composed once onto a picture.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_short_quarantine.h"
#include "game/match/animated_bg.h"
#include "game/match/match_bg_layer.h"
#include "norvane/file_formats/nvq_file.h"
#include "norvane/file_formats/surface_format.h"
#include "norvane/file_formats/tileset.h"
#include "norvane/core/map.h"

namespace {

constexpr int max_frames = 8;
// Every tile is cut into six surfaces: sets beyond this only slow the search.
constexpr int max_tiles = 64;

SDL_Surface* tiles = nullptr;
SDL_Surface* target = nullptr;
std::vector<const preset_layer*> layers;

float raw_float(reader& in) {
  const int32_t w = in.word();
  float f;
  std::memcpy(&f, &w, sizeof f);
  return f;
}

bool cut_tile_sets(map& m) {
  int count = 0;
  for (int i = 0; i < m._tileset_size; ++i) count += m._tilesets[i]->_w * m._tilesets[i]->_h;
  if (count > max_tiles) return false;
  for (int i = 0; i < m._tileset_size; ++i) init_tileset_graphics(m._tilesets[i], tiles);
  nvl::nvq::init_gids(&m);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tiles = nvl::surface::create(32, 32);
  target = nvl::surface::create(160, 144);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int v = (x + 3 * y) % 26;
      nvl::surface::row(tiles, y)[x] = v == 25 ? nvl::surface::white : nvl::surface::rgb(static_cast<Uint8>(v), 0, 0);
    }
  for (int id = 1; id <= 24; ++id)
    for (const preset_layer& l : background_preset(id).layers)
      if (l.setup.filepath) layers.push_back(&l);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  const preset_layer& preset = *layers[in.byte() % layers.size()];
  const int frames = in.byte() % (max_frames + 1);
  const uint8_t flags = in.byte();
  const float alpha = static_cast<float>(in.byte()) / 128;
  const int view_x = static_cast<int8_t>(in.byte()), view_y = static_cast<int8_t>(in.byte());
  float tint[4] = {1, 1, 1, 1}, overlay[4] = {};
  if (flags & 1)
    for (float& v : tint) v = raw_float(in);
  if (flags & 2)
    for (float& v : overlay) v = raw_float(in);
  int ids[battle_colors::capacity + 2] = {};
  const int id_count = (flags & 4) ? in.byte() % (battle_colors::capacity + 3) : 0;
  for (int i = 0; i < id_count; ++i) ids[i] = in.word() & 0xFFFF;
  const int fade = (flags & 4) ? in.word() : 0;

  if (in.size >= static_cast<size_t>(nvl::nvq_buffer_size)) return 0;
  int w = 0, h = 0;
  if (in.size >= 2 && nvl::sz::sztoi(&w, &h, static_cast<char>(in.data[1])) && w * h > 40 * 40) return 0;
  map m;
  nvl::nvq_file::read_nvq_file(&m, reinterpret_cast<const char*>(in.data), static_cast<int>(in.size), "tilemap/fuzz.nvq");
  if (m._w * m._h > 40 * 40 || !cut_tile_sets(m)) return 0;

  battle_colors list(ids, id_count);
  match_bg_layer layer(&m, preset.setup, list.get());
  layer.offset(preset.offset);
  layer.alpha(preset.alpha * alpha);
  layer._blend = preset.blend && !(flags & 8);
  layer.tint(tint);
  layer.color(overlay);
  if (flags & 4) {
    list.fade(fade);
    layer.update_ini_coloring(list.get(), list.count());
  }
  for (int f = 0; f < frames; ++f) layer.update(1);
  layer.compose_and_draw(target, float4(), 80 + view_x, 80 + view_y);
  return 0;
}
