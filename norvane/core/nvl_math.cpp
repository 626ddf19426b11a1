#include "norvane/core/nvl_math.h"

#include <limits>

namespace nvl {

unsigned math::_rand_state = 777;

unsigned math::rand_range(unsigned min, unsigned max) {
  _rand_state = _rand_state * 1664525u + 1013904223u;
  unsigned span = max - min + 1;
  // A span of 0 is the whole 32-bit range (or max just below min): every state is a result.
  return span == 0 ? min + _rand_state : min + _rand_state % span;
}

float math::linear_sine(float v) { return 0.5f * (1.0f + sin(3.1415927f * fwrap(v, 0.0f, 2.0f))); }

float math::sin(float x) {
  if (x < -3.142f)
    x += 6.283f;
  else if (x > 3.142f)
    x -= 6.283f;
  float s = x < 0 ? 1.273f * x + 0.405f * x * x : 1.273f * x - 0.405f * x * x;
  return s < 0 ? 0.225f * (s * -s - s) + s : 0.225f * (s * s - s) + s;
}

// De Casteljau over the control values 0, 1, 0.9, 0.8, 0.
float math::fast_curve(float p) {
  float c[5] = {0.0f, 1.0f, 0.9f, 0.8f, 0.0f};
  for (int n = 4; n > 0; --n)
    for (int i = 0; i < n; ++i) c[i] = mid_point(c[i], c[i + 1], p);
  return c[0];
}

float math::fwrap(float x, float lo, float hi) {
  if (lo > hi) {
    float t = lo;
    lo = hi;
    hi = t;
  }
  if (lo == hi) return lo;
  if (x < lo || x > hi) return (x >= 0 ? lo : hi) + fmod(x, hi - lo);
  return x;
}

int math::get_digit(int n, int pos) {
  if (n <= 0 || pos < 0) return 0;
  for (; pos > 0 && n > 0; --pos) n /= 10;
  return n % 10;
}

// Newton's steps from just above the root; the start point is found from the library root so
// that large values cost no more than small ones. The library root is within one of the true one,
// so a few integer steps settle the start; their count is bounded because above 2^53 (inputs
// above about 8e31) a step of one no longer moves a double, and the start stays the library's.
double math::sqrt(double d) {
  if (!(d < std::numeric_limits<double>::max())) return d;  // infinity and NaN
  constexpr int settling_steps = 3;
  double p = d > 4 ? std::floor(std::sqrt(d)) - 2 : 0;
  for (int i = 0; i < settling_steps && p > 0 && (p + 1) * (p + 1) >= d; ++i) --p;
  for (int i = 0; i < settling_steps && (p + 2) * (p + 2) < d; ++i) ++p;
  double y = p + 1;
  for (int i = 0; i < 10 && y * y != d; ++i) y = (d / y + y) / 2;
  return y;
}

double math::exp(double x) {
  double sum = 1 + x, term = x;
  for (int k = 2; k <= 49; ++k) {
    term = term * x / k;
    sum += term;
  }
  return sum;
}

int math::count_digits(double d) {
  if (d == 0 || d != d) return 0;
  int count = 0;
  for (; d != std::trunc(d); d *= 10) ++count;
  return count;
}

}  // namespace nvl
