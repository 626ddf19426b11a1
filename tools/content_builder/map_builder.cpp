#include "tools/content_builder/map_builder.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "norvane/file_formats/nvq_file.h"
#include "norvane/core/map.h"
#include "shared/map_profile.h"
#include "tools/content_builder/canvas.h"

namespace {

constexpr int tile = 8;
constexpr int cell = 16;

// A tile-set image being drawn: tiles of 8 x 8 pixels whose values are location-palette indexes.
struct tile_sheet {
  std::string file;  // the name the map gives, relative to the maps folder
  canvas pixels;
  tile_sheet(std::string f, int columns, int rows) : file(std::move(f)), pixels(columns * tile, rows * tile, 0) {}
  int columns() const { return pixels._w / tile; }
  int rows() const { return pixels._h / tile; }
  // Paints tile n: f(x, y) gives the index of each of its pixels.
  void paint(int n, const std::function<unsigned char(int, int)>& f) {
    const int ox = n % columns() * tile, oy = n / columns() * tile;
    for (int y = 0; y < tile; ++y)
      for (int x = 0; x < tile; ++x) pixels.set(ox + x, oy + y, f(x, y));
  }
};

// One map being made, with its tile sets in order; gid() numbers tiles as the map file does.
struct map_maker {
  map m;
  std::vector<tile_sheet> sheets;
  int next_id = 1;

  map_maker(int w, int h, bool two_layers) {
    m._w = w;
    m._h = h;
    m._mask = two_layers ? 5 : 1;
    nvl::nvq::alloc_tiles(m._layers[0], w, h);
    if (two_layers) nvl::nvq::alloc_tiles(m._layers[1], w, h);
  }

  int add_sheet(tile_sheet sheet) {
    nvl::nvq::add_tileset(&m, sheet.file.c_str(), sheet.columns(), sheet.rows());
    sheets.push_back(std::move(sheet));
    return static_cast<int>(sheets.size()) - 1;
  }

  int gid(int sheet, int n) const {
    int first = 1;
    for (int i = 0; i < sheet; ++i) first += sheets[i].columns() * sheets[i].rows();
    return first + n;
  }

  void put(int layer, int tx, int ty, int id) {
    if (tx >= 0 && ty >= 0 && tx < m._w && ty < m._h) m._layers[layer][tx][ty]._id = id;
  }

  void fill(int layer, int tx, int ty, int tw, int th, int id) {
    for (int y = ty; y < ty + th; ++y)
      for (int x = tx; x < tx + tw; ++x) put(layer, x, y, id);
  }

  void element(int prod, const char* text, int x, int y, int w, int h) {
    nvl::nvq::add_element(&m, next_id++, prod, text, __nvn_rect<int>(x, y, w, h));
  }

