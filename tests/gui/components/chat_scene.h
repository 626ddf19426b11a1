#pragma once
// A picture with a font-4 sheet whose glyphs spell their own code: a glyph's top-left pixel is lit,
// its second row holds bits 0 to 5 of the code and its third row bits 6 and 7.
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/globals.h"
#include "tests/game/draw/drawing_scene.h"

namespace chat {

inline const unsigned short dialog_colors[4] = {0, 31145, 50752, 63999};
constexpr int cell_w = 6;

inline void write_chat_font() {
  constexpr int w = 32 * 6, h = 8 * 12;
  std::vector<unsigned char> pixels(w * h, 0);
  for (int c = 1; c < 256; ++c) {
    const int x = (c % 32) * 6, y = (c / 32) * 12;
    pixels[y * w + x] = 4;
    for (int bit = 0; bit < 8; ++bit)
      if (c & (1 << bit)) pixels[(y + 1 + bit / 6) * w + x + bit % 6] = 4;
  }
  pixel_kit::write_image("font/chat.bmp", w, h, pixels);
}

// The glyph code at (x, y) of the picture, 0 when nothing is lit there.
inline int glyph_at(int x, int y) {
  const drawing::rgb ink = pixel_kit::picture_pixel(x, y);
  if (ink == pixel_kit::black) return 0;
  int code = 0;
  for (int bit = 0; bit < 8; ++bit)
    if (pixel_kit::picture_pixel(x + bit % 6, y + 1 + bit / 6) == ink) code |= 1 << bit;
  return code;
}

// A chat row from (x, y), up to the first empty cell.
inline std::string row_at(int x, int y) {
  std::string text;
  for (; x + cell_w <= 160; x += cell_w) {
    const int code = glyph_at(x, y);
    if (!code) break;
    text += static_cast<char>(code);
  }
  return text;
}

class scene : public drawing::scene {
 protected:
  void SetUp() override {
    drawing::scene::SetUp();
    __FONT_CHAT();
    __FONT_NORMAL();
    write_chat_font();
    pixel_kit::write_image("dialog/symbols/chat_notification.bmp", 8, 8, std::vector<unsigned char>(64, 4));
    std::copy(dialog_colors, dialog_colors + 4, cache._dialog_color);
  }

  static int glyph_at(int x, int y) { return chat::glyph_at(x, y); }
  static std::string row_at(int x, int y) { return chat::row_at(x, y); }
};

}  // namespace chat
