// The battle background: the presets ids choose, the colour cycling's timing and colours, the
// distortion, the alpha, tint and overlay, the colour lists' fades, a missing map, levels beyond 16
// or the sheet, and the match events and the fader's darkening reaching the match's background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "gui/components/screen_fader.h"
#include "tests/tools/content_builder/built_content.h"
#include "tests/game/match/bg_kit.h"
#include "tests/game/match/match_scene.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace bg_kit;

// The levels a map's texture sheet gives its pixels, each below count, through its stencils.
std::vector<unsigned char> stencil_levels(map* m, int count) {
  texture_sheet sheet(m);
  const int w = sheet._full_rgb_surface->w, h = sheet._full_rgb_surface->h;
  // A pixel that no stencil covers keeps no_level, so reds at or above count end up marked as
  // belonging to no level instead of being taken for level 0.
  std::vector<unsigned char> levels(static_cast<size_t>(w) * h, match_bg_layer::no_level);
  // Only the first count stencils are read. Should two of them cover one pixel, the higher level
  // would win because it is written last.
  for (int v = 0; v < count; ++v)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (nvl::surface::row(sheet._masked_surfaces[v], y)[x] != 0) levels[static_cast<size_t>(y) * w + x] = v;
  return levels;
}

// An opaque colour drawn on black reads back as its channels truncated.
Uint32 opaque(float r, float g, float b) {
  // The casts cut the fraction off, so 152.5 becomes 152. Channels must lie within 0 to 255, since
  // converting a float beyond that to Uint8 is undefined.
  return nvl::surface::rgb(static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b));
}

TEST(BattleBackground, IdsChooseTheirPresetAndItsMaps) {
  ASSERT_FALSE(built_content::program_folder().empty());
  struct id_case {
    int id;
    const char* preset;
  };
  // Ids outside 1 to 24 (0, 25 and -3 here) land on the same preset as id 1, so a bad id still
  // gives a background.
  const id_case cases[] = {{0, "mt_lion"},   {1, "mt_lion"},   {25, "mt_lion"},  {-3, "mt_lion"},  {2, "evil_duo"},
                           {7, "sleep_time"}, {8, "test1"},    {11, "test1"},    {14, "test1"},    {15, "trashcan"},
                           {21, "crude"},     {24, "thug_new"}};
  // The count is part of the key because it decides where the levels stop: one map read with two
  // counts can give two different level lists.
  std::map<std::string, std::vector<unsigned char>> stencils;  // by path and level count
  for (const id_case& c : cases) {
    SCOPED_TRACE(c.id);
    animated_bg bg(c.id);
    EXPECT_EQ(bg._id, c.id);
    EXPECT_STREQ(bg._preset->name, c.preset);
    for (int i = 0; i < 2; ++i) {
      const char* path = bg._preset->layers[i].setup.filepath;
      // A layer exists exactly when its preset names a map. Stopping on a mismatch here keeps the
      // lines after the path check from using a null layer.
      ASSERT_EQ(bg._layer_array[i] != nullptr, path != nullptr);
      if (!path) continue;
      const int count = bg._layer_array[i]->_mask_count;
      const std::string key = std::string(path) + " " + std::to_string(count);
      if (!stencils.count(key)) {
        std::unique_ptr<map> m = read_content_map(path);
        ASSERT_TRUE(m) << path;
        stencils[key] = stencil_levels(m.get(), count);
      }
      EXPECT_EQ(bg._layer_array[i]->_levels, stencils[key]) << path;
    }
  }
  animated_bg lion(0);
  EXPECT_EQ(lion._layer_array[0]->_mask_count, 4);
  EXPECT_EQ(lion._layer_array[1]->_clr_fx, CE_LINEAR);
  EXPECT_EQ(animated_bg(8)._layer_array[1]->_mask_count, 3) << "test1's rhombus layer";
}

