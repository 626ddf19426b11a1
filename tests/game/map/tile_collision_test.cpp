// The map queries: the cell ahead, rectangles and zones under a rectangle, tile windows and tiles
// of a kind, and the direction words.
#include <gtest/gtest.h>

#include "game/map/tile_collision.h"
#include "tests/kit/world_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using rect = __nvn_rect<int>;

TEST(TileCollision, ForwardGonAnswersTheCellAhead) {
  struct row {
    int x, y;
    char dir;
    rect want;
  };
  const row rows[] = {
      {32, 40, nvn_dir::UP, {32, 32, 16, 16}},     {32, 32, nvn_dir::UP, {32, 16, 16, 16}},
      {32, 40, nvn_dir::DOWN, {32, 48, 16, 16}},   {32, 48, nvn_dir::DOWN, {32, 64, 16, 16}},
      {32, 36, nvn_dir::DOWN, {32, 48, 16, 16}},   {36, 32, nvn_dir::RIGHT, {48, 32, 16, 16}},
      {40, 32, nvn_dir::LEFT, {32, 32, 16, 16}},   {32, 32, nvn_dir::LEFT, {16, 32, 16, 16}},
      {32, 32, nvn_dir::RIGHT, {48, 32, 16, 16}},  {33, 39, nvn_dir::DOWN, {33, 48, 16, 16}},
      {-8, 0, nvn_dir::LEFT, {-16, 0, 16, 16}},    {-8, 0, nvn_dir::RIGHT, {0, 0, 16, 16}},
      {5, 7, nvn_dir::NONE, {5, 7, 16, 16}},       {5, 7, 9, {5, 7, 16, 16}},
      {0, 2147483640, nvn_dir::DOWN, {0, 2147483647, 16, 16}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << ", " << r.y << " dir " << int(r.dir));
    EXPECT_EQ(forward_gon(r.x, r.y, r.dir), r.want);
    EXPECT_EQ(forward_gon(rect(r.x, r.y, 3, 3), r.dir), r.want);
  }
}

TEST(TileCollision, RectanglesAndZonesUnderARectangle) {
  world_kit::test_map t(40, 40);
  t.rect(2, 5, "wall", 64, 64, 32, 32);
  t.rect(1, 121, "west", 0, 0, 160, 160);
  t.rect(1, 96, "east", 160, 0, 160, 200);
  t.rect(2, 6, "wall2", 200, 200, 16, 16);
  t.rect(7, 7, "d", 0, 300, 64, 16);
  map* m = t.cut();

  // Touching an edge is not overlapping.
  EXPECT_EQ(get_rect_invade(m, rect(48, 64, 16, 16), 2), nullptr);
  EXPECT_EQ(get_rect_invade(m, rect(96, 64, 16, 16), 2), nullptr);
  element* wall = get_rect_invade(m, rect(90, 90, 16, 16), 2);
  ASSERT_NE(wall, nullptr);
  EXPECT_STREQ(wall->_str, "wall");
  EXPECT_EQ(get_rect_invade(m, rect(90, 90, 16, 16), 4), nullptr);
  element* ledge = get_rect_invade(m, rect(10, 290, 16, 16), 7);
  ASSERT_NE(ledge, nullptr);
  EXPECT_EQ(ledge->_str[0], 'd');

  // Two zones side by side: the first one's id and text, the union of both.
  const rect_element both = check_zone_collision(m, rect(150, 10, 16, 16));
  EXPECT_EQ(both._id, 121);
  EXPECT_STREQ(both._str, "west");
  EXPECT_EQ(both._rect, rect(0, 0, 320, 200));
  const rect_element east = check_zone_collision(m, rect(200, 10, 16, 16));
  EXPECT_EQ(east._id, 96);
  EXPECT_EQ(east._rect, rect(160, 0, 160, 200));
  const rect_element none = check_zone_collision(m, rect(400, 400, 16, 16));
  EXPECT_EQ(none._id, 0);
  EXPECT_STREQ(none._str, "");
  EXPECT_TRUE(none._rect.empty());
  // A zone only touched at its edge is not entered.
  EXPECT_EQ(check_zone_collision(m, rect(320, 0, 16, 16))._id, 0);
}

