/*
 * Checks how a sprite picks its four colours, draws, and shares images with the video cache.
 * Colour tests work on bare sprites and need no picture; drawing tests write small images whose
 * pixel values 1 to 4 name a colour slot, draw them and read the pixels back. A sprite points at
 * the cache's image and does not hold its own, so freeing or reloading a path shows in every
 * sprite using it. The last tests cover cropping, flipping and freeing an image's four layers, and
 * colours kept as floats.
 */
#include "game/draw/sprite.h"

#include <gtest/gtest.h>

#include "norvane/file_formats/iif.h"
#include "norvane/file_formats/surface_format.h"
#include "tests/game/draw/drawing_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace drawing;

// Each expected number names the root colour a slot ends up with: level 10 gives 2, 3, 4, 4, so
// every slot takes the next colour and the last keeps its own. Levels without an arrangement, here
// 13, -1 and 255, show the root order but are still stored.
TEST(SpriteColorSwap, EveryLevelRearrangesTheRootColours) {
  struct level_case {
    int level;
    unsigned short expected[4];
  };
  // Root colours a, b, c, d = 1, 2, 3, 4.
  const level_case cases[] = {
      {0, {1, 2, 3, 4}},  {1, {4, 3, 2, 1}},  {2, {1, 1, 1, 1}},  {3, {2, 2, 2, 2}}, {4, {3, 3, 3, 3}},
      {5, {2, 3, 3, 3}},  {6, {1, 3, 3, 4}},  {7, {1, 1, 2, 3}},  {8, {1, 1, 1, 2}}, {9, {1, 1, 1, 1}},
      {10, {2, 3, 4, 4}}, {11, {3, 4, 4, 4}}, {12, {4, 4, 4, 4}}, {13, {1, 2, 3, 4}}, {-1, {1, 2, 3, 4}},
      {255, {1, 2, 3, 4}},
  };
  for (const level_case& c : cases) {
    sprite s;
    s.set_colors(1, 2, 3, 4);
    s.color_swap(c.level);
    // The level is kept in a char, so 255 has to be narrowed the same way before comparing.
    EXPECT_EQ(s._swap_state, static_cast<char>(c.level));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s._swapped_colors[i], c.expected[i]) << "level " << c.level << " slot " << i;
    // The roots stay as they were, so one swap never builds on the result of another.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s._root_colors[i], i + 1);
  }
}

// Level 12 fills all slots with the fourth colour, so the new set shows 8 everywhere at once,
// without another call to color_swap.
TEST(SpriteColorSwap, NewColoursKeepTheSwapLevel) {
  sprite s;
  s.set_colors(1, 2, 3, 4);
  s.color_swap(12);
  s.set_colors(5, 6, 7, 8);
  for (unsigned short c : s._swapped_colors) EXPECT_EQ(c, 8);
  s.color_swap(0);
  EXPECT_EQ(s._swapped_colors[0], 5);
}

class SpriteDraw : public scene {};

TEST_F(SpriteDraw, PaintsEachSlotInItsColourAtTheDestination) {
  pixel_kit::write_image("four.bmp", 4, 1, {1, 2, 3, 4});
  // Without rectangles the sprite takes the whole image as source and the same size at (0, 0) as
  // destination.
  sprite s("four.bmp", 0, red_id, green_id, blue_id, white_id);
  EXPECT_EQ(s._src_rect, __nvn_rect<int>(0, 0, 4, 1));
  EXPECT_EQ(s._dst_rect, __nvn_rect<int>(0, 0, 4, 1));
  s._dst_rect._x = 10;
  s._dst_rect._y = 5;
  s.draw(video::_color_surface);
  const unsigned short ids[4] = {red_id, green_id, blue_id, white_id};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(at(10 + x, 5), colour_of(ids[x])) << x;
  EXPECT_EQ(at(14, 5), pixel_kit::black);

  // Another chart and colours, moved by (20, 30); the sprite itself is unchanged.
  const unsigned short blues[4] = {blue_id, blue_id, blue_id, blue_id};
  // The offset is added to the sprite's own place: 10 + 20 = 30 and 5 + 30 = 35.
  draw_sprite_special_1(&s, 20, 30, 0, blues, video::_color_surface);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(at(30 + x, 35), colour_of(blue_id)) << x;
  EXPECT_EQ(s._dst_rect, __nvn_rect<int>(10, 5, 4, 1));
}

TEST_F(SpriteDraw, FactoriesTakeTheirRectanglesAndNewSpriteIsOwnedByTheCaller) {
  pixel_kit::write_image("four.bmp", 4, 1, {1, 2, 3, 4});
  const unsigned short ids[4] = {red_id, green_id, blue_id, white_id};
  sprite s = make_sprite("four.bmp", 1, ids, {1, 0, 2, 1}, {50, 60, 4, 2});
  EXPECT_EQ(s._chart, 1);
  EXPECT_EQ(s._src_rect, __nvn_rect<int>(1, 0, 2, 1));
  EXPECT_EQ(s._dst_rect, __nvn_rect<int>(50, 60, 4, 2));
  EXPECT_EQ(s._iif, video::load_image("four.bmp"));  // the cache's image, shared

  // The caller deletes the sprite; the image stays with the cache.
  sprite* heap = new_sprite("four.bmp", 0, red_id, green_id, blue_id, white_id, {1, 0, 2, 1}, {50, 60, 4, 2});
  heap->draw(video::_color_surface);  // slots 1 and 2 stretched over 4 x 2
  // The source holds one green and one blue pixel. Doubled in both directions, green fills columns
  // 50 and 51 and blue 52 and 53, so these two checks are opposite corners.
  EXPECT_EQ(at(50, 60), colour_of(green_id));
  EXPECT_EQ(at(53, 61), colour_of(blue_id));
  delete heap;
}

