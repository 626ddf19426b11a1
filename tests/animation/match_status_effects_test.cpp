// The status pictures played through the event player on the match layouts: what each shows, when,
// where and for how long, and what stays behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animation/match_effects.h"
#include "game/events/epq.h"
#include "game/match/match_doll.h"
#include "tests/kit/anim_frames.h"

namespace GLIMMERKIN_TEST_FILE {

using anim_kit::effect_copy;
using anim_kit::frame_report;

using anim_frames::identity;
using anim_frames::opening;
using anim_frames::slot;
using anim_frames::sound_frame;

// Plays or records one status script at a time and compares it with fixed frames, places and queue
// lines. Tests first place the portraits, then either call the script and let played() run the
// queue, reading its reports by frame number, or wrap the call in recorded() and read what was
// queued. Both ways work on the scene's shared core, so its icon controller carries portraits and
// overlays from one call to the next, and loops that need an empty slot clear it. A sound queued
// last by marker() turns the length of a script into a frame number.
class MatchStatusEffects : public anim_frames::scene {
 protected:
  // A sound queued behind a script marks when the queue reaches past it.
  static void marker() { epq::play_sound(2, 41, 8); }
};

TEST_F(MatchStatusEffects, StruckHoldsTheQueueOnAnySlot) {
  for (int opponents : {1, 0}) {
    anim_pictures::place_opponents(opponents);
    status_effect_struck(0);
    marker();
    const std::vector<frame_report> frames = played();
    // The marker is queued behind the script, so the frame of its sound is the script's whole
    // wait. It must be 56 with a portrait in slot 0 and without one, or the scripts queued after
    // it would shift with the layout.
    EXPECT_EQ(sound_frame(frames, {2, 41}), 56) << opponents;
    if (opponents) {
      EXPECT_EQ(slot(frames[0], 0)->effect, 2);
      EXPECT_EQ(slot(frames[2], 0)->level, 9);
      EXPECT_EQ(slot(frames[30], 0)->effect, 0);
    } else {
      EXPECT_EQ(slot(frames[0], 0), nullptr);
    }
    // The second pass expects slot 0 to be null from frame 0, so the portrait of the first pass
    // must not stay.
    core._icon_controller.clear();
  }
}

// The second pass runs on the portrait the first one left, so it also needs the first overlay to
// be gone.
TEST_F(MatchStatusEffects, StatOverlaysHoldAHundredFramesThenReset) {
  anim_pictures::place_opponents(1);
  for (bool plus : {true, false}) {
    if (plus)
      status_effect_plus_stats(0, 915);
    else
      status_effect_negative_stats(0, 915);
    anim_kit::timeline t(core);
    t.step();
    // The pixel (80, 50) lies inside the portrait, whose plain colour is 63999, as the last check
    // of the pass shows. Reading it proves the tint is drawn and not merely set in the icon.
    const pixel_kit::rgb tinted = anim_kit::timeline::at(80, 50);
    EXPECT_EQ(tinted, drawing::colour_of(915)) << plus;
    EXPECT_TRUE(core._icon_controller.at(0)->_ol) << plus;
    while (t.frame < 99) t.step();
    EXPECT_TRUE(core._icon_controller.at(0)->_ol) << plus;
    // The overlay shows in frames 0 to 99, which makes the hundred; this step plays frame 100,
    // where it must be gone.
    t.step();
    EXPECT_FALSE(core._icon_controller.at(0)->_ol) << plus;
    EXPECT_EQ(anim_kit::timeline::at(80, 50), drawing::colour_of(63999)) << plus;
  }
}

TEST_F(MatchStatusEffects, CardTurnsHoldsAndBlinksOut) {
  anim_pictures::place_opponents(1);
  status_effect_yellow_card(0);
  const std::vector<frame_report> frames = played();
  const std::vector<int> shown = anim_frames::frames_running(frames, "effects/card.bmp");
  ASSERT_FALSE(shown.empty());
  const int start = shown.front();
  EXPECT_EQ(start, opening);
  EXPECT_EQ(shown.back(), start + 120);
  // Together with the first and last frame, a count of 121 leaves no room for a gap: the card
  // keeps running even while it blinks.
  EXPECT_EQ(shown.size(), 121u);
  for (int f = start; f <= start + 120; ++f) {
    const anim_kit::effect_state* card = anim_frames::running(frames[static_cast<size_t>(f)], "effects/card.bmp");
    ASSERT_TRUE(card) << f;
    const int age = f - start;
    // The turn is three pictures side by side, 16 pixels apart: ages 0 to 4 show x 0, ages 5 to 9
    // show x 16, and from 10 on the card stays at x 32.
    EXPECT_EQ(card->src._x, age < 5 ? 0 : age < 10 ? 16 : 32) << age;
    // Hiding is an empty destination, not the end of the effect. At age 102 the rectangle is
    // empty, at 107 the card is back, at 112 it is empty again, and from 115 it shows to the end.
    const bool hidden = (age >= 100 && age < 105) || (age >= 110 && age < 115);
    EXPECT_EQ(card->dst, hidden ? __nvn_rect<int>() : __nvn_rect<int>(88, 24, 16, 16)) << age;
  }
  EXPECT_EQ(slot(frames.back(), 0)->effect, 0);  // the yellow card leaves the portrait alone
}

TEST_F(MatchStatusEffects, RedCardOnTheOwnSideMakesTheDoll) {
  ASSERT_EQ(core._icon_controller.at(5), nullptr);
  status_effect_red_card(5);
  // The script itself fills slot 5 as it is called, before a frame is played, since the card's
  // place depends on a doll being there.
  ASSERT_NE(core._icon_controller.at(5), nullptr);
  anim_kit::timeline t(core);
  while (t.frame < opening) t.step();
  const anim_kit::effect_state* card = anim_frames::running(t.last, "effects/card.bmp");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->dst, (__nvn_rect<int>(84, 44, 16, 16)));
  EXPECT_EQ(t.slot(5)->effect, 4);  // the colour wash after the card
  // The card covers x 84 to 99 and y 44 to 59. The first pixel, (92, 52), is its middle; the
  // second, (60, 84), is well outside it, so it shows the doll's own colour.
  EXPECT_EQ(anim_kit::timeline::at(84 + 8, 44 + 8), drawing::colour_of(62887));
  EXPECT_EQ(anim_kit::timeline::at(52 + 8, 44 + 40), drawing::colour_of(8038));  // the doll beside it
}

