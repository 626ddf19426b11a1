#pragma once
// A headless picture with its own program folder for the drawable tests: images are written by
// each test, drawn, and read back from the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/globals.h"
#include "norvane/core/palette.h"
#include "tests/kit/pixel_kit.h"
#include "tests/platform/program_folder.h"
#include "platform/video.h"

namespace drawing {

using pixel_kit::rgb;

// Colour ids of chart 0 that read back as distinct colours.
constexpr unsigned short red_id = 62400, green_id = 1560, blue_id = 39, white_id = 63999;

inline rgb colour_of(unsigned short id, int chart = 0) {
  const nvn_color c = palettes[chart].get_color(id);
  return {c.r(), c.g(), c.b()};
}

// Every lit pixel of a surface, as (x, y).
inline std::vector<std::pair<int, int>> lit_pixels(SDL_Surface* s) {
  std::vector<std::pair<int, int>> lit;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (!(pixel_kit::pixel(s, x, y) == pixel_kit::black)) lit.emplace_back(x, y);
  return lit;
}

// The bounding box of the picture's lit pixels, as x, y, w, h; all 0 when nothing is lit.
inline __nvn_rect<int> lit_box() {
  const auto lit = lit_pixels(video::_color_surface);
  if (lit.empty()) return {0, 0, 0, 0};
  int x0 = lit[0].first, y0 = lit[0].second, x1 = x0, y1 = y0;
  for (auto [x, y] : lit) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

class scene : public ::testing::Test {
 protected:
  program_folder folder;
  pixel_kit::video_session session{1};

  void SetUp() override {
    ASSERT_TRUE(session.ok);
    for (SDL_Surface* s : {video::_color_surface, video::_post_fx_color_surface, video::_post_fx_mask_surface})
      pixel_kit::fill(s, pixel_kit::black);
  }
  void TearDown() override { cache = _cache_(); }

  static rgb at(int x, int y) { return pixel_kit::picture_pixel(x, y); }
};

}  // namespace drawing
