/*
 * Builds the picture scripts of one family of moves by writing timed steps into video effects and
 * handing these to the event queue. A script takes its target with fetch, or calls anywhere when
 * it plays at fixed places, then fills an effect with sources, destinations, colours and sleeps
 * before it queues it. Sleeps inside an effect time that effect alone; epq::sleep spaces the
 * effects of a script from each other. Places that look random come from fixed seeds, so they are
 * the same each time a move plays.
 */
#include "animation/match_action_animation_sonic.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "animation/match_effect.h"
#include "animation/match_effects.h"
#include "animation/move_script.h"
#include "game/draw/patterns.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"
#include "game/match/move_dispatch.h"
#include "norvane/core/nvn_color_id.h"

using namespace move_script;

namespace {

constexpr unsigned short note_colors[4] = {NVN_EFFECT_GREEN_1, NVN_EFFECT_GREEN_2, NVN_COLOR_BLACK, NVN_COLOR_BLACK};
constexpr unsigned short leaf_colors[4] = {NVN_COLOR_BLACK, NVN_EFFECT_GREEN_1, NVN_EFFECT_GREEN_2, NVN_COLOR_BLACK};
constexpr unsigned short wave[4] = {NVN_EFFECT_GREEN_2, NVN_COLOR_BLACK, NVN_COLOR_BLACK, NVN_COLOR_BLACK};
constexpr unsigned short star[4] = {NVN_EFFECT_GRAY_1, NVN_COLOR_WHITE, NVN_COLOR_BLACK, NVN_COLOR_BLACK};
constexpr unsigned short gust[4] = {NVN_COLOR_BLACK, NVN_EFFECT_GRAY_1, NVN_EFFECT_GRAY_2, NVN_COLOR_BLACK};
constexpr unsigned short dark[4] = {};

constexpr const char* note_image = "effects/note.bmp";
constexpr const char* leaf_image = "effects/leaf.bmp";
// The note image's three notes.
const __nvn_rect<int> notes[3] = {{0, 0, 8, 16}, {8, 0, 8, 16}, {16, 0, 16, 16}};
constexpr unsigned short g1 = NVN_EFFECT_GREEN_1, g2 = NVN_EFFECT_GREEN_2;
constexpr int sound_channel = 1, harmonix_sound = 41;
constexpr char sound_restart = 8;

// ves::random keeps no state, so a seed fixes its number for good; changing a seed or range moves
// the sprites of that script. The result runs from 0 to range - 1.
int rnd(int range, int seed) { return static_cast<int>(ves::random(range, static_cast<unsigned>(seed))); }

// The destination at 0, 0 only carries the size. The movers in ves write the real places as steps,
// so a note needs its path before it is queued.
video_effect* note(__nvn_rect<int> part) {
  return make_video_effect(note_image, 0, note_colors, part, {0, 0, part._w, part._h}, 1);
}
// The note part a seed picks.
__nvn_rect<int> seeded_note(int seed) { return notes[rnd(3, seed)]; }

// A single pixel is both source and destination; the shape comes from the circles added later.
video_effect* ring_effect(const unsigned short* colors, int x, int y) {
  return make_video_effect("pixels.bmp", 0, colors, {0, 0, 1, 1}, {x, y, 1, 1}, 1);
}
// From here on the effect draws only these circles around its place.
void ring(video_effect* e, const int* radii, int count) {
  radial_pattern p;
  for (int i = 0; i < count; ++i) p.add_circle(circle(0, 0, radii[i]));
  e->push_back(vfx_event(VEE_RADIAL_PATTERN, p));
  p.clear();
}
void ring(video_effect* e, std::initializer_list<int> radii) {
  ring(e, radii.begin(), static_cast<int>(radii.size()));
}
// The rings' colour; the other three layers stay black.
void color(video_effect* e, unsigned short c) { e->push_back(vfx_event(VEE_COLORS, c)); }
// The colour goes in before the wait so that it holds for those frames. A plain sleep keeps the
// colour set last.
void color_sleep(video_effect* e, unsigned short c, int frames) {
  color(e, c);
  sleep(e, frames);
}

void ending_s(int pos) {
  // The wait comes first so that the struck status does not start over effects that are still
  // playing.
  epq::wait_for_video_effects();
  status_effect_struck(pos);
}

// Shakes: the picture pushed down (or right) and back, each held 3 frames, count times.
void shake_down(int count, std::initializer_list<int> depths) {
  for (int n = 0; n < count; ++n)
    for (int d : depths) {
      push_picture(0, d, 3);
      identity();
      epq::sleep(3);
    }
}

}  // namespace

