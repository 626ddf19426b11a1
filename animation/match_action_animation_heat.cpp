/*
 * Queues the heat moves' animations on epq: flames, glints, bubbles and a rippling picture around
 * the target's portrait. The helpers build a video effect as a list of steps, where src picks the
 * image cell, dst or step places it and sleep holds it, and then queue it. Changes therefore apply
 * from the next held frame on, and their order matters. A move fetches its target, places helpers
 * by that rectangle and staggers them with epq::sleep. Queued effects overlap, so their lengths
 * and the waits are tuned to each other. Where a move has an ending, ending_s or ending_p waits
 * for the effects first.
 */
#include "animation/match_action_animation_heat.h"

#include <iterator>

#include "animation/match_effect.h"
#include "animation/match_effects.h"
#include "animation/move_script.h"
#include "animation/scene_kit.h"
#include "game/draw/patterns.h"
#include "game/draw/post_processing.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"
#include "game/match/move_dispatch.h"
#include "norvane/core/nvl_math.h"
#include "norvane/core/nvn_color_id.h"

using namespace move_script;

namespace {

// The fire image's flames, small to large.
const __nvn_rect<int> small_0 = {0, 0, 8, 8}, small_8 = {0, 8, 8, 8};
// The number in a name is the cell's left edge in the image.
const __nvn_rect<int> flame_8 = {8, 0, 16, 16}, flame_24 = {24, 0, 16, 16}, flame_40 = {40, 0, 16, 16};

constexpr unsigned short fire[4] = {NVN_EFFECT_RED_1, NVN_EFFECT_RED_2, NVN_COLOR_BLACK, NVN_COLOR_BLACK};
constexpr unsigned short flare[4] = {NVN_EFFECT_RED_1, NVN_EFFECT_RED_2, NVN_COLOR_WHITE, NVN_COLOR_BLACK};
constexpr unsigned short spark[4] = {NVN_EFFECT_RED_1, NVN_EFFECT_RED_2, NVN_COLOR_WHITE, NVN_COLOR_WHITE};
constexpr unsigned short ash[4] = {NVN_EFFECT_GRAY_1, NVN_EFFECT_GRAY_2, NVN_COLOR_WHITE, NVN_COLOR_BLACK};
constexpr unsigned short sink[4] = {NVN_EFFECT_GRAY_1, NVN_EFFECT_GRAY_2, NVN_COLOR_WHITE, NVN_COLOR_WHITE};
constexpr unsigned short temper[4] = {NVN_COLOR_BLACK, NVN_EFFECT_GRAY_2, NVN_COLOR_WHITE, NVN_COLOR_BLACK};
constexpr unsigned short gleam[4] = {NVN_EFFECT_YELLOW_1, NVN_EFFECT_YELLOW_2, NVN_COLOR_BLACK, NVN_COLOR_BLACK};

constexpr const char* fire_image = "effects/fire.bmp";
constexpr const char* particle_image = "effects/particle.bmp";
constexpr unsigned short stat_color = 904;

// Shows a and then b for rate frames in every round, so 2 * rate * rounds frames in all: rate 3
// with 5 rounds takes 30. The result is the number of rounds, not of frames. The drawn size
// follows the cell.
int flicker(video_effect* e, __nvn_rect<int> a, __nvn_rect<int> b, int x, int y, int rate, int rounds) {
  for (int i = 0; i < rounds; ++i)
    for (const __nvn_rect<int>& part : {a, b}) {
      src(e, part);
      add_step(e, {x, y, part._w, part._h}, rate);
    }
  return rounds;
}

float sine(double v) { return nvl::math::linear_sine(static_cast<float>(v)); }
int rnd(int range, int seed) { return static_cast<int>(ves::random(range, static_cast<unsigned>(seed))); }

// Makes the effect but does not queue it; the caller adds its steps and then calls queue.
video_effect* flame(__nvn_rect<int> source, __nvn_rect<int> start, int depth) {
  return make_video_effect(fire_image, 0, fire, source, start, depth);
}

// S: the wait for the effects, then the struck flash. P: the wait, then the positive overlay.
void ending_s(int pos) {
  epq::wait_for_video_effects();
  status_effect_struck(pos);
}
void ending_p(int pos) {
  epq::wait_for_video_effects();
  status_effect_plus_stats(pos, stat_color);
}

}  // namespace

