/*
 * Checks how long entities and their balloons live once the world, a copy or a test lets go of
 * them. Shared pointers keep an entity alive, while the links from one entity to another do not,
 * so a link reads as null after its target is gone. Weak pointers show when the last holder has
 * let go.
 */
#include <gtest/gtest.h>

#include "game/balloon.h"
#include "tests/game/drawing_scene.h"
#include "tests/kit/entity_kit.h"

namespace {

using namespace entity_kit;

constexpr int walker = 203;

class EntityLifetime : public drawing::scene {
 protected:
  entity_world fixture;
};

TEST_F(EntityLifetime, ACopysBalloonRunningOutLeavesTheOriginalItsOwn) {
  pixel_kit::write_image("miniature/balloon/balloon.bmp", 16, 16, std::vector<unsigned char>(256, 2));
  std::shared_ptr<entity> original = fixture.place(1, walker, 40, 60);
  original->set_expr(entity::EXPR_HAPPY, 5);
  entity_computer copy;
  // Only the entity part is assigned, and it brings the balloon pointer along, so both share one
  // balloon until the copy's runs out in the five updates below.
  static_cast<entity&>(copy) = *original;
  ASSERT_EQ(copy._balloon, original->_balloon);
  for (int i = 0; i < 5; ++i) copy.update(fixture.m(), 1);
  EXPECT_FALSE(copy._balloon);
  ASSERT_TRUE(original->_balloon);
  original->_balloon->draw(0, 0);
  EXPECT_FALSE(drawing::lit_pixels(video::_color_surface).empty());
}

TEST_F(EntityLifetime, AnEntityErasedWhileAHolderKeepsItStaysUsable) {
  std::shared_ptr<entity> kept = fixture.place(1, walker, 32, 32);
  std::weak_ptr<entity> watch = kept;
  kept->set_dest_coord(64, 32);
  erase_entity(1);
  ASSERT_EQ(get_entity(1), nullptr);
  world_kit::step_frames(0, 30, [&](int) { kept->update(fixture.m(), 1); });
  EXPECT_GT(kept->_target_rect._x, 32);
  kept.reset();
  EXPECT_TRUE(watch.expired());
}

TEST_F(EntityLifetime, TwoEntitiesNamingEachOtherAreReleasedOnceNothingElseHoldsThem) {
  std::weak_ptr<entity> watch_a, watch_b;
  {
    std::shared_ptr<entity> a = fixture.place(1, walker, 32, 32);
    std::shared_ptr<entity> b = fixture.place(2, walker, 64, 32);
    a->interact(b.get());
    b->interact(a.get());
    set_entity_master(1, 2);
    EXPECT_EQ(a->get_other(), b.get());
    EXPECT_EQ(b->get_other(), a.get());
    EXPECT_EQ(a->get_master(), b.get());
    watch_a = a;
    watch_b = b;
    // Drops the world's holds; a and b end at the closing brace. After that only the links between
    // the two remain, and links that held their targets would keep both alive.
    world->_entities.clear();
  }
  EXPECT_TRUE(watch_a.expired());
  EXPECT_TRUE(watch_b.expired());
}

TEST_F(EntityLifetime, ALinkToAnEntityNoHolderKeepsReadsAsNone) {
  std::shared_ptr<entity> follower = fixture.place(1, walker, 32, 32);
  // The returned pointer is dropped at once, so erasing entity 2 from the world releases it.
  fixture.place(2, walker, 64, 32);
  set_entity_master(1, 2);
  ASSERT_NE(follower->get_master(), nullptr);
  erase_entity(2);
  EXPECT_EQ(follower->get_master(), nullptr);
}

}  // namespace