TEST(BattleBackground, SetColorDurationGivesTheStepAndItsProgress) {
  struct duration_case {
    float loop, frequency;
    int interval;
    float increment;
  };
  // A round of the cycle is 2 long, taken in frequency steps spread over 2 x loop frames. The step
  // is thus 2 / frequency and the interval 2 x loop / frequency, brought to a whole number: for 40
  // and 3, 80 / 3 = 26.67 gives 27 frames and a step of 2 / 3. Where the interval has no usable
  // value, both are 0.
  const duration_case cases[] = {
      {100, 10, 20, 0.2f}, {240, 120, 4, 1.0f / 60}, {40, 3, 27, 2.0f / 3}, {60, 60, 2, 1.0f / 30}, {100, 20, 10, 0.1f},
      // No step to take, or one due after more frames than a timer counts: the cycle holds still.
      {100, 0, 0, 0}, {1e12f, 1, 0, 0}, {100, -10, 0, 0}, {100, NAN, 0, 0}, {100, INFINITY, 0, 0},
  };
  world_kit::test_map t = fixture("bg_duration", [](int, int) { return 0; });
  const float4 colors[2] = {color_of(62400), color_of(39)};
  match_bg_layer layer(t.cut(), setup(1, 2, CE_LINEAR), colors);
  for (const duration_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.loop) + " " + std::to_string(c.frequency));
    layer.set_color_duration(c.loop, c.frequency);
    EXPECT_EQ(layer._clr_update_interval, c.interval);
    EXPECT_FLOAT_EQ(layer._clr_cycle_increment, c.increment);
    // A second of frames from the constructor's timer: a cycle that holds still keeps its place.
    layer._clr_cycle_progress = 0.5f;
    // The cases share one layer, so the place and the timer left by the case before must be put
    // back first. Starting at 200 makes a step due in the first frame for intervals such as 20 or
    // 27.
    layer._clr_timer = 200;
    for (int f = 0; f < 60; ++f) layer.update(1);
    // A NaN or an infinity that once got into the progress would stay there through later
    // additions, so looking at it after the last frame is enough.
    EXPECT_TRUE(std::isfinite(layer._clr_cycle_progress));
    if (c.interval == 0) {
      // Exact equality is meant: with an interval of 0 nothing may be added to the progress, not
      // even a rounding error.
      EXPECT_EQ(layer._clr_cycle_progress, 0.5f);
    }
  }
}

TEST(BattleBackground, AColourStepWaitsUntilTheTimerExceedsTheInterval) {
  world_kit::test_map t = fixture("bg_timer", [](int, int) { return 0; });
  const float4 colors[2] = {color_of(62400), color_of(39)};
  match_bg_layer layer(t.cut(), setup(1, 2, CE_LINEAR), colors);
  layer.set_color_duration(100, 10);
  // The timer values below are all built around an interval of 20, so the test stops if that does
  // not hold.
  ASSERT_EQ(layer._clr_update_interval, 20);
  layer.update(1);
  EXPECT_EQ(layer._clr_timer, 1) << "the 201 frames of the first update are ten steps and one frame";
  EXPECT_NEAR(layer._clr_cycle_progress, 0, 1e-5f) << "ten steps of 0.2 come round to 0";
  // The two updates that follow take the timer to 20, which waits, and then to 21, which takes one
  // step and leaves 21 - 20 = 1.
  layer._clr_timer = 19;
  layer.update(1);
  EXPECT_EQ(layer._clr_timer, 20) << "a timer equal to the interval waits";
  EXPECT_NEAR(layer._clr_cycle_progress, 0, 1e-5f);
  layer.update(1);
  EXPECT_EQ(layer._clr_timer, 1);
  EXPECT_NEAR(layer._clr_cycle_progress, 0.2f, 1e-5f);
  // The distortion's timer counts the three updates made so far. Writing to the colour timer has
  // not disturbed it.
  EXPECT_EQ(layer._distr_timer, 3);
}

// A colour frequency below 1 makes a step of more than a whole round (2): the cycle still comes
// round, so its position stays within one round and the colours within the list.
TEST(BattleBackground, StepsOfMoreThanARoundKeepTheCycleWithinOne) {
  world_kit::test_map t = fixture("bg_long_steps", [](int, int) { return 0; });
  const float4 colors[2] = {color_of(62400), color_of(39)};
  map* m = t.cut();
  // These give steps of 2 / 0.9 = 2.22, 4 and 200. Taking one round off would leave the last two
  // at 2 and 198, both outside the range, so the remainder after all whole rounds is needed.
  for (float frequency : {0.9f, 0.5f, 0.01f}) {
    SCOPED_TRACE(frequency);
    match_bg_layer layer(m, setup(4, 2, CE_LINEAR), colors);
    layer.set_color_duration(1, frequency);
    // Guards the premise: with a step of 2 or less the loop below would not exercise the case it
    // is here for.
    ASSERT_GT(layer._clr_cycle_increment, 2);
    // At frequency 0.01 the interval is 200 frames, so even 1000 frames hold just five steps: the
    // first at once from the starting timer, then one after each 200 frames.
    for (int f = 0; f < 1000; ++f) {
      layer.update(1);
      ASSERT_GE(layer._clr_cycle_progress, 0) << f;
      ASSERT_LT(layer._clr_cycle_progress, 2) << f;
    }
  }
}

