/*
 * Drives the game clock through set_time and add_minute and checks its five byte fields and its
 * minute total. Months carry after thirty days, and day and month count from zero.
 */
#include "norvane/core/ymdhm.h"

#include <gtest/gtest.h>

namespace GLIMMERKIN_TEST_FILE {

TEST(GameClock, MinuteCarriesThroughEveryField) {
  struct Case {
    unsigned char from[5], to[5];
  } cases[] = {
      {{3, 4, 10, 12, 30}, {3, 4, 10, 12, 31}},
      {{3, 4, 10, 12, 59}, {3, 4, 10, 13, 0}},
      {{3, 4, 29, 23, 59}, {3, 5, 0, 0, 0}},
      {{3, 11, 29, 23, 59}, {4, 0, 0, 0, 0}},
      {{255, 11, 29, 23, 59}, {0, 0, 0, 0, 0}},  // the year byte wraps
  };
  for (const Case& c : cases) {
    ymdhm t;
    t.set_time(c.from[0], c.from[1], c.from[2], c.from[3], c.from[4]);
    t.add_minute();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t._ymdhm[i], c.to[i]) << "field " << i << " from minute " << int(c.from[4]);
  }
}

TEST(GameClock, TotalCountsThirtyDayMonthsAndTwelveMonthYears) {
  ymdhm t;
  t.set_time(1, 2, 3, 4, 5);
  EXPECT_EQ(t.get_total(), 525600 + 2 * 43800 + 3 * 1440 + 4 * 60 + 5);
  EXPECT_EQ(t.get_hour(), 4);
  EXPECT_EQ(t.get_minute(), 5);
  int before = t.get_total();
  for (int i = 0; i < 60 * 24 * 30; ++i) t.add_minute();
  // The loop makes 43200 steps, yet the total grows by 43800, because get_total weighs a month as
  // a twelfth of 525600 minutes.
  EXPECT_EQ(t.get_total(), before + 43800);  // thirty days of minutes make the next month
}

TEST(GameClock, OutOfRangeFieldsRollOver) {
  ymdhm t;
  // Hour 200 and minute 99 are both past their limits, so one step clears them and carries into
  // the day.
  t.set_time(0, 0, 0, 200, 99);
  t.add_minute();
  EXPECT_EQ(t.get_minute(), 0);
  EXPECT_EQ(t.get_hour(), 0);
  EXPECT_EQ(t._ymdhm[ymdhm::DAY], 1);
}

}  // namespace GLIMMERKIN_TEST_FILE
