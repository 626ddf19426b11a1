// The camera's following, zone bounds, snaps and scripted moves.
#include <gtest/gtest.h>

#include <climits>

#include "game/world/camera.h"
#include "game/entities/entity.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

// Places entities in a small world, moves the camera by one of its calls, and compares the
// top-left corner of the 160 x 144 view with worked positions. Tests that need zones first add
// rectangles to the fixture's layout, then call lend_map(), which builds the map from that layout.
// The camera is not a member of the fixture, so a test sets the view itself where the result
// depends on it.
struct CameraTest : ::testing::Test {
  entity_kit::entity_world fixture;
  std::unique_ptr<world_kit::lent_map> lent;

  void lend_map() { lent = std::make_unique<world_kit::lent_map>(fixture.layout); }
  void TearDown() override { lent.reset(); }
  std::shared_ptr<entity> at(int x, int y, int usci = 1) { return fixture.place(usci, 203, x, y); }
};

TEST_F(CameraTest, TrailingKeepsADeadZoneAroundTheMiddle) {
  const std::shared_ptr<entity> e = at(200, 200);
  struct row {
    int view, want;
  };
  // With the entity at 200, a view from 120 to 136 stays, which keeps him 64 to 80 pixels from its
  // edge. A view at 100 moves up to 120 and one at 140 back to 136, the nearer end each time.
  for (row r : {row{100, 120}, row{140, 136}, row{130, 130}, row{120, 120}, row{136, 136}}) {
    camera.set_pos(r.view, r.view);
    camera.trail(e.get());
    EXPECT_EQ(camera.get_x(), r.want) << "view at " << r.view;
    EXPECT_EQ(camera.get_y(), r.want) << "view at " << r.view;
  }
}

TEST_F(CameraTest, TheZoneModeKeepsTheViewInsideTheZone) {
  fixture.layout.rect(1, 7, "", 0, 0, 320, 288);
  fixture.layout.rect(1, 8, "", 400, 16, 96, 80);
  lend_map();
  camera.init_mode(4);
  struct row {
    const char* name;
    int ex, ey, view_x, view_y, want_x, want_y;
  };
  // The furthest view in the first zone is 320 - 160 = 160 and 288 - 144 = 144. In the small zone
  // the far edges win: 496 - 160 = 336, although the zone starts at 400.
  const row rows[] = {
      {"near the zone's bottom-right corner", 300, 270, 170, 150, 160, 144},
      {"near its top-left corner", 0, 0, 0, 0, 0, 0},
      {"a zone smaller than the view: its bottom and right", 416, 32, 0, 0, 496 - 160, 96 - 144},
      {"no zone: the view stays", 600, 600, 10, 20, 10, 20},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::shared_ptr<entity> e = at(r.ex, r.ey);
    camera.set_pos(r.view_x, r.view_y);
    camera.zone_bound(world->_map.get(), e.get());
    EXPECT_EQ(camera.get_x(), r.want_x);
    EXPECT_EQ(camera.get_y(), r.want_y);
  }
  // Mode 4 trails first, then bounds; mode 2 stays.
  const std::shared_ptr<entity> e = at(300, 270);
  // The view at 0, 0 is already inside the zone, so bounding alone would leave it there. Only
  // trailing towards 300, 270 first makes it end at the far corner, 160, 144.
  camera.set_pos(0, 0);
  camera.update(e.get(), 1);
  EXPECT_EQ(camera.get_x(), 160);
  EXPECT_EQ(camera.get_y(), 144);
  camera.init_mode(2);
  camera.set_pos(0, 0);
  camera.update(e.get(), 1);
  EXPECT_EQ(camera.get_x(), 0);
  camera.zone_bound(nullptr, e.get());  // no map: the view stays
  EXPECT_EQ(camera.get_x(), 0);
}

TEST_F(CameraTest, SnapsLandOnTheGridAndActionSnapsOneViewAway) {
  const std::shared_ptr<entity> e = at(100, 100);
  camera.snap(e.get());
  EXPECT_EQ(camera.get_x(), 16);
  EXPECT_EQ(camera.get_y(), 32);
  struct row {
    nvn_dir dir;
    int x, y;
  };
  // Each result is counted from the snapped view 16, 32, not from the row before: UP gives 32 +
  // 144 = 176, and DOWN then gives 32 - 144 = -112.
  for (row r : {row{nvn_dir::UP, 16, 176}, row{nvn_dir::DOWN, 16, -112}, row{nvn_dir::LEFT, 176, 32},
                row{nvn_dir::RIGHT, -144, 32}, row{nvn_dir::NONE, 16, 32}}) {
    camera.action_snap(e.get(), r.dir);
    EXPECT_EQ(camera.get_x(), r.x) << "direction " << int(r.dir.get_char());
    EXPECT_EQ(camera.get_y(), r.y) << "direction " << int(r.dir.get_char());
  }
}

