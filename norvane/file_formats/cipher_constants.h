#pragma once

// Every constant of the content and password ciphers, defined here once. Content files enciphered with
// one set of values can only be read with the same set; the content builder and the test server use
// these very lines, never a copy.
//
// Readers outside C++ (the Python test server, the content builder) take the values from this file:
// each constant is one line of the form
//     inline constexpr unsigned int NAME = VALUE;
// with VALUE in decimal or 0x hexadecimal, e.g. with the pattern
//     ^inline constexpr unsigned int (NVL_\w+) = (0x[0-9A-Fa-f]+|\d+)u?;
// Keep that form when changing a value.

// Position xor of map and music files: byte i ^= i % NVL_XOR_PERIOD (2..256).
inline constexpr unsigned int NVL_XOR_PERIOD = 251;

// Letter shift of content file and folder names (1..25).
inline constexpr unsigned int NVL_PATH_SHIFT = 7;

// Fixed-byte xor.
inline constexpr unsigned int NVL_STATIC_XOR_BYTE = 0x5A;

// Password cipher: round key i = key ^ (i * NVL_FEISTEL_KEY_SCHEDULE) mod 2^32; the round function
// rotates the half left by NVL_FEISTEL_ROTATION bits (1..31).
inline constexpr unsigned int NVL_FEISTEL_KEY_SCHEDULE = 0x9E3779B9;
inline constexpr unsigned int NVL_FEISTEL_ROTATION = 5;
inline constexpr unsigned int NVL_FEISTEL_ROUNDS = 16;

// Position-dependent letter shift: the letter at index i moves i % NVL_CEASAR_PERIOD places (2..26).
inline constexpr unsigned int NVL_CEASAR_PERIOD = 11;

// Default of the start-up key under which the remembered credential hash is enciphered at log-in. It is
// a setting (password_startup_key) so that a deployment can match its server; this is only its default.
inline constexpr unsigned int NVL_STARTUP_KEY_DEFAULT = 0x4B1D2E7F;

static_assert(NVL_XOR_PERIOD >= 2 && NVL_XOR_PERIOD <= 256);
static_assert(NVL_PATH_SHIFT >= 1 && NVL_PATH_SHIFT <= 25);
static_assert(NVL_STATIC_XOR_BYTE <= 0xFF);
static_assert(NVL_FEISTEL_ROTATION >= 1 && NVL_FEISTEL_ROTATION <= 31);
static_assert(NVL_CEASAR_PERIOD >= 2 && NVL_CEASAR_PERIOD <= 26);
