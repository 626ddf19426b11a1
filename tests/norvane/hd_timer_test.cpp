#include "norvane/hd_timer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace GLIMMERKIN_TEST_FILE {

// A clock that only moves when the test or the timer's sleeps move it.
struct fake_clock {
  static long long now;
  static long long overshoot_ns;  // added to every sleep, as a real thread sleep oversleeps
  static long long stall_ns;  // added once, to the next sleep: the thread waited for a busy processor
  static int sleeps;
  static long long read() { return now; }
  static void sleep(long long ns) {
    ++sleeps;
    now += ns + overshoot_ns + stall_ns;
    stall_ns = 0;
  }
};
long long fake_clock::now, fake_clock::overshoot_ns, fake_clock::stall_ns;
int fake_clock::sleeps;

const hd_clock fake = {fake_clock::read, fake_clock::sleep};
constexpr long long FRAME_NS = 1000000000LL / 60;

struct flag_sums {
  int idle = 0, walk = 0, run = 0, car = 0, run_fast = 0, f60 = 0, f20 = 0, f04 = 0;
  void add() {
    idle += syncronizer::_idle;
    walk += syncronizer::_walk;
    run += syncronizer::_run;
    car += syncronizer::_car;
    run_fast += syncronizer::_run_fast;
    f60 += syncronizer::_60;
    f20 += syncronizer::_20;
    f04 += syncronizer::_04;
  }
};

class FrameTimer : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ms_ = hd_timer::_ms;
    saved_sleep_ = hd_timer::_sleep;
    hd_timer::_ms = 0;
    hd_timer::_sleep = hd_timer::sleep_statistics();
    fake_clock::now = 1000000000LL;
    fake_clock::overshoot_ns = 0;
    fake_clock::stall_ns = 0;
    fake_clock::sleeps = 0;
    timer_.init();
  }
  void TearDown() override {
    hd_timer::_ms = saved_ms_;
    hd_timer::_sleep = saved_sleep_;
  }
  // One frame whose work takes work_ns; returns the ticks end_lap counted.
  int lap(long long work_ns) {
    timer_.begin_lap();
    timer_.update_syncronizer(0);
    fake_clock::now += work_ns;
    return timer_.end_lap();
  }
  hd_timer timer_{&fake};
  int saved_ms_ = 0;
  hd_timer::sleep_statistics saved_sleep_;
};

TEST_F(FrameTimer, FirstFrameRaisesEveryPeriodFlag) {
  lap(0);
  for (int flag : {syncronizer::_01, syncronizer::_02, syncronizer::_03, syncronizer::_04, syncronizer::_08,
                   syncronizer::_10, syncronizer::_16, syncronizer::_20, syncronizer::_24, syncronizer::_40,
                   syncronizer::_60, syncronizer::_520, syncronizer::_3600})
    EXPECT_EQ(flag, 1);
  EXPECT_EQ(syncronizer::_idle, 1);
  EXPECT_EQ(syncronizer::_walk, 1);
  EXPECT_EQ(syncronizer::_run, 0);
  EXPECT_EQ(syncronizer::_car, 2);
  EXPECT_EQ(syncronizer::_run_fast, 1);
}

TEST_F(FrameTimer, SixtyUnitTicksGiveTheMovementSpeeds) {
  int frames_before = syncronizer::_frames;
  EXPECT_EQ(lap(4000000), 0);  // the lap started by init counts nothing yet
  flag_sums sums;
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(hd_timer::_ms, i);
    EXPECT_EQ(lap(4000000), 1);
    sums.add();
  }
  EXPECT_EQ(sums.idle, 15);
  EXPECT_EQ(sums.walk, 20);
  EXPECT_EQ(sums.run, 40);
  EXPECT_EQ(sums.car, 80);
  EXPECT_EQ(sums.run_fast, 100);
  EXPECT_EQ(sums.f60, 1);
  EXPECT_EQ(sums.f20, 3);
  EXPECT_EQ(sums.f04, 15);
  EXPECT_EQ(syncronizer::_frames - frames_before, 61);
}

TEST_F(FrameTimer, AJumpOverAMultipleGivesThePulseToTheFrameThatCrossedIt) {
  hd_timer::_ms = 58;
  lap(0);
  lap(FRAME_NS * 22 / 10);  // a long frame: the next lap counts 2.2 ticks as 2
  EXPECT_EQ(hd_timer::_ms, 59);
  EXPECT_EQ(lap(0), 2);
  EXPECT_EQ(syncronizer::_60, 0);  // the frame that saw 59
  EXPECT_EQ(hd_timer::_ms, 61);
  lap(0);
  EXPECT_EQ(syncronizer::_60, 1);  // the frame that saw 61 went through 60
  lap(0);
  EXPECT_EQ(syncronizer::_60, 0);
}

