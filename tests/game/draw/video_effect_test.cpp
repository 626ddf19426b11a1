/*
 * Drives video effects through scripted steps and checks the sprite, the script and the drawn
 * pixels. A test pushes steps and calls update, which plays them from the front until a sleep
 * holds it or the script is empty; played steps leave the script unless looping was toggled on.
 * The fixture gives its tests a one-pixel sprite at (100, 100) and releases what it holds with
 * free_me. Further tests cover the points of theta_circle, the trail and radial patterns, and
 * followers that share a copy of their master.
 */
#include "game/draw/video_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/draw/overlay.h"
#include "game/draw/patterns.h"
#include "norvane/file_formats/iif.h"
#include "tests/game/draw/drawing_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace drawing;

class VideoEffect : public scene {
 protected:
  video_effect fx;

  void SetUp() override {
    scene::SetUp();
    pixel_kit::write_image("dot.bmp", 1, 1, {1});
    pixel_kit::write_image("pixels.bmp", 1, 1, {1});
    fx = video_effect("dot.bmp", 0, red_id, green_id, blue_id, white_id, {0, 0, 1, 1}, {100, 100, 1, 1}, 1);
  }
  void TearDown() override {
    fx.free_me();
    scene::TearDown();
  }

  // Reads the types from the front of the script, so the first entry is the step the next update
  // reaches first.
  std::vector<int> script_types() const {
    std::vector<int> types;
    for (int i = 0; i < fx._events_size; ++i) types.push_back(fx._events[i]->_type);
    return types;
  }
};

TEST_F(VideoEffect, BuiltWithItsSpriteAndDepth) {
  EXPECT_EQ(fx._z_depth, 1);
  EXPECT_EQ(fx._sprite._dst_rect, __nvn_rect<int>(100, 100, 1, 1));
  EXPECT_EQ(fx._sprite._root_colors[1], green_id);
  const unsigned short colors[4] = {1, 2, 3, 4};
  video_effect* heap = make_video_effect("dot.bmp", 2, colors, {0, 0, 1, 1}, {5, 6, 7, 8}, -1);
  EXPECT_EQ(heap->_sprite._chart, 2);
  EXPECT_EQ(heap->_mask, 0);
  EXPECT_EQ(heap->_z_depth, -1);
  // free_me releases what the effect holds but not the object itself, so a heap effect needs the
  // delete as well.
  heap->free_me();
  delete heap;
}

// The update that plays the sleep counts as number 0. Updates 1 to 4 leave x at 100, and number 5
// plays the rectangle step.
TEST_F(VideoEffect, AStepAfterASleepOfFivePlaysFiveUpdatesLater) {
  fx.push_back(vfx_event(VEE_SLEEP, 5))->push_back(vfx_event(VEE_DST_RECT, __nvn_rect<int>(1, 2, 3, 4)));
  fx.update();  // plays the sleep
  for (int i = 1; i <= 4; ++i) {
    fx.update();
    EXPECT_EQ(fx._sprite._dst_rect._x, 100) << i;
  }
  fx.update();
  EXPECT_EQ(fx._sprite._dst_rect, __nvn_rect<int>(1, 2, 3, 4));
  EXPECT_EQ(fx._events_size, 0);
}

// The toggle is used up when played, while the four steps after it keep going round. Level 7 shows
// on updates 0 and 1, level 0 on 2 and 3, then it repeats. After 400 updates, exactly 100 rounds,
// the script stands in its starting order again.
TEST_F(VideoEffect, ALoopingFlashRunsForeverWithoutItsToggle) {
  fx.push_back(vfx_event(VEE_TOGGLE_LOOP, 0))
      ->push_back(vfx_event(VEE_COLOR_SWAP, 7))
      ->push_back(vfx_event(VEE_SLEEP, 2))
      ->push_back(vfx_event(VEE_COLOR_SWAP, 0))
      ->push_back(vfx_event(VEE_SLEEP, 2));
  for (int i = 0; i < 400; ++i) {
    fx.update();
    ASSERT_EQ(fx._sprite._swap_state, (i / 2) % 2 ? 0 : 7) << i;
  }
  EXPECT_EQ(script_types(), (std::vector<int>{VEE_COLOR_SWAP, VEE_SLEEP, VEE_COLOR_SWAP, VEE_SLEEP}));
}

