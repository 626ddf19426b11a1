#pragma once

#include <type_traits>

// A number 0..65,023 in two bytes of base 254, as the wire and the map file
// carry it: _c[0] = n mod 254 (never 254 or 255), _c[1] = n div 254. A larger
// number loses its high digit above 8 bits.
struct c2val {
  unsigned char _c[2] = {0, 0};

  c2val() = default;
  c2val(unsigned short n);
  // The two stored bytes as read from a message or map, low digit first.
  c2val(char lo, char hi);
  c2val(unsigned char lo, unsigned char hi);
  c2val& operator=(int n);  // n taken as 16 bits
  void set(unsigned short n);
  unsigned first() const { return _c[0]; }
  unsigned second() const { return _c[1]; }
  int get_value() const { return _c[1] * 254 + _c[0]; }
};

// A number 0..4,228,055,551 in four bytes: _c[0] = n mod 65,023 and
// _c[1] = n div 65,023, each a c2val, low part first.
struct c2val_p {
  c2val _c[2];

  static constexpr unsigned max_value = 4228055551u;

  c2val_p() = default;
  c2val_p(long long n);
  // Four stored bytes, low part first. A template so that a literal 0 picks
  // the number form rather than a null pointer.
  template <class C>
    requires(std::is_same_v<C, char> || std::is_same_v<C, unsigned char>)
  explicit c2val_p(const C* bytes)
      : _c{c2val(bytes[0], bytes[1]), c2val(bytes[2], bytes[3])} {}
  void set(long long n);
  unsigned get_value() const;
};

static_assert(sizeof(c2val) == 2 && sizeof(c2val_p) == 4);
