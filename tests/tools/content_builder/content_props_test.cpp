// The open world's props, which the test server places with --props: a radio, a message board, a
// map and a recycler in a row on free cells, each with a free cell below to stand on, and painted
// with tiles of their own, since the entities themselves are hidden.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "norvane/core/map.h"
#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

struct grid_cell {
  int x, y;
  bool operator<(const grid_cell& o) const { return std::pair(x, y) < std::pair(o.x, o.y); }
};

// Whether the cell overlaps a rectangle of the map that a figure cannot stand on or that acts when
// touched (collision, water, ice, ledge, event), an entryway, or lies off the map.
bool taken(const map* m, grid_cell c) {
  const __nvn_rect<int> r(c.x * 16, c.y * 16, 16, 16);
  if (c.x < 0 || c.y < 0 || r._x + 16 > m->_w * 8 || r._y + 16 > m->_h * 8) return true;
  for (int i = 0; i < m->_rect_size; ++i) {
    const int kind = m->_rects[i]->_prod;
    if ((kind == 2 || kind == 4 || kind == 6 || kind == 7 || kind == 9) && m->_rects[i]->_rect.collides(r)) return true;
  }
  for (int i = 0; i < m->_entity_size; ++i)
    if (m->_entities[i]->_prod == 12 && m->_entities[i]->_rect.collides(r)) return true;
  return false;
}

// The cells the server puts something on or walks: the spawn, doors, lane, traps and characters.
std::set<grid_cell> placed_on(int map_id) {
  std::set<grid_cell> cells;
  const std::string id = std::to_string(map_id);
  for (const auto& l : built_content::manifest("level"))
    if (l[1] == id) cells.insert({std::stoi(l[3]), std::stoi(l[4])});
  for (const char* kind : {"door", "trap", "character"})
    for (const auto& row : built_content::manifest(kind))
      if (row[1] == id) cells.insert({std::stoi(row[2]), std::stoi(row[3])});
  for (const auto& lane : built_content::manifest("lane"))
    if (lane[1] == id)
      for (int k = 0; k < std::stoi(lane[4]); ++k) cells.insert({std::stoi(lane[2]) + k, std::stoi(lane[3])});
  return cells;
}

TEST(ContentProps, FourPropsStandInARowOnFreeCellsOfMapOneEachWithAFreeCellBelow) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const auto props = built_content::manifest("prop");
  ASSERT_EQ(props.size(), 4u);
  std::unique_ptr<map> m;
  for (const auto& level : built_content::manifest("level"))
    if (level[1] == "1") m = built_content::read_map(built_content::disk_name("tilemap/" + level[2]));
  ASSERT_NE(m, nullptr);
  const std::vector<std::pair<int, std::string>> expected = {{19, "RADIO"}, {29, "BOARD"}, {27, "3"}, {30, "RECYCLER"}};
  const std::set<grid_cell> occupied = placed_on(1);
  for (size_t i = 0; i < props.size(); ++i) {
    const auto& p = props[i];
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[1], "1");
    EXPECT_EQ(std::stoi(p[4]), expected[i].first);
    EXPECT_EQ(p[5], expected[i].second);
    const grid_cell c{std::stoi(p[2]), std::stoi(p[3])};
    EXPECT_EQ(c.x, std::stoi(props[0][2]) + static_cast<int>(i)) << "side by side";
    EXPECT_EQ(c.y, std::stoi(props[0][3]));
    for (const grid_cell& k : {c, grid_cell{c.x, c.y + 1}}) {
      EXPECT_FALSE(taken(m.get(), k)) << p[5] << " at " << k.x << ", " << k.y;
      EXPECT_FALSE(occupied.count(k)) << p[5] << " at " << k.x << ", " << k.y;
    }
  }
}

// Each prop is painted with four tiles of its own: no other prop and no other cell of the map shows
// them, so the props differ from the ground and from one another.
TEST(ContentProps, EachPropIsPaintedWithTilesOfItsOwn) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  std::unique_ptr<map> m;
  for (const auto& level : built_content::manifest("level"))
    if (level[1] == "1") m = built_content::read_map(built_content::disk_name("tilemap/" + level[2]));
  ASSERT_NE(m, nullptr);
  std::map<int, std::string> owner;  // tile id -> the prop showing it
  std::set<grid_cell> prop_tiles;
  for (const auto& p : built_content::manifest("prop")) {
    std::set<int> own;
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) {
        const grid_cell t{std::stoi(p[2]) * 2 + dx, std::stoi(p[3]) * 2 + dy};
        prop_tiles.insert(t);
        own.insert(m->_layers[0][t.x][t.y]._id);
      }
    EXPECT_EQ(own.size(), 4u) << p[5] << ": four quarters of one picture";
    for (int id : own) {
      EXPECT_FALSE(owner.count(id)) << p[5] << " shows a tile of " << owner[id];
      owner[id] = p[5];
    }
  }
  ASSERT_EQ(prop_tiles.size(), 16u);
  int elsewhere = 0;
  for (int x = 0; x < m->_w; ++x)
    for (int y = 0; y < m->_h; ++y) elsewhere += owner.count(m->_layers[0][x][y]._id) && !prop_tiles.count({x, y});
  EXPECT_EQ(elsewhere, 0);
}

// The test server stands the elevator where the manifest's one elevator line says, whatever the
// start: the cell above map 1's spawn. The entity is hidden, so the map paints its doors there with
// tiles no other cell shows.
TEST(ContentProps, TheElevatorsCellAboveTheSpawnIsPaintedWithTilesOfItsOwn) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const auto elevators = built_content::manifest("elevator");
  ASSERT_EQ(elevators.size(), 1u);
  ASSERT_EQ(elevators[0].size(), 4u);
  EXPECT_EQ(elevators[0][1], "1");
  const grid_cell above{std::stoi(elevators[0][2]), std::stoi(elevators[0][3])};
  std::unique_ptr<map> m;
  for (const auto& level : built_content::manifest("level"))
    if (level[1] == "1") {
      m = built_content::read_map(built_content::disk_name("tilemap/" + level[2]));
      EXPECT_EQ(above.x, std::stoi(level[3]));
      EXPECT_EQ(above.y, std::stoi(level[4]) - 1);
    }
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(taken(m.get(), above));
  std::set<int> own;
  std::set<grid_cell> tiles;
  for (int q = 0; q < 4; ++q) {
    const grid_cell t{above.x * 2 + q % 2, above.y * 2 + q / 2};
    tiles.insert(t);
    own.insert(m->_layers[0][t.x][t.y]._id);
  }
  EXPECT_EQ(own.size(), 4u) << "four quarters of one picture";
  int elsewhere = 0;
  for (int x = 0; x < m->_w; ++x)
    for (int y = 0; y < m->_h; ++y) elsewhere += own.count(m->_layers[0][x][y]._id) && !tiles.count({x, y});
  EXPECT_EQ(elsewhere, 0);
}

}  // namespace GLIMMERKIN_TEST_FILE