// A looping script never runs out of steps, so an update has to stop after one round even when the
// sleep is 0. Here x goes from 100 to 101 and then 102, one pixel an update.
TEST_F(VideoEffect, ALoopWithoutASleepPlaysEachStepOnceAnUpdate) {
  fx.push_back(vfx_event(VEE_TOGGLE_LOOP, 0))
      ->push_back(vfx_event(VEE_DST_RECT_ADDITIVE, 1, 0, 0, 0))
      ->push_back(vfx_event(VEE_SLEEP, 0));
  fx.update();
  EXPECT_EQ(fx._sprite._dst_rect._x, 101);
  fx.update();
  EXPECT_EQ(fx._sprite._dst_rect._x, 102);
}

// A sleep below zero still ends the current update, but adds no waiting: the depth changes on the
// very next one.
TEST_F(VideoEffect, ANegativeSleepLeavesTheRestForTheNextUpdate) {
  fx.push_back(vfx_event(VEE_SLEEP, -5))->push_back(vfx_event(VEE_Z_DEPTH, 2));
  fx.update();
  EXPECT_EQ(fx._z_depth, 1);
  fx.update();
  EXPECT_EQ(fx._z_depth, 2);
}

// The first update plays four steps in order. The additive step widens the 1 x 1 rectangle to 2 x
// 1 and pushes x to its limit; the snap after it takes only the position (7, 8) from the master
// and leaves the size alone, which gives (7, 8, 2, 1).
TEST_F(VideoEffect, StepsChangeColoursRectanglesAndImage) {
  pixel_kit::write_image("two.bmp", 2, 1, {1, 2});
  // This master lives on the test's stack, while fx is released later in TearDown, so the pointer
  // to it is set back to null before the body ends.
  video_effect master;
  master._sprite._dst_rect = {7, 8, 9, 9};
  fx._master = &master;
  // At level 12 all four swapped colours equal the last root colour. The colour step that follows
  // must therefore work them out anew from its own values, giving 4 four times.
  fx._sprite.color_swap(12);
  fx.push_back(vfx_event(VEE_COLORS, 1, 2, 3, 4))
      ->push_back(vfx_event(VEE_SRC_RECT, 1, 0, 1, 1))
      ->push_back(vfx_event(VEE_DST_RECT_ADDITIVE, 2147483647, -5, 1, 0))
      ->push_back(vfx_event(VEE_SNAP_TO_MASTER, 0));
  fx.update();
  for (unsigned short c : fx._sprite._swapped_colors) EXPECT_EQ(c, 4);  // the level applies again
  EXPECT_EQ(fx._sprite._root_colors[0], 1);
  fx.push_back(vfx_event(VEE_LOAD_IMAGE, "two.bmp"));
  fx.update();
  EXPECT_EQ(fx._sprite._dst_rect, __nvn_rect<int>(7, 8, 2, 1));
  EXPECT_EQ(fx._sprite._src_rect, __nvn_rect<int>(1, 0, 1, 1));
  EXPECT_EQ(fx._sprite._iif, video::load_image("two.bmp"));
  EXPECT_EQ(fx._sprite._swap_state, 0);  // a new image starts unswapped
  EXPECT_EQ(fx._sprite._swapped_colors[0], 1);

  fx.draw(0, 0);
  EXPECT_EQ(at(7, 8), colour_of(2));  // slot 1 of the image, stretched
  EXPECT_EQ(at(8, 8), colour_of(2));

  // Without a master the snap does nothing.
  fx._master = nullptr;
  fx.push_back(vfx_event(VEE_SNAP_TO_MASTER, 0));
  fx.update();
  EXPECT_EQ(fx._sprite._dst_rect._x, 7);
}

// A plain int sum would overflow on the first step, 100 + 2147483647. Instead x stops at
// coordinate_limit and y at its negative, however many steps follow in the same update.
TEST_F(VideoEffect, AdditiveRectanglesSaturateInsteadOfOverflowing) {
  for (int i = 0; i < 300; ++i) fx.push_back(vfx_event(VEE_DST_RECT_ADDITIVE, 2147483647, -2147483647, 0, 0));
  fx.update();
  EXPECT_EQ(fx._sprite._dst_rect._x, video_effect::coordinate_limit);
  EXPECT_EQ(fx._sprite._dst_rect._y, -video_effect::coordinate_limit);
  // Drawing must also cope with a rectangle that lies at the limit.
  fx.draw(0, 0);
}

