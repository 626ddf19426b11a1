#pragma once

#include <cstddef>

// Raw memory helpers and the key lookup of the small configuration texts.
namespace nvl::mem {

// Finds the first line of text that begins with key (a prefix test) and
// copies the value between the first double quote after the key and the
// next double quote or line end into dest, cut to fit capacity bytes with
// the terminator. Returns dest, or a constant empty text when no line matches
// (dest then untouched). A matching line without a double quote gives an
// empty value.
const char* get_attrib(char* dest, const char* text, const char* key, int capacity);
template <std::size_t N>
const char* get_attrib(char (&dest)[N], const char* text, const char* key) {
  return get_attrib(dest, text, key, static_cast<int>(N));
}

// The value read as a number or a character (0 when the key is absent);
// dest is the scratch buffer for the value text.
int get_int_attrib(char* dest, const char* text, const char* key, int capacity);
long long get_long_attrib(char* dest, const char* text, const char* key, int capacity);
float get_float_attrib(char* dest, const char* text, const char* key, int capacity);
char get_char_attrib(char* dest, const char* text, const char* key, int capacity);
template <std::size_t N>
int get_int_attrib(char (&dest)[N], const char* text, const char* key) {
  return get_int_attrib(dest, text, key, static_cast<int>(N));
}
template <std::size_t N>
long long get_long_attrib(char (&dest)[N], const char* text, const char* key) {
  return get_long_attrib(dest, text, key, static_cast<int>(N));
}
template <std::size_t N>
float get_float_attrib(char (&dest)[N], const char* text, const char* key) {
  return get_float_attrib(dest, text, key, static_cast<int>(N));
}
template <std::size_t N>
char get_char_attrib(char (&dest)[N], const char* text, const char* key) {
  return get_char_attrib(dest, text, key, static_cast<int>(N));
}

// Copies n bytes; the two areas may overlap.
void memmove(void* dst, const void* src, unsigned long long n);
void swap(int* a, int* b);
void swap(float* a, float* b);

// Copies each newline-terminated line of text into the next of count
// buffers of capacity bytes each (cut to fit) and stores an empty text after
// the last; lines beyond count - 1 are dropped. Returns the number of lines.
int split_simple(char** lines, int count, int capacity, const char* text);
// Splits a text of values, one per line, each followed by a tab or a "//"
// comment, into count buffers of capacity bytes each, ending the list with an
// empty text. Lines that begin with "//" and empty lines hold no value.
// Returns the number of values.
int split_file_data(char** fields, int count, int capacity, const char* text);

}  // namespace nvl::mem