TEST(TileCollision, MinMaxTakesTheBoundingBox) {
  rect_element a(1, 1, "a", rect(10, 20, 30, 40)), b(2, 1, "b", rect(-5, 30, 10, 100));
  min_max(a, b);
  EXPECT_EQ(a._rect, rect(-5, 20, 45, 110));
  EXPECT_EQ(a._id, 1);
}

TEST(TileCollision, CullRectIsClampedToTheMap) {
  world_kit::test_map t(40, 30);
  map* m = t.cut();
  struct row {
    rect in, want;
  };
  const row rows[] = {
      {{-20, 0, 4, 2}, {0, 0, 2, 2}},      // starts left of the map: cut at column 0
      {{-20, -20, 10, 10}, {0, 0, 8, 8}},  // keeps its right and bottom edges
      {{16, 24, 3, 2}, {2, 3, 5, 5}},      // inside
      {{300, 220, 10, 10}, {37, 27, 40, 30}},
      {{-3, -3, 1, 1}, {0, 0, 1, 1}},  // division towards zero
  };
  for (const row& r : rows) EXPECT_EQ(make_cull_rect(m, r.in), r.want) << r.in._x << ", " << r.in._y;
}

TEST(TileCollision, TileOfAKindTouchingARectangle) {
  world_kit::world_session session;
  world_kit::test_map t(40, 40);
  world_kit::sheet plain("kit_plain.bmp", 2, 1), grass("tall_grass_1.bmp", 1, 1);
  plain.solid(0, 0, 3);
  plain.solid(1, 0, 4);
  grass.solid(0, 0, 5);
  const int p = t.add(plain), g = t.add(grass);
  t.fill(0, t.gid(p, 0));
  t.fill(0, 10, 10, 2, 2, t.gid(g, 0));  // one 16-pixel cell of tall grass at 80, 80
  map* m = t.cut();
  build_source_tiles(m);

  // Its edge touching counts: the rectangle ends where the grass begins.
  auto hit = get_tile_invade1(m, rect(64, 80, 16, 16), tile_tall_grass);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->_x, 10);
  EXPECT_EQ(hit->_y, 10);
  EXPECT_TRUE(get_tile_invade1(m, rect(84, 84, 16, 16), tile_tall_grass).has_value());
  EXPECT_FALSE(get_tile_invade1(m, rect(40, 40, 16, 16), tile_tall_grass).has_value());
  EXPECT_TRUE(get_tile_invade1(m, rect(40, 40, 16, 16), tile_plain).has_value());
  // Only the top-left tile of each cell is looked at: grass on an odd column alone is not seen.
  t.fill(0, 10, 10, 2, 2, t.gid(p, 0));
  t.put(0, 11, 11, t.gid(g, 0));
  EXPECT_FALSE(get_tile_invade1(m, rect(80, 80, 16, 16), tile_tall_grass).has_value());
  // A window beyond the map answers nothing.
  EXPECT_FALSE(get_tile_invade1(m, rect(320, 0, 16, 16), tile_plain).has_value());
  EXPECT_FALSE(get_tile_invade1(m, rect(0, 400, 16, 16), tile_plain).has_value());
  // An id past the list stops the search, even with a match further on.
  t.fill(0, 10, 10, 2, 2, t.gid(g, 0));
  t.put(0, 8, 10, 999);
  EXPECT_FALSE(get_tile_invade1(m, rect(64, 80, 24, 8), tile_tall_grass).has_value());
  t.put(0, 8, 10, 0);  // an empty cell is skipped
  EXPECT_TRUE(get_tile_invade1(m, rect(64, 80, 24, 8), tile_tall_grass).has_value());
}

TEST(TileCollision, DirectionWordsAndFishing) {
  EXPECT_STREQ(axis_path(nvn_dir::UP), "up");
  EXPECT_STREQ(axis_path(nvn_dir::DOWN), "down");
  EXPECT_STREQ(axis_path(nvn_dir::LEFT), "horiz");
  EXPECT_STREQ(axis_path(nvn_dir::RIGHT), "horiz");
  EXPECT_STREQ(axis_path(nvn_dir::NONE), "invalid");
  EXPECT_STREQ(axis_path(7), "invalid");
  EXPECT_TRUE(check_fishing_spot(rect(0, 0, 16, 16)));
}

}  // namespace GLIMMERKIN_TEST_FILE
