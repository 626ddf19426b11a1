#include "game/draw/patterns.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/draw/drawing_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace drawing;

class RadialPattern : public scene {
 protected:
  sprite pen;

  void SetUp() override {
    scene::SetUp();
    // A 3 x 3 pen using all four layers, so that clipped pens show which of their pixels were cut.
    pixel_kit::write_image("pen.bmp", 3, 3, {1, 2, 3, 4, 1, 2, 3, 4, 1});
    pen = make_sprite("pen.bmp", 0, red_id, green_id, blue_id, white_id, {0, 0, 3, 3}, {-1, -1, 3, 3});
  }

  static std::vector<rgb> picture() {
    std::vector<rgb> pixels;
    for (int y = 0; y < picture_height; ++y)
      for (int x = 0; x < picture_width; ++x) pixels.push_back(at(x, y));
    return pixels;
  }
  static void clear() { pixel_kit::fill(video::_color_surface, pixel_kit::black); }
};

// A circle that crosses the picture's edges paints exactly what the same circle paints where it
// fits whole, moved: points off the picture are skipped, points on it drawn as before.
TEST_F(RadialPattern, ACircleCrossingTheEdgesPaintsWhatTheWholeCirclePaints) {
  const circle whole(80, 72, 60);
  radial_pattern().draw_circle(&pen, &whole);
  const std::vector<rgb> reference = picture();
  ASSERT_GT(lit_pixels(video::_color_surface).size(), 300u);

  const int shifts[][2] = {{100, 0}, {-100, 0}, {0, 90}, {0, -90}, {110, 95}, {-75, -70}, {125, 0}};
  for (const auto& s : shifts) {
    clear();
    const circle moved(whole._x + s[0], whole._y + s[1], whole._radius);
    radial_pattern().draw_circle(&pen, &moved);
    size_t lit = 0;
    for (int y = 0; y < picture_height; ++y)
      for (int x = 0; x < picture_width; ++x) {
        const int rx = x - s[0], ry = y - s[1];
        const bool inside = rx >= 0 && rx < picture_width && ry >= 0 && ry < picture_height;
        const rgb expected = inside ? reference[ry * picture_width + rx] : pixel_kit::black;
        ASSERT_EQ(at(x, y), expected) << "shift (" << s[0] << ", " << s[1] << ") at (" << x << ", " << y << ")";
        lit += !(expected == pixel_kit::black);
      }
    EXPECT_GT(lit, 10u) << "shift (" << s[0] << ", " << s[1] << ")";
  }
}

TEST_F(RadialPattern, CirclesWhosePenCannotReachThePictureDrawNothing) {
  radial_pattern pattern;
  pattern.add_circle({-1026, 72, 1024})  // its rightmost points end one pixel short of the picture
      .add_circle({80, 145 + 1024, 1024})  // its top row lies below the picture
      .add_circle({1 << 30, 1 << 30, 1 << 30});
  pattern.draw(&pen);
  EXPECT_TRUE(lit_pixels(video::_color_surface).empty());
  pattern.free_circles();

  pattern.add_circle({-1025, 72, 1024});  // one more pixel: the pens' right column reaches x = 0
  pattern.draw(&pen);
  const std::vector<std::pair<int, int>> lit = lit_pixels(video::_color_surface);
  EXPECT_FALSE(lit.empty());
  for (const auto& [x, y] : lit) EXPECT_EQ(x, 0) << y;
  pattern.free_circles();
}

// Many rings of a small pen stay well within what a pattern may paint in one frame.
TEST_F(RadialPattern, ManyRingsOfSmallPensAreDrawnWhole) {
  radial_pattern rings;
  for (int r = 8; r <= 72; r += 4) rings.add_circle({80, 72, r});
  for (int i = 0; i < rings._size; ++i) rings.draw_circle(&pen, rings._circles[i]);
  const std::vector<rgb> one_by_one = picture();
  clear();
  rings.draw(&pen);
  EXPECT_EQ(picture(), one_by_one);
  rings.free_circles();
}

}  // namespace GLIMMERKIN_TEST_FILE