TEST_F(MatchStatusEffects, SleepLettersStartFortyFramesApart) {
  anim_pictures::place_opponents(3);
  status_effect_sleep(1);
  const std::vector<frame_report> frames = played();
  std::vector<int> starts;
  size_t running = 0;
  for (const frame_report& f : frames) {
    size_t letters = 0;
    for (const anim_kit::effect_state& e : f.effects) letters += e.image == "effects/zzz.bmp";
    // A rise in the number of letters marks a start. The first letter's 65 frames end before the
    // third starts at 80, so the count goes 1, 2, back to 1 and up to 2 again; comparing with the
    // highest count so far would miss the third.
    if (letters > running) starts.push_back(f.frame);
    running = letters;
  }
  EXPECT_EQ(starts, (std::vector<int>{opening, opening + 40, opening + 80}));
  // The first letter grows to 16 x 16 and drifts right 30 pixels and up 20.
  const effect_copy first = anim_kit::effects_of(anim_kit::recorded([] { naptime_z(80, 32); }))[0];
  EXPECT_EQ(first.frames(), 65);
  const std::vector<anim_kit::step> places = first.only(VEE_DST_RECT);
  ASSERT_EQ(places.size(), 30u);
  EXPECT_EQ(places.front().rect(), (__nvn_rect<int>(80, 32, 8, 8)));
  EXPECT_EQ(places.back().rect()._w, 16);
  // The last x is 105: 29 pixels of drift, less 4, half of the 8 pixels the width has grown. The
  // middle of the letter thus moves from 84 to 113, by the drift alone.
  EXPECT_EQ(places.back().rect()._x, 80 + 29 - 4);
}

TEST_F(MatchStatusEffects, SoakingWavesThenLeavesTheIdentity) {
  anim_pictures::place_opponents(1);
  status_effect_soaked(0);
  const std::vector<frame_report> frames = played();
  // Guards the frame numbers used below, which would otherwise read past the end of a script that
  // stopped early.
  ASSERT_GT(frames.size(), static_cast<size_t>(opening + 90));
  EXPECT_TRUE(identity(frames[opening - 1].post));
  EXPECT_GT(frames[opening].post.size(), 40u);
  for (int f = opening; f < opening + 90; ++f) EXPECT_FALSE(identity(frames[static_cast<size_t>(f)].post)) << f;
  // The last frame must copy the picture onto itself, so that no bent rows are left when the wave
  // is over.
  EXPECT_TRUE(identity(frames.back().post));
}