TEST(BattleBackground, LinearCyclingAtNinetenthsMixesTheLastColourIntoTheFirst) {
  // Every pixel on level 0 of four, whose position in the cycle is the progress itself.
  world_kit::test_map t = fixture("bg_one_level", [](int, int) { return 0; });
  const float4 colors[4] = {{200, 100, 40, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {10, 250, 120, 255}};
  match_bg_layer layer(t.cut(), setup(4, 4, CE_LINEAR), colors);
  // With four colours, 0.9 stands at 4 x 0.9 = 3.6 in the list: past the last colour, index 3, and
  // on the way back to index 0. The fraction 0.6 is the first colour's share and 0.4 the last
  // one's, which makes 124, 160 and 72.
  layer._clr_cycle_progress = 0.9f;
  // Called directly instead of through update, which could move the progress on from the value
  // just set.
  layer.function_linear_colors();
  EXPECT_NEAR(layer._cur_clr[0]._x, 0.6f * 200 + 0.4f * 10, 1e-3f);
  EXPECT_NEAR(layer._cur_clr[0]._y, 0.6f * 100 + 0.4f * 250, 1e-3f);
  EXPECT_NEAR(layer._cur_clr[0]._z, 0.6f * 40 + 0.4f * 120, 1e-3f);
  // The weight is what is left of 4 x 0.9 in single precision, a hair off 0.6.
  const float w = 4 * 0.9f - 3;
  // The drawn channels are truncated, so a tiny error in the weight can turn 124 into 123. The
  // expected colour therefore repeats the single-precision weight instead of using 0.6.
  const float r = 200 * w + 10 * (1 - w), g = 100 * w + 250 * (1 - w), b = 40 * w + 120 * (1 - w);
  surface p = picture();
  layer.compose_and_draw(p.get(), float4(), 80, 80);
  for (auto [x, y] : {std::pair{0, 0}, {80, 70}, {159, 143}}) EXPECT_EQ(at(p.get(), x, y), opaque(r, g, b)) << x << "," << y;
}

TEST(BattleBackground, WithoutBlendingTheColoursSwitchHard) {
  world_kit::test_map t = fixture("bg_hard", [](int x, int) { return x / 8; });
  const float4 first{250, 0, 0, 255}, second{0, 0, 250, 255};
  const float4 colors[2] = {first, second};
  struct hard_case {
    color_effect fx;
    float progress;
    std::vector<bool> first_at;  // per level of four: the first colour, else the second
  };
  // A level's position is the progress plus level / 4, brought back into one cycle when it exceeds
  // 1. Up to and including 0.5 the second colour shows, above that the first. A position of
  // exactly 1 is not wrapped to 0, which is why level 2 at progress 1.5 still shows the first
  // colour.
  const hard_case cases[] = {
      {CE_LINEAR, 0.0f, {false, false, false, true}},  // 0, 0.25, 0.5, 0.75
      {CE_LINEAR, 0.3f, {false, true, true, false}},   // 0.3, 0.55, 0.8, 1.05 - 1 = 0.05
      {CE_LINEAR, 1.5f, {false, true, true, false}},   // 0.5, 0.75, 1, 1.25 - 1 = 0.25
      {CE_PULSING, 0.3f, {false, true, true, false}},
  };
  map* m = t.cut();
  for (const hard_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fx) + " " + std::to_string(c.progress));
    match_bg_layer layer(m, setup(4, 2, c.fx), colors);
    // Blending and progress must be set before the colour function runs, since it works out the
    // current colours from them.
    layer._blend = false;
    layer._clr_cycle_progress = c.progress;
    c.fx == CE_LINEAR ? layer.function_linear_colors() : layer.function_pulsating_colors();
    surface p = picture();
    layer.compose_and_draw(p.get(), float4(), 0, 0);
    for (int level = 0; level < 4; ++level) {
      const float4& want = c.first_at[level] ? first : second;
      // The stripes are 8 pixels wide, so the samples at columns 3, 11, 19 and 27 fall well inside
      // levels 0 to 3.
      EXPECT_EQ(at(p.get(), level * 8 + 3, 5), opaque(want._x, want._y, want._z)) << "level " << level;
    }
  }
}

