// Arbitrary bytes as the room's level data (13,7) and furniture list (13,2) through the receive
// table, then world event 13 played by the event player and a few world frames with fuzzed arrows
// and X over the room, the last one drawn, the held item's hatch among it. An input may also leave
// the player without an entity, as a hostile server can.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "frame_loop.h"
#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_world.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "game/net/exchange.h"
#include "game/net/receive_table.h"
#include "game/world/level.h"
#include "game/world/phaser.h"
#include "norvane/include/packet.h"

// Handing freed pages back to the system stalled whole inputs for seconds on a loaded machine; the
// run's memory stays bounded by its limit either way.
extern "C" const char* __asan_default_options() { return "allocator_release_to_os_interval_ms=-1"; }

namespace {

constexpr int max_steps = 8;
constexpr SDL_Scancode keys[] = {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
                                 SDL_SCANCODE_X};
char* fields[NVN_MAX_FRAGMENTS];
std::shared_ptr<entity> own;
std::shared_ptr<map> outdoors;

// The keyword and one field of up to 255 fuzzed bytes.
void append_message(std::string& bytes, reader& in, char number) {
  bytes += {3, 13, number, 0};
  const int n = in.byte();
  bytes += static_cast<char>(n);
  for (int i = 0; i < n; ++i) bytes += static_cast<char>(in.byte());
}

void receive(const std::string& bytes) {
  const int count = break_packet(fields, bytes.data(), static_cast<int>(bytes.size()));
  if (count > 1) tcp_dispatch::handle_packets(fields, count);
  free_packet(fields, count);
}

// This frame's keys from one byte: bit k holds key k down, the others up.
void press(uint8_t mask) {
  nvl::input::clear();
  for (int k = 0; k < 5; ++k) fuzz_key(keys[k], mask & (1 << k));
}

void draw_frame(reader& in) {
  video::clear();
  if (phaser._entity)
    world->draw(phaser._map.get(), &phaser._entities);
  else
    world->draw(world->_map.get(), &world->_entities);
  // An item the editor would hold, hatched where it meets the room's items.
  if (meta._items.empty()) return;
  housing_item& held = meta._items[in.byte() % meta._items.size()];
  held.update(1);
  held.freedraw_collision(in.byte() - 128, in.byte() - 128, held._bounds._x, held._bounds._y, held._bounds._x / 8,
                          held._bounds._y / 8, meta.get_meta_struct_collision(held), &meta._surface);
  video::draw_overlay_surface(*video::_color_surface, *video::_post_fx_mask_surface, *video::_post_fx_color_surface);
}

// Back outdoors, the player alone on the map, the room and the queue empty.
void reset() {
  events.clear();
  clear_phaser();
  meta = _meta_();
  housing_items.clear();
  world->_map = outdoors;
  world->_entities = {own};
  player->_entity = own;
  outgoing_packet().clear();
  nvl::input::clear();
  nvl::input::_keys_held.clear();
  nvl::input::clear_dpad();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Cut texts and missing pictures print a line each, for every input.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  if (!start_fuzz_world("glimmerkin_fuzz_housing")) return 1;
  tcp_dispatch::init_dataset_ptrs();
  housing_content::init_housing_items();
  connect_housing_hooks();
  static _core_controller_ the_core;
  core_controller = &the_core;
  outdoors = world->_map;
  outdoors->_id = 1;
  own = world->add_entity(1, 203, "player", 64, 48);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  const uint8_t flags = in.byte();
  if (flags & 1) {
    // The hostile scenario: no entity for the player.
    world->_entities.clear();
    player->_entity.reset();
  }
  std::string bytes;
  append_message(bytes, in, 7);
  append_message(bytes, in, 2);
  receive(bytes);
  // World event 13 and the passage report, as the event player plays them.
  core_controller->event_loop(1);
  const int steps = 1 + flags / 2 % max_steps;
  for (int step = 0; step < steps; ++step) {
    press(in.byte());
    ::input();
    update_world_step(1);
  }
  draw_frame(in);
  reset();
  return 0;
}
