// The animation toolkit and the flame animators: the scripts they append, read back deep-copied,
// and what the event player shows of them frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/match_action_animation_heat.h"
#include "animation/match_effect.h"
#include "game/draw/patterns.h"
#include "game/draw/post_processing.h"
#include "game/draw/video_effect.h"
#include "tests/kit/anim_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using anim_kit::effect_copy;
using anim_kit::step;

// Checks the toolkit at two levels. Path and flame builders append steps to a bare video_effect,
// which is copied and compared step by step with lists written through S, D and SRC; functions
// that queue whole effects are either recorded and read back the same way or run through a
// timeline for their frames and pixels. Bare effects belong to the test, which copies them first
// and then releases them with free_me and delete. Most expected numbers follow from a start, a
// step and a count of frames, so a changed default in a builder shows up as a shifted rectangle or
// a wrong total.
const unsigned short colors[4] = {8038, 57189, 8638, 63999};

// The helpers that build and compare are static because they need nothing of the scene;
// frames_shown is not, as it plays the scene's own queue.
class MatchToolkit : public anim_kit::scene {
 protected:
  // An effect of the hit star at (x, y), the test's to free.
  static video_effect* star(int x = 0, int y = 0) {
    // The path builders keep the size of the effect they move, which is why the places expected
    // below end in 16, 16.
    return make_video_effect("effects/hit2.bmp", 0, colors, {0, 0, 16, 16}, {x, y, 16, 16}, 0);
  }
  // Takes over e and leaves it deleted. The copy has to come before free_me, which releases the
  // events it is read from. A plain function pointer means the lambdas passed in cannot capture,
  // so their numbers are written inside them.
  static effect_copy built(void (*build)(video_effect*), video_effect* e) {
    build(e);
    effect_copy c = anim_kit::copy_of(*e);
    e->free_me();
    delete e;
    return c;
  }
  // Short forms for an expected step: its type, an empty text and its numbers. They match a copied
  // step only if all three agree.
  static step S(int n) { return {VEE_SLEEP, "", {n}}; }
  static step D(__nvn_rect<int> r) { return {VEE_DST_RECT, "", {r._x, r._y, r._w, r._h}}; }
  static step SRC(__nvn_rect<int> r) { return {VEE_SRC_RECT, "", {r._x, r._y, r._w, r._h}}; }
  static std::vector<__nvn_rect<int>> places(const effect_copy& e) {
    std::vector<__nvn_rect<int>> r;
    for (const step& s : e.only(VEE_DST_RECT)) r.push_back(s.rect());
    return r;
  }
  // Frames in which an effect showing the image runs, played to the end.
  int frames_shown(const char* image) {
    anim_kit::timeline t(core);
    int shown = 0;
    // The frame number is below 0 until the first step, so that step is taken whatever busy()
    // says. The limit of 600 ends the loop for a script that would not stop. Two effects with the
    // same image count twice in a frame.
    while (t.frame < 600 && (t.frame < 0 || t.busy())) {
      for (const anim_kit::effect_state& e : t.step().effects) shown += e.image == image;
    }
    return shown;
  }
};

TEST_F(MatchToolkit, SeededChoiceIsAFixedHash) {
  const struct {
    // Pinned results: a different hash would move whatever is placed by a seed.
    unsigned seed, hash;
  } rows[] = {{0, 0}, {1, 3029646600u}, {1992, 727427898u}};
  for (const auto& r : rows) EXPECT_EQ(mersenne_twister(r.seed), r.hash) << r.seed;
  // The choice is the hash modulo the range: 727427898 % 40 gives 18. A range of 0 would divide by
  // zero there, so it and negative ranges must give 0.
  EXPECT_EQ(ves::random(40, 1992), 727427898u % 40);
  EXPECT_EQ(ves::random(40, 1992), ves::random(40, 1992));
  EXPECT_EQ(ves::random(0, 1992), 0u);
  EXPECT_EQ(ves::random(-5, 1992), 0u);
  // A straight line from 10 to 20 in 4 parts, at part 0, 3 and 4. Part 3 is 10 + 10 * 3 / 4 =
  // 17.5, so the result must stay a double.
  EXPECT_DOUBLE_EQ(shift(10, 20, 4, 0), 10);
  EXPECT_DOUBLE_EQ(shift(10, 20, 4, 3), 17.5);
  EXPECT_DOUBLE_EQ(shift(10, 20, 4, 4), 20);
}

