/*
 * Builds the scripts of the water moves and the ripples they share. A script reads the target's
 * picture rectangle, fills video effects with rectangles, picture changes and pauses, and hands
 * each finished effect to the event queue, with epq::sleep spacing the launches. Ripples travel
 * separately, as lists of post-processing frames cut from the row table that water_displacement
 * rewrites on each call. Most scripts close through one of four endings, which wait for the
 * running effects before the portrait reacts. add_moisture_moves ties the scripts to their move
 * ids.
 */
#include "animation/match_action_animation_moisture.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "animation/match_effect.h"
#include "animation/match_effects.h"
#include "animation/move_script.h"
#include "game/draw/icon.h"
#include "game/draw/patterns.h"
#include "game/draw/post_processing.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"
#include "game/match/move_dispatch.h"
#include "norvane/core/nvl_math.h"
#include "norvane/core/nvn_color_id.h"

using namespace move_script;

namespace {

constexpr unsigned short blue[4] = {NVN_EFFECT_BLUE_1, NVN_EFFECT_BLUE_2, NVN_COLOR_BLACK, NVN_COLOR_BLACK};
constexpr unsigned short rain[4] = {NVN_EFFECT_BLUE_1, NVN_EFFECT_GRAY_2, NVN_COLOR_BLACK, NVN_COLOR_BLACK};
constexpr unsigned short fog[4] = {NVN_EFFECT_GRAY_2, NVN_COLOR_BLACK, NVN_COLOR_BLACK, NVN_COLOR_BLACK};
constexpr unsigned short mist[4] = {NVN_EFFECT_BLUE_1, NVN_EFFECT_GRAY_2, NVN_EFFECT_BLUE_2, NVN_COLOR_CHROMA_KEY};
constexpr unsigned short bucket[4] = {NVN_COLOR_BLACK, NVN_EFFECT_BLUE_1, NVN_EFFECT_BLUE_2, NVN_COLOR_CHROMA_KEY};
constexpr unsigned short buoy[4] = {NVN_COLOR_BLACK, NVN_EFFECT_BLUE_1, NVN_EFFECT_BLUE_2, NVN_EFFECT_GRAY_2};
constexpr unsigned short gas[4] = {1, NVN_COLOR_BLACK, NVN_COLOR_BLACK, NVN_COLOR_BLACK};
constexpr unsigned short drip[4] = {1, 1, NVN_EFFECT_BLUE_2, NVN_EFFECT_GRAY_2};
constexpr unsigned short spout[4] = {NVN_COLOR_BLACK, NVN_EFFECT_BLUE_1, NVN_EFFECT_BLUE_2, NVN_COLOR_BLACK};

constexpr int sound_channel = 1, clap_sound = 37, dew_gas_sound = 40;
constexpr char sound_restart = 8;
constexpr unsigned short stat_color = 904;

// One lap of the gas cloud in 22 points: a flattened loop 32 pixels wide that starts at its right
// end and strays at most 2 pixels up or down. Both tables are read with the same index, so they
// must keep the same length.
constexpr int gas_ox[22] = {32, 31, 29, 26, 22, 18, 14, 10, 6, 3, 1, 0, 1, 3, 6, 10, 14, 18, 22, 26, 29, 31};
constexpr int gas_oy[22] = {0, 1, 1, 2, 2, 2, 2, 2, 2, 1, 1, 0, -1, -1, -2, -2, -2, -2, -2, -2, -1, -1};

float sine(double v) { return nvl::math::linear_sine(static_cast<float>(v)); }
// The caller supplies the seed. Scripts that need several values for one item add a different
// constant to each seed, such as n + 1000 and n + 2000, so that the values do not move together.
int rnd(int range, int seed) { return static_cast<int>(ves::random(range, static_cast<unsigned>(seed))); }
// A float made odd on its whole part: 1 is added when that part is even.
float odd_float(float v) { return static_cast<int>(v) % 2 == 0 ? v + 1 : v; }

video_effect* effect(const char* image, const unsigned short* colors, __nvn_rect<int> source, __nvn_rect<int> start,
                     int depth) {
  return make_video_effect(image, 0, colors, source, start, depth);
}

// Rows outside the picture have no place in the ripple table and are left out.
bool in_picture(int r) { return r >= 0 && r < picture_rows; }

// One ripple frame at phase i over the rectangle's rows first .. h - 1, after the bands above and
// below the rectangle copied onto themselves. Only the battle scene ripples: rows from or into the
// speech box (the doll reaches into it) are left out or cut where the scene ends.
post_processing_effect ripple_frame(__nvn_rect<int> rc, int i, int first) {
  // The table is shared and rewritten by each call, so this frame has to be finished before
  // another phase is asked for.
  const __nvn_rect<int>* table = water_displacement(i);
  post_processing_effect f = identity_frame();
  f.add({0, 0, 160, rc._y}, {0, 0, 160, rc._y});
  f.add({0, rc._y + rc._h, 160, 144 - rc._h + rc._y}, {0, rc._y + rc._h, 160, 144 - rc._h + rc._y});
  // Rows above first get no strip and stay at rest. With first at or beyond the rectangle's height
  // the loop adds nothing.
  for (int j = first; j < rc._h; ++j) {
    const int r = rc._y + j;
    if (!in_picture(r)) continue;
    // Two waves are added: a slow one of up to 3 rows, cut to a whole row, and the table's fine
    // one. With a sine of 0.5 and a table offset of 2, row 40 lands on 40 + 1 + 2 = 43.
    const int to = static_cast<int>(r + 3.0 * sine((j + i) / 16.0)) + table[r]._y;
    add_in_scene(f, {rc._x, r, rc._w, table[r]._h}, {rc._x, to, rc._w, table[r]._h});
  }
  return f;
}

// The hit star for 5 frames, from the portrait.
void impact(const target& t, int x, int y) {
  if (t.shown) ves::impact(x, y, 5, 0);
}

// The looping waves last as long as the move's effects, then the picture is at rest.
void end_waves() {
  epq::wait_for_video_effects();
  identity();
}

// The endings: the wait for the effects, then the hit on the portrait (A: ripple, flash and stats;
// B: ripple and stats; C: ripple and flash; D: flash and stats).
void ending(int pos, const target& t, bool ripple, bool struck, bool stats) {
  // The wait comes before everything else, so the portrait reacts only after the move's pictures
  // have run out. The ripple is skipped by itself when the target has no icon.
  epq::wait_for_video_effects();
  if (ripple) post_process_water_struck(t.ico);
  if (struck) status_effect_struck(pos);
  if (stats) status_effect_plus_stats(pos, stat_color);
}
void ending_a(int pos, const target& t) { ending(pos, t, true, true, true); }
void ending_b(int pos, const target& t) { ending(pos, t, true, false, true); }
void ending_c(int pos, const target& t) { ending(pos, t, true, true, false); }
// An empty target is enough here: with ripple false its icon is never read.
void ending_d(int pos) { ending(pos, target(), false, true, true); }

// Stage s of the spray: s + 1 bubbles from (x + 10s, y - 8s).
void spray_stage(int x, int y, int s) {
  // Stage s fills s + 1 places, so s must stay between 0 and 2. Stage 2, for example, sends three
  // bubbles from (x + 20, y - 16).
  video_effect* bubbles[3] = {};
  for (int b = 0; b <= s; ++b) bubbles[b] = effect("effects/bubble.bmp", blue, {0, 8, 8, 8}, {0, 0, 8, 8}, 0);
  ves::spray_effect(bubbles, s + 1, x + 10 * s, y - 8 * s, s);
  for (int b = 0; b <= s; ++b) queue(bubbles[b]);
}

void pool_step(video_effect* e, int x, int y) { dst(e, {x, y, 24, 8}); }

// The waterline's ripple: identity, then the picture's rows from the last one up to just below the
// line, each pushed down by its offset. Rows that would land in the speech box are left out, and a
// strip is cut where the battle scene ends, so that the speech box never moves.
post_processing_effect submerge_frame(int t, int line) {
  const __nvn_rect<int>* table = water_displacement(t);
  post_processing_effect f = identity_frame();
  // A line at or below the last row leaves the plain identity frame. A line above the picture is
  // negative, and r >= 0 then ends the loop before the table is read out of range.
  for (int r = picture_rows - 1; r > line && r >= 0; --r)
    add_in_scene(f, {0, r, 160, 1}, {0, r + table[r]._y, 160, table[r]._h});
  return f;
}

constexpr int submerge_frames = 288;

}  // namespace

