// The world's scripted effects and shadows, read back from the picture.
#include "game/world/world_effects.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "norvane/core/nvn_color_id.h"
#include "norvane/core/nvn_dir.h"
#include "game/draw/patterns.h"
#include "tests/game/draw/drawing_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::lit_box;
using drawing::colour_of;
using drawing::lit_pixels;

// Each test queues effects, advances them with update and checks either the effect lists or the
// pixels that redraw leaves on the colour surface.
class WorldEffects : public drawing::scene {
 protected:
  world_effects effects;

  void SetUp() override {
    drawing::scene::SetUp();
    video::nuke_textures();
    // Every image is solid slot 1, so that what is drawn is the whole destination.
    pixel_kit::write_image("miniature/effect/bubble.bmp", 24, 16, std::vector<unsigned char>(24 * 16, 2));
    pixel_kit::write_image("miniature/effect/smoke.bmp", 16, 16, std::vector<unsigned char>(16 * 16, 2));
    pixel_kit::write_image("miniature/effect/particle.bmp", 8, 8, std::vector<unsigned char>(8 * 8, 2));
    // The shadow images are filled with 1 where the others hold 2; the shadow test expects them in
    // colour_of(0).
    pixel_kit::write_image("miniature/effect/shadow.bmp", 16, 8, std::vector<unsigned char>(16 * 8, 1));
    pixel_kit::write_image("miniature/effect/shadow_large.bmp", 24, 16, std::vector<unsigned char>(24 * 16, 1));
  }

  // Blackens the surface first, so that every lit pixel comes from this draw and nothing is left
  // over from an earlier step.
  void redraw(int x = 0, int y = 0) {
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    effects.draw_back(x, y);
    effects.draw_front(x, y);
  }
};

TEST_F(WorldEffects, ABubbleMadeFacingDownDriftsEightPixelsUpAndIsGone) {
  effects.add_bubbleds(40, 60, nvn_dir::DOWN);
  effects.update(1);
  redraw();
  // The first update already moves the bubble, from 60 to 59. The box is 16 wide although the
  // image is 24 wide.
  EXPECT_EQ(lit_box(), __nvn_rect<int>(40, 59, 16, 16));
  EXPECT_EQ(at(45, 70), colour_of(NVN_COLOR_ENTITY_PINK_SKIN_COLOR));
  // Update 1 has run, so this reaches update 16, the last one that still shows the bubble, at 60 -
  // 8 = 52.
  for (int frame = 2; frame <= 16; ++frame) effects.update(1);
  redraw();
  EXPECT_EQ(lit_box(), __nvn_rect<int>(40, 52, 16, 16));
  effects.update(1);
  EXPECT_TRUE(effects._grass.empty());
  redraw();
  EXPECT_TRUE(lit_pixels(video::_color_surface).empty());
}

TEST_F(WorldEffects, BubblesDriftAgainstEachDirectionAndComeFourToACell) {
  const struct {
    int dir, dx, dy;
  } cases[] = {{nvn_dir::UP, 0, 8}, {nvn_dir::DOWN, 0, -8}, {nvn_dir::LEFT, 8, 0}, {nvn_dir::RIGHT, -8, 0}};
  for (const auto& c : cases) {
    // A fresh object for each direction, so that entry 0 is this case's bubble.
    world_effects fx;
    fx.add_bubbleds(50, 50, c.dir);
    // Sixteen updates and no more: a seventeenth would remove the bubble before its rectangle is
    // read. UP then ends at y 50 + 8 = 58.
    for (int i = 0; i < 16; ++i) fx.update(1);
    EXPECT_EQ(fx._grass.at(0)._effect._sprite._dst_rect, __nvn_rect<int>(50 + c.dx, 50 + c.dy, 16, 16)) << c.dir;
  }
  // One call fills a cell with four bubbles, and the last lies 8 pixels right and down: (10 + 8,
  // 20 + 8).
  effects.add_bubbled(10, 20, nvn_dir::UP);
  ASSERT_EQ(effects._grass.size(), 4u);
  EXPECT_EQ(effects._grass[3]._x, 18);
  EXPECT_EQ(effects._grass[3]._y, 28);
}