TEST_F(MatchStatusEffects, BruiseTurnsRedShakesAndPulses) {
  anim_pictures::place_opponents(1);
  status_effect_bruised(0);
  const std::vector<frame_report> frames = played();
  // One sideways shift for each block of 5 frames: 2 pixels in frames 0 to 4, none in 5 to 9, 1 in
  // 10 to 14, then none up to frame 29.
  const int shifts[] = {2, 0, 1, 0, 0, 0};
  for (int i = 0; i < 6; ++i)
    for (int f = 5 * i; f < 5 * i + 5; ++f) EXPECT_EQ(frames[static_cast<size_t>(f)].post.back().dst.x, shifts[i]) << f;
  EXPECT_TRUE(identity(frames.back().post));
  // The levels after the shake: 7, 8, 9 then reset, 8, 7, 0.
  const int levels[] = {7, 8, 0, 8, 7, 0};
  // Samples frames 25, 30 and so on to 50. Frame 35 reads 0 and not 9, because the reset has taken
  // effect by the time that frame is reported.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(slot(frames[static_cast<size_t>(25 + 5 * i)], 0)->level, levels[i]) << i;
  EXPECT_EQ(frames.back().frame, 25 + 25 + 60);  // the last wait's end finds the queue empty
}

TEST_F(MatchStatusEffects, StaminaSparklesRiseFromSeededPlaces) {
  anim_pictures::place_opponents(1);
  const std::vector<effect_copy> sparkles =
      anim_kit::effects_of(anim_kit::recorded([] { status_effect_stamina_boost(0); }));
  ASSERT_EQ(sparkles.size(), 8u);
  const int bx = 56, by = 24;
  const int dx[] = {10, 8, 30, 20, 2, 32, 22, 36}, dy[] = {20, 0, 28, 24, 4, 16, 12, 8};
  const int delays[] = {0, 3, 6, 9, 13, 17, 21, 25};
  for (int i = 0; i < 8; ++i) {
    const effect_copy& s = sparkles[static_cast<size_t>(i)];
    // The stagger is a sleep at the head of the sparkle's own script, not a wait in the queue, so
    // the eight are queued together and still appear one after another.
    EXPECT_EQ(s.steps[0].i[0], delays[i]) << i;
    const __nvn_rect<int> first = s.only(VEE_DST_RECT)[0].rect();
    // Takes the script's fixed offsets away again to get the seeded part. Sparkle 0 starts at x =
    // 56 + 4 + 10 = 70 and y = 24 + 20 + 20 - 4 = 60.
    EXPECT_EQ(first._x - bx - 4, dx[i]) << i;
    EXPECT_EQ(first._y + 4 - by - 20, dy[i]) << i;
    EXPECT_EQ(s.frames(), delays[i] + 24) << i;
  }
  // The same portrait gives the same places; the queue then pulses the portrait and waits.
  EXPECT_EQ(anim_kit::effects_of(anim_kit::recorded([] { status_effect_stamina_boost(0); })), sparkles);
  // This time the script is queued to be played. The frames below hold only if the recordings
  // above left nothing in the queue.
  status_effect_stamina_boost(0);
  marker();
  const std::vector<frame_report> frames = played();
  EXPECT_EQ(slot(frames[opening + 8], 0)->level, 11);
  EXPECT_EQ(sound_frame(frames, {2, 41}), opening + 25 + 24);  // in the frame the last sparkle runs out
}

