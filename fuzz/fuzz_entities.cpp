// Entities take their identity, looks, operation and destination from the server: any sequence of
// those operations, on any ids, products, names, positions and mask bytes, between updates and
// draws on a small map with walls, water, a ledge and a zone, must stay within its buffers and its
// frame; so must world steps with the player's keys, world draws at any camera position, the
// world's clock, palette, ping and spawner operations, and the activities: sleep on any bed (which
// may leave the world mid-sleep), fishing, the bug net, ledge jumps, following, the level-up show,
// worn items and fruit-tree values.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_world.h"
#include "game/entities/balloon.h"
#include "game/world/camera.h"
#include "game/entities/entity_computer.h"
#include "game/entities/entity_lookup.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/world/phaser.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "norvane/hd_timer.h"
#include "platform/input.h"
#include "norvane/core/map.h"
#include "platform/video.h"

namespace {

// Each input's cost stays small and flat: a map holds a few dozen entities, and longer inputs only
// repeat what shorter ones reach.
constexpr size_t max_listed = 24, max_copies = 8;
constexpr int max_operations = 256;

bool ready() {
  static bool done = [] {
    if (!start_fuzz_world("glimmerkin_fuzz_entities")) return false;
    map* m = world->_map.get();
    nvl::nvq::add_element(m, 1, 2, "", {48, 48, 16, 16});
    nvl::nvq::add_element(m, 2, 4, "", {80, 0, 32, 64});
    nvl::nvq::add_element(m, 3, 7, "d", {16, 64, 32, 16});
    nvl::nvq::add_element(m, 4, 1, "", {0, 0, 96, 80});
    nvl::nvq::alloc_tiles(m->_layers[0], m->_w, m->_h);
    nvl::nvq::alloc_tiles(m->_layers[1], m->_w, m->_h);
    m->_mask = 5;
    loaded_source_tiles.build(m);
    return true;
  }();
  return done;
}

// An id of a listed entity most of the time, any id otherwise.
int pick_id(reader& in) {
  const uint8_t b = in.byte();
  if (b < 200 && !world->_entities.empty()) return world->_entities[b % world->_entities.size()]->_usci;
  return in.word();
}

void read_name(reader& in, char (&name)[24]) {
  const int n = in.byte() % sizeof name;
  for (int i = 0; i < n; ++i) name[i] = static_cast<char>(in.byte());
  name[n] = 0;
}

entity_list all_entities() {
  entity_list all = world->_entities;
  all.insert(all.end(), phaser._entities.begin(), phaser._entities.end());
  return all;
}

void update_all(reader& in, int& tick) {
  const int frames = 1 + in.byte() % 4;
  hd_timer::_ms = tick++;
  hd_timer().update_syncronizer(0);
  for (const std::shared_ptr<entity>& e : all_entities()) e->update(world->_map.get(), frames);
}

void draw_all(reader& in) {
  const int x = static_cast<int8_t>(in.byte()), y = static_cast<int8_t>(in.byte());
  for (const std::shared_ptr<entity>& e : all_entities()) {
    e->draw(x, y);
    e->draw_bottom_half(x, y);
    e->draw_upper_half(x, y);
    if (e->_balloon) e->_balloon->draw(x, y);
  }
}

// The player's keys for one frame, then one world step over the world's own list (in the frame
// loop's order: world, camera).
void world_step(reader& in, int& tick) {
  static const SDL_Scancode keys[] = {SDL_SCANCODE_X, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_RIGHT,
                                      SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP};
  const uint8_t pressed = in.byte(), held = in.byte();
  nvl::input::clear();
  for (int k = 0; k < 7; ++k) {
    if (pressed & (1 << k)) nvl::input::_keys_down[keys[k]] = true;
    nvl::input::_keys_held[keys[k]] = (held >> k) & 1;
  }
  nvl::input::update_dpad();
  player->_quick_access_item = static_cast<char>(in.byte() % 4);
  hd_timer::_ms = tick++;
  hd_timer().update_syncronizer(0);
  player->input();
  world->update(world->_map.get(), &world->_entities, 1);
  camera.init_mode(2 + in.byte() % 3);
  camera.update(player->_entity.get(), 1);
}

void world_draw(reader& in) {
  camera.set_pos(in.word(), in.word());
  world->draw(world->_map.get(), in.byte() & 1 ? &world->_entities : &phaser._entities);
}

// The clock, the palette, the ping protocol, the spawner, the pet and the player's own entity.
void world_rules(reader& in) {
  switch (in.byte() % 8) {
    case 0: {
      ymdhm clock;
      for (unsigned char& b : clock._ymdhm) b = in.byte();
      world->set_clock(clock);
      break;
    }
    case 1: world->set_palettee(in.byte()); break;
    case 2: world->color_swap(in.byte()); break;
    case 3: world->set_darken(in.byte() % 8); break;
    case 4:
      world->unping();
      for (const std::shared_ptr<entity>& e : world->_entities)
        if (in.byte() & 1) e->ping();
      world->remove_unpinged();
      break;
    case 5:
      world->_cannon_ball = true;
      world->_cannon_ball_pos = {in.word(), in.word()};
      for (int n = in.byte() % 4 * 200; n > 0 && world->_entities.size() < max_listed; --n) world->update_cannonball(1);
      break;
    case 6: cache._data._pet_temp_id = pick_id(in); break;
    default:
      if (entity* e = get_entity(pick_id(in))) {
        player->_entity = e->shared_from_this();
        e->_mask[2] |= entity::M2_LOCAL;
      } else {
        player->_entity.reset();
      }
      break;
  }
}

// What commands, menus and the server hand an entity besides its looks and walk.
void activity(reader& in) {
  const int id = pick_id(in);
  const nvn_dir dir(static_cast<char>(in.byte()));
  switch (in.byte() % 10) {
    case 0: entity_sleep(id); break;
    case 1:
      if (entity* e = get_entity(id))
        if (entity* bed = get_entity(pick_id(in))) e->start_sleep(bed);
      break;
    case 2: entity_use_fishing_rod(id, dir); break;
    case 3: entity_use_bug_net(id, dir); break;
    case 4: entity_jump_ledge(id, dir); break;
    case 5: set_entity_master(id, pick_id(in)); break;
    case 6: release_entity_slave(id); break;
    case 7: entity_level_up(id, in.byte() | in.byte() << 8); break;
    case 8:
      if (entity* e = get_entity(id)) e->set_wear(static_cast<char>(in.byte()));
      break;
    default:
      if (entity* e = get_entity(id)) e->special(static_cast<char>(in.byte()));
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!ready()) return 0;
  reader in{data, size};
  int tick = 0;
  char name[24];
  for (int n = 0; in.size && n < max_operations; ++n) {
    const uint8_t op = in.byte();
    switch (op % 21) {
      case 0: {
        const int usci = in.byte() < 128 ? static_cast<int8_t>(in.byte()) : in.word();
        const int prod = in.word();
        read_name(in, name);
        const int x = in.word(), y = in.word();
        if (world->_entities.size() < max_listed) add_entity_from_server(usci, prod, name, x, y);
        break;
      }
      case 1: {
        const int id = pick_id(in);
        const int x = in.word(), y = in.word();
        if (entity* e = get_entity(id)) e->set_dest_coord(x, y);
        break;
      }
      case 2: set_entity_opr(pick_id(in), static_cast<char>(in.byte())); break;
      case 3: set_entity_expr(pick_id(in), static_cast<char>(in.byte())); break;
      case 4:
        if (entity* e = get_entity(pick_id(in))) e->set_svr_dir(static_cast<char>(in.byte()));
        break;
      case 5:
        if (entity* e = get_entity(pick_id(in))) e->set_comm_mask(static_cast<char>(in.byte()));
        break;
      case 6:
        if (entity* e = get_entity(pick_id(in))) e->set_friend_code(in.word());
        break;
      case 7:
        if (entity* e = get_entity(pick_id(in))) {
          read_name(in, name);
          e->set_name(name);
        }
        break;
      case 8: {
        const int id = pick_id(in);
        unsigned short colors[4];
        for (unsigned short& c : colors) c = static_cast<unsigned short>(in.byte() | in.byte() << 8);
        set_entity_color(id, colors);
        break;
      }
      case 9: erase_entity(pick_id(in)); break;
      case 10: {
        const int id = pick_id(in);
        const int index = in.byte() < 200 ? in.byte() % 8 : in.word();
        set_entity_mask(id, index, static_cast<char>(in.byte()));
        break;
      }
      case 11:
      case 12: update_all(in, tick); break;
      case 13: draw_all(in); break;
      case 14:
        // The entryway snapshot's copies share the originals' attachments.
        if (entity* e = get_entity(pick_id(in)); e && phaser._entities.size() < max_copies) {
          auto copy = std::make_shared<entity_computer>();
          static_cast<entity&>(*copy) = *e;
          phaser._entities.push_back(copy);
        }
        break;
      case 15:
        if (entity* e = get_entity(pick_id(in)))
          if (entity* other = get_entity(pick_id(in))) e->interact(other);
        break;
      case 16: world_step(in, tick); break;
      case 17: world_draw(in); break;
      case 18: world_rules(in); break;
      case 19: activity(in); break;
      default: {
        const int x = in.byte() % 20, y = in.byte() % 20;
        world->_map->_layers[in.byte() & 1][x][y]._id = in.byte() % 4;
        break;
      }
    }
  }
  world->_entities.clear();
  phaser = _phaser_();
  player->_entity.reset();
  cache._data._packet.clear();
  events.clear();
  world_effects& fx = world->_world_effects;
  fx.clear();
  for (grass_burst& dust : fx._back) dust._effect.free_me();
  for (video_effect& particle : fx._other) particle.free_me();
  fx._back.clear();
  fx._other.clear();
  cache._data._pet_temp_id = 0;
  world->_cannon_ball = false;
  world->_cannon_ball_timer = 0;
  world->_cannon_ball_id = -1;
  world->_clock = ymdhm();
  camera = _camera_();
  for (int layer = 0; layer < 2; ++layer)
    for (int x = 0; x < 20; ++x)
      for (int y = 0; y < 20; ++y) world->_map->_layers[layer][x][y]._id = 0;
  return 0;
}
