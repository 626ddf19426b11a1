// The player entity's own steps: ground effects on its pace, ice, traps and the cart seat.
#include "game/entities/player_entity.h"

#include <gtest/gtest.h>

#include "game/entities/entity_machine.h"
#include "game/world/world.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace entity_kit;

constexpr int look = 190;

// An overlapped entity that slows whoever walks over it and counts what the trap test asks of it.
class gravel : public entity_computer {
 public:
  using entity_computer::entity_computer;
  int effects = 0, collisions = 0;
  void effect(entity* other) override {
    ++effects;
    other->_effect |= 0x04;
  }
  void collide(nvn_dir) override { ++collisions; }
};

class PlayerEntity : public local_player_test {
 protected:
  void steps(const std::shared_ptr<entity>& e, int n) {
    for (int i = 0; i < n; ++i) e->update(fixture.m(), 1);
  }
};

TEST_F(PlayerEntity, OnGravelThePaceIsTheWalkWhateverTheOperation) {
  const std::shared_ptr<entity> runner = local(32, 32);
  runner->_opr = entity::OPR_RUN;
  auto slowing = std::make_shared<gravel>(9, 12, 32, 32);
  world->_entities.push_back(slowing);
  runner->set_dest_coord(32, 96);
  const std::shared_ptr<entity> walker = fixture.place(2, look, 64, 32);
  walker->set_opr(entity::OPR_WALK);
  walker->set_dest_coord(64, 96);
  const std::shared_ptr<entity> plain_runner = fixture.place(3, look, 96, 32);
  plain_runner->set_dest_coord(96, 96);
  world_kit::step_frames(0, 30, [&](int) {
    runner->update(fixture.m(), 1);
    walker->update(fixture.m(), 1);
    plain_runner->update(fixture.m(), 1);
  });
  EXPECT_TRUE(runner->_effect & 0x04);
  EXPECT_EQ(runner->get_rect()._y, walker->get_rect()._y);
  EXPECT_GT(walker->get_rect()._y, 32);
  EXPECT_GT(plain_runner->get_rect()._y, runner->get_rect()._y);
  // The trap test asked the overlapped entity once a frame, for as long as they overlapped.
  EXPECT_GT(slowing->effects, 0);
  EXPECT_EQ(slowing->effects, slowing->collisions);
}

TEST_F(PlayerEntity, IceCastsAShadowForTheLocalPlayerOnly) {
  fixture.rect(ice, {0, 0, 160, 160});
  const std::shared_ptr<entity> own = local(32, 32);
  const std::shared_ptr<entity> other = fixture.place(2, look, 64, 32);
  auto trap = std::make_shared<gravel>(9, 12, 64, 32);
  world->_entities.push_back(trap);
  steps(own, 1);
  steps(other, 1);
  EXPECT_EQ(own->_effect, 0x02);
  EXPECT_EQ(other->_effect, 0);
  EXPECT_EQ(trap->effects, 0);  // another player's entity runs no trap test
  // Walking on ice starts a slide.
  own->set_dest_coord(32, 64);
  steps(own, 1);
  ASSERT_NE(own->_machine, nullptr);
  EXPECT_EQ(own->_machine->_type, 30);
  EXPECT_TRUE(own->_effect & 0x02);
  // A machine already holding him (a whirlpool's) stays: the ice starts no slide in its place.
  start_machine(fixture.m(), own.get(), entity_machine::WHIRLPOOL, 0, 0);
  const std::shared_ptr<entity_machine> holding = own->_machine;
  own->_opr = entity::OPR_WALK;
  own->set_dest_coord(32, 96);
  ASSERT_FALSE(own->_locomotion.empty());
  std::static_pointer_cast<player_entity>(own)->check_for_ice(fixture.m());
  EXPECT_EQ(own->_machine, holding);
  EXPECT_TRUE(own->_effect & 0x02);
}

// A ledge jump over or onto ice lands: no slide starts in the air, where it would end the jump's
// step and leave the player at the height he had reached.
TEST_F(PlayerEntity, ALedgeJumpOntoIceLandsBeforeAnySlide) {
  const struct {
    const char* name;
    __nvn_rect<int> ice_rect;
  } rows[] = {{"ice where he lands", {32, 64, 16, 64}}, {"ice from the ledge on", {96, 48, 16, 80}}};
  int x = 32;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    fixture.rect(ledge, {x, 48, 16, 16}, "d");
    fixture.rect(ice, r.ice_rect);
    const std::shared_ptr<entity> own = local(x, 32);
    own->set_dest_coord(x, 64);
    bool jumped = false;
    world_kit::step_frames(0, 120, [&](int) {
      own->update(fixture.m(), 1);
      if (own->_z != 0) {
        jumped = true;
        EXPECT_EQ(own->_machine, nullptr) << "a slide in the air at y " << own->_target_rect._y;
      }
    });
    EXPECT_TRUE(jumped);
    EXPECT_EQ(own->_z, 0);
    EXPECT_EQ(own->get_rect(), __nvn_rect<int>(x, 64, 16, 16));
    // On the ground, a step on the ice slides as ever.
    own->set_dest_coord(x, 80);
    steps(own, 1);
    EXPECT_NE(own->_machine, nullptr);
    fixture.own._entity.reset();
    erase_entity(1);
    x += 64;
  }
}

TEST_F(PlayerEntity, SetOprStartsTheActivityOfTheOperation) {
  const std::shared_ptr<entity> p = local(32, 32);
  // The operation's own word names the swimming folder: no prefix doubles it.
  p->set_opr(entity::OPR_SWIM);
  EXPECT_STREQ(p->anim._root, "");
  p->start_opr(p->_opr, nvn_dir::DOWN);
  EXPECT_STREQ(p->anim._path, "swim/down");
  p->set_opr(entity::OPR_RUN);
  EXPECT_STREQ(p->anim._root, "");
  p->set_opr(entity::OPR_FROZEN);
  steps(p, 3);
  EXPECT_EQ(p->_frame_index, 0);
}

class PlayerDrawing : public drawing::scene {
 protected:
  entity_world fixture;
};

TEST_F(PlayerDrawing, SeatedInACartItFacesUpWithATwelveRowUpperHalfSixPixelsHigher) {
  video::nuke_textures();
  write_miniature(look);
  const std::shared_ptr<entity> p = fixture.place(2, look, 40, 60);
  const unsigned short colours[4] = {drawing::red_id, drawing::green_id, drawing::blue_id, drawing::white_id};
  p->set_color(colours);
  p->_opr = entity::OPR_CART_SEAT;
  p->_dir = nvn_dir::LEFT;
  p->draw_upper_half(0, 0);
  EXPECT_EQ(p->_dir, nvn_dir::UP);
  // Rows 60 - 4 - 6 = 50 to 61 are drawn, and nothing below.
  const auto lit = drawing::lit_pixels(video::_color_surface);
  ASSERT_FALSE(lit.empty());
  int top = 144, bottom = -1;
  for (auto [x, y] : lit) top = std::min(top, y), bottom = std::max(bottom, y);
  EXPECT_EQ(top, 50);
  EXPECT_EQ(bottom, 61);
}

}  // namespace GLIMMERKIN_TEST_FILE
