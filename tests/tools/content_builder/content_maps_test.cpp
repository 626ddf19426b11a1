// Every built map deciphers and reads back with its size, tile sets and elements; its gids lie in
// its tile sets, each tile-set image has the size the map expects and keeps the palette rules.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "norvane/file_formats/iif.h"
#include "norvane/core/map.h"
#include "shared/map_profile.h"
#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

// The tile-set image of a map's tile set, found as the map loader finds it.
SDL_Surface* tileset_image(const tileset* ts) {
  const std::string file = built_content::content_file(system_storage::get_maps_directory(), ts->_filepath, ".qif");
  return load_index_map_file(file.c_str());
}

// Indexes of one 8 x 8 cell of an index map.
std::set<int> cell_indexes(SDL_Surface* s, int cx, int cy) {
  std::set<int> found;
  for (int y = cy * 8; y < cy * 8 + 8; ++y)
    for (int x = cx * 8; x < cx * 8 + 8; ++x) {
      const Uint32 pixel = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
      Uint8 r, g, b;
      SDL_GetRGB(pixel, s->format, &r, &g, &b);
      if (!(r == 255 && g == 255 && b == 255)) found.insert(r);
    }
  return found;
}

TEST(ContentMaps, EveryMapReadsBackWithItsTileSetsAndGids) {
  ASSERT_FALSE(built_content::program_folder().empty());
  std::set<std::string> level_files;
  for (int id = 1; id <= 16; ++id) level_files.insert(std::string("tilemap/") + shared::get_map(id)->_filepath);
  int maps = 0;
  for (const auto& row : built_content::manifest("file")) {
    if (row[3] != "map") continue;
    ++maps;
    SCOPED_TRACE(row[1]);
    std::unique_ptr<map> m = built_content::read_map(row[2]);
    ASSERT_NE(m, nullptr);
    EXPECT_GE(m->_w, 40);
    EXPECT_GE(m->_h, 40);
    ASSERT_GT(m->_tileset_size, 0);
    ASSERT_NE(m->_layers[0], nullptr);
    for (int layer = 0; layer < (m->has_second_layer() ? 2 : 1); ++layer)
      for (int x = 0; x < m->_w; ++x)
        for (int y = 0; y < m->_h; ++y) ASSERT_LT(m->_layers[layer][x][y]._id, m->_gid_size) << x << ", " << y;
    for (int i = 0; i < m->_tileset_size; ++i) {
      const tileset* ts = m->_tilesets[i];
      SDL_Surface* image = tileset_image(ts);
      ASSERT_NE(image, nullptr) << ts->_filepath;
      EXPECT_EQ(image->w, ts->_w * 8) << ts->_filepath;
      EXPECT_EQ(image->h, ts->_h * 8) << ts->_filepath;
      // Level tiles take the location palette: indoor indexes below 20, outdoor below 41.
      const int limit = row[1] == "tilemap/green.nvq" ? 41 : 20;
      if (level_files.count(row[1]))
        for (int cy = 0; cy < ts->_h; ++cy)
          for (int cx = 0; cx < ts->_w; ++cx) {
            const std::set<int> indexes = cell_indexes(image, cx, cy);
            EXPECT_LE(indexes.size(), 4u) << ts->_filepath << " tile " << cx << ", " << cy;
            if (!indexes.empty()) {
              EXPECT_LT(*indexes.rbegin(), limit) << ts->_filepath;
            }
          }
      SDL_FreeSurface(image);
    }
  }
  // The levels, the world map, the match backgrounds and the two travel scenes.
  EXPECT_EQ(maps, 16 + 1 + 22 + 2);
}

