#pragma once

#include <memory>

// True for the bytes '0'..'9'. Takes a plain char so that no locale and no
// sign extension of bytes above 127 is involved.
bool isdigit(char c);

// Operations on NUL-terminated byte strings in caller-owned buffers. A
// character is one byte; lengths and positions are ints. The forms without a
// buffer argument return one function-owned buffer that the next call of the
// same form overwrites (single-threaded use).
namespace nvl::str {

// Longest text the copy and the in-place editors handle; longer results are
// cut at this length instead of running past the work copy.
constexpr int max_text = 65535;

int strlen(const char* s);
// Copies src with its terminator and returns dst; a source longer than
// max_text characters is refused: nothing is copied and the result is null.
char* strcpy(char* dst, const char* src);
char* strapp(char* dst, const char* src);
char* strapp(char* dst, char c);
// Copies n bytes forward, one at a time, so an overlapping copy is defined.
void* memcpy(void* dst, const void* src, unsigned long long n);

// (unsigned byte of a) - (unsigned byte of b) where they first differ or a ends.
int strcmp(const char* a, const char* b);
// 0 when a[i] == b[i] for every i in [begin, end), else 1.
int strcmp_range(const char* a, const char* b, int begin, int end);
// 0 when a[i] == b[i - begin] for every i in [begin, end), else 1.
int strcmp_range2(const char* a, const char* b, int begin, int end);
int custom_strncasecmp(const char* a, const char* b, int n);
// First place where needle occurs ignoring ASCII case, else null; an empty
// needle gives haystack.
const char* strcasestr(const char* haystack, const char* needle);
char* strcasestr(char* haystack, const char* needle);
// Index of the first occurrence of f in s; 0 when it does not occur.
int find(const char* s, const char* f);
// Number of UTF-8 characters, by their lead bytes; stops at the terminator
// (a character cut short by it still counts) or at a byte that cannot lead.
int get_display_length(const char* s);

// In-place editors: the caller's buffer must hold the result. Results are cut
// at max_text characters.
char* insert(char* s, const char* t, int pos);
char* remove_char_at(char* s, int i);
char* remove_char(char* s, char c);
char* cut_to_first(char* s, char c);
char* strprepend(char* dst, const char* src);
// Replaces the first occurrence of pattern; 1 when one was replaced, else 0.
int replace(char* s, const char* pattern, const char* replacement);
// Keeps the first character of every case-insensitive occurrence of word and
// masks the rest with '*'.
char* replaceWordWithX(char* s, const char* word);
std::unique_ptr<char[]> strcpy_plus(const char* a, const char* b);

char to_upper(char c);
char to_lower(char c);
char* to_upper(char* dst, const char* src);
// Upper-cased copy in the function buffer, cut at 31 characters.
char* to_upper(const char* src);
char* to_lower(char* s);
char* to_lower(char* dst, const char* src);

char digit_to_char(int d);
int char_to_digit(char c);
// 1 when any character is not '0'..'9'; 0 for the empty text.
int contains_non_numerical(const char* s);

// Decimal text, with a leading '-' for negative values. The function buffers
// hold INT_MIN and LLONG_MIN.
char* itostr(char* buf, int i);
char* itostr(int i);
char* lltostr(char* buf, long long v);
char* lltostr(long long v);
// The digits of i followed by one space.
char* net_appi(int i);
// precision < 0 picks one from the magnitude; above 10 it is 10. buf must
// hold 33 bytes.
char* ftostr(char* buf, double f, int precision);
extern const double rounders[11];

// Digits and '-' from the start ('-' inside the run is skipped), negated when
// the text begins with '-'. Overflow wraps modulo 2^32.
int strtoi(const char* s);
// An optional leading '-', then digits. Overflow wraps modulo 2^64.
long long strtoll(const char* s);
// Non-negative decimal with an optional fraction; fraction digits past the
// sixth are ignored.
float strtof(const char* s);

}  // namespace nvl::str
