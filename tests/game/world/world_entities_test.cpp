/*
 * Checks what adding an entity does beyond listing it: a cannon ball from the server also sets up
 * the spawner, and a relative add needs its anchor entity to exist.
 */
#include <gtest/gtest.h>

#include "game/world/world.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace entity_kit;

class WorldEntities : public ::testing::Test {
 protected:
  entity_world fixture;
};

TEST_F(WorldEntities, ACannonBallFromTheServerStartsTheSpawnerAtItsPosition) {
  // A stale count, so that the zero below shows the arrival restarting it.
  world->_cannon_ball_timer = 55;
  std::shared_ptr<entity> ball = add_entity_from_server(40, 71, "ball", 96, 48);
  EXPECT_TRUE(world->_cannon_ball);
  EXPECT_EQ(world->_cannon_ball_pos._x, 96);
  EXPECT_EQ(world->_cannon_ball_pos._y, 48);
  EXPECT_EQ(world->_cannon_ball_timer, 0);
  EXPECT_TRUE(ball->_mask[2] & entity::M2_SERVER_CANNON_BALL);
  std::shared_ptr<entity> other = add_entity_from_server(41, walker, "a long name here", 0, 0);
  EXPECT_FALSE(other->_mask[2] & entity::M2_SERVER_CANNON_BALL);
  // The name is cut to nine characters.
  EXPECT_STREQ(other->_name, "a long na");
}

TEST_F(WorldEntities, AddingRelativeToAMissingEntityComplainsAndAddsNothing) {
  fixture.place(1, walker, 32, 48);
  auto description = std::make_shared<entity_computer>(5, walker, 16, -16);
  add_entity_relative(description, 1);
  ASSERT_NE(get_entity(5), nullptr);
  // The offset is added to the anchor's position: 32 + 16 and 48 - 16.
  EXPECT_EQ(get_entity(5)->_target_rect, __nvn_rect<int>(48, 32, 16, 16));
  // The listed entity is a separate object from the description passed in.
  EXPECT_NE(get_entity(5), description.get());
  testing::internal::CaptureStdout();
  add_entity_relative(std::make_shared<entity_computer>(6, walker, 0, 0), 99);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR\tevent_player::switch_entity_event(event *evt_ptr): entity not found (EVENTID_ENTITY_ADD_RELATIVE)\n");
  EXPECT_EQ(get_entity(6), nullptr);
}

}  // namespace GLIMMERKIN_TEST_FILE
