// Followers, riders, ledge jumps and the zav chip show.
#include <gtest/gtest.h>

#include "game/entities/entity_hold.h"
#include "game/world/world.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace entity_kit;

// Each is passed to place as the product number, after the id and before the x and y pixel
// position.
constexpr int following_walker = 12, cart = 69;

// The follower starts 20 pixels below its master, four more than the 16-pixel cell it should trail
// by, so the first test needs a real correction.
class Following : public ::testing::Test {
 protected:
  entity_world fixture;
  std::shared_ptr<entity> master, follower;

  void SetUp() override {
    master = fixture.place(1, following_walker, 64, 64);
    follower = fixture.place(2, following_walker, 64, 84);
    take_hold(*follower, holder::master);
    follower->_master = master;
  }
};

// The master updates before update_slave runs, so the follower reads the position reached in that
// very frame and the gap is exactly 16. In the reverse order it would trail by the master's last
// step.
TEST_F(Following, AFollowerFallenBehindIsPlacedOneCellBehindInTheSameFrame) {
  master->set_dest_coord(64, 16);
  world_kit::step_frames(0, 2, [&](int) {
    master->update(fixture.m(), 1);
    follower->update_slave();
  });
  ASSERT_FALSE(master->_locomotion.empty());
  ASSERT_LT(master->get_rect()._y, 64);
  EXPECT_EQ(follower->get_rect()._x, 64);
  EXPECT_EQ(follower->get_rect()._y, master->get_rect()._y + 16);
  EXPECT_EQ(follower->_dir, nvn_dir::UP);
  EXPECT_EQ(follower->_opr, master->_opr);
}

TEST_F(Following, AFollowerBesideTheMasterMovesSidewaysFirst) {
  // One cell right of the master and 5 pixels under its row: within two frames y snaps from 69 to
  // 64, while x only starts to shrink towards 64.
  follower->set_rect_xy(80, 64 + 5);
  master->set_dest_coord(64, 16);
  world_kit::step_frames(0, 2, [&](int) {
    master->update(fixture.m(), 1);
    follower->update_slave();
  });
  EXPECT_EQ(follower->_dir, nvn_dir::LEFT);
  EXPECT_EQ(follower->get_rect()._y, 64);  // snapped to its row
  EXPECT_LT(master->get_rect()._y, 64);
  EXPECT_LT(follower->get_rect()._x, 80);
  EXPECT_GE(follower->get_rect()._x, 64);
  EXPECT_EQ(follower->_walk_flip, false);
}

TEST_F(Following, AStandingMastersFollowerOnlySnapsToTheGrid) {
  // Both coordinates start off the grid, 70 by 6 pixels and 90 by 10.
  follower->set_rect_xy(70, 90);
  follower->update_slave();
  EXPECT_EQ(follower->get_rect()._x % 16, 0);
  EXPECT_EQ(follower->get_rect()._y % 16, 0);
}

TEST_F(Following, ARiderStaysBelowTheCartAndStepsOffDownWhenItStops) {
  const std::shared_ptr<entity> vehicle = fixture.place(3, cart, 32, 32);
  take_hold(*follower, holder::master);
  follower->_master = vehicle;
  // The cart is not updated in this test, so its operation is set by hand. Under OPR_WALK the
  // rider sits 2 pixels below it, 32 + 2 = 34; the later change to OPR_RUN ends the ride.
  vehicle->_opr = entity::OPR_WALK;
  follower->update_slave();
  EXPECT_EQ(follower->get_rect()._x, 32);
  EXPECT_EQ(follower->get_rect()._y, 34);
  vehicle->set_rect_xy(48, 32);
  vehicle->_opr = entity::OPR_RUN;
  follower->update_slave();
  EXPECT_EQ(follower->get_rect()._x, 48);
  EXPECT_EQ(follower->_dir, nvn_dir::DOWN);
  EXPECT_EQ(follower->get_master(), nullptr);
  ASSERT_EQ(follower->_locomotion.size(), 1u);
  // The step down starts from the riding height, not from the cart's row: 34 + 16 = 50.
  EXPECT_EQ(follower->_locomotion.front()._movement._dest, __nvn_rect<int>(48, 50, 16, 16));
}

TEST_F(Following, ALedgeJumpCoversTwoCellsWithItsHeightRisingAndFalling) {
  const std::shared_ptr<entity> jumper = fixture.place(4, following_walker, 32, 32);
  jumper->_dir = nvn_dir::DOWN;
  jumper->start_ledge_jump();
  ASSERT_EQ(jumper->_locomotion.size(), 1u);
  EXPECT_EQ(jumper->_locomotion.front()._movement._mask, locomotion::LEDGE_JUMP);
  // Height is negative in the air, so the peak is the minimum of _z; it stays 0 for a jump that
  // never leaves the ground.
  int highest = 0;
  world_kit::step_frames(0, 200, [&](int) {
    jumper->update(fixture.m(), 1);
    highest = std::min(highest, jumper->_z);
  });
  EXPECT_EQ(jumper->get_rect()._y, 64);
  EXPECT_LT(highest, 0);
  EXPECT_EQ(jumper->_z, 0);
}

TEST_F(Following, ALedgeJumpLandsTwoCellsOnWhateverStepsWereQueued) {
  for (int queued = 0; queued <= 2; ++queued) {
    const std::shared_ptr<entity> jumper = fixture.place(4, following_walker, 32, 32);
    jumper->_dir = nvn_dir::DOWN;
    jumper->svr._coord = {32, 64};  // where the server has it land
    // Queued steps must not lengthen the jump: it ends at 32 + 2 * 16 = 64, where two extra steps
    // would reach 96.
    for (int i = 0; i < queued; ++i) jumper->_locomotion.emplace_back(nvn_dir::DOWN, locomotion::movement());
    jumper->start_ledge_jump();
    world_kit::step_frames(0, 200, [&](int) { jumper->update(fixture.m(), 1); });
    EXPECT_EQ(jumper->get_rect()._y, 64) << queued << " steps queued";
    EXPECT_TRUE(jumper->_locomotion.empty()) << queued << " steps queued";
  }
}

TEST_F(Following, TheZavChipShowSwapsColoursPopsThriceAndStaysInItsOperation) {
  const std::shared_ptr<entity> e = fixture.place(5, following_walker, 40, 40);
  e->start_zav_chip_transformation(12345);
  const struct {
    int frame, swap;
  } swaps[] = {{5, 7}, {10, 8}, {15, 9}, {20, 8}, {25, 7}, {30, 0}};
  // The start call counts as frame 1, so frame 5 is reached after four updates.
  int frame = 1;
  for (const auto& s : swaps) {
    while (frame < s.frame) {
      e->update(fixture.m(), 1);
      ++frame;
    }
    EXPECT_EQ(e->_sprite._swap_state, s.swap) << s.frame;
  }
  EXPECT_EQ(e->_sprite._root_colors[1], 12345);
  EXPECT_TRUE(world->_world_effects._other.empty());
  for (int pops : {10, 20, 30}) {
    // The pops come five frames apart: 10 effects by frame 35, 20 by 40 and 30 by 45.
    while (frame < 35 + (pops / 10 - 1) * 5) {
      e->update(fixture.m(), 1);
      ++frame;
    }
    EXPECT_EQ(int(world->_world_effects._other.size()), pops) << frame;
  }
  for (int i = 0; i < 20; ++i) e->update(fixture.m(), 1);
  EXPECT_EQ(e->_opr, entity::OPR_ZAV_CHIP);
  EXPECT_EQ(e->_frame_index, 0);
}

}  // namespace GLIMMERKIN_TEST_FILE