TEST_F(MatchToolkit, PathBuildersAppendTheirSteps) {
  // One step of a path run frame by frame: step 3 only, at (x + 4dx, y + 4dy), the source's size.
  effect_copy one = built([](video_effect* e) { EXPECT_EQ(ves::move_by_delta(e, loop_data(4, 7, 3), 10, 20, 2, -3), 4); },
                          star());
  // The loop data is the end 4, the sleep 7 and the start 3, so the loop runs for 3 alone. Steps
  // count from one: 10 + 4 * 2 = 18 and 20 - 4 * 3 = 8. The returned 4 is the end of the range.
  EXPECT_EQ(one.steps, (std::vector<step>{D({18, 8, 16, 16}), S(7)}));

  // No undulation is the straight path.
  effect_copy straight = built([](video_effect* e) { ves::move_by_delta(e, loop_data(12, 2, 0), 5, 6, 3, 1); }, star());
  effect_copy flat = built(
      [](video_effect* e) { ves::move_by_delta_and_undulate(e, loop_data(12, 2, 0), 5, 6, 3, 1, 0, 0, 8); }, star());
  EXPECT_EQ(flat.steps, straight.steps);
  effect_copy wobbly = built(
      [](video_effect* e) { ves::move_by_delta_and_undulate(e, loop_data(12, 2, 0), 5, 6, 3, 1, 0, 6, 8); }, star());
  // Both calls differ only in the 6, so that number alone bends the path; the bent places
  // themselves are not pinned.
  EXPECT_NE(wobbly.steps, straight.steps);

  // Orbits and directions: the circle's points, the effect's size.
  effect_copy orbit = built([](video_effect* e) { ves::orbit_around(e, loop_data(4, 1, 10), circle(50, 40, 20), 40); },
                            star());
  ASSERT_EQ(places(orbit).size(), 4u);
  // Here the third number of the loop data is an offset on the circle, not a start: loop_data(4,
  // 1, 10) still gives four places. The one at index 2 is therefore point 10 + 2 = 12 of 40.
  const __TEMPLATE_O2<int> p = theta_circle(20, 40, 12);
  EXPECT_EQ(places(orbit)[2], (__nvn_rect<int>(50 + p._x, 40 + p._y, 16, 16)));
  effect_copy out = built([](video_effect* e) { ves::move_by_delta_direction(e, loop_data(3, 1, 0), 0, 0, 5, 8, 0); },
                          star());
  // Direction 0 of 8 points right. The first place is already 5 pixels out from the origin, and
  // each step goes one pixel further.
  EXPECT_EQ(places(out), (std::vector<__nvn_rect<int>>{{5, 0, 16, 16}, {6, 0, 16, 16}, {7, 0, 16, 16}}));

  // An empty range appends nothing; a reversed one too.
  effect_copy none = built([](video_effect* e) { ves::move_by_delta(e, loop_data(2, 1, 5), 0, 0, 1, 1); }, star());
  EXPECT_TRUE(none.steps.empty());
}

TEST_F(MatchToolkit, SwirlGoesStraightRoundAndStraight) {
  video_effect* e = star(0, 0);
  // Width and height differ, so a mix-up of the two would show in the places.
  e->_sprite._dst_rect = {0, 0, 8, 6};
  // Each call appends the single step j, so the path is put together from 200 calls. It must come
  // out without a jump although no call knows what the one before it did.
  for (int j = 0; j < 200; ++j) ves::move_and_swirl(e, loop_data(j + 1, 1, j), 30, 40, 1, 0, 160, 20, 12);
  effect_copy c = anim_kit::copy_of(*e);
  e->free_me();
  delete e;
  const std::vector<__nvn_rect<int>> at = places(c);
  ASSERT_EQ(at.size(), 200u);
  for (int j = 0; j < 200; ++j) {
    // The swirl fills steps 20 to 139. These 120 steps are three rounds of 40, so the circle point
    // goes from 10 up to 130, the same point again, and the straight path goes on without a jump.
    const bool swirling = j >= 20 && j < 140;
    const __TEMPLATE_O2<int> tc = theta_circle(12, 40, (swirling ? j - 19 : j < 20 ? 0 : 120) + 10);
    // Forward movement stops during the swirl: 20 pixels at step 19, still 20 at step 139, 21 at
    // step 140.
    const int straight_part = swirling ? 20 : j < 20 ? j + 1 : j - 119;
    // The vertical part of the circle is halved, so the round is a flat ellipse.
    EXPECT_EQ(at[static_cast<size_t>(j)], (__nvn_rect<int>(30 + tc._x + straight_part, 40 + tc._y / 2, 8, 6))) << j;
  }
  EXPECT_EQ(c.frames(), 200);
}