const __nvn_rect<int>* water_displacement(int t) {
  // Row 0 is never given an offset below, so it keeps the zero of static storage in every phase.
  static __nvn_rect<int> table[picture_rows];
  for (int d = 0; d < picture_rows; ++d) {
    const int v = static_cast<int>(2.0f * sine((t + d) / 10.0));
    // Here table[d]._y still holds the value worked out for the row above, and v becomes the
    // offset of the next row. The strip is made tall enough to reach the next one without a gap:
    // equal offsets or a difference of 1 give 2 rows, offsets 0 and 2 give 3.
    table[d]._h = table[d]._y == v ? 2 : std::abs(table[d]._y - v) + 1;
    // The last row has no successor, so its value is used only for the height and not stored.
    if (d + 1 < picture_rows) table[d + 1]._y = v;
  }
  return table;
}

void post_process_water_struck(const icon* ico) {
  if (!ico) return;
  post_processing_animation a;
  // The frame number is both the phase and the first row still moving, so each frame frees one
  // more row from the top. A portrait 40 rows high is at rest from frame 40 on.
  for (int i = 0; i < 56; ++i) a.add(ripple_frame(ico->_base_rect, i, i));
  // A 56-row portrait still has its last row pushed down in frame 55: the picture is put at rest.
  a.add(identity_frame());
  epq::post_proc_animation(a);
}

