#pragma once

// A text value of fixed capacity (999 characters and a terminator), copied
// freely. Every + changes its left operand and returns a copy of it, so a
// chain that starts with a temporary builds the whole text there. Appends
// that do not fit are cut at the capacity.
struct smartstr {
  static constexpr int capacity = 999;

  char _buffer[1000];
  int _symbols = 0;

  smartstr() { _buffer[0] = 0; }
  smartstr(const char* s);
  smartstr(const char* p, int n);  // exactly n bytes, NULs included

  char* c_str();
  const char* c_str() const { return _buffer; }
  void clear();
  bool empty() const { return _symbols == 0; }

  smartstr operator=(const char* s);
  smartstr operator+=(const char* s);
  smartstr operator+(const char* s);
  smartstr operator+(char c);
  smartstr operator+(int i);
  smartstr operator+=(const smartstr& b);
  smartstr operator+(const smartstr& b);

  // Replaces the two-character placeholder at pos of s by t; the result is
  // cut at 259 characters.
  static char* add_this(char* s, int pos, const char* t);

 private:
  void append(const char* p, int n);
};
