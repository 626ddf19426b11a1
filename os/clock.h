#pragma once
#include <cstddef>

namespace os {

// Nanoseconds of a monotonic clock: it never jumps with the wall clock, so frame pacing survives
// clock changes. Only differences between readings mean anything.
long long monotonic_ns();

// Blocks the calling thread for about ns nanoseconds; returns at once for ns <= 0.
// Interruptions by signals resume the remaining time.
void sleep_ns(long long ns);

// Writes the current local time, formatted by strftime's format, into out (capacity bytes,
// terminated). Returns the text's length, or 0 with out empty when it cannot be formatted or does
// not fit.
size_t local_time_text(char* out, size_t capacity, const char* format);

}  // namespace os
