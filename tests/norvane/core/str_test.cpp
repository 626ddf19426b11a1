/*
 * Tests the C-string helpers in nvl::str: copying, comparing, searching, editing in place, and
 * converting numbers both ways. The editing functions get no buffer size, so the tests give them
 * arrays with spare room and rely on a fixed limit of 65535 characters. Several helpers differ
 * from the standard functions of the same name, and the tables pin down those differences.
 * Conversion tests concentrate on the ends of the integer ranges, on rounding and on where reading
 * stops.
 */
#include "norvane/core/nvl_str.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace GLIMMERKIN_TEST_FILE {

namespace str = nvl::str;

TEST(Str, CopiesUpToTheTextLimit) {
  std::string ok(65535, 'a');
  std::string too_long(65536, 'b');
  std::string dst(70000, 'z');
  EXPECT_EQ(str::strcpy(dst.data(), ok.c_str()), dst.data());
  EXPECT_EQ(str::strlen(dst.c_str()), 65535);
  char small[4] = "xyz";
  // The source is one character over the limit and the target holds 4 bytes, so the refusal has to
  // come before the first write.
  EXPECT_EQ(str::strcpy(small, too_long.c_str()), nullptr);
  EXPECT_STREQ(small, "xyz");
}

TEST(Str, AppendsAndCopiesBytes) {
  char buf[32] = "ab";
  EXPECT_STREQ(str::strapp(buf, "cd"), "abcd");
  EXPECT_STREQ(str::strapp(buf, 'e'), "abcde");
  // The forward copy repeats a pattern when the areas overlap.
  char run[8] = "ab";
  // Bytes 2 and 3 receive "ab" from the start, then bytes 4 and 5 are read from the 2 and 3 just
  // written. A block-wise copy would not ensure this.
  str::memcpy(run + 2, run, 4);
  EXPECT_EQ(std::string(run, 6), "ababab");
  EXPECT_STREQ(str::strprepend(buf, "xy"), "xyabcde");
}

TEST(Str, Compares) {
  EXPECT_EQ(str::strcmp("abc", "abc"), 0);
  EXPECT_LT(str::strcmp("abc", "abd"), 0);
  EXPECT_GT(str::strcmp("abc", "ab"), 0);
  // The result is the difference of the first unequal bytes, 0xff - 0x01, and not merely a sign.
  EXPECT_EQ(str::strcmp("a\xff", "a\x01"), 0xfe);  // bytes compare unsigned
  // The end is exclusive: positions 1 and 2 match, and the differing last characters are not
  // looked at. strcmp_range2 applies the range to its first text only and reads the second from
  // its start.
  EXPECT_EQ(str::strcmp_range("xbcx", "ybcy", 1, 3), 0);
  EXPECT_EQ(str::strcmp_range("xbcx", "ybdy", 1, 3), 1);
  EXPECT_EQ(str::strcmp_range2("xxbc", "bc", 2, 4), 0);
  EXPECT_EQ(str::strcmp_range2("xxbd", "bc", 2, 4), 1);
  EXPECT_EQ(str::custom_strncasecmp("HeLLo", "hello", 5), 0);
  EXPECT_EQ(str::custom_strncasecmp("HeLLo", "helpX", 3), 0);
  EXPECT_EQ(str::custom_strncasecmp("abC", "abd", 3), 'c' - 'd');
  // The shorter text ends first, so its terminator counts as 0 against 'c'.
  EXPECT_EQ(str::custom_strncasecmp("ab", "abc", 3), -'c');
}

TEST(Str, Searches) {
  const char* text = "The Quick fox";
  EXPECT_EQ(str::strcasestr(text, "quick"), text + 4);
  EXPECT_EQ(str::strcasestr(text, "FOX"), text + 10);
  EXPECT_EQ(str::strcasestr(text, "foxes"), nullptr);
  EXPECT_EQ(str::strcasestr(text, ""), text);
  EXPECT_EQ(str::strcasestr("", "a"), nullptr);
  // '[' and '{' are 0x20 apart, just like a letter's two cases, so folding by that bit alone would
  // wrongly match them.
  EXPECT_EQ(str::strcasestr("a[b", "A{B"), nullptr);  // only letters fold
  EXPECT_EQ(str::find(text, "fox"), 10);
  // find gives an index and answers 0 for missing text, where strcasestr gives a pointer or null.
  EXPECT_EQ(str::find(text, "cat"), 0);
}

