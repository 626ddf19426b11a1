// Lines of text come from the server and the content as raw bytes: any bytes, anchor, alignment and
// crop must lay out and draw within the 40 symbols and the picture.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_video.h"
#include "game/draw/text_graphic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6 || size > 4096 || !fuzz_video_ready()) return 0;
  const int font = data[0] % 8;
  const int x = static_cast<int8_t>(data[1]) * 4, y = static_cast<int8_t>(data[2]);
  const char flags = static_cast<char>(data[3]);
  const int height = static_cast<int8_t>(data[4]);
  const int range = static_cast<int8_t>(data[5]);
  const std::string text(reinterpret_cast<const char*>(data + 6), size - 6);  // stops at the first 0 below
  const unsigned short colors[4] = {1, 2, 3, 63999};
  text_graphic t(font, 0, colors, x, y, flags, text.c_str());
  t.color_swap(range);
  t.set_color_range(7, range, range + 3);
  t.draw();
  t.draw_crop_bottom_up(0, 0, height, flags, colors);
  t.set_align_right(!t._align_right);
  t.draw(1, 1, colors);
  return 0;
}
