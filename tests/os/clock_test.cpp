/*
 * Checks the clock functions by properties that hold on any machine: monotonic readings may repeat
 * but not fall, and the year text must match the C library's own.
 */
#include "os/clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

namespace GLIMMERKIN_TEST_FILE {

TEST(MonotonicClock, NeverGoesBack) {
  long long last = os::monotonic_ns();
  for (int i = 0; i < 1000; ++i) {
    long long now = os::monotonic_ns();
    ASSERT_GE(now, last);
    last = now;
  }
}

TEST(MonotonicClock, SleepLastsAtLeastTheRequest) {
  long long before = os::monotonic_ns();
  os::sleep_ns(2000000);
  EXPECT_GE(os::monotonic_ns() - before, 2000000);
  os::sleep_ns(0);
  os::sleep_ns(-5);  // nothing to wait for
}

TEST(LocalTimeText, FormatsTheLocalTime) {
  char text[32];
  size_t n = os::local_time_text(text, sizeof text, "%Y");
  std::time_t now = std::time(nullptr);
  char expected[32];
  std::strftime(expected, sizeof expected, "%Y", std::localtime(&now));
  EXPECT_EQ(n, std::strlen(text));
  EXPECT_STREQ(text, expected);
}

TEST(LocalTimeText, RefusesABufferTooSmall) {
  char text[4] = {'x', 'x', 'x', 'x'};
  // A text such as "14 hr, 05 min." has 14 characters and cannot fit in 4 bytes; the x filling
  // shows that the refusal itself writes the terminator.
  EXPECT_EQ(os::local_time_text(text, sizeof text, "%H hr, %M min."), 0u);
  EXPECT_EQ(text[0], 0);
  EXPECT_EQ(os::local_time_text(text, 0, "%H"), 0u);
}

}  // namespace GLIMMERKIN_TEST_FILE
