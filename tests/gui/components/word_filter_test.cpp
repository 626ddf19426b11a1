#include "gui/components/word_filter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace GLIMMERKIN_TEST_FILE {

std::string filtered(std::string text) {
  filter_bad_words(text.data());
  return text;
}

// The chat box stores a, o with two dots and a with a ring as the bytes 172, 174 and 170.
bool box_lower_case_letter(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || b == 170 || b == 172 || b == 174;
}

TEST(WordFilter, EveryWordIsFourToSevenLowerCaseLettersAsTheChatBoxStoresThem) {
  for (const char* word : badWords) {
    const size_t n = std::strlen(word);
    EXPECT_GE(n, 4u) << word;
    EXPECT_LE(n, 7u) << word;
    for (const char* c = word; *c; ++c) EXPECT_TRUE(box_lower_case_letter(*c)) << word;
  }
}

// Names the name screen must take, among them some that hold a short rude word inside them.
TEST(WordFilter, OrdinaryNamesPass) {
  for (const char* name : {"THORA", "HORACE", "HORATIO", "DICKSON", "DICKENS", "HANCOCK", "BABCOCK", "Peacock",
                           "SCRAPPY", "Askitt", "Sasha", "Hannah", "Cassidy", "Kristin", "Ebba", "Malin"})
    EXPECT_FALSE(has_bad_word(name)) << name;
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

}  // namespace GLIMMERKIN_TEST_FILE
