/*
 * Checks the ciphers as round trips and, for passwords, against fixed hex output. Plain bytes are
 * transformed in place or into a second buffer, and the inverse call must then restore them. The
 * two xor routines are their own inverse, while the other ciphers pair an encrypt with a decrypt.
 * Passwords are handled as three groups of eight bytes under one key, so the block and password
 * tests bear on the same layout.
 */
#include "norvane/file_formats/ciphers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "norvane/file_formats/cipher_constants.h"

namespace GLIMMERKIN_TEST_FILE {

std::string hex(const unsigned char* p, int n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

std::vector<char> all_bytes(int repeats) {
  std::vector<char> v;
  for (int r = 0; r < repeats; ++r)
    for (int b = 0; b < 256; ++b) v.push_back(static_cast<char>(b));
  return v;
}

TEST(PositionXor, IsItsOwnInverseAndFixesMultiplesOfThePeriod) {
  const std::vector<char> plain = all_bytes(4);
  std::vector<char> data = plain;
  int n = static_cast<int>(data.size());
  EXPECT_EQ(advanced_xor_encrypt_decrypt(data.data(), n), n);
  for (int i = 0; i < n; ++i) {
    // Positions 0, NVL_XOR_PERIOD, 2 * NVL_XOR_PERIOD and so on come out unchanged, so the first
    // byte looks the same enciphered or not.
    if (i % NVL_XOR_PERIOD == 0)
      EXPECT_EQ(data[i], plain[i]) << i;
    else
      EXPECT_NE(data[i], plain[i]) << i;
  }
  advanced_xor_encrypt_decrypt(data.data(), n);
  EXPECT_EQ(data, plain);
}

TEST(FixedXor, IsItsOwnInverseAndChangesEveryByte) {
  const std::vector<char> plain = all_bytes(1);
  std::vector<char> data = plain;
  static_xor_encrypt_decrypt(data.data(), 256);
  // Under xor a byte stays the same just where the key byte is zero, so the key must have no zero
  // at these 256 positions.
  for (int i = 0; i < 256; ++i) EXPECT_NE(data[i], plain[i]);
  static_xor_encrypt_decrypt(data.data(), 256);
  EXPECT_EQ(data, plain);
}

TEST(PathShift, MovesLettersOnlyAndRoundTrips) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string shifted = letters;
  static_xor_encrypt_path_safe(shifted.data(), static_cast<int>(shifted.size()));
  for (size_t i = 0; i < letters.size(); ++i) {
    EXPECT_NE(shifted[i], letters[i]);
    EXPECT_EQ(std::islower(static_cast<unsigned char>(shifted[i])) != 0,
              std::islower(static_cast<unsigned char>(letters[i])) != 0);
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(shifted[i])));
  }
  // z has index 25, and 25 + NVL_PATH_SHIFT - 26 is NVL_PATH_SHIFT - 1, counted from a. Z sits at
  // 51 because the capitals start at 26.
  EXPECT_EQ(shifted[25], static_cast<char>('a' + NVL_PATH_SHIFT - 1));  // z wraps
  EXPECT_EQ(shifted[51], static_cast<char>('A' + NVL_PATH_SHIFT - 1));  // Z wraps
  static_xor_decrypt_path_safe(shifted.data(), static_cast<int>(shifted.size()));
  EXPECT_EQ(shifted, letters);

  // Digits, separators and bytes above 0x7f must pass through, which keeps a shifted path's folder
  // structure.
  std::string others = "0123456789/._- \x7f\x80\xff";
  std::string kept = others;
  static_xor_encrypt_path_safe(kept.data(), static_cast<int>(kept.size()));
  EXPECT_EQ(kept, others);
}

TEST(Feistel, DeciphersWithItsKeyOnly) {
  const std::array<unsigned char, 8> plain = {1, 2, 3, 4, 250, 251, 252, 253};
  for (unsigned int key : {0u, 1u, 0xDEADBEEFu, NVL_STARTUP_KEY_DEFAULT}) {
    auto block = plain;
    feistel_encrypt(block.data(), key);
    EXPECT_NE(block, plain);
    auto wrong = block;
    // The wrong key differs in a single bit, which must already be enough to spoil the block.
    feistel_decrypt(wrong.data(), key ^ 0x100u);
    EXPECT_NE(wrong, plain);
    feistel_decrypt(block.data(), key);
    EXPECT_EQ(block, plain);
  }
}

TEST(Password, KnownVectors) {
  struct {
    const char* text;
    unsigned int key;
    const char* expected;
  } cases[] = {
      {"abcdefgh12345678ABCDEFGH", NVL_STARTUP_KEY_DEFAULT, "b132f9503345cae38ee118694b07af9f5700aecab0f7ccd6"},
      {"", 0, "45e502afbfaad3fe45e502afbfaad3fe45e502afbfaad3fe"},
      {"0123456789abcdef", 0xDEADBEEF, "14395844a9d504f85571c997c6938b61597d5714aa17cfc0"},
  };
  for (const auto& c : cases) {
    // Texts shorter than password_size are padded with zero bytes, and those zeros are enciphered
    // as well.
    unsigned char in[password_size] = {};
    std::memcpy(in, c.text, std::strlen(c.text));
    unsigned char out[password_size];
    encrypt_password(in, c.key, out);
    EXPECT_EQ(hex(out, password_size), c.expected) << c.text;

    char back[password_size + 1];
    // The x fill shows that decrypt_password writes the closing zero itself, at index
    // password_size, so its buffer needs password_size + 1 bytes.
    std::memset(back, 'x', sizeof back);
    decrypt_password(out, c.key, back);
    EXPECT_EQ(std::memcmp(back, in, password_size), 0);
    EXPECT_EQ(back[password_size], 0);
  }
}

TEST(Password, EqualGroupsEncipherEqually) {
  unsigned char in[password_size];
  // The text is exactly 24 characters, so no terminator is copied; bytes 0-7 and 8-15 match and
  // 16-23 differ.
  std::memcpy(in, "sameSAMEsameSAMEother!!!", password_size);
  unsigned char out[password_size];
  encrypt_password(in, 77, out);
  EXPECT_EQ(std::memcmp(out, out + 8, 8), 0);
  EXPECT_NE(std::memcmp(out, out + 16, 8), 0);
}

TEST(MakeBlock, CopiesAtMostEightBytes) {
  unsigned char block[8];
  std::memset(block, '#', 8);
  // A short source leaves the rest of the block as it was, so a caller that wants padding must
  // fill it first.
  make_block(block, "abc", 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 8), "abc#####");
  make_block(block, "0123456789", 10);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 8), "01234567");
}

TEST(Ceasar, RoundTripsNearTheEndOfTheAlphabet) {
  const char* texts[] = {"zzzzzzzzzzzzzzzzzzzzzzzzzzzz", "ZyXwVuTsRqPoNmLkJiHgFeDcBa", "map_07/zone.z", ""};
  for (const char* t : texts) {
    char enc[64], dec[64];
    ceasar_encrypt(enc, t);
    ASSERT_EQ(std::strlen(enc), std::strlen(t));
    for (size_t i = 0; t[i]; ++i) {
      if (!std::isalpha(static_cast<unsigned char>(t[i]))) EXPECT_EQ(enc[i], t[i]);
      else EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(enc[i])));
    }
    ceasar_decrypt(dec, enc);
    EXPECT_STREQ(dec, t);
  }
  char enc[8];
  ceasar_encrypt(enc, "zz");
  EXPECT_STREQ(enc, "za");  // index 0 stays, index 1 moves one place and wraps
}

}  // namespace GLIMMERKIN_TEST_FILE