// Positions outside the script are clamped on insertion: -4 puts the step in front and 99 puts it
// at the end. Removal does not clamp, so remove_event_at(7) on four steps changes nothing.
TEST_F(VideoEffect, ScriptEditing) {
  fx.push_back(vfx_event(VEE_Z_DEPTH, 1))->push_back(vfx_event(VEE_Z_DEPTH, 2));
  fx.insert(vfx_event(VEE_SLEEP, 0), 1);
  fx.insert(vfx_event(VEE_COLORS, 0), -4);
  fx.insert(vfx_event(VEE_COLOR_SWAP, 0), 99);
  EXPECT_EQ(script_types(), (std::vector<int>{VEE_COLORS, VEE_Z_DEPTH, VEE_SLEEP, VEE_Z_DEPTH, VEE_COLOR_SWAP}));
  // The front step, VEE_COLORS, moves to the end, which makes VEE_SLEEP index 1, the one removed
  // next.
  fx.push_front_to_back();
  fx.remove_event_at(1);
  fx.remove_event_at(7);
  EXPECT_EQ(script_types(), (std::vector<int>{VEE_Z_DEPTH, VEE_Z_DEPTH, VEE_COLOR_SWAP, VEE_COLORS}));
  // clear_events makes the effect forget its steps without freeing them. The array and its size
  // are saved first, since free_me in TearDown could not reach the steps otherwise.
  video_effect_event** steps = fx._events;
  const int size = fx._events_size;
  fx.clear_events();
  EXPECT_EQ(fx._events_size, 0);
  fx._events = steps;  // handed back so they are released
  fx._events_size = size;
}

// Seven numbers after the path fill _i[0] to _i[6], and the unused _i[7] reads 0. A path is cut to
// 259 characters, so the 400 given here come back as their first 259.
TEST_F(VideoEffect, StepMakersFillTheirArguments) {
  video_effect_event* e = vfx_event(VEE_OVERLAY, "tex.bmp", 1, 2, 3, 4, 5, -6, 7);
  EXPECT_STREQ(e->_str, "tex.bmp");
  EXPECT_EQ(std::vector<int>(e->_i, e->_i + 8), (std::vector<int>{1, 2, 3, 4, 5, -6, 7, 0}));
  free_vfx_event(e);
  const std::string long_path(400, 'p');
  e = vfx_event(VEE_LOAD_IMAGE, long_path.c_str());
  EXPECT_EQ(std::string(e->_str), long_path.substr(0, 259));
  free_vfx_event(e);
  e = vfx_event(VEE_PLAY_SOUND, 1, 2);
  EXPECT_EQ(e->_i[1], 2);
  EXPECT_EQ(e->_str, nullptr) << "only the steps made with a path hold one";
  free_vfx_event(e);
}

// Both overlay steps play in one update. If the first had stayed or had scrolled too, its 2 would
// show in _ol_x; the value is exactly the second one's 3.
TEST_F(VideoEffect, AnOverlayStepGivesTheEffectAScrollingTexture) {
  pixel_kit::write_image("tex.bmp", 16, 16, std::vector<unsigned char>(256, 1));
  fx.push_back(vfx_event(VEE_OVERLAY, "tex.bmp", 0, short(red_id), 0, 0, 0, 2, 0));
  fx.push_back(vfx_event(VEE_OVERLAY, "tex.bmp", 0, short(red_id), 0, 0, 0, 3, 0));
  fx.update();
  ASSERT_NE(fx._ol, nullptr);
  EXPECT_EQ(fx._ol->_ol_x, 3);  // the second replaced the first and scrolled once
  // Drawing an effect with an overlay also marks the sprite's pixel in the mask surface, in the
  // colour of white_id.
  fx.draw(0, 0);
  EXPECT_EQ(pixel_kit::pixel(video::_post_fx_mask_surface, 100, 100), colour_of(white_id));
}

// A step that cannot be carried out is still taken from the script and does not stop the ones
// behind it: the depth step after type 99 runs in the same update. A pattern step with no record
// or one of another kind attaches nothing, so _mask stays 0.
TEST_F(VideoEffect, UnknownStepsArePassedOver) {
  fx.push_back(vfx_event(static_cast<VEE>(99), 5))->push_back(vfx_event(VEE_Z_DEPTH, 7));
  fx.push_back(vfx_event(VEE_RADIAL_PATTERN, 3));  // no pattern record
  fx.push_back(vfx_event(VEE_RADIAL_PATTERN, trail_pattern(0, 1)));  // the wrong record
  fx.push_back(vfx_event(VEE_RADIAL_PATTERN_CLEAR, 0));
  fx.update();
  EXPECT_EQ(fx._z_depth, 7);
  EXPECT_EQ(fx._events_size, 0);
  EXPECT_EQ(fx._mask, 0);
}