  // Writes the tile-set images and the map file.
  void write(content_set& out, const std::string& logical) {
    for (const tile_sheet& s : sheets) out.add("tilemap/" + s.file, content_kind::image, s.pixels.qif());
    std::vector<char> bytes;
    if (nvl::nvq_file::serialize_nvq(&m, 0, bytes) != 0) {
      std::fprintf(stderr, "ERROR\tcontent_builder: map %s cannot be stored\n", logical.c_str());
      ++out._errors;
      return;
    }
    out.add(logical, content_kind::map, std::move(bytes));
  }
};

unsigned char pick(int x, int y, int seed) {
  return static_cast<unsigned char>(((x * 7 + y * 13 + seed * 5) * 2654435761u) >> 29);
}

// Map element products.
constexpr int zone = 1, collision = 2, water = 4, ice_rect = 6, ledge = 7, event = 9, entryway = 12, point = 11;

// Outdoor tiles (world ramps: gray 0..3, greens 7..9, blues 10..12, browns 4..6, reds 13..15).
enum outdoor_tile { grass, flowers, path, tree, roof, wall, door, ledge_tile, window, sand };
// The props' pictures follow from the sheet's third row, four quarter tiles each: radio, board, map,
// recycler, and the elevator's doors.
constexpr int first_prop_tile = 16, prop_pictures = 4, elevator_picture = 4;

// A prop's 16 x 16 picture in a grey cabinet: the radio's grille and knob, the board's notes, the map's
// land in its sea, the recycler's bin with its arrows, the elevator's two doors under its lamp.
unsigned char prop_pixel(int prop, int x, int y) {
  if (x == 0 || x == 15 || y == 0 || y == 15) return 3;
  switch (prop) {
    case 0:
      if (x >= 2 && x <= 8 && y >= 3 && y <= 12) return (x + y) % 2 ? 3 : 1;
      return (x - 11) * (x - 11) + (y - 8) * (y - 8) <= 5 ? 14 : 5;
    case 1:
      if (x < 2 || x > 13 || y < 2 || y > 13) return 5;
      return (y % 3 == 1 && x > 3 && x < 12) ? 3 : 0;
    case 2: {
      const int dx = x - 7, dy = y - 8;
      return dx * dx + 2 * dy * dy <= 20 ? (dx + dy == 0 ? 4 : 8) : 11;
    }
    case elevator_picture:
      if (y < 4) return x >= 6 && x <= 9 && y >= 1 && y <= 2 ? 14 : 3;
      return x == 7 || x == 8 ? 3 : 0;
    default:
      if (y < 3) return 1;
      if ((y == 6 || y == 11) && x > 3 && x < 12) return 0;
      return (x == 4 || x == 11) && y > 5 && y < 12 ? 0 : 7;
  }
}

tile_sheet outdoor_ground(const std::string& folder) {
  tile_sheet s(folder + "/ground.bmp", 8, 5);
  s.paint(grass, [](int x, int y) -> unsigned char { return (x * 3 + y * 5) % 11 == 0 ? 9 : 8; });
  s.paint(flowers, [](int x, int y) -> unsigned char {
    if ((x == 2 && y == 2) || (x == 5 && y == 5)) return 13;
    return (x == 2 && (y == 1 || y == 3)) || (x == 5 && (y == 4 || y == 6)) ? 14 : 8;
  });
  s.paint(path, [](int x, int y) -> unsigned char { return (x + 2 * y) % 7 == 0 ? 6 : 5; });
  s.paint(tree, [](int x, int y) -> unsigned char {
    const int dx = x - 3, dy = y - 3;
    if (dx * dx + dy * dy <= 10) return (dx + dy) < 0 ? 7 : 9;
    return y >= 6 && (x == 3 || x == 4) ? 3 : 8;
  });
  s.paint(roof, [](int, int y) -> unsigned char { return y % 3 == 2 ? 3 : 13 + (y % 3); });
  s.paint(wall, [](int x, int y) -> unsigned char { return y % 4 == 3 || (x + (y / 4) * 4) % 8 == 0 ? 2 : 1; });
  s.paint(door,
          [](int x, int y) -> unsigned char { return x == 0 || x == 7 || y == 0 ? 2 : (x == 5 && y == 4 ? 1 : 3); });
  s.paint(ledge_tile, [](int, int y) -> unsigned char { return y >= 5 ? (y == 5 ? 3 : 9) : 8; });
  s.paint(window, [](int x, int y) -> unsigned char {
    if (x >= 2 && x <= 5 && y >= 2 && y <= 5) return x == 3 || y == 3 ? 2 : 11;
    return 1;
  });
  s.paint(sand, [](int x, int y) -> unsigned char { return (x * 5 + y * 3) % 9 == 0 ? 6 : 4; });
  for (int prop = 0; prop <= elevator_picture; ++prop)
    for (int q = 0; q < 4; ++q)
      s.paint(first_prop_tile + prop * 4 + q,
              [=](int x, int y) { return prop_pixel(prop, q % 2 * tile + x, q / 2 * tile + y); });
  return s;
}

// Four frames of water, one a column, as the animated water tiles step through them.
tile_sheet outdoor_water(const std::string& folder) {
  tile_sheet s(folder + "/seawater.bmp", 4, 1);
  for (int f = 0; f < 4; ++f)
    s.paint(f,
            [f](int x, int y) -> unsigned char { return (x + f * 2) % 8 < 3 && y % 4 == 1 ? 12 : 10 + (y % 4 == 2); });
  return s;
}

tile_sheet outdoor_tall_grass(const std::string& folder) {
  tile_sheet s(folder + "/tall_grass_1.bmp", 1, 1);
  s.paint(0, [](int x, int y) -> unsigned char {
    const int blade = (x + (y > 3 ? 2 : 0)) % 4;
    return blade == 0 ? 3 : blade == 1 ? 9 : 8;
  });
  return s;
}

// Animated patches. Each set lays its frames out in the columns its rule steps through: the water
// column two columns apart from its left or right half, the fountain two apart from its own column,
// the flowers and the sparkle one apart.
tile_sheet outdoor_water_column(const std::string& folder) {
  tile_sheet s(folder + "/water_column.bmp", 8, 2);
  for (int frame = 0; frame < 4; ++frame)
    for (int half = 0; half < 2; ++half)
      for (int row = 0; row < 2; ++row)
        s.paint(row * 8 + frame * 2 + half, [=](int x, int y) -> unsigned char {
          const int fall = (y + row * 8 + 8 - frame * 2) % 8;  // streaks move down a frame at a time
          if ((half == 0 && x == 0) || (half == 1 && x == 7)) return 3;
          return (x + half * 8) % 5 == 1 && fall < 3 ? 12 : 10 + (fall == 4);
        });
  return s;
}

tile_sheet outdoor_fountain(const std::string& folder) {
  tile_sheet s(folder + "/fountain.bmp", 4, 2);
  for (int frame = 0; frame < 2; ++frame)
    for (int half = 0; half < 2; ++half)
      for (int row = 0; row < 2; ++row)
        s.paint(row * 4 + frame * 2 + half, [=](int x, int y) -> unsigned char {
          const int px = half * 8 + x, py = row * 8 + y;
          if (py >= 12 || px == 0 || px == 15) return 1;  // the stone basin
          const int jet = frame == 0 ? 7 : 8;
          if (py < 10 && (px == jet || px == jet - 3 + frame * 2)) return 12;
          return py > 8 ? 11 : 8;
        });
  return s;
}

tile_sheet outdoor_flowers(const std::string& folder) {
  tile_sheet s(folder + "/flower_2.bmp", 2, 1);
  for (int frame = 0; frame < 2; ++frame)
    s.paint(frame, [frame](int x, int y) -> unsigned char {
      const int cx = 3 + frame, cy = 3;
      if (x == cx && y == cy) return 15;
      if (std::abs(x - cx) + std::abs(y - cy) == 1) return 13;
      return y >= 5 && x == 3 ? 7 : 8;
    });
  return s;
}

tile_sheet outdoor_ice_sparkle(const std::string& folder) {
  tile_sheet s(folder + "/ice_sparkle.bmp", 6, 1);
  for (int frame = 0; frame < 6; ++frame)
    s.paint(frame, [frame](int x, int y) -> unsigned char {
      const int sx = 1 + frame % 3 * 2, sy = 2 + frame / 3 * 3;
      if (x == sx && y == sy) return 0;
      if ((x == sx && std::abs(y - sy) == 1) || (y == sy && std::abs(x - sx) == 1)) return 2;
      return 11;
    });
  return s;
}

// North of the spawn cell, in the first view: a water column, a fountain, a bed of flowers and a
// patch of sparkling ice.
void add_animated_patches(map_maker& mk, const std::string& folder) {
  const int column = mk.add_sheet(outdoor_water_column(folder));
  const int fountain = mk.add_sheet(outdoor_fountain(folder));
  const int flowers = mk.add_sheet(outdoor_flowers(folder));
  const int ice = mk.add_sheet(outdoor_ice_sparkle(folder));
  for (int row = 0; row < 2; ++row)
    for (int half = 0; half < 2; ++half) {
      mk.put(0, 300 + half, 180 + row, mk.gid(column, row * 8 + half));
      mk.put(0, 304 + half, 180 + row, mk.gid(fountain, row * 4 + half));
    }
  mk.fill(0, 308, 180, 4, 2, mk.gid(flowers, 0));
  mk.fill(0, 314, 180, 4, 2, mk.gid(ice, 0));
  mk.element(collision, "water column", 2400, 1440, cell, cell);
  mk.element(collision, "fountain", 2432, 1440, cell, cell);
}

// East of the spawn, past the houses: the puzzle pieces the server places, each on its ground. An
// ice patch running into a wall, a walled corridor for the ice pillar, a boulder beside a hole, a
// cart track whose first point reads '0' in fourth place, a cannon-ball track with a fence two
// cells below its end, gravel, a pool with a leaf on it and a secret door. Positions in cells.
void add_trap_yard(map_maker& mk, int ground, int sea, level_record& level) {
  constexpr int x0 = 162, y0 = 88;  // the yard's top-left cell
  const auto cell_rect = [&](int kind, const char* text, int cx, int cy, int cw, int ch) {
    mk.element(kind, text, (x0 + cx) * cell, (y0 + cy) * cell, cw * cell, ch * cell);
  };
  const auto tiles = [&](int cx, int cy, int cw, int ch, int id) {
    mk.fill(0, (x0 + cx) * 2, (y0 + cy) * 2, cw * 2, ch * 2, id);
  };
  const auto place = [&](int cx, int cy, int prod, const char* name) {
    level.traps.push_back({x0 + cx, y0 + cy, prod, name});
  };
  const auto track_point = [&](const char* text, int cx, int cy) {
    mk.element(point, text, (x0 + cx) * cell, (y0 + cy) * cell, 1, 1);
  };
  // Ice from cell 1 to 6 of row 0, the wall at 7: walking on from cell 0 slides to cell 6.
  tiles(1, 0, 6, 1, mk.gid(ground, path));
  cell_rect(ice_rect, "ice", 1, 0, 6, 1);
  tiles(7, 0, 1, 1, mk.gid(ground, wall));
  cell_rect(collision, "ice wall", 7, 0, 1, 1);
  level.ice_x = x0 + 1;
  level.ice_y = y0;
  level.ice_length = 6;
  // The corridor on row 3, walled above, below and at its end (cell 8).
  tiles(0, 2, 9, 1, mk.gid(ground, wall));
  tiles(0, 4, 9, 1, mk.gid(ground, wall));
  tiles(8, 3, 1, 1, mk.gid(ground, wall));
  cell_rect(collision, "corridor", 0, 2, 9, 1);
  cell_rect(collision, "corridor", 0, 4, 9, 1);
  cell_rect(collision, "corridor", 8, 3, 1, 1);
  place(1, 3, 63, "ice pillar");
  // The boulder and the hole beside it.
  place(1, 6, 64, "boulder");
  place(3, 6, 62, "hole");
  place(5, 6, 60, "rock");
  place(7, 6, 61, "plant");
  // The cart's track: forward from its first point, whose text has '0' in fourth place.
  tiles(0, 8, 5, 1, mk.gid(ground, path));
  tiles(4, 9, 1, 2, mk.gid(ground, path));
  track_point("t000", 0, 8);
  track_point("t1", 4, 8);
  track_point("t2", 4, 10);
  place(0, 8, 69, "cart");
  // The cannon ball's track, and the fence two cells below its end.
  tiles(7, 8, 4, 1, mk.gid(ground, path));
  track_point("c000", 7, 8);
  track_point("c1", 10, 8);
  tiles(9, 10, 3, 1, mk.gid(ground, wall));
  cell_rect(collision, "fence", 9, 10, 3, 1);
  place(7, 8, 71, "cannon ball");
  // Gravel, a pool with a leaf on its water, and the secret door.
  place(0, 12, 67, "gravel");
  place(1, 12, 67, "gravel");
  tiles(10, 0, 3, 3, mk.gid(sea, 0));
  cell_rect(water, "pool", 10, 0, 3, 3);
  place(10, 1, 68, "leaf");
  place(4, 12, 65, "secret door");
}

constexpr int step_up = 1, step_down = 2;

// North-west of the spawn, clear of the houses, the lane and the animated patches: a radio, a
// message board, a map and a recycler side by side, each with a free cell below to stand on.
void add_props(map_maker& mk, int ground, level_record& level) {
  constexpr int x0 = 144, y0 = 90;
  const level_record::prop props[] = {{x0, y0, 19, "RADIO"}, {x0 + 1, y0, 29, "BOARD"}, {x0 + 2, y0, 27, "3"},
                                      {x0 + 3, y0, 30, "RECYCLER"}};
  for (int k = 0; k < prop_pictures; ++k) {
    const level_record::prop& p = props[k];
    for (int q = 0; q < 4; ++q)
      mk.put(0, p.x * 2 + q % 2, p.y * 2 + q / 2, mk.gid(ground, first_prop_tile + k * 4 + q));
    level.props.push_back(p);
  }
}

// The elevator's doors on the cell above the spawn. The test server stands the elevator, a hidden
// entity, on the cell the manifest names for them, whatever the start.
void add_elevator_doors(map_maker& mk, int ground, level_record& level) {
  level.elevator_x = level.spawn_x;
  level.elevator_y = level.spawn_y - 1;
  for (int q = 0; q < 4; ++q)
    mk.put(0, level.elevator_x * 2 + q % 2, level.elevator_y * 2 + q / 2,
           mk.gid(ground, first_prop_tile + elevator_picture * 4 + q));
}

// The two places guards turn the player back, in cells. South-west of the pond a trail runs into a
// forest; its first row is the event rectangle "forest restricted", and the forest guard stands
// on the trail two rows further in. West of the village a road runs north to a barrier; three
// rows below it the road's width is "restricted zone", and the road guard stands beside the road
// two rows below that. Around both rectangles the guards' walks and the pushes stay on free cells.
void add_guard_posts(map_maker& mk, int ground, level_record& level) {
  const auto cells = [&](int kind, const char* text, int cx, int cy, int cw, int ch) {
    mk.element(kind, text, cx * cell, cy * cell, cw * cell, ch * cell);
  };
  const auto tiles = [&](int cx, int cy, int cw, int ch, int id) { mk.fill(0, cx * 2, cy * 2, cw * 2, ch * 2, id); };
  // The forest: trees from row 111 down to the map's edge, the trail in columns 98 to 102.
  tiles(92, 111, 6, 12, mk.gid(ground, tree));
  tiles(103, 111, 6, 12, mk.gid(ground, tree));
  tiles(98, 111, 5, 12, mk.gid(ground, path));
  cells(collision, "forest", 92, 111, 6, 12);
  cells(collision, "forest", 103, 111, 6, 12);
  cells(event, "forest restricted", 98, 111, 5, 1);
  level.cast.push_back({102, 113, 270, 0, "GUARD"});
  // The road north, from the village road at row 97 to the barrier at row 80.
  tiles(127, 78, 3, 19, mk.gid(ground, path));
  tiles(127, 97, 3, 1, mk.gid(ground, path));
  tiles(126, 80, 5, 1, mk.gid(ground, wall));
  cells(collision, "barrier", 126, 80, 5, 1);
  cells(event, "restricted zone", 127, 86, 3, 1);
  level.cast.push_back({130, 88, 280, 0, "GUARD"});
}

level_record::door add_house(map_maker& mk, int ground, int x, int y, int target, int number) {
  const int tx = x / tile, ty = y / tile;
  mk.fill(0, tx, ty, 6, 2, mk.gid(ground, roof));
  mk.fill(0, tx, ty + 2, 6, 3, mk.gid(ground, wall));
  mk.put(0, tx + 1, ty + 2, mk.gid(ground, window));
  mk.put(0, tx + 4, ty + 2, mk.gid(ground, window));
  mk.fill(0, tx + 2, ty + 3, 2, 2, mk.gid(ground, door));
  mk.fill(0, tx, ty + 5, 6, 1, mk.gid(ground, path));
  mk.element(collision, "house", x, y, 48, 24);
  mk.element(collision, "house", x, y + 24, 16, 16);
  mk.element(collision, "house", x + 32, y + 24, 16, 16);
  char text[16];
  std::snprintf(text, sizeof text, "eu%d", target);
  mk.element(entryway, text, x + 16, y + 24, cell, cell);
  return {(x + 16) / cell, (y + 24) / cell, target, number, text, step_down};
}

// Map 1: the open world, 360 x 250 tiles, a village of doors to the other levels.
void build_outdoor(content_set& out, const map_profile& p) {
  const std::string folder = "green";
  map_maker mk(360, 250, false);
  const int ground = mk.add_sheet(outdoor_ground(folder));
  const int sea = mk.add_sheet(outdoor_water(folder));
  const int tall = mk.add_sheet(outdoor_tall_grass(folder));
  const int w = mk.m._w * tile, h = mk.m._h * tile;
  for (int y = 0; y < mk.m._h; ++y)
    for (int x = 0; x < mk.m._w; ++x) mk.put(0, x, y, mk.gid(ground, pick(x, y, 1) == 0 ? flowers : grass));
  // Trees close the edges.
  mk.fill(0, 0, 0, mk.m._w, 4, mk.gid(ground, tree));
  mk.fill(0, 0, mk.m._h - 4, mk.m._w, 4, mk.gid(ground, tree));
  mk.fill(0, 0, 0, 4, mk.m._h, mk.gid(ground, tree));
  mk.fill(0, mk.m._w - 4, 0, 4, mk.m._h, mk.gid(ground, tree));
  mk.element(collision, "trees", 0, 0, w, 32);
  mk.element(collision, "trees", 0, h - 32, w, 32);
  mk.element(collision, "trees", 0, 0, 32, h);
  mk.element(collision, "trees", w - 32, 0, 32, h);
  mk.element(zone, "west", 0, 0, w / 2, h);
  mk.m._rects[mk.m._rect_size - 1]->_id = 121;
  mk.element(zone, "east", w / 2, 0, w - w / 2, h);
  // A pond with a sandy shore, a meadow of tall grass and a ledge to jump down.
  mk.fill(0, 198, 173, 24, 16, mk.gid(ground, sand));
  mk.fill(0, 200, 175, 20, 12, mk.gid(sea, 0));
  mk.element(water, "pond", 1600, 1400, 160, 96);
  mk.fill(0, 225, 200, 16, 12, mk.gid(tall, 0));
  mk.fill(0, 264, 212, 38, 2, mk.gid(ground, ledge_tile));
  mk.element(ledge, "d", 2112, 1696, 304, 16);
  // A road along the village.
  mk.fill(0, 260, 194, 96, 2, mk.gid(ground, path));
  add_animated_patches(mk, folder);
  level_record level{p._id, p._filepath, 2464 / cell, 1504 / cell, {}};
  const int row_a[] = {2, 5, 6, 7, 8, 3}, row_b[] = {9, 10, 11, 14, 16};
  for (int k = 0; k < 6; ++k) level.doors.push_back(add_house(mk, ground, 2096 + 80 * k, 1496, row_a[k], k + 1));
  for (int k = 0; k < 5; ++k) level.doors.push_back(add_house(mk, ground, 2096 + 80 * k, 1608, row_b[k], k + 7));
  add_trap_yard(mk, ground, sea, level);
  add_guard_posts(mk, ground, level);
  add_props(mk, ground, level);
  add_elevator_doors(mk, ground, level);
  // Along the road between the two rows of houses.
  level.lane_x = 140;
  level.lane_y = 97;
  level.lane_length = 6;
  mk.write(out, std::string("tilemap/") + p._filepath);
  out._levels.push_back(level);
}

// Interior tiles (interior ramps: gray 0..3, floor 4..6, walls 7..9, wood 10..12, cloth 14..16).
enum room_tile { floor_a, floor_b, wall_face, wall_base, mat, table, stairs, bed };

tile_sheet room_tiles(const std::string& folder, int seed) {
  tile_sheet s(folder + "/room.bmp", 8, 1);
  const unsigned char tone = static_cast<unsigned char>(4 + seed % 2);
  s.paint(floor_a, [tone](int x, int y) -> unsigned char { return x == 7 || y == 7 ? 6 : tone; });
  s.paint(floor_b, [tone](int x, int y) -> unsigned char { return (x + y) % 8 == 0 ? 6 : tone; });
  s.paint(wall_face, [](int x, int y) -> unsigned char { return y == 0 ? 3 : (x % 4 == 0 ? 9 : 8); });
  s.paint(wall_base, [](int, int y) -> unsigned char { return y >= 5 ? (y == 7 ? 3 : 9) : 8; });
  s.paint(mat, [](int x, int y) -> unsigned char { return x == 0 || x == 7 || y == 0 || y == 7 ? 16 : 15; });
  s.paint(table, [](int x, int y) -> unsigned char { return y == 7 || x == 0 || x == 7 ? 3 : (y < 2 ? 10 : 11); });
  s.paint(stairs, [](int, int y) -> unsigned char { return y % 2 == 0 ? 3 : 1; });
  s.paint(bed, [](int x, int y) -> unsigned char { return y < 3 ? 0 : (x == 0 || x == 7 ? 3 : 14); });
  return s;
}

struct inner_door {
  int x, y;  // cell
  char dir;
  int target;
  int number = 0;  // the entryway's number; 0 for the one after the previous door's
};

// A piece of furniture in pixels, drawn with one room tile and blocking its rectangle.
struct piece {
  int x, y, w, h;
  room_tile tile;
  const char* name;
};

// A room of w x h tiles in the top-left of a 40 x 40-tile map: a top wall of wall_rows tiles, side
// walls, a bottom wall with the exit's gap (or, with an open bottom, the wall just below the last
// row), inner doors below the top wall and the furniture.
struct room_plan {
  int w, h;
  int exit_target = 1;
  std::vector<inner_door> inner = {};
  int first_number = 1;
  int wall_rows = 4;
  bool open_bottom = false;
  int exit_x = -1;  // pixels; -1 for the middle of the bottom wall
  // A table and a bed to walk around, clear of the doors below the top wall.
  std::vector<piece> furniture = {{32, 64, 32, 16, table, "table"}, {tile, 40, 16, 32, bed, "bed"}};
  std::vector<level_record::character> cast = {};
};

std::string room_folder(const map_profile& p) {
  const std::string file = p._filepath;
  return file.substr(0, file.rfind('.'));
}

// Lays the room out and records its spawn (above the exit) and doors.
void lay_room(map_maker& mk, int room, const room_plan& r, level_record& level) {
  const int w = r.w, h = r.h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) mk.put(0, x, y, mk.gid(room, (x / 2 + y / 2) % 2 ? floor_b : floor_a));
  mk.fill(0, 0, 0, w, r.wall_rows - 1, mk.gid(room, wall_face));
  mk.fill(0, 0, r.wall_rows - 1, w, 1, mk.gid(room, wall_base));
  mk.fill(0, 0, 0, 1, h, mk.gid(room, wall_face));
  mk.fill(0, w - 1, 0, 1, h, mk.gid(room, wall_face));
  const int px_w = w * tile, px_h = h * tile, exit_x = r.exit_x >= 0 ? r.exit_x : (w / 2) * tile;
  const int bottom = r.open_bottom ? px_h : px_h - tile;  // the bottom wall's top edge
  if (!r.open_bottom) mk.fill(0, 0, h - 1, w, 1, mk.gid(room, wall_face));
  mk.fill(0, exit_x / tile, h - 2, 2, 2, mk.gid(room, mat));
  mk.element(zone, "room", 0, 0, px_w, px_h);
  // The top wall, open where a door stands in it.
  int wall_from = 0;
  for (const inner_door& d : r.inner)
    if (d.y * cell < r.wall_rows * tile) {
      mk.element(collision, "wall", wall_from, 0, d.x * cell - wall_from, r.wall_rows * tile);
      wall_from = d.x * cell + cell;
    }
  mk.element(collision, "wall", wall_from, 0, px_w - wall_from, r.wall_rows * tile);
  mk.element(collision, "wall", 0, 0, 8, px_h);
  mk.element(collision, "wall", px_w - 8, 0, 8, px_h);
  mk.element(collision, "wall", 0, bottom, exit_x, tile);
  mk.element(collision, "wall", exit_x + cell, bottom, px_w - exit_x - cell, tile);
  for (const piece& f : r.furniture) {
    mk.fill(0, f.x / tile, f.y / tile, f.w / tile, f.h / tile, mk.gid(room, f.tile));
    mk.element(collision, f.name, f.x, f.y, f.w, f.h);
  }
  const int exit_cx = exit_x / cell, exit_cy = (px_h - cell) / cell;
  level.spawn_x = exit_cx;
  level.spawn_y = exit_cy - 1;
  int number = r.first_number;
  if (r.exit_target > 0) {
    mk.element(entryway, "ed", exit_x, px_h - cell, cell, cell);
    level.doors.push_back({exit_cx, exit_cy, r.exit_target, number++, "ed", step_up});
  }
  for (const inner_door& d : r.inner) {
    mk.fill(0, d.x * 2, d.y * 2, 2, 2, mk.gid(room, d.dir == 'u' ? stairs : mat));
    const char text[] = {'e', d.dir, 0};
    mk.element(entryway, text, d.x * cell, d.y * cell, cell, cell);
    if (d.number) number = d.number;
    level.doors.push_back({d.x, d.y, d.target, number++, text, step_down});
  }
  // Between the bed and the exit, below the table.
  level.lane_x = 1;
  level.lane_y = 6;
  level.lane_length = 4;
  level.cast = r.cast;
}

