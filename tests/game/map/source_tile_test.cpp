// Source tiles: the kind and rule a tile-set name gives, the columns each rule steps through on
// the frames the timer's pulses predict, and the numbering across tile sets.
#include <gtest/gtest.h>

#include <vector>

#include "game/map/source_tile.h"
#include "tests/kit/world_kit.h"

namespace GLIMMERKIN_TEST_FILE {

// The world's source tile of id `id` once frame `frame` has run, the world stepped every frame from 0.
std::vector<int> columns_on_frames(int id, const std::vector<int>& frames) {
  std::vector<int> seen;
  size_t next = 0;
  world_kit::step_frames(0, frames.back() + 1, [&](int f) {
    update_source_tiles(1);
    if (next < frames.size() && frames[next] == f) {
      seen.push_back(loaded_source_tiles._all[id]._x);
      ++next;
    }
  });
  return seen;
}

TEST(SourceTile, NamesGiveKindAndRule) {
  struct row {
    const char* file;
    int kind, logic;
    bool animated;
  };
  const row rows[] = {
      {"green/seawater.bmp", 3, 4, true},     {"water_railing_2.bmp", 3, 4, true},  {"a\\b\\water_2.bmp", 3, 8, true},
      {"water_column.bmp", 3, 5, true},       {"fountain.bmp", 3, 9, true},         {"lava_bubble.bmp", 3, 11, true},
      {"x/tall_grass_silver_2.bmp", 1, 1, true}, {"flower_2.bmp", 7, 8, true},     {"turbine.bmp", 7, 9, true},
      {"ice_sparkle.bmp", 7, 10, true},       {"Seawater.bmp", 0, 0, false},        {"seawater.bmp.bak", 0, 0, false},
      {"ground.bmp", 0, 0, false},            {"", 0, 0, false},
  };
  for (const row& r : rows) {
    int kind = -1, logic = -1;
    EXPECT_EQ(source_tile_rule(r.file, kind, logic), r.animated) << r.file;
    EXPECT_EQ(kind, r.kind) << r.file;
    EXPECT_EQ(logic, r.logic) << r.file;
  }
}

TEST(SourceTile, BuildingNumbersTilesAcrossSetsAndListsTheAnimatedOnes) {
  world_kit::world_session session;
  world_kit::test_map t(8, 8);
  const int plain = t.add(world_kit::sheet("kit_build_plain.bmp", 3, 2));
  const int grass = t.add(world_kit::sheet("tall_grass_2.bmp", 2, 1));
  const int other = t.add(world_kit::sheet("kit_build_other.bmp", 1, 1));
  map* m = t.cut();
  build_source_tiles(m);
  const source_tile_lists& tiles = loaded_source_tiles;
  ASSERT_EQ(tiles._all.size(), 1u + 6 + 2 + 1);
  EXPECT_EQ(tiles._all[0]._gid, 0);
  EXPECT_EQ(tiles._all[0]._ts, nullptr);
  for (int id = 1; id < 10; ++id) EXPECT_EQ(tiles._all[id]._gid, id);
  // Row and column inside each set, from the numbering of the map.
  EXPECT_EQ(tiles._all[t.gid(plain, 2, 1)]._x, 2);
  EXPECT_EQ(tiles._all[t.gid(plain, 2, 1)]._y, 1);
  EXPECT_EQ(tiles._all[t.gid(grass, 1)]._x, 1);
  EXPECT_EQ(tiles._all[t.gid(grass, 1)]._ts, m->_tilesets[grass]);
  EXPECT_EQ(tiles._all[t.gid(other, 0)]._ts, m->_tilesets[other]);
  // [1]: the default tile, then the two tall-grass tiles.
  ASSERT_EQ(tiles._animated.size(), 3u);
  EXPECT_EQ(tiles._animated[0], &tiles._all[0]);
  EXPECT_EQ(tiles._animated[1], &tiles._all[t.gid(grass, 0)]);
  EXPECT_EQ(tiles._animated[2], &tiles._all[t.gid(grass, 1)]);
  EXPECT_EQ(tiles._animated[1]->_flag, tile_tall_grass);
  // Tall grass is listed but keeps its own cell.
  world_kit::step_frames(0, 200, [](int) { update_source_tiles(1); });
  EXPECT_EQ(tiles._all[t.gid(grass, 1)]._x, 1);
  EXPECT_EQ(tiles._all[t.gid(grass, 0)]._x, 0);
  // Building again for another map empties the lists first.
  world_kit::test_map small(4, 4);
  small.add(world_kit::sheet("kit_build_small.bmp", 1, 1));
  build_source_tiles(small.cut());
  EXPECT_EQ(tiles._all.size(), 2u);
  EXPECT_EQ(tiles._animated.size(), 1u);
  EXPECT_EQ(get_src_tile(nullptr, 3), nullptr);
}

TEST(SourceTile, RulesStepThroughTheirColumnsOnThePredictedFrames) {
  world_kit::world_session session;
  world_kit::test_map t(8, 8);
  const int column = t.add(world_kit::sheet("water_column.bmp", 8, 1));
  const int sea = t.add(world_kit::sheet("seawater.bmp", 4, 1));
  const int ice = t.add(world_kit::sheet("ice_sparkle.bmp", 6, 1));
  const int flower = t.add(world_kit::sheet("flower_2.bmp", 2, 1));
  const int fountain = t.add(world_kit::sheet("fountain.bmp", 4, 1));
  build_source_tiles(t.cut());
  EXPECT_EQ(get_src_tile(nullptr, 3), &loaded_source_tiles._all[t.gid(column, 0)]);
  EXPECT_EQ(get_src_tile(nullptr, 7), &loaded_source_tiles._all[t.gid(ice, 0)]);

  // Water frames from start: 0 until frame 23, 2 from 24, 3 from 48, 2 from 72, 1 on frame 96
  // alone, 0 from 97; then every 96 frames from the second pulse (24) on.
  struct row {
    const char* what;
    int id;
    std::vector<int> frames, columns;
  };
  const std::vector<row> rows = {
      {"water column in column 3", t.gid(column, 3), {0, 23, 24, 47, 48, 71, 72, 95, 96, 97, 119, 120, 144, 168, 192, 193},
       {1, 1, 5, 5, 7, 7, 5, 5, 3, 1, 1, 5, 7, 5, 3, 1}},
      {"water column in column 0", t.gid(column, 0), {0, 24, 48, 72, 96}, {0, 4, 6, 4, 2}},
      {"sea water", t.gid(sea, 3), {0, 24, 48, 72, 96, 97}, {0, 2, 3, 2, 1, 0}},
      // Common frames 0..7 advance on every 20-frame pulse, the first at frame 0: common frame 6
      // (frames 100..119) shows frame 0 and 7 shows frame 1.
      {"ice sparkle", t.gid(ice, 0), {0, 19, 20, 39, 100, 119, 120, 139, 140}, {1, 1, 2, 2, 0, 0, 1, 1, 0}},
      {"flowers", t.gid(flower, 0), {0, 20, 40, 140, 160}, {1, 0, 1, 0, 1}},
      {"fountain", t.gid(fountain, 1), {0, 20, 40}, {3, 1, 3}},
  };
  for (const row& r : rows) {
    world_kit::world_session again;
    build_source_tiles(t.m.get());
    EXPECT_EQ(columns_on_frames(r.id, r.frames), r.columns) << r.what;
  }
}

TEST(SourceTile, IceSparkleFramesFollowTheCommonFrame) {
  world_kit::world_session session;
  world_kit::test_map t(4, 4);
  t.add(world_kit::sheet("ice_sparkle.bmp", 6, 1));
  build_source_tiles(t.cut());
  source_tile& tile = loaded_source_tiles._all[1];
  const int want[8] = {0, 1, 2, 3, 4, 5, 0, 1};
  for (int common = 0; common < 8; ++common) {
    tile.set_frame_normal(common);
    EXPECT_EQ(tile._frame_id, want[common]) << common;
    EXPECT_EQ(tile._x, want[common]) << common;
  }
  EXPECT_EQ(tile._frame_count, 5);
  EXPECT_EQ(tile._anim, 7);
}

TEST(SourceTile, WaterCounterStartsOverWhenPulsesComeEveryFrame) {
  // A tick count that stands still sets the pulse on every frame: the counter keeps cycling.
  world_kit::world_session session;
  hd_timer timer;
  hd_timer::_ms = 0;
  for (int i = 0; i < 20; ++i) {
    timer.update_syncronizer(0);
    source_tile::update_water();
    EXPECT_GE(source_tile::_water_iterator, 1);
    EXPECT_LE(source_tile::_water_iterator, 5);
    EXPECT_LE(source_tile::src_tile_water_f, 3);
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
