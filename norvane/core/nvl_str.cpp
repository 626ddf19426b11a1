/*
 * Edits, compares and converts NUL-terminated byte strings without a locale. Integer and decimal
 * output runs through write_unsigned, with write_signed adding the sign, and both return the end
 * of the text so that callers can append to it. The integer readers accumulate in unsigned types,
 * where overflow wraps instead of being undefined. Comparisons that ignore case rest on the ASCII
 * to_lower. replace removes the pattern itself and leaves placing the new text, with its length
 * limit, to insert.
 */
#include "norvane/core/nvl_str.h"

#include <cstring>

bool isdigit(char c) { return c >= '0' && c <= '9'; }

namespace nvl::str {

namespace {

constexpr int work_size = max_text + 1;

// Length of s, but never more than limit (it does not read past limit).
int bounded_length(const char* s, int limit) {
  // The limit is tested before the byte is read.
  int n = 0;
  while (n < limit && s[n] != 0) ++n;
  return n;
}

// Plain char may be signed; without this, bytes above 127 could sort below the ASCII letters.
unsigned char byte(char c) { return static_cast<unsigned char>(c); }

// Writes the decimal text of a magnitude, most significant digit first.
char* write_unsigned(char* buf, unsigned long long v) {
  // 20 digits hold the largest 64-bit value, 18446744073709551615.
  char digits[20];
  int n = 0;
  // Runs at least once, so 0 gives "0". Digits come out lowest first (305 as 5, 0, 3) and are
  // reversed below.
  do {
    digits[n++] = digit_to_char(static_cast<int>(v % 10));
    v /= 10;
  } while (v != 0);
  for (int i = 0; i < n; ++i) buf[i] = digits[n - 1 - i];
  buf[n] = 0;
  return buf + n;
}

char* write_signed(char* buf, long long v) {
  unsigned long long magnitude = static_cast<unsigned long long>(v);
  if (v < 0) {
    *buf++ = '-';
    // Negating in unsigned arithmetic also works for LLONG_MIN, whose magnitude does not fit a
    // long long.
    magnitude = 0 - magnitude;
  }
  return write_unsigned(buf, magnitude);
}

// Reads the run of digits at p in wrapping unsigned arithmetic and leaves p
// after it.
template <class U>
U read_digits(const char*& p) {
  U value = 0;
  // "12ab" gives 12 with p on the 'a'; without digits the value is 0 and p stays put.
  for (; isdigit(*p); ++p) value = value * 10 + static_cast<U>(*p - '0');
  return value;
}

}  // namespace

int strlen(const char* s) {
  int n = 0;
  while (s[n] != 0) ++n;
  return n;
}

char* strcpy(char* dst, const char* src) {
  // Counting one past max_text tells a text of exactly 65535 characters from a longer one.
  int n = bounded_length(src, max_text + 1);
  if (n > max_text) return nullptr;
  memcpy(dst, src, static_cast<unsigned long long>(n) + 1);
  return dst;
}

char* strapp(char* dst, const char* src) {
  char* end = dst + strlen(dst);
  // The terminator is copied as well. src must not be dst itself: its terminator would be
  // overwritten before it is reached.
  while ((*end++ = *src++) != 0) {
  }
  return dst;
}

char* strapp(char* dst, char c) {
  int n = strlen(dst);
  dst[n] = c;
  dst[n + 1] = 0;
  return dst;
}

void* memcpy(void* dst, const void* src, unsigned long long n) {
  auto* d = static_cast<unsigned char*>(dst);
  const auto* s = static_cast<const unsigned char*>(src);
  // With dst one byte above src, this spreads the first byte over the whole area.
  for (unsigned long long i = 0; i < n; ++i) d[i] = s[i];
  return dst;
}

int strcmp(const char* a, const char* b) {
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  return byte(*a) - byte(*b);
}

int strcmp_range(const char* a, const char* b, int begin, int end) {
  // No terminator is looked for, so both texts must be readable up to end. An empty range counts
  // as equal.
  for (int i = begin; i < end; ++i)
    if (a[i] != b[i]) return 1;
  return 0;
}

int strcmp_range2(const char* a, const char* b, int begin, int end) {
  for (int i = begin; i < end; ++i)
    if (a[i] != b[i - begin]) return 1;
  return 0;
}

int custom_strncasecmp(const char* a, const char* b, int n) {
  for (int i = 0; i < n; ++i) {
    // The text that ends first sorts lower; two that end together give 0.
    if (a[i] == 0 || b[i] == 0) return byte(a[i]) - byte(b[i]);
    char la = to_lower(a[i]);
    char lb = to_lower(b[i]);
    if (la != lb) return byte(la) - byte(lb);
  }
  return 0;
}

const char* strcasestr(const char* haystack, const char* needle) {
  int n = strlen(needle);
  for (const char* p = haystack;; ++p) {
    int i = 0;
    while (i < n && p[i] != 0 && to_lower(p[i]) == to_lower(needle[i])) ++i;
    // Tested before the end of haystack, so an empty needle matches even an empty text.
    if (i == n) return p;
    if (*p == 0) return nullptr;
  }
}

char* strcasestr(char* haystack, const char* needle) {
  return const_cast<char*>(strcasestr(static_cast<const char*>(haystack), needle));
}

int find(const char* s, const char* f) {
  const char* hit = std::strstr(s, f);
  return hit == nullptr ? 0 : static_cast<int>(hit - s);
}

int get_display_length(const char* s) {
  int count = 0;
  for (int i = 0; s[i] != 0;) {
    unsigned char lead = byte(s[i]);
    // Byte 0xC3 masked with 0xE0 is 0xC0, a two-byte lead. A continuation byte such as 0x80 fits
    // no pattern and gives 0.
    int width = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (width == 0) break;
    ++count;
    // Steps byte by byte so that a character cut short cannot carry i past the terminator.
    for (int k = 0; k < width && s[i] != 0; ++k) ++i;
  }
  return count;
}

char* insert(char* s, const char* t, int pos) {
  static char work[work_size];
  int len = bounded_length(s, max_text);
  if (pos < 0) pos = 0;
  if (pos > len) pos = len;
  // The inserted text gets the space before the tail does: at pos 65530 a 10-character t is cut to
  // 5 and the tail is dropped.
  int tlen = bounded_length(t, max_text - pos);
  int rest = len - pos;
  if (rest > max_text - pos - tlen) rest = max_text - pos - tlen;
  // Building in the work copy keeps s unchanged until the result is complete, so t may point into
  // s.
  std::memcpy(work, s, static_cast<size_t>(pos));
  std::memcpy(work + pos, t, static_cast<size_t>(tlen));
  std::memcpy(work + pos + tlen, s + pos, static_cast<size_t>(rest));
  int total = pos + tlen + rest;
  work[total] = 0;
  std::memcpy(s, work, static_cast<size_t>(total) + 1);
  return s;
}

char* remove_char_at(char* s, int i) {
  int len = strlen(s);
  if (i < 0 || i >= len) return s;
  // len - i bytes include the terminator: for "abcd" and i = 1, "cd" and its 0 move down.
  std::memmove(s + i, s + i + 1, static_cast<size_t>(len - i));
  return s;
}

char* remove_char(char* s, char c) {
  char* out = s;
  for (const char* in = s; *in != 0; ++in)
    if (*in != c) *out++ = *in;
  *out = 0;
  return s;
}

char* cut_to_first(char* s, char c) {
  const char* hit = std::strchr(s, c);
  if (hit == nullptr) {
    s[0] = 0;
    return s;
  }
  // c itself stays: "a=b" cut at '=' gives "=b".
  std::memmove(s, hit, std::strlen(hit) + 1);
  return s;
}

char* strprepend(char* dst, const char* src) {
  size_t n = std::strlen(src);
  // The old text moves up with its terminator first; src is then laid in front without one.
  std::memmove(dst + n, dst, std::strlen(dst) + 1);
  std::memmove(dst, src, n);
  return dst;
}

int replace(char* s, const char* pattern, const char* replacement) {
  int plen = strlen(pattern);
  if (plen == 0) return 0;
  int len = strlen(s);
  for (int j = 0; j + plen <= len; ++j) {
    if (strcmp_range2(s, pattern, j, j + plen) != 0) continue;
    // Closes the gap, terminator included, so insert sees the text without the pattern. "a-b-c"
    // with "-" and "+" becomes "a+b-c".
    std::memmove(s + j, s + j + plen, static_cast<size_t>(len - j - plen) + 1);
    insert(s, replacement, j);
    return 1;
  }
  return 0;
}

char* replaceWordWithX(char* s, const char* word) {
  int n = strlen(word);
  if (n == 0) return s;
  // The first character survives, so the search resumes behind it: "Foo foo" becomes "F** f**". A
  // one-character word masks nothing.
  for (char* hit = strcasestr(s, word); hit != nullptr; hit = strcasestr(hit + 1, word))
    for (int i = 1; i < n; ++i) hit[i] = '*';
  return s;
}

std::unique_ptr<char[]> strcpy_plus(const char* a, const char* b) {
  size_t na = std::strlen(a);
  size_t nb = std::strlen(b);
  auto out = std::make_unique<char[]>(na + nb + 1);
  std::memcpy(out.get(), a, na);
  std::memcpy(out.get() + na, b, nb + 1);
  return out;
}

// Bytes outside the ASCII letters pass unchanged, which keeps UTF-8 sequences intact.
char to_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char to_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

char* to_upper(char* dst, const char* src) {
  int i = 0;
  for (; src[i] != 0; ++i) dst[i] = to_upper(src[i]);
  dst[i] = 0;
  return dst;
}

char* to_upper(const char* src) {
  static char buf[32];
  int i = 0;
  for (; i < 31 && src[i] != 0; ++i) buf[i] = to_upper(src[i]);
  buf[i] = 0;
  return buf;
}

char* to_lower(char* s) {
  for (char* p = s; *p != 0; ++p) *p = to_lower(*p);
  return s;
}

char* to_lower(char* dst, const char* src) {
  int i = 0;
  for (; src[i] != 0; ++i) dst[i] = to_lower(src[i]);
  dst[i] = 0;
  return dst;
}

char digit_to_char(int d) { return static_cast<char>('0' + d); }
int char_to_digit(char c) { return isdigit(c) ? c - '0' : 0; }

int contains_non_numerical(const char* s) {
  for (; *s != 0; ++s)
    if (!isdigit(*s)) return 1;
  return 0;
}

char* itostr(char* buf, int i) {
  write_signed(buf, i);
  return buf;
}

char* itostr(int i) {
  // "-2147483648" takes 11 characters and the terminator.
  static char buf[12];
  return itostr(buf, i);
}

char* lltostr(char* buf, long long v) {
  write_signed(buf, v);
  return buf;
}

char* lltostr(long long v) {
  static char buf[21];
  return lltostr(buf, v);
}

char* net_appi(int i) {
  static char buf[20];
  char* end = write_signed(buf, i);
  // The space replaces the terminator, so 42 becomes "42 ".
  end[0] = ' ';
  end[1] = 0;
  return buf;
}

// Half a unit of the last written digit, by precision.
const double rounders[11] = {0.5,       0.05,       0.005,       0.0005,       0.00005,      0.000005,
                             0.0000005, 0.00000005, 0.000000005, 0.0000000005, 0.00000000005};

// The longest result is a sign, 20 digits, a point, 10 decimals and the terminator, 33 bytes in
// all.
char* ftostr(char* buf, double f, int precision) {
  char* p = buf;
  if (precision > 10) precision = 10;
  if (f < 0) {
    *p++ = '-';
    f = -f;
  }
  if (precision < 0) {
    // Fewer decimals as the value grows: 12.5 gives "12.5000". This has to be settled before
    // precision indexes rounders.
    precision = f < 1 ? 6 : f < 10 ? 5 : f < 100 ? 4 : f < 1000 ? 3 : f < 10000 ? 2 : f < 100000 ? 1 : 0;
  }
  // Rounding before the split lets a carry reach the integer part: 0.96 with precision 1 becomes
  // 1.01 and prints "1.0". Precision 0 truncates, so 2.7 gives "2".
  if (precision > 0) f += rounders[precision];
  // Out of range (and NaN) has no integer part to truncate to: pin it.
  constexpr double limit = 18446744073709551615.0;
  unsigned long long whole = f < limit ? static_cast<unsigned long long>(f) : 18446744073709551615ull;
  double fraction = f < limit ? f - static_cast<double>(whole) : 0;
  p = write_unsigned(p, whole);
  if (precision > 0) {
    *p++ = '.';
    for (int k = 0; k < precision; ++k) {
      fraction *= 10;
      int d = static_cast<int>(fraction);
      if (d > 9) d = 9;
      fraction -= d;
      *p++ = digit_to_char(d);
    }
  }
  *p = 0;
  return buf;
}

int strtoi(const char* s) {
  unsigned value = 0;
  // "12-3" reads as 123; only a '-' at the very start sets the sign.
  for (const char* p = s; isdigit(*p) || *p == '-'; ++p)
    if (*p != '-') value = value * 10 + static_cast<unsigned>(*p - '0');
  if (*s == '-') value = 0 - value;
  return static_cast<int>(value);
}

long long strtoll(const char* s) {
  // Unlike strtoi, a later '-' ends the number: "12-3" gives 12.
  const char* p = *s == '-' ? s + 1 : s;
  unsigned long long value = read_digits<unsigned long long>(p);
  if (*s == '-') value = 0 - value;
  return static_cast<long long>(value);
}

float strtof(const char* s) {
  const char* p = s;
  unsigned whole = read_digits<unsigned>(p);
  float result = static_cast<float>(static_cast<int>(whole));
  if (*p != '.') return result;
  ++p;
  int fraction = 0;
  int scale = 1;
  // Six digits keep fraction and scale well inside an int. Scale grows with leading zeros too, so
  // "1.05" adds 5 / 100.
  for (int k = 0; k < 6 && isdigit(*p); ++k, ++p) {
    fraction = fraction * 10 + (*p - '0');
    scale *= 10;
  }
  return result + static_cast<float>(fraction) / static_cast<float>(scale);
}

}  // namespace nvl::str
