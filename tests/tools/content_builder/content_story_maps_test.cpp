// The built levels give the story's sequences room: every position a sequence names, and every
// walk between two of them as an entity takes it, is free of collision rectangles; the guards'
// event rectangles, the border station's gates and the truck's hold are there; the characters the
// sequences look up are listed where their scenes want them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "norvane/core/map.h"
#include "norvane/core/nvl_coord.h"
#include "shared/map_profile.h"
#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

using point = __TEMPLATE_O2<int>;

constexpr int collision = 2, event = 9, entryway = 12;

std::map<int, std::unique_ptr<map>> built_levels() {
  std::map<int, std::unique_ptr<map>> maps;
  for (const auto& level : built_content::manifest("level"))
    maps[std::stoi(level[1])] = built_content::read_map(built_content::disk_name("tilemap/" + level[2]));
  return maps;
}

// The first rectangle of a kind that overlaps the 16-pixel figure at p (shared edges do not count).
const element* overlapping(const map* m, int kind, point p) {
  const __nvn_rect<int> figure(p._x, p._y, 16, 16);
  for (int i = 0; i < m->_rect_size; ++i)
    if (m->_rects[i]->_prod == kind && m->_rects[i]->_rect.collides(figure)) return m->_rects[i];
  return nullptr;
}

// The cells an entity passes walking from a to b: one 16-pixel step at a time, each along the
// axis with the longer way left (vertical on a tie), as entities walk to a destination.
std::vector<point> walk(point a, point b) {
  std::vector<point> cells{a};
  for (int steps = 0; steps < 1000 && (a._x != b._x || a._y != b._y); ++steps) {
    const __nvn_rect<int> next = nvl::coord::move_rect({a._x, a._y, 16, 16}, nvl::coord::coordinates_to_dir(a, b), 16);
    a = {next._x, next._y};
    cells.push_back(a);
  }
  return cells;
}

// Whether every position of a chain, and every walk between consecutive ones, is clear of walls.
::testing::AssertionResult free_chain(const map* m, const std::vector<point>& chain) {
  for (size_t i = 0; i < chain.size(); ++i) {
    const std::vector<point> cells = i == 0 ? std::vector<point>{chain[0]} : walk(chain[i - 1], chain[i]);
    for (const point& c : cells)
      if (const element* wall = overlapping(m, collision, c))
        return ::testing::AssertionFailure() << "(" << c._x << ", " << c._y << ") on the way to (" << chain[i]._x
                                             << ", " << chain[i]._y << ") is inside \"" << wall->_str << "\" at "
                                             << wall->_rect._x << ", " << wall->_rect._y;
  }
  return ::testing::AssertionSuccess();
}

struct character {
  int map, x, y, prod, colour;
};

std::vector<character> cast() {
  std::vector<character> found;
  for (const auto& c : built_content::manifest("character"))
    found.push_back({std::stoi(c[1]), std::stoi(c[2]) * 16, std::stoi(c[3]) * 16, std::stoi(c[4]), std::stoi(c[5])});
  return found;
}

