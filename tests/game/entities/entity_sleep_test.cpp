// Sleeping in a bed: where the sleeper lies and gets up, and the rest the local player's sleep
// queues.
#include <gtest/gtest.h>

#include "game/entities/bed_sheet.h"
#include "game/entities/entity_hold.h"
#include "game/events/event_packer.h"
#include "game/world/world.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace entity_kit;

constexpr int bx = 64, by = 80;

class Sleep : public ::testing::Test {
 protected:
  entity_world fixture;
  std::shared_ptr<entity> bed;

  void SetUp() override {
    events.clear();
    bed = fixture.place(50, 12, bx, by);
  }
  void TearDown() override { events.clear(); }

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
  std::erase(world->_entities, bed);
  bed.reset();
  steps(sleeper, 300);
  EXPECT_EQ(sleeper->_bed_sheet, nullptr);
  EXPECT_EQ(sleeper->get_rect()._x, bx + 16);
}

TEST_F(Sleep, ThePlayersSleepQueuesTheRestAt36AndEndsAfter300) {
  const std::shared_ptr<entity> own = fixture.place(1, 190, 0, 0);
  fixture.own._entity = own;
  own->_mask[2] |= entity::M2_LOCAL;
  const unsigned char before = own->_mask[2];
  own->start_sleep(bed.get());
  steps(own, 35);
  EXPECT_TRUE(events.empty());
  steps(own, 1);
  // (group, id) of each event and its first two values.
  struct step {
    int id;
    float v0, v1;
  };
  const step expected[] = {{102, 2, 0},   {41, -1, 0},  {105, 30, 0}, {41, -1, float(cache._volume)},
                           {62, 0, 0},    {101, 50, 0}, {113, 300, 4}, {105, 300, 0},
                           {2, 0, 0},     {2, 0, 0},    {16, 1, 0},   {63, 0, 0},
                           {2, 0, 0},     {26, 1, float(holder::sleep)}, {21, 3, 0}};
  ASSERT_EQ(events.size(), int(std::size(expected)));
  for (int i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events.at(i)._id, expected[i].id) << i;
    if (expected[i].id == 2) continue;  // texts and icon indexes
    EXPECT_EQ(events.at(i)._value[0], expected[i].v0) << i;
    EXPECT_EQ(events.at(i)._value[1], expected[i].v1) << i;
  }
  steps(own, 300 - 36);
  ASSERT_NE(own->_bed_sheet, nullptr);
  EXPECT_EQ(events.size(), int(std::size(expected)));  // queued once
  steps(own, 1);
  EXPECT_EQ(own->_bed_sheet, nullptr);
  EXPECT_EQ(own->get_rect()._x, bx + 16);
  EXPECT_TRUE(own->_mask[2] & entity::M2_HELD);  // released by the queued events
  // Their let-go gives byte 2 back as the sleep found it: the local bit and the look's 0x02 his.
  let_go_entity(1, holder::sleep);
  EXPECT_EQ(own->_mask[2], before);
  fixture.own._entity.reset();
}

// The world draws the sleeping player like any sleeper: the upper half of its first frame on the
// bed (rows 0-3 in slot 0, 4-6 in slot 1) and the sheet over it, six rows from by - 10; nothing of
// its bottom half.
class SleepDrawing : public drawing::scene {
 protected:
  entity_world fixture;
};

TEST_F(SleepDrawing, TheSleepingPlayerIsDrawnUnderItsSheet) {
  video::nuke_textures();
  write_miniature(190);
  pixel_kit::write_image("miniature/effect/bed_sheet.bmp", 16, 6, std::vector<unsigned char>(16 * 6, 4));
  const std::shared_ptr<entity> bed = fixture.place(50, 12, bx, by);
  const std::shared_ptr<entity> own = fixture.place(1, 190, 0, 0);
  fixture.own._entity = own;
  const unsigned short colours[4] = {drawing::red_id, drawing::green_id, drawing::blue_id, drawing::white_id};
  own->set_color(colours);
  own->start_sleep(bed.get());
  for (int i = 0; i < 40; ++i) own->update(fixture.m(), 1);
  ASSERT_NE(own->_bed_sheet, nullptr);
  world->draw_entities(fixture.m(), &world->_entities, 0, 0);
  EXPECT_EQ(drawing::lit_box(), __nvn_rect<int>(bx, by - 16, 16, 12));
  EXPECT_EQ(at(bx + 5, by - 16), drawing::colour_of(drawing::red_id));
  EXPECT_EQ(at(bx + 5, by - 12), drawing::colour_of(drawing::green_id));
  for (int y = by - 10; y < by - 4; ++y) EXPECT_EQ(at(bx + 5, y), drawing::colour_of(drawing::white_id)) << y;
  events.clear();
  fixture.own._entity.reset();
}

}  // namespace GLIMMERKIN_TEST_FILE
