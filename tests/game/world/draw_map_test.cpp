// Drawing the world's tiles through the camera's tile window, read back from the picture.
#include <gtest/gtest.h>

#include "game/world/camera.h"
#include "game/world/world.h"
#include "tests/kit/world_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using world_kit::clear;
constexpr pixel_kit::rgb background{1, 2, 3};

// A 40 x 40 two-layer map: layer 0 cycles four ground tiles so each cell's offset shows, with an
// empty cell and one whose id is past the list; layer 1 holds a cross with clear corners over
// the ground, a solid tile and a patch of tall grass.
struct fixture {
  world_kit::world_session session;
  world_kit::test_map t{40, 40, true};
  int ground = 0, over = 0, grass = 0;

  fixture() {
    world_kit::sheet g("kit_draw_ground.bmp", 4, 1), o("kit_draw_over.bmp", 2, 1), tall("tall_grass_3.bmp", 1, 1);
    g.solid(0, 0, 10);
    g.paint(1, 0, [](int x, int) { return x < 4 ? 11 : 12; });
    g.paint(2, 0, [](int x, int y) { return 13 + (x >= 4) + 2 * (y >= 4); });
    g.paint(3, 0, [](int x, int y) { return (x + y) % 3 == 0 ? 17 : 18; });
    o.paint(0, 0, [](int x, int y) { return x == 3 || x == 4 || y == 3 || y == 4 ? 20 : clear; });
    o.solid(1, 0, 21);
    tall.paint(0, 0, [](int x, int) { return x % 2 ? 30 : clear; });
    ground = t.add(g);
    over = t.add(o);
    grass = t.add(tall);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) t.put(0, x, y, t.gid(ground, (x + 2 * y) % 4));
    t.put(0, 3, 2, 0);
    t.put(0, 4, 2, 999);
    t.fill(1, 1, 1, 2, 2, t.gid(over, 0));
    t.put(1, 5, 5, t.gid(over, 1));
    t.fill(1, 6, 3, 2, 2, t.gid(grass, 0));
    t.fill(1, 36, 34, 3, 2, t.gid(over, 0));
    t.cut();
    build_source_tiles(t.m.get());
    world_kit::use_test_palette();
  }

  void draw(int view_x, int view_y, int kind = 0) {
    pixel_kit::fill(video::_color_surface, background);
    camera.set_pos(view_x, view_y);
    world->draw_map(t.m.get(), -camera.get_x(), -camera.get_y(), kind);
  }
};

TEST(DrawMap, TilesAtTheirOffsetsThroughTheCamera) {
  pixel_kit::video_session video;
  ASSERT_TRUE(video.ok);
  fixture f;
  struct row {
    int view_x, view_y;
    std::vector<std::pair<int, int>> cells;  // map cells checked against the fixture
  };
  const row rows[] = {
      {0, 0, {{0, 0}, {1, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 5}, {6, 3}, {19, 17}, {20, 18}}},
      {12, 20, {{1, 2}, {2, 3}, {1, 1}, {3, 2}, {4, 2}, {21, 20}, {6, 4}}},
      {-5, 0, {{0, 0}, {0, 5}, {19, 0}, {3, 2}, {4, 2}}},
      {160, 176, {{20, 22}, {36, 34}, {37, 35}, {39, 39}, {38, 39}}},
      {300, 250, {{38, 33}, {39, 39}, {40, 39}, {39, 40}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "view " << r.view_x << ", " << r.view_y);
    f.draw(r.view_x, r.view_y);
    for (auto [c, w] : r.cells) EXPECT_TRUE(world_kit::map_cell_shown(f.t, c, w, r.view_x, r.view_y, background));
  }
}

TEST(DrawMap, EmptyCellsUnknownIdsAndOutsideTheMapLeaveTheBackground) {
  pixel_kit::video_session video;
  ASSERT_TRUE(video.ok);
  fixture f;
  f.draw(0, 0);
  EXPECT_TRUE(world_kit::cell_is(24, 16, background));  // tile id 0
  EXPECT_TRUE(world_kit::cell_is(32, 16, background));  // an id past the list
  // Layer 1's clear pixels show layer 0; its solid tile covers it.
  EXPECT_EQ(pixel_kit::picture_pixel(8, 8), world_kit::slot_colour(17));  // ground tile 3 at cell 1, 1
  EXPECT_EQ(pixel_kit::picture_pixel(8 + 3, 8), world_kit::slot_colour(20));
  EXPECT_TRUE(world_kit::cell_is(40, 40, world_kit::slot_colour(21)));
  // A view starting left of the map leaves the columns before it empty.
  f.draw(-5, 0);
  for (int y : {0, 50, 143}) EXPECT_EQ(pixel_kit::picture_pixel(4, y), background);
  EXPECT_NE(pixel_kit::picture_pixel(5, 0), background);
  // Past the bottom-right corner only the map's last cells are drawn.
  f.draw(300, 250);
  EXPECT_NE(pixel_kit::picture_pixel(19, 69), background);
  EXPECT_EQ(pixel_kit::picture_pixel(20, 0), background);
  EXPECT_EQ(pixel_kit::picture_pixel(0, 70), background);
  EXPECT_EQ(pixel_kit::picture_pixel(159, 143), background);
}

TEST(DrawMap, TheTallGrassPassDrawsOnlyTallGrass) {
  pixel_kit::video_session video;
  ASSERT_TRUE(video.ok);
  fixture f;
  f.draw(0, 0, tile_tall_grass);
  for (int r = 0; r < 18; ++r)
    for (int c = 0; c < 20; ++c) EXPECT_TRUE(world_kit::map_cell_shown(f.t, c, r, 0, 0, background, tile_tall_grass));
  EXPECT_EQ(pixel_kit::picture_pixel(6 * 8 + 1, 3 * 8), world_kit::slot_colour(30));
  EXPECT_EQ(pixel_kit::picture_pixel(6 * 8, 3 * 8), background);
  EXPECT_TRUE(world_kit::cell_is(0, 0, background));
}

TEST(DrawMap, TheTileWindowOfTheCamera) {
  world_kit::world_session session;
  world_kit::test_map t(40, 30);
  struct row {
    int x, y;
    __nvn_rect<int> want;
  };
  const row rows[] = {
      {0, 0, {0, 0, 21, 19}},       {12, 20, {1, 2, 22, 21}},     {-5, 0, {0, 0, 21, 19}},
      {-100, -100, {0, 0, 21, 19}}, {160, 100, {20, 12, 40, 30}}, {400, 400, {50, 50, 40, 30}},
  };
  for (const row& r : rows) {
    camera.set_pos(r.x, r.y);
    EXPECT_EQ(camera.get_tile_culling(t.m.get()), r.want) << r.x << ", " << r.y;
  }
}

TEST(DrawMap, ATileSetWhoseImageFailedDrawsNothing) {
  pixel_kit::video_session video;
  ASSERT_TRUE(video.ok);
  fixture f;
  f.t.m->_tilesets[f.ground]->_file_size = 0;
  f.draw(0, 0);
  EXPECT_TRUE(world_kit::cell_is(0, 0, background));
  EXPECT_TRUE(world_kit::cell_is(40, 40, world_kit::slot_colour(21)));
}

}  // namespace GLIMMERKIN_TEST_FILE