// Draws 8 by 8 cells, so callers that go on to the 16 by 16 flames pass x + 4 and y + 8 to keep it
// centred on the same foot.
int animate_small_fire(video_effect* e, int x, int y, int rate, int rounds) {
  return flicker(e, small_0, small_8, x, y, rate, rounds);
}
// Shares the cell at 24 with the large fire, so small, medium and large in a row read as one
// growing flame.
int animate_medium_fire(video_effect* e, int x, int y, int rate, int rounds) {
  return flicker(e, flame_8, flame_24, x, y, rate, rounds);
}
int animate_large_fire(video_effect* e, int x, int y, int rate, int rounds) {
  return flicker(e, flame_24, flame_40, x, y, rate, rounds);
}

// Call it once per frame with the frame number i and an it that lives as long as the effect. The
// cell changes when i is a multiple of 3: 8 at frame 0, 24 at 3, 40 at 6, 24 at 9, and at 12 it
// has reached 4 and wraps to 8 again. In between, the last cell stays.
void iterate_large_fire(video_effect*& f, int i, int& it) {
  if (i % 3 != 0) return;
  if (it < 0 || it > 3) it = 0;
  const int a[4] = {8, 24, 40, 24};
  src(f, {a[it], 0, 16, 16});
  ++it;
}

// The same scheme for the small flame, with a change every 4 frames. It opens on the lower cell
// and repeats after 8 frames.
void iterate_small_fire(video_effect*& f, int i, int& it) {
  if (i % 4 != 0) return;
  if (it < 0 || it > 1) it = 0;
  src(f, {0, it == 0 ? 8 : 0, 8, 8});
  ++it;
}

// Nine stages of 3 frames, 27 in all, growing to the largest cell and back. The small cells sit 4
// pixels in, so the flame stays centred on the 16 by 16 square at (x, y).
void effect_fire(int x, int y) {
  const __nvn_rect<int> small = {x + 4, y + 4, 8, 8}, large = {x, y, 16, 16};
  const struct {
    __nvn_rect<int> at, part;
  } frames[9] = {{small, small_0},    {small, small_8},    {large, flame_8}, {large, flame_24}, {large, flame_40},
                 {large, flame_24}, {large, flame_8}, {small, small_8},  {small, small_0}};
  video_effect* e = flame(small_0, {x, y, 8, 8}, 0);
  for (const auto& f : frames) {
    dst(e, f.at);
    src(e, f.part);
    sleep(e, 3);
  }
  queue(e);
}

// A flame that moves (dx, dy) pixels a frame for len frames, with a sine of up to 20 taken off y
// so that the straight line becomes a wave.
void directional_fire(int x, int y, int dx, int dy, int len) {
  video_effect* e = flame({0, 0, 16, 16}, {x, y, 16, 16}, 0);
  int it = 0;
  for (int i = 0; i < len; ++i) {
    const int s = static_cast<int>(20.0f * sine(i / 10.0));
    iterate_large_fire(e, i, it);
    step(e, {x + dx * i, y + dy * i - s, 16, 16});
  }
  queue(e);
}

void radial_fire(int x, int y) {
  const int y0 = y + 48;
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 2; ++i) {
      video_effect* e = flame(flame_8, {x, y0, 16, 16}, 0);
      int it = 0;
      // The second pair flies exactly the paths of the first; its different colours are all that
      // sets it apart.
      if (k == 1) colors(e, 0, NVN_EFFECT_RED_2, 0, 0);
      for (int j = 0; j < 60; ++j) {
        const int s = static_cast<int>(30.0f * sine(j / 30.0));
        // The angle index does not depend on j, so a flame runs along one ray while its radius
        // changes. Indices 19 and 20 of 26 lie evenly on both sides of three quarters of a turn,
        // which spreads the two flames apart.
        const __TEMPLATE_O2<int> tc = theta_circle(j / 3 + s + 20, 26, i + 19);
        step(e, {x + tc._x, y0 + tc._y - j / 3, 16, 16});
        iterate_large_fire(e, j, it);
      }
      queue(e);
    }
}