// The position is a share of a full turn: 1 of 8 is 45 degrees, and 10 * 0.707 = 7.07 gives 7 on
// both axes; 2 of 8 is a quarter turn, (0, 10). A negative radius starts on the opposite side, a
// resolution of 0 yields the first point instead of a division by zero, and the largest int radius
// comes back unchanged.
TEST(ThetaCircle, PointsTurnFromXTowardsY) {
  struct theta_case {
    int radius, resolution, pos, x, y;
  };
  const theta_case cases[] = {
      {10, 8, 1, 7, 7}, {10, 4, 0, 10, 0}, {10, 8, 2, 0, 10}, {-10, 8, 0, -10, 0}, {10, 0, 3, 10, 0}, {2147483647, 4, 0, 2147483647, 0},
  };
  for (const theta_case& c : cases) {
    const __TEMPLATE_O2<int> p = theta_circle(c.radius, c.resolution, c.pos);
    EXPECT_EQ(p._x, c.x) << c.radius << "," << c.resolution << "," << c.pos;
    EXPECT_EQ(p._y, c.y) << c.radius << "," << c.resolution << "," << c.pos;
  }
}

// Scripts walk circles in rising order, several at once; a point must not depend on what was
// asked before it. Falling order starts every walk afresh, so it is the reference.
TEST(ThetaCircle, APointIsTheSameWhateverWasAskedBefore) {
  // Six circles take turns, with radii 16 to 21 and resolutions from 180 down to 145. Positions up
  // to 600 take each one round more than three times, so positions past a full turn are compared
  // too.
  constexpr int circles = 6, last = 600;
  std::vector<__TEMPLATE_O2<int>> rising, falling;
  for (int pos = 0; pos <= last; ++pos)
    for (int c = 0; c < circles; ++c) rising.push_back(theta_circle(16 + c, 180 - 7 * c, pos));
  for (int pos = last; pos >= 0; --pos)
    for (int c = circles - 1; c >= 0; --c) falling.push_back(theta_circle(16 + c, 180 - 7 * c, pos));
  // The falling loops ran both positions and circles backwards, so one reversal puts the same
  // position and circle at the same index in both lists.
  std::reverse(falling.begin(), falling.end());
  ASSERT_EQ(rising.size(), falling.size());
  for (size_t i = 0; i < rising.size(); ++i) {
    EXPECT_EQ(rising[i]._x, falling[i]._x) << i;
    EXPECT_EQ(rising[i]._y, falling[i]._y) << i;
  }
}

// Each update adds four sparks. With every lifetime fixed at 40 the number levels off at 39 * 4 =
// 156, and 100 updates are enough to reach that level.
TEST_F(VideoEffect, ATrailHoldsAtMost156Sparks) {
  trail_pattern trail(0, red_id);
  trail._min_time = trail._max_time = 40;
  fx.push_back(vfx_event(VEE_TRAIL_PATTERN, trail));
  int most = 0;
  for (int i = 0; i < 100; ++i) {
    fx.update();
    // The cast holds because the script has just one pattern step, a trail, and the first update
    // has already attached it.
    most = std::max(most, static_cast<trail_pattern*>(fx._pattern)->_size);
  }
  EXPECT_EQ(most, 156);
  EXPECT_EQ(fx._mask, video_effect::TRAIL);

  // Random lifetimes of 20 to 40 frames stay within the same limit.
  trail_pattern varied(0, red_id);
  for (int i = 0; i < 200; ++i) {
    varied.update(&fx._sprite);
    ASSERT_LE(varied._size, 156);
    ASSERT_GT(varied._size, 0);
  }
  // This trail was never given to an effect, so free_me will not release its sparks.
  varied.clear();
}

