/*
 * Checks colour packing, tinting, text and float forms, mixing, id conversion and the lumen
 * lookup. Much of it turns on rounding: colours made from a code drop each channel to a multiple
 * of 8, while colours given as four values, and mixes of them, keep theirs. The expected numbers
 * therefore depend on which route built the colour.
 */
#include "norvane/core/color.h"

#include <gtest/gtest.h>

#include <string>

namespace GLIMMERKIN_TEST_FILE {

static void expect_color(const nvn_color& c, int r, int g, int b, int a) {
  EXPECT_EQ(c.r(), r);
  EXPECT_EQ(c.g(), g);
  EXPECT_EQ(c.b(), b);
  EXPECT_EQ(c.a(), a);
}

// 0x7F is 127 and drops to 120; 0x12, 0x34, 0x56 are 18, 52, 86 and drop to 16, 48, 80. Alpha is
// not cut, so 7 stays 7.
TEST(Color, CodesKeepFiveBitsAChannelFourValuesStayExact) {
  expect_color(nvn_color(0xFFFFFF), 248, 248, 248, 255);
  expect_color(nvn_color(0x070707), 0, 0, 0, 255);
  expect_color(nvn_color(0x80C07F), 128, 192, 120, 255);
  expect_color(nvn_color(0x123456, 7), 16, 48, 80, 7);
  expect_color(nvn_color(255, 255, 255, 255), 255, 255, 255, 255);
  nvn_color c;
  // Rounding goes toward zero, so -9 becomes -8 and not -16. Alpha keeps the 0 of a default
  // colour, whereas assigning a code below sets it to 255.
  c.compress_color_values(-9, 17, 255);
  expect_color(c, -8, 16, 248, 0);
  c = 0xFF0000;
  expect_color(c, 248, 0, 0, 255);
  expect_color(c.set_alpha(3), 248, 0, 0, 3);
}

TEST(Color, TintRoundsChannelsButNotAlpha) {
  nvn_color c(200, 100, 50, 255);
  const float tint[4] = {0.5f, 1.0f, 0.25f, 0.5f};
  c *= tint;
  // 200 * 0.5 = 100 drops to 96 and 50 * 0.25 = 12.5 drops to 8, but alpha 127.5 only loses its
  // fraction.
  expect_color(c, 96, 96, 8, 127);
  // Casting a float that int can't hold is undefined in C++, so such products need their own path.
  // Alpha is multiplied by 1 and stays 127.
  const float wild[4] = {1e30f, -1e30f, 0, 1};
  c *= wild;  // products no int holds come out as 0
  expect_color(c, 0, 0, 0, 127);
}

TEST(Color, HexText) {
  EXPECT_STREQ(nvl::color::rgb_to_hex(0, 0, 0), "#000000");
  EXPECT_STREQ(nvl::color::rgb_to_hex(171, 205, 239), "#ABCDEF");
  EXPECT_STREQ(nvl::color::rgb_to_hex(255, 0, 16), "#FF0010");
  // Channels beyond a byte write their parts as numbers, however long.
  EXPECT_STREQ(nvl::color::rgb_to_hex(256, -1, 0), "#1600-100");
  // The lowest int splits into -134217728 and 0 when divided by 16, so the whole text takes 34
  // characters plus the final zero.
  EXPECT_EQ(std::string(nvl::color::rgb_to_hex(-2147483647 - 1, -2147483647 - 1, -2147483647 - 1)),
            "#-1342177280-1342177280-1342177280");
}

TEST(Color, HexFromChannels) {
  nvn_color c(1, 2, 3, 255);
  int out = 0;
  // 255 * v keeps its low byte: 255, 254, 253.
  EXPECT_EQ(nvl::color::rgba_to_hex(&out, &c), 0xFFFEFD);
  // The result is both returned and written through the first argument.
  EXPECT_EQ(out, 0xFFFEFD);
}

TEST(Color, FloatForms) {
  __TEMPLATE_O4<float> q = nvl::color::hex_to_float4(0xFF8001);
  // These floats run on the 0 to 255 scale and are cut to multiples of 8 like any code; compress
  // below works on 0 to 1.
  EXPECT_EQ(q._x, 248);
  EXPECT_EQ(q._y, 128);
  EXPECT_EQ(q._z, 0);
  EXPECT_EQ(q._w, 255);
  __TEMPLATE_O4<float> out;
  EXPECT_EQ(nvl::color::hex_to_float4(&out, 0x0000FF), &out);
  EXPECT_EQ(out._z, 248);
  float a[4];
  nvl::color::rgba_to_array<float>(a, nvn_color(1, 2, 3, 4));
  // Each channel has its own decimal place, so one sum proves both values and order.
  EXPECT_EQ(a[0] + a[1] * 10 + a[2] * 100 + a[3] * 1000, 4321);
  __TEMPLATE_O4<float> f(1.0f, 0.5f, 0.0f, 0.7f);
  nvl::color::compress(&f);
  EXPECT_FLOAT_EQ(f._x, 1.0f);
  // 0.5 * 31 = 15.5 is cut to 15 and divided by 31 again; alpha is left as it was.
  EXPECT_FLOAT_EQ(f._y, 15.0f / 31);
  EXPECT_FLOAT_EQ(f._z, 0.0f);
  EXPECT_FLOAT_EQ(f._w, 0.7f);
}

TEST(Color, Mix) {
  nvn_color a(200, 100, 10, 255), b(0, 50, 20, 0);
  // The weight belongs to the first colour: 1 gives all of a, 0 all of b.
  EXPECT_EQ(nvl::color::mix(a, b, 1), a);
  EXPECT_EQ(nvl::color::mix(a, b, 0), b);
  expect_color(nvl::color::mix(a, b, 0.5f), 100, 75, 15, 127);  // no rounding to multiples of 8
  __TEMPLATE_O4<float> red(1, 0, 0, 1), blue(0, 0, 1, 0);
  __TEMPLATE_O4<float> same = nvl::color::mix(red, red, 0.5f);
  EXPECT_EQ(same._x, 1);
  EXPECT_EQ(same._y, 0);
  EXPECT_EQ(same._z, 0);
  EXPECT_EQ(same._w, 1);
  __TEMPLATE_O4<float> m = nvl::color::mix(red, blue, 0.25f);
  EXPECT_FLOAT_EQ(m._x, 0.25f);
  EXPECT_FLOAT_EQ(m._z, 0.75f);
  EXPECT_FLOAT_EQ(m._w, 0.25f);
}

TEST(Color, CopyingColourIds) {
  const float floats[4] = {63999.9f, -1.0f, 70000.0f, 1e30f};
  unsigned short ids[4];
  nvl::color::copy_n(ids, floats, 4);
  EXPECT_EQ(ids[0], 63999);
  // Ids wrap at 65536, so -1 becomes 65535.
  EXPECT_EQ(ids[1], 65535);
  EXPECT_EQ(ids[2], 70000 - 65536);
  EXPECT_EQ(ids[3], 0);  // past every integer: 1e30 is a multiple of 65536 anyway
  int wide[4] = {64001, 65536 + 5, -2, 7};
  nvl::color::copy_n(ids, wide, 4);
  EXPECT_EQ(ids[0], 64001);
  EXPECT_EQ(ids[1], 5);
  EXPECT_EQ(ids[2], 65534);
  int back[4];
  nvl::color::copy_n(back, ids, 4);
  // Widening back gives 65534 and not the -2 it came from, since ids are unsigned.
  EXPECT_EQ(back[2], 65534);
  EXPECT_EQ(nvl::color::float_to_id(NAN), 0);
  unsigned short four[4];
  nvl::color::us4_to_a<unsigned short>(four, __TEMPLATE_O4<unsigned short>(1, 2, 3, 4));
  EXPECT_EQ(four[3], 4);
}

TEST(Lumen, DarkAndBrightVariants) {
  // Variant 1 is the dark form and variant 2 the bright one. Low ids mostly pair up eight apart,
  // but 7 and 8 break that pattern: 7 darkens to 8, and 8 brightens to 7.
  struct Case {
    int id, dark, bright;
  } cases[] = {
      {0, 0, 8},          {1, 1, 9},          {5, 5, 13},         {6, 6, 6},         {7, 8, 7},
      {8, 0, 7},          {9, 1, 9},          {13, 5, 13},        {14, 6, 14},       {15, 15, 15},
      {59067, 8, 59067},  {63752, 8, 63752},  {63999, 8, 63999},  {33021, 0, 7},     {62480, 1, 9},
      {62761, 1, 9},      {9080, 2, 10},      {58760, 3, 11},     {63684, 3, 11},    {45194, 5, 13},
      {18078, 6, 14},     {21278, 6, 14},     {31145, 31145, 31145},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lumen(nvn_color_id(c.id), 1), c.dark) << c.id;
    EXPECT_EQ(lumen(nvn_color_id(c.id), 2), c.bright) << c.id;
    // Variant 3 gives pink whatever the id, while 0 and 4 hand the id back unchanged.
    EXPECT_EQ(lumen(nvn_color_id(c.id), 3), SYS_COLOR_PINK) << c.id;
    EXPECT_EQ(lumen(nvn_color_id(c.id), 0), c.id) << c.id;
    EXPECT_EQ(lumen(nvn_color_id(c.id), 4), c.id) << c.id;
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
