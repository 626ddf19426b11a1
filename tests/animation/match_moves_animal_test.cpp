// The animal moves played through the event player: the doll made for the own side, pounce's hop
// and strike on its target, the lengths of the moves that do not wait, and the quills' pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "animation/match_action_animation_animal.h"
#include "animation/match_effects.h"
#include "norvane/core/nvl_math.h"
#include "tests/kit/anim_frames.h"

namespace GLIMMERKIN_TEST_FILE {

using anim_kit::frame_report;
using anim_frames::opening;

class MatchMovesAnimal : public anim_frames::scene {
 protected:
  void SetUp() override {
    anim_frames::scene::SetUp();
    fresh(3);
  }
};

TEST_F(MatchMovesAnimal, AMoveOnTheOwnSideMakesTheDollFirst) {
  fresh(1);
  ASSERT_EQ(core._icon_controller.at(5), nullptr);
  move_effect_bite(5, 0);
  ASSERT_NE(core._icon_controller.at(5), nullptr);
  const __nvn_rect<int> doll = place(5);
  const std::vector<frame_report> frames = played();
  const anim_kit::effect_state* jaw = anim_frames::shown(frames[static_cast<size_t>(opening)], "effects/bite.bmp");
  ASSERT_TRUE(jaw);
  EXPECT_EQ(jaw->dst._x, doll._x + 8);
  EXPECT_EQ(anim_frames::slot(frames.back(), 5)->effect, 2);
}

TEST_F(MatchMovesAnimal, PounceHopsTheTargetStrikesItAndPutsItBack) {
  const __nvn_rect<int> one = place(1);
  move_effect_pounce(1, 0);
  const std::vector<frame_report> frames = played();
  int highest = one._y;
  for (int f = opening; f < opening + 11; ++f)
    highest = std::min(highest, anim_frames::slot(frames[static_cast<size_t>(f)], 1)->rect._y);
  EXPECT_EQ(highest, one._y - 8);
  EXPECT_LT(anim_frames::slot(frames[static_cast<size_t>(opening + 10)], 1)->rect._x, one._x) << "landed left";
  int struck = -1;
  for (const frame_report& f : frames)
    if (struck < 0 && anim_frames::slot(f, 1)->effect == 2) struck = f.frame;
  EXPECT_GT(struck, opening + 10);
  const std::vector<int> mark = anim_frames::frames_showing(frames, "effects/hit2.bmp");
  ASSERT_EQ(mark.size(), 20u + 1);  // drawn once more in the frame its wait runs out
  EXPECT_EQ(anim_frames::shown(frames[static_cast<size_t>(mark.front())], "effects/hit2.bmp")->dst,
            (__nvn_rect<int>(one._x + 18, one._y + 12, 16, 16)));
  EXPECT_EQ(anim_frames::slot(frames.back(), 1)->rect, one);
}

TEST_F(MatchMovesAnimal, PounceInPixels) {
  const __nvn_rect<int> one = place(1);
  move_effect_pounce(1, 0);
  anim_kit::timeline t(core);
  while (t.frame < opening + 5) t.step();  // the top of the hop
  const int top = t.slot(1)->rect._y;
  ASSERT_LT(top, one._y);
  EXPECT_EQ(anim_kit::timeline::at(t.slot(1)->rect._x + 28, top), drawing::colour_of(63999));
  EXPECT_EQ(anim_kit::timeline::at(t.slot(1)->rect._x + 28, top - 1), pixel_kit::black);
  t.run(1000);
}

// Growl and chirp neither wait nor flash: the queue runs on past their effects.
TEST_F(MatchMovesAnimal, GrowlAndChirpLastAsLongAsTheirEffects) {
  move_effect_growl(1, 0);
  std::vector<frame_report> frames = played();
  const std::vector<int> screech = anim_frames::frames_running(frames, "effects/screech_l.bmp");
  ASSERT_EQ(screech.size(), 32u + 1);  // the last frame is the one the wait runs out in
  EXPECT_EQ(screech.front(), opening);
  EXPECT_EQ(anim_frames::slot(frames.back(), 1)->effect, 0);

  fresh(3);
  move_effect_chirp(1, 0);
  frames = played();
  const std::vector<int> notes = anim_frames::frames_running(frames, "effects/note.bmp");
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.front(), opening);
  EXPECT_EQ(notes.back(), opening + 96);  // the last note ends 96 frames after the first starts
  EXPECT_EQ(anim_frames::slot(frames.back(), 1)->effect, 0);
}

