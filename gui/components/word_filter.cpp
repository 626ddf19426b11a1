#include "gui/components/word_filter.h"

#include "norvane/include/nvl_str.h"

const char* const badWords[bad_word_count] = {
    "fuck",  "shit", "cunt",  "bitch", "whore", "slut",  "dick",  "cock",    "pussy", "twat",
    "wanker", "bastard", "asshole", "piss", "crap", "fitta", "hora", "kuken", "javla", "skit",
};

bool has_bad_word(const char* text) {
  if (!text) return false;
  for (const char* word : badWords)
    if (nvl::str::strcasestr(text, word)) return true;
  return false;
}

void filter_bad_words(char* text) {
  if (!text) return;
  for (const char* word : badWords) nvl::str::replaceWordWithX(text, word);
}