// Steady frames of 1, 2, 3 or 4 ticks from an odd or an even count: every period pulses at its
// real-time rate (once a frame where frames are longer than the period), and every movement speed
// keeps moving, never further in a frame than at 60 frames a second.
TEST_F(FrameTimer, SteadySlowFramesPulseAtTheRealTimeRate) {
  constexpr int frames = 240;
  const int periods[] = {2, 3, 4, 8, 10, 16, 20, 24, 40, 60, 520, 3600};
  const int* flags[] = {&syncronizer::_02, &syncronizer::_03, &syncronizer::_04, &syncronizer::_08,
                        &syncronizer::_10, &syncronizer::_16, &syncronizer::_20, &syncronizer::_24,
                        &syncronizer::_40, &syncronizer::_60, &syncronizer::_520, &syncronizer::_3600};
  for (int start : {1, 2}) {
    for (int ticks : {1, 2, 3, 4}) {
      SetUp();
      hd_timer::_ms = start;
      const long long work = FRAME_NS * ticks - FRAME_NS / 10;
      lap(work);  // the lap started by init counts nothing
      lap(work);  // nor do the flags of a count that has not moved yet
      int pulses[12] = {};
      flag_sums sums;
      for (int f = 0; f < frames; ++f) {
        EXPECT_EQ(lap(work), ticks);
        for (int i = 0; i < 12; ++i) pulses[i] += *flags[i];
        sums.add();
        ASSERT_LE(syncronizer::_walk, 1);
        ASSERT_LE(syncronizer::_run, 1);
        ASSERT_LE(syncronizer::_car, 2);
        ASSERT_LE(syncronizer::_run_fast, 2);
        ASSERT_LE(syncronizer::_idle, 1);
      }
      const std::string row = "start " + std::to_string(start) + ", " + std::to_string(ticks) + "-tick frames";
      for (int i = 0; i < 12; ++i) {
        const int p = periods[i];
        if (ticks > p) {
          EXPECT_EQ(pulses[i], frames) << row << ", period " << p;
        } else {
          const double real_time = static_cast<double>(frames * ticks) / p;
          EXPECT_GE(pulses[i], static_cast<int>(real_time)) << row << ", period " << p;
          EXPECT_LE(pulses[i], static_cast<int>(real_time) + 1) << row << ", period " << p;
        }
      }
      for (int moved : {sums.idle, sums.walk, sums.run, sums.car, sums.run_fast})
        EXPECT_GE(moved, frames / 4) << row << ": a speed stopped";
    }
  }
}

TEST_F(FrameTimer, TicksRoundHalfUp) {
  lap(0);
  lap(FRAME_NS * 25 / 10 + 1000);
  EXPECT_EQ(lap(0), 3);
}

TEST_F(FrameTimer, AnOverrunningLapDoesNotSleep) {
  lap(0);
  fake_clock::sleeps = 0;
  long long start = fake_clock::now;
  lap(FRAME_NS + 1);
  EXPECT_EQ(fake_clock::sleeps, 0);
  EXPECT_EQ(fake_clock::now - start, FRAME_NS + 1);
  timer_.precise_sleep(0);
  timer_.precise_sleep(-1);
  EXPECT_EQ(fake_clock::sleeps, 0);
}

TEST_F(FrameTimer, LapsEndNearTheFrameLengthWithoutSpinning) {
  fake_clock::overshoot_ns = 80000;  // each sleep runs 80 us long
  for (long long work : {0LL, 3000000LL, 9000000LL, 16000000LL}) {
    long long start = fake_clock::now;
    fake_clock::sleeps = 0;
    lap(work);
    long long length = fake_clock::now - start;
    EXPECT_GE(length, FRAME_NS - 1000000) << work;  // early by at most the mean oversleep
    EXPECT_LE(length, FRAME_NS + 80000 + 1) << work;
    EXPECT_LE(fake_clock::sleeps, 20) << work;  // steps of a millisecond at most, not a busy loop
  }
}

TEST_F(FrameTimer, SleepStatisticsLearnTheOversleep) {
  fake_clock::overshoot_ns = 100000;  // every sleep runs 0.1 ms long
  for (int i = 0; i < 60; ++i) lap(0);
  EXPECT_LT(hd_timer::_sleep.mean, 0.00015);
  EXPECT_GT(hd_timer::_sleep.mean, 0.0001);
  EXPECT_GE(hd_timer::_sleep.estimate, hd_timer::_sleep.mean);
  EXPECT_GT(timer_._end, timer_._start);
  // Learned, an idle frame needs one coarse sleep and a short fine one.
  fake_clock::sleeps = 0;
  long long start = fake_clock::now;
  lap(0);
  EXPECT_LE(fake_clock::sleeps, 3);
  EXPECT_NEAR(static_cast<double>(fake_clock::now - start), static_cast<double>(FRAME_NS), 30000);
}

TEST_F(FrameTimer, AStallIsCountedButNotLearned) {
  fake_clock::overshoot_ns = 100000;
  for (int i = 0; i < 30; ++i) lap(0);
  double estimate = hd_timer::_sleep.estimate;
  fake_clock::stall_ns = 50000000;
  lap(0);
  EXPECT_LT(hd_timer::_sleep.estimate, estimate + 0.001);
  EXPECT_EQ(lap(0), 4);  // the 66 ms lap counts its ticks
}

TEST_F(FrameTimer, AClockThatStepsBackCountsNothing) {
  lap(0);
  fake_clock::now -= 10 * FRAME_NS;
  EXPECT_EQ(lap(0), 0);
  EXPECT_EQ(hd_timer::_ms, 0);
  EXPECT_EQ(lap(0), 1);  // and goes on from the new reading
}

TEST(ClockText, HoursAndMinutesWithLeadingZeros) {
  std::string text = local_clock_text();
  ASSERT_EQ(text.size(), 14u) << text;
  EXPECT_EQ(text.substr(2, 5), " hr, ");
  EXPECT_EQ(text.substr(9), " min.");
  for (int i : {0, 1, 7, 8}) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[i]))) << text;
  EXPECT_LE(std::stoi(text.substr(0, 2)), 23);
  EXPECT_LE(std::stoi(text.substr(7, 2)), 59);
}

}  // namespace GLIMMERKIN_TEST_FILE