// Five stages of 4 frames. Without b the first is a 16 by 16 flash, set 4 pixels up and left to
// centre it on the small glint that follows. With b that flash is left out and the first small
// cell stays for two stages.
void sparkler(int x, int y, bool b) {
  video_effect* e = make_video_effect("effects/gleam.bmp", 0, gleam, {8, 0, 16, 16}, {x, y, 16, 16}, 0);
  for (int i = 0; i < 5; ++i) {
    if (i == 0 && !b) {
      dst(e, {x - 4, y - 4, 16, 16});
      src(e, {8, 0, 16, 16});
    } else if (i == 1 || b) {
      // Has to be cleared here: if b stayed set, every later stage would land in this branch and
      // the glint would stop alternating.
      b = false;
      dst(e, {x, y, 8, 8});
      src(e, {0, 8, 8, 8});
    } else {
      src(e, {0, i == 3 ? 8 : 0, 8, 8});
    }
    sleep(e, 4);
  }
  queue(e);
}

// Plays steps pos to end - 1 of one ball's path and returns where it stopped, so the caller can
// change the cell and go on without a jump. If pos is already at end, it adds nothing and returns
// pos.
int thermal_ball(video_effect*& effect, int x, int y, int pos, int end, int i, int range) {
  const float half = static_cast<float>(range / 2 + 2);
  int p = pos;
  for (; p < end; ++p) {
    const int r = static_cast<int>(40.0f * nvl::math::linear_sine(static_cast<float>(p) / half + 1.5f));
    // The turn has 120 points and the balls are 15 apart, so eight balls share the circle evenly.
    // The p / 2 below drags the circle up and left by a pixel every two frames.
    const __TEMPLATE_O2<int> tc = theta_circle(r, 120, p + 15 * i);
    step(effect, {x + tc._x - p / 2, y + tc._y - p / 2, 8, 8});
  }
  return p;
}

void radiate_screen(int x, int y, int w, int h) {
  for (int i = 0; i < 100; ++i) {
    post_processing_effect f = identity_frame();
    // Two rows are drawn three high so that they overlap; single rows would leave gaps where
    // neighbours move apart. The phase depends on i + j, so the ripple climbs one row per frame.
    for (int j = 0; j < h; ++j)
      add_in_scene(f, {x, y + j, w, 2}, {x, static_cast<int>(y + j + 4.0f * sine((i + j) / 4.0)), w, 3});
    epq::post_processing_frame(f);
    epq::sleep(1);
  }
  // Without this straight frame the last ripple would be left on the picture.
  epq::post_processing_frame(identity_frame());
}

void hotspotfire(int x, int y) {
  video_effect* flames[5];
  for (video_effect*& f : flames) f = flame(flame_8, {x, y, 16, 16}, 0);
  // Up, left, right, down-left and down-right, a pixel a frame.
  const int dx[5] = {0, -1, 1, -1, 1}, dy[5] = {-1, 0, 0, 1, 1};
  for (int n = 0; n < 5; ++n) {
    // Starts again for every flame, so the five flicker in step.
    int it = 0;
    for (int j = 0; j < 32; ++j) {
      iterate_large_fire(flames[n], j, it);
      step(flames[n], {x + dx[n] * j, y + dy[n] * j, 16, 16});
    }
  }
  for (video_effect* f : flames) queue(f);
}

void balls(int x, int y) {
  for (int i = 0; i < 8; ++i) {
    // Starts left of the screen; the first step brings it to its place on the circle.
    video_effect* e = make_video_effect(particle_image, 0, ash, {8, 0, 8, 8}, {-8, 0, 8, 8}, 0);
    for (int j = 0; j < 20; ++j) {
      // The radius shrinks from 24 to 5 in 20 frames, so the eight particles close in on (x, y)
      // from eight directions.
      const __TEMPLATE_O2<int> tc = theta_circle(24 - j, 8, i);
      step(e, {x + tc._x, y + tc._y, 8, 8});
    }
    queue(e);
  }
}

