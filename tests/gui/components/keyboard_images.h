#pragma once
// The on-screen keyboard's pictures for the headless picture. Each marks its parts with colour
// slot 2 where no glyph of the code font reaches: the selector's plain form at (7, 7), its SHIFT
// form at (14, 7), its right part at (15, 15); the SHIFT key's lower case at (0, 0) and upper case
// at (1, 8). The END and SPACE keys are blank.
#include <vector>

#include "tests/kit/pixel_kit.h"

namespace toolkit {

inline void write_keyboard_images() {
  std::vector<unsigned char> selector(16 * 16, 0);
  selector[7 * 16 + 7] = selector[7 * 16 + 14] = selector[15 * 16 + 15] = 3;
  pixel_kit::write_image("font/keyboard_selector.bmp", 16, 16, selector);
  std::vector<unsigned char> shift(32 * 16, 0);
  shift[0] = shift[8 * 32 + 1] = 3;
  pixel_kit::write_image("font/shift.bmp", 32, 16, shift);
  for (const char* key : {"font/end.bmp", "font/special.bmp"})
    pixel_kit::write_image(key, 8, 8, std::vector<unsigned char>(64, 0));
}

}  // namespace toolkit