// The colours a, b and c follow each other every 3 frames, and a change of radii does not break
// the cycle. A stage starts in the colour left by the one before, then sets its own two: stage 0
// starts in b and goes on with c and a, stage 1 starts in a and goes on with b and c. A changed
// stage has to keep this order, or one colour is held too long.
void sonic_boom_pulse_animation(int x, int y) {
  video_effect* e = ring_effect(dark, x, y);
  const unsigned short a = g2, b = NVN_COLOR_BLACK, c = g1;
  ring(e, {4, 8, 30});
  color_sleep(e, a, 3);
  color_sleep(e, b, 3);
  // Each stage's rings, then its three colours.
  const struct {
    int radii[7];
    unsigned short colors[2];
  } stages[7] = {{{4, 8, 12, 16, 20, 36}, {c, a}},     {{4, 8, 12, 16, 20}, {b, c}}, {{4, 8, 12, 16, 20, 24}, {a, b}},
                 {{4, 8, 12, 16, 20, 24, 28}, {c, a}}, {{12, 16, 20, 24, 28}, {b, c}}, {{20, 24, 28}, {a, b}},
                 {{24, 28}, {c, a}}};
  for (const auto& s : stages) {
    // Unused places in radii are 0, so the first 0 ends the list: {24, 28} gives 2 and a full row
    // gives 7. The search starts at the second place, which keeps the count at 1 or more.
    ring(e, s.radii, static_cast<int>(std::find(s.radii + 1, s.radii + 7, 0) - s.radii));
    sleep(e, 3);
    color_sleep(e, s.colors[0], 3);
    color_sleep(e, s.colors[1], 3);
  }
  ring(e, {28});
  sleep(e, 3);
  // The opening takes 6 frames, the stages 63 and the lone ring 3, which makes 72; these four
  // colours and the last ring add 15.
  for (unsigned short k : {b, static_cast<unsigned short>(0), c, static_cast<unsigned short>(0)}) color_sleep(e, k, 3);
  ring(e, {24});
  color_sleep(e, c, 3);
  queue(e);
}

// Circles 4, 8 and 12 join from the inside out, then 4 and 8 drop out in the same order, and a
// single frame at 8 closes. Five waits of 3 frames and four of 1 make the 19.
void aeropress_animation(int x, int y) {
  video_effect* e = ring_effect(dark, x, y);
  ring(e, {4});
  color_sleep(e, g2, 3);
  ring(e, {4, 8});
  color_sleep(e, g2, 3);
  ring(e, {4, 8, 12});
  color_sleep(e, g1, 3);
  ring(e, {4, 8, 12});
  color_sleep(e, g2, 3);
  ring(e, {8, 12});
  color_sleep(e, g1, 3);
  ring(e, {12});
  color_sleep(e, g1, 1);
  color_sleep(e, 0, 1);
  color_sleep(e, 0, 1);
  ring(e, {8});
  color_sleep(e, g1, 1);
  queue(e);
}

void small_radial_pulse_animation(int x, int y) {
  for (int n = 0; n < 2; ++n) {
    constexpr unsigned short black = NVN_COLOR_BLACK;
    // The inner effect (n 0) blinks between g2 and black at radii 0 and 4, stays black at 8 and
    // shows g2 for one last frame. The outer one (n 1) holds g2 at radii 4, 8 and 12 and ends
    // black.
    const unsigned short c0 = g2, c1 = n == 0 ? black : g2, c2 = n == 0 ? g2 : black;
    const unsigned short start[4] = {c0, NVN_COLOR_BLACK, NVN_COLOR_BLACK, NVN_COLOR_BLACK};
    video_effect* e = ring_effect(start, x, y);
    const int d = 4 * n;
    for (int grow = 0; grow < 3; ++grow) {
      ring(e, {d + 4 * grow});
      // At the third radius the first colour becomes c1 too, which stops the blinking of the inner
      // effect. Three radii of 4 frames and the closing frame make 13.
      const unsigned short first = grow < 2 ? c0 : c1;
      for (int twice = 0; twice < 2; ++twice) {
        color_sleep(e, first, 1);
        color_sleep(e, c1, 1);
      }
    }
    color_sleep(e, c2, 1);
    queue(e);
  }
}

