/*
 * Holds the colour arithmetic: nvn_color keeps red, green and blue as multiples of 8, and the
 * helpers tint, mix and convert colours to text, floats or ids. Products that are floats pass
 * through truncated before they become channels again. lumen works apart from this, mapping one
 * palette id to another by a table of cases.
 */
#include "norvane/core/color.h"

#include <cstdio>

nvn_color::nvn_color(int hex, int alpha) : _a(alpha) {
  compress_color_values((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF);
}

// Integer division drops the low three bits: 255 becomes 248 and 7 becomes 0. Alpha is not touched
// and keeps its full precision.
void nvn_color::compress_color_values(int r, int g, int b) {
  _r = r / 8 * 8;
  _g = g / 8 * 8;
  _b = b / 8 * 8;
}

// A float product truncated to an int; what no int holds gives 0.
static int truncated(float v) {
  // A NaN fails both comparisons and also gives 0; casting it, or a value out of range, would be
  // undefined.
  return v > -2147483648.0f && v < 2147483648.0f ? static_cast<int>(v) : 0;
}

// Reads four factors from tint, red first and alpha last. The products are rounded down to steps
// of 8 again: 248 times 0.5 is 124, stored as 120.
nvn_color& nvn_color::operator*=(const float* tint) {
  compress_color_values(truncated(tint[0] * static_cast<float>(_r)), truncated(tint[1] * static_cast<float>(_g)),
                        truncated(tint[2] * static_cast<float>(_b)));
  _a = truncated(tint[3] * static_cast<float>(_a));
  return *this;
}

namespace nvl {
namespace color {

// One part of a channel: a letter for 10..15, otherwise the number as it stands.
static int put_part(char* out, int size, int part) {
  if (part >= 10 && part <= 15) return std::snprintf(out, size, "%c", 'A' + part - 10);
  return std::snprintf(out, size, "%d", part);
}

// Returns a static buffer that the next call overwrites, so use or copy the text first. Channels
// are expected in 0 to 255, where 248 gives F8; a larger one makes the text longer, as 300 gives
// 18C, and the buffer has room for that.
const char* rgb_to_hex(int r, int g, int b) {
  static char text[80];
  int n = std::snprintf(text, sizeof text, "#");
  for (int v : {r, g, b}) {
    n += put_part(text + n, static_cast<int>(sizeof text) - n, v / 16);
    n += put_part(text + n, static_cast<int>(sizeof text) - n, v % 16);
  }
  return text;
}

int rgba_to_hex(int* out, const nvn_color* c) {
  auto part = [](int v) { return static_cast<int>((255u * static_cast<unsigned>(v)) & 0xFFu); };
  *out = part(c->r()) << 16 | part(c->g()) << 8 | part(c->b());
  return *out;
}

// The floats keep the channels' own scale, so 248 becomes 248.0; nothing is divided down to 0 to
// 1.
__TEMPLATE_O4<float> color_to_float4(nvn_color c) {
  return {static_cast<float>(c.r()), static_cast<float>(c.g()), static_cast<float>(c.b()), static_cast<float>(c.a())};
}

__TEMPLATE_O4<float>* hex_to_float4(__TEMPLATE_O4<float>* out, int hex) {
  *out = color_to_float4(nvn_color(hex));
  return out;
}

__TEMPLATE_O4<float> hex_to_float4(int hex) { return color_to_float4(nvn_color(hex)); }

// bias is the share of a: 1 gives a, 0 gives b. It is not clamped, so values outside 0 to 1 go
// beyond the two colours. Alpha is mixed the same way.
nvn_color mix(nvn_color a, nvn_color b, float bias) {
  auto channel = [bias](int x, int y) {
    return truncated(static_cast<float>(x) * bias + static_cast<float>(y) * (1 - bias));
  };
  return nvn_color(channel(a.r(), b.r()), channel(a.g(), b.g()), channel(a.b(), b.b()), channel(a.a(), b.a()));
}

__TEMPLATE_O4<float> mix(__TEMPLATE_O4<float> a, __TEMPLATE_O4<float> b, float bias) {
  auto part = [bias](float x, float y) { return x * bias + y * (1 - bias); };
  return {part(a._x, b._x), part(a._y, b._y), part(a._z, b._z), part(a._w, b._w)};
}

__TEMPLATE_O4<float>* compress(__TEMPLATE_O4<float>* f) {
  auto level = [](float v) { return std::floor(255 * v / 8) / 31; };
  f->_x = level(f->_x);
  f->_y = level(f->_y);
  f->_z = level(f->_z);
  return f;
}

unsigned short float_to_id(float f) {
  double t = std::trunc(static_cast<double>(f));
  if (!std::isfinite(t)) return 0;
  // The remainder is taken first so that even a huge float fits a long long; the last cast then
  // wraps to 16 bits. 70000 gives 4464 and -1.5 gives 65535.
  return static_cast<unsigned short>(static_cast<long long>(std::fmod(t, 65536.0)));
}

}  // namespace color
}  // namespace nvl

// Level 1 darkens, level 2 brightens, level 3 gives pink for whatever id, and other levels return
// the id unchanged. Ids without a case also come back as they are.
nvn_color_id lumen(nvn_color_id id, int level) {
  if (level == 3) return SYS_COLOR_PINK;
  if (level == 1) {
    switch (id) {
      case 7: return nvn_color_id(8);
      case 8: return nvn_color_id(0);
      // The bright ids 9 to 14 lie 8 above their dark partners: 12 becomes 4 here, and level 2
      // turns 4 back into 12.
      case 9: case 10: case 11: case 12: case 13: case 14: return nvn_color_id(id - 8);
      case NVN_COLOR_ENTITY_WHITE: case NVN_COLOR_ENTITY_PINK_WHITE: case NVN_COLOR_WHITE: return SYS_COLOR_GRAY;
      case NVN_COLOR_ENTITY_GRAY: return SYS_COLOR_BLACK;
      case NVN_COLOR_ENTITY_RED: case NVN_COLOR_ENTITY_PINK_RED: return SYS_COLOR_DARKRED;
      case NVN_COLOR_ENTITY_GREEN: return SYS_COLOR_DARKGREEN;
      case NVN_COLOR_ENTITY_PINK_YELLOW: case NVN_COLOR_ENTITY_YELLOW: return SYS_COLOR_DARKYELLOW;
      case NVN_COLOR_ENTITY_PURPLE: return SYS_COLOR_DARKMAGENTA;
      case NVN_COLOR_ENTITY_BLUE: case NVN_COLOR_ENTITY_PINK_BLUE: return SYS_COLOR_DARKCYAN;
      default: return id;
    }
  }
  if (level == 2) {
    switch (id) {
      case 0: case 1: case 2: case 3: case 4: case 5: return nvn_color_id(id + 8);
      case 8: return SYS_COLOR_SILVER;
      case NVN_COLOR_ENTITY_GRAY: return SYS_COLOR_SILVER;
      // Entity colours turn into system colours, the pink variant sharing its plain partner's
      // result, so the entity id cannot be recovered from it.
      case NVN_COLOR_ENTITY_RED: case NVN_COLOR_ENTITY_PINK_RED: return SYS_COLOR_RED;
      case NVN_COLOR_ENTITY_GREEN: return SYS_COLOR_GREEN;
      case NVN_COLOR_ENTITY_PINK_YELLOW: case NVN_COLOR_ENTITY_YELLOW: return SYS_COLOR_YELLOW;
      case NVN_COLOR_ENTITY_PURPLE: return SYS_COLOR_MAGENTA;
      case NVN_COLOR_ENTITY_BLUE: case NVN_COLOR_ENTITY_PINK_BLUE: return SYS_COLOR_CYAN;
      default: return id;
    }
  }
  return id;
}
