/*
 * Holds the fixed table of levels and turns a row into a profile the first time its map is asked
 * for. Later requests return the same object, so a pointer handed out stays valid and a change
 * made through it is seen by others.
 */
#include "shared/map_profile.h"

#include <memory>

namespace {

constexpr int map_slots = 40;
constexpr int last_map = 16;

std::unique_ptr<map_profile> maps[map_slots];

map_profile* init_map_struct(int id, const char* path, int palette, int soundtrack, int camera_mode, int x, int y) {
  // The parameters put the palette before the soundtrack, but map_profile declares it after the
  // camera mode, so the order changes here.
  maps[id] = std::make_unique<map_profile>(map_profile{id, path, soundtrack, camera_mode, palette, x, y});
  return maps[id].get();
}

map_profile* build_map(int id) {
  struct row {
    const char* file;
    int palette;
    int music;
    int camera_mode;
  };
  // The id is the index, so row 0 is filler that get_map never requests. Map 5 gives the box truck
  // with palette 14, music 0 and camera mode 2.
  static constexpr row rows[last_map + 1] = {
      {nullptr, 0, 0, 0},
      {"green.nvq", 5, 8, 4},
      {"green_border_station.nvq", 38, 0, 2},
      {"green_cowslip_resthome_f1.nvq", 13, 5, 2},
      {"green_cowslip_resthome_f2.nvq", 13, 5, 2},
      {"green_cowslip_box_truck.nvq", 14, 0, 2},
      {"green_cowslip_tovreks_house.nvq", 13, 5, 2},
      {"green_cowslip_ilsanes_house.nvq", 13, 5, 2},
      {"green_cowslip_varnels_house.nvq", 13, 5, 2},
      {"green_cowslip_varnels_lab.nvq", 13, 7, 4},
      {"green_oakridge_mart.nvq", 35, 0, 2},
      {"green_oakridge_school.nvq", 36, 0, 4},
      {"green_oakridge_classroom_1.nvq", 39, 0, 2},
      {"green_oakridge_classroom_2.nvq", 39, 0, 2},
      {"green_oakridge_resthome_f1.nvq", 37, 0, 2},
      {"green_oakridge_resthome_f2.nvq", 37, 0, 2},
      {"green_oakridge_dorvik_house.nvq", 37, 0, 2},
  };
  const row& r = rows[id];
  return init_map_struct(id, r.file, r.palette, r.music, r.camera_mode, 0, 0);
}

}  // namespace

namespace shared {

map_profile* get_map(int id) {
  if (id < 1 || id > last_map) return nullptr;
  if (!maps[id]) build_map(id);
  return maps[id].get();
}

}  // namespace shared