// No error image is written here, so there is nothing to fall back to and the sprite is left
// without an image.
TEST_F(SpriteDraw, AMissingImageDrawsNothing) {
  testing::internal::CaptureStdout();
  sprite s("nowhere.bmp", 0, red_id, red_id, red_id, red_id);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(s._iif, nullptr);
  // A destination with a real size makes sure that nothing is drawn for want of an image, not
  // because the rectangle is empty.
  s._dst_rect = {0, 0, 8, 8};
  s.draw(video::_color_surface);
  EXPECT_TRUE(lit_pixels(video::_color_surface).empty());
}

// A closed screen gives its images back by path: their layers are freed, while the cache keeps the image
// itself, so a sprite still naming it draws nothing until the path is asked for again and read anew.
TEST_F(SpriteDraw, AnImageGivenBackByPathIsFreedAndReadAgainWhenAskedFor) {
  pixel_kit::write_image("four.bmp", 4, 1, {1, 2, 3, 4});
  // Gives missing paths an image to fall back to, used in the last part of the test.
  pixel_kit::write_error_image(2, 1, {1, 1});
  sprite kept("four.bmp", 0, red_id, green_id, blue_id, white_id);
  // Kept to show that the cache refills this same object later, which is why the older sprite can
  // draw again.
  iif* image = kept._iif;
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->_surface[0], nullptr);
  free_iif_from_video("four.bmp");
  for (SDL_Surface* layer : image->_surface) EXPECT_EQ(layer, nullptr);
  kept.draw(video::_color_surface);
  EXPECT_TRUE(lit_pixels(video::_color_surface).empty());

  sprite again("four.bmp", 0, red_id, green_id, blue_id, white_id);
  EXPECT_EQ(again._iif, image);
  EXPECT_EQ(again._src_rect, __nvn_rect<int>(0, 0, 4, 1));
  kept.draw(video::_color_surface);
  const unsigned short ids[4] = {red_id, green_id, blue_id, white_id};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(at(x, 0), colour_of(ids[x])) << x;

  // The fallback is shared by every path that fell back to it: giving one such path back keeps it.
  testing::internal::CaptureStdout();
  sprite missing("missing.bmp", 0, red_id, red_id, red_id, red_id);
  testing::internal::GetCapturedStdout();
  ASSERT_NE(missing._iif, nullptr);
  free_iif_from_video("missing.bmp");
  // Giving back a path that was never loaded must leave the fallback alone too.
  free_iif_from_video("never/loaded.bmp");
  EXPECT_NE(missing._iif->_surface[0], nullptr);
}

class SpriteImages : public scene {};

// Layer i holds the pixels of slot i + 1. The left two columns carry slots 1 and 2 over slot 1 and
// nothing, so layers 2 and 3 exist but stay black. Flipping a width of 2 sends x to 1 - x.
TEST_F(SpriteImages, CropCopiesTheRectanglePerLayerAndFlipMirrorsIt) {
  // 4 x 2: top row slots 1 2 3 4, bottom row slot 1 at the left end only.
  pixel_kit::write_image("src.bmp", 4, 2, {1, 2, 3, 4, 1, 0, 0, 0});
  iif part;
  crop_iif_image(part, *video::load_image("src.bmp"), {0, 0, 2, 2});
  ASSERT_EQ(part._w, 2);
  ASSERT_EQ(part._h, 2);
  for (SDL_Surface* layer : part._surface) ASSERT_NE(layer, nullptr);
  auto lit = [](SDL_Surface* s, int x, int y) { return get_pixel32(s, x, y) != nvl::surface::black; };
  EXPECT_TRUE(lit(part._surface[0], 0, 0));
  EXPECT_TRUE(lit(part._surface[0], 0, 1));
  EXPECT_TRUE(lit(part._surface[1], 1, 0));
  EXPECT_FALSE(lit(part._surface[2], 0, 0));
  EXPECT_FALSE(lit(part._surface[2], 1, 0));

  flip_iif_image(part);
  EXPECT_TRUE(lit(part._surface[0], 1, 0));
  EXPECT_FALSE(lit(part._surface[0], 0, 0));
  EXPECT_TRUE(lit(part._surface[1], 0, 0));

  // Freeing also sets the layer pointers to null, so the second call finds nothing to free.
  __free__iif(&part);
  for (SDL_Surface* layer : part._surface) EXPECT_EQ(layer, nullptr);
  __free__iif(&part);  // twice is harmless
}

// A width of 0 is enough to count as empty, even with a height of 5.
TEST_F(SpriteImages, AnEmptyCropMakesNoSurfaces) {
  pixel_kit::write_image("src.bmp", 2, 2, {1, 1, 1, 1});
  iif part;
  crop_iif_image(part, *video::load_image("src.bmp"), {0, 0, 0, 5});
  for (SDL_Surface* layer : part._surface) EXPECT_EQ(layer, nullptr);
}

// The array is flat with four floats to a slot in the order r, g, b, a, so slot 1 starts at index
// 4 and its alpha is at 7. The values keep the chart's range and are not scaled to 0 to 1.
TEST(MaskedGraphics, HoldsTheChartColoursAsFloats) {
  masked_graphics m;
  m.set_colors(0, red_id, green_id, blue_id, white_id);
  const nvn_color g = palettes[0].get_color(green_id);
  EXPECT_FLOAT_EQ(m._clr_arr[4], float(g.r()));
  EXPECT_FLOAT_EQ(m._clr_arr[5], float(g.g()));
  EXPECT_FLOAT_EQ(m._clr_arr[7], float(g.a()));
}

}  // namespace GLIMMERKIN_TEST_FILE