TEST(ContentStoryMaps, TheScenesWalksAreFree) {
  ASSERT_FALSE(built_content::program_folder().empty());
  const auto maps = built_levels();
  struct scene {
    const char* who;
    int map;
    std::vector<point> chain;
  };
  const scene scenes[] = {
      // The ride: placed in the hold, then out in the depot.
      {"truck: the player", 5, {{192, 64}, {64, 64}}},
      // Outside the rest home: the player runs a cell down; the grandmother steps off the door,
      // comes to stand below him, paces, leads him right and up to the door he then takes.
      {"outdoors: the player", 1, {{2464, 1504}, {2464, 1520}, {2464, 1536}, {2512, 1536}, {2512, 1520}}},
      {"outdoors: the grandmother",
       1,
       {{2512, 1520}, {2512, 1536}, {2464, 1536}, {2448, 1536}, {2480, 1536}, {2464, 1536}, {2512, 1536},
        {2512, 1520}}},
      // Inside: from beside the door up the left wall and along to the stairs.
      {"indoors: both", 3, {{32, 128}, {32, 112}, {32, 80}, {32, 32}, {96, 32}, {96, 16}, {112, 16}}},
      // The lab: the player's entrance and the professor's rounds to the chips and back.
      {"lab: the player", 9, {{128, 160}, {128, 144}, {128, 112}, {64, 112}, {64, 80}, {64, 64}, {80, 64}}},
      {"lab: the professor",
       9,
       {{64, 64}, {80, 64}, {64, 64}, {64, 96}, {80, 96}, {128, 96}, {128, 64}, {128, 48}, {128, 32}, {64, 64}}},
  };
  for (const scene& s : scenes) {
    SCOPED_TRACE(s.who);
    const map* m = maps.at(s.map).get();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(free_chain(m, s.chain));
  }
  // Indoors she ends at the foot of the stairs up to the beds, and shows them facing up.
  bool stairs = false;
  for (const auto& door : built_content::manifest("door"))
    stairs |= door[1] == "3" && door[4] == "4" && std::stoi(door[2]) * 16 == 112 && std::stoi(door[3]) * 16 == 0;
  EXPECT_TRUE(stairs);
}

// Each guard stands by his rectangle. The scene reads the player where he stands when it starts:
// on a cell of the rectangle, or on the free cell he steps in from (the side the push sends him to,
// or left or right). From every such cell
// the guard's walk over, the push and his walk back stay on free cells, and the push leaves the
// player outside the rectangle.
TEST(ContentStoryMaps, TheGuardsRectanglesAndTheirWalks) {
  ASSERT_FALSE(built_content::program_folder().empty());
  const auto maps = built_levels();
  const map* world = maps.at(1).get();
  ASSERT_NE(world, nullptr);
  const std::vector<character> all = cast();
  struct post {
    const char* text;
    int prod;
    int side;  // the guard's first step, and where he stops beside the player, in pixels down
    int push;  // how far guard and player then run together, in pixels down
  };
  for (const post& p : {post{"forest restricted", 270, 16, -16}, post{"restricted zone", 280, -16, 32}}) {
    SCOPED_TRACE(p.text);
    const element* zone = nullptr;
    for (int i = 0; i < world->_rect_size; ++i)
      if (world->_rects[i]->_prod == event && std::string(world->_rects[i]->_str) == p.text) zone = world->_rects[i];
    ASSERT_NE(zone, nullptr) << "no event rectangle";
    const character* guard = nullptr;
    for (const character& c : all)
      if (c.map == 1 && c.prod == p.prod) guard = &c;
    ASSERT_NE(guard, nullptr) << "no guard listed";
    const point home{guard->x, guard->y};
    EXPECT_EQ(overlapping(world, event, home), nullptr) << "the guard stands in the rectangle";
    int readings = 0;
    for (int x = zone->_rect._x; x < zone->_rect._x + zone->_rect._w; x += 16)
      for (int y = zone->_rect._y; y < zone->_rect._y + zone->_rect._h; y += 16)
        for (const point player : {point{x, y}, point{x, y - p.side}, point{x - 16, y}, point{x + 16, y}}) {
          if (overlapping(world, collision, player)) continue;
          const point beside{player._x, player._y + p.side}, pushed{player._x, player._y + p.push};
          const point first_step{home._x, home._y + p.side}, guard_pushed{beside._x, beside._y + p.push};
          EXPECT_TRUE(free_chain(world, {home, first_step, beside, guard_pushed, home}))
              << player._x << ", " << player._y;
          EXPECT_TRUE(free_chain(world, {player, pushed})) << player._x << ", " << player._y;
          EXPECT_EQ(overlapping(world, event, pushed), nullptr) << "pushed from " << player._x << ", " << player._y;
          ++readings;
        }
    EXPECT_GT(readings, 0);
  }
}

