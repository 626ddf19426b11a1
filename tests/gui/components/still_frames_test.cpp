// Frames drawn through their copy give the picture their tiles give over any ground: where they
// cover it, through their holes, where a colour blends with the ground (drawn tile by tile then),
// and in the palette's present colours.
#include "gui/components/still_frames.h"

#include <gtest/gtest.h>

#include <vector>

#include "norvane/core/nvn_color_id.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/kit/box_images.h"
#include "platform/video.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::rgb;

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

  unsigned short colors[4] = {drawing::red_id, drawing::green_id, drawing::blue_id, drawing::white_id};

  // With holes the corners take the key colour, which leaves them clear.
  void frames_with(bool holes) {
    colors[0] = holes ? static_cast<unsigned short>(NVN_COLOR_CHROMA_KEY) : drawing::red_id;
    for (const char* style : dialog_rect::style_texture)
      pixel_kit::write_image(style, 24, 24, pixel_kit::nine_slice_image());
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

TEST_F(StillFrames, FramesComeFromTheCopyOverAnyGroundTheirHolesShowingIt) {
  for (bool holes : {false, true}) {
    SCOPED_TRACE(holes);
    frames_with(holes);
    still = still_frames();
    std::vector<std::vector<rgb>> shown;
    for (rgb ground : {rgb{200, 10, 10}, rgb{10, 200, 10}, rgb{0, 0, 0}}) {
      shown.push_back(still_over(ground));
      EXPECT_EQ(shown.back(), tiles_over(ground));
      ASSERT_TRUE(still._picture);
      EXPECT_TRUE(still._stands_in);
    }
    EXPECT_EQ(shown[0] != shown[1], holes) << "the holes show the ground";
  }
}

TEST_F(StillFrames, AColourBlendedWithTheGroundIsDrawnTileByTile) {
  frames_with(false);
  const nvn_color kept = palettes[0].get_color(colors[2]);
  palettes[0].set_color(colors[2], nvn_color(40, 80, 120, 128));
  std::vector<rgb> shown[2], expected[2];
  for (int i : {0, 1}) {
    const rgb ground = i ? rgb{10, 200, 10} : rgb{200, 10, 10};
    shown[i] = still_over(ground);
    expected[i] = tiles_over(ground);
  }
  const bool stands_in = still._stands_in;
  palettes[0].set_color(colors[2], kept);
  EXPECT_FALSE(stands_in);
  EXPECT_EQ(shown[0], expected[0]);
  EXPECT_EQ(shown[1], expected[1]);
  EXPECT_NE(shown[0], shown[1]) << "the inside blends with its ground";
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

}  // namespace GLIMMERKIN_TEST_FILE