TEST_F(CameraTest, AControllerMovesAtItsSpeedHoldsTheFollowingAndReleasesOnArrival) {
  const std::shared_ptr<entity> e = at(400, 400);
  camera.init_mode(3);
  camera_controller move(entity::OPR_RUN, 0, 0, 32, 0);
  move.start();
  int frames = 0;
  world_kit::step_frames(0, 100, [&](int) {
    if (move.empty()) return;
    // If the following were not held, mode 3 would pull y towards the entity at 400 and the check
    // for 0 would fail.
    camera.update(e.get(), 1);  // the frame loop's following comes first, and is held
    EXPECT_EQ(camera.get_y(), 0) << "frame " << frames;
    move.update(1);
    ++frames;
  });
  // 32 pixels in 48 frames is two thirds of a pixel a frame.
  EXPECT_EQ(frames, 48);
  EXPECT_EQ(camera.get_x(), 32);
  EXPECT_EQ(camera._mask & _camera_::OVERRIDE, 0);
  camera.update(e.get(), 1);
  EXPECT_EQ(camera.get_x(), 400 - 80);  // following again

  // Code 49 follows the entity named by the start x.
  camera.set_pos(0, 0);
  camera_controller follow(camera_controller::FOLLOW, 1, 0, 0, 0);
  follow.start();
  // Back to 0, so that the 320 below can come only from update().
  camera.set_pos(0, 0);
  follow.update(1);
  EXPECT_EQ(camera.get_x(), 400 - 80);
  EXPECT_EQ(camera.get_y(), 400 - 80);
  EXPECT_FALSE(follow.empty());
  // No entity 99 was placed, so the view must stay at 5.
  camera_controller nobody(camera_controller::FOLLOW, 99, 0, 0, 0);
  camera.set_pos(5, 5);
  nobody.update(1);
  EXPECT_EQ(camera.get_x(), 5);
  follow.clear();
  EXPECT_TRUE(follow.empty());
  EXPECT_EQ(camera._mask & _camera_::OVERRIDE, 0);
}

TEST_F(CameraTest, TheViewStaysInTheRangeOfPositions) {
  camera.set_pos(INT_MIN, INT_MAX);
  EXPECT_EQ(camera.get_x(), -position_limit);
  EXPECT_EQ(camera.get_y(), position_limit);
  // A zone whose edges pass the end of int, from the map file.
  fixture.layout.rect(1, 7, "", position_limit - 100, position_limit - 100, INT_MAX, INT_MAX);
  lend_map();
  const std::shared_ptr<entity> e = at(position_limit, position_limit);
  camera.set_pos(0, 0);
  camera.zone_bound(world->_map.get(), e.get());
  // The view comes from 0, before the zone, so it stops at the near edge. A far edge that wrapped
  // to a negative number would pull it elsewhere.
  EXPECT_EQ(camera.get_x(), position_limit - 100);
  EXPECT_EQ(camera.get_y(), position_limit - 100);
  // A scripted move to an end out of range arrives at the edge and releases the camera.
  camera.set_pos(position_limit - 4, 0);
  camera_controller move(entity::OPR_RUN, position_limit - 4, 0, INT_MAX, 0);
  move.start();
  // At the pace of the earlier move, 4 pixels take about 6 frames, so 30 are ample.
  world_kit::step_frames(0, 30, [&](int) { move.update(1); });
  EXPECT_TRUE(move.empty());
  EXPECT_EQ(camera.get_x(), position_limit);
}

// The first value plus the increment must pass the second, not just reach it: 10 - 6 = 4 is past 5
// going down, 10 - 5 = 5 is not. A zero increment has no direction and does not exceed here.
TEST(Exceed, ByTheSignOfTheIncrement) {
  EXPECT_TRUE(exceed(10, 5, -6));
  EXPECT_FALSE(exceed(10, 5, -5));
  EXPECT_TRUE(exceed(0, 5, 6));
  EXPECT_FALSE(exceed(0, 5, 5));
  EXPECT_FALSE(exceed(5, 5, 0));
}

}  // namespace GLIMMERKIN_TEST_FILE
