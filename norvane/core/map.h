#pragma once
#include <vector>

#include "norvane/file_formats/tileset.h"
#include "norvane/core/geometry.h"
#include "norvane/core/map_elements.h"

// Map-wide tile id: 0 is an empty cell; ids count from 1 across the map's tilesets in list order.
struct gid {
  int _id = 0;
};

constexpr int map_max_rects = 4000;
constexpr int map_max_points = 400;
constexpr int map_max_entities = 400;

// A grid of 8 x 8 tiles in one or two layers, the tilesets it names and its elements. The map owns
// its layers, lists and elements and holds one reference on each of its tilesets.
class map {
 public:
  int _id = 0;
  char _name[260] = "untitled";
  char _path[260] = "tilemap/";
  char _version = 1;
  char _mask = 1;                      // bit 0x4: a second tile layer
  gid** _layers[2] = {};               // _w columns of _h gids, indexed [x][y]
  int _w = 0;
  int _h = 0;
  tileset** _tilesets = nullptr;
  int _tileset_size = 0;
  std::vector<int> _first_gids;  // the id of each tileset's first tile, in list order (init_gids)
  tile_graphic** _tile_graphics = nullptr;  // by gid; borrowed from the tilesets
  int tile_graphic_size = 0;
  int _gid_size = 1;
  element* _rects[map_max_rects] = {};
  int _rect_size = 0;
  element* _points[map_max_points] = {};
  int _point_size = 0;
  element* _entities[map_max_entities] = {};
  int _entity_size = 0;

  map() = default;
  ~map();
  map(const map&) = delete;
  map& operator=(const map&) = delete;

  bool has_second_layer() const { return (_mask & 0x4) != 0; }
};

namespace nvl {

// Size codes: one byte 10a + b standing for a map of 10a^2 x 10b^2 tiles.
struct sz {
  static bool sztoi(int* w, int* h, char code);
  static void itosz(char* out, int w, int h);
  static unsigned char increment_sz(char* code, int dw, int dh);
};

struct nvq {
  static void alloc_tiles(gid**& t, int w, int h);
  static void dealloc_tiles(gid**& t, int w, int h);
  static void clear_gids(gid**& t, int x, int y, int x_end, int y_end);
  static int set_tile_gid(gid* cell, int id);
  static int add_tileset(map* m, const char* file, int w, int h);
  // The tileset of a map-wide id, the ids numbered across the list in order as init_gids does.
  static tileset* get_tileset(tileset** list, int n, int id);
  static int get_tileset_pos(tileset** list, int n, int id);
  // The id of the first tile of the tileset at pos.
  static int first_gid(tileset** list, int pos);
  static void init_gids(map* m);
  static int delete_tileset(map* m, int pos);
  static void dealloc_tilesets(tileset**& list, int* n);
  static void alphabetize_tilesets(map* m);
  static void realloc_tiles(map* m, int anchor, int w, int h);
  static element* add_element(map* m, int id, int prod, const char* text, __nvn_rect<int> rect);
  static void clear_elements(element** list, int* n);
  static int order_elements_numerically(element** list, int n);
  static void clear_map(map* m);
};

}  // namespace nvl

// Rebuilds the gid-to-graphic list for gid_size ids.
void set_tile_graphic(tile_graphic**& list, int& size, tileset** tilesets, int n, int gid_size);
// Swaps the tilesets at pos and pos + 1 and renumbers the layers to match.
void increment_tileset_pos(map* m, int pos);
void swap_tile_gids(gid* cell, int a, int a_size, int b_size);
// Copies a block of dst_rect's size from src at src_rect's position to dst at dst_rect's.
void xfr_gids(gid**& dst, gid**& src, __nvn_rect<int> dst_rect, __nvn_rect<int> src_rect);