void wind_attack_animation(int x, int y) {
  // The left gust comes in from the right of the point, the right one from its left.
  const struct {
    const char* image;
    int side;
  } gusts[2] = {{"effects/wind_attack_l.bmp", 1}, {"effects/wind_attack_r.bmp", -1}};
  for (const auto& [image, side] : gusts) {
    video_effect* e = make_video_effect(image, 0, note_colors, {0, 0, 8, 16}, {x, y - 8, 8, 16}, 1);
    for (int i = 0; i < 21; ++i) {
      // The distance shrinks by one pixel a frame, from 29 at i 0 to 9 at i 20, so the gusts stop
      // beside the point and do not cross.
      const int gx = x + side * (29 - i);
      switch (i % 3) {
        case 0: src(e, {0, 0, 8, 16}); dst(e, {gx, y - 8, 8, 16}); break;
        case 1: src(e, {0, 16, 8, 16}); dst(e, {gx, y - 8, 8, 16}); break;
        // This part is 32 high instead of 16, so it starts 8 pixels higher to keep the same middle
        // row.
        default: src(e, {8, 0, 8, 32}); dst(e, {gx, y - 16, 8, 32}); break;
      }
      sleep(e, 1);
    }
    queue(e);
  }
}

// Each step moves 8 pixels on both axes, 40 in all, and x1 and y1 keep the place for the next
// piece of the path. Calling the parameter src would hide the src() call below.
void cutting_wind_diagonal_motion(video_effect* src_effect, int& x1, int& y1, int delay, int r) {
  int sx = 0, sy = 0;
  // Any other r leaves the part and the place alone but still spends five steps of delay.
  if (r >= 5 && r <= 8) {
    const int part[4] = {16, 0, 0, 16}, dx[4] = {8, -8, 8, -8}, dy[4] = {8, 8, -8, -8};
    src(src_effect, {part[r - 5], 0, 8, 8});
    sx = dx[r - 5];
    sy = dy[r - 5];
  }
  for (int n = 0; n < 5; ++n) {
    x1 += sx;
    y1 += sy;
    dst(src_effect, {x1, y1, 8, 8});
    sleep(src_effect, delay);
  }
}

void cutting_wind_rotating_motion(video_effect* src_effect, int& x1, int& y1, int delay, int r) {
  static const int still[5] = {};
  // The offsets of r 7 add up to 40 pixels up, with a swing of 12 to the left and back on the way.
  // Those of r 8 add up to 40 to the left, with a swing of 12 down and back.
  static const int sx7[5] = {8, 16, 24, 0, 8}, dx7[5] = {-8, -4, 0, 4, 8}, dy7[5] = {-4, -8, -16, -8, -4};
  static const int sx8[5] = {24, 0, 8, 16, 24}, dx8[5] = {-4, -8, -16, -8, -4}, dy8[5] = {8, 4, 0, -4, -8};
  const int* sx = r == 7 ? sx7 : r == 8 ? sx8 : still;
  const int* dx = r == 7 ? dx7 : r == 8 ? dx8 : still;
  const int* dy = r == 7 ? dy7 : r == 8 ? dy8 : still;
  for (int k = 0; k < 5; ++k) {
    x1 += dx[k];
    y1 += dy[k];
    src(src_effect, {sx[k], 0, 8, 8});
    dst(src_effect, {x1, y1, 8, 8});
    sleep(src_effect, delay);
  }
}

// The pieces hand x1 and y1 on, so their order is the path. From 104, 24 the leaf goes to 64, 64,
// then 64, 24, then 104, 64, then 64, 64 and back to 104, 24. Leaving a piece out would end the
// loop elsewhere.
void cutting_wind_leaf(int x, int y, int delay) {
  video_effect* e = make_video_effect(leaf_image, 0, leaf_colors, {0, 0, 8, 8}, {x, y, 8, 8}, 1);
  int x1 = x, y1 = y;
  cutting_wind_diagonal_motion(e, x1, y1, delay, 6);
  cutting_wind_rotating_motion(e, x1, y1, delay, 7);
  cutting_wind_diagonal_motion(e, x1, y1, delay, 5);
  cutting_wind_rotating_motion(e, x1, y1, delay, 8);
  cutting_wind_diagonal_motion(e, x1, y1, delay, 7);
  queue(e);
}