// From a sprite at (100, 100) the four sparks of one update lie on a rising diagonal: (104, 100),
// (105, 99), (106, 98) and (107, 97).
TEST_F(VideoEffect, TrailSparksFollowTheSpriteAndStayInsideThePicture) {
  trail_pattern trail(0, red_id);
  trail.update(&fx._sprite);
  ASSERT_EQ(trail._size, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(trail._points[i]->_x, 104 + i);
    EXPECT_EQ(trail._points[i]->_y, 100 - i);
  }
  trail.clear();
  // Four points around the edges of the picture: those with x or y at 0 and the one at x 160 are
  // not drawn, which leaves (5, 5) as the single lit pixel.
  trail.add_point({0, 5, 10});
  trail.add_point({5, 0, 10});
  trail.add_point({5, 5, 10});
  trail.add_point({160, 5, 10});
  trail.draw();
  EXPECT_EQ(lit_pixels(video::_color_surface), (std::vector<std::pair<int, int>>{{5, 5}}));
  EXPECT_EQ(at(5, 5), colour_of(red_id));
  trail.remove_point(0);
  // Index 9 is past the three points that remain, and the call leaves them untouched.
  trail.remove_point(9);
  EXPECT_EQ(trail._size, 3);
  trail.clear();
}

// Points are rounded by adding a half and cutting towards zero, which is uneven for negative
// offsets: 2 + 0.5 becomes 2, but -2 + 0.5 = -1.5 becomes -1. The circle around (20, 30) therefore
// reaches x 22 on the right but only 19 on the left.
TEST_F(VideoEffect, ARadialPatternIsDrawnInPlaceOfTheSprite) {
  radial_pattern pattern;
  pattern.add_circle({20, 30, 2}).add_circle({60, 60, 0}).add_circle({60, 60, -2147483647});
  fx.push_back(vfx_event(VEE_DST_RECT, 0, 0, 1, 1))->push_back(vfx_event(VEE_RADIAL_PATTERN, pattern));
  pattern.clear();  // the step holds the circles now
  fx.update();
  fx.draw(0, 0);
  EXPECT_EQ(at(0, 0), pixel_kit::black);
  EXPECT_EQ(lit_pixels(video::_color_surface).size(), 12u);  // the distinct rounded points of radius 2
  EXPECT_EQ(at(22, 30), colour_of(red_id));  // the first point, (radius, 0)
  EXPECT_EQ(at(20, 32), colour_of(red_id));  // a quarter turn on, downwards
  EXPECT_EQ(at(19, 30), colour_of(red_id));  // (-2, 0): adding a half and cutting gives -1
  EXPECT_EQ(at(18, 30), pixel_kit::black);
  EXPECT_EQ(at(60, 60), pixel_kit::black);  // radius 0 or below draws nothing

  fx.push_back(vfx_event(VEE_RADIAL_PATTERN_CLEAR, 0));
  fx.update();
  // The surface keeps earlier pixels, so it is blackened first; otherwise the old circle would
  // still count as lit.
  pixel_kit::fill(video::_color_surface, pixel_kit::black);
  fx.draw(0, 0);
  EXPECT_TRUE(lit_pixels(video::_color_surface).empty());
}

// Each pattern replaces the one before it. Update 1 attaches the first circles, update 2 the
// trail, update 3 the second circles, and update 4 runs on an empty script. Only the circle around
// (40, 40) may then show: its first point is (43, 40), while (13, 10) of the old one stays black.
TEST_F(VideoEffect, PatternsSurviveTheirStepsAndGoWithTheEffect) {
  radial_pattern first, second;
  first.add_circle({10, 10, 3});
  second.add_circle({40, 40, 3});
  fx.push_back(vfx_event(VEE_DST_RECT, 0, 0, 1, 1))
      ->push_back(vfx_event(VEE_RADIAL_PATTERN, first))
      ->push_back(vfx_event(VEE_SLEEP, 1))
      ->push_back(vfx_event(VEE_TRAIL_PATTERN, trail_pattern(0, 1)))
      ->push_back(vfx_event(VEE_SLEEP, 1))
      ->push_back(vfx_event(VEE_RADIAL_PATTERN, second));
  // Clearing the local records must not disturb the steps, which hold circles of their own by now.
  first.clear();
  second.clear();
  fx.update();
  EXPECT_EQ(fx._mask, video_effect::RADIAL);
  fx.update();
  EXPECT_EQ(fx._mask, video_effect::TRAIL);
  fx.update();
  fx.update();
  EXPECT_EQ(fx._mask, video_effect::RADIAL);
  fx.draw(0, 0);
  EXPECT_EQ(at(43, 40), colour_of(red_id));
  EXPECT_EQ(at(13, 10), pixel_kit::black);
  // The sanitizer build checks that free_me in TearDown releases the rest exactly once.
}