void build_interior(content_set& out, const map_profile& p, const room_plan& r) {
  map_maker mk(40, 40, false);
  const int room = mk.add_sheet(room_tiles(room_folder(p), p._id));
  level_record level{p._id, p._filepath, 0, 0, {}};
  lay_room(mk, room, r, level);
  mk.write(out, std::string("tilemap/") + p._filepath);
  out._levels.push_back(level);
}

// Map 3, the rest home's ground floor, where the grandmother leads the player from the door's
// side (32, 128) up the left wall and along to the foot of the stairs (112, 16), which rise in the
// low top wall; an open bottom row keeps that walk free, and the grandfather waits beside the exit.
room_plan rest_home() {
  room_plan r{20, 18, 1, {{7, 0, 'u', 4}}};
  r.wall_rows = 2;
  r.open_bottom = true;
  r.furniture = {{112, 80, 32, 16, table, "table"}, {tile, 40, 16, 32, bed, "bed"}};
  r.cast = {{7, 7, 213, 0, "GRANDPA"}};
  return r;
}

// Map 5: a depot (x 0 to 127) where the player steps out at (64, 64), and the box truck's cargo
// hold (x 128 to 287) that the ride's camera shows, its wall on the depot side open from y 48 to
// 95 where its back doors stand open.
room_plan box_truck() {
  room_plan r{36, 18};
  r.exit_x = 64;
  r.furniture = {{128, 0, tile, 48, wall_face, "truck"},   {128, 96, tile, 40, wall_face, "truck"},
                 {240, 32, 32, 16, table, "crates"},      {224, 96, 48, 16, table, "crates"},
                 {tile, 40, 16, 32, bed, "cot"}};
  return r;
}

