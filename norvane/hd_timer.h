#pragma once

// The pulse flags of the frame timer: set once a frame by hd_timer::update_syncronizer and read by
// everything that animates, instead of counters of its own. A period flag is 1 on the frames whose
// ticks crossed a multiple of its period: once a period in real time while frames are shorter than
// the period, on every frame when they are longer.
namespace syncronizer {
extern int _frames;  // frames processed, one more every frame whatever the ticks did
extern int _01, _02, _03, _04, _08, _10, _16, _20, _24, _40, _60, _520, _3600;
// Pixels moved this frame at each speed: 15, 20, 40, 80 and 100 pixels a second.
extern int _idle, _walk, _run, _car, _run_fast;
}  // namespace syncronizer

// Where the timer reads time and how it sleeps: the platform's monotonic clock by default.
struct hd_clock {
  long long (*now_ns)();
  void (*sleep_ns)(long long ns);
};

extern const hd_clock hd_platform_clock;

// Paces the frame loop at 60 laps a second. Each frame: begin_lap, update_syncronizer, the frame's
// work, end_lap. Time points are nanoseconds of the timer's clock.
struct hd_timer {
  long long _last_clock = 0;  // start of the previous lap
  long long _start = 0;       // just before the latest coarse sleep step
  long long _end = 0;         // just after it
  long long _new_clock = 0;   // start of the current lap
  const hd_clock* _clock = &hd_platform_clock;

  // Ticks of 1/60 s since start-up, advanced only by end_lap.
  static int _ms;
  // The tick count the flags were last set from; -1 before the first frame.
  static int _pulsed_ms;

  // What precise_sleep has learned of how much longer than asked a thread sleep really takes,
  // kept for the whole run.
  struct sleep_statistics {
    // Until it has measured, it assumes a sleep may run a millisecond long.
    double estimate = 0.001;  // seconds: mean plus one standard deviation
    double mean = 0.001;
    double m2 = 0.0;
    long long count = 1;
  };
  static sleep_statistics _sleep;

  hd_timer() = default;
  explicit hd_timer(const hd_clock* clock) : _clock(clock) {}

  void init();
  void begin_lap();
  // Sets the flags from _ms; the argument (the previous frame's delta) is not needed.
  void update_syncronizer(int);
  // Sleeps out the rest of the 1/60 s and returns the ticks between the last two lap starts.
  int end_lap();
  // Sleeps all but the learned oversleep at once, then the rest, less the mean oversleep, in steps
  // of at most 1 ms, checking the clock before each: never a busy wait, a few wake-ups a frame, and
  // laps that average out at the frame length.
  void precise_sleep(double seconds);
};

// The current local time as "HH hr, MM min.", in one buffer that the next call overwrites.
const char* local_clock_text();