TEST_F(WorldEffects, DustTakesItsThirdColourForItsLastTwoStepsBehindTheEntities) {
  // Four different colours, so that the sampled pixel tells which entry was used: index 1 for
  // steps 0 to 5, index 2 for steps 6 and 7.
  const unsigned short colors[4] = {drawing::white_id, drawing::red_id, drawing::green_id, drawing::blue_id};
  effects.add_dust_push(30, 40, nvn_dir::RIGHT, colors);
  ASSERT_EQ(effects._back.size(), 1u);
  // Step k plays on update 1 + 2k.
  for (int update = 1; update <= 16; ++update) {
    effects.update(1);
    // Whole division pairs the updates: 1 and 2 give step 0, 15 and 16 give step 7. The box runs
    // from x 31 to x 38, so the sample at (40, 40) stays inside it throughout.
    const int step = (update - 1) / 2;
    redraw();
    ASSERT_EQ(lit_box(), __nvn_rect<int>(31 + step, 36, 16, 16)) << update;
    ASSERT_EQ(at(40, 40), colour_of(step < 6 ? drawing::red_id : drawing::green_id)) << update;
  }
  effects.update(1);
  EXPECT_TRUE(effects._back.empty());
}

TEST_F(WorldEffects, EffectsEndingTogetherBothGoInThatStep) {
  effects.add_bubbleds(0, 0, nvn_dir::UP);
  effects.add_bubbleds(40, 0, nvn_dir::UP);
  effects.particles(80, 80, 1, 1, 0, drawing::red_id);  // no waits: done after one update
  effects.update(1);
  EXPECT_TRUE(effects._other.empty());
  // Starts at 2 because the update that ended the particles also counted for the bubbles.
  for (int i = 2; i <= 16; ++i) effects.update(1);
  EXPECT_EQ(effects._grass.size(), 2u);
  // Both bubbles end on this update. A removal that skipped the entry after an erased one would
  // leave the second behind.
  effects.update(1);
  EXPECT_TRUE(effects._grass.empty());
}

TEST_F(WorldEffects, PoppedParticlesFlyWhereTheirDirectionsPredict) {
  // One direction for each particle, in list order; the last two repeat entries 6 and 7.
  constexpr int dirs[10][2] = {{-1, 0}, {0, -1}, {-1, -1}, {1, 0}, {0, 1}, {1, 1}, {1, -1}, {-1, 1}, {1, -1}, {-1, 1}};
  // The delay of 3.9 counts as 3 whole frames. The particles start 4 pixels right of the given x,
  // at 74.
  effects.pop_effect(70, 60, 3.9f, drawing::red_id);
  ASSERT_EQ(effects._other.size(), 10u);
  // Delay 3 frames a step: step j plays on update 1 + 3j.
  for (int j = 0; j < 8; ++j) {
    // One update for step 0 and three for each later step, so step 7 is reached on update 22.
    for (int k = 0; k < (j == 0 ? 1 : 3); ++k) effects.update(1);
    for (int i = 0; i < 10; ++i)
      ASSERT_EQ(effects._other[i]._sprite._dst_rect,
                __nvn_rect<int>(74 + dirs[i][0] * j, 60 + dirs[i][1] * j, 8, 8))
          << i << " " << j;
  }
  redraw();
  // Particle 5 flies down-right: at step 7 it covers (81..88, 67..74) in its second colour.
  EXPECT_EQ(at(84, 70), colour_of(drawing::red_id));
  // Then it blinks: hidden at 10, shown at 11.
  for (int k = 0; k < 3; ++k) effects.update(1);
  // Hidden means a rectangle without size; its position still moves on, to 74 + 10 and 60 + 10.
  EXPECT_EQ(effects._other[5]._sprite._dst_rect, __nvn_rect<int>(84, 70, 0, 0));
  for (int k = 0; k < 3; ++k) effects.update(1);
  EXPECT_EQ(effects._other[5]._sprite._dst_rect, __nvn_rect<int>(85, 71, 8, 8));
  // The last of eight more steps plays 24 updates later, and its wait runs out 3 after that.
  for (int k = 0; k < 26; ++k) effects.update(1);
  // Update 54 in all: the last step has played, but its wait still keeps the particles listed.
  EXPECT_EQ(effects._other.size(), 10u);
  effects.update(1);
  EXPECT_TRUE(effects._other.empty());
}