// Queues a wall whose rows build up with pos: 2 flames for 0, 5 for 1, 9 for 2 and 12 for 3 and 4.
// Any other pos draws nothing. The flames last dur frames and the caller does the waiting.
void firewalls(int x, int y, int pos, int dur) {
  if (pos < 0 || pos > 4) return;
  struct row {
    int from, dx, dy, count, least_pos;
  };
  const row rows[4] = {{16, 16, 0, 2, 0}, {8, 16, 8, 3, 1}, {0, 16, 16, 4, 2}, {8, 16, 24, 3, 3}};
  for (const row& r : rows) {
    if (pos < r.least_pos) continue;
    for (int n = 0; n < r.count; ++n) {
      video_effect* e = flame(flame_8, {x + r.from + r.dx * n, y + r.dy, 16, 16}, 0);
      // The last flashes open on the largest flame.
      int it = pos == 4 ? 2 : 0;
      for (int j = 0; j < dur; ++j) {
        iterate_large_fire(e, j, it);
        sleep(e, 1);
      }
      queue(e);
    }
  }
}

void flare_up(int x, int y) {
  for (int i = 0; i < 10; ++i) {
    video_effect* e = make_video_effect("effects/circle_1.bmp", 0, flare, {0, 0, 8, 8}, {-8, 0, 8, 8}, 0);
    for (int j = 0; j < 40; ++j) {
      // Ten flares start 8 points apart on a circle of 80 and go half way round in 40 frames.
      // Dividing y by 4 flattens the circle into an ellipse, and - j lifts it a pixel a frame.
      const __TEMPLATE_O2<int> tc = theta_circle(24, 80, j + 8 * i);
      // The image is swapped before the step of the same frame, so that frame is already drawn
      // with the new one.
      if (j == 20) e->push_back(vfx_event(VEE_LOAD_IMAGE, "effects/circle_1_s.bmp"));
      if (j == 30) e->push_back(vfx_event(VEE_LOAD_IMAGE, "effects/circle_1_xs.bmp"));
      step(e, {x + tc._x, y + tc._y / 4 - j, 8, 8});
    }
    queue(e);
  }
}

void boiling_bubble(int x, int y) {
  video_effect* e = make_video_effect("effects/boiling.bmp", 0, fire, {0, 0, 8, 8}, {x, y, 8, 8}, 0);
  for (int i = 0; i < 4; ++i) {
    src(e, {8 * i, 0, 8, 8});
    sleep(e, 2);
  }
  for (int i = 0; i < 30; ++i) {
    step(e, {x, y - i, 8, 8});
    // Set after the step of frame 28, so the cell at 32 shows in frame 29, the last one.
    if (i == 28) src(e, {32, 0, 8, 8});
  }
  queue(e);
}

void move_effect_flash_fry(int pos, int) {
  const target t = fetch(pos);
  const int ix = t.now._x, iy = t.now._y;
  for (int h = 0; h < 4; ++h) {
    const int y = iy + 32 - 8 * h;
    video_effect* a = flame({8, 0, 8, 8}, {ix + 20, y, 8, 8}, 1);
    animate_small_fire(a, ix + 24, y + 8, 1, 1);
    animate_medium_fire(a, ix + 20, y, 1, 1);
    animate_large_fire(a, ix + 20, y, 1, 1);
    queue(a);
    // The middle flame runs through three sizes of 2 frames each, so the two beside it start as it
    // ends. With the 4 below, a level takes 10 frames, and the next lies 8 pixels higher.
    epq::sleep(6);
    for (int x : {ix + 12, ix + 28}) {
      video_effect* e = flame(flame_8, {x, y, 16, 16}, 1);
      animate_small_fire(e, x + 4, y + 8, 1, 1);
      animate_medium_fire(e, x, y, 1, 1);
      animate_large_fire(e, x, y, 1, 1);
      queue(e);
    }
    epq::sleep(4);
  }
  ending_s(pos);
}