TEST(Str, CountsUtf8Characters) {
  EXPECT_EQ(str::get_display_length(""), 0);
  EXPECT_EQ(str::get_display_length("abc"), 3);
  EXPECT_EQ(str::get_display_length("a\xC3\xA9z"), 3);           // é
  EXPECT_EQ(str::get_display_length("\xE2\x82\xAC\xF0\x9F\x98\x80"), 2);  // €, emoji
  // Counting ends at the bad byte, so the two letters after it are not included.
  EXPECT_EQ(str::get_display_length("ab\x80zz"), 2);  // a continuation byte cannot lead
  EXPECT_EQ(str::get_display_length("a\xF0\x9F"), 2);  // cut short by the terminator
}

struct edit_case {
  const char* text;
  const char* expected;
};

TEST(Str, InsertsAtAPositionOrAppends) {
  struct {
    const char* text;
    const char* t;
    int pos;
    const char* expected;
  } cases[] = {
      {"hed", "llo worl", 2, "hello world"},
      {"abc", "X", 0, "Xabc"},
      {"abc", "X", 3, "abcX"},
      {"abc", "X", 10, "abcX"},
      {"abc", "X", -2, "Xabc"},
      {"", "", 0, ""},
  };
  for (const auto& c : cases) {
    // Insertion happens in place, so each text is copied into an array with room to grow.
    // Positions outside the text are pinned to its nearer end.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s", c.text);
    EXPECT_STREQ(str::insert(buf, c.t, c.pos), c.expected) << c.text << " @" << c.pos;
  }
}

TEST(Str, InsertCutsAtTheTextLimit) {
  std::string s(65000, 'a');
  s.resize(70000, '\0');
  std::string t(1000, 'b');
  // 65000 + 1000 is 465 over the limit. The inserted text stays whole and the old tail loses those
  // 465, so the last character is still an 'a'.
  str::insert(s.data(), t.c_str(), 10);
  EXPECT_EQ(std::strlen(s.c_str()), 65535u);
  EXPECT_EQ(s.substr(0, 11), "aaaaaaaaaab");
  EXPECT_EQ(s[65534], 'a');
}

TEST(Str, RemovesAndCuts) {
  char buf[32] = "abcdef";
  EXPECT_STREQ(str::remove_char_at(buf, 2), "abdef");
  EXPECT_STREQ(str::remove_char_at(buf, 4), "abde");
  // The text now has 4 characters, so position 4 is the terminator and nothing is removed.
  EXPECT_STREQ(str::remove_char_at(buf, 4), "abde");
  EXPECT_STREQ(str::remove_char_at(buf, -1), "abde");
  char many[] = "a-b--c-";
  EXPECT_STREQ(str::remove_char(many, '-'), "abc");
  char kv[] = "key=value";
  // The found character is kept as the start of the result; if it is absent the whole text goes.
  EXPECT_STREQ(str::cut_to_first(kv, '='), "=value");
  char none[] = "key=value";
  EXPECT_STREQ(str::cut_to_first(none, '#'), "");
}

TEST(Str, ReplacesTheFirstOccurrence) {
  char buf[32] = "a\\nb";
  EXPECT_EQ(str::replace(buf, "\\n", "\n"), 1);
  EXPECT_STREQ(buf, "a\nb");
  EXPECT_EQ(str::replace(buf, "\\n", "\n"), 0);
  EXPECT_STREQ(buf, "a\nb");

  char all[64] = "x.y.z";
  // One occurrence goes per call, and 0 ends the loop. That works because "::" holds no "."; a
  // replacement containing its own pattern would keep the loop running.
  while (str::replace(all, ".", "::") != 0) {
  }
  EXPECT_STREQ(all, "x::y::z");

  char tail[16] = "abc";
  EXPECT_EQ(str::replace(tail, "bc", ""), 1);
  EXPECT_STREQ(tail, "a");
  EXPECT_EQ(str::replace(tail, "ab", "?"), 0);  // the pattern does not fit the rest

  char empty[16] = "abc";
  // An empty pattern counts as not found, so a loop like the one above also ends for it.
  EXPECT_EQ(str::replace(empty, "", "X"), 0);
  EXPECT_STREQ(empty, "abc");
}

