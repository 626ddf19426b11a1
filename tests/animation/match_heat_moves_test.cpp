// The heat moves: the flame cycles, the pieces the scripts are built from and the members' timing,
// read from what they queue and from the event player playing it; the wall and the shimmer in pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animation/match_action_animation_heat.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"
#include "tests/kit/anim_frames.h"
#include "tests/kit/anim_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using anim_frames::opening;
using anim_frames::whole;
using anim_kit::effect_copy;
using anim_kit::frame_report;
using anim_kit::queued;

const __nvn_rect<int> f8{8, 0, 16, 16}, f24{24, 0, 16, 16}, f40{40, 0, 16, 16}, s0{0, 0, 8, 8}, s8{0, 8, 8, 8};

class MatchHeatMoves : public anim_kit::scene {
 protected:
  std::vector<frame_report> played(int limit = 2000) { return anim_kit::played(core, limit); }
  static std::vector<__nvn_rect<int>> sources(const effect_copy& e) {
    std::vector<__nvn_rect<int>> found;
    for (const anim_kit::step& s : e.only(VEE_SRC_RECT)) found.push_back(s.rect());
    return found;
  }
  // The frames in which an effect of the image runs.
  static std::vector<int> frames_with(const std::vector<frame_report>& frames, const std::string& image) {
    std::vector<int> found;
    for (const frame_report& f : frames)
      if (std::any_of(f.effects.begin(), f.effects.end(), [&](const anim_kit::effect_state& e) { return e.image == image; }))
        found.push_back(f.frame);
    return found;
  }
  static bool is_sleep(const queued& q, int frames) { return q.line == "general 105 [" + std::to_string(frames) + "]"; }
  static int sleeps_before_first_effect(const std::vector<queued>& script) {
    int found = 0;
    for (const queued& q : script) {
      if (!q.effect.empty()) break;
      found += is_sleep(q, opening);
    }
    return found;
  }
};

TEST_F(MatchHeatMoves, FlameCyclesChangeEveryThirdAndFourthStep) {
  static constexpr unsigned short colors[4] = {};
  video_effect* e = make_video_effect("effects/fire.bmp", 0, colors, {}, {}, 0);
  int it = 0;
  for (int i = 0; i < 12; ++i) iterate_large_fire(e, i, it);
  effect_copy large = anim_kit::copy_of(*e);
  e->free_events();
  EXPECT_EQ(sources(large), (std::vector<__nvn_rect<int>>{f8, f24, f40, f24}));
  it = 0;
  for (int i = 0; i < 12; ++i) iterate_small_fire(e, i, it);
  EXPECT_EQ(sources(anim_kit::copy_of(*e)), (std::vector<__nvn_rect<int>>{s8, s0, s8}));
  e->free_events();
  // A counter out of range starts the cycle again.
  it = 7;
  iterate_large_fire(e, 0, it);
  EXPECT_EQ(sources(anim_kit::copy_of(*e)), std::vector<__nvn_rect<int>>{f8});
  EXPECT_EQ(it, 1);
  e->free_me();
  delete e;
}

