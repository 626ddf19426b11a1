#pragma once
// The log-in keypad's key image for the drawing tests: every 16 x 16 cell lights its top-left pixel
// in the third colour and spells its own index (row * 10 + column) in the pixels of its second row,
// bit i at x = i, so a probe reads back which key is drawn where.
#include <vector>

#include "gui/components/keypad.h"
#include "tests/kit/pixel_kit.h"

namespace key_image {

inline void write() {
  constexpr int w = 160, h = 64;
  std::vector<unsigned char> pixels(w * h, 0);
  for (int cell = 0; cell < 40; ++cell) {
    const int x = cell % 10 * 16, y = cell / 10 * 16;
    pixels[y * w + x] = 3;
    for (int bit = 0; bit < 8; ++bit)
      if (cell & (1 << bit)) pixels[(y + 1) * w + x + bit] = 3;
  }
  pixel_kit::write_image("dialog/authenication_keys.bmp", w, h, pixels);
}

// The cell of a symbol in the image: the digits from '0', the letters ten to a row, then NEXT, OK
// and blank.
inline int cell_of(char symbol) {
  if (symbol >= '0' && symbol <= '9') return symbol - '0';
  if (symbol >= 'A' && symbol <= 'Z') return 10 + symbol - 'A';
  return symbol == keypad_key::next ? 36 : symbol == keypad_key::ok ? 37 : 38;
}

inline bool lit(int x, int y) { return !(pixel_kit::picture_pixel(x, y) == pixel_kit::black); }

// The cell drawn with its corner at (x, y), or -1 when nothing is there.
inline int cell_at(int x, int y) {
  if (!lit(x, y)) return -1;
  int cell = 0;
  for (int bit = 0; bit < 8; ++bit)
    if (lit(x + bit, y + 1)) cell |= 1 << bit;
  return cell;
}

}  // namespace key_image
