// Colour ids, palette ids, swap levels and float colour ids as they come from the server and content:
// every lookup and step must stay inside the charts.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "norvane/core/color.h"
#include "norvane/core/palette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static nvn_palette chart(false);
  for (; size >= 8; data += 8, size -= 8) {
    int32_t value;
    std::memcpy(&value, data + 4, 4);
    int id = data[1] | data[2] << 8 | data[3] << 16;
    nvn_palette& p = data[0] & 0x80 ? palettes[data[0] % 3] : chart;
    switch (data[0] & 7) {
      case 0: p.set_color(id, p.get_color(value)); break;
      case 1: set_palette(&p, value); break;
      case 2: {
        float level;
        std::memcpy(&level, &value, 4);
        p.world_color_swap(level);
        break;
      }
      case 3: p.set_color(lumen(nvn_color_id(id & 0xFFFF), value), p.get_color(id)); break;
      case 4: {
        float f;
        std::memcpy(&f, &value, 4);
        unsigned short ids[1];
        nvl::color::copy_n(ids, &f, 1);
        p.set_color(ids[0], value);
        break;
      }
      case 5: p.darken_interior_colors(); break;
      case 6: p.set_color(value, nvl::color::mix(p.get_color(id), p.get_color(value), static_cast<float>(data[1]) / 255));
        break;
      default: p.set_color(id, nvn_color(value, data[1])); break;
    }
  }
  return 0;
}