TEST(BattleBackground, InterlacedOddRowsMoveOppositeToEvenRows) {
  // Vertical stripes 1 pixel wide, four levels in turn: a row's shift shows in its first pixel.
  world_kit::test_map t = fixture("bg_striped", [](int x, int) { return x % 4; });
  const float4 colors[4] = {{40, 0, 0, 255}, {80, 0, 0, 255}, {120, 0, 0, 255}, {160, 0, 0, 255}};
  match_bg_layer layer(t.cut(), setup(4, 4, CE_NONE, DE_HORIZONTAL_INTERLACED, 16), colors);
  // Twelve updates bring the distortion's time to 12, the factor in the angle below.
  for (int i = 0; i < 12; ++i) layer.update(1);
  int opposite = 0;
  for (int r = 0; r + 1 < 144; r += 2) {
    const float even = layer._distr_x[r];
    // The wave's angle is time x 0.00628 plus row x 0.06846945. An odd row takes the negated sine
    // times the amplitude of 16. The angle stays in single precision and is widened for the sine
    // alone, to follow the layer's own rounding.
    const float angle = 12.0f * (1 * 0.00628f) + static_cast<float>(r + 1) * (1 * 0.06846945f);
    EXPECT_FLOAT_EQ(layer._distr_x[r + 1], -static_cast<float>(16 * std::sin(static_cast<double>(angle)))) << r;
    if (even > 1 && layer._distr_x[r + 1] < -1) ++opposite;
  }
  // Near the wave's zero crossings the two directions can't be told apart, so pairs count only
  // when both rows moved by more than a pixel. Without this check a nearly flat wave could pass.
  EXPECT_GT(opposite, 10);
  surface p = picture();
  layer.compose_and_draw(p.get(), float4(), 80, 80);
  for (int r = 0; r < 144; ++r) {
    // The view offset of 80 outweighs the amplitude of 16, so the shift stays between 64 and 96.
    // The remainder by 4 is then never negative and names the level in the row's first pixel.
    const int shift = static_cast<int>(std::floor(layer._distr_x[r] + 80));
    EXPECT_EQ(at(p.get(), 0, r), opaque(colors[shift % 4]._x, 0, 0)) << "row " << r;
  }
}

TEST(BattleBackground, PanningDriftsTheLayerByWholePixelsTowardsZero) {
  // Diagonal stripes of four levels: a pixel's level shows both its column and its row.
  world_kit::test_map t = fixture("bg_pan", [](int x, int y) { return (x + y) % 4; });
  const float4 colors[4] = {{40, 0, 0, 255}, {80, 0, 0, 255}, {120, 0, 0, 255}, {160, 0, 0, 255}};
  struct pan_case {
    char dir;
    int frames;
    int source_dx, source_dy;  // where pixel (c, r) of the picture reads the map, relative to (c, r)
  };
  // The drift is a tenth of a pixel per frame, and its fraction is dropped: 25 frames give 2.5 and
  // move by 2, 15 frames give 1.5 and move by 1. The source offset has the opposite sign, because
  // a picture moving right reads the map further left.
  const pan_case cases[] = {
      {nvn_dir::NONE, 30, 0, 0},
      {nvn_dir::RIGHT, 25, -2, 0},  // 2.5 pixels drifted, 2 whole: the picture moves right
      {nvn_dir::LEFT, 25, 2, 0},
      {nvn_dir::DOWN, 15, 0, -1},
      {nvn_dir::UP, 15, 0, 1},
  };
  for (const pan_case& c : cases) {
    SCOPED_TRACE(int(c.dir));
    match_bg_layer layer(t.cut(), setup(4, 4), colors);
    layer._panning = c.dir;
    for (int i = 0; i < c.frames; ++i) layer.update(1);
    surface p = picture();
    // An offset of 20 both ways keeps the pixels read inside the map even when the drift takes 2
    // columns or 1 row off.
    layer.compose_and_draw(p.get(), float4(), 20, 20);
    for (auto [x, y] : {std::pair{0, 10}, {37, 61}, {159, 143}}) {
      // For RIGHT at (0, 10) this is 0 + 20 - 2 + 10 + 20 = 48, level 0. Without the drift it
      // would be 50, level 2, so a missing shift shows.
      const int level = (x + 20 + c.source_dx + y + 20 + c.source_dy) % 4;
      EXPECT_EQ(at(p.get(), x, y), opaque(colors[level]._x, 0, 0)) << x << "," << y;
    }
  }
}

