#pragma once
#include <cmath>
#include <type_traits>

#include "norvane/core/geometry.h"

// a + (b - a) * p: one step of the curve evaluations.
inline float mid_point(float a, float b, float p) { return a + (b - a) * p; }

namespace nvl {

struct math {
  // The one pseudo-random sequence of the client: every run draws the same numbers.
  static unsigned _rand_state;

  // min + the next state modulo (max - min + 1), both bounds included.
  static unsigned rand_range(unsigned min, unsigned max);

  // A pulse from 0 to 1 and back over v from 0 to 2, repeating.
  static float linear_sine(float v);
  // The game's fast sine: close to the real one on [-pi, pi].
  static float sin(float x);
  // A jump height: 0 at 0 and 1, rising fast and falling late.
  static float fast_curve(float p);

  // Wraps x into [lo, hi]; equal bounds give lo.
  static float fwrap(float x, float lo, float hi);
  static float fmod(float x, float y) { return x - trunc(x / y) * y; }
  static float trunc(float x) { return std::trunc(x); }

  // Toward zero; the integer form is the value itself.
  template <typename T>
  static T floor(T x) {
    if constexpr (std::is_floating_point_v<T>)
      return std::trunc(x);
    else
      return x;
  }
  // x + 0.5 truncated toward zero: 2.5 gives 3, -2.5 gives -2.
  template <typename T>
  static T round(T x) {
    if constexpr (std::is_floating_point_v<T>)
      return std::trunc(x + static_cast<T>(0.5));
    else
      return x < 0 ? x + 1 : x;
  }
  // How many times n divides by 10 while it is above 9.
  template <typename T>
  static int log10(T n) {
    int count = 0;
    for (; n > 9; n /= 10) ++count;
    return count;
  }

  static int dist(__TEMPLATE_O2<int> a, __TEMPLATE_O2<int> b) { return positive(a._x - b._x) + positive(a._y - b._y); }
  static int dist(int a, int b) { return positive(a - b); }
  template <typename T>
  static T positive(T i) {
    return i < 0 ? -i : i;
  }
  // Below min wraps to max, then above max to min.
  template <typename T>
  static T encircle(T* i, T min, T max) {
    if (*i < min) *i = max;
    if (*i > max) *i = min;
    return *i;
  }
  static int page_wrap(int x, int min, int max) { return x < min ? max : x > max ? min : x; }
  // The decimal digit at pos (0 the units); 0 for n <= 0 or a position past its digits.
  static int get_digit(int n, int pos);

  // e multiplied by itself up to the exponent b: 1 for b = 0, e for 0 < b <= 1, and the reciprocal
  // of e to the -b for a negative exponent (0 when that is 0).
  template <typename T>
  static T pow(T e, T b) {
    if (b == 0) return 1;
    if (b < 0) {
      T p = pow(e, static_cast<T>(-b));
      return p == 0 ? 0 : static_cast<T>(1) / p;
    }
    T result = e;
    for (T k = 1; k + 1 <= b; k = k + 1) result = result * e;
    return result;
  }
  static double sqrt(double d);
  // The series to x^49 / 49!.
  static double exp(double x);
  // How many times d is multiplied by 10 until it is a whole number.
  static int count_digits(double d);
};

}  // namespace nvl