void move_effect_note_drop(int pos, int) {
  const target t = fetch(pos);
  const int x = t.now._x + 8, y = t.now._y + 32;
  // A target that is not shown gets no notes, but the waits, pushes and ending below are queued
  // all the same.
  for (int i = 0; i < 5 && t.shown; ++i) {
    // b raises the start and lengthens dist by the same amount, so a note that starts higher also
    // sinks later: b 5 starts 68 above y with a dist of 68.
    const int b = rnd(6, i + 1992), c = rnd(8, i + 1993);
    ves::bounce_and_vanish(sprite_tmplt(note_image, note_colors, seeded_note(i + 2000)), x + 4 * c, y - 48 - 4 * b,
                           48 + 4 * b);
  }
  epq::sleep(54);
  identity();
  for (int n = 0; n < 3; ++n) {
    push_picture(2, 0, 3);
    push_picture(0, 0, 3);
  }
  ending_s(pos);
}

void move_effect_focal_point(int pos, int) {
  const target t = fetch(pos);
  const sprite_tmplt rings("effects/circle_l.bmp", note_colors, {0, 0, 24, 24});
  // The second set starts 20 frames after this one, on the same spot at z 0. Its quarters set out
  // before the first ones have closed, since closing takes 15 steps at rate 2.
  if (t.shown) ves::assemble_quadrants(rings, loop_data(88, 2, 0), t.now._x + 24, t.now._y + 16, 1, 20);
  epq::sleep(20);
  if (t.shown) ves::assemble_quadrants(rings, loop_data(88, 2, 0), t.now._x + 24, t.now._y + 16, 0, 20);
  ending_s(pos);
}

void move_effect_wind_attack(int pos, int) {
  const target t = fetch(pos);
  wind_attack_animation(t.now._x + 24, t.now._y + 20);
  ending_s(pos);
}

// Three rings over the portrait at the offsets, gap frames apart.
void three_rings(int pos, void (*rings)(int x, int y), const int (&offsets)[3][2], int gap) {
  const target t = fetch(pos);
  for (int n = 0; n < 3; ++n) {
    // The first ring has no wait. The gap decides the overlap: aeropress starts rings of 19 frames
    // 16 apart, so they overlap, while echo echo starts rings of 13 frames 40 apart and leaves
    // pauses.
    if (n) epq::sleep(gap);
    rings(t.now._x + offsets[n][0], t.now._y + offsets[n][1]);
  }
  ending_s(pos);
}

void move_effect_aeropress(int pos, int) {
  three_rings(pos, aeropress_animation, {{16, 16}, {36, 28}, {24, 36}}, 16);
}

void move_effect_swoop_strike(int pos, int) {
  const target t = fetch(pos);
  // 48 is the length of the first leg; the sweep makes the next two shorter. The turns need a
  // resolution that is a multiple of 8, as 24 is.
  if (t.shown) ves::sonic_sweep(t.now._x + 28, t.now._y + 24, 48, 4, 24, nvn_dir::LEFT);
  ending_s(pos);
}

void move_effect_echo_echo(int pos, int) {
  three_rings(pos, small_radial_pulse_animation, {{16, 36}, {40, 26}, {16, 16}}, 40);
}

void move_effect_amplitude_attack(int pos, int) {
  const target t = fetch(pos);
  const int x = t.now._x + 16, y = t.now._y + 16;
  video_effect* e = make_video_effect("effects/amplitude.bmp", 0, wave, {0, 0, 32, 8}, {x, y + 8, 32, 8}, 1);
  sleep(e, 5);
  // The wave swells from 8 to 24 pixels high and back.
  const __nvn_rect<int> parts[4] = {{0, 8, 32, 16}, {0, 24, 32, 24}, {0, 8, 32, 16}, {0, 0, 32, 8}};
  for (int n = 0; n < 3; ++n)
    for (const __nvn_rect<int>& part : parts) {
      src(e, part);
      // Centres the part in a band of 24 rows: a height of 8 starts at y + 8, 16 at y + 4 and 24
      // at y.
      dst(e, {x, y + (24 - part._h) / 2, 32, part._h});
      sleep(e, 5);
    }
  queue(e);
  shake_down(5, {2, 1});
  ending_s(pos);
}

void move_effect_sonic_boom(int pos, int) {
  const target t = fetch(pos);
  sonic_boom_pulse_animation(t.now.get_center_x(), t.now.get_center_y());
  shake_down(4, {2});
  ending_s(pos);
}

