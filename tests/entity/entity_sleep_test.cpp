// Sleeping in a bed: where the sleeper lies and gets up, and the rest the local player's sleep
// queues.
#include <gtest/gtest.h>

#include "game/bed_sheet.h"
#include "game/event_packer.h"
#include "game/world.h"
#include "tests/kit/entity_kit.h"

namespace {

using namespace entity_kit;

constexpr int bx = 64, by = 80;

class Sleep : public ::testing::Test {
 protected:
  entity_world fixture;
  std::shared_ptr<entity> bed;

  void SetUp() override {
    // The event queue outlives a single test, so it is emptied here and again in TearDown;
    // leftovers would upset the checks on its size and places.
    events.clear();
    bed = fixture.place(50, 12, bx, by);
  }
  void TearDown() override { events.clear(); }

  // Updates by one tick at a time, so a test can stop on the exact update before something
  // happens.
  void steps(const std::shared_ptr<entity>& e, int n) {
    for (int i = 0; i < n; ++i) e->update(fixture.m(), 1);
  }
};

TEST_F(Sleep, AComputerSleeperLiesOnTheBedAndGetsUpBesideItAt300) {
  const std::shared_ptr<entity> sleeper = fixture.place(2, 12, 0, 0);
  sleeper->start_sleep(bed.get());
  EXPECT_EQ(sleeper->_opr, entity::OPR_ASLEEP);
  EXPECT_EQ(sleeper->_dir, nvn_dir::DOWN);
  EXPECT_EQ(sleeper->_expr, entity::EXPR_SLEEPY);
  EXPECT_TRUE(sleeper->_mask[2] & entity::M2_HELD);
  EXPECT_EQ(sleeper->get_rect()._x, bx);
  EXPECT_EQ(sleeper->get_rect()._y, by - 16);
  // After 299 updates the sleeper still lies at y 80 - 16 = 64. The next one wakes it at x 64 + 16
  // = 80 and y 80.
  steps(sleeper, 299);
  ASSERT_NE(sleeper->_bed_sheet, nullptr);
  EXPECT_EQ(sleeper->get_rect()._y, by - 16);
  steps(sleeper, 1);
  EXPECT_EQ(sleeper->_bed_sheet, nullptr);
  EXPECT_EQ(sleeper->get_rect()._x, bx + 16);
  EXPECT_EQ(sleeper->get_rect()._y, by);
  EXPECT_EQ(sleeper->anim._offset._y, -4);
  EXPECT_FALSE(sleeper->_mask[2] & entity::M2_HELD);
  EXPECT_TRUE(events.empty());  // only the player's own sleep queues the rest
}

TEST_F(Sleep, ASleeperWhoseBedLeavesTheWorldStillWakes) {
  const std::shared_ptr<entity> sleeper = fixture.place(2, 12, 0, 0);
  sleeper->start_sleep(bed.get());
  // The world and the fixture both let go of the bed, so waking at x 80 must not depend on either
  // of them still holding it.
  std::erase(world->_entities, bed);
  bed.reset();
  steps(sleeper, 300);
  EXPECT_EQ(sleeper->_bed_sheet, nullptr);
  EXPECT_EQ(sleeper->get_rect()._x, bx + 16);
}

TEST_F(Sleep, ThePlayersSleepQueuesTheRestAt36AndEndsAfter300) {
  const std::shared_ptr<entity> own = fixture.place(1, 190, 0, 0);
  // This link makes the entity the local player's own. The computer sleeper above has no such link
  // and queues nothing.
  fixture.own._entity = own;
  own->start_sleep(bed.get());
  steps(own, 35);
  EXPECT_TRUE(events.empty());
  steps(own, 1);
  // (group, id) of each event and its first two values.
  struct step {
    int id;
    float v0, v1;
  };
  // The volume is read from the cache when the table is built, so the fourth row follows the
  // current setting instead of a fixed number.
  const step expected[] = {{102, 2, 0},   {41, -1, 0},  {105, 30, 0}, {41, -1, float(cache._volume)},
                           {62, 0, 0},    {101, 50, 0}, {113, 300, 4}, {105, 300, 0},
                           {2, 0, 0},     {2, 0, 0},    {16, 1, 0},   {63, 0, 0},
                           {2, 0, 0},     {9, 1, 2},    {21, 3, 0}};
  ASSERT_EQ(events.size(), int(std::size(expected)));
  for (int i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events.at(i)._id, expected[i].id) << i;
    if (expected[i].id == 2) continue;  // texts and icon indexes
    EXPECT_EQ(events.at(i)._value[0], expected[i].v0) << i;
    EXPECT_EQ(events.at(i)._value[1], expected[i].v1) << i;
  }
  // Place 13 is the event with id 9, whose third value the table has no column for.
  EXPECT_EQ(events.at(13)._value[2], 0);  // the hold comes off
  // 35 + 1 + 264 makes 300 updates, and the player is still in bed. The 301st ends the sleep, one
  // update later than for the computer sleeper.
  steps(own, 300 - 36);
  ASSERT_NE(own->_bed_sheet, nullptr);
  EXPECT_EQ(events.size(), int(std::size(expected)));  // queued once
  steps(own, 1);
  EXPECT_EQ(own->_bed_sheet, nullptr);
  EXPECT_EQ(own->get_rect()._x, bx + 16);
  EXPECT_TRUE(own->_mask[2] & entity::M2_HELD);  // released by the queued events
  fixture.own._entity.reset();
}

}  // namespace
