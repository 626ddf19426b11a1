#pragma once
// The images the interface's boxes draw, written into the current program folder: a font sheet of
// mixed pixels, the three frame styles, the page indicator, the loading screen's fill, the chat
// log's font and symbol, the list and confirm box arrows and the match menu's left arrow, and the on-screen keyboard's keys and
// selector.
#include <vector>

#include "gui/dialog_rect.h"
#include "tests/kit/pixel_kit.h"

namespace pixel_kit {

// A 24 x 24 frame style whose nine squares can be told apart: corners in slot 0, edges in slot 1,
// the inside in slot 2.
inline std::vector<unsigned char> nine_slice_image() {
  std::vector<unsigned char> pixels(24 * 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const bool edge_x = x < 8 || x >= 16, edge_y = y < 8 || y >= 16;
      pixels[y * 24 + x] = edge_x && edge_y ? 1 : (edge_x || edge_y ? 2 : 3);
    }
  return pixels;
}

inline void write_box_images() {
  std::vector<unsigned char> font(248 * 144);
  for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<unsigned char>((i / 3) % 2 ? 4 : 0);
  write_image("font/standard.bmp", 248, 144, font);
  std::vector<unsigned char> style(24 * 24);
  for (size_t i = 0; i < style.size(); ++i) style[i] = static_cast<unsigned char>(i % 5);
  for (const char* path : dialog_rect::style_texture) write_image(path, 24, 24, style);
  write_image("dialog/dialog_indicator.bmp", 8, 8, std::vector<unsigned char>(64, 4));
  write_image("pixels.bmp", 1, 1, {1});
  // The chat log's font and its new-line symbol.
  std::vector<unsigned char> chat(192 * 96);
  for (size_t i = 0; i < chat.size(); ++i) chat[i] = static_cast<unsigned char>((i / 2) % 2 ? 4 : 0);
  write_image("font/chat.bmp", 192, 96, chat);
  write_image("dialog/symbols/chat_notification.bmp", 8, 8, std::vector<unsigned char>(64, 4));
  write_image("dialog/arrow_right_i.bmp", 8, 8, std::vector<unsigned char>(64, 4));
  write_image("dialog/arrow_left_i.bmp", 8, 8, std::vector<unsigned char>(64, 4));
  write_image("dialog/arrow_right_o.bmp", 8, 8, std::vector<unsigned char>(64, 3));
  for (const char* key : {"font/end.bmp", "font/special.bmp"})
    write_image(key, 8, 8, std::vector<unsigned char>(64, 2));
  write_image("font/shift.bmp", 32, 16, std::vector<unsigned char>(32 * 16, 3));
  write_image("font/keyboard_selector.bmp", 16, 16, std::vector<unsigned char>(16 * 16, 4));
}

}  // namespace pixel_kit
