#pragma once
// The mail page's pictures as its tests write them: the page in its first colour, the cursor in its
// third (white on the page), the hint's X symbol and a blank hint font.
#include <vector>

#include "tests/kit/pixel_kit.h"

namespace pixel_kit {

inline void write_mail_images() {
  write_image("dialog/mail_screen.bmp", 160, 144, std::vector<unsigned char>(160 * 144, 1));
  write_image("dialog/arrow_right.bmp", 8, 8, std::vector<unsigned char>(64, 3));
  write_image("dialog/symbols/kb_x.bmp", 8, 8, std::vector<unsigned char>(64, 1));
  write_image("font/inst.bmp", 130, 16, std::vector<unsigned char>(130 * 16, 0));
}

}  // namespace pixel_kit
