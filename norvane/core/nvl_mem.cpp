/*
 * Looks up quoted values in line-based text and cuts such text into fixed-size buffers, with a few
 * raw memory helpers beside them. A lookup walks the lines until one starts with the key, and that
 * line alone settles the result. The number and character getters run the same lookup and convert
 * the text it returns. Both split functions hold one buffer back for the empty text that ends
 * their list.
 */
#include "norvane/core/nvl_mem.h"

#include <cstring>

#include "norvane/core/nvl_str.h"

namespace nvl::mem {

namespace {

const char empty_text[1] = {0};

// Copies n bytes of p into dest, cut to capacity with the terminator.
void copy_cut(char* dest, int capacity, const char* p, int n) {
  // Leaves room for the terminator: capacity 8 copies at most 7 bytes. Capacity must be at least
  // 1, since 0 would turn n into -1 and then into a huge size_t.
  if (n > capacity - 1) n = capacity - 1;
  std::memcpy(dest, p, static_cast<size_t>(n));
  dest[n] = 0;
}

// Starts of the line after the one at p (or the terminator).
const char* next_line(const char* p) {
  while (*p != 0 && *p != '\n') ++p;
  // Staying on the terminator is what ends the callers' line loops.
  return *p == '\n' ? p + 1 : p;
}

bool starts_with(const char* line, const char* key, int key_length) {
  for (int i = 0; i < key_length; ++i)
    if (line[i] != key[i]) return false;  // also stops at the line's terminator
  return true;
}

}  // namespace

const char* get_attrib(char* dest, const char* text, const char* key, int capacity) {
  if (capacity < 1) return empty_text;
  int key_length = str::strlen(key);
  for (const char* line = text; *line != 0; line = next_line(line)) {
    if (!starts_with(line, key, key_length)) continue;
    const char* p = line + key_length;
    while (*p != 0 && *p != '\n' && *p != '"') ++p;
    // The search ends here even without a value; later lines with the same key are not tried.
    if (*p != '"') {
      dest[0] = 0;
      return dest;
    }
    const char* value = ++p;
    while (*p != 0 && *p != '\n' && *p != '"') ++p;
    copy_cut(dest, capacity, value, static_cast<int>(p - value));
    return dest;
  }
  return empty_text;
}

int get_int_attrib(char* dest, const char* text, const char* key, int capacity) {
  return str::strtoi(get_attrib(dest, text, key, capacity));
}

long long get_long_attrib(char* dest, const char* text, const char* key, int capacity) {
  return str::strtoll(get_attrib(dest, text, key, capacity));
}

float get_float_attrib(char* dest, const char* text, const char* key, int capacity) {
  return str::strtof(get_attrib(dest, text, key, capacity));
}

char get_char_attrib(char* dest, const char* text, const char* key, int capacity) {
  return get_attrib(dest, text, key, capacity)[0];
}

void memmove(void* dst, const void* src, unsigned long long n) { std::memmove(dst, src, static_cast<size_t>(n)); }

void swap(int* a, int* b) {
  int t = *a;
  *a = *b;
  *b = t;
}

void swap(float* a, float* b) {
  float t = *a;
  *a = *b;
  *b = t;
}

int split_simple(char** lines, int count, int capacity, const char* text) {
  if (count < 1 || capacity < 1) return 0;
  int n = 0;
  for (const char* p = text; n < count - 1;) {
    const char* end = std::strchr(p, '\n');
    // Text after the last newline is not stored or counted.
    if (end == nullptr) break;
    copy_cut(lines[n++], capacity, p, static_cast<int>(end - p));
    p = end + 1;
  }
  lines[n][0] = 0;
  return n;
}

int split_file_data(char** fields, int count, int capacity, const char* text) {
  if (count < 1 || capacity < 1) return 0;
  int n = 0;
  for (const char* line = text; *line != 0 && n < count - 1; line = next_line(line)) {
    const char* end = line;
    while (*end != 0 && *end != '\n' && *end != '\t' && !(end[0] == '/' && end[1] == '/')) ++end;
    // Nothing before the tab, comment or line end means no value. "7 // x" gives "7 " with its
    // space.
    if (end == line) continue;
    copy_cut(fields[n++], capacity, line, static_cast<int>(end - line));
  }
  fields[n][0] = 0;
  return n;
}

}  // namespace nvl::mem
