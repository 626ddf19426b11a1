/*
 * Turns one encrypted map file into a picture that can be drawn repeatedly. The constructor does
 * the loading: path to system path, to encrypted file name, to map, and then the source tiles are
 * built from that map. Drawing comes down to draw_layer, which hands the map and one layer to
 * those tiles.
 */
#include "game/world/tilemap_graphic.h"

#include <cstdio>

#include "game/world/map_reader.h"
#include "norvane/core/nvl_path.h"
#include "norvane/os/fault_log.h"
#include "norvane/os/storage.h"

tilemap_graphic::tilemap_graphic(const char* path) : _map(std::make_unique<map>()) {
  char joined[nvl::path::capacity], file[nvl::path::capacity];
  // An empty name marks failure: if the copy fails, nothing fills it and the test below stops
  // before opening a file.
  file[0] = 0;
  if (nvl::path::copy(joined, system_storage::make_system_path(system_storage::get_program_directory(),
                                                               path ? path : "")) >= 0)
    nvl::path::encrypt_path(file, joined);
  if (!file[0] || open_xor_map(_map.get(), file) != 0) {
    std::printf("ERROR\terror update_intermission stuff.");
    log_app_event(DEBUG, RESOURCE_MANAGER, 0, 0, "Map graphic %s cannot be read\n", path ? path : "");
    return;
  }
  make_source_tiles();
}

void tilemap_graphic::make_source_tiles() { _source_tiles.build(_map.get()); }

__nvn_rect<int> tilemap_graphic::window() const { return {0, 0, 32, 32}; }

void tilemap_graphic::draw(int, int) const {
  draw_layer(0, window(), 0, 0, 0);
  draw_layer(1, window(), 0, 0, 0);
}

void tilemap_graphic::draw_1(int x, int y) const { draw_layer(0, window(), x, y, 0); }

void tilemap_graphic::draw_2(int x, int y) const { draw_layer(1, window(), x, y, 0); }

void tilemap_graphic::draw_layer(int layer, __nvn_rect<int> window, int x, int y, int kind) const {
  if (layer == 1 && !_map->has_second_layer()) return;
  _source_tiles.draw_layer(_map.get(), layer, window, x, y, kind);
}