TEST(Str, MasksWordsKeepingTheFirstLetter) {
  const edit_case cases[] = {
      {"Bad bAD", "B** b**"},
      {"badbad", "b**b**"},
      {"good", "good"},
      {"ba", "ba"},
  };
  for (const auto& c : cases) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s", c.text);
    EXPECT_STREQ(str::replaceWordWithX(buf, "bad"), c.expected) << c.text;
  }
  char overlap[] = "aaaa";
  // The match at 0 gives "a*aa"; the search goes on at 1, where "*a" fails, and matches again at
  // 2.
  EXPECT_STREQ(str::replaceWordWithX(overlap, "aa"), "a*a*");  // the search resumes after the first letter
  char untouched[] = "abc";
  EXPECT_STREQ(str::replaceWordWithX(untouched, ""), "abc");
}

TEST(Str, JoinsIntoANewText) {
  auto joined = str::strcpy_plus("ab", "cde");
  EXPECT_STREQ(joined.get(), "abcde");
}

TEST(Str, ChangesAsciiCaseOnly) {
  EXPECT_EQ(str::to_upper('a'), 'A');
  EXPECT_EQ(str::to_upper('{'), '{');
  EXPECT_EQ(str::to_lower('Z'), 'z');
  EXPECT_EQ(str::to_lower('@'), '@');
  char out[32];
  // The byte 0xE9 lies outside ASCII and must pass through unchanged.
  EXPECT_STREQ(str::to_upper(out, "Hi, you\xE9!"), "HI, YOU\xE9!");
  EXPECT_STREQ(str::to_lower(out, "Hi, YOU!"), "hi, you!");
  char in_place[] = "MiXeD";
  EXPECT_STREQ(str::to_lower(in_place), "mixed");
  EXPECT_STREQ(str::to_upper("pause"), "PAUSE");
  std::string hundred(100, 'x');
  // The form without a target buffer returns at most 31 characters.
  EXPECT_EQ(std::string(str::to_upper(hundred.c_str())), std::string(31, 'X'));
}

TEST(Str, ClassifiesDigits) {
  EXPECT_TRUE(isdigit('0'));
  EXPECT_TRUE(isdigit('9'));
  EXPECT_FALSE(isdigit('a'));
  // This byte is negative where char is signed, so the check must not use it as a table index or
  // take it for a digit.
  EXPECT_FALSE(isdigit('\xB2'));
  EXPECT_EQ(str::digit_to_char(7), '7');
  EXPECT_EQ(str::char_to_digit('7'), 7);
  EXPECT_EQ(str::char_to_digit('x'), 0);
  EXPECT_EQ(str::contains_non_numerical(""), 0);
  EXPECT_EQ(str::contains_non_numerical("0123456789"), 0);
  EXPECT_EQ(str::contains_non_numerical("12a"), 1);
  EXPECT_EQ(str::contains_non_numerical("-1"), 1);
}