TEST_F(MatchHeatMoves, FlamesTimings) {
  anim_pictures::place_opponents(1);
  // effect_fire: 27 frames.
  EXPECT_EQ(anim_kit::effects_of(anim_kit::recorded([] { effect_fire(10, 10); })).at(0).frames(), 27);

  // Fire swipe: 24 flames in pairs 8 frames apart, no wait and no flash at the end.
  const std::vector<queued> swipe = anim_kit::recorded([] { move_effect_fire_swipe(0, 0); });
  EXPECT_EQ(anim_kit::effects_of(swipe).size(), 24u);
  int pairs = 0, run = 0;
  for (const queued& q : swipe) {
    if (!q.effect.empty()) {
      ++run;
    } else if (run) {
      EXPECT_EQ(run, 2);
      EXPECT_TRUE(is_sleep(q, 8)) << q.line;
      ++pairs;
      run = 0;
    }
  }
  EXPECT_EQ(pairs, 12);
  EXPECT_TRUE(is_sleep(swipe.back(), 8)) << "no wait and no flash after the last pair";

  // Ignite: the three flames go out in the same frame, 42 frames after the first shows.
  const std::vector<effect_copy> flames = anim_kit::effects_of(anim_kit::recorded([] { move_effect_ignite(0, 0); }));
  ASSERT_EQ(flames.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(6 * i + flames[static_cast<size_t>(i)].frames(), 42) << "flame " << i;
  move_effect_ignite(0, 0);
  EXPECT_EQ(frames_with(played(), "effects/fire.bmp").front(), opening);
}

TEST_F(MatchHeatMoves, FirewallRowsByPosition) {
  const std::pair<int, size_t> cases[] = {{0, 2}, {1, 5}, {2, 9}, {3, 12}, {4, 12}, {5, 0}, {-1, 0}};
  for (const auto& c : cases) {
    const int pos = c.first;
    EXPECT_EQ(anim_kit::effects_of(anim_kit::recorded([pos] { firewalls(8, 40, pos, 10); })).size(), c.second) << pos;
  }
  // The closing flashes open on the largest flame and hold it.
  for (const effect_copy& e : anim_kit::effects_of(anim_kit::recorded([] { firewalls(8, 40, 4, 3); }))) {
    EXPECT_EQ(sources(e), std::vector<__nvn_rect<int>>{f40});
    EXPECT_EQ(e.frames(), 3);
  }
}

TEST_F(MatchHeatMoves, LeadInsSparksAndMarks) {
  anim_pictures::place_opponents(1);
  // Hopping fire waits twice before its first flame.
  EXPECT_EQ(sleeps_before_first_effect(anim_kit::recorded([] { move_effect_hopping_fire(0, 0); })), 2);

  for (const effect_copy& e : anim_kit::effects_of(anim_kit::recorded([] { sparkler(30, 30, true); })))
    for (const anim_kit::step& s : e.steps) EXPECT_FALSE(s.type == VEE_DST_RECT && s.i[2] == 16);
  EXPECT_EQ(anim_kit::effects_of(anim_kit::recorded([] { sparkler(30, 30, false); })).at(0).steps.at(0).i[2], 16);

  // Hot temper: L never shows the part it is made with; R turns to (0, 0) only after its last step.
  const std::vector<effect_copy> fx = anim_kit::effects_of(anim_kit::recorded([] { move_effect_hot_temper(0, 0); }));
  ASSERT_EQ(fx.size(), 5u);
  const effect_copy &l = fx[3], &r = fx[4];
  EXPECT_EQ(l.src, (__nvn_rect<int>{32, 0, 16, 16}));
  EXPECT_EQ(l.steps.front().type, VEE_SRC_RECT);
  EXPECT_EQ(l.steps.front().rect(), (__nvn_rect<int>{48, 0, 16, 16}));
  EXPECT_EQ(r.steps.back().type, VEE_SRC_RECT);
  EXPECT_EQ(r.steps.back().rect(), (__nvn_rect<int>{0, 0, 16, 16}));
  EXPECT_EQ(r.only(VEE_SRC_RECT).size(), 1u);

  EXPECT_TRUE(anim_kit::recorded([] { move_effect_pyro_blaster(0, 0); }).empty());
}

TEST_F(MatchHeatMoves, RadiateQueuesAHundredFramesThenTheIdentity) {
  const std::vector<queued> script = anim_kit::recorded([] { radiate_screen(10, 20, 56, 56); });
  ASSERT_EQ(script.size(), 201u);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(script[2 * i].frames.size(), 1u);
    EXPECT_EQ(script[2 * i].frames[0].size(), 57u);
    EXPECT_EQ(script[2 * i + 1].frames.size(), 0u);
  }
  ASSERT_EQ(script.back().frames.at(0).size(), 1u);
  EXPECT_TRUE(SDL_RectEquals(&script.back().frames[0][0].dst, &whole));
}

TEST_F(MatchHeatMoves, HeatSurgeOnOtherSlotsRunsSlotOnesStream) {
  anim_pictures::place_opponents(5);
  auto first_path = [](int pos) {
    const effect_copy e = anim_kit::effects_of(anim_kit::recorded([pos] { move_effect_heat_surge(pos, 0); })).at(0);
    const std::vector<anim_kit::step> at = e.only(VEE_DST_RECT);
    return std::pair<int, int>{at.back().i[0] - at.front().i[0], e.dst._x};
  };
  const int ix1 = core._icon_controller.at(1)->_sprite->_dst_rect._x;
  const int ix3 = core._icon_controller.at(3)->_sprite->_dst_rect._x;
  EXPECT_EQ(first_path(1), std::make_pair(-23, ix1 + 44));
  EXPECT_EQ(first_path(3), std::make_pair(23, ix3 - 4));
  // Slot 0, and the doll made in slot 5 by the script itself.
  for (int pos : {0, 5}) {
    const std::pair<int, int> p = first_path(pos);
    const int ix = core._icon_controller.at(pos)->_sprite->_dst_rect._x;
    EXPECT_EQ(p, std::make_pair(-23, ix + 44)) << pos;
  }
}

TEST_F(MatchHeatMoves, WallAndShimmerInPixels) {
  firewalls(40, 40, 2, 10);
  anim_kit::timeline t(core);
  t.step();
  // Rows 0 to 2 of the wall: flames at (56, 40), (48, 48), (40, 56), and none left of the wall.
  EXPECT_NE(anim_kit::timeline::at(56 + 8, 40 + 8), pixel_kit::black);
  EXPECT_NE(anim_kit::timeline::at(48 + 8, 48 + 8), pixel_kit::black);
  EXPECT_NE(anim_kit::timeline::at(40 + 8, 56 + 8), pixel_kit::black);
  EXPECT_EQ(anim_kit::timeline::at(38, 44), pixel_kit::black);
  EXPECT_EQ(anim_kit::timeline::at(48, 44), pixel_kit::black);
  while (t.busy()) t.step();

  anim_pictures::place_opponents(1);
  const __nvn_rect<int> p = core._icon_controller.at(0)->_sprite->_dst_rect;
  radiate_screen(p._x, p._y, p._w, p._h);
  anim_kit::timeline shimmer(core);
  while (shimmer.frame < 50) shimmer.step();
  // The portrait's white is drawn down to 4 rows past its lower edge somewhere along its width.
  bool below = false;
  for (int x = p._x; x < p._x + p._w; ++x) below |= anim_kit::timeline::at(x, p._y + p._h + 1) != pixel_kit::black;
  EXPECT_TRUE(below);
  while (shimmer.busy()) shimmer.step();
  shimmer.step();
  for (int x = p._x; x < p._x + p._w; ++x) EXPECT_EQ(anim_kit::timeline::at(x, p._y + p._h + 1), pixel_kit::black);
}

}  // namespace GLIMMERKIN_TEST_FILE
