#pragma once

// The content ciphers: the position xor of map and music files, the letter shift of content names and
// the password block cipher of the remembered credential. Their constants are in cipher_constants.h.

inline constexpr int password_block_size = 8;
inline constexpr int password_size = 24;  // three blocks

int advanced_xor_encrypt_decrypt(char* data, int len);  // its own inverse; returns len
void static_xor_encrypt_path_safe(char* text, int len);
void static_xor_decrypt_path_safe(char* text, int len);
void static_xor_encrypt_decrypt(char* data, int len);  // its own inverse

unsigned int generate_subkey(unsigned int key, int round);
unsigned int feistel_function(unsigned int half, unsigned int subkey);
void feistel_encrypt(unsigned char* block, unsigned int key);
void feistel_decrypt(unsigned char* block, unsigned int key);
void make_block(unsigned char* block, const char* text, int len);

// password holds 24 bytes; out receives 24 bytes.
void encrypt_password(const unsigned char* password, unsigned int key, unsigned char* out);
// encrypted holds 24 bytes; out receives 24 bytes and a terminating zero (25 bytes).
void decrypt_password(const unsigned char* encrypted, unsigned int key, char* out);

// dst receives a copy of text (it must hold strlen(text) + 1 bytes) with the letter at index i moved
// i % period places forward, or back.
void ceasar_encrypt(char* dst, const char* text);
void ceasar_decrypt(char* dst, const char* text);