TEST_F(MatchToolkit, FadeInAndBlinkOutEditTheScript) {
  const __nvn_rect<int> r = {5, 6, 7, 8}, none;
  effect_copy in = built(
      [](video_effect* e) {
        e->push_back(vfx_event(VEE_DST_RECT, __nvn_rect<int>(5, 6, 7, 8)))->push_back(vfx_event(VEE_SLEEP, 10));
        ves::fade_in_effect(e);
      },
      star());
  // The 10 frames of sleep are split, not extended: four single frames, shown and hidden in turn,
  // and the remaining 6 shown. Anything timed to the effect's length still fits.
  EXPECT_EQ(in.steps, (std::vector<step>{D(r), D(r), S(1), D(none), S(1), D(r), S(1), D(none), S(1), D(r), S(6)}));

  effect_copy out = built(
      [](video_effect* e) {
        e->push_back(vfx_event(VEE_DST_RECT, __nvn_rect<int>(5, 6, 7, 8)))->push_back(vfx_event(VEE_SLEEP, 60));
        ves::blink_out_effect(e);
      },
      star());
  // The last 20 of the 60 frames become four blocks of 5, hidden and shown in turn, after 40
  // untouched ones. The effect ends on its shown place.
  EXPECT_EQ(out.steps,
            (std::vector<step>{D(r), S(40), D(none), S(5), D(r), S(5), D(none), S(5), D(r), S(5)}));

  // Too little sleep: each does what fits and stays inside the script.
  effect_copy short_in = built(
      [](video_effect* e) {
        e->push_back(vfx_event(VEE_SLEEP, 2));
        ves::fade_in_effect(e);
      },
      star(1, 2));
  // This script has no place of its own, so the blink takes the effect's rectangle at (1, 2). Two
  // frames are enough for one shown and one hidden.
  EXPECT_EQ(short_in.steps, (std::vector<step>{D({1, 2, 16, 16}), S(1), D(none), S(1)}));
  effect_copy short_out = built(
      [](video_effect* e) {
        e->push_back(vfx_event(VEE_SLEEP, 7));
        ves::blink_out_effect(e);
      },
      star(1, 2));
  // The blocks are laid from the end backwards: the last 5 frames are shown, and the 2 that remain
  // before them are hidden.
  EXPECT_EQ(short_out.steps, (std::vector<step>{D(none), S(2), D({1, 2, 16, 16}), S(5)}));
  effect_copy empty = built(
      [](video_effect* e) {
        ves::fade_in_effect(e);
        ves::blink_out_effect(e);
      },
      star());
  EXPECT_TRUE(empty.steps.empty());
}

TEST_F(MatchToolkit, OneShotSpritesShowForTheirFrames) {
  ves::impact(30, 40, 12, 0);
  // Counting plays the queue to its end, so the next star starts alone.
  EXPECT_EQ(frames_shown("effects/hit2.bmp"), 12);
  ves::impact_medium(30, 40, 5, 1);
  EXPECT_EQ(frames_shown("effects/hit3.bmp"), 5);

  const std::vector<effect_copy> made = anim_kit::effects_of(anim_kit::recorded([] {
    ves::impact(30, 40, 12, 2);
    ves::tmp_sprite("effects/card.bmp", {16, 0, 16, 16}, 7, 8, 1, 9);
  }));
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].dst, (__nvn_rect<int>(30, 40, 16, 16)));
  EXPECT_EQ(made[0].depth, 2);
  EXPECT_EQ(made[0].colors, (std::array<unsigned short, 4>{27815, 63999, 57189, 63999}));
  // A one-shot sprite has no steps; its length stands in the effect's sleep field, as the 9 of the
  // second sprite shows.
  EXPECT_TRUE(made[0].steps.empty());
  EXPECT_EQ(made[1].src, (__nvn_rect<int>(16, 0, 16, 16)));
  EXPECT_EQ(made[1].dst, (__nvn_rect<int>(7, 8, 16, 16)));
  EXPECT_EQ(made[1].sleep, 9);

  // The star drawn where it is put, in its first layer's colour.
  ves::impact(30, 40, 12, 0);
  anim_kit::timeline t(core);
  t.step();
  // The star covers x 30 to 45, so 37 is inside it and 29 is the first column to its left.
  EXPECT_EQ(t.at(37, 47), drawing::colour_of(27815));
  EXPECT_EQ(t.at(29, 47), pixel_kit::black);
}

