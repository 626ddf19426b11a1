#pragma once
#include <cstddef>

// A number after its prefix ("$" for money, or none) in at most `letters` letters: one with more
// digits than that is shown in whole thousands ("$123K"), millions ("M") or billions ("G"), rounded
// toward zero, so a box never shows a number running over its frame. Where even that does not fit,
// the prefix alone.
void number_text(char* out, size_t size, const char* prefix, long long value, int letters);
