/*
 * Tests colour charts by reading entries back after each kind of change: ramp filling, single
 * writes, day and night steps, presets and nearest-colour search. Tests of the steps start from
 * numbered(), where a colour names the entry it came from, and same() compares two whole charts.
 * Most tests build their own charts; the one that reads the shared palettes array leaves it
 * unwritten. Expected values are either worked out from the ramp formula or listed entry by entry,
 * so a changed copy order shows up as a wrong number at a known entry.
 */
#include "norvane/core/palette.h"

#include <gtest/gtest.h>

#include <memory>

namespace GLIMMERKIN_TEST_FILE {

static void expect_palette_color(const nvn_color& c, int r, int g, int b, int a) {
  EXPECT_EQ(c.r(), r);
  EXPECT_EQ(c.g(), g);
  EXPECT_EQ(c.b(), b);
  EXPECT_EQ(c.a(), a);
}

// Compares all ENTRIES ids, not just the ramps, so a stray write high in the chart also makes two
// charts differ.
static bool same(const nvn_palette& a, const nvn_palette& b) {
  for (int i = 0; i < nvn_palette::ENTRIES; ++i)
    if (!(a.get_color(i) == b.get_color(i))) return false;
  return true;
}

// A small chart with every entry distinct, so each copy of a step can be traced.
static nvn_palette numbered() {
  nvn_palette p(false);
  // The index stays below 256, so red alone identifies the source entry; the step tests read only
  // r().
  for (int i = 0; i < 64; ++i) p.set_color(i, nvn_color(i, i, i, 255));
  return p;
}

TEST(Palette, RampsFollowTheFormula) {
  nvn_palette p(true);
  for (int n = 0; n < 64000; ++n) {
    nvn_color c = p.get_color(n);
    // Blue moves every entry, green every 40, red every 1600. Integer division cuts the fraction:
    // entry 38 has blue 255 * 38 / 39 = 248, and only step 39 reaches 255. Red goes up by 6 and so
    // ends at 6 * 39 = 234.
    int expected_g = 255 * ((n % 1600) / 40) / 39, expected_b = 255 * (n % 40) / 39;
    ASSERT_TRUE(c.r() == 6 * (n / 1600) && c.g() == expected_g && c.b() == expected_b && c.a() == 255) << n;
  }
  expect_palette_color(p.get_color(38), 0, 0, 248, 255);  // NVN_COLOR_MAP_BLUE
  // 114, 117, 163 is red step 19, green step 18 and blue step 25, which is entry 19 * 1600 + 18 *
  // 40 + 25 = 31145.
  expect_palette_color(p.get_color(NVN_COLOR_DIALOG_SILVER_1), 114, 117, 163, 255);
  expect_palette_color(p.get_color(NVN_COLOR_ENTITY_RED), 234, 13, 0, 255);
  expect_palette_color(p.get_color(39), 0, 0, 255, 255);
  expect_palette_color(p.get_color(1560), 0, 255, 0, 255);
  expect_palette_color(p.get_color(62400), 234, 0, 0, 255);
  expect_palette_color(p.get_color(63999), 234, 255, 255, 255);
  // The ramps end at 40 * 40 * 40 = 64000 entries; ids from there on keep zero, alpha included.
  expect_palette_color(p.get_color(64000), 0, 0, 0, 0);
  expect_palette_color(p.get_color(NVN_COLOR_CHROMA_KEY), 0, 0, 0, 0);
}

// The ramps are written when the palette is first used: whatever changes it first, a change is never
// overwritten by them, and every other entry reads as the ramps.
TEST(Palette, RampsAreInPlaceBeforeTheFirstChange) {
  const nvn_palette reference(true);
  nvn_palette set(true);
  set.set_color(5, nvn_color(1, 2, 3, 4));
  expect_palette_color(set.get_color(5), 1, 2, 3, 4);
  EXPECT_EQ(set.get_color(6), reference.get_color(6));
  EXPECT_EQ(set.get_color(62400), reference.get_color(62400));
  nvn_palette stepped(true);
  stepped.darken_world_colors();  // a step copies entries: it copies ramps, not zeroes
  nvn_palette expected(true);
  // This read puts the ramps in place before the step, while stepped above takes the step as its
  // very first use. Both must end up the same.
  expected.get_color(0);
  expected.darken_world_colors();
  EXPECT_TRUE(same(stepped, expected));
  // A darkening step fills entry 16 from entry 1, so it must now hold the ramp colour of entry 1
  // and not zero.
  EXPECT_EQ(stepped.get_color(16), reference.get_color(1));
  nvn_palette regenerated(true);
  regenerated.generate_color_ramps();
  EXPECT_TRUE(same(regenerated, reference));
}

TEST(Palette, EveryIdReadsInsideEveryChart) {
  for (nvn_palette& p : palettes) {
    for (int id = 0; id <= 65535; ++id) {
      nvn_color c = p.get_color(id);
      ASSERT_LE(c.a(), 255) << id;
    }
  }
  // The index is taken as 16 bits.
  EXPECT_EQ(palettes[0].get_color(65536), palettes[0].get_color(0));
  // -1 cut to 16 bits is 65535, the last id, just as 65536 wraps round to 0.
  EXPECT_EQ(palettes[0].get_color(-1), palettes[0].get_color(65535));
  expect_palette_color(palettes[0].get_color(65535), 0, 0, 0, 0);
  // This chart carries no ramps: with them, entry 300 would read 0, 45, 130, 255.
  expect_palette_color(palettes[1].get_color(300), 0, 0, 0, 0);
}

// A new chart reads zero everywhere, even where an earlier chart's written storage is handed out again.
TEST(Palette, NewChartsStartZeroed) {
  for (int round = 0; round < 3; ++round) {
    auto used = std::make_unique<nvn_palette>(round == 0);
    for (int id = 0; id < nvn_palette::ENTRIES; ++id) used->set_color(id, nvn_color(1, 2, 3, 4));
    // Freed before the next chart is built, so that its written storage is available for reuse.
    used.reset();
    nvn_palette fresh(false);
    for (int id = 0; id < nvn_palette::ENTRIES; ++id) ASSERT_EQ(fresh.get_color(id), nvn_color()) << round << " " << id;
  }
}

TEST(Palette, BaseColours) {
  nvn_palette p(true);
  // Entry 15 is the gap in the base colours. Its ramp colour is kept here to show that
  // init_base_colors() steps over it while writing 14 and 16.
  nvn_color before15 = p.get_color(15);
  p.init_base_colors();
  expect_palette_color(p.get_color(0), 0, 0, 0, 255);
  expect_palette_color(p.get_color(1), 128, 0, 0, 255);
  expect_palette_color(p.get_color(7), 192, 192, 192, 255);
  expect_palette_color(p.get_color(9), 248, 0, 0, 255);
  expect_palette_color(p.get_color(14), 0, 248, 248, 255);
  expect_palette_color(p.get_color(16), 248, 120, 120, 255);
  expect_palette_color(p.get_color(63999), 248, 248, 248, 255);
  expect_palette_color(p.get_color(64001), 0, 0, 0, 0);
  EXPECT_EQ(p.get_color(15), before15);
}

TEST(Palette, SetColourFromCodeIsOpaqueAndRounded) {
  nvn_palette p(false);
  p.set_color(3, 0x7F7F7F);
  // Each byte of a colour code drops to a multiple of 8, so 0x7F = 127 becomes 120, and alpha
  // becomes 255. An nvn_color, as below, is stored unchanged.
  expect_palette_color(p.get_color(3), 120, 120, 120, 255);
  p.set_color(4, nvn_color(1, 2, 3, 4));
  expect_palette_color(p.get_color(4), 1, 2, 3, 4);
}

TEST(Palette, DarkeningStepCopyOrder) {
  nvn_palette p = numbered();
  // Entries 1 to 3 show the order: 3 takes 2 and 2 takes the old 1, so 3 must be written before 2,
  // or both would hold 1. Entry 0 takes the old 3, so that copy has to come earlier still. The
  // lowest entry of each later group takes entry 1.
  p.darken_world_colors();
  // entry: the entry whose colour it holds after one step.
  const int expected[41] = {3,  1,  1,  2,  1,  4,  5,  1,  7,  8,  1,  10, 11, 1,  13, 14, 1,  1,  1,  1,  19,
                            20, 1,  22, 23, 1,  25, 26, 28, 1,  29, 1,  31, 1,  33, 35, 36, 37, 38, 39, 40};
  for (int i = 0; i <= 40; ++i) EXPECT_EQ(p.get_color(i).r(), expected[i]) << "entry " << i;
}

TEST(Palette, BrighteningStepCopyOrder) {
  nvn_palette p = numbered();
  // Copies run the other way: 1 takes 2, 2 takes 3, and the top of each group takes entry 0. This
  // does not undo a darkening step: afterwards entry 6 would hold the colour that began in entry
  // 3, since darkening had moved that into entry 0.
  p.brighten_world_colors();
  const int expected[41] = {0,  2,  3,  0,  5,  6,  0,  8,  9,  0,  11, 12, 0,  14, 15, 0,  18, 0,  0,  20, 21,
                            0,  23, 24, 0,  26, 27, 0,  28, 30, 0,  32, 0,  34, 0,  35, 36, 37, 38, 39, 40};
  for (int i = 0; i <= 40; ++i) EXPECT_EQ(p.get_color(i).r(), expected[i]) << "entry " << i;
}

TEST(Palette, InteriorDarkeningStep) {
  nvn_palette p = numbered();
  // Here entry 0 stays as it is and feeds the low end of each group. Entry 13 stands alone, so the
  // groups after it start at 14 and 17.
  p.darken_interior_colors();
  const int expected[21] = {0, 0, 1, 2, 0, 4, 5, 0, 7, 8, 0, 10, 11, 0, 0, 14, 15, 0, 17, 18, 20};
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(p.get_color(i).r(), expected[i]) << "entry " << i;
}

TEST(Palette, ColourSwapLevels) {
  nvn_palette base = numbered();
  struct Case {
    float level;
    // How many single steps the level should equal: 7 to 9 darken one to three times, 10 to 12
    // brighten one to three times. Other levels, 7.5 included, do nothing, so a level is not cut
    // to a whole number first.
    int darken, brighten;
  } cases[] = {{0, 0, 0}, {6, 0, 0}, {7, 1, 0}, {7.5f, 0, 0}, {8, 2, 0}, {9, 3, 0},
               {10, 0, 1}, {11, 0, 2}, {12, 0, 3}, {13, 0, 0}, {-7, 0, 0}};
  for (const Case& c : cases) {
    nvn_palette swapped = numbered(), stepped = numbered();
    swapped.world_color_swap(c.level);
    for (int i = 0; i < c.darken; ++i) stepped.darken_world_colors();
    for (int i = 0; i < c.brighten; ++i) stepped.brighten_world_colors();
    EXPECT_TRUE(same(swapped, stepped)) << c.level;
  }
  nvn_palette unchanged = numbered();
  unchanged.world_color_swap(7.5f);
  EXPECT_TRUE(same(unchanged, base));
}

TEST(Palette, GreenDaytimeThenOneDarkeningStep) {
  nvn_palette p(false);
  set_palette(&p, 5);
  // Must be read before the step, which overwrites entry 3 with entry 2.
  nvn_color former3 = p.get_color(3);
  p.darken_world_colors();
  for (int i = 16; i <= 18; ++i) expect_palette_color(p.get_color(i), 48, 48, 48, 255);
  EXPECT_EQ(p.get_color(0), former3);
}

TEST(Palette, PresetIdsWithoutALoaderChangeNothing) {
  nvn_palette reference = numbered();
  for (int id : {-1, 0, 1, 26, 27, 28, 29, 30, 31, 43, 100, 1 << 30}) {
    nvn_palette p = numbered();
    set_palette(&p, id);
    EXPECT_TRUE(same(p, reference)) << id;
  }
}

TEST(Palette, SharedPresetsAndOverlays) {
  auto loaded = [](int id) {
    // Each preset loads over the same numbered chart, so entries it leaves alone still match and
    // only its own writes can make a difference.
    nvn_palette p = numbered();
    set_palette(&p, id);
    return p;
  };
  EXPECT_TRUE(same(loaded(16), loaded(17)));
  EXPECT_TRUE(same(loaded(16), loaded(18)));
  EXPECT_TRUE(same(loaded(21), loaded(23)));
  EXPECT_FALSE(same(loaded(21), loaded(22)));

  // An overlay copies what the base preset left: 29 and 34 take the brown low entry.
  nvn_palette p(false);
  // The order matters: preset 8 copies entry 25, which preset 5 has to fill first.
  set_palette(&p, 5);
  set_palette(&p, 8);
  EXPECT_EQ(p.get_color(29), p.get_color(25));
  EXPECT_EQ(p.get_color(34), p.get_color(25));
  expect_palette_color(p.get_color(30), 224, 192, 80, 255);
  expect_palette_color(p.get_color(28), 0, 0, 0, 0);
  // Later writes of one entry stand.
  set_palette(&p, 2);
  expect_palette_color(p.get_color(17), 0, 0, 0, 255);
  expect_palette_color(p.get_color(21), 248, 248, 248, 255);
}

TEST(Palette, MapScreenPresets) {
  struct Case {
    void (*load)(nvn_palette*);
    int two, three, four;
  } cases[] = {{palette_library::map_palette_day, 0x3AC844, 0x7C87FF, 0xEEE315},
               {palette_library::map_twilight_day, 0x4AA529, 0xF888F8, 0xE3CE0A},
               {palette_library::map_night_day, 0x588078, 0xC898F8, 0xE3CE0A}};
  for (const Case& c : cases) {
    nvn_palette p = numbered();
    c.load(&p);
    expect_palette_color(p.get_color(0), 0, 0, 0, 0);
    expect_palette_color(p.get_color(1), 0, 0, 0, 255);
    EXPECT_EQ(p.get_color(2), nvn_color(c.two));
    EXPECT_EQ(p.get_color(3), nvn_color(c.three));
    EXPECT_EQ(p.get_color(4), nvn_color(c.four));
    // Still its numbered value, so the loader has not written entry 5.
    EXPECT_EQ(p.get_color(5).r(), 5);
  }
}

TEST(Palette, NearestColour) {
  nvn_palette p(true);
  EXPECT_EQ(find_colors(&p, 0x000000), 0);
  // 63958 is 39 * 1600 + 38 * 40 + 38. Its green and blue of 248 win over the 255 of entry 63999,
  // in line with a code's 0xFF becoming 248.
  EXPECT_EQ(find_colors(&p, 0xFFFFFF), 63958);
  expect_palette_color(p.get_color(63958), 234, 248, 248, 255);
}

TEST(Palette, NearestColourWalkIsGreedy) {
  nvn_palette p(false);  // every other entry black, far from the targets below
  p.set_color(0, nvn_color(128, 100, 128, 255));
  p.set_color(1, nvn_color(132, 128, 128, 255));  // closer, but red strays more than 2 past the last accepted
  // Entry 1 is only 4 off in red where entry 0 is 28 off in green, yet its red of 132 is too far
  // from the accepted 128.
  EXPECT_EQ(find_colors(&p, 0x808080), 0);
  p.set_color(2, nvn_color(128, 128, 128, 255));
  p.set_color(3, nvn_color(128, 128, 128, 255));
  EXPECT_EQ(find_colors(&p, 0x808080), 2);  // a tie keeps the earlier entry
  nvn_palette empty(false);
  EXPECT_EQ(find_colors(&empty, 0xFFFFFF), 0);  // nothing scores below 255
}

TEST(Palette, RampArithmetic) {
  // From 10, a step of -3 gives 7 and falls back to 1, while -2 gives a usable 8. Upwards, 13
  // falls back to 0 and 12 is kept.
  EXPECT_EQ(darken_color(10, -3), 1);
  EXPECT_EQ(darken_color(10, -2), 8);
  EXPECT_EQ(brighten_color(10, 3), 0);
  EXPECT_EQ(brighten_color(10, 2), 12);
}

}  // namespace GLIMMERKIN_TEST_FILE