// Map 9, the professor's lab: open floor from x 32 to 175 and y 32 to 191 for his and the
// player's walks, benches along the left wall, and the three zav chips in a row that the
// professor shows from their right.
room_plan lab() {
  room_plan r{40, 30};
  r.furniture = {{tile, 144, 16, 48, table, "bench"}, {224, 64, 48, 16, table, "bench"}};
  r.cast = {{4, 4, 208, 0, "PROF.VARNI"}};
  const int chip_colours[] = {62480, 9080, 18078};  // red, green, blue, from the top
  for (int k = 0; k < 3; ++k) r.cast.push_back({7, 2 + k, 53, chip_colours[k], "ZAV CHIP"});
  return r;
}

}  // namespace

void map_builder::build_levels(content_set& out) {
  for (int id = 1; id <= 16; ++id) {
    const map_profile* p = shared::get_map(id);
    if (!p) continue;
    // Zone-camera levels scroll over a room larger than the screen.
    const bool scrolling = p->_camera_mode == 4;
    const int w = scrolling ? 40 : 20, h = scrolling ? 30 : 18;
    switch (id) {
      case 1:
        build_outdoor(out, *p);
        break;
      case 2:
        // Border control's conditions name the gates 3 and 4.
        build_interior(out, *p, {w, h, 1, {{4, 2, 'u', 1, 3}, {14, 2, 'u', 1, 4}}});
        break;
      case 3:
        build_interior(out, *p, rest_home());
        break;
      case 4:
        build_interior(out, *p, {w, h, 0, {{8, 2, 'd', 3}}});
        break;
      case 5:
        build_interior(out, *p, box_truck());
        break;
      case 9:
        build_interior(out, *p, lab());
        break;
      case 11:
        build_interior(out, *p, {w, h, 1, {{4, 2, 'u', 12}, {14, 2, 'u', 13}}});
        break;
      case 12:
      case 13:
        build_interior(out, *p, {w, h, 11});
        break;
      case 14:
        build_interior(out, *p, {w, h, 1, {{8, 2, 'u', 15}}});
        break;
      case 15:
        build_interior(out, *p, {w, h, 0, {{8, 2, 'd', 14}}});
        break;
      default:
        build_interior(out, *p, {w, h});
        break;
    }
  }
}

