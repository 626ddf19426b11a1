#pragma once
#include "norvane/core/geometry.h"
#include "norvane/core/nvn_dir.h"

struct icon;
struct circle;
struct video_effect;
struct post_processing_animation;

// What a sprite is made from; the path and the colours are pointed at, not copied.
struct sprite_tmplt {
  const char* _filepath;
  __nvn_rect<int> _src_rect;  // its width and height are the sprite's size
  const unsigned short* _colors;

  sprite_tmplt(const char* filepath, const unsigned short* colors, __nvn_rect<int> src_rect)
      : _filepath(filepath), _src_rect(src_rect), _colors(colors) {}
};

// The steps _pos .. _len - 1 of a path, each followed by a wait of _rate frames. A script that
// builds several paths frame by frame calls a builder with _pos k and _len k + 1.
struct loop_data {
  int _len;
  int _rate;
  int _pos;

  loop_data(int len, int rate, int pos) : _len(len), _rate(rate), _pos(pos) {}
};

// An ellipse sheared sideways by _skew per unit of height.
struct skewed_circle {
  double _x, _y, _radius_w, _radius_h, _skew;

  skewed_circle(double x, double y, double radius_w, double radius_h, double skew)
      : _x(x), _y(y), _radius_w(radius_w), _radius_h(radius_h), _skew(skew) {}
};

// A stateless 32-bit hash: every "random" detail of an animation is fixed by its seed.
unsigned mersenne_twister(unsigned seed);
// begin at pos 0 to end at pos = range, in a straight line.
double shift(double begin, double end, double range, double pos);
// One step of tornado band k: it counts the steps; the band is hidden on every fifth.
void update_tornado_pos(video_effect* e, int& it, int x, int y, int k);

// The animation toolkit: what battle animations build their scripts from. Nothing here draws or
// keeps state; effects handed to the queue belong to the queue, and a script skips the effects it
// would place from a missing portrait while keeping its waits and icon events.
struct ves {
  // The target's portrait for a script that starts from it. The doll is made first when side is 1 or
  // the slot holds nothing, then the 60-frame wait that opens every animation is queued. Null for an
  // empty slot other than the doll's and for a slot outside the picture slots: a script must not
  // read a missing portrait.
  static icon* get_icon(int side, int pos);
  // The same wait, then the icon the slot holds, or null; never the doll. For the slots a script reads
  // besides its target, which must not put the player's doll on the screen.
  static icon* peek_icon(int pos);
  // The struck flash on the slot.
  static void hit2(int pos);
  // The seed's hash modulo range; 0 for a range below 1.
  static unsigned random(int range, unsigned seed);

  // Shown where they are put for duration frames, then gone.
  static void tmp_sprite(const char* filepath, __nvn_rect<int> src_rect, int x, int y, int z, int duration);
  static void impact(int x, int y, int duration, int z);
  static void impact_medium(int x, int y, int duration, int z);

  // Path builders: per step a destination (of the effect's source size unless told otherwise) and a
  // wait. Each returns the step index it stopped at; a path is cut at max_steps.
  static constexpr int max_steps = 4096;
  static int move_by_delta(video_effect* e, loop_data ld, int x, int y, int dx, int dy);
  static int move_by_delta_and_theta(video_effect* e, loop_data ld, int x, int y, int dx, int dy, int th_radius,
                                     int th_resolution);
  // Outwards along the direction number pos of the circle, a pixel of radius a step.
  static int move_by_delta_direction(video_effect* e, loop_data ld, int x, int y, int th_radius, int th_resolution,
                                     int pos);
  static int move_by_delta_and_undulate(video_effect* e, loop_data ld, float x, float y, float dx, float dy, float ux,
                                        float uy, int undulate_rate);
  // Straight for falloff steps, round a circle flattened to half its height, then straight again;
  // waits of one frame, the destination's own size.
  static int move_and_swirl(video_effect* e, loop_data ld, int x, int y, int dx, int dy, int full_range, int falloff,
                            int radius);
  static int orbit_around(video_effect* e, loop_data ld, circle c, int resolution);
  static int orbit_sprite_around_shifting_circle(video_effect* e, loop_data ld, skewed_circle cir_begin,
                                                 skewed_circle cir_end, int th_resolution, int th_offset);
  // Effects 0 .. size of the array of length count get a new eight-frame spray path each, their old
  // scripts released; the number sprayed.
  static int spray_effect(video_effect** effects, int count, int x, int y, int size);

  // The effect blinks in over its first five frames; with less sleep it does what fits.
  static void fade_in_effect(video_effect* e);
  // The effect blinks out twice over its last twenty frames; with less sleep it does what fits.
  static void blink_out_effect(video_effect* e);

  // Six bands of a spinning funnel, 130 frames; colors[0 .. 2] are used.
  static void tornado(const unsigned short* colors, int x, int y);
  // A gust along dir, up a half circle, back 60 % and up again for 20 %.
  static void sonic_sweep(int x, int y, int travel_distance, int radius, int res, nvn_dir dir);
  // A loudspeaker opens and the symbol flickers out of it: 134 frames.
  static void tri_d_stereo(int x, int y, const char* filepath_1, const char* filepath_2);
  // Bounces down at step dist, then sinks out of sight: dist + 36 + its height frames.
  static void bounce_and_vanish(sprite_tmplt sprite, int x, int y, int dist);
  static void assemble_quadrants(sprite_tmplt sprite, loop_data ld, int x, int y, int z, int dist);
  // A 56 x 16 strip unrolling in 8-pixel steps, held until dur frames; colors are not used.
  static void grapple_left_to_right(const char* filepath, const unsigned short* colors, int x, int y, int dur,
                                    int z_depth);
  static void grapple_right_to_left(const char* filepath, const unsigned short* colors, int x, int y, int dur,
                                    int z_depth);
  static void grapple_from_center(const char* str, const unsigned short* colors, int x, int y, int dur,
                                  int z_depth);
  static void got_grappled(const icon* ico);

  // Post-processing frames, each led by the identity pair.
  static void post_processing_squeeze(post_processing_animation* anim, const icon* ico, int duration, int height);
  static void post_processing_sin_wave(post_processing_animation* anim, loop_data ld, __nvn_rect<int> rect,
                                       int wave_freq, int wave_amplitude);
  static void post_processing_sin_wave_horiz(post_processing_animation* anim, loop_data ld, __nvn_rect<int> rect,
                                             int wave_freq, int wave_amplitude);

  static void color_swap_flash();
  static void color_swap_reset();
  static void colors_swapper_dark_bright_back(int pos);
};
