// Point texts and positions are map content: a map read from any bytes, with a cart and a cannon
// ball set on its first points and the cart started, must drive 300 world steps within its buffers
// and its frame. A pillar and a boulder pushed across it, and a rock crumbling, ride along.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "fuzz/fuzz_short_quarantine.h"
#include "fuzz/fuzz_world.h"
#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "norvane/hd_timer.h"
#include "norvane/file_formats/nvq_file.h"
#include "norvane/core/map.h"

namespace {

constexpr int world_steps = 300;
// Larger grids walk the same code; they only make each input slower.
constexpr int max_cells = 96 * 96;

bool ready() {
  // Tracks and pictures that fail print a line each, for every input.
  static const bool done = std::freopen("/dev/null", "w", stdout) && start_fuzz_world("glimmerkin_fuzz_traps");
  return done;
}

// The position of point i, held within the range entity positions keep.
__TEMPLATE_O2<int> point_or_origin(const map* m, int i) {
  if (i >= m->_point_size || !m->_points[i]) return {0, 0};
  return {clamp_position(m->_points[i]->_rect._x), clamp_position(m->_points[i]->_rect._y)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!ready() || size >= static_cast<size_t>(nvl::nvq_buffer_size)) return 0;
  int w = 0, h = 0;
  if (size >= 2 && nvl::sz::sztoi(&w, &h, static_cast<char>(data[1])) && w * h > max_cells) return 0;
  // One map for the run, emptied after each input: a fresh one costs more than the steps.
  static const std::shared_ptr<map> m = std::make_shared<map>();
  nvl::nvq_file::read_nvq_file(m.get(), reinterpret_cast<const char*>(data), static_cast<int>(size), "tilemap/fuzz.nvq");
  nvl::nvq::init_gids(m.get());
  world->_map = m;
  loaded_source_tiles.build(m.get());
  const auto cart_at = point_or_origin(m.get(), 0), ball_at = point_or_origin(m.get(), 1);
  world->add_entity(1, 69, "cart", cart_at._x, cart_at._y)->special(0);
  world->add_entity(-1, 71, "cannon_ball", ball_at._x, ball_at._y);
  world->add_entity(2, 63, "pillar", cart_at._x + 16, cart_at._y)->collide(nvn_dir::RIGHT);
  world->add_entity(3, 64, "boulder", ball_at._x, ball_at._y + 16)->collide(nvn_dir::DOWN);
  world->add_entity(4, 60, "rock", cart_at._x, cart_at._y + 16)->special(0);
  for (int step = 0; step < world_steps; ++step) {
    hd_timer::_ms = step;
    hd_timer().update_syncronizer(0);
    world->update(m.get(), &world->_entities, 1);
  }
  world->_entities.clear();
  world->_world_effects.clear();
  loaded_source_tiles.build(nullptr);
  world->_map.reset();
  nvl::nvq::clear_map(m.get());
  m->_w = m->_h = 0;
  return 0;
}