void move_effect_heat_sink(int pos, int) {
  const target t = fetch(pos);
  const int x = t.now._x + 20, y = t.now._y + 16;
  video_effect* m = make_video_effect(particle_image, 0, sink, {0, 0, 8, 8}, {-8, 0, 8, 8}, 1);
  const struct {
    __nvn_rect<int> part, at;
  } stages[4] = {{{16, 0, 8, 8}, {x + 4, y + 4, 8, 8}},
                 {{24, 0, 8, 8}, {x + 4, y + 4, 8, 8}},
                 {{0, 8, 16, 16}, {x, y, 16, 16}},
                 {{16, 8, 16, 16}, {x, y, 16, 16}}};
  for (const auto& s : stages) {
    src(m, s.part);
    dst(m, s.at);
    sleep(m, 30);
  }
  for (int n = 0; n < 3; ++n) {
    dst(m, {x, y, 16, 16});
    sleep(m, 3);
    // An empty rectangle hides the core for 3 frames while the effect goes on, which makes it
    // blink.
    dst(m, {x, y, 0, 0});
    sleep(m, 3);
  }
  balls(x + 4, y + 4);
  // The particles take 20 frames to reach the centre, so the core appears as the first ring
  // arrives. The later rings start at 30, 60 and 90 and arrive at 50, 80 and 110, just when the
  // core, begun at 20, changes its stage every 30 frames. Change one of these numbers and growth
  // and rings drift apart.
  epq::sleep(20);
  queue(m);
  epq::sleep(10);
  for (int n = 0; n < 3; ++n) {
    balls(x + 4, y + 4);
    epq::sleep(30);
  }
  ending_p(pos);
}

void move_effect_hot_temper(int pos, int) {
  const target t = fetch(pos);
  const int ix = t.now._x, iy = t.now._y;
  for (int i = 0; i < 3; ++i) {
    video_effect* e = flame({0, 0, 8, 8}, {0, 0, 8, 8}, 0);
    int it = 0;
    for (int j = 0; j < 8; ++j) {
      const float s = sine(j / 16.0);
      iterate_small_fire(e, j, it);
      dst(e, {static_cast<int>(8.0f * s) + ix + 28, iy + 8 - j / 2, 8, 8});
      sleep(e, 1);
    }
    queue(e);
    epq::sleep(20);
  }
  epq::sleep(60);
  video_effect* l = make_video_effect("effects/temper.bmp", 0, temper, {32, 0, 16, 16}, {-8, 0, 16, 16}, 0);
  video_effect* r = make_video_effect("effects/temper.bmp", 0, temper, {16, 0, 16, 16}, {-8, 0, 16, 16}, 0);
  ves::move_by_delta(r, loop_data(4, 1, 0), ix + 12, iy + 8, -1, 1);
  src(l, {48, 0, 16, 16});
  // Starts where the first four steps led: 12 - 4 = 8 across and 8 + 4 = 12 down. The mark changes
  // its cell without a jump, and l does the same mirrored.
  ves::move_by_delta(r, loop_data(4, 1, 0), ix + 8, iy + 12, -1, 1);
  ves::move_by_delta(l, loop_data(4, 1, 0), ix + 28, iy + 8, 1, 1);
  src(r, {0, 0, 16, 16});
  ves::move_by_delta(l, loop_data(4, 1, 0), ix + 32, iy + 12, 1, 1);
  queue(l);
  queue(r);
  ending_p(pos);
}

void move_effect_skin_sizzle(int pos, int) {
  const target t = fetch(pos);
  for (int i = 0; i < 6; ++i) {
    boiling_bubble(t.now._x + 8 + 4 * rnd(8, i + 13), t.now._y + 40);
    // A bubble lasts 8 + 30 = 38 frames and a new one comes every 16, so up to three are in view.
    epq::sleep(16);
  }
  ending_s(pos);
}

void move_effect_fire_swipe(int pos, int) {
  const target t = fetch(pos);
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < 6; ++i) {
      effect_fire(t.now._x + 16 * i + 4, t.now._y + 32);
      effect_fire(t.now._x + 16 * i + 4, t.now._y + 16);
      // A fire burns for 27 frames and the next column follows after 8, so the sweep trails about
      // four burning columns.
      epq::sleep(8);
    }
}

void move_effect_burn(int pos, int) {
  const target t = fetch(pos);
  const int x = t.now._x + 20, y = t.now._y + 8;
  video_effect* e = flame({0, 0, 8, 8}, {0, 0, 8, 8}, 1);
  int it = 0;
  for (int j = 0; j < 40; ++j) {
    const int yy = static_cast<int>(y + 16.0f * sine(j / 40.0 + 0.5));
    if (j < 4 || j > 36) {
      // The small flame changes at multiples of 4 and the large one at multiples of 3, so neither
      // would switch at frame 37 or 4 by itself. Setting the cell by hand keeps the old one from
      // being drawn at the new size. The shared it may be out of range at a switch; the iterators
      // reset it.
      if (j == 37) src(e, small_0);
      iterate_small_fire(e, j, it);
      dst(e, {x + 4, yy + 8, 8, 8});
    } else {
      if (j == 4) src(e, flame_8);
      iterate_large_fire(e, j, it);
      dst(e, {x, yy, 16, 16});
    }
    sleep(e, 1);
  }
  queue(e);
  epq::sleep(6);
  ending_s(pos);
}

