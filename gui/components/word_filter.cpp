#include "gui/components/word_filter.h"

#include "norvane/core/nvl_str.h"

// Words that rarely occur inside a name, since the name screen refuses any name that holds one.
// The Swedish letters are in the chat box's one-byte form (172 is a with two dots), as it stores them.
const char* const badWords[bad_word_count] = {
    "fuck",  "shit",   "cunt",    "bitch",  "whore",  "slut",    "dildo", "jizz",     "pussy", "twat",
    "wanker", "bastard", "asshole", "piss", "tosser", "fitta", "horunge", "kuken", "j\xACvla", "slyna",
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