// Radial and trail take turns, one an update, so over nine updates the radial record is attached
// five times. It must outlive its replacement by the trail, because its step is still waiting in
// the script to be played again.
TEST_F(VideoEffect, ALoopingPatternStepAttachesItsRecordAgain) {
  radial_pattern pattern;
  pattern.add_circle({10, 10, 3});
  fx.push_back(vfx_event(VEE_TOGGLE_LOOP, 0))
      ->push_back(vfx_event(VEE_RADIAL_PATTERN, pattern))
      ->push_back(vfx_event(VEE_SLEEP, 1))
      ->push_back(vfx_event(VEE_TRAIL_PATTERN, trail_pattern(0, 1)))
      ->push_back(vfx_event(VEE_SLEEP, 1));
  pattern.clear();
  for (int i = 0; i < 9; ++i) {
    fx.update();
    fx.draw(0, 0);
  }
  EXPECT_EQ(fx._events_size, 4);
}

// At the time of release the effect has a trail attached, a sleep running and an overlay step not
// yet played. The second free_me finds nothing left to release.
TEST_F(VideoEffect, FreeMeReleasesEverythingOnceAndAnOwnedImage) {
  pixel_kit::write_image("owned.bmp", 1, 1, {1});
  video_effect owner("owned.bmp", 0, red_id, 0, 0, 0, {0, 0, 1, 1}, {0, 0, 1, 1}, 0);
  owner._mask = video_effect::OWNS_IMAGE;
  trail_pattern trail(0, 1);
  owner.push_back(vfx_event(VEE_TRAIL_PATTERN, trail))->push_back(vfx_event(VEE_SLEEP, 3));
  owner.push_back(vfx_event(VEE_OVERLAY, "owned.bmp", 0, 1, 0, 0, 0, 1, 1));
  owner.update();
  // iif_id serves as a count of image files read. One more after the next load_image shows that
  // the file was not served from the cache.
  const int reads = iif_id;
  owner.free_me();
  owner.free_me();
  EXPECT_EQ(owner._events_size, 0);
  EXPECT_EQ(owner._ol, nullptr);
  EXPECT_EQ(owner._sprite._iif, nullptr);
  video::load_image("owned.bmp");
  EXPECT_EQ(iif_id, reads + 1);  // read again: the cache let it go
  // Both calls must return quietly on a released effect, whose image is null.
  owner.draw(0, 0);
  owner.update();
}

// Followers of a still copy snap to the master's place as it was copied, however the master moves
// or whenever it is freed, and the copy goes with the last follower.
TEST_F(VideoEffect, FollowersShareAStillCopyOfTheirMaster) {
  auto* master = new video_effect("dot.bmp", 0, red_id, green_id, blue_id, white_id, {0, 0, 1, 1}, {7, 8, 5, 5}, 0);
  // Only a weak pointer receives this copy, so it dies at the end of the statement.
  std::weak_ptr<const video_effect> copy = still_copy(*master);
  EXPECT_TRUE(copy.expired()) << "nobody held the first copy";
  video_effect other("dot.bmp", 0, red_id, green_id, blue_id, white_id, {0, 0, 1, 1}, {0, 0, 2, 2}, 0);
  {
    // The braces end this shared pointer's life early. From then on the two followers are the only
    // owners, which the expiry checks at the end depend on.
    const std::shared_ptr<const video_effect> shared = still_copy(*master);
    copy = shared;
    fx.follow(shared);
    other.follow(shared);
  }
  // The master moves to (40, 50) and is deleted before either follower snaps. They still land on
  // (7, 8), and each keeps its own size.
  master->push_back(vfx_event(VEE_DST_RECT, 40, 50, 5, 5));
  master->update();
  master->free_me();
  delete master;
  for (video_effect* e : {&fx, &other}) {
    e->push_back(vfx_event(VEE_SNAP_TO_MASTER, 0));
    e->update();
  }
  EXPECT_EQ(fx._sprite._dst_rect, __nvn_rect<int>(7, 8, 1, 1));
  EXPECT_EQ(other._sprite._dst_rect, __nvn_rect<int>(7, 8, 2, 2));
  fx.free_me();
  EXPECT_FALSE(copy.expired()) << "the other follower still holds it";
  EXPECT_EQ(fx._master, nullptr);
  other.free_me();
  EXPECT_TRUE(copy.expired()) << "released with the last follower";
}

}  // namespace GLIMMERKIN_TEST_FILE
