/*
 * Transforms bytes in caller-owned buffers by xor, by letter shifts and by a block cipher. The
 * xors undo themselves, the shifts are undone by the opposite delta, and the block cipher by
 * running its rounds backwards. The password functions treat 24 bytes as three blocks, each
 * ciphered on its own under the same key.
 */
#include "norvane/file_formats/ciphers.h"

#include <cstring>

#include "norvane/file_formats/cipher_constants.h"

namespace {

// Moves a letter by delta places (-25..25) within its case; other bytes stay.
char shift_letter(char c, int delta) {
  int base;
  if (c >= 'a' && c <= 'z')
    base = 'a';
  else if (c >= 'A' && c <= 'Z')
    base = 'A';
  else
    return c;
  int pos = (c - base + delta) % 26;
  // The remainder takes the sign of the dividend, so a backward move can fall below 0: 'c' moved
  // by -7 gives 2 - 7 = -5, then 21, which is 'v'.
  if (pos < 0) pos += 26;
  return static_cast<char>(base + pos);
}

void shift_letters(char* text, int len, int delta) {
  for (int i = 0; i < len; ++i) text[i] = shift_letter(text[i], delta);
}

// Building the value byte by byte keeps the block layout independent of the host's byte order.
unsigned int read_be32(const unsigned char* p) {
  return (unsigned int)p[0] << 24 | (unsigned int)p[1] << 16 | (unsigned int)p[2] << 8 | p[3];
}

void write_be32(unsigned char* p, unsigned int v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

// bits must stay within 1..31, since a shift by 32 is undefined.
unsigned int rotate_left(unsigned int v, unsigned int bits) { return v << bits | v >> (32 - bits); }

}  // namespace

// The mask depends on the offset from data, so a buffer processed in pieces must be split at
// multiples of the period. With 251, bytes 0 and 251 stay as they are and byte 252 is xored with
// 1.
int advanced_xor_encrypt_decrypt(char* data, int len) {
  for (int i = 0; i < len; ++i)
    data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) ^ (i % NVL_XOR_PERIOD));
  return len;
}

void static_xor_encrypt_path_safe(char* text, int len) {
  shift_letters(text, len, static_cast<int>(NVL_PATH_SHIFT));
}

void static_xor_decrypt_path_safe(char* text, int len) {
  shift_letters(text, len, -static_cast<int>(NVL_PATH_SHIFT));
}

void static_xor_encrypt_decrypt(char* data, int len) {
  for (int i = 0; i < len; ++i)
    data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) ^ NVL_STATIC_XOR_BYTE);
}

unsigned int generate_subkey(unsigned int key, int round) {
  return key ^ (static_cast<unsigned int>(round) * NVL_FEISTEL_KEY_SCHEDULE);
}

// This need not be invertible: decryption computes the same value again and xors it away.
unsigned int feistel_function(unsigned int half, unsigned int subkey) {
  return rotate_left(half, NVL_FEISTEL_ROTATION) + (half ^ subkey);
}

void feistel_encrypt(unsigned char* block, unsigned int key) {
  unsigned int l = read_be32(block), r = read_be32(block + 4);
  for (int i = 0; i < static_cast<int>(NVL_FEISTEL_ROUNDS); ++i) {
    unsigned int f = feistel_function(r, generate_subkey(key, i));
    unsigned int next_r = l ^ f;
    l = r;
    r = next_r;
  }
  write_be32(block, l);
  write_be32(block + 4, r);
}

void feistel_decrypt(unsigned char* block, unsigned int key) {
  unsigned int l = read_be32(block), r = read_be32(block + 4);
  // Encryption left the old r in l, so l yields the same f, and r ^ f gives back the old l. The
  // rounds run from 15 down to 0 to meet each subkey in reverse order.
  for (int i = static_cast<int>(NVL_FEISTEL_ROUNDS) - 1; i >= 0; --i) {
    unsigned int f = feistel_function(l, generate_subkey(key, i));
    unsigned int prev_l = r ^ f;
    r = l;
    l = prev_l;
  }
  write_be32(block, l);
  write_be32(block + 4, r);
}

void make_block(unsigned char* block, const char* text, int len) {
  if (len <= 0) return;
  // A text shorter than 8 bytes leaves the rest of the block as the caller had it, so padding must
  // be set beforehand.
  std::memcpy(block, text, static_cast<size_t>(len < password_block_size ? len : password_block_size));
}

void encrypt_password(const unsigned char* password, unsigned int key, unsigned char* out) {
  unsigned char work[password_size];
  // Working on a copy lets out and password be the same buffer.
  std::memcpy(work, password, password_size);
  for (int b = 0; b < password_size; b += password_block_size) feistel_encrypt(work + b, key);
  std::memcpy(out, work, password_size);
}

void decrypt_password(const unsigned char* encrypted, unsigned int key, char* out) {
  unsigned char work[password_size];
  std::memcpy(work, encrypted, password_size);
  for (int b = 0; b < password_size; b += password_block_size) feistel_decrypt(work + b, key);
  std::memcpy(out, work, password_size);
  out[password_size] = 0;
}

void ceasar_encrypt(char* dst, const char* text) {
  size_t n = std::strlen(text);
  std::memmove(dst, text, n + 1);
  // The index counts every byte, not just letters: "a-a" becomes "a-c".
  for (size_t i = 0; i < n; ++i) dst[i] = shift_letter(dst[i], static_cast<int>(i % NVL_CEASAR_PERIOD));
}

void ceasar_decrypt(char* dst, const char* text) {
  size_t n = std::strlen(text);
  std::memmove(dst, text, n + 1);
  for (size_t i = 0; i < n; ++i) dst[i] = shift_letter(dst[i], -static_cast<int>(i % NVL_CEASAR_PERIOD));
}