TEST(Str, WritesIntegers) {
  const struct {
    // Wider than int so that one table serves both the int and the long long functions.
    long long value;
    const char* text;
  } ints[] = {{0, "0"}, {7, "7"}, {1000, "1000"}, {-56, "-56"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
  for (const auto& c : ints) {
    char buf[16];
    EXPECT_STREQ(str::itostr(buf, static_cast<int>(c.value)), c.text);
    EXPECT_STREQ(str::itostr(static_cast<int>(c.value)), c.text);
    EXPECT_STREQ(str::lltostr(c.value), c.text);
    // net_appi writes the same digits followed by one space.
    EXPECT_EQ(std::string(str::net_appi(static_cast<int>(c.value))), std::string(c.text) + " ");
  }
  char buf[24];
  EXPECT_STREQ(str::lltostr(buf, LLONG_MAX), "9223372036854775807");
  // The lowest value has no positive counterpart in its type, so it cannot be written by simply
  // negating it first.
  EXPECT_STREQ(str::lltostr(LLONG_MIN), "-9223372036854775808");
}

TEST(Str, WritesFloats) {
  const struct {
    double value;
    int precision;
    const char* text;
  } cases[] = {
      {2.5, 1, "2.5"},          {-0.125, 2, "-0.13"},   {12.75, 0, "12"},           {12.75, -1, "12.7500"},
      {0.5, -1, "0.500000"},    {123456.7, -1, "123456"}, {1.0, 20, "1.0000000000"}, {0.0, 0, "0"},
      {99999.99, -1, "100000.0"}, {1e30, 0, "18446744073709551615"},
  };
  // Half a unit of the last place is added before cutting: 0.125 + 0.005 gives 0.13. Precision 0
  // does not round, so 12.75 gives 12. With -1 the number of decimals shrinks as the value grows,
  // from six below 1 to none at 123456.7. Precision 20 is held to 10 decimals, and 1e30 is pinned
  // to 2^64 - 1.
  for (const auto& c : cases) {
    char buf[40];
    EXPECT_STREQ(str::ftostr(buf, c.value, c.precision), c.text) << c.value << " p" << c.precision;
  }
  EXPECT_DOUBLE_EQ(str::rounders[0], 0.5);
  EXPECT_DOUBLE_EQ(str::rounders[10], 0.5e-10);
}

TEST(Str, ReadsIntegers) {
  const struct {
    const char* text;
    int i;
    long long ll;
  } cases[] = {
      {"-42", -42, -42}, {"4-2", 42, 4}, {"x", 0, 0}, {"", 0, 0}, {"-12", -12, -12},
      {"1-2", 12, 1},    {"123abc", 123, 123}, {"2147483647", INT_MAX, INT_MAX},
      {"-2147483648", INT_MIN, -2147483648ll}, {"9223372036854775807", -1, LLONG_MAX},
  };
  for (const auto& c : cases) {
    // strtoi passes over a minus between digits, so "4-2" reads as 42, while strtoll stops there
    // and gives 4. The largest long long wraps to -1 as an int because its low 32 bits are all
    // ones.
    EXPECT_EQ(str::strtoi(c.text), c.i) << c.text;
    EXPECT_EQ(str::strtoll(c.text), c.ll) << c.text;
  }
}

TEST(Str, IntegerOverflowWraps) {
  std::string forty(40, '9');
  // 10^40 - 1 modulo 2^32 and 2^64.
  unsigned expected32 = 0;
  unsigned long long expected64 = 0;
  // Unsigned arithmetic wraps by definition, so this gives the expected remainders without signed
  // overflow.
  for (int i = 0; i < 40; ++i) {
    expected32 = expected32 * 10 + 9;
    expected64 = expected64 * 10 + 9;
  }
  EXPECT_EQ(str::strtoi(forty.c_str()), static_cast<int>(expected32));
  EXPECT_EQ(str::strtoll(forty.c_str()), static_cast<long long>(expected64));
  EXPECT_EQ(str::strtoi(("-" + forty).c_str()), static_cast<int>(0u - expected32));
}

TEST(Str, ReadsFloats) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"3.25", 3.25f}, {"7", 7.0f}, {"0.5x", 0.5f}, {"", 0.0f}, {"12.", 12.0f},
      {".75", 0.75f},  {"1.1234569", 1.123456f}, {"-5.5", 0.0f},
  };
  // Only six decimals are read: "1.1234569" gives 1.123456, and the full value would lie outside
  // the few-step tolerance of EXPECT_FLOAT_EQ. A leading minus is not accepted, so "-5.5" stops at
  // once with 0.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(str::strtof(c.text), c.value) << c.text;
}

}  // namespace GLIMMERKIN_TEST_FILE