TEST_F(MatchStatusEffects, FlamesAndPicturesOnThePortrait) {
  anim_pictures::place_opponents(2);
  const std::vector<anim_kit::queued> burned = anim_kit::recorded([] { status_effect_burned(0); });
  const std::vector<effect_copy> flames = anim_kit::effects_of(burned);
  ASSERT_EQ(flames.size(), 2u);
  EXPECT_EQ(flames[0].frames(), 18);
  EXPECT_EQ(flames[1].frames(), 24);
  EXPECT_EQ(flames[0].depth, 1);
  EXPECT_EQ(flames[0].only(VEE_DST_RECT)[0].rect(), (__nvn_rect<int>(56 + 24, 24 + 40, 8, 8)));
  EXPECT_EQ(flames[1].only(VEE_DST_RECT)[2].rect(), (__nvn_rect<int>(56 + 28, 24 + 32, 16, 16)));
  // The portrait's own effect is queued last, behind both flames.
  EXPECT_EQ(burned.back().line, "picture 20 [0 2]");

  struct row {
    const char* name;
    void (*play)();
    std::vector<int> frames;  // of each effect queued
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in the row.
  // Comparing whole vectors checks the number of effects too: flinch queues none, and rain queues
  // two whose steps add up to 0 frames.
  const row rows[] = {
      {"winded", [] { status_effect_winded(0); }, {125, 125, 125, 125, 125}},
      {"confused", [] { status_effect_confused(3); }, {80}},
      {"confusedss", [] { status_effect_confusedss(3); }, {80}},
      {"birds", [] { status_effect_confused_birds(0); }, {135, 135, 135, 135}},
      {"grappled", [] { status_effect_grappled(0); }, {50, 50}},
      {"rain", [] { match_weather_effect_rain(); }, {0, 0}},
      {"flinch", [] { status_effect_flinch(4); }, {}},
  };
  for (const row& r : rows) {
    std::vector<int> frames;
    for (const effect_copy& e : anim_kit::effects_of(anim_kit::recorded(r.play))) frames.push_back(e.frames());
    EXPECT_EQ(frames, r.frames) << r.name;
  }
  // Leaves whirl behind the portrait on the far half of their circle.
  status_effect_winded(0);
  const std::vector<frame_report> frames = played();
  bool behind = false, before = false;
  for (const frame_report& f : frames)
    for (const anim_kit::effect_state& e : f.effects)
      if (e.image == "effects/leaf_r.bmp" || e.image == "effects/leaf.bmp") {
        // These flags tell places, not times: behind is depth -1 with one leaf picture, before is
        // depth 0 with the other. One frame of each is enough to set them.
        behind |= e.depth == -1 && e.image == "effects/leaf_r.bmp";
        before |= e.depth == 0 && e.image == "effects/leaf.bmp";
      }
  EXPECT_TRUE(behind);
  EXPECT_TRUE(before);
}

TEST_F(MatchStatusEffects, IconEffectsAndMissingPortraits) {
  const struct {
    void (*play)(int);
    const char* line;
  } rows[] = {{status_effect_crit, "picture 20 [2 3]"},     {status_effect_blink, "picture 20 [2 1]"},
              {status_effect_defeated, "picture 20 [2 4]"}, {status_effect_fade, "picture 20 [2 5]"},
              {status_effect_overlay, "picture 20 [2 6]"}};
  for (const auto& r : rows)
    EXPECT_EQ(anim_kit::lines_of(anim_kit::recorded([&] { r.play(2); })), std::vector<std::string>{r.line}) << r.line;

  // No portrait in slot 2: the scripts keep their waits and icon events and place nothing.
  const struct {
    const char* name;
    void (*play)();
    std::vector<std::string> lines;
  } missing[] = {
      {"card", [] { status_effect_red_card(2); }, {"general 105 [60]", "picture 20 [2 4]"}},
      {"sleep", [] { status_effect_sleep(2); }, {"general 105 [60]", "general 105 [40]", "general 105 [40]", "general 105 [40]"}},
      {"soaked", [] { status_effect_soaked(2); }, {"general 105 [60]", "general 105 [90]", "general 119"}},
      {"stamina", [] { status_effect_stamina_boost(2); },
       {"general 105 [60]", "picture 4 [2 10]", "general 105 [8]", "picture 4 [2 11]", "general 105 [8]",
        "picture 4 [2 10]", "general 105 [8]", "picture 4 [2]", "vfx 58"}},
      {"burned", [] { status_effect_burned(2); }, {"general 105 [60]", "picture 20 [2 2]"}},
  };
  for (const auto& m : missing) {
    // The copy is edited before the comparison. Searching backwards from position 0 can match only
    // at the start of a line, so just the lines that begin with "picture 21" are dropped.
    std::vector<std::string> lines = anim_kit::lines_of(anim_kit::recorded(m.play));
    // The doll the opening wait makes first is the fight's business.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("picture 21", 0) == 0; }),
                lines.end());
    EXPECT_EQ(lines, m.lines) << m.name;
    // The opening wait can make a doll, so the icons are emptied for the next row to start from
    // the same state.
    core._icon_controller.clear();
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
