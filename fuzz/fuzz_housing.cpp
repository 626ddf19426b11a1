// Arbitrary bytes as the room's level data (13,7) and furniture list (13,2) through the receive
// table, then the room's order carried out by the event player and the frame loop, and world frames with fuzzed keys over the
// room, the last one drawn, the held item's hatch among it. The keys go to the player, to the room
// editor through the frame loop, or to the housing menu that hands them to its editor: placing,
// picking up, dropping, growing, recolouring, cycling, deleting and toggling. Furniture beyond what
// one field holds may be added, so lists of any length reach the editor and the menu. An input may
// also leave the player without an entity, as a hostile server can.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "program/frame_loop.h"
#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_world.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/house/housing.h"
#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "game/net/exchange.h"
#include "game/messages/receive_table.h"
#include "game/world/level.h"
#include "game/world/phaser.h"
#include "gui/menus/meta_menu.h"
#include "norvane/core/packet.h"
#include "platform/globals.h"

// Handing freed pages back to the system stalled whole inputs for seconds on a loaded machine; the
// run's memory stays bounded by its limit either way.
extern "C" const char* __asan_default_options() { return "allocator_release_to_os_interval_ms=-1"; }

namespace {

constexpr int max_steps = 8;
constexpr int max_long_steps = 64;
constexpr int max_extra_items = 64;
constexpr SDL_Scancode keys[] = {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT,   SDL_SCANCODE_RIGHT,
                                 SDL_SCANCODE_X,  SDL_SCANCODE_Z,    SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_9,
                                 SDL_SCANCODE_0,  SDL_SCANCODE_D,    SDL_SCANCODE_ESCAPE};
constexpr int key_count = sizeof keys / sizeof keys[0];
// Input flags after the hostile bit and the step count.
constexpr uint8_t long_run = 0x10, through_menu = 0x20, editor_first = 0x40, long_list = 0x80;
std::unique_ptr<_housing_> editor;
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
  cache._logged_in = true;  // the server's messages come in a session
  if (count > 1) tcp_dispatch::handle_packets(fields, count);
  free_packet(fields, count);
}

// This frame's keys from two bytes: bit k holds key k down, the others up.
void press(reader& in) {
  const int mask = in.byte() | in.byte() << 8;
  nvl::input::clear();
  for (int k = 0; k < key_count; ++k) fuzz_key(keys[k], mask & (1 << k));
}

// Furniture of any template, size and temporary id, stored or placed, past what one field carries.
void add_items(reader& in) {
  const int n = in.byte() % (max_extra_items + 1);
  for (int i = 0; i < n; ++i) {
    const int temp_id = static_cast<signed char>(in.byte());
    const int id = in.byte() % 32, equipped = in.byte() % 3;
    const int x = in.byte(), y = in.byte(), w = in.byte(), h = in.byte();
    meta._items.emplace_back(temp_id, id, equipped, x, y, w, h);
  }
}

void draw_frame(reader& in, meta_menu& menu) {
  video::clear();
  if (phaser._entity)
    world->draw(phaser._map.get(), &phaser._entities);
  else
    world->draw(world->_map.get(), &world->_entities);
  if (editor->running()) editor->draw(in.byte() % 9 - 4, in.byte() % 9 - 4);
  if (menu._running) menu.draw();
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
  *editor = _housing_();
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
  editor = std::make_unique<_housing_>();
  housing = editor.get();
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
  // The room's order and its passage report, as the event player plays them.
  core_controller->event_loop(1);
  if (flags & long_list) add_items(in);
  meta_menu menu(nullptr, editor.get());
  if (!(flags & through_menu)) menu.exit();
  if (flags & editor_first) editor->start();
  const int steps = flags & long_run ? 1 + in.byte() % max_long_steps : 1 + flags / 2 % max_steps;
  for (int step = 0; step < steps; ++step) {
    press(in);
    if (menu._running)
      menu.input();
    else
      ::input();
    update_world_step(1);
  }
  draw_frame(in, menu);
  reset();
  return 0;
}
