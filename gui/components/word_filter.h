#pragma once

// The chat's word filter over one table of words, each 4 to 7 lower-case letters as the chat box
// stores them (ASCII, or its one-byte Swedish letters). Matching folds only A-Z; other bytes compare
// as they are, so UTF-8 text is never starred.
inline constexpr int bad_word_count = 20;
extern const char* const badWords[bad_word_count];

// True when a table word occurs anywhere in the text, also inside a longer word.
bool has_bad_word(const char* text);
// Each occurrence keeps its first letter as typed; the rest of it becomes '*'.
void filter_bad_words(char* text);