void move_effect_flare_up(int pos, int) {
  const target t = fetch(pos);
  if (t.shown) flare_up(t.now._x + 24, t.now._y + 32);
  ending_p(pos);
}

void move_effect_hopping_fire(int pos, int) {
  const target t = fetch(pos);
  // Only for its wait: the slot two along is not read.
  ves::peek_icon(pos + 2);
  for (int n = 0; n < 3; ++n) {
    radial_fire(t.now._x + 20, t.now._y + 28);
    epq::sleep(12);
  }
  ending_s(pos);
}

void move_effect_radiant_ray(int pos, int) {
  const target t = fetch(pos);
  for (int i = 0; i < 17; ++i) {
    const bool small = i == 3 || i == 6 || i == 10 || i == 13 || i == 16;
    // Glints follow 4 frames apart and last 20, so five overlap. They climb 2 pixels at a time,
    // from 36 below the portrait's top to 4, while the sine swings them sideways.
    sparkler(static_cast<int>(t.now._x + 8 + 32.0f * sine(i / 4.0)), t.now._y + 36 - 2 * i, small);
    epq::sleep(4);
  }
  ending_p(pos);
}

void move_effect_thermal_shock(int pos, int) {
  const target t = fetch(pos);
  const int x = t.now._x + 60, y = t.now._y + 56;
  const int parts[5] = {0, 8, 16, 8, 0}, ends[5] = {16, 32, 48, 64, 72};
  for (int i = 0; i < 8; ++i) {
    video_effect* e = make_video_effect(particle_image, 0, spark, {16, 0, 8, 8}, {x, y, 8, 8}, 0);
    int from = 0;
    for (int n = 0; n < 5; ++n) {
      src(e, {parts[n], 0, 8, 8});
      // from carries the position on, so the ball changes its cell at steps 16, 32, 48 and 64 and
      // its path runs unbroken to 72.
      from = thermal_ball(e, x, y, from, ends[n], i, 80);
    }
    queue(e);
  }
  ending_s(pos);
}

void move_effect_incinerate(int pos, int) {
  const target t = fetch(pos);
  for (int i = 0; i < 16; ++i) {
    video_effect* e = flame({}, {}, 0);
    const int a = rnd(4, i + 1993), b = rnd(8, i + 1994), kind = rnd(6, i + 1993);
    const bool large = kind > 2;
    // move_and_swirl is given no size, so the rectangle that it moves gets its width and height
    // here.
    e->_sprite._dst_rect = large ? __nvn_rect<int>{0, 0, 16, 16} : __nvn_rect<int>{0, 0, 8, 8};
    int it = 0;
    // The source cell is still empty, so the delay shows nothing; j = 0 below sets the first cell
    // for both sizes.
    sleep(e, 5 * rnd(20, i ^ 1993));
    for (int j = 0; j < 160; ++j) {
      if (large)
        iterate_large_fire(e, j, it);
      else
        iterate_small_fire(e, j, it);
      // One step per call, from j to j + 1, leaves room to change the cell between steps of one
      // long swirl.
      ves::move_and_swirl(e, loop_data(j + 1, 1, j), t.now._x + 2 * a + 40, t.now._y + 4 * b + 28, -1, -1, 160, 20, 16);
    }
    queue(e);
  }
  ending_s(pos);
}

void move_effect_radiate(int pos, int) {
  const target t = fetch(pos);
  if (t.shown) radiate_screen(t.now._x, t.now._y, t.now._w, t.now._h);
  ending_s(pos);
}