TEST(BattleBackground, AlphaTintAndOverlayShapeTheModulation) {
  world_kit::test_map t = fixture("bg_alpha", [](int, int) { return 0; });
  const float4 colors[1] = {{200, 100, 50, 255}};
  match_bg_layer layer(t.cut(), setup(1, 1), colors);
  struct modulation_case {
    float alpha;
    std::vector<float> tint, overlay;
    float out[4];
  };
  // The tint's fourth value scales the three colours, not the alpha: 200 x 0.5 x 0.5 = 50 while
  // alpha stays 255. The overlay mixes by its own alpha: blue becomes 50 x 0.5 + 255 x 0.5 =
  // 152.5. In the alpha channel the overlay's 0.5 is itself the value mixed with 255, giving 0.25
  // + 127.5 = 127.75.
  const modulation_case cases[] = {
      {1, {1, 1, 1, 1}, {0, 0, 0, 0}, {200, 100, 50, 255}},
      {0.5f, {1, 1, 1, 1}, {0, 0, 0, 0}, {200, 100, 50, 127.5f}},
      {1, {0.5f, 1, 2, 0.5f}, {0, 0, 0, 0}, {50, 50, 50, 255}},
      {1, {1, 1, 1, 1}, {0, 0, 255, 0.5f}, {100, 50, 152.5f, 0.25f + 0.5f * 255}},
      {1, {1, 1, 1, 1}, {9, 9, 9, 0}, {200, 100, 50, 255}},
      {1, {255, 255, 255, 1}, {0, 0, 0, 0}, {51000, 25500, 12750, 255}},
  };
  for (const modulation_case& c : cases) {
    SCOPED_TRACE(c.alpha);
    // One layer serves all the cases, so each sets alpha, tint and overlay anew, and output_colors
    // must follow them to put the new values into _out_clr.
    layer.alpha(c.alpha);
    layer.tint(c.tint.data());
    layer.color(c.overlay.data());
    layer.output_colors();
    for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(layer._out_clr[j], c.out[j]) << j;
    // Over black: the stencil's colour kept at alpha 255, else premultiplied by a / 255 and blended.
    const int a = static_cast<int>(c.out[3]);
    // The white tint's products saturate at 255.
    auto channel = [a](float v) {
      const int m = std::min(static_cast<int>(v), 255);
      // Each division truncates, so their order matters: 200 at alpha 127 gives 200 x 127 / 255 =
      // 99, then 99 x 127 / 256 = 49. Full alpha skips both, as dividing by 256 would already turn
      // 200 into 199.
      return a == 255 ? m : (a < 255 ? m * a / 255 : m) * a / 256;
    };
    surface p = picture();
    layer.compose_and_draw(p.get(), float4(), 80, 80);
    EXPECT_EQ(at(p.get(), 40, 40), nvl::surface::rgb(channel(c.out[0]), channel(c.out[1]), channel(c.out[2])));
  }
  layer.alpha(0.5f);
  layer.color(std::vector<float>{0, 0, 0, 0}.data());
  layer.output_colors();
  EXPECT_EQ(static_cast<int>(layer._out_clr[3]), 127) << "alpha 0.5 of 255";
}

