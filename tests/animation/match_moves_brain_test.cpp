// The brain moves played through the event player: the snowflakes, the split rows, the shapes and
// sparkles, and the moves that read slots 1 and 2 whatever their target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/match_action_animation_brain.h"
#include "game/events/epq.h"
#include "tests/kit/anim_frames.h"

namespace GLIMMERKIN_TEST_FILE {

using anim_kit::frame_report;
using anim_frames::opening;

// Each test plays or records one brain move, or calls one of its builders directly, and checks the
// result in the recorded queue, in the state of each played frame or in pixels read from a stepped
// timeline. The fixture starts with three portraits, and a test that needs slots 1 and 2 empty
// calls fresh(1) first. A move's effects are timed from opening, while the snowflake is built
// without a move and so counts from frame 0.
class MatchMovesBrain : public anim_frames::scene {
 protected:
  void SetUp() override {
    anim_frames::scene::SetUp();
    fresh(3);
  }
};

TEST_F(MatchMovesBrain, SafeSpaceAddsNoEvent) {
  EXPECT_TRUE(anim_kit::recorded([] { move_effect_safe_space(0, 0); }).empty());
}

TEST_F(MatchMovesBrain, SnowflakeStandsThenCurlsUp) {
  brain_freeze_snowflake(40, 50, 0);
  const std::vector<frame_report> frames = played();
  // The flake's path names its picture "effects/snowflake.bmp)", which loads the same file apart.
  const auto at = [&](int f) -> const anim_kit::effect_state* {
    const frame_report& r = frames[static_cast<size_t>(f)];
    // A flake that is gone and one with zero width both give nullptr, so the callers see only a
    // visible flake.
    return r.effects.size() == 1 && r.effects[0].dst._w > 0 ? &r.effects[0] : nullptr;
  };
  for (int f = 0; f < 40; ++f) {
    ASSERT_TRUE(at(f)) << f;
    EXPECT_EQ(at(f)->dst, (__nvn_rect<int>(40, 50, 8, 8))) << f;
  }
  ASSERT_TRUE(at(40));
  EXPECT_EQ(at(40)->dst, (__nvn_rect<int>(41, 50, 8, 8)));
  // Walks on to the last frame that still shows the flake, by which time it has risen 31 pixels,
  // from y 50 to y 19. The size is tested first so that at() never indexes past the frames.
  int last = 40;
  while (last + 1 < static_cast<int>(frames.size()) && at(last + 1)) ++last;
  EXPECT_EQ(at(last)->dst._y, 50 - 31);
}

TEST_F(MatchMovesBrain, SplitThisShiftsTheSceneRowsApart) {
  const post_processing_effect split = split_this(5);
  ASSERT_EQ(split.size(), 144);
  // The samples sit on both sides of the border: at 95 and above it even rows go 5 right and odd
  // rows 5 left, from 96 down the rows stay put.
  const struct {
    int row, x;
  } rows[] = {{0, 5}, {1, -5}, {2, 5}, {95, -5}, {96, 0}, {97, 0}, {143, 0}};
  for (const auto& r : rows) {
    const size_t i = static_cast<size_t>(r.row);
    const SDL_Rect src{0, r.row, 160, 1};
    EXPECT_TRUE(SDL_RectEquals(&split._src[i], &src)) << r.row;
    EXPECT_EQ(split._dst[i].x, r.x) << r.row;
    EXPECT_EQ(split._dst[i].y, r.row) << r.row;
  }
}

TEST_F(MatchMovesBrain, FocusFilterSwaysTheRowsApartTwiceAndEndsWhole) {
  fresh(1);
  const int left = place(0)._x, y = place(0)._y + 20;
  move_effect_focus_filter(0, 0);
  anim_kit::timeline t(core);
  while (t.frame < 15) t.step();  // a quarter turn: even rows 8 pixels left, odd rows 8 right
  const pixel_kit::rgb white = drawing::colour_of(63999);
  EXPECT_EQ(anim_kit::timeline::at(left - 8, y), white);
  // The black pixel beside the edge pins the shift to exactly 8, since white at left - 8 would
  // also hold for a larger one.
  EXPECT_EQ(anim_kit::timeline::at(left - 9, y), pixel_kit::black);
  EXPECT_EQ(anim_kit::timeline::at(left + 7, y + 1), pixel_kit::black);
  EXPECT_EQ(anim_kit::timeline::at(left + 8, y + 1), white);
  t.run(500);
  EXPECT_TRUE(anim_frames::unshifted(t.last.post));
  EXPECT_EQ(anim_kit::timeline::at(left, y), white);
}

TEST_F(MatchMovesBrain, TrigometryShapesVanishTogether) {
  move_effect_trigometry(0, 0);
  const std::vector<frame_report> frames = played();
  const std::vector<int> triangle = anim_frames::frames_running(frames, "effects/triangle.bmp");
  const std::vector<int> square = anim_frames::frames_running(frames, "effects/square.bmp");
  const std::vector<int> circle = anim_frames::frames_running(frames, "effects/circle.bmp");
  ASSERT_FALSE(triangle.empty() || square.empty() || circle.empty());
  EXPECT_EQ(triangle.front(), opening);
  EXPECT_EQ(square.front(), opening + 20);
  EXPECT_EQ(circle.front(), opening + 40);
  EXPECT_EQ(triangle.back(), opening + 127);  // it runs out 127 frames after it appeared
  // The starts are 20 frames apart but the end is shared, so the square lasts 20 frames less than
  // the triangle and the circle 40 less.
  EXPECT_EQ(square.back(), triangle.back());
  EXPECT_EQ(circle.back(), triangle.back());
}

TEST_F(MatchMovesBrain, UmbrellaMakesFiftySevenSparkles) {
  EXPECT_EQ(anim_frames::count_of(anim_kit::recorded([] { move_effect_umbrella(1, 0); }), "effects/particle.bmp"), 57);
}

// The signs travel from slot 2's portrait to slot 1's; against one opponent nothing is placed from the
// empty slots and only the waits play.
TEST_F(MatchMovesBrain, SlotReadersPlaceNothingFromEmptySlots) {
  const struct {
    const char* name;
    void (*move)(int, int);
    int effects;
  } moves[] = {{"mimic", move_effect_mimic, 8}, {"life drain", move_effect_life_drain, 8}, {"swirl", move_effect_swirl, 1}};
  for (const auto& m : moves) {
    fresh(3);
    const std::vector<anim_kit::effect_copy> three = anim_kit::effects_of(anim_kit::recorded([&] { m.move(0, 0); }));
    EXPECT_EQ(three.size(), static_cast<size_t>(m.effects)) << m.name;
    fresh(1);
    const std::vector<anim_kit::queued> one = anim_kit::recorded([&] { m.move(0, 0); });
    EXPECT_TRUE(anim_kit::effects_of(one).empty()) << m.name;
    m.move(0, 0);
    const size_t length = played().size();
    // The effect count also picks the expected wait: the two moves with 8 effects wait twice
    // opening, swirl once. Equal lengths show that empty slots do not shorten a move.
    epq::sleep(m.effects == 8 ? 2 * opening : opening);  // the waits alone
    EXPECT_EQ(length, played().size()) << m.name;
  }
  fresh(3);
  const __nvn_rect<int> one = place(1), two = place(2);
  const std::vector<anim_kit::step> path =
      anim_kit::effects_of(anim_kit::recorded([] { move_effect_mimic(0, 0); }))[0].only(VEE_DST_RECT);
  ASSERT_EQ(path.size(), 110u);
  // The target passed is 0, yet the first sign starts near slot 2 and ends near slot 1, within 4
  // pixels.
  EXPECT_NEAR(path.front().i[0], two._x + 24, 4);
  EXPECT_NEAR(path.back().i[0], one._x + 24, 4);
  EXPECT_NEAR(path.back().i[1], one._y + 16, 4);
}

}  // namespace GLIMMERKIN_TEST_FILE
