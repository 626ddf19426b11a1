/*
 * Checks the picture balloon that set_expr hangs on an entity: how long it lasts, how it steps
 * through its frames, which picture it falls back to and where it is drawn. The entity owns the
 * balloon, and each entity update also counts the balloon's timer down and moves it along.
 */
#include "game/entities/balloon.h"

#include <gtest/gtest.h>

#include "game/gui_hooks.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace entity_kit;

// A w-pixel-wide balloon picture whose 12-pixel frames are told apart by source x.
void write_picture(const char* file, int w) {
  pixel_kit::write_image((std::string("miniature/balloon/") + file).c_str(), w, 9, std::vector<unsigned char>(w * 9, 2));
}

// These keep their values from one test to the next, so they mean something only after the hook
// has run.
int told_usci = 0;
char told_expr = 0;
void record_pet_expression(int usci, char expr) {
  told_usci = usci;
  told_expr = expr;
}

class Balloon : public drawing::scene {
 protected:
  entity_world fixture;
  std::shared_ptr<entity> e;

  void SetUp() override {
    drawing::scene::SetUp();
    write_picture("happy.bmp", 48);
    write_picture("sad.bmp", 12);
    pixel_kit::write_image("miniature/balloon/balloon.bmp", 16, 16, std::vector<unsigned char>(256, 2));
    e = fixture.place(3, walker, 40, 60);
  }
  void TearDown() override {
    // The hook table is shared by the whole program, so a recording function left in it would be
    // called by later tests.
    gui_hooks = default_interface_hooks;
    drawing::scene::TearDown();
  }
};

// Ten updates take the timer from 120 to 110. Setting the same code again must not start it over,
// so it still reads 110.
TEST_F(Balloon, TheSameCodeKeepsTheRunningBalloonAndZeroRemovesIt) {
  gui_hooks.pet_dialog_expression = record_pet_expression;
  e->set_expr(entity::EXPR_HAPPY, 120);
  ASSERT_TRUE(e->_balloon);
  EXPECT_EQ(told_usci, 3);
  EXPECT_EQ(told_expr, entity::EXPR_HAPPY);
  for (int i = 0; i < 10; ++i) e->update(fixture.m(), 1);
  const balloon* running = e->_balloon.get();
  e->set_expr(entity::EXPR_HAPPY, 120);
  EXPECT_EQ(e->_balloon.get(), running);
  EXPECT_EQ(e->_balloon->_timer, 110);
  e->set_expr(entity::EXPR_NONE, 120);
  EXPECT_FALSE(e->_balloon);
  EXPECT_EQ(e->_expr, entity::EXPR_NONE);
}

// 48 pixels make four 12-pixel frames. The crop moves on every 24 frames, giving 12, 24, 36, then
// back to 0 and 12. A 12-pixel picture has one frame and stays at 0.
TEST_F(Balloon, AWidePictureStepsThroughItsFramesOnThePulseAndWraps) {
  e->set_expr(entity::EXPR_HAPPY, 1000);
  ASSERT_TRUE(e->_balloon);
  EXPECT_EQ(e->_balloon->_frames, 4);
  EXPECT_TRUE(e->_balloon->_animated);
  std::vector<int> source_x;
  world_kit::step_frames(1, 24 * 5 + 1, [&](int f) {
    e->update(fixture.m(), 1);
    if (f % 24 == 0) source_x.push_back(e->_balloon->_emote._crop_rect._x);
  });
  EXPECT_EQ(source_x, (std::vector<int>{12, 24, 36, 0, 12}));

  e->set_expr(entity::EXPR_SAD, 1000);
  EXPECT_FALSE(e->_balloon->_animated);
  world_kit::step_frames(1, 100, [&](int) { e->update(fixture.m(), 1); });
  EXPECT_EQ(e->_balloon->_emote._crop_rect._x, 0);
}

TEST_F(Balloon, AnExpressionWithoutAPictureShowsHappyWithAnErrorLine) {
  testing::internal::CaptureStdout();
  e->set_expr(3, 120);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR\tWORLD_BALLOON\n");
  EXPECT_EQ(e->_balloon->_frames, 4) << "happy.bmp is the 48-pixel picture";
}

TEST_F(Balloon, IntermissionAndMatchBalloonsLastAndOthersEndWithTheirTime) {
  for (char code : {entity::EXPR_UPDATE_INTERMISSION, entity::EXPR_MATCH}) {
    // Without this a balloon from an earlier code could still be there when the next is set.
    e->clear_expr();
    e->set_expr(code, 120);
    EXPECT_EQ(e->_balloon->_timer, 9999999);
  }
  e->clear_expr();
  e->set_expr(entity::EXPR_HAPPY, 3);
  e->update(fixture.m(), 1);
  e->update(fixture.m(), 1);
  EXPECT_TRUE(e->_balloon);
  e->update(fixture.m(), 1);
  EXPECT_FALSE(e->_balloon);
  EXPECT_EQ(e->_expr, entity::EXPR_HAPPY) << "the code stays until another replaces it";
}

// With the entity at (50, 60) the 16 x 16 balloon covers (50, 44) to (65, 59).
TEST_F(Balloon, ItSitsSixteenPixelsAboveTheEntityAndFollowsIt) {
  e->set_expr(entity::EXPR_SAD, 120);
  e->_target_rect._x = 50;
  e->update(fixture.m(), 1);
  e->_balloon->draw(0, 0);
  const auto lit = drawing::lit_pixels(video::_color_surface);
  ASSERT_FALSE(lit.empty());
  EXPECT_EQ(lit.front(), std::make_pair(50, 44));
  EXPECT_EQ(lit.back(), std::make_pair(65, 59));
}

}  // namespace GLIMMERKIN_TEST_FILE