void move_effect_feedback_loop(int pos, int) {
  const target t = fetch(pos);
  const int x = t.now._x + 24, y = t.now._y + 16;
  const unsigned short pulse[12] = {0, 0, 0, g1, 0, g2, 0, g1, 0, 0, 0, 0};
  const unsigned short closing[4] = {0, 0, 0, g1};
  for (int lap = 0; lap < 8; ++lap) {
    // The pause falls from 5 to 3 to 1 and stays there; without the max, lap 3 would ask for -1
    // frames.
    const int pause = std::max(1, 5 - 2 * lap);
    for (int q = 0; q < 4; ++q) {
      for (int c = 0; c < 2; ++c) {
        // 4 * c puts the second particle four of the eight places away from the first, so one lap
        // fills each place once.
        const __TEMPLATE_O2<int> tc = theta_circle(16, 8, 4 * c + q);
        video_effect* e = make_video_effect("effects/particle.bmp", 0, dark, {24, 0, 8, 8}, {x + tc._x, y + tc._y, 8, 8}, 1);
        for (int k = 0; k < 8; ++k) {
          // Reading four colours from pulse + k slides the pattern by one place every 2 frames.
          // The last read is pulse[10], inside the 12. The final lap holds one set instead.
          const unsigned short* set = lap == 7 ? closing : pulse + k;
          colors(e, set[0], set[1], set[2], set[3]);
          sleep(e, 2);
        }
        queue(e);
      }
      epq::sleep(pause);
    }
  }
  ending_s(pos);
}

void move_effect_hertzian_havoc(int pos, int) {
  const target t = fetch(pos);
  const double x = t.now._x + 8, y = t.now._y + 32;
  for (int i = 0; i < 8; ++i) {
    const __nvn_rect<int> part = seeded_note(i + 1993);
    const int r = rnd(6, i + 13);
    video_effect* e = note(part);
    // Both circles are shifted by the same r, so the note climbs straight up by 48 pixels. A
    // larger r starts it later and shortens its orbit: r 5 waits 20 frames and takes 100 steps.
    // This mover does not read the rate in loop_data.
    ves::orbit_sprite_around_shifting_circle(e, loop_data(120 - 4 * r, 0, 0), skewed_circle(x + 4 * r, y + 4 * r, 24, 8, 0),
                                             skewed_circle(x + 4 * r, y + 4 * r - 48, 24, 8, 0), 40, 4 * r);
    epq::sleep(4 * r);
    queue(e);
  }
  ending_s(pos);
}

void move_effect_pitch_shift(int pos, int) {
  const target t = fetch(pos);
  const int x = t.now._x + 4, y = t.now._y + 28;
  video_effect* n1 = note(notes[1]);
  // 20 steps at rate 2 take as long as the wait of 40 below, so the second note starts as this one
  // ends.
  ves::move_by_delta(n1, loop_data(20, 2, 0), x, y + 4, 1, -1);
  queue(n1);
  epq::sleep(40);
  video_effect* n2 = note(notes[2]);
  ves::move_by_delta(n2, loop_data(20, 2, 0), x + 16, y - 16, 1, -1);
  queue(n2);
  // The hit star comes after a second opening wait.
  ves::get_icon(0, pos);
  video_effect* hit =
      make_video_effect("effects/hit2.bmp", 0, star, {0, 0, 16, 16}, {t.now._x + 20, t.now._y + 12, 16, 16}, 0);
  sleep(hit, 20);
  queue(hit);
  push_picture(2, 0, 10);
  push_picture(0, 0, 10);
  push_picture(1, 0, 10);
  push_picture(0, 0, 10);
  push_picture(0, 0, 10);
  ending_s(pos);
}

void move_effect_vocal_vibrato(int pos, int) {
  fetch(pos);  // the opening wait only: the notes play at fixed places
  for (int i = 0; i < 6; ++i) {
    // Notes start at x 8 to 132 and y 40 to 68. With i 0 the seed is 0, for which random gives 0,
    // so the first note starts at 8, 40.
    const float x = static_cast<float>(4 * (rnd(32, 1993 * i) + 2)), y = static_cast<float>(4 * (rnd(8, 1851 * i) + 10));
    video_effect* e = note(seeded_note(i + 1993));
    ves::move_by_delta_and_undulate(e, loop_data(60, 1, 0), x, y, 0.0f, -1.0f, 8.0f, 0.0f, 16);
    queue(e);
    for (int n = 0; n < 2; ++n) {
      push_picture(1, 0, 3);
      push_picture(0, 0, 3);
    }
  }
  ending_s(pos);
}

