/*
 * Moves an event, fills its values and text, and manages the one object it may own. Whatever
 * replaces or discards that object goes through release, while take and take_attachment hand it
 * over without releasing it. The conversions at the end hold a float within int before narrowing
 * it.
 */
#include "game/events/event.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// The member defaults apply first, so the release in the assignment finds no object.
__event::__event(__event&& o) noexcept { *this = std::move(o); }

__event& __event::operator=(__event&& o) noexcept {
  if (this == &o) return *this;
  release();
  _group = o._group;
  _id = o._id;
  _bitmask = o._bitmask;
  std::memcpy(_value, o._value, sizeof _value);
  _len = o._len;
  std::memcpy(_str, o._str, sizeof _str);
  _void = o._void;
  u = o.u;
  _serial = o._serial;
  _owned = o._owned;
  // Without this the destructor of o would release the object a second time.
  o._owned = attachment();
  o._void = nullptr;
  o.u._entity = nullptr;
  return *this;
}

void __event::set_values(const float* f, int n) {
  if (!f || n <= 0) return;
  if (n > value_count) {
    std::printf("ERROR\tevent: %d values given, the first %d are kept\n", n, value_count);
    n = value_count;
  }
  std::memcpy(_value, f, sizeof(float) * n);
  _len = n;
}

void __event::set_text(const char* text) {
  if (!text) return;
  size_t n = strnlen(text, str_size - 1);
  std::memcpy(_str, text, n);
  _str[n] = 0;
}

void attachment::drop() {
  if (_p && _release) _release(_p);
  *this = attachment();
}

void __event::own(attachment a) {
  release();
  _owned = a;
}

void* __event::take() {
  void* p = _owned._p;
  _owned = attachment();
  _void = nullptr;
  u._entity = nullptr;
  return p;
}

attachment __event::take_attachment() {
  attachment a = _owned;
  take();
  return a;
}

void __event::release() {
  _owned.drop();
  _void = nullptr;
  u._entity = nullptr;
}

int event_int(float v) {
  if (std::isnan(v)) return 0;
  // Beyond int the conversion would be undefined; such values never name anything.
  if (v >= 2147483520.0f) return 2147483520;
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(v);
}

signed char event_char(float v) { return static_cast<signed char>(event_int(v)); }

// 70000 becomes 4464 and -1 becomes 65535, the low 16 bits.
unsigned short event_color(float v) { return static_cast<unsigned short>(event_int(v)); }