void post_proc_water_waves_loop(__nvn_rect<int> rect) {
  post_processing_animation a;
  // The frames repeat until another post-processing event takes over, so a script that starts this
  // loop must also queue something that ends it.
  a._loop = 1;
  for (int i = 0; i < 32; ++i) a.add(ripple_frame(rect, i, 0));
  epq::post_proc_animation(a);
}

void waterline_effect(int x, int y, int w, int h) {
  post_processing_animation a;
  for (int p = 0; p < 6; ++p) {
    video_effect* e = effect("effects/waterline.bmp", blue, {0, 0, 8, 8}, {0, -8, 8, 8}, 0);
    // Counting down from 2h to 1 gives one step per frame, so a height of 56 takes 112 frames. A
    // height of zero gives no steps and no ripple.
    for (int i = 2 * h; i >= 1; --i) {
      const int s = static_cast<int>(h * sine(static_cast<float>(i) / static_cast<float>(h) + 0.5));
      // All six tiles stand at the same height in a given frame, so the ripple is built once,
      // along with the first tile.
      if (p == 0) {
        const __nvn_rect<int>* table = water_displacement(i);
        post_processing_effect f = identity_frame();
        // The tile covers the rows y + s to y + s + 7 and the ripple starts below it. With h 56
        // and s 20, k runs from 56 down to 29. Once s exceeds h - 9 no row qualifies and the frame
        // is plain identity.
        for (int k = h; k >= s + 9; --k) {
          const int r = y + k;
          if (in_picture(r)) f.add({x, r, w, table[r]._h}, {x, r + table[r]._y, w, table[r]._h});
        }
        a.add(f);
      }
      // Neighbouring tiles show opposite pictures, and each tile swaps every 8 frames. At i = 16
      // tile 0 takes the picture at 8 and tile 1 the one at 0.
      src(e, {(i / 8 + p) % 2 != 0 ? 0 : 8, 0, 8, 8});
      step(e, {x + 8 * p, y + s, 8, 8});
    }
    queue(e);
  }
  epq::post_proc_animation(a);
}

void bubble_shot(float x, float y) {
  video_effect* e = effect("effects/bubble.bmp", blue, {8, 0, 16, 16}, {0, 0, 16, 16}, 0);
  for (int i = 0; i < 60; ++i) {
    // An empty rectangle hides the bubble in frames 0 and 2, so it flickers before it stays
    // visible.
    if (i == 0 || i == 2) {
      step(e, {});
      continue;
    }
    // The first argument falls from 15 to 0 over the 60 steps, which winds the bubble inwards to
    // the point (x, y).
    const __TEMPLATE_O2<int> tc = theta_circle((60 - i) / 4, 60, i);
    const float fx = odd_float(x + static_cast<float>(tc._x)), fy = odd_float(y + static_cast<float>(tc._y));
    if (i <= 29) {
      dst(e, {static_cast<int>(fx), static_cast<int>(fy), 16, 16});
      src(e, {8, 0, 16, 16});
    } else {
      // The second half uses an 8-pixel bubble. Moving it by 4 keeps it in the middle of the
      // 16-pixel square used so far, so the change does not make it jump.
      dst(e, {static_cast<int>(fx + 4), static_cast<int>(fy + 4), 8, 8});
      src(e, {0, 8, 8, 8});
    }
    sleep(e, 1);
  }
  queue(e);
}

void bubble_spurt(int x, int y, int it, nvn_dir dir) {
  video_effect* e = effect("effects/swirling_bubbles.bmp", blue, {0, 0, 8, 8}, {0, 0, 8, 8}, 0);
  for (int i = 0; i < 40; ++i) {
    const int o = static_cast<int>(8.0f * sine(i / 30.0));
    const int xx = dir == nvn_dir(nvn_dir::LEFT) ? x + o : x - o;
    // The picture swaps every 10 frames. The counter is the caller's value taken by copy, so its
    // parity only decides which picture this spurt starts with.
    if (i % 10 == 0) {
      src(e, {it % 2 != 0 ? 8 : 0, 0, 8, 8});
      ++it;
    }
    step(e, {xx, y, 8, 8});
  }
  ves::fade_in_effect(e);
  queue(e);
}

