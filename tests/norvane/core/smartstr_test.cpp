/*
 * Tests smartstr, a text of at most smartstr::capacity (999) characters that keeps its length in
 * _symbols. Both + and += change the left operand and return a copy, which is what lets chains of
 * texts, characters and numbers build up. Input that is null, too long or negative in length is
 * absorbed by treating it as empty or cutting it.
 */
#include "norvane/core/smartstr.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace GLIMMERKIN_TEST_FILE {

TEST(Smartstr, BuildsFromTextsAndBytes) {
  EXPECT_TRUE(smartstr().empty());
  EXPECT_STREQ(smartstr().c_str(), "");
  smartstr s("hello");
  EXPECT_EQ(s._symbols, 5);
  EXPECT_STREQ(s.c_str(), "hello");
  // The explicit length carries the zero byte into the text; reading it as a plain C string would
  // stop after "ab".
  smartstr bytes("ab\0cd", 5);
  EXPECT_EQ(bytes._symbols, 5);
  EXPECT_EQ(std::string(bytes.c_str(), 5), std::string("ab\0cd", 5));
  s.clear();
  EXPECT_TRUE(s.empty());
  EXPECT_STREQ(s.c_str(), "");
}

TEST(Smartstr, AddingChangesTheLeftOperandAndReturnsACopy) {
  smartstr x("x");
  smartstr copy = x + "y";
  EXPECT_STREQ(x.c_str(), "xy");
  EXPECT_STREQ(copy.c_str(), "xy");
  smartstr more = x += "z";
  EXPECT_STREQ(x.c_str(), "xyz");
  EXPECT_STREQ(more.c_str(), "xyz");
  smartstr other("!");
  // The result is dropped on purpose: + alone already changes x.
  x + other;
  EXPECT_STREQ(x.c_str(), "xyz!");
  x += other;
  EXPECT_STREQ(x.c_str(), "xyz!!");
  smartstr assigned = (x = "new");
  EXPECT_STREQ(x.c_str(), "new");
  EXPECT_STREQ(assigned.c_str(), "new");
}

TEST(Smartstr, ChainsTextsCharactersAndNumbers) {
  smartstr s = smartstr("hp ") + 56 + '/' + -56 + " max " + INT_MIN + smartstr(".");
  EXPECT_STREQ(s.c_str(), "hp 56/-56 max -2147483648.");
  // 3 + 2 + 1 + 3 + 5 + 11 + 1 characters; INT_MIN alone takes 11.
  EXPECT_EQ(s._symbols, 26);
}

TEST(Smartstr, AssigningItsOwnTextIsSafe) {
  smartstr s("abcdef");
  s = s.c_str() + 2;
  EXPECT_STREQ(s.c_str(), "cdef");
  // Source and target are the same text: the first added character lands on the old terminator, so
  // the source's end must be settled before copying.
  s += s.c_str();
  EXPECT_STREQ(s.c_str(), "cdefcdef");
}

TEST(Smartstr, TreatsANullTextAsAbsent) {
  const char* refused = nullptr;
  smartstr s(refused);
  EXPECT_TRUE(s.empty());
  s + "a" + refused;
  EXPECT_STREQ(s.c_str(), "a");
}

TEST(Smartstr, CutsWhatDoesNotFit) {
  std::string big(5000, 'a');
  smartstr s(big.c_str());
  EXPECT_EQ(s._symbols, smartstr::capacity);
  EXPECT_EQ(std::string(s.c_str()), std::string(999, 'a'));
  s + "more" + 'c' + 12345;
  EXPECT_EQ(s._symbols, smartstr::capacity);
  smartstr half(std::string(600, 'b').c_str());
  // 600 + 600 would be 1200, so only 399 of the added characters fit.
  half += half;
  EXPECT_EQ(half._symbols, smartstr::capacity);
  EXPECT_EQ(std::string(half.c_str()), std::string(999, 'b'));
  smartstr raw(big.c_str(), 5000);
  EXPECT_EQ(raw._symbols, smartstr::capacity);
  smartstr negative("abc", -4);
  EXPECT_TRUE(negative.empty());
  // A length set from outside out of range is pinned, not trusted.
  smartstr broken;
  broken._symbols = 5000;
  // The call itself pulls _symbols back into range, which is why its result is not used.
  broken.c_str();
  EXPECT_EQ(broken._symbols, smartstr::capacity);
}

TEST(Smartstr, AddThisFillsATwoCharacterPlaceholder) {
  struct {
    // Where the two characters to replace begin. Past the end, as with 5 in "ab", the fill is
    // appended; at 2 in "abc" only the "c" is left to replace.
    const char* text;
    int pos;
    const char* fill;
    const char* expected;
  } cases[] = {
      {"Hello %s!", 6, "Ann", "Hello Ann!"},
      {"%s", 0, "", ""},
      {"ab", 5, "X", "abX"},
      {"abc", 2, "XY", "abXY"},
  };
  for (const auto& c : cases) {
    char buf[300];
    std::snprintf(buf, sizeof buf, "%s", c.text);
    EXPECT_STREQ(smartstr::add_this(buf, c.pos, c.fill), c.expected) << c.text;
  }
  char buf[600] = "%s";
  std::string fill(400, 'q');
  smartstr::add_this(buf, 0, fill.c_str());
  // The array has room for all 400 characters, so the cut at 259 is add_this's own limit.
  EXPECT_EQ(std::string(buf), std::string(259, 'q'));
}

}  // namespace GLIMMERKIN_TEST_FILE