TEST_F(MatchToolkit, TornadoBandsSpinAndBlink) {
  const unsigned short funnel[3] = {8038, 8638, 63999};
  const std::vector<effect_copy> bands = anim_kit::effects_of(anim_kit::recorded([&] { ves::tornado(funnel, 60, 20); }));
  ASSERT_EQ(bands.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    const effect_copy& band = bands[static_cast<size_t>(k)];
    EXPECT_EQ(band.depth, 2) << k;
    EXPECT_EQ(band.frames(), 130) << k;
    // The funnel is cut into six bands of 8 rows from one picture: band 2 shows rows 16 to 23.
    EXPECT_EQ(band.src, (__nvn_rect<int>(0, 8 * k, 16, 8))) << k;
    // The tornado's own steps follow the colours; the fade-in's stand before sleeps.
    int it = 0;
    // Starts at 1 because each step is judged by the one before it.
    for (size_t i = 1; i < band.steps.size(); ++i) {
      if (band.steps[i].type != VEE_DST_RECT || band.steps[i - 1].type != VEE_COLORS) continue;
      ++it;
      // Hides one step in five, shifted by band: band 0 at steps 5 and 10, band 1 at 4 and 9. The
      // gaps thus run along the funnel and not through all the bands at once.
      const bool hidden = (k + it) % 5 == 0;
      EXPECT_EQ(band.steps[i].i[2], hidden ? 0 : 16) << k << " step " << it;
      EXPECT_EQ(band.steps[i].i[3], hidden ? 0 : 8) << k << " step " << it;
    }
    EXPECT_EQ(it, 4 + 14 * 3) << k;
  }
  // The colours turn every three frames.
  const std::vector<step> turns = bands[0].only(VEE_COLORS);
  // The last of the three colours moves to the front at each turn. The fourth entry stays 0 and
  // takes no part.
  EXPECT_EQ(turns[4], (step{VEE_COLORS, "", {8038, 8638, 63999, 0}}));
  EXPECT_EQ(turns[5], (step{VEE_COLORS, "", {63999, 8038, 8638, 0}}));
  EXPECT_EQ(turns[6], (step{VEE_COLORS, "", {8638, 63999, 8038, 0}}));
}