void fog_bank(float x, float y) {
  video_effect* e = effect("effects/effect/fog.bmp", fog, {0, 0, 16, 16}, {0, 0, 16, 16}, 0);
  for (int i = 0; i < 60; ++i) {
    // As in bubble_shot the circle closes in on the point, here from 30 down to 0.
    const __TEMPLATE_O2<int> tc = theta_circle((60 - i) / 2, 60, i);
    step(e, {odd(static_cast<int>(x + static_cast<float>(tc._x))), odd(static_cast<int>(y + static_cast<float>(tc._y))),
             16, 16});
  }
  queue(e);
}

void fogs(int seed) {
  video_effect* e = effect("effects/sonic/mist1.bmp", mist, {0, 0, 32, 8}, {0, 0, 32, 8}, 0);
  const int fx = rnd(240, seed + 13) - 64, fy = rnd(104, seed + 14);
  // The second picture is loaded ahead of the first step, so an even seed shows it for the whole
  // run.
  if (seed % 2 == 0) e->push_back(vfx_event(VEE_LOAD_IMAGE, "effects/sonic/mist2.bmp"));
  for (int i = 0; i < 200; ++i) {
    // The seed and the start position shift the phase, so patches do not swing in step. The circle
    // is squashed to a tenth of its height, and 0.1 * i adds a drift of almost 20 pixels to the
    // right over the 200 steps.
    const __TEMPLATE_O2<int> tc = theta_circle(32, 1000, seed + i + fx);
    step(e, {odd(static_cast<int>(tc._x + fx + 0.1 * i)), odd(static_cast<int>(fy + 0.1 * tc._y)), 32, 8});
  }
  queue(e);
}

void __DEW_GAS_VFX(int x, int y, int delay, bool) {
  epq::play_sound(sound_channel, dew_gas_sound, sound_restart);
  video_effect* e = effect("effects/effect/fog.bmp", gas, {0, 0, 16, 16}, {0, 0, 16, 16}, 1);
  // Four laps of 22 points take 88 * delay frames, which is 352 for a delay of 4.
  for (int round = 0; round < 4; ++round)
    for (int n = 0; n < 22; ++n) {
      dst(e, {x + gas_ox[n], y + gas_oy[n], 16, 16});
      sleep(e, delay);
    }
  queue(e);
}

void __DEW_DRIP_VFX(int x, int y, int delay) {
  video_effect* e = effect("effects/effect/water_drop.bmp", drip, {0, 0, 8, 8}, {0, 0, 8, 8}, 0);
  for (int j = 0; j < 8; ++j) {
    // The drop falls 2 pixels per step, from y + 16 to y + 30, and is gone after 8 * delay frames.
    dst(e, {x + 4, y + 16 + 2 * j, 8, 8});
    sleep(e, delay);
  }
  queue(e);
}

void large_water_splash(int x, int y) {
  video_effect* pool = effect("effects/pool.bmp", blue, {0, 0, 24, 8}, {0, 0, 24, 8}, 1);
  pool_step(pool, x, y);
  sleep(pool, 10);
  pool_step(pool, x, y);
  src(pool, {24, 0, 24, 8});
  sleep(pool, 10);
  queue(pool);
  // Each bubble's two places, one a pool frame.
  const int places[3][4] = {{x, y - 8, x - 4, y - 12}, {x + 8, y - 12, x + 8, y - 18}, {x + 16, y - 8, x + 20, y - 12}};
  for (const int(&at)[4] : places) {
    video_effect* e = effect("effects/bubble.bmp", blue, {0, 8, 8, 8}, {0, 0, 8, 8}, 1);
    for (int n = 0; n < 2; ++n) {
      dst(e, {at[2 * n], at[2 * n + 1], 8, 8});
      sleep(e, 10);
    }
    queue(e);
  }
}

void small_water_splash_effect(int x, int y) {
  video_effect* e = effect("effects/watergun.bmp", blue, {16, 0, 16, 16}, {x, y, 16, 16}, 2);
  sleep(e, 10);
  src(e, {32, 0, 16, 16});
  sleep(e, 10);
  queue(e);
}

