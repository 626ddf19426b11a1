// The sonic moves: the staves, rings, leaves and shakes, read from what the scripts queue and from the
// event player playing it; a ring and the first note in pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "animation/match_action_animation_sonic.h"
#include "game/draw/video_effect.h"
#include "norvane/core/nvn_color_id.h"
#include "tests/kit/anim_frames.h"
#include "tests/kit/anim_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using anim_frames::whole;
using anim_kit::effect_copy;
using anim_kit::frame_report;
using anim_kit::queued;

class MatchSonicMoves : public anim_kit::scene {
 protected:
  static bool is_sleep(const queued& q, int frames) { return q.line == "general 105 [" + std::to_string(frames) + "]"; }
  static int count_lines(const std::vector<queued>& script, const std::string& line) {
    return static_cast<int>(std::count_if(script.begin(), script.end(), [&](const queued& q) { return q.line == line; }));
  }
  static bool identity(const queued& q) {
    return q.frames.size() == 1 && q.frames[0].size() == 1 && SDL_RectEquals(&q.frames[0][0].src, &whole) &&
           SDL_RectEquals(&q.frames[0][0].dst, &whole);
  }
  // The post-processing frames the script queues, in order.
  static std::vector<queued> post_frames(const std::vector<queued>& script) {
    std::vector<queued> found;
    for (const queued& q : script)
      if (q.frames.size() == 1) found.push_back(q);
    return found;
  }
};

TEST_F(MatchSonicMoves, HarmonixPlaysItsMelodyInCanonOnTwoStaves) {
  for (int pos : {0, 5}) {
    const std::vector<queued> script = anim_kit::recorded([pos] { move_effect_harmonix(pos, 0); });
    EXPECT_EQ(count_lines(script, "general 9 [1 41 8]"), 1);
    EXPECT_EQ(count_lines(script, "general 105 [20]"), 14);
    EXPECT_EQ(count_lines(script, "general 105 [60]"), 0) << "no lead-in";
    // The staves by their notes' rows; each note is queued after the sleeps before it.
    std::vector<int> upper, lower;
    std::vector<__nvn_rect<int>> upper_parts, lower_parts;
    int frame = 0;
    for (const queued& q : script) {
      if (is_sleep(q, 20)) frame += 20;
      for (const effect_copy& e : q.effect) {
        const std::vector<anim_kit::step> at = e.only(VEE_DST_RECT);
        EXPECT_EQ(at.size(), static_cast<size_t>(80 - pos)) << pos;
        (at.at(0).i[1] < 40 ? upper : lower).push_back(frame);
        (at.at(0).i[1] < 40 ? upper_parts : lower_parts).push_back(e.src);
      }
    }
    ASSERT_EQ(upper.size(), 10u);
    ASSERT_EQ(lower.size(), 10u);
    EXPECT_EQ(lower.front() - upper.front(), 80);
    EXPECT_EQ(upper_parts, lower_parts) << "the same melody";
  }
}

TEST_F(MatchSonicMoves, SmallPulseStartsTwoRingsInOneFrame) {
  small_radial_pulse_animation(80, 40);
  anim_kit::timeline t(core);
  t.step();
  EXPECT_EQ(t.last.effects.size(), 2u);
  // Effect 0 grows from radius 0: nothing at the centre's ring of 4 while effect 1 draws it; a ring
  // of radius 0 is not drawn at all.
  int lit_at_centre = 0;
  for (int f = 0; f < 4; ++f) {
    lit_at_centre += anim_kit::timeline::at(80, 40) != pixel_kit::black;
    t.step();
  }
  EXPECT_EQ(lit_at_centre, 0);
  const std::vector<queued> script = anim_kit::recorded([] { small_radial_pulse_animation(80, 40); });
  ASSERT_EQ(script.size(), 2u);
  for (const queued& q : script) EXPECT_EQ(q.effect.at(0).frames(), 13);
}

TEST_F(MatchSonicMoves, RingTracedAtItsRadius) {
  aeropress_animation(80, 40);
  anim_kit::timeline t(core);
  t.step();  // RING{4} in the second colour
  // Lit within a pixel of each of 16 points on the circle of radius 4; nothing at radius 9.
  auto near = [](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (anim_kit::timeline::at(x + dx, y + dy) != pixel_kit::black) return true;
    return false;
  };
  int on = 0, off = 0;
  for (int a = 0; a < 16; ++a) {
    const double th = a * 3.14159265 / 8;
    on += near(80 + static_cast<int>(std::lround(4 * std::cos(th))), 40 + static_cast<int>(std::lround(4 * std::sin(th))));
    off += near(80 + static_cast<int>(std::lround(9 * std::cos(th))), 40 + static_cast<int>(std::lround(9 * std::sin(th))));
  }
  EXPECT_EQ(on, 16);
  EXPECT_EQ(off, 0);
  EXPECT_EQ(anim_kit::timeline::at(80, 40), pixel_kit::black);
}

