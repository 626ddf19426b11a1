// Arbitrary bytes as the map file of a level, then the whole level change onto it: reading and
// deciphering, source tiles, the player on the grid, the door test, palette, camera and music.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_short_quarantine.h"
#include "fuzz/fuzz_world.h"
#include "game/events/event_packer.h"
#include "game/world/map_reader.h"
#include "norvane/file_formats/ciphers.h"
#include "norvane/file_formats/nvq_file.h"
#include "norvane/core/map.h"
#include "norvane/core/nvl_path.h"
#include "shared/map_profile.h"

namespace {

constexpr int level = 3;
constexpr int max_cells = 90 * 90, max_tilesets = 1, max_tiles = 64;
char level_file[nvl::path::capacity];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  // Every input is written to the level file and read back: on a memory file system where there is one.
  if (std::filesystem::is_directory("/dev/shm")) SDL_setenv("TMPDIR", "/dev/shm", 1);
  // Parallel workers each write their level file: a folder of their own keeps them apart.
  static const std::string folder = "fuzz_level_change_" + std::to_string(std::random_device{}());
  if (!start_fuzz_world(folder.c_str())) return 1;
  std::atexit([] { std::filesystem::remove_all(std::filesystem::temp_directory_path() / folder); });
  maps_folder_file(level_file, shared::get_map(level)->_filepath, ".nvq");
  std::filesystem::create_directories(std::filesystem::path(level_file).parent_path());
  world->add_entity(1, 203, "player", 37, 70);
  player->_entity = world->_entities.front();
  world->add_entity(2, 12, "ed", 32, 64);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= static_cast<size_t>(nvl::nvq_buffer_size)) return 0;
  // Large grids and many tile sets walk the same code as small ones, only slower: every tile image
  // takes its zeroed read buffer and, missing, a blank sheet cut into its tiles, and every cell gets a
  // source tile. One small set and a modest grid keep the search at the level change rather than in
  // the allocator; tile sets themselves are fuzz_world_map's and fuzz_image's work.
  int w = 0, h = 0;
  if (size >= 2 && nvl::sz::sztoi(&w, &h, static_cast<char>(data[1])) && w * h > max_cells) return 0;
  {
    map probe;
    nvl::nvq_file::read_nvq_file(&probe, reinterpret_cast<const char*>(data), static_cast<int>(size), "tilemap/probe.nvq");
    if (probe._tileset_size > max_tilesets) return 0;
    int tiles = 0;
    for (int i = 0; i < probe._tileset_size; ++i) tiles += probe._tilesets[i]->_w * probe._tilesets[i]->_h;
    if (tiles > max_tiles) return 0;
  }
  std::vector<char> bytes(data, data + size);
  // The file holds the bytes enciphered, so the loader reads exactly these.
  advanced_xor_encrypt_decrypt(bytes.data(), static_cast<int>(bytes.size()));
  std::ofstream(level_file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (world->_map) world->_map->_id = 0;
  world->load_map_and_init_player(level);
  events.clear();
  return 0;
}