void dive_wave_spike_effect(int x, int y) {
  struct frame {
    __nvn_rect<int> source;
    int dy;
  };
  // The wave rises and falls through the same pictures, 5 frames each, 35 in all. The 8-pixel
  // pictures are set 8 lower than the 16-pixel ones, so the foot of the wave stays at y + 16.
  const frame frames[7] = {{{0, 0, 8, 8}, 8},  {{0, 8, 8, 8}, 8},  {{8, 0, 8, 16}, 0}, {{16, 0, 8, 16}, 0},
                           {{8, 0, 8, 16}, 0}, {{0, 8, 8, 8}, 8}, {{0, 0, 8, 8}, 8}};
  video_effect* e = effect("effects/splash_wave.bmp", blue, {0, 0, 8, 8}, {x, y, 8, 8}, 0);
  for (const frame& f : frames) {
    src(e, f.source);
    dst(e, {x, y + f.dy, 8, f.source._h});
    sleep(e, 5);
  }
  queue(e);
}

void move_effect_spray_wash(int pos, int) {
  const target t = fetch(pos);
  const int x = t.base._x + 4, y = t.base._y + 40;
  // Each round takes 52 frames. The early stages drop out one after another, so the spray seems to
  // travel away from its starting point.
  for (int twice = 0; twice < 2; ++twice) {
    epq::sleep(8);
    spray_stage(x, y, 0);
    epq::sleep(8);
    for (int s : {0, 1, 2}) spray_stage(x, y, s);
    epq::sleep(8);
    for (int s : {1, 2}) spray_stage(x, y, s);
    epq::sleep(8);
    spray_stage(x, y, 2);
    epq::sleep(8);
    epq::sleep(12);
  }
  epq::wait_for_video_effects();
  post_process_water_struck(t.ico);
  status_effect_struck(pos);
  // This script does not use the shared endings: it closes with the ripple and the flash but no
  // stat change, then puts the picture at rest.
  identity();
}

void move_effect_hydrate(int pos, int) {
  const target t = fetch(pos);
  const int px = t.base._x, py = t.base._y;
  video_effect* b = effect("effects/bucket.bmp", bucket, {0, 0, 16, 16}, {px + 48, py - 8, 16, 16}, 0);
  for (int i = 0; i < 20; ++i) step(b, {px + 48 - i, py - 8, 16, 16});
  sleep(b, 30);
  b->push_back(vfx_event(VEE_LOAD_IMAGE, "effects/bucket_315.bmp"));
  sleep(b, 150);
  ves::fade_in_effect(b);
  queue(b);
  // The bucket slides for 20 frames and rests for 30 before its picture changes, so this wait lets
  // the first drop fall just as the second bucket picture appears.
  epq::sleep(50);
  for (int n = 0; n < 3; ++n) {
    video_effect* d = effect("effects/drop.bmp", blue, {0, 0, 8, 8}, {0, 0, 0, 0}, 0);
    for (int j = 0; j < 24; ++j) step(d, {px + 24, py - 8 + j, 8, 8});
    queue(d);
    // A drop has 24 steps, so each one is finished before the next begins. The bucket outlasts all
    // three, and the ending waits for it.
    epq::sleep(24);
  }
  ending_b(pos, t);
}

void move_effect_aqua_sling(int pos, int) {
  const target t = fetch(pos);
  const int px = t.base._x, py = t.base._y;
  video_effect* e = effect("effects/bubble.bmp", blue, {0, 0, 16, 16}, {0, 0, 0, 0}, 0);
  for (int i = 2; i <= 41; ++i) {
    int fx = i / 2 + px + 8, size = 8;
    // The centre moves one pixel right and down every 2 frames while the circle swings the bubble
    // around it.
    const int fy = i / 2 + py + 8;
    if (i <= 11) {
      src(e, {0, 0, 8, 8});
    } else if (i <= 20) {
      src(e, {0, 8, 8, 8});
    } else {
      src(e, {8, 0, 16, 16});
      size = 16;
      // The large picture is 8 pixels wider, so its left edge is moved back by 8.
      fx -= 8;
    }
    const __TEMPLATE_O2<int> tc = theta_circle(16, 64, i + 8);
    step(e, {tc._x + fx, tc._y + fy, size, size});
  }
  ves::fade_in_effect(e);
  // Queued just before the bubble, so that it sounds in the frame the bubble starts.
  epq::play_sound(sound_channel, clap_sound, sound_restart);
  queue(e);
  // Matches the 40 steps of the bubble.
  epq::sleep(40);
  ending_c(pos, t);
}

