#pragma once
// The item screen's pictures at their sizes, every pixel in a colour slot, written into the current
// program folder: the background with its pieces, the row arrow and the marks.
#include <vector>

#include "tests/kit/pixel_kit.h"

namespace pixel_kit {

inline void write_item_screen_images() {
  auto plain = [](const char* path, int w, int h) {
    std::vector<unsigned char> px(static_cast<size_t>(w * h));
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i % 4 + 1);
    write_image(path, w, h, px);
  };
  plain("dialog/legs_screen.bmp", 160, 136);
  for (const char* path : {"dialog/arrow_right.bmp", "dialog/symbols/bowtie.bmp", "dialog/symbols/zav_chip.bmp",
                           "dialog/dots/dot.bmp"})
    plain(path, 8, 8);
}

}  // namespace pixel_kit
