// Entities take their identity, looks, operation and destination from the server: any sequence of
// those operations, on any ids, products, names, positions and mask bytes, between updates and
// draws on a small map with walls, water and a ledge, must stay within its buffers and its frame.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "fuzz/fuzz_reader.h"
#include "content/anim_content.h"
#include "game/balloon.h"
#include "game/entity_computer.h"
#include "game/entity_lookup.h"
#include "game/phaser.h"
#include "game/player.h"
#include "game/world.h"
#include "globals.h"
#include "hd_timer.h"
#include "norvane/include/map.h"
#include "norvane/os/storage.h"
#include "video.h"

namespace {

// The picture every missing image falls back to: six frames of 16 x 16 in all four slots.
void write_fallback_image(const std::filesystem::path& base) {
  std::vector<char> bytes = {96, 16};
  for (int i = 0; i < 96 * 16; ++i) bytes.push_back(static_cast<char>(1 + i % 4));
  std::filesystem::create_directories(base);
  std::ofstream(base / "error.bmp", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool ready() {
  static bool done = [] {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "glimmerkin_fuzz_entities";
    write_fallback_image(folder / "base");
    system_storage::establish_program_filepath((folder / "glimmerkin").c_str());
    system_storage::set_content_filepath("base/");
    cache._pixel_size = 1;
    video::init_video();
    anim_content::init_animations();
    static _world_ the_world;
    static _player_ the_player;
    world = &the_world;
    player = &the_player;
    world->_map = std::make_unique<map>();
    map* m = world->_map.get();
    m->_w = m->_h = 20;
    nvl::nvq::add_element(m, 1, 2, "", {48, 48, 16, 16});
    nvl::nvq::add_element(m, 2, 4, "", {80, 0, 32, 64});
    nvl::nvq::add_element(m, 3, 7, "d", {16, 64, 32, 16});
    return video::_color_surface != nullptr;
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
  while (in.size) {
    const uint8_t op = in.byte();
    switch (op % 16) {
      case 0: {
        const int usci = in.byte() < 128 ? static_cast<int8_t>(in.byte()) : in.word();
        const int prod = in.word();
        read_name(in, name);
        const int x = in.word(), y = in.word();
        add_entity_from_server(usci, prod, name, x, y);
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
        if (entity* e = get_entity(pick_id(in))) {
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
