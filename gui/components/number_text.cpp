/*
 * Tries ever larger units until the text fits: 1234567 with "$" and 5 letters gives "$1M".
 */
#include "gui/components/number_text.h"

#include <cstdio>

void number_text(char* out, size_t size, const char* prefix, long long value, int letters) {
  static constexpr const char* units[] = {"", "K", "M", "G"};
  for (const char* unit : units) {
    // snprintf returns the full length even when the output is cut, so the test holds for a small
    // buffer.
    if (std::snprintf(out, size, "%s%lld%s", prefix, value, unit) <= letters) return;
    value /= 1000;
  }
  std::snprintf(out, size, "%s", prefix);
}
