#pragma once
#include <cmath>
#include <type_traits>

#include "norvane/core/geometry.h"
#include "norvane/core/nvn_color_id.h"

// A colour value. Built from a 0xRRGGBB code it keeps 5 bits a channel (multiples of 8);
// built from four channels it keeps them exactly. Nothing checks ranges.
struct nvn_color {
  int _b = 0, _g = 0, _r = 0, _a = 0;

  nvn_color() = default;
  nvn_color(int hex) : nvn_color(hex, 255) {}
  nvn_color(int hex, int alpha);
  nvn_color(int r, int g, int b, int a) : _b(b), _g(g), _r(r), _a(a) {}

  // Each channel rounded down to a multiple of 8, toward zero for negatives.
  void compress_color_values(int r, int g, int b);
  nvn_color& set_alpha(int a) {
    _a = a;
    return *this;
  }
  int r() const { return _r; }
  int g() const { return _g; }
  int b() const { return _b; }
  int a() const { return _a; }
  bool operator==(const nvn_color&) const = default;
  nvn_color& operator=(const int& hex) { return *this = nvn_color(hex); }
  // Tints r, g, b, a by four factors; the colour channels are rounded to multiples of 8, alpha is not.
  nvn_color& operator*=(const float* tint);
};

namespace nvl {
namespace color {

// "#" and two parts a channel, v / 16 and v % 16: 10..15 as A..F, anything else as its decimal
// number. The text lives in one buffer that the next call overwrites.
const char* rgb_to_hex(int r, int g, int b);
int rgba_to_hex(int* out, const nvn_color* c);
__TEMPLATE_O4<float>* hex_to_float4(__TEMPLATE_O4<float>* out, int hex);
__TEMPLATE_O4<float> hex_to_float4(int hex);
__TEMPLATE_O4<float> color_to_float4(nvn_color c);
// a * bias + b * (1 - bias) on every channel, alpha included, truncated and not rounded to 8.
nvn_color mix(nvn_color a, nvn_color b, float bias);
__TEMPLATE_O4<float> mix(__TEMPLATE_O4<float> a, __TEMPLATE_O4<float> b, float bias);
// Puts x, y and z (0..1) on the 32 levels a colour code keeps; w stays.
__TEMPLATE_O4<float>* compress(__TEMPLATE_O4<float>* f);

template <typename T>
T* rgba_to_array(T* a, nvn_color c) {
  a[0] = static_cast<T>(c.r());
  a[1] = static_cast<T>(c.g());
  a[2] = static_cast<T>(c.b());
  a[3] = static_cast<T>(c.a());
  return a;
}

// A float truncated toward zero with its low 16 bits kept; what no integer holds gives 0.
unsigned short float_to_id(float f);

// Copies colour-id arrays and their float forms, converting each element.
template <typename T, typename U>
T* copy_n(T* dst, U* src, int n) {
  for (int i = 0; i < n; ++i) {
    if constexpr (std::is_floating_point_v<std::remove_const_t<U>> && std::is_integral_v<T>)
      dst[i] = static_cast<T>(float_to_id(src[i]));
    else
      dst[i] = static_cast<T>(src[i]);
  }
  return dst;
}

template <typename T>
T* us4_to_a(T* dst, __TEMPLATE_O4<T> q) {
  dst[0] = q._x;
  dst[1] = q._y;
  dst[2] = q._z;
  dst[3] = q._w;
  return dst;
}

}  // namespace color
}  // namespace nvl

// The light variant of a colour id: level 1 dark, 2 bright, 3 always pink; other levels keep the id.
nvn_color_id lumen(nvn_color_id id, int level);