TEST_F(MatchToolkit, ScriptedPiecesLastTheirFrames) {
  const unsigned short grey[4] = {0, 27815, 57189, 63999};
  struct row {
    const char* name;
    void (*build)(const unsigned short*);
    std::vector<int> frames;  // of each effect queued
  };
  // The colours come in as a parameter because these lambdas are plain function pointers and
  // cannot capture grey. In the two bounce rows the distance adds its own number of frames: 52
  // without it, 62 with 10.
  const row rows[] = {
      {"bounce 16 high, dist 10", [](const unsigned short* c) { ves::bounce_and_vanish(sprite_tmplt("effects/hit2.bmp", c, {0, 0, 16, 16}), 40, 30, 10); }, {62}},
      {"bounce 16 high, dist 0", [](const unsigned short* c) { ves::bounce_and_vanish(sprite_tmplt("effects/hit2.bmp", c, {0, 0, 16, 16}), 40, 30, 0); }, {52}},
      {"stereo", [](const unsigned short*) { ves::tri_d_stereo(20, 30, "effects/stereo_plus.bmp", "effects/stereo_minus.bmp"); }, {134, 134}},
      {"grapple right", [](const unsigned short* c) { ves::grapple_left_to_right("effects/grapple_r.bmp", c, 0, 0, 120, 1); }, {120}},
      {"grapple left", [](const unsigned short* c) { ves::grapple_right_to_left("effects/grapple_l.bmp", c, 0, 0, 90, 1); }, {90}},
      {"grapple centre", [](const unsigned short* c) { ves::grapple_from_center("effects/grapple_l.bmp", c, 0, 0, 40, 0); }, {40, 40}},
      {"quadrants", [](const unsigned short* c) { ves::assemble_quadrants(sprite_tmplt("effects/hit3.bmp", c, {0, 0, 24, 24}), loop_data(60, 2, 0), 50, 40, 1, 20); }, {62, 62, 62, 62}},
  };
  for (const row& r : rows) {
    const std::vector<effect_copy> made = anim_kit::effects_of(anim_kit::recorded([&] { r.build(grey); }));
    std::vector<int> frames;
    for (const effect_copy& e : made) frames.push_back(e.frames());
    // The vectors must agree in length as well, so a missing or extra effect fails here too.
    EXPECT_EQ(frames, r.frames) << r.name;
  }

  // The quadrants meet: their last places tile a 24 x 24 square.
  const std::vector<effect_copy> quarters = anim_kit::effects_of(anim_kit::recorded([&] {
    ves::assemble_quadrants(sprite_tmplt("effects/hit3.bmp", grey, {0, 0, 24, 24}), loop_data(60, 2, 0), 50, 40, 1, 20);
  }));
  // Upper left, upper right, lower left, lower right, around the common corner (56, 46).
  const __nvn_rect<int> meet[4] = {{44, 34, 12, 12}, {56, 34, 12, 12}, {44, 46, 12, 12}, {56, 46, 12, 12}};
  for (int q = 0; q < 4; ++q) EXPECT_EQ(places(quarters[static_cast<size_t>(q)]).back(), meet[q]) << q;

  // The strip unrolls in 8-pixel steps.
  const effect_copy strip = anim_kit::effects_of(anim_kit::recorded([&] {
    ves::grapple_right_to_left("effects/grapple_l.bmp", grey, 10, 20, 90, 1);
  }))[0];
  // The right edge stays at 66, as 58 + 8 and 10 + 56 both give. The strip grows to the left until
  // it reaches the x it was called with.
  EXPECT_EQ(places(strip).front(), (__nvn_rect<int>(58, 20, 8, 16)));
  EXPECT_EQ(places(strip).back(), (__nvn_rect<int>(10, 20, 56, 16)));
  // The strip has its own colours; the grey passed in does not appear.
  EXPECT_EQ(strip.colors, (std::array<unsigned short, 4>{0, 62887, 63349, 63999}));
}

TEST_F(MatchToolkit, SonicSweepRunsThreeLegsAndEnds) {
  const effect_copy gust = anim_kit::effects_of(anim_kit::recorded([] { ves::sonic_sweep(80, 60, 48, 4, 24, nvn_dir::LEFT); }))[0];
  const std::vector<__nvn_rect<int>> at = places(gust);
  // 48 steps left, a 13-frame turn, 28 right, a turn, and the third leg of 9 ends as its counter
  // reaches 8.
  ASSERT_EQ(at.size(), 48u + 13 + 28 + 13 + 8);
  // Compares each place with the one before, so a range begins one after the first place of its
  // leg. The second leg fills places 61 to 88 and is checked from 62, the third begins at 102 and
  // is checked from 103.
  auto moves = [&](size_t from, size_t to, int dx) {
    for (size_t i = from; i < to; ++i) EXPECT_EQ(at[i]._x - at[i - 1]._x, dx) << i;
  };
  moves(1, 48, -1);
  moves(62, 89, 1);
  moves(103, 110, -1);
  // As many frames as places: each step of the gust lasts one frame.
  EXPECT_EQ(gust.frames(), 110);
  // Each leg runs 2 x radius higher, and the turns load the upward and then the other side's image.
  const std::vector<step> loads = gust.only(VEE_LOAD_IMAGE);
  ASSERT_EQ(loads.size(), 4u);
  EXPECT_EQ(loads[0].text, "effects/wind_attack_u.bmp");
  EXPECT_EQ(loads[1].text, "effects/wind_attack_r.bmp");
  EXPECT_EQ(loads[2].text, "effects/wind_attack_u.bmp");
  EXPECT_EQ(loads[3].text, "effects/wind_attack_l.bmp");

  // A resolution whose turns never fall on a step, and a distance too short for the third leg, end.
  for (int res : {7, 0, -16}) {
    const std::vector<effect_copy> odd = anim_kit::effects_of(anim_kit::recorded([&] { ves::sonic_sweep(0, 0, 48, 4, res, nvn_dir::RIGHT); }));
    ASSERT_EQ(odd.size(), 1u) << res;
    // With such a resolution the number of steps is not fixed, only bounded, so the test asks for
    // an end and not for a path.
    EXPECT_LE(odd[0].frames(), ves::max_steps) << res;
  }
  for (int distance : {0, 3, -20}) {
    const std::vector<effect_copy> tiny = anim_kit::effects_of(anim_kit::recorded([&] { ves::sonic_sweep(0, 0, distance, 4, 24, nvn_dir::LEFT); }));
    ASSERT_EQ(tiny.size(), 1u) << distance;
    EXPECT_LT(tiny[0].frames(), 100) << distance;
  }
}