TEST(ContentMaps, EveryLevelHasASpawnAndDoorsThatLeadToLevels) {
  ASSERT_FALSE(built_content::program_folder().empty());
  const auto levels = built_content::manifest("level");
  ASSERT_EQ(levels.size(), 16u);
  std::set<int> reached;
  for (const auto& door : built_content::manifest("door")) {
    const int target = std::stoi(door[4]);
    EXPECT_GE(target, 1);
    EXPECT_LE(target, 16);
    reached.insert(target);
  }
  EXPECT_EQ(reached.size(), 16u) << "some level has no door leading to it";
  for (const auto& level : levels) {
    const int id = std::stoi(level[1]);
    const map_profile* p = shared::get_map(id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(level[2], p->_filepath);
    std::unique_ptr<map> m = built_content::read_map(built_content::disk_name("tilemap/" + level[2]));
    ASSERT_NE(m, nullptr) << level[2];
    // The spawn cell is inside the map and inside no collision rectangle.
    const int sx = std::stoi(level[3]) * 16, sy = std::stoi(level[4]) * 16;
    EXPECT_LT(sx, m->_w * 8);
    EXPECT_LT(sy, m->_h * 8);
    for (int i = 0; i < m->_rect_size; ++i) {
      const element* e = m->_rects[i];
      if (e->_prod != 2) continue;
      const bool inside = sx < e->_rect._x + e->_rect._w && e->_rect._x < sx + 16 && sy < e->_rect._y + e->_rect._h &&
                          e->_rect._y < sy + 16;
      EXPECT_FALSE(inside) << level[2] << " spawns in a wall";
    }
    // Every door of the manifest is an entryway entity of the map.
    int entryways = 0;
    for (int i = 0; i < m->_entity_size; ++i) entryways += m->_entities[i]->_prod == 12;
    int doors = 0;
    for (const auto& door : built_content::manifest("door")) doors += door[1] == level[1];
    EXPECT_EQ(entryways, doors) << level[2];
  }
}

// Where a player arriving through a door steps off, and the lane where other players walk: cells
// free of walls and of doors. Door texts and numbers are those of the map's entryways.
TEST(ContentMaps, StepOffAndLaneCellsAreFree) {
  ASSERT_FALSE(built_content::program_folder().empty());
  std::map<int, std::unique_ptr<map>> maps;
  for (const auto& level : built_content::manifest("level"))
    maps[std::stoi(level[1])] = built_content::read_map(built_content::disk_name("tilemap/" + level[2]));
  // Whether the 16-pixel cell overlaps a collision rectangle or an entryway of the map.
  const auto blocked = [](const map* m, int cx, int cy) {
    const __nvn_rect<int> c(cx * 16, cy * 16, 16, 16);
    if (cx < 0 || cy < 0 || c._x + 16 > m->_w * 8 || c._y + 16 > m->_h * 8) return true;
    for (int i = 0; i < m->_rect_size; ++i)
      if (m->_rects[i]->_prod == 2 && m->_rects[i]->_rect.collides(c)) return true;
    for (int i = 0; i < m->_entity_size; ++i)
      if (m->_entities[i]->_prod == 12 && m->_entities[i]->_rect.collides(c)) return true;
    return false;
  };
  int doors = 0;
  for (const auto& door : built_content::manifest("door")) {
    ASSERT_EQ(door.size(), 8u);
    const map* m = maps.at(std::stoi(door[1])).get();
    ASSERT_NE(m, nullptr);
    const int cx = std::stoi(door[2]), cy = std::stoi(door[3]), dir = std::stoi(door[7]);
    ASSERT_TRUE(dir >= 1 && dir <= 4) << door[1] << " " << door[2];
    const int sx = cx + (dir == 3 ? -1 : dir == 4 ? 1 : 0), sy = cy + (dir == 1 ? -1 : dir == 2 ? 1 : 0);
    EXPECT_FALSE(blocked(m, sx, sy)) << "the step off door " << door[5] << " of map " << door[1];
    bool named = false;
    for (int i = 0; i < m->_entity_size; ++i) {
      const element* e = m->_entities[i];
      named |= e->_prod == 12 && e->_rect._x == cx * 16 && e->_rect._y == cy * 16 && door[6] == e->_str;
    }
    EXPECT_TRUE(named) << "door " << door[5] << " of map " << door[1];
    ++doors;
  }
  EXPECT_GT(doors, 0);
  const auto lanes = built_content::manifest("lane");
  EXPECT_EQ(lanes.size(), maps.size());
  for (const auto& lane : lanes) {
    const map* m = maps.at(std::stoi(lane[1])).get();
    ASSERT_GE(std::stoi(lane[4]), 3);
    for (int i = 0; i < std::stoi(lane[4]); ++i)
      EXPECT_FALSE(blocked(m, std::stoi(lane[2]) + i, std::stoi(lane[3]))) << "lane of map " << lane[1] << " cell " << i;
  }
}

// The trap yard of the open world: every trap on a free cell of its map, the cart on a point of a
// forward track, the cannon ball's track ending two cells above a fence, the leaf on water and an
// ice patch that runs into a wall.
TEST(ContentMaps, TheTrapYardLaysEachTrapOnItsGround) {
  ASSERT_FALSE(built_content::program_folder().empty());
  std::map<int, std::unique_ptr<map>> maps;
  for (const auto& level : built_content::manifest("level"))
    maps[std::stoi(level[1])] = built_content::read_map(built_content::disk_name("tilemap/" + level[2]));
  const auto overlaps = [](const map* m, int kind, __nvn_rect<int> r) {
    for (int i = 0; i < m->_rect_size; ++i)
      if (m->_rects[i]->_prod == kind && m->_rects[i]->_rect.collides(r)) return true;
    return false;
  };
  // The points touching a cell, and every point of a group in map order.
  const auto touching = [](const map* m, __nvn_rect<int> r) {
    std::vector<const element*> found;
    for (int i = 0; i < m->_point_size; ++i)
      if (m->_points[i]->_rect.touches(r)) found.push_back(m->_points[i]);
    return found;
  };
  const auto group = [](const map* m, char g) {
    std::vector<const element*> found;
    for (int i = 0; i < m->_point_size; ++i)
      if (m->_points[i]->_str && m->_points[i]->_str[0] == g) found.push_back(m->_points[i]);
    return found;
  };
  std::set<int> products;
  for (const auto& trap : built_content::manifest("trap")) {
    ASSERT_EQ(trap.size(), 6u);
    const map* m = maps.at(std::stoi(trap[1])).get();
    ASSERT_NE(m, nullptr);
    const int prod = std::stoi(trap[4]);
    const __nvn_rect<int> c(std::stoi(trap[2]) * 16, std::stoi(trap[3]) * 16, 16, 16);
    EXPECT_TRUE(prod >= 60 && prod <= 79) << trap[5];
    EXPECT_FALSE(overlaps(m, 2, c)) << trap[5] << " stands in a wall";
    EXPECT_LE(c._x + 16, m->_w * 8);
    EXPECT_LE(c._y + 16, m->_h * 8);
    products.insert(prod);
    const auto points = touching(m, c);
    if (prod == 69) {
      ASSERT_EQ(points.size(), 1u);
      EXPECT_EQ(std::string(points[0]->_str).substr(3, 1), "0") << "the cart drives forward";
      EXPECT_GE(group(m, points[0]->_str[0]).size(), 3u);
    }
    if (prod == 71) {
      ASSERT_EQ(points.size(), 1u);
      const element* end = group(m, points[0]->_str[0]).back();
      const __nvn_rect<int> below(end->_rect._x, end->_rect._y + 16, 16, 16);
      EXPECT_FALSE(overlaps(m, 2, below));
      EXPECT_TRUE(overlaps(m, 2, __nvn_rect<int>(below._x, below._y + 16, 16, 16))) << "the fence two cells below";
    }
    if (prod == 68) {
      EXPECT_TRUE(overlaps(m, 4, c)) << "the leaf lies on water";
    }
  }
  EXPECT_EQ(products, (std::set<int>{60, 61, 62, 63, 64, 65, 67, 68, 69, 71}));
  const map* open_world = maps.at(1).get();
  int ice_into_wall = 0;
  for (int i = 0; i < open_world->_rect_size; ++i) {
    const element* e = open_world->_rects[i];
    if (e->_prod != 6) continue;
    const __nvn_rect<int> past(e->_rect._x + e->_rect._w, e->_rect._y, 16, 16);
    ice_into_wall += overlaps(open_world, 2, past);
  }
  EXPECT_EQ(ice_into_wall, 1);
}

// The test server starts a player beside the ice patch or the secret door, facing it: both cells
// are free ground, and the ice runs from the next cell into a wall.
TEST(ContentMaps, TheIcePatchAndTheSecretDoorHaveAFreeCellOnTheirLeft) {
  ASSERT_FALSE(built_content::program_folder().empty());
  std::map<int, std::unique_ptr<map>> maps;
  for (const auto& level : built_content::manifest("level"))
    maps[std::stoi(level[1])] = built_content::read_map(built_content::disk_name("tilemap/" + level[2]));
  const auto on = [](const map* m, int kind, int cx, int cy) {
    for (int i = 0; i < m->_rect_size; ++i)
      if (m->_rects[i]->_prod == kind && m->_rects[i]->_rect.collides({cx * 16, cy * 16, 16, 16})) return true;
    return false;
  };
  const auto ice = built_content::manifest("ice");
  ASSERT_EQ(ice.size(), 1u);
  ASSERT_EQ(ice[0].size(), 5u);
  const map* m = maps.at(std::stoi(ice[0][1])).get();
  const int col = std::stoi(ice[0][2]), row = std::stoi(ice[0][3]), length = std::stoi(ice[0][4]);
  EXPECT_FALSE(on(m, 2, col - 1, row) || on(m, 6, col - 1, row)) << "the start beside the ice";
  for (int k = 0; k < length; ++k) EXPECT_TRUE(on(m, 6, col + k, row) && !on(m, 2, col + k, row)) << "ice cell " << k;
  EXPECT_TRUE(on(m, 2, col + length, row)) << "the wall after the ice";
  int doors = 0;
  for (const auto& trap : built_content::manifest("trap")) {
    if (std::stoi(trap[4]) != 65) continue;
    ++doors;
    const int c = std::stoi(trap[2]) - 1, r = std::stoi(trap[3]);
    EXPECT_FALSE(on(maps.at(std::stoi(trap[1])).get(), 2, c, r)) << "the start beside the secret door";
    for (const auto& other : built_content::manifest("trap"))
      EXPECT_FALSE(other[1] == trap[1] && std::stoi(other[2]) == c && std::stoi(other[3]) == r) << other[5];
  }
  EXPECT_EQ(doors, 1);
}

}  // namespace GLIMMERKIN_TEST_FILE