// The world map view draws layer 0 sixteen times, 32 pixels apart and shifted by its water offset, so
// layer 0 is a water pattern repeating every 16 pixels; the land lies on layer 1 with the sea left
// empty, a town mark on each of the view's ten points. Every pixel is in chart 1's entries 1-4, the
// ones the view sets for the time of day.
void map_builder::build_world_map(content_set& out) {
  constexpr int size = 40;                               // tiles; the view shows the top-left 20 x 18
  constexpr unsigned char outline = 1, land = 2, sea = 3, mark = 4;
  map_maker mk(size, size, true);
  tile_sheet s("world_map/land.bmp", 4, 2);
  s.paint(0, [](int x, int y) -> unsigned char { return (x + y) % 8 == 0 ? land : sea; });              // water
  s.paint(1, [](int x, int y) -> unsigned char { return (x + 8 - y) % 8 == 0 ? land : sea; });          // water
  s.paint(2, [](int x, int y) -> unsigned char { return (x * y) % 7 == 3 ? outline : land; });         // land
  s.paint(3, [](int x, int y) -> unsigned char {                                                         // town
    return x > 1 && x < 6 && y > 1 && y < 6 ? mark : x == 1 || x == 6 || y == 1 || y == 6 ? outline : land;
  });
  s.paint(4, [](int, int y) -> unsigned char { return y == 0 ? outline : land; });                      // coast
  for (int n = 5; n < 8; ++n) s.paint(n, [](int, int) -> unsigned char { return canvas::tile_clear; });
  const int sheet = mk.add_sheet(std::move(s));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      mk.put(0, x, y, mk.gid(sheet, (x + y) % 2));  // two water tiles in turn: a 16-pixel repeat
      const int dx = x - 10, dy = y - 9;
      const bool on_land = dx * dx / 2 + dy * dy * 2 / 3 < 40 + pick(x, y, 4);
      if (on_land) mk.put(1, x, y, mk.gid(sheet, y > 0 && dx * dx / 2 + (dy - 1) * (dy - 1) * 2 / 3 >= 40 ? 4 : 2));
    }
  // The view's ten points, in pixels.
  constexpr std::pair<int, int> towns[] = {{56, 40}, {48, 24}, {32, 24}, {32, 64}, {56, 64},
                                           {56, 120}, {80, 112}, {80, 40}, {104, 64}, {128, 80}};
  for (auto [px, py] : towns) mk.put(1, px / 8, py / 8, mk.gid(sheet, 3));
  mk.write(out, "tilemap/map.nvq");
}