void move_effect_harmonix(int pos, int) {
  anywhere();
  constexpr int melody[18] = {0, 1, 2, 0, 1, 2, 1, 0, 2, 1, 1, 0, 2, 1, 0, 0, 1, 2};
  // An upper note starts only while its travel plus one lane is below duration, which holds for
  // upper 0 to 9. Each staff plays ten notes; a longer duration has to stay within the 18 entries
  // of melody.
  constexpr int lane = 80, duration = 280, spacing = 20;
  epq::play_sound(sound_channel, harmonix_sound, sound_restart);
  // The lower staff plays the upper staff's melody one lane later.
  int upper = 0, lower = 0;
  for (bool more = true; more;) {
    const int travel = spacing * upper;
    if (duration - (travel + lane) > 0) {
      video_effect* e = note(notes[melody[upper]]);
      // The mover starts counting at pos, so slot 3 begins 3 pixels along and takes 77 steps. The
      // end at x 112 is the same for each slot.
      ves::move_by_delta_and_undulate(e, loop_data(lane, 1, pos), 32.0f, 24.0f, 1.0f, 0.0f, 0.0f, 4.0f, 16);
      queue(e);
      ++upper;
    }
    // travel reaches 80 when upper is 4, so the lower staff starts four spacings behind. Once
    // upper stops at 10, travel stays at 200 and the lower staff plays on.
    if (travel >= lane) {
      video_effect* e = note(notes[melody[lower]]);
      ves::move_by_delta_and_undulate(e, loop_data(lane, 1, pos), 32.0f, 56.0f, 1.0f, 0.0f, 0.0f, 4.0f, 16);
      queue(e);
      ++lower;
      // This is set only after a lower note, so the loop cannot end before that staff has begun.
      more = lower != upper;
    }
    epq::sleep(spacing);
  }
  ending_s(pos);
}

void move_effect_whistle(int pos, int) {
  const target t = fetch(pos);
  for (int part : {0, 2, 1}) {
    video_effect* e = note(notes[part]);
    // The note takes 20 steps and the wait is 20 as well, so the three rise one after another.
    ves::move_by_delta_and_undulate(e, loop_data(20, 1, 0), static_cast<float>(t.now._x + 32),
                                    static_cast<float>(t.now._y + 16), 0.0f, -1.0f, 4.0f, 0.0f, 16);
    queue(e);
    epq::sleep(20);
  }
  ending_s(pos);
}

void move_effect_echo_location(int pos, int) {
  anywhere();
  for (int i = 0; i < 8; ++i) {
    const int seed = 9 * i + 120;
    // x falls between 16 and 136 and y between 24 and 64, in steps of 8. A pulse lasts 13 frames
    // and the next starts after 12, so they overlap by one.
    small_radial_pulse_animation(8 * (rnd(16, seed) + 2), 8 * (rnd(6, seed) + 3));
    epq::sleep(12);
  }
  ending_s(pos);
}

void move_effect_tonal_tilt(int pos, int) {
  const target t = fetch(pos);
  const double x = t.now._x + 24, y = t.now._y + 16;
  // The orbit shrinks and leans from a to b, then widens to c, which has no height, so the notes
  // end on a level line. The mover divides by the width, so that stays above 0.
  const skewed_circle a(x, y, 24, 16, 0), b(x, y, 12, 8, 16), c(x, y, 24, 0, 0);
  const int parts[5] = {1, 0, 1, 2, 0};
  video_effect* tilt[5];
  for (int k = 0; k < 5; ++k) {
    const __nvn_rect<int>& part = notes[parts[k]];
    tilt[k] = make_video_effect(note_image, 0, note_colors, part, {0, 0, part._w, 16}, 1);
    // 80 steps on a resolution of 80 make one turn, and offsets of 16 space the five notes evenly.
    // The second orbit begins with b at the same offsets, so it carries on where this one stops.
    ves::orbit_sprite_around_shifting_circle(tilt[k], loop_data(80, 0, 16 * k), a, b, 80, 16 * k);
  }
  for (int k = 0; k < 5; ++k) ves::orbit_sprite_around_shifting_circle(tilt[k], loop_data(80, 0, 16 * k), b, c, 80, 16 * k);
  for (video_effect* e : tilt) queue(e);
  ending_s(pos);
}