TEST_F(MatchSonicMoves, CuttingWindLeafComesBackToItsStart) {
  const effect_copy leaf = anim_kit::effects_of(anim_kit::recorded([] { cutting_wind_leaf(104, 24, 3); })).at(0);
  EXPECT_EQ(leaf.frames(), 75);
  const std::vector<anim_kit::step> at = leaf.only(VEE_DST_RECT);
  ASSERT_EQ(at.size(), 25u);
  EXPECT_EQ(at.back().rect(), (__nvn_rect<int>{104, 24, 8, 8}));
  EXPECT_EQ(at[4].rect(), (__nvn_rect<int>{64, 64, 8, 8}));
  // An r the motions do not know leaves the leaf standing.
  video_effect* e = make_video_effect("effects/leaf.bmp", 0, std::array<unsigned short, 4>{}.data(), {}, {}, 0);
  int x = 10, y = 20;
  cutting_wind_diagonal_motion(e, x, y, 1, 9);
  cutting_wind_rotating_motion(e, x, y, 1, 4);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(10, 20));
  e->free_me();
  delete e;
}

TEST_F(MatchSonicMoves, HertzianNotesAndFeedbackSpheres) {
  anim_pictures::place_opponents(1);
  const std::vector<queued> havoc = anim_kit::recorded([] { move_effect_hertzian_havoc(0, 0); });
  // Each note is queued 4r frames after the one before and runs 120 - 4r frames (r 5: 20 and 100).
  int notes = 0;
  for (size_t i = 1; i < havoc.size(); ++i) {
    if (havoc[i].effect.empty()) continue;
    const std::string& before = havoc[i - 1].line;
    ASSERT_EQ(before.rfind("general 105", 0), 0u) << before;
    const int wait = before.size() > 12 ? std::stoi(before.substr(13)) : 0;
    EXPECT_EQ(havoc[i].effect[0].frames() + wait, 120) << before;
    ++notes;
  }
  EXPECT_EQ(notes, 8);

  const std::vector<effect_copy> spheres =
      anim_kit::effects_of(anim_kit::recorded([] { move_effect_feedback_loop(0, 0); }));
  ASSERT_EQ(spheres.size(), 64u);
  for (size_t n = 56; n < 64; ++n)
    for (const anim_kit::step& s : spheres[n].only(VEE_COLORS))
      EXPECT_EQ(std::vector<int>(s.i.begin(), s.i.begin() + 4), (std::vector<int>{0, 0, 0, NVN_EFFECT_GREEN_1}));
}

TEST_F(MatchSonicMoves, ShakesEndOnTheIdentity) {
  anim_pictures::place_opponents(1);
  const struct {
    int id;
    void (*play)(int, int);
  } shakers[] = {{117, move_effect_note_drop},
                 {123, move_effect_amplitude_attack},
                 {124, move_effect_sonic_boom},
                 {127, move_effect_pitch_shift},
                 {128, move_effect_vocal_vibrato}};
  for (const auto& m : shakers) {
    const std::vector<queued> frames = post_frames(anim_kit::recorded([&] { m.play(0, 0); }));
    ASSERT_GT(frames.size(), 1u) << m.id;
    EXPECT_TRUE(identity(frames.back())) << m.id;
    EXPECT_FALSE(std::all_of(frames.begin(), frames.end(), identity)) << m.id << " shakes";
  }
}

TEST_F(MatchSonicMoves, HarmonixFirstNoteOnTheUpperStaff) {
  move_effect_harmonix(0, 0);
  anim_kit::timeline t(core);
  while (t.frame < 1) t.step();
  // The first note steps right of x = 32 on the upper staff (rows 24 to 39 and its bob).
  bool upper = false, lower = false;
  for (int y = 0; y < 96; ++y)
    for (int x = 32; x < 48; ++x) (y < 48 ? upper : lower) |= anim_kit::timeline::at(x, y) != pixel_kit::black;
  EXPECT_TRUE(upper);
  EXPECT_FALSE(lower);
}

// Amplify and attenuate name no picture for the symbol's first steps: there it draws nothing, and no
// picture is looked for or reported missing.
TEST_F(MatchSonicMoves, TheStereoSymbolWithoutAPictureDrawsNothing) {
  for (void (*move)(int, int) : {move_effect_amplify, move_effect_attenuate}) {
    events.clear();
    core._effect_controller.clear();
    core._icon_controller.clear();
    anim_pictures::place_opponents(1);
    const __nvn_rect<int> p = core._icon_controller.at(0)->_sprite->_dst_rect;
    testing::internal::CaptureStdout();
    move(0, 0);
    anim_kit::timeline t(core);
    // The symbol's first 36 frames show no picture: the portrait's white stays beside the speaker.
    for (int f = 0; f < 60 + 36; ++f) {
      t.step();
      for (int y = p._y + 4; y < p._y + 20; ++y)
        for (int x = p._x + 36; x < p._x + 44; ++x) ASSERT_EQ(anim_kit::timeline::at(x, y), drawing::colour_of(63999)) << f;
    }
    t.run(600);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
