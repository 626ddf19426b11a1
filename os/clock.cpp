/*
 * Wraps the POSIX clock, sleep and local-time calls in three independent functions that share no
 * state.
 */
#include "os/clock.h"

#include <cerrno>
#include <ctime>

namespace os {

long long monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void sleep_ns(long long ns) {
  if (ns <= 0) return;
  // 1500000000 ns becomes 1 s and 500000000 ns; nanosleep rejects a nanosecond part of a full
  // second or more.
  timespec request{static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
  timespec remaining{};
  while (nanosleep(&request, &remaining) != 0 && errno == EINTR) request = remaining;
}

size_t local_time_text(char* out, size_t capacity, const char* format) {
  if (capacity == 0) return 0;
  out[0] = 0;
  time_t now = time(nullptr);
  tm local{};
  if (!localtime_r(&now, &local)) return 0;
  size_t n = strftime(out, capacity, format, &local);
  // strftime leaves the buffer's contents undefined when the text does not fit.
  if (n == 0) out[0] = 0;
  return n;
}

}  // namespace os