void map_builder::build_match_backgrounds(content_set& out) {
  // The layer files of the match backgrounds; a pixel's index is its level (0 .. levels - 1).
  struct background {
    const char* path;
    int levels;
  };
  static constexpr background backgrounds[] = {
      {"tilemap/mt_lion/harlequin.tmx", 4},
      {"tilemap/mt_lion/polka.tmx", 4},
      {"tilemap/ember/end_of_round_doll.tmx", 3},
      {"tilemap/ember/pattern.tmx", 3},
      {"tilemap/background/background.tmx", 7},
      {"tilemap/digits/digits-tilemap.tmx", 5},
      {"tilemap/edgy_dino/chevron-tilemap.tmx", 4},
      {"tilemap/edgy_dino/rhombus-tilemap.tmx", 3},
      {"tilemap/deepbluecurves/pixelcurve.tmx", 16},
      {"tilemap/diamondstar/diamondstar.tmx", 3},
      {"tilemap/diamondstar/stripes.tmx", 12},
      {"tilemap/pat4.nvq", 4},
      {"tilemap/squares_1/squares_1.tmx", 8},
      {"tilemap/thug/thug.tmx", 8},
      {"tilemap/guard/guard.tmx", 3},
      {"tilemap/elephant/elephant.tmx", 3},
      {"tilemap/thug2/thug2.tmx", 7},
      {"tilemap/motorbike/motorbike.tmx", 8},
      {"base/match/thug.nvq", 8},
      {"tilemap/streak/streak8.tmx", 8},
      {"tilemap/islands/islands.tmx", 3},
      {"tilemap/pat1.nvq", 2},
  };
  using pattern = int (*)(int x, int y);
  static constexpr pattern patterns[] = {
      [](int x, int y) { return (x / 8 + y / 8) % 2 + ((x + y) % 16 < 8 ? 2 : 0); },                  // harlequin
      [](int x, int y) { return ((x % 16 - 8) * (x % 16 - 8) + (y % 16 - 8) * (y % 16 - 8)) / 12; },  // polka
      [](int x, int y) { return (x + y) / 4; },                                                       // diagonal bands
      [](int x, int y) { return ((x < 16 ? x : 31 - x) + y) / 4; },                                   // chevrons
      [](int x, int y) { return ((x < 16 ? x : 31 - x) + (y < 16 ? y : 31 - y)) / 4; },               // rhombus
      [](int, int y) { return y / 2; },                                                               // stripes
      [](int x, int y) { return (x / 4) ^ (y / 4); },                                                 // squares
  };
  int n = 0;
  for (const background& b : backgrounds) {
    std::string logical = b.path;
    logical = logical.substr(0, logical.rfind('.')) + ".nvq";
    std::string stem = logical.substr(0, logical.rfind('.'));
    for (char& c : stem)
      if (c == '/') c = '_';
    map_maker mk(40, 40, false);
    tile_sheet s("match_backgrounds/" + stem + ".bmp", 4, 4);
    const pattern f = patterns[n % (sizeof patterns / sizeof patterns[0])];
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) s.pixels.set(x, y, static_cast<unsigned char>(f(x, y) % b.levels));
    const int sheet = mk.add_sheet(std::move(s));
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) mk.put(0, x, y, mk.gid(sheet, (y % 4) * 4 + x % 4));
    mk.write(out, logical);
    ++n;
  }
}

void map_builder::build_intermission_scenes(content_set& out) {
  struct scene {
    const char* path;
    const char* sheet;
    int ground_row;  // the first row of the ground: track under the train, clouds under the plane
  };
  static constexpr scene scenes[] = {
      {"base/update_intermission/train.nvq", "update_intermission/train.bmp", 14},
      {"base/update_intermission/plane.nvq", "update_intermission/plane.bmp", 12},
  };
  for (const scene& sc : scenes) {
    map_maker mk(40, 40, false);  // the smallest size the map file has a code for
    tile_sheet s(sc.sheet, 2, 1);
    s.paint(0, [](int, int y) -> unsigned char { return y < 4 ? 1 : 0; });                // sky
    s.paint(1, [](int x, int y) -> unsigned char { return (x + y) % 4 == 0 ? 3 : 2; });  // ground
    const int sheet = mk.add_sheet(std::move(s));
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) mk.put(0, x, y, mk.gid(sheet, y < sc.ground_row ? 0 : 1));
    mk.write(out, sc.path);
  }
}