TEST_F(MatchMovesAnimal, FurwrapEndsWithTheStatOverlayAndAReset) {
  const std::vector<std::string> move = anim_kit::lines_of(anim_kit::recorded([] { move_effect_furwrap(1, 0); }));
  const std::vector<std::string> overlay =
      anim_kit::lines_of(anim_kit::recorded([] { status_effect_plus_stats(1, 915); }));
  ASSERT_GT(move.size(), overlay.size());
  EXPECT_EQ(std::vector<std::string>(move.end() - static_cast<long>(overlay.size()), move.end()), overlay);
  EXPECT_NE(overlay.front().find("915"), std::string::npos);
}

TEST_F(MatchMovesAnimal, QuillsFlyInFromTheirTable) {
  const std::vector<anim_kit::effect_copy> quills =
      anim_kit::effects_of(anim_kit::recorded([] { move_effect_quillburst(1, 0); }));
  ASSERT_EQ(quills.size(), 8u);
  EXPECT_EQ(quills[0].image, "effects/needle_270.bmp");
  EXPECT_EQ(quills[1].image, "effects/needle_315.bmp");
  EXPECT_EQ(quills[2].image, "effects/needle_0.bmp");
  for (const anim_kit::effect_copy& q : quills) EXPECT_EQ(q.frames(), 10);
}

TEST_F(MatchMovesAnimal, SplashAndTailWhipBobThePortraitAndPutItBack) {
  const __nvn_rect<int> p = place(1);
  for (bool sideways : {false, true}) {
    fresh(3);
    if (sideways)
      move_effect_tail_whip(1, 0);
    else
      move_effect_splash(1, 0);
    const std::vector<frame_report> frames = played();
    int low = 0, high = 0;
    for (int f = opening; f < opening + 32; ++f) {
      const __nvn_rect<int> r = anim_frames::slot(frames[static_cast<size_t>(f)], 1)->rect;
      EXPECT_EQ(sideways ? r._y : r._x, sideways ? p._y : p._x) << f;
      const int d = sideways ? r._x - p._x : r._y - p._y;
      low = std::min(low, d);
      high = std::max(high, d);
    }
    EXPECT_EQ(low, -5) << sideways << ": the trough's bob, a hair below -4, cut with the place added";
    EXPECT_EQ(high, 4) << sideways;
    EXPECT_EQ(anim_frames::slot(frames.back(), 1)->rect, p) << sideways;
  }
}

// The place is added to the bob before the sum is cut to whole pixels, so a bob below zero moves the
// portrait by its floor, not by its value cut towards zero.
TEST_F(MatchMovesAnimal, SplashAndTailWhipCutThePlacedBob) {
  for (bool sideways : {false, true}) {
    SCOPED_TRACE(sideways);
    fresh(3);
    const __nvn_rect<int> p = place(1);
    (sideways ? move_effect_tail_whip : move_effect_splash)(1, 0);
    const std::vector<frame_report> frames = played();
    for (int i = 0; i < 32; ++i) {
      const __nvn_rect<int> r = anim_frames::slot(frames[static_cast<size_t>(opening + i)], 1)->rect;
      const float bob = 8 * (nvl::math::linear_sine(static_cast<float>(i / 8.0)) - 0.5f);
      EXPECT_EQ(sideways ? r._x - p._x : r._y - p._y, static_cast<int>(std::floor(bob))) << i;
    }
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