TEST(BattleBackground, OffsetStartsTheDistortionIntoItsWave) {
  world_kit::test_map t = fixture("bg_offset", [](int, int) { return 0; });
  // No colour list is needed here, as the test compares nothing but the row shifts.
  match_bg_layer late(t.cut(), setup(1, 0, CE_NONE, DE_HORIZONTAL, 16), nullptr);
  match_bg_layer early(t.m.get(), setup(1, 0, CE_NONE, DE_HORIZONTAL, 16), nullptr);
  late.offset(30);
  EXPECT_EQ(late._distr_timer, 30);
  late.update(1);
  // An offset of 30 and one update must equal 31 plain updates.
  for (int i = 0; i < 31; ++i) early.update(1);
  for (int r = 0; r < 144; ++r) EXPECT_FLOAT_EQ(late._distr_x[r], early._distr_x[r]) << r;
  // Two layers without any distortion would also agree on each row, so a nonzero shift has to be
  // shown.
  EXPECT_NE(late._distr_x[0], 0);
}

TEST(BattleBackground, FadesMoveIdsTowardsTheirBlocksStart) {
  const int list[] = {198, 77, 0, 63999};
  struct fade_case {
    int k;
    std::vector<int> ids;
  };
  // Ids lie in blocks of 121, and a fade by k divides the distance from the block's start by k,
  // dropping the remainder. 198 is 121 + 77, so k = 2 gives 121 + 38 = 159 and k = 7 gives 121 +
  // 11 = 132. An id at its block's start, such as 0, stays put. Both 0 and 1 give the list as it
  // was.
  const fade_case cases[] = {
      {2, {159, 38, 0, 63943}}, {1, {198, 77, 0, 63999}}, {7, {132, 11, 0, 63903}}, {0, {198, 77, 0, 63999}},
  };
  // One object goes through all the fades, so the 198 that returns after 159 shows that a fade
  // starts from the original ids, not from the last result.
  battle_colors colors(list, 4);
  for (const fade_case& c : cases) {
    SCOPED_TRACE(c.k);
    colors.fade(c.k);
    EXPECT_EQ(std::vector<int>(colors._color_indices, colors._color_indices + 4), c.ids);
    EXPECT_FLOAT_EQ(colors._floating_colors[0]._x, color_of(c.ids[0])._x);
    EXPECT_EQ(colors._floating_colors[0]._w, 255);
  }
  const int too_many[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // A list keeps at most eight colours and drops the rest; a negative count makes an empty list.
  EXPECT_EQ(battle_colors(too_many, 10).count(), 8);
  EXPECT_EQ(battle_colors(too_many, -4).count(), 0);
}

TEST(BattleBackground, ListAlphasAsThePresetsWriteThem) {
  ASSERT_FALSE(built_content::program_folder().empty());
  animated_bg lion(1);
  lion._layer_array[1]->output_colors();
  // Alpha in a colour list runs from 0 to 255, so 0.1 is almost nothing and truncates to 0.
  EXPECT_EQ(lion._colors[1]._floating_colors[0]._w, 0.1f);
  EXPECT_EQ(static_cast<int>(lion._layer_array[1]->_out_clr[3]), 0) << "mt_lion's layer 1 is invisible";
  animated_bg duo(2);
  // The list's alpha is already 0.2, but the colours were worked out before it was set and still
  // carry 255. The first fade works them out again, even with k = 0, which leaves the ids alone.
  EXPECT_EQ(duo._colors[1]._alpha, 0.2f);
  duo._layer_array[1]->output_colors();
  EXPECT_EQ(duo._layer_array[1]->_out_clr[3], 255) << "opaque until the first fade";
  duo.color_swapper(0);
  duo._layer_array[1]->output_colors();
  EXPECT_EQ(static_cast<int>(duo._layer_array[1]->_out_clr[3]), 0);
}

TEST(BattleBackground, ASwapAndItsUndoRestoreThePictureExactly) {
  ASSERT_FALSE(built_content::program_folder().empty());
  // Lists whose alpha a preset writes without recomputing change at the first fade: not these.
  for (int id : {1, 16, 21, 24}) {
    SCOPED_TRACE(id);
    animated_bg bg(id);
    // The updates come before the first drawing and none follow, so a difference between the
    // pictures can only come from the swap.
    for (int i = 0; i < 5; ++i) bg.update(1);
    surface before = picture(), darker = picture(), after = picture();
    bg.draw_onto(before.get(), 0, 0);
    bg.color_swapper(2);
    bg.draw_onto(darker.get(), 0, 0);
    bg.color_swapper(0);
    bg.draw_onto(after.get(), 0, 0);
    // Shows that the swap changed the picture at all; otherwise the equality after the undo would
    // prove nothing.
    EXPECT_NE(first_difference(before.get(), darker.get()), "");
    EXPECT_EQ(first_difference(before.get(), after.get()), "");
  }
}

TEST(BattleBackground, AMissingMapPrintsItsLineAndTheRestStillDraws) {
  world_kit::program_folder folder;
  // digital: layer 0 over "tilemap/background/background.tmx" is missing, layer 1's digits are there.
  world_kit::test_map digits = fixture("bg_digits", [](int x, int) { return x < 16 ? 0 : 9; });
  ASSERT_TRUE(digits.write("tilemap/digits/digits-tilemap.tmx"));
  std::unique_ptr<animated_bg> bg;
  // The message is printed while the background is being built, so the construction itself has to
  // run inside the capture.
  const std::string out = event_kit::printed([&] { bg = std::make_unique<animated_bg>(3); });
  EXPECT_NE(out.find("ERROR\terror update_intermission stuff.\n"), std::string::npos) << out;
  ASSERT_TRUE(bg->_layer_array[0]);
  // The layer object exists without its map. Empty levels are how it shows that it has no pixels
  // to draw.
  EXPECT_TRUE(bg->_layer_array[0]->_levels.empty());
  EXPECT_EQ(bg->_layer_array[0]->_clr_update_interval, 12) << "its timers and colours still work";
  surface p = picture();
  // White is neither the digit colour nor black, so a pixel that the drawing leaves untouched
  // would be missing from the sum of lit and dark.
  nvl::surface::fill(p.get(), nvl::surface::white);
  bg->draw_onto(p.get(), 0, 0);
  const float4 digit = color_of(93);
  int lit = 0, dark = 0;
  for (int y = 0; y < 144; ++y)
    for (int x = 0; x < 160; ++x) {
      const Uint32 v = at(p.get(), x, y);
      lit += v == opaque(digit._x, digit._y, digit._z);
      dark += v == 0;
    }
  EXPECT_GT(lit, 0) << "the other layer draws";
  EXPECT_EQ(lit + dark, 160 * 144) << "the background colour fills the rest";
  EXPECT_GT(dark, 0);
}

TEST(BattleBackground, LevelsStopAtSixteenAndRedsBeyondTheSheetBelongToNone) {
  // Reds 0 to 24 across the picture, asked for 20 levels.
  world_kit::test_map t = fixture("bg_many_levels", [](int x, int) { return x % 25; });
  float4 colors[16];
  // The reds run from 10 to 235 in steps of 15, so no two levels share a colour and all fit in a
  // byte. With blue at 0, none can be mistaken for the white beneath.
  for (int i = 0; i < 16; ++i) colors[i] = {static_cast<float>(10 + 15 * i), 255, 0, 255};
  match_bg_layer layer(t.cut(), setup(20, 16), colors);
  EXPECT_EQ(layer._mask_count, 16);
  EXPECT_EQ(layer._color_size, 16);
  surface p = picture();
  nvl::surface::fill(p.get(), nvl::surface::white);
  layer.compose_and_draw(p.get(), float4(), 0, 0);
  for (int x = 0; x < 25; ++x) {
    // Columns 16 to 19 are within the 20 levels asked for but beyond the limit of 16, so they stay
    // white just like reds 20 to 24.
    const Uint32 want = x < 16 ? opaque(colors[x]._x, 255, 0) : nvl::surface::white;
    EXPECT_EQ(at(p.get(), x, 0), want) << "red " << x;
  }
  // Negative counts are taken as 0 and leave a layer without levels, so the null colour list is no
  // trouble.
  EXPECT_EQ(match_bg_layer(t.m.get(), setup(-5, -2), nullptr)._mask_count, 0);
}

TEST(BattleBackground, WithoutLayersTintColourAndSwapChangeNothing) {
  world_kit::program_folder folder;
  std::unique_ptr<animated_bg> bg;
  event_kit::printed([&] { bg = std::make_unique<animated_bg>(5); });
  bg->stop();
  EXPECT_FALSE(bg->_layer_array[0]);
  const float rgba[4] = {1, 2, 3, 4};
  bg->set_tint(rgba);
  bg->set_color(rgba);
  bg->color_swapper(3);
  surface p = picture();
  nvl::surface::fill(p.get(), nvl::surface::white);
  bg->draw_onto(p.get(), 0, 0);
  EXPECT_EQ(at(p.get(), 10, 10), 0u) << "only the background colour";
  // The overlay's fourth value, 4, has not reached the background colour, whose alpha is still 1.
  EXPECT_EQ(bg->_background_color[3], 1);
}

using BattleBackgroundInMatch = match_kit::scene;

TEST_F(BattleBackgroundInMatch, MatchEventsAndTheFadersDarkeningReachTheBackground) {
  world_kit::test_map harlequin = fixture("bg_match_0", [](int x, int) { return x % 4; });
  world_kit::test_map polka = fixture("bg_match_1", [](int, int y) { return y % 4; });
  // These two maps take the places that preset mt_lion reads for its layers, so they must be
  // written before the background is set further down.
  ASSERT_TRUE(harlequin.write("tilemap/mt_lion/harlequin.tmx"));
  ASSERT_TRUE(polka.write("tilemap/mt_lion/polka.tmx"));
  // Without a background every event does nothing.
  for (int id : {2, 3, 5, 6}) {
    events._q.emplace_back(static_cast<signed char>(event_packer::MATCH), static_cast<signed char>(id));
    const float v[4] = {0.5f, 0.5f, 0.5f, 1};
    events._q.back().set_values(v, 4);
  }
  // Events wait in the queue until a frame handles them. One frame takes all four, even though
  // there is no background to apply them to.
  frame();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(battle_controller._animated_bg);

  match->_running = true;
  epq::set_battle_bg(0);
  frames(40);  // the fade-in the new background starts darkens it on the way
  ASSERT_TRUE(battle_controller._animated_bg);
  animated_bg& bg = *battle_controller._animated_bg;
  // 198 is the unfaded id: after 40 frames the fade-in's darkening has been taken back.
  EXPECT_EQ(bg._colors[0]._color_indices[0], 198);
  ASSERT_FALSE(bg._layer_array[0]->_levels.empty());
  EXPECT_NE(bg_kit::at(video::_color_surface, 20, 10), 0u) << "the background is drawn behind the match";

  epq::battle_bg_tint(0.25f, 0.5f, 0.75f, 1);
  frame();
  for (auto& l : bg._layer_array) EXPECT_EQ(std::vector<float>(l->_tint, l->_tint + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
  const float overlay[4] = {0, 0, 255, 0.5f};
  events._q.emplace_back(static_cast<signed char>(event_packer::MATCH), static_cast<signed char>(6));
  events._q.back().set_values(overlay, 4);
  frame();
  for (auto& l : bg._layer_array) EXPECT_EQ(std::vector<float>(l->_color, l->_color + 4), (std::vector<float>(overlay, overlay + 4)));

  epq::battle_color_swap(2);
  frame();
  EXPECT_EQ(bg._colors[0]._color_indices[0], 159);
  // The fader acts on the background at once, without an event or a frame in between. Its count of
  // 2 leads to the same 159 that the swap before had set.
  screen_fader->set_darken(30);  // the swap state 8, then the darkening count 2
  EXPECT_EQ(bg._colors[0]._color_indices[0], 159);
  // Ending the darkening brings back the original list, not the swap by 2 that was in force before
  // it.
  screen_fader->set_darken(0);
  EXPECT_EQ(bg._colors[0]._color_indices[0], 198);

  epq::battle_color_swap(7);
  frame();
  EXPECT_EQ(bg._colors[1]._color_indices[0], 121 + 77 / 7);
  // Event 2 drops both layers but keeps the background object, so bg remains valid below and the
  // picture shows just the background colour, black.
  events._q.emplace_back(static_cast<signed char>(event_packer::MATCH), static_cast<signed char>(2));
  frame();
  EXPECT_FALSE(bg._layer_array[0]);
  EXPECT_FALSE(bg._layer_array[1]);
  EXPECT_EQ(bg_kit::at(video::_color_surface, 20, 10), 0u);
}

}  // namespace GLIMMERKIN_TEST_FILE