TEST_F(MatchToolkit, PostProcessingFrames) {
  icon portrait("effects/hit2.bmp", 0, 0, 0, 0, 63999, {0, 0, 56, 56}, {56, 24, 56, 56}, 0, false);
  post_processing_animation squeeze;
  ves::post_processing_squeeze(&squeeze, &portrait, 30, 8);
  // 30 squeezed frames and one more that holds just the whole picture.
  ASSERT_EQ(squeeze.size(), 31);
  const SDL_Rect whole{0, 0, 160, 144};
  for (const post_processing_effect& f : squeeze._post_proc_effects) {
    ASSERT_GE(f.size(), 1);
    // Pair 0 copies the whole picture onto itself; the warped pairs come after it, so the parts
    // they do not cover keep their image.
    EXPECT_TRUE(SDL_RectEquals(&f._src[0], &whole));
    EXPECT_TRUE(SDL_RectEquals(&f._dst[0], &whole));
  }
  EXPECT_EQ(squeeze._post_proc_effects.back().size(), 1);
  // Half of the extra 8 rows makes the height 60, and the top is 24 + 56 - 60 = 20. The bottom
  // edge stays at row 80, so the portrait stretches upwards from where it stands.
  const SDL_Rect first_dst{56, 24 + 56 - 60, 56, 60};  // half the extra height at the start
  EXPECT_TRUE(SDL_RectEquals(&squeeze._post_proc_effects[0]._dst[1], &first_dst));
  post_processing_animation nothing;
  // Without a portrait no frame is added, and the animation stays empty.
  ves::post_processing_squeeze(&nothing, nullptr, 30, 8);
  EXPECT_EQ(nothing.size(), 0);

  // The wave: a strip per row that stays above row 96, one frame per step.
  post_processing_animation wave;
  ves::post_processing_sin_wave(&wave, loop_data(90, 1, 0), {56, 24, 56, 56}, 16, 4);
  ASSERT_EQ(wave.size(), 90);
  // Skips pair 0, the whole picture, whose bottom is at 144 and would fail the limit of 96.
  for (const post_processing_effect& f : wave._post_proc_effects)
    for (int i = 1; i < f.size(); ++i) EXPECT_LE(f._dst[static_cast<size_t>(i)].y + f._dst[static_cast<size_t>(i)].h, 96);
  post_processing_animation low;
  ves::post_processing_sin_wave(&low, loop_data(1, 1, 0), {0, 90, 160, 40}, 16, 4);
  // The rectangle covers rows 90 to 129, but only 90 to 95 lie above the limit. Strips for its 40
  // rows would make 41 pairs with the whole picture.
  EXPECT_LT(low._post_proc_effects[0].size(), 7);
  post_processing_animation sideways;
  ves::post_processing_sin_wave_horiz(&sideways, loop_data(3, 1, 0), {0, 10, 160, 20}, 8, 6);
  ASSERT_EQ(sideways.size(), 3);
  // One strip for each of the 20 rows, and the whole picture first.
  EXPECT_EQ(sideways._post_proc_effects[0].size(), 21);
}