void move_effect_dive(int pos, int) {
  const target t = fetch(pos);
  const int px = t.base._x, y = t.base._y + 40;
  // The portrait stays sunk until icon_reset, so the reset has to remain the last event of the
  // script.
  epq::icon_effect(pos, icon::SINK);
  dive_wave_spike_effect(px + 24, y);
  epq::sleep(10);
  dive_wave_spike_effect(px + 32, y);
  dive_wave_spike_effect(px + 16, y);
  epq::sleep(10);
  dive_wave_spike_effect(px + 40, y);
  dive_wave_spike_effect(px + 8, y);
  // The spikes spread from the middle to both sides. The last pair needs 35 frames, so all of them
  // are over before the portrait returns.
  epq::sleep(60);
  epq::icon_reset(pos);
}

void move_effect_duper_drop(int pos, int) {
  const target t = fetch(pos);
  const int x = t.base._x + 12, y = t.base._y;
  video_effect* tank = effect("effects/water_container.bmp", blue, {}, {}, 1);
  for (int i = 0; i < 64; ++i) {
    if (i == 1 || i == 3) {
      step(tank, {});
      continue;
    }
    // From step 32 on the tank is cut by as much as it falls, so its lower edge stays at y + 44
    // and it seems to sink into the ground. At step 40 it is 24 high with its top at y + 20.
    const int hh = i <= 32 ? 32 : 64 - i;
    dst(tank, {x, y + i - 20, 32, hh});
    src(tank, {0, 0, 32, hh});
    sleep(tank, 1);
  }
  queue(tank);
  // The pool appears when the tank's lower edge reaches its final place.
  epq::sleep(32);
  // The pool picture is three tiles wide but four are needed, so the middle tile is used twice.
  // The values in to are the same tiles in the second picture, 24 further right.
  const int from[4] = {0, 8, 8, 16}, to[4] = {24, 32, 32, 40};
  for (int n = 0; n < 4; ++n) {
    video_effect* p = effect("effects/pool.bmp", blue, {from[n], 0, 8, 8}, {x + 8 * n, y + 40, 8, 8}, 0);
    sleep(p, 12);
    src(p, {to[n], 0, 8, 8});
    sleep(p, 20);
    queue(p);
  }
  epq::sleep(16);
  for (int n = 0; n < 3; ++n) {
    video_effect* b = effect("effects/bubble.bmp", blue, {0, 0, 8, 8}, {0, 0, 8, 8}, 0);
    ves::move_by_delta_direction(b, loop_data(16, 1, 0), x + 12, y + 44, 16, 12, 8 + n);
    queue(b);
  }
  epq::sleep(16);
  ending_a(pos, t);
}

void move_effect_bubble_stream(int pos, int) {
  const target t = fetch(pos);
  for (int i = 0; i < 6; ++i) {
    bubble_shot(static_cast<float>(t.base._x + 12 + 2 * rnd(8, i)),
                static_cast<float>(t.base._y + 8 + 2 * rnd(8, i + 1993)));
    epq::sleep(16);
  }
  // The last shot began 16 frames ago and lasts 60, so 44 more let it finish.
  epq::sleep(44);
  ending_a(pos, t);
}

void move_effect_fizzle(int pos, int) {
  const target t = fetch(pos);
  for (int i = 0; i < 12; ++i) {
    bubble_spurt(t.base._x + 8 + 4 * rnd(8, i), t.base._y + 4 * rnd(10, i), i, nvn_dir::LEFT);
    epq::sleep(10);
  }
  ending_b(pos, t);
}

void move_effect_waterspout(int pos, int) {
  const target t = fetch(pos);
  const int px = t.base._x, py = t.base._y;
  // A tornado is made only for a target that is shown, while the bubbles and the timing run either
  // way.
  if (t.shown) ves::tornado(spout, px + 20, py);
  for (int i = 0; i < 4; ++i) {
    bubble_spurt(px + 12 + 2 * rnd(16, i), py + 4 + 2 * rnd(16, i), i, i % 2 != 0 ? nvn_dir::LEFT : nvn_dir::RIGHT);
    epq::sleep(28);
  }
  epq::sleep(14);
  ending_c(pos, t);
}

void move_effect_water_slide(int pos, int) {
  const target t = fetch(pos);
  const int x = t.base._x + 20, y = t.base._y + 32;
  push_picture(0, 0, 5);
  identity();
  impact(t, x, y);
  epq::sleep(5);
  push_picture(2, 0, 0);
  // Each hit lands 16 pixels higher than the one before, and the picture is shoved and released in
  // between.
  impact(t, x, y - 16);
  epq::sleep(5);
  identity();
  impact(t, x, y - 32);
  epq::sleep(5);
  push_picture(0, 0, 5);
  epq::sleep(5);
  identity();
  ending_a(pos, t);
}

