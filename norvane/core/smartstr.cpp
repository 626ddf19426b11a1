/*
 * Builds bounded text in a fixed buffer. The constructors here and the + and += operators end in
 * append, which cuts the input to the room left and rewrites the terminator; plain C strings are
 * measured by fitting_length first. add_this stands apart and edits a caller's char array.
 */
#include "norvane/core/smartstr.h"

#include <cstring>

#include "norvane/core/nvl_str.h"

namespace {

// Length of s up to the capacity, reading no further. A null text (a
// refused copy) is absent, so it adds nothing.
int fitting_length(const char* s) {
  int n = 0;
  if (s == nullptr) return 0;
  while (n < smartstr::capacity && s[n] != 0) ++n;
  return n;
}

}  // namespace

smartstr::smartstr(const char* s) : smartstr() { append(s, fitting_length(s)); }

smartstr::smartstr(const char* p, int n) : smartstr() { append(p, n); }

void smartstr::append(const char* p, int n) {
  // A count outside 0..999 is taken as a full buffer before it serves as an index, so nothing more
  // is added.
  if (_symbols < 0 || _symbols > capacity) _symbols = capacity;
  if (n < 0 || p == nullptr) n = 0;
  // With 990 symbols held and 20 offered, 9 are copied; index 999 stays free for the terminator.
  if (n > capacity - _symbols) n = capacity - _symbols;
  // p may point into this same buffer, as when a string is added to itself, hence memmove.
  if (n > 0) std::memmove(_buffer + _symbols, p, static_cast<size_t>(n));
  _symbols += n;
  _buffer[_symbols] = 0;
}

char* smartstr::c_str() {
  if (_symbols < 0 || _symbols > capacity) _symbols = capacity;
  _buffer[_symbols] = 0;
  return _buffer;
}

void smartstr::clear() {
  _symbols = 0;
  _buffer[0] = 0;
}

smartstr smartstr::operator=(const char* s) {
  // s may point into this string's own buffer: copy before clearing.
  smartstr copy(s);
  *this = copy;
  return *this;
}

smartstr smartstr::operator+=(const char* s) {
  append(s, fitting_length(s));
  return *this;
}

smartstr smartstr::operator+(const char* s) { return *this += s; }

smartstr smartstr::operator+(char c) {
  append(&c, 1);
  return *this;
}

smartstr smartstr::operator+(int i) { return *this += nvl::str::itostr(i); }

smartstr smartstr::operator+=(const smartstr& b) {
  int n = b._symbols < 0 || b._symbols > capacity ? capacity : b._symbols;
  append(b._buffer, n);
  return *this;
}

smartstr smartstr::operator+(const smartstr& b) { return *this += b; }

char* smartstr::add_this(char* s, int pos, const char* t) {
  constexpr int work_capacity = 259;
  char work[work_capacity + 1];
  int len = static_cast<int>(std::strlen(s));
  if (pos < 0) pos = 0;
  if (pos > len) pos = len;
  // The tail starts after the placeholder or at the end of s: for length 5, pos 1 resumes at 3 and
  // pos 4 at 5.
  int tail = pos + 2 < len ? pos + 2 : len;
  int n = 0;
  auto put = [&](const char* p, int count) {
    if (count > work_capacity - n) count = work_capacity - n;
    std::memcpy(work + n, p, static_cast<size_t>(count));
    n += count;
  };
  put(s, pos);
  put(t, static_cast<int>(std::strlen(t)));
  put(s + tail, len - tail);
  work[n] = 0;
  // s is written only once work is complete, so t may lie inside s. The array behind s must have
  // room for the longer result, at most 260 bytes.
  std::memcpy(s, work, static_cast<size_t>(n) + 1);
  return s;
}
