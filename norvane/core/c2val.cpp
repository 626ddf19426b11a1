/*
 * Packs numbers into base 254 digits and back, two bytes for a c2val and four for a c2val_p, which
 * splits its number into two c2val parts.
 */
#include "norvane/core/c2val.h"

c2val::c2val(unsigned short n) { set(n); }

c2val::c2val(char lo, char hi) : _c{static_cast<unsigned char>(lo), static_cast<unsigned char>(hi)} {}

c2val::c2val(unsigned char lo, unsigned char hi) : _c{lo, hi} {}

c2val& c2val::operator=(int n) {
  set(static_cast<unsigned short>(n));
  return *this;
}

void c2val::set(unsigned short n) {
  // 1000 becomes 238 and 3, since 3 * 254 + 238 = 1000.
  _c[0] = static_cast<unsigned char>(n % 254);
  _c[1] = static_cast<unsigned char>(n / 254);
}

c2val_p::c2val_p(long long n) { set(n); }

void c2val_p::set(long long n) {
  // Unsigned arithmetic keeps negative and oversized inputs defined; they
  // simply do not decode to the same number.
  unsigned long long u = static_cast<unsigned long long>(n);
  // 100000 splits into 34977 and 1, stored as the bytes 179, 137, 1, 0.
  _c[0].set(static_cast<unsigned short>(u % 65023));
  _c[1].set(static_cast<unsigned short>(u / 65023));
}

unsigned c2val_p::get_value() const {
  // Unsigned because the largest results exceed a signed int.
  return static_cast<unsigned>(_c[1].get_value()) * 65023u + static_cast<unsigned>(_c[0].get_value());
}