void move_effect_telepluie(int pos, int) {
  anywhere();
  for (int n = 0; n < 400; ++n) {
    const int delay = rnd(488, n), a = rnd(76, n + 1000) - 40, b = rnd(4, n + 2000), c = rnd(3, n + 3000);
    video_effect* e = effect("effects/rain.bmp", rain, {0, 0, 8, 8}, {0, 0, 8, 8}, c == 1 ? 1 : -1);
    dst(e, {4 * a, 4 * (b - 6), 0, 0});
    // A drop due before the drops start falls from part-way along its path.
    sleep(e, delay - 144);
    // A drop with delay 200 waits 56 frames and starts its path at 0, while one with delay 100
    // gets an offset of 44 into its path.
    ves::move_by_delta(e, loop_data(48, 1, delay >= 144 ? 0 : 144 - delay), 4 * a, 4 * (b - 6), 2, 2);
    queue(e);
  }
  epq::sleep(200);
  // The rain is cut off here, because many drops have waits longer than the 200 frames just slept.
  epq::clear_effects();
  ending_d(pos);
}

void move_effect_submerge(int pos, int) {
  const target t = fetch(pos);
  post_processing_animation ripple;
  for (int c = 0; c < 20; ++c) {
    video_effect* e = effect("effects/waterline.bmp", blue, {0, 0, 8, 8}, {0, -8, 8, 8}, 0);
    // Odd and even columns start on opposite pictures, and all swap whenever i is a multiple of
    // 16.
    int u = c % 2 == 0 ? 8 : 0;
    for (int s = 0; s < submerge_frames; ++s) {
      // i falls from 144 to 1 and then climbs from 0 to 143, so the line's second half retraces
      // its first in reverse.
      const int i = s < 144 ? 144 - s : s - 144;
      if (i % 16 == 0) {
        src(e, {u, 0, 8, 8});
        u = 8 - u;
      }
      const float yy = static_cast<float>(i) - 48.0f * sine(i / 48.0) - 24.0f;
      step(e, {8 * c, static_cast<int>(yy), 8, 8});
      // One column is enough to build the ripple, since every column has the same height in a
      // given frame. The line passed is the tile's lower edge, so only rows below the tile move.
      if (c == 0) ripple.add(submerge_frame(s, static_cast<int>(yy + 8)));
    }
    queue(e);
  }
  epq::post_proc_animation(ripple);
  epq::sleep(submerge_frames);
  // The ripple has one frame per step, so after the same wait it is over and the picture is put at
  // rest before the ending.
  epq::post_processing_frame(identity_frame());
  ending_a(pos, t);
}

void move_effect_foam_shield(int pos, int) {
  const target t = fetch(pos);
  bool first = true;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 20; ++column) {
      const int x = t.base._x + 20, y = t.base._y + 28 - 8 * row;
      // Higher rows start 64 frames later and stop 25 earlier. Row 0 lets columns 0 to 18 through,
      // since column 19 would start at 304, past its limit of 300. Row 1 ends at column 13 and row
      // 2 at column 7.
      const int limit = 300 - 25 * row, delay = 16 * (column + 4 * row);
      // The factor flattens the circle: 0.2 for the lowest row, 0 for a straight line in the
      // middle one and -0.2 for the top one, which bends the other way.
      const double f = 0.2 - 0.2 * row;
      if (delay > limit) continue;
      video_effect* e = effect("effects/fog.bmp", fog, {0, 0, 16, 16}, {-16, -16, 16, 16}, 0);
      // While it waits, the puff sits at (-16, -16), wholly outside the picture.
      sleep(e, delay);
      for (int i = 0; i < 60; ++i) {
        const __TEMPLATE_O2<int> tc = theta_circle(12, 120, i);
        step(e, {odd(x + tc._x), odd(static_cast<int>(y + tc._y * f)), 16, 16});
        // The puffs still moving when their row's limit passes are cut short, so the whole row
        // vanishes together.
        if (delay + i > limit) break;
      }
      if (first) ves::fade_in_effect(e);
      first = false;
      queue(e);
    }
  ending_d(pos);
}

void move_effect_duper_splash_wip(int pos, int) {
  const target t = fetch(pos);
  const int x = t.base._x, y = t.base._y - 8;
  push_picture(0, 0, 10);
  small_water_splash_effect(x + 12, y + 40);
  push_picture(2, 0, 10);
  small_water_splash_effect(x + 32, y + 36);
  push_picture(0, 0, 10);
  large_water_splash(x + 16, y + 40);
  push_picture(1, 0, 10);
  push_picture(0, 0, 10);
  ending_d(pos);
}

