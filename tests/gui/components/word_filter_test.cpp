#include "gui/components/word_filter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string filtered(std::string text) {
  filter_bad_words(text.data());
  return text;
}

TEST(WordFilter, EveryWordIsFourToSevenLowerCaseAsciiLetters) {
  for (const char* word : badWords) {
    const size_t n = std::strlen(word);
    EXPECT_GE(n, 4u) << word;
    EXPECT_LE(n, 7u) << word;
    for (const char* c = word; *c; ++c) EXPECT_TRUE(*c >= 'a' && *c <= 'z') << word;
  }
}

TEST(WordFilter, OccurrencesKeepTheirFirstLetter) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"hello there", "hello there"},
      {"ShItty", "S***ty"},                       // inside a longer word, mixed case
      {"shit and SHIT", "s*** and S***"},         // twice
      {"shitshit", "s***s***"},                   // back to back
      {"\xC3\xA9shit\xC3\xA9", "\xC3\xA9s***\xC3\xA9"},  // UTF-8 beside a word
      {"sh\xC3\xA9it", "sh\xC3\xA9it"},           // UTF-8 inside a word breaks it
      {"\xAEshit\xAF", "\xAEs***\xAF"},           // one-byte letters beside a word
      {"sh\xAEit", "sh\xAEit"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(filtered(c.in), c.out) << c.in;
}

TEST(WordFilter, HasBadWord) {
  EXPECT_TRUE(has_bad_word("xxFuCkxx"));
  EXPECT_TRUE(has_bad_word(badWords[19]));
  EXPECT_FALSE(has_bad_word("friendly"));
  EXPECT_FALSE(has_bad_word("f\xC3\xBC" "ck"));
  EXPECT_FALSE(has_bad_word(nullptr));
}

}  // namespace
