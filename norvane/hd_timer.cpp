#include "norvane/hd_timer.h"

#include <algorithm>
#include <cmath>

#include "os/clock.h"

namespace syncronizer {
int _frames, _01, _02, _03, _04, _08, _10, _16, _20, _24, _40, _60, _520, _3600;
int _idle, _walk, _run, _car, _run_fast;
}  // namespace syncronizer

const hd_clock hd_platform_clock = {os::monotonic_ns, os::sleep_ns};

int hd_timer::_ms = 0;
int hd_timer::_pulsed_ms = -1;
hd_timer::sleep_statistics hd_timer::_sleep;

static constexpr double FRAME_SECONDS = 1.0 / 60;
static constexpr long long MILLISECOND_NS = 1000000;

static double seconds_between(long long from_ns, long long to_ns) { return static_cast<double>(to_ns - from_ns) / 1e9; }

void hd_timer::init() { _last_clock = _clock->now_ns(); }

void hd_timer::begin_lap() { _new_clock = _clock->now_ns(); }

namespace {

// How many multiples of period lie in the ticks (from, to]; from is at least -1.
int multiples_between(int from, int to, int period) {
  auto floor_div = [period](int t) { return t < 0 ? -1 : t / period; };
  return floor_div(to) - floor_div(from);
}

}  // namespace

void hd_timer::update_syncronizer(int) {
  using namespace syncronizer;
  const int t = _ms;
  // The ticks the last frame went through. A count that did not move on, or was set back, stands
  // for its own tick alone, so a frame at the same count repeats the flags of the last one.
  const int from = t > _pulsed_ms ? _pulsed_ms : t - 1;
  _pulsed_ms = t;
  // A period pulses on the frame whose ticks crossed one of its multiples: a long frame delays the
  // pulse to itself instead of skipping it.
  auto every = [t, from](int period) { return multiples_between(from, t, period) > 0 ? 1 : 0; };
  ++_frames;
  _01 = 1;
  _02 = every(2);
  _03 = every(3);
  _04 = every(4);
  _08 = every(8);
  _10 = every(10);
  _16 = every(16);
  _20 = every(20);
  _24 = every(24);
  _40 = every(40);
  _60 = every(60);
  _520 = every(520);
  _3600 = every(3600);
  // A movement flag takes the largest step of any tick the frame crossed, so that no speed stops at a
  // steady frame length, and none steps further in a frame than at 60 frames a second.
  const bool third = every(3) != 0;
  const bool between_thirds = t - from > 1 || t % 3 != 0;
  _idle = every(4);
  _walk = third ? 1 : 0;
  _run = between_thirds ? 1 : 0;
  _car = third ? 2 : 1;
  _run_fast = between_thirds ? 2 : 1;
}

int hd_timer::end_lap() {
  long long now = _clock->now_ns();
  precise_sleep(FRAME_SECONDS - seconds_between(_new_clock, now));
  // The lap measured runs from the previous lap start to this one, so it includes the previous sleep.
  // A clock that stepped back counts nothing; a gap beyond any real frame is capped so it stays an int.
  double ticks = seconds_between(_last_clock, _new_clock) * 60 + 0.5;
  int counted = ticks < 0 ? 0 : ticks > 1e9 ? 1000000000 : static_cast<int>(ticks);
  _last_clock = _new_clock;
  _ms += counted;
  return counted;
}

void hd_timer::precise_sleep(double seconds) {
  // Coarse: one sleep for all but the learned oversleep, so an idle frame wakes the thread a few
  // times instead of once a millisecond.
  while (seconds > _sleep.estimate) {
    // At least a nanosecond, so that every step moves the clock on.
    long long request_ns = static_cast<long long>((seconds - _sleep.estimate) * 1e9) + 1;
    double request = static_cast<double>(request_ns) / 1e9;
    _start = _clock->now_ns();
    _clock->sleep_ns(request_ns);
    _end = _clock->now_ns();
    double observed = seconds_between(_start, _end);
    seconds -= observed;
    // Welford's running mean and variance of the oversleep. A delay beyond a millisecond is the
    // thread waiting for a busy processor, not the sleep's granularity: learning it would only add
    // wake-ups to every later frame.
    double overslept = std::min(observed - request, 0.001);
    ++_sleep.count;
    double delta = overslept - _sleep.mean;
    _sleep.mean += delta / static_cast<double>(_sleep.count);
    _sleep.m2 += delta * (overslept - _sleep.mean);
    _sleep.estimate = _sleep.mean + std::sqrt(std::max(0.0, _sleep.m2) / static_cast<double>(_sleep.count - 1));
  }
  // Fine: what is left, less the mean oversleep so that laps average out at the frame length, in
  // steps of at most 1 ms, reading the clock before each.
  long long t0 = _clock->now_ns();
  for (double waited = 0; seconds - waited > _sleep.mean; waited = seconds_between(t0, _clock->now_ns())) {
    double left_ns = (seconds - waited - _sleep.mean) * 1e9;
    _clock->sleep_ns(left_ns < MILLISECOND_NS ? static_cast<long long>(left_ns) + 1 : MILLISECOND_NS);
  }
}

const char* local_clock_text() {
  static char text[64];
  os::local_time_text(text, sizeof text, "%H hr, %M min.");
  return text;
}