void move_effect_aqua_jet(int pos, int) {
  const target t = fetch(pos);
  const int x = t.base._x + 20, y = t.base._y + 32;
  for (int n = 0; n < 3; ++n) {
    identity();
    // The same climb as in move_effect_water_slide, with hits at y, y - 16 and y - 32, but the
    // picture is not shoved.
    impact(t, x, y - 16 * n);
    epq::sleep(5);
  }
  epq::sleep(5);
  identity();
  ending_a(pos, t);
}

void move_effect_rinserepeat(int pos, int) {
  const target t = fetch(pos);
  for (int n = 0; n < 3; ++n) {
    if (t.shown) waterline_effect(t.base._x + 2, t.base._y - 8, t.base._w, t.base._h);
    // A waterline lasts 2h frames, so each one starts as the last one ends. The wait is kept even
    // when nothing is shown.
    epq::sleep(2 * t.base._h);
  }
  identity();
  ending_d(pos);
}

void move_effect_muddy_water(int pos, int) {
  const target t = fetch(pos);
  if (t.shown) {
    for (int n = 0; n < 4; ++n) waterline_effect(t.base._x + 2, t.base._y - 8, t.base._w, t.base._h);
    // Queued after the waterlines because each of them queues a post-processing animation of its
    // own, and a later one would end the loop.
    post_proc_water_waves_loop(t.base);
  }
  end_waves();
  ending_d(pos);
}

void move_effect_dampening_spray(int pos, int) {
  const target t = fetch(pos);
  if (t.shown) post_proc_water_waves_loop(t.base);
  epq::clear_effects();
  ending_a(pos, t);
}

void move_effect_buoys_shield(int pos, int) {
  const target t = fetch(pos);
  video_effect* e = effect("effects/water_container.bmp", buoy, {0, 0, 32, 32}, {0, 0, 32, 32}, 0);
  dst(e, {t.base._x + 12, t.base._y + 8, 32, 32});
  sleep(e, 60);
  queue(e);
  if (t.shown) post_proc_water_waves_loop(t.base);
  // The container's 60 frames set how long the waves run, since end_waves waits for it before
  // putting the picture at rest.
  end_waves();
  ending_d(pos);
}

void move_effect_condensate(int pos, int) {
  anywhere();
  // The clouds follow one another 16 frames apart on the same path. Each lasts 352 frames, so they
  // are still circling when the first drip falls at frame 192.
  for (int n = 0; n < 6; ++n) {
    __DEW_GAS_VFX(56, 16, 4, false);
    epq::sleep(16);
  }
  epq::sleep(48);
  epq::sleep(48);
  for (int n = 0; n < 4; ++n) {
    __DEW_DRIP_VFX(72, 16, 4);
    // A drip takes 32 frames, so one has gone before the next appears.
    epq::sleep(48);
  }
  epq::wait_for_video_effects();
  ending_d(pos);
}

void move_effect_mist(int pos, int) {
  anywhere();
  // Steps of 13 alternate between even and odd seeds, so the two mist pictures are used equally
  // often.
  for (int k = 0; k < 50; ++k) fogs(13 * k);
  epq::sleep(200);
  epq::clear_effects();
  ending_d(pos);
}

void move_effect_fog_bank(int pos, int) {
  const target t = fetch(pos);
  for (int n = 0; n < 12; ++n) {
    fog_bank(static_cast<float>(t.base._x), static_cast<float>(t.base._y));
    // A puff lasts 60 frames, so up to four overlap.
    epq::sleep(16);
  }
  ending_d(pos);
}

void add_moisture_moves() {
  static const move_row rows[] = {
      {78, move_effect_spray_wash},       {79, move_effect_hydrate},         {80, move_effect_aqua_sling},
      {81, move_effect_dive},             {82, move_effect_duper_drop},      {83, move_effect_bubble_stream},
      {84, move_effect_fizzle},           {85, move_effect_waterspout},      {86, move_effect_water_slide},
      {87, move_effect_telepluie},        {88, move_effect_submerge},        {89, move_effect_foam_shield},
      {90, move_effect_duper_splash_wip}, {91, move_effect_aqua_jet},        {93, move_effect_rinserepeat},
      {94, move_effect_muddy_water},      {95, move_effect_dampening_spray}, {96, move_effect_buoys_shield},
      {97, move_effect_condensate},       {98, move_effect_mist},            {99, move_effect_fog_bank},
  };
  // The count comes from the array itself, so a new script needs only its own row. No row has id
  // 92.
  add_move_rows(rows, static_cast<int>(std::size(rows)));
}