// The gates of the border station are its entryways 3 and 4; its exit is another number, so
// leaving the station never meets border control.
TEST(ContentStoryMaps, TheBorderStationHasGatesThreeAndFour) {
  ASSERT_FALSE(built_content::program_folder().empty());
  const auto maps = built_levels();
  const map* station = maps.at(2).get();
  ASSERT_NE(station, nullptr);
  std::map<int, std::vector<std::string>> doors;
  for (const auto& door : built_content::manifest("door"))
    if (door[1] == "2") doors[std::stoi(door[5])] = door;
  ASSERT_EQ(doors.size(), 3u);
  for (int gate : {3, 4}) {
    ASSERT_TRUE(doors.count(gate)) << gate;
    const int x = std::stoi(doors[gate][2]) * 16, y = std::stoi(doors[gate][3]) * 16;
    bool found = false;
    for (int i = 0; i < station->_entity_size; ++i) {
      const element* e = station->_entities[i];
      found |= e->_prod == entryway && e->_rect._x == x && e->_rect._y == y;
    }
    EXPECT_TRUE(found) << "gate " << gate;
  }
  for (const auto& [number, door] : doors)
    EXPECT_TRUE(number == 3 || number == 4 || door[6] == "ed") << "door " << number << " is no gate and no exit";
}

// The ride's camera stands at (128, 0) past the profile's position: everything it shows is
// drawn, and the hold's wall towards the depot stands in its view, open where the player leaves.
TEST(ContentStoryMaps, TheTruckFillsTheRidesView) {
  ASSERT_FALSE(built_content::program_folder().empty());
  const auto maps = built_levels();
  const map* truck = maps.at(5).get();
  ASSERT_NE(truck, nullptr);
  const map_profile* p = shared::get_map(5);
  const int left = p->_x + 128, top = p->_y;
  ASSERT_LE((left + 160) / 8, truck->_w);
  for (int tx = left / 8; tx < (left + 160) / 8; ++tx)
    for (int ty = top / 8; ty < (top + 144) / 8; ++ty) ASSERT_GT(truck->_layers[0][tx][ty]._id, 0) << tx << ", " << ty;
  int hold_walls = 0;
  for (int i = 0; i < truck->_rect_size; ++i) {
    const element* e = truck->_rects[i];
    hold_walls += e->_prod == collision && std::string(e->_str) == "truck" && e->_rect._x >= left &&
                  e->_rect._x < left + 160;
  }
  EXPECT_EQ(hold_walls, 2);
  EXPECT_EQ(overlapping(truck, collision, {128, 64}), nullptr) << "the open back of the hold";
}

// The characters the sequences find by product: the professor at (64, 64) and a red, a green and
// a blue zav chip in the lab, the grandfather in the rest home, each on a free cell.
TEST(ContentStoryMaps, TheCastStandsOnFreeCells) {
  ASSERT_FALSE(built_content::program_folder().empty());
  const auto maps = built_levels();
  std::map<int, std::vector<int>> chips;
  bool professor = false, grandfather = false;
  for (const character& c : cast()) {
    const map* m = maps.at(c.map).get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(overlapping(m, collision, {c.x, c.y}), nullptr) << "product " << c.prod << " at " << c.x << ", " << c.y;
    EXPECT_LE(c.x + 16, m->_w * 8);
    EXPECT_LE(c.y + 16, m->_h * 8);
    if (c.prod == 53) chips[c.map].push_back(c.colour);
    professor |= c.map == 9 && c.prod == 208 && c.x == 64 && c.y == 64;
    grandfather |= c.map == 3 && c.prod == 213;
  }
  EXPECT_TRUE(professor);
  EXPECT_TRUE(grandfather);
  EXPECT_EQ(chips.size(), 1u);
  EXPECT_EQ(chips[9], (std::vector<int>{62480, 9080, 18078}));
}

}  // namespace GLIMMERKIN_TEST_FILE
