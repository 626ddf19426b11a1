// Frames drawn through their copy give the picture their tiles give: over any ground when the tiles
// cover it, the ground showing through where they do not, and in the palette's present colours.
#include "gui/components/still_frames.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/draw/drawing_scene.h"
#include "video.h"

namespace {

using drawing::rgb;

constexpr unsigned short colors[4] = {drawing::red_id, drawing::green_id, drawing::blue_id, drawing::white_id};

// The nine squares told apart by slot; with holes, every fifth pixel of the inside is in no slot.
std::vector<unsigned char> style_image(bool holes) {
  std::vector<unsigned char> pixels(24 * 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const bool edge_x = x < 8 || x >= 16, edge_y = y < 8 || y >= 16;
      pixels[y * 24 + x] = edge_x && edge_y ? 1 : (edge_x || edge_y ? 2 : 3);
      if (holes && !edge_x && !edge_y && (y * 24 + x) % 5 == 0) pixels[y * 24 + x] = 0;
    }
  return pixels;
}

std::vector<rgb> picture() {
  std::vector<rgb> shown;
  for (int y = 0; y < picture_height; ++y)
    for (int x = 0; x < picture_width; ++x) shown.push_back(pixel_kit::picture_pixel(x, y));
  return shown;
}

class StillFrames : public drawing::scene {
 protected:
  dialog_rect whole, lower;
  still_frames still;

  void frames_with(bool holes) {
    for (const char* style : dialog_rect::style_texture) pixel_kit::write_image(style, 24, 24, style_image(holes));
    whole = dialog_rect({0, 0, picture_width, picture_height});
    lower = dialog_rect({0, 96, picture_width, 44});  // not a multiple of the tile: its last row overlaps
  }
  // The tiles drawn one by one over the ground.
  std::vector<rgb> tiles_over(rgb ground) {
    pixel_kit::fill(video::_color_surface, ground);
    whole.draw(0, 0, colors);
    lower.draw(0, 0, colors);
    return picture();
  }
  std::vector<rgb> still_over(rgb ground) {
    pixel_kit::fill(video::_color_surface, ground);
    const dialog_rect* frames[] = {&whole, &lower};
    still.draw(frames, 2, colors);
    return picture();
  }
};

TEST_F(StillFrames, CoveringFramesComeFromTheCopyOverAnyGround) {
  frames_with(false);
  const std::vector<rgb> expected = tiles_over({0, 0, 0});
  EXPECT_EQ(still_over({200, 10, 10}), expected) << "the first drawing";
  ASSERT_TRUE(still._picture);
  EXPECT_TRUE(still._covers);
  EXPECT_EQ(still_over({10, 200, 10}), expected) << "the copy";
}

TEST_F(StillFrames, FramesWithHolesAreDrawnTileByTileOverTheGround) {
  frames_with(true);
  for (rgb ground : {rgb{200, 10, 10}, rgb{10, 200, 10}}) {
    EXPECT_EQ(still_over(ground), tiles_over(ground));
    EXPECT_FALSE(still._covers);
  }
  EXPECT_EQ(pixel_kit::picture_pixel(8 + 5, 8), (rgb{10, 200, 10})) << "a hole shows the ground";
}

TEST_F(StillFrames, AColourChangedInThePaletteIsDrawnAgain) {
  frames_with(false);
  still_over({0, 0, 0});
  const nvn_color kept = palettes[0].get_color(colors[2]);
  palettes[0].set_color(colors[2], nvn_color(40, 80, 120, 255));
  const std::vector<rgb> shown = still_over({0, 0, 0});
  const std::vector<rgb> expected = tiles_over({0, 0, 0});
  palettes[0].set_color(colors[2], kept);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(pixel_kit::picture_pixel(12, 12), (rgb{40, 80, 120})) << "the inside in the new colour";
}

}  // namespace