TEST_F(MatchToolkit, SprayTakesItsArraysLength) {
  video_effect* sprayed[2] = {star(), star()};
  sprayed[0]->push_back(vfx_event(VEE_SLEEP, 90));  // dropped and released
  EXPECT_EQ(ves::spray_effect(sprayed, 2, 50, 60, 5), 2);
  for (int i = 0; i < 2; ++i) {
    const effect_copy c = anim_kit::copy_of(*sprayed[i]);
    // The 8 frames show that the sleep of 90 put in before is gone; kept, it would make 98.
    EXPECT_EQ(c.frames(), 8) << i;
    // The two start 10 pixels apart across and 4 down, then move alike: 3 to the right and 14 up.
    // The first goes from (58, 68) to (61, 54).
    EXPECT_EQ(places(c).front(), (__nvn_rect<int>(58 - 10 * i, 68 - 4 * i, 16, 16))) << i;
    EXPECT_EQ(places(c).back(), (__nvn_rect<int>(61 - 10 * i, 54 - 4 * i, 16, 16))) << i;
    // Spraying does not take the effects over, so the test releases both.
    sprayed[i]->free_me();
    delete sprayed[i];
  }
}

TEST_F(MatchToolkit, ColourSwapsQueueTheirEvents) {
  // The lines stand in the order of the three calls, and the whole list is compared, so an extra
  // event would fail too.
  EXPECT_EQ(anim_kit::lines_of(anim_kit::recorded([] {
              ves::color_swap_flash();
              ves::color_swap_reset();
              ves::hit2(3);
            })),
            (std::vector<std::string>{"match 5 [1]", "match 3 [255 255 255 1]", "match 5", "match 3 [1 1 1 1]",
                                      "picture 20 [3 2]"}));
  const std::vector<std::string> cycle = anim_kit::lines_of(anim_kit::recorded([] { ves::colors_swapper_dark_bright_back(2); }));
  ASSERT_EQ(cycle.size(), 24u);
  EXPECT_EQ(cycle[0], "picture 4 [2 7]");
  EXPECT_EQ(cycle[1], "general 105 [3]");
  // The cycle ends on the event without a level, the same line that closes the stamina script's
  // pulse in that slot. The events between are not pinned beyond their number.
  EXPECT_EQ(cycle[22], "picture 4 [2]");
}

TEST_F(MatchToolkit, FlamesFlickerForTheirRounds) {
  video_effect* e = make_video_effect("effects/fire.bmp", 0, colors, {8, 0, 8, 8}, {0, 0, 8, 8}, 1);
  EXPECT_EQ(animate_large_fire(e, 10, 20, 3, 5), 5);
  effect_copy large = anim_kit::copy_of(*e);
  // Five rounds of two pictures, each a source, a place and a sleep: 5 * 2 * 3 = 30 steps. The 30
  // frames come from ten sleeps of 3.
  EXPECT_EQ(large.steps.size(), 30u);
  EXPECT_EQ(large.frames(), 30);
  EXPECT_EQ((std::vector<step>(large.steps.begin(), large.steps.begin() + 6)),
            (std::vector<step>{SRC({24, 0, 16, 16}), D({10, 20, 16, 16}), S(3), SRC({40, 0, 16, 16}),
                               D({10, 20, 16, 16}), S(3)}));
  // Empties the script but keeps the effect, so the same one can be filled again. Zero rounds then
  // have to leave it empty.
  e->free_events();
  EXPECT_EQ(animate_small_fire(e, 1, 2, 3, 0), 0);
  EXPECT_EQ(e->_events_size, 0);
  animate_small_fire(e, 1, 2, 4, 1);
  animate_medium_fire(e, 1, 2, 2, 1);
  effect_copy grown = anim_kit::copy_of(*e);
  // The second flame appends behind the first on the same effect: two small 8 x 8 pictures, then
  // two of 16 x 16. Their sleeps add up to 4 + 4 + 2 + 2 = 12.
  EXPECT_EQ(grown.only(VEE_SRC_RECT),
            (std::vector<step>{SRC({0, 0, 8, 8}), SRC({0, 8, 8, 8}), SRC({8, 0, 16, 16}), SRC({24, 0, 16, 16})}));
  EXPECT_EQ(grown.frames(), 12);
  e->free_me();
  delete e;
}

}  // namespace GLIMMERKIN_TEST_FILE