void move_effect_breeze(int pos, int) {
  anywhere();
  for (int i = 0; i < 8; ++i) {
    const int h = rnd(96, i), a = rnd(320, i + 128), b = rnd(180, i * i);
    video_effect* e = make_video_effect(leaf_image, 0, note_colors, {0, 0, 8, 8}, {0, 0, 8, 8}, 1);
    const int frames[4] = {0, 8, 16, 8};
    for (int j = 0; j < 12; ++j) {
      src(e, {frames[j % 4], 0, 8, 8});
      // Each piece starts at the index where the last one stopped, so twelve pieces of 30 steps
      // join into one path and only the image part changes. b sets how far along the path and the
      // circle the leaf begins.
      const int start = b + 30 * j;
      ves::move_by_delta_and_theta(e, loop_data(start + 30, 1, start), a - 500, h, 2, 0, 16, 180);
    }
    queue(e);
  }
  video_effect* kite = make_video_effect("effects/kite.bmp", 0, leaf_colors, {0, 0, 24, 32}, {0, 0, 24, 32}, 1);
  for (int i = 0; i < 10; ++i) {
    src(kite, {i % 2 == 0 ? 0 : 24, 0, 24, 32});
    ves::move_by_delta_and_theta(kite, loop_data(30 * i + 30, 1, 30 * i), -360, -8, 2, 0, 16, 150);
  }
  queue(kite);
  ending_s(pos);
}

void move_effect_mute(int pos, int) {
  const target t = fetch(pos);
  if (t.shown) ves::tri_d_stereo(t.now._x, t.now._y, "effects/speaker_waves_l.bmp", "effects/stereo_x.bmp");
}

// The first symbol names no picture: its steps draw nothing, and nothing is reported missing.
void move_effect_amplify(int pos, int) {
  const target t = fetch(pos);
  if (t.shown) ves::tri_d_stereo(t.now._x, t.now._y, "", "effects/stereo_plus.bmp");
  ending_s(pos);
}

void move_effect_attenuate(int pos, int) {
  const target t = fetch(pos);
  if (t.shown) ves::tri_d_stereo(t.now._x, t.now._y, "", "effects/stereo_minus.bmp");
  ending_s(pos);
}

void move_effect_tornado(int pos, int) {
  const target t = fetch(pos);
  const int ix = t.now._x, iy = t.now._y;
  // The tornado runs for 130 frames, so the hits at 60, 65 and 70 land while it is still turning,
  // each higher than the last.
  if (t.shown) ves::tornado(gust, ix + 20, iy);
  epq::sleep(60);
  if (t.shown) ves::impact(ix + 16, iy + 32, 10, 1);
  epq::sleep(5);
  if (t.shown) ves::impact(ix + 24, iy + 20, 10, 1);
  epq::sleep(5);
  if (t.shown) ves::impact(ix + 16, iy + 8, 10, 1);
  ending_s(pos);
}

void action_effect_cutting_wind(int pos, int) {
  anywhere();
  for (int n = 0; n < 3; ++n) {
    // The wait equals the delay of a step, so each leaf follows one step behind the one before on
    // the same path.
    cutting_wind_leaf(104, 24, 3);
    epq::sleep(3);
  }
  ending_s(pos);
}

void add_sonic_moves() {
  // static keeps the rows alive after the call, and their count is taken from the array itself.
  static const move_row rows[] = {
      {117, move_effect_note_drop},       {118, move_effect_focal_point},    {119, move_effect_wind_attack},
      {120, move_effect_aeropress},       {121, move_effect_swoop_strike},   {122, move_effect_echo_echo},
      {123, move_effect_amplitude_attack}, {124, move_effect_sonic_boom},    {125, move_effect_feedback_loop},
      {126, move_effect_hertzian_havoc},  {127, move_effect_pitch_shift},    {128, move_effect_vocal_vibrato},
      {129, move_effect_harmonix},        {130, move_effect_whistle},        {131, move_effect_echo_location},
      {132, move_effect_tonal_tilt},      {133, move_effect_breeze},         {134, move_effect_mute},
      {135, move_effect_amplify},         {136, move_effect_attenuate},      {137, move_effect_tornado},
      {138, action_effect_cutting_wind},
  };
  add_move_rows(rows, static_cast<int>(std::size(rows)));
}