void move_effect_hotspot(int pos, int) {
  const target t = fetch(pos);
  const int x = t.now._x + 20, y = t.now._y + 8;
  for (int k = 0; k < 5; ++k) {
    video_effect* e = flame(flame_24, {0, 0, 16, 16}, 0);
    int it = 0;
    for (int j = 0; j < 32; ++j) {
      // The radius falls from 16 to 0 in 32 frames, and steps of 8 in 40 points put the five
      // flames a fifth of a turn apart. The small ones are drawn 4 pixels in, so their centre
      // matches that of the large ones.
      const __TEMPLATE_O2<int> tc = theta_circle((32 - j) / 2, 40, 8 * k + 38);
      if (j >= 20) {
        iterate_large_fire(e, j, it);
        dst(e, {x + tc._x, y + tc._y, 16, 16});
      } else {
        iterate_small_fire(e, j, it);
        dst(e, {x + tc._x + 4, y + tc._y + 4, 8, 8});
      }
      sleep(e, 1);
    }
    queue(e);
  }
  // The length of the spiral: the first burst starts when the flames have met in the middle.
  // Bursts last 32 frames but follow after 20, so they overlap.
  epq::sleep(32);
  hotspotfire(x, y);
  epq::sleep(20);
  hotspotfire(x, y);
  epq::sleep(20);
  hotspotfire(x, y);
  ending_s(pos);
}

// The stream runs up and to the right over slot 3 and up and to the left over every other slot.
void move_effect_heat_surge(int pos, int) {
  const target t = fetch(pos);
  const bool from_left = pos == 3;
  const int x = from_left ? t.now._x - 4 : t.now._x + 44, y = t.now._y + 56, dx = from_left ? 1 : -1;
  for (int n = 0; n < 20; ++n) {
    // A flame flies for 24 frames and the next leaves after 8, so three are under way at a time.
    directional_fire(x, y, dx, -1, 24);
    epq::sleep(8);
  }
  ending_s(pos);
}

void move_effect_ignite(int pos, int) {
  const target t = fetch(pos);
  for (int i = 0; i < 3; ++i) {
    video_effect* e = flame(flame_8, {}, 1);
    const int xx = t.now._x + 16 * i + 4;
    animate_small_fire(e, xx + 4, t.now._y + 32, 3, 1);
    animate_medium_fire(e, xx, t.now._y + 24, 3, 1);
    // The fewer rounds make up for the later start. The flames last 42, 36 and 30 frames and begin
    // at 0, 6 and 12, so all three go out together at 42.
    animate_large_fire(e, xx, t.now._y + 24, 3, 5 - i);
    queue(e);
    epq::sleep(6);
  }
  ending_s(pos);
}

void move_effect_firewall(int pos, int) {
  const target t = fetch(pos);
  const int x = t.now._x - 4, iy = t.now._y;
  for (int i = 0; i < 3; ++i) {
    // The wall gains a row on top as y moves up 8, so its lowest row stays at iy + 32: for i = 1
    // the rows lie at iy + 24 and iy + 32. The wait of 40 equals the flames' life, so one wall
    // replaces the last.
    firewalls(x, iy + 32 - 8 * i, i, 40);
    epq::sleep(40);
  }
  firewalls(x, iy + 8, 3, 120);
  epq::sleep(120);
  for (int n = 0; n < 3; ++n) {
    epq::sleep(6);
    // Three frames of flame in every six, and with pos 4 the flames open on the largest cell,
    // which holds for the three frames.
    firewalls(x, iy + 8, 4, 3);
  }
}

void move_effect_pyro_blaster(int, int) {}

void add_heat_moves() {
  static const move_row rows[] = {
      {100, move_effect_flash_fry},     {101, move_effect_heat_sink},     {102, move_effect_hot_temper},
      {103, move_effect_skin_sizzle},   {104, move_effect_fire_swipe},    {105, move_effect_burn},
      {106, move_effect_flare_up},      {107, move_effect_hopping_fire},  {108, move_effect_radiant_ray},
      {109, move_effect_thermal_shock}, {110, move_effect_incinerate},    {111, move_effect_radiate},
      {112, move_effect_hotspot},       {113, move_effect_heat_surge},    {114, move_effect_ignite},
      {115, move_effect_firewall},      {116, move_effect_pyro_blaster},
  };
  // The count is taken from the array, so a new row needs no other change here.
  add_move_rows(rows, static_cast<int>(std::size(rows)));
}
