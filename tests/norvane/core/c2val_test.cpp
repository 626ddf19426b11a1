/*
 * Checks two packed number forms byte by byte and by round trip. c2val holds a number in two bytes
 * as base 254 digits, low digit first; c2val_p joins two such pairs in base 65,023, low pair
 * first. Values past either range lose their number, yet the low byte still stays under 254.
 */
#include "norvane/core/c2val.h"

#include <gtest/gtest.h>

#include <cstring>

namespace GLIMMERKIN_TEST_FILE {

struct packed_case {
  // The two-byte cases fill only the first two bytes; the language sets the rest to 0.
  unsigned value;
  unsigned char bytes[4];
};

TEST(C2val, PacksWorkedExamples) {
  // 1000 = 3 * 254 + 238, which gives the bytes EE 03.
  const packed_case cases[] = {
      {0, {0x00, 0x00}}, {253, {0xFD, 0x00}}, {254, {0x00, 0x01}}, {1000, {0xEE, 0x03}}, {65023, {0xFD, 0xFF}},
  };
  for (const auto& c : cases) {
    c2val v(static_cast<unsigned short>(c.value));
    EXPECT_EQ(v._c[0], c.bytes[0]) << c.value;
    EXPECT_EQ(v._c[1], c.bytes[1]) << c.value;
    EXPECT_EQ(v.first(), c.bytes[0]);
    EXPECT_EQ(v.second(), c.bytes[1]);
    EXPECT_EQ(v.get_value(), static_cast<int>(c.value));
    EXPECT_EQ(c2val(c.bytes[0], c.bytes[1]).get_value(), static_cast<int>(c.value));
    // Where char is signed, 0xFD arrives as a negative number and must still count as 253.
    EXPECT_EQ(c2val(static_cast<char>(c.bytes[0]), static_cast<char>(c.bytes[1])).get_value(),
              static_cast<int>(c.value));
  }
}

TEST(C2val, AssignAndSetAgreeWithTheConstructor) {
  c2val a;
  EXPECT_EQ(a.get_value(), 0);
  a = 1000;
  EXPECT_EQ(a._c[0], 0xEE);
  EXPECT_EQ(a._c[1], 0x03);
  a.set(65023);
  EXPECT_EQ(a.get_value(), 65023);
  // Beyond 65,023 the high digit is cut to 8 bits and the number is lost.
  a.set(65535);
  // 65535 = 258 * 254 + 3, and 258 cut to 8 bits is 2, so 2 * 254 + 3 = 511 comes back.
  EXPECT_NE(a.get_value(), 65535);
  EXPECT_LT(a._c[0], 254);
  a = 70000;  // taken as 16 bits
  EXPECT_EQ(a.get_value(), c2val(static_cast<unsigned short>(70000 & 0xFFFF)).get_value());
}

TEST(C2valP, PacksWorkedExamples) {
  // 100000 = 1 * 65023 + 34977, and 34977 = 137 * 254 + 179, hence B3 89 and then 01 00.
  const packed_case cases[] = {
      {1, {0x01, 0x00, 0x00, 0x00}},
      {65023, {0x00, 0x00, 0x01, 0x00}},
      {100000, {0xB3, 0x89, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    c2val_p v(static_cast<long long>(c.value));
    EXPECT_EQ(std::memcmp(&v, c.bytes, 4), 0) << c.value;
    EXPECT_EQ(v.get_value(), c.value);
    EXPECT_EQ(c2val_p(c.bytes).get_value(), c.value);
    EXPECT_EQ(c2val_p(reinterpret_cast<const char*>(c.bytes)).get_value(), c.value);
  }
}

TEST(C2valP, RoundTripsTheWholeRange) {
  // The samples sit where a digit carries: 65022 is the last with a high pair of 0, and 65023 *
  // 65023 + 65022 = 4228055551 is the largest.
  const unsigned long long samples[] = {0, 1, 65022, 65023, 65024, 4228055551ull - 65023, 4228055550ull, 4228055551ull};
  for (unsigned long long n : samples) EXPECT_EQ(c2val_p(static_cast<long long>(n)).get_value(), n);
  for (unsigned long long n = 0; n <= c2val_p::max_value; n += 104729 * 31) {
    c2val_p v;
    v.set(static_cast<long long>(n));
    unsigned char bytes[4];
    std::memcpy(bytes, &v, 4);
    ASSERT_LT(bytes[0], 254);
    ASSERT_LT(bytes[2], 254);
    ASSERT_EQ(c2val_p(bytes).get_value(), n);
  }
  // A literal 0 could also be a null pointer, so this checks that it is taken as a number.
  EXPECT_EQ(c2val_p(0).get_value(), 0u);
}

TEST(C2valP, OutOfRangeIsDefinedButDoesNotSurvive) {
  EXPECT_NE(c2val_p(4228055552ll).get_value(), 4228055552ull);
  EXPECT_NE(c2val_p(-1).get_value(), 0xFFFFFFFFu);
  c2val_p p(-1);
  EXPECT_LT(p._c[0]._c[0], 254);
}

}  // namespace GLIMMERKIN_TEST_FILE
