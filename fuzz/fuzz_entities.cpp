// Entities take their identity, looks, operation and destination from the server: any sequence of
// those operations, on any ids, products, names, positions and mask bytes, between updates and
// draws on a small map with walls, water and a ledge, must stay within its buffers and its frame.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_world.h"
#include "game/balloon.h"
#include "game/entity_computer.h"
#include "game/entity_lookup.h"
#include "game/phaser.h"
#include "game/player.h"
#include "game/world.h"
#include "globals.h"
#include "hd_timer.h"
#include "norvane/include/map.h"
#include "video.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!ready()) return 0;
  reader in{data, size};
  int tick = 0;
  char name[24];
  for (int n = 0; in.size && n < max_operations; ++n) {
    const uint8_t op = in.byte();
    switch (op % 16) {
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
      default:
        if (entity* e = get_entity(pick_id(in)))
          if (entity* other = get_entity(pick_id(in))) e->interact(other);
        break;
    }
  }
  world->_entities.clear();
  phaser = _phaser_();
  cache._data._packet.clear();
  return 0;
}