TEST_F(WorldEffects, ClearDropsOnlyTheBubbles) {
  const unsigned short colors[4] = {1, 2, 3, 4};
  effects.add_bubbled(0, 0, nvn_dir::UP);
  effects.add_dust_push(0, 0, nvn_dir::UP, colors);
  effects.pop_effect(0, 0, 1, 5);
  // No update has run, so whatever leaves the lists was taken out by this call.
  effects.clear();
  EXPECT_TRUE(effects._grass.empty());
  EXPECT_EQ(effects._back.size(), 1u);
  EXPECT_EQ(effects._other.size(), 10u);
}

TEST_F(WorldEffects, ShadowsSitAtTheLowerHalfOrWiderUnderACar) {
  // A white ground, since the shadow's dark colour would not show on the black that redraw uses.
  pixel_kit::fill(video::_color_surface, {255, 255, 255});
  blob_shadow small;
  small.draw(20, 30);
  blob_shadow_large large;
  large.draw(100, 30);
  const pixel_kit::rgb shade = colour_of(0);
  ASSERT_NE(shade, (pixel_kit::rgb{255, 255, 255}));
  // Small: (20..35, 38..45). Large: (96..119, 30..45).
  const struct {
    int x, y;
    bool shaded;
  } probes[] = {{20, 38, true},  {35, 45, true},  {20, 37, false}, {36, 40, false}, {19, 40, false},
                {96, 30, true},  {119, 45, true}, {95, 35, false}, {120, 35, false}, {100, 46, false}};
  // The probes sit on corners just inside and on points just outside, so a shift or a wrong size
  // of one pixel fails at least one of them.
  for (const auto& p : probes) EXPECT_EQ(at(p.x, p.y) == shade, p.shaded) << p.x << "," << p.y;
}

TEST_F(WorldEffects, LevelUpBuildersScriptTheirParticles) {
  std::vector<video_effect> shards = level_up_explosion(0, 0);
  ASSERT_EQ(shards.size(), 12u);
  // Delay 2 (the third shard): two bare sleeps, then source, destination and sleep for each of 18 steps.
  video_effect& third = shards[2];
  // After the two sleeps, step n has its source at index 2 + 3(n - 1) and its destination one
  // later, so event 6 is the destination of step 2.
  ASSERT_EQ(third._events_size, 2 + 18 * 3);
  EXPECT_EQ(third._events[0]->_type, VEE_SLEEP);
  EXPECT_EQ(third._events[2]->_type, VEE_SRC_RECT);
  EXPECT_EQ(third._events[2]->_i[0], 16);
  // n = 1, d = 1: the centre minus (-3.2, 1.5), cut to (87, 66); n = 2, d = 2.2: plus (-7.04, 3.3).
  EXPECT_EQ(third._events[3]->_i[0], 87);
  // Around a centre of (84, 68), 68 - 1.5 = 66.5 is cut to 66; for step 2, 84 - 7.04 = 76.96 is
  // cut to 76.
  EXPECT_EQ(third._events[3]->_i[1], 66);
  EXPECT_EQ(third._events[6]->_i[0], 76);
  EXPECT_EQ(third._events[6]->_i[1], 71);
  // n = 5 takes column 8, n = 10 column 0.
  EXPECT_EQ(third._events[2 + 4 * 3]->_i[0], 8);
  EXPECT_EQ(third._events[2 + 9 * 3]->_i[0], 0);
  // The shards were never handed to a world_effects, so the test frees them itself, by reference
  // to reach the vector's own elements.
  for (video_effect& e : shards) e.free_me();

  video_effect spinner = level_up_spinner(0, 0);
  // The first point: radius 80 and a resolution of 120 - 0.5, cut to 119; the second: radius 79.
  ASSERT_GT(spinner._events_size, 6);
  EXPECT_EQ(spinner._events[1]->_type, VEE_DST_RECT);
  EXPECT_EQ(spinner._events[1]->_i[0], 84 + theta_circle(80, 119, 360)._x);
  EXPECT_EQ(spinner._events[1]->_i[1], 68 + theta_circle(80, 119, 360)._y);
  // With no sleeps in front, point p starts at event 3p, so event 4 is the second destination and
  // event 6 the third source.
  EXPECT_EQ(spinner._events[4]->_i[0], 84 + theta_circle(79, 119, 360)._x);
  EXPECT_EQ(spinner._events[2]->_type, VEE_SLEEP);
  // Columns alternate every two steps.
  EXPECT_EQ(spinner._events[0]->_i[0], 0);
  EXPECT_EQ(spinner._events[6]->_i[0], 16);
  spinner.free_me();
}

}  // namespace GLIMMERKIN_TEST_FILE
