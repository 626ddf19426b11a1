/*
 * Checks what keeps entities, and the balloon, car and bait attached to them, alive. Tests place
 * entities in the world's list, drop owners through erase_entity, a cleared list or a cleared
 * snapshot, and use weak pointers to see what remains. Links between entities must not own their
 * target, while a copied entity shares its attachments with the original. Local shared pointers
 * are owners too, so scopes and reset calls decide when a weak pointer may expire.
 */
#include <gtest/gtest.h>

#include "game/entities/bait.h"
#include "game/entities/balloon.h"
#include "game/entities/car.h"
#include "game/world/level.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace entity_kit;

class EntityLifetime : public drawing::scene {
 protected:
  entity_world fixture;

  // Images are cached by path; a test before may have cached the fallback for one written here.
  void SetUp() override {
    drawing::scene::SetUp();
    video::nuke_textures();
  }
};

TEST_F(EntityLifetime, ACopysBalloonRunningOutLeavesTheOriginalItsOwn) {
  pixel_kit::write_image("miniature/balloon/balloon.bmp", 16, 16, std::vector<unsigned char>(256, 2));
  std::shared_ptr<entity> original = fixture.place(1, walker, 40, 60);
  original->set_expr(entity::EXPR_HAPPY, 5);
  entity_computer copy;
  // Assigns only the entity part, so the copy holds the same balloon pointer. Its five updates use
  // up the duration of 5 and clear the copy's own pointer; the balloon must survive for the
  // original to draw.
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
  // Erasing takes the entity out of the world's lookup, but kept still owns it, so it can go on
  // walking. The later reset drops the last owner and must free it.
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
    // The weak pointers sit outside the block because a and b are owners until its closing brace.
    // With the list cleared, strong links in both directions would keep the pair alive in a cycle.
    watch_a = a;
    watch_b = b;
    world->_entities.clear();
  }
  EXPECT_TRUE(watch_a.expired());
  EXPECT_TRUE(watch_b.expired());
}

TEST_F(EntityLifetime, ALinkToAnEntityNoHolderKeepsReadsAsNone) {
  std::shared_ptr<entity> follower = fixture.place(1, walker, 32, 32);
  // The returned pointer is dropped at once, so no local owner keeps the master alive past
  // erase_entity(2).
  fixture.place(2, walker, 64, 32);
  set_entity_master(1, 2);
  ASSERT_NE(follower->get_master(), nullptr);
  erase_entity(2);
  EXPECT_EQ(follower->get_master(), nullptr);
}

// The entryway snapshot copies the player's own angler in its car: the copy shares the car and the
// bait, both step and draw them, and dropping the snapshot leaves the original the only holder, so
// nothing outlives the two.
TEST_F(EntityLifetime, ASnapshotCopySharingACarAndABaitGoesWithTheSnapshot) {
  world_kit::lent_map lent(fixture.layout);
  std::weak_ptr<car> watch_car;
  std::weak_ptr<bait> watch_bait;
  std::weak_ptr<entity> watch_copy;
  {
    std::shared_ptr<entity> original = fixture.place(1, 190, 48, 48);
    fixture.own._entity = original;
    original->set_opr(entity::OPR_FISHING);
    original->set_car(true);
    ASSERT_TRUE(original->_bait && original->_car);
    init_phaser();
    ASSERT_EQ(phaser._entities.size(), 1u);
    std::shared_ptr<entity> copy = phaser._entities[0];
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->_car, original->_car);
    EXPECT_EQ(copy->_bait, original->_bait);
    watch_car = original->_car;
    watch_bait = original->_bait;
    watch_copy = copy;
    copy->set_dest_coord(48, 96);
    world_kit::step_frames(0, 40, [&](int) {
      for (const std::shared_ptr<entity>& e : {original, copy}) {
        e->update(fixture.m(), 1);
        e->draw_bottom_half(0, 0);
        e->draw_upper_half(0, 0);
      }
    });
    EXPECT_GT(copy->get_rect()._y, 48);
    // This local pointer owns the copy beside the snapshot, so both must let go before watch_copy
    // can expire.
    copy.reset();
    clear_phaser();
    EXPECT_TRUE(watch_copy.expired());
    EXPECT_EQ(watch_car.use_count(), 1);
    EXPECT_EQ(watch_bait.use_count(), 1);
    fixture.own._entity.reset();
  }
  EXPECT_TRUE(watch_car.expired());
  EXPECT_TRUE(watch_bait.expired());
}

}  // namespace GLIMMERKIN_TEST_FILE
