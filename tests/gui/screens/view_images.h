#pragma once
// The pictures of the chip card, the slot machine and the puzzle as their tests write them, each
// part told apart by a pixel or two, and the probes that read those parts back from the picture.
#include <string>
#include <vector>

#include "tests/game/draw/drawing_scene.h"
#include "tests/kit/pixel_kit.h"

namespace view_images {

inline void solid(const char* path, int w, int h, unsigned char v) {
  pixel_kit::write_image(path, w, h, std::vector<unsigned char>(static_cast<size_t>(w * h), v));
}

inline bool white_at(int x, int y) { return pixel_kit::picture_pixel(x, y) == drawing::colour_of(63999); }

// The chip card: one pixel of the card in its third colour at (0, 0); each sphere's (0, 0) and
// (1, 0) in its first and second colours; each unit's words (the 32 x 8 at (28, 8)) in the card's
// fourth colour, the rest of its sheet in the third.
inline void write_chip_card_images() {
  std::vector<unsigned char> background(160 * 144, 0);
  background[0] = 3;
  pixel_kit::write_image("dialog/zav_chip_menu/special_background_mask.bmp", 160, 144, background);
  std::vector<unsigned char> unit(64 * 32, 3);
  for (int y = 8; y < 16; ++y)
    for (int x = 28; x < 60; ++x) unit[static_cast<size_t>(y * 64 + x)] = 4;
  for (const char* path : {"dialog/zav_chip_menu/gcm3_mask.bmp", "dialog/zav_chip_menu/gmol_mask.bmp"})
    pixel_kit::write_image(path, 64, 32, unit);
  std::vector<unsigned char> sphere(32 * 32, 0);
  sphere[0] = 2;
  sphere[1] = 3;
  for (const char* path : {"dialog/zav_spheres/damp.bmp", "dialog/zav_spheres/sound.bmp", "dialog/zav_spheres/heat.bmp"})
    pixel_kit::write_image(path, 32, 32, sphere);
}

// The slot machine: the front in its first colour, open over the reels (x 32 to 127,
// y 16 to 87); buttons and boxes in their second colour, bulbs in their first; each symbol a single
// pixel in its first colour at x = its number on the cell's top row; a digit font whose glyph at
// (x, y) has its top-left pixel lit and its value in the next row's first four pixels.
inline void write_machine_images() {
  std::vector<unsigned char> front(160 * 96, 2);
  for (int y = 16; y < 88; ++y)
    for (int x = 32; x < 128; ++x) front[static_cast<size_t>(y * 160 + x)] = 0;
  pixel_kit::write_image("dialog/slot_machine/background.bmp", 160, 96, front);
  for (const char* clear : {"dialog/slot_machine/banner.bmp", "dialog/slot_machine/signs.bmp",
                            "dialog/slot_machine/border.bmp", "dialog/slot_machine/num.bmp"})
    solid(clear, 1, 1, 0);
  solid("dialog/slot_machine/num_box.bmp", 24, 16, 2);
  solid("dialog/slot_machine/button.bmp", 16, 16, 2);
  solid("dialog/slot_machine/bulb.bmp", 8, 8, 1);
  std::vector<unsigned char> symbols(48 * 32, 0);
  for (int s = 0; s < 6; ++s) symbols[static_cast<size_t>((s / 3) * 16 * 48 + (s % 3) * 16 + s)] = 2;
  pixel_kit::write_image("dialog/slot_machine/symbols.bmp", 48, 32, symbols);
  std::vector<unsigned char> digits(78 * 24, 0);
  for (int d = 0; d < 10; ++d) {
    const int x = d == 9 ? 70 : d * 8;
    digits[static_cast<size_t>(16 * 78 + x)] = 4;
    for (int bit = 0; bit < 4; ++bit)
      if (d & (1 << bit)) digits[static_cast<size_t>(17 * 78 + x + bit)] = 4;
  }
  pixel_kit::write_image("font/arcade.bmp", 78, 24, digits);
  pixel_kit::write_image("dialog/arrow_right_i.bmp", 8, 8, std::vector<unsigned char>(64, 4));
}

// The digits a display shows from x 136, a blank cell as a space.
inline std::string display(int y) {
  std::string shown;
  for (int x = 136; x + 8 <= 160; x += 8) {
    if (!white_at(x, y)) {
      shown += ' ';
      continue;
    }
    int d = 0;
    for (int bit = 0; bit < 4; ++bit)
      if (white_at(x + bit, y + 1)) d |= 1 << bit;
    shown += static_cast<char>('0' + d);
  }
  return shown.substr(0, shown.find_last_not_of(' ') + 1);
}

// The symbol whose pixel lies on the row at y of a reel's column, or -1; at rest row r is at 16 + 16r.
inline int symbol_on(int reel, int y) {
  const int x = 40 + 32 * reel;
  for (int s = 0; s < 6; ++s)
    if (!white_at(x + s, y)) return s;
  return -1;
}
inline int symbol_at(int reel, int row) { return symbol_on(reel, 16 + 16 * row); }

// The puzzle: tile k marked by a pixel in the puzzle's second colour at (2 + k, 2) and one in its
// first at (12, 12); a clear piece mask but for its outline; a clear background and bar.
inline void write_puzzle_images() {
  std::vector<unsigned char> picture(96 * 96, 0);
  for (int k = 0; k < 16; ++k) {
    const int x = 24 * (k % 4), y = 24 * (k / 4);
    picture[static_cast<size_t>((y + 2) * 96 + x + 2 + k)] = 2;
    picture[static_cast<size_t>((y + 12) * 96 + x + 12)] = 1;
  }
  pixel_kit::write_image("dialog/puzzle/invasion_puzzle.bmp", 96, 96, picture);
  std::vector<unsigned char> mask(24 * 24, 0);
  for (int i = 0; i < 24; ++i) mask[static_cast<size_t>(i)] = mask[static_cast<size_t>(23 * 24 + i)] = 1;
  pixel_kit::write_image("menu/puzzle/piece_mask.bmp", 24, 24, mask);
  for (const char* clear : {"dialog/puzzle/background.bmp", "dialog/puzzle/interface.bmp"}) solid(clear, 1, 1, 0);
}

// The tile drawn on the square whose corner is (x, y), or -1.
inline int tile_at(int x, int y) {
  for (int k = 0; k < 16; ++k)
    if (pixel_kit::picture_pixel(x + 2 + k, y + 2) == drawing::colour_of(32927)) return k;
  return -1;
}

}  // namespace view_images
