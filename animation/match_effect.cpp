/*
 * Turns paths and timings into event lists for video effects and into frames for post-processing.
 * The movers append steps to an effect passed in and return the index where they stopped; queueing
 * is left to the caller. The ready-made pictures, such as the tornado, the sweep and the stereo,
 * build their effects and queue them themselves. fade_in_effect and blink_out_effect rewrite
 * sleeps and destinations already in the list, so they have to come after the steps. Loops over a
 * caller's length are capped by max_steps, and nothing is remembered between calls.
 */
#include "animation/match_effect.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "animation/move_script.h"
#include "animation/scene_kit.h"
#include "game/draw/icon.h"
#include "game/draw/patterns.h"
#include "game/draw/post_processing.h"
#include "game/draw/sprite.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"
#include "game/match/match_doll.h"
#include "norvane/file_formats/iif.h"
#include "norvane/core/nvl_math.h"
#include "norvane/core/nvn_color_id.h"

namespace {

constexpr unsigned short impact_colors[4] = {NVN_EFFECT_GRAY_1, NVN_COLOR_WHITE, NVN_EFFECT_GRAY_2, NVN_COLOR_WHITE};
constexpr unsigned short impact_medium_colors[4] = {NVN_EFFECT_BLUE_1, NVN_EFFECT_BLUE_2, NVN_EFFECT_GRAY_2,
                                                    NVN_EFFECT_GRAY_2};
constexpr unsigned short tmp_sprite_colors[4] = {NVN_EFFECT_BLUE_1, NVN_EFFECT_GRAY_2, NVN_EFFECT_BLUE_2,
                                                 NVN_EFFECT_GRAY_2};
constexpr unsigned short wind_colors[4] = {NVN_EFFECT_GREEN_1, NVN_EFFECT_GREEN_2, NVN_COLOR_BLACK, NVN_COLOR_BLACK};
// The speaker and symbol pictures use three layers; the fourth stays black.
constexpr unsigned short stereo_colors[4] = {NVN_COLOR_BLACK, NVN_EFFECT_GREEN_1, NVN_EFFECT_GREEN_2,
                                             NVN_COLOR_BLACK};
constexpr unsigned short grapple_colors[4] = {NVN_COLOR_BLACK, NVN_EFFECT_RED_1, NVN_EFFECT_RED_2, NVN_COLOR_WHITE};
// The list ends on 0, the same level that separates its two halves. At 3 frames a level it takes
// 36 frames.
constexpr int dark_bright_levels[] = {7, 8, 9, 8, 7, 0, 10, 11, 12, 11, 10, 0};
constexpr SDL_Rect whole_picture = {0, 0, 160, 144};
// The fade-in splits four frames and marks five sleeps: shown, hidden, shown, hidden, shown.
constexpr int fade_in_frames = 4, fade_in_marks = 5;
// Four half cycles of 5 frames: the blink covers the last 20 frames of sleep.
constexpr int blink_half_cycle = 5, blink_half_cycles = 4;
constexpr int picture_rows = 144;

// A double as an int, cut towards zero; NaN is 0 and the rest held within int.
int cut(double v) {
  // std::clamp would pass NaN through, and converting that to int is undefined, so it is caught
  // first.
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// The end of the steps from..to, no more than max_steps of them.
int last_step(int from, int to) { return static_cast<int>(std::min<long long>(to, 0LL + from + ves::max_steps)); }

// The size comes from the effect's own sprite, not from source rectangles pushed into its list, so
// a mover keeps the size the sprite holds.
__nvn_rect<int> src_size(const video_effect* e, int x, int y) {
  return {x, y, e->_sprite._src_rect._w, e->_sprite._src_rect._h};
}

void push(video_effect* e, VEE type, __nvn_rect<int> r) { e->push_back(vfx_event(type, r)); }
void sleep(video_effect* e, int frames) { e->push_back(vfx_event(VEE_SLEEP, frames)); }

bool is(const video_effect_event* e, VEE type) { return e->_type == type; }
__nvn_rect<int> rect_of(const video_effect_event* e) { return {e->_i[0], e->_i[1], e->_i[2], e->_i[3]}; }

// A still sprite shown for duration frames: no script, only the wait.
void one_shot(const char* path, const unsigned short* colors, __nvn_rect<int> src, __nvn_rect<int> dst, int z,
              int duration) {
  video_effect* e = make_video_effect(path, 0, colors, src, dst, z);
  e->_sleep_timer = duration;
  epq::add_video_effect(e);
}

// The rectangle in force just before event i: the nearest destination before it, else the effect's.
__nvn_rect<int> rect_before(const video_effect* e, int i) {
  // Searching backwards finds the latest rectangle first.
  for (int j = i - 1; j >= 0; --j)
    if (is(e->_events[j], VEE_DST_RECT)) return rect_of(e->_events[j]);
  return e->_sprite._dst_rect;
}

// The first four frames of sleep become four one-frame sleeps.
void split_first_sleeps(video_effect* e) {
  // A longer sleep gives up one frame to a new sleep placed before it, and the next pass meets the
  // remainder again: 6 becomes 1, 1, 1, 1, 2. A sleep of 1 or less counts as it is.
  int counted = 0;
  for (int i = 0; i < e->_events_size && counted < fade_in_frames; ++i) {
    video_effect_event* s = e->_events[i];
    if (!is(s, VEE_SLEEP)) continue;
    ++counted;
    if (s->_i[0] > 1) {
      s->_i[0] -= 1;
      e->insert(vfx_event(VEE_SLEEP, 1), i);
    }
  }
}

// The last blink_half_cycles x 5 frames of sleep cut into pieces of five, from the back.
void split_last_sleeps(video_effect* e) {
  // left is what the current piece still needs. A sleep of 12 becomes 2, 5, 5. Sleeps of 3 and 4
  // become 2, 1, 4, where the last two make up one piece.
  int left = blink_half_cycle, pieces = 0;
  for (int i = e->_events_size - 1; i >= 0 && pieces < blink_half_cycles;) {
    video_effect_event* s = e->_events[i];
    if (!is(s, VEE_SLEEP)) {
      --i;
      continue;
    }
    // A negative sleep counts as no time.
    const int n = std::max(s->_i[0], 0);
    if (n > left) {
      s->_i[0] = n - left;
      e->insert(vfx_event(VEE_SLEEP, left), i + 1);
      left = blink_half_cycle;
      ++pieces;
      continue;  // the shortened sleep again
    }
    left -= n;
    if (left == 0) {
      left = blink_half_cycle;
      ++pieces;
    }
    --i;
  }
}

// The frames of one sine-wave post-processing step: the identity, then a strip per row.
post_processing_effect identity_frame() { return post_processing_effect(whole_picture, whole_picture, false); }

// The division is done in float, so steps smaller than freq still move the wave.
int wave(int step, int freq, int amplitude) {
  return float_to_int(nvl::math::linear_sine(static_cast<float>(step) / static_cast<float>(freq)) *
                      static_cast<float>(amplitude));
}

// One frame of a gust: the image part, its size and its offset from the path.
struct gust_frame {
  // ox and oy keep the frames centred on one point: a part 32 wide starts 8 further left than one
  // of 16, and a part 32 high starts 8 further up.
  int ox, oy;
  __nvn_rect<int> src;
};
const gust_frame gust_up[3] = {{-8, 0, {0, 8, 32, 8}}, {0, 0, {0, 0, 16, 8}}, {0, 0, {16, 0, 16, 8}}};
const gust_frame gust_side[3] = {{0, 0, {0, 0, 8, 16}}, {0, 0, {0, 16, 8, 16}}, {0, -8, {8, 0, 8, 32}}};
constexpr const char* gust_left = "effects/wind_attack_l.bmp";
constexpr const char* gust_right = "effects/wind_attack_r.bmp";
constexpr const char* gust_upwards = "effects/wind_attack_u.bmp";
// The gust's turning directions beside left (3) and right (4): upwards out of a right turn (6) and
// out of a left turn (5).
constexpr int turning_right = 6, turning_left = 5;

// The sweep as it moves: the angle t and leg are compared as exact multiples of res.
struct gust {
  int res, radius;
  int dir;
  // The lengths of the three legs: the distance, then 60 and 20 percent of it, cut to whole
  // pixels. 48 gives 48, 28 and 9.
  int d[3];
  // lv is the leg and travel the pixels gone on it. px and py shift the centre of the turn, and f
  // picks the image frame.
  int lv = 0, travel = 0, px = 24, py = 0, t, f = 0;

  gust(int distance, int radius_, int res_, int dir_)
      : res(res_), radius(radius_), dir(dir_), d{distance, cut(0.6 * distance), cut(0.2 * distance)},
        t(cut(1.25 * res_)) {}

  // The shares in use are eighths, which a double holds exactly, so == is reliable. It can only
  // hit when share * res is whole, so res has to be a multiple of 8: 1.375 of 24 is 33, but of 12
  // it is 16.5 and t would run past it.
  bool at(double share) const { return t == share * res; }
  // A turn ends half of res away from where it began. t goes back to its start and py rises by the
  // circle's diameter to match, so the next leg runs above the last.
  void next_leg(int new_dir) {
    lv += 1;
    dir = new_dir;
    t = cut(1.25 * res);
    py -= 2 * radius;
    travel = 0;
    f = 0;
  }
  // The last leg stops one frame early, before step() could begin another turn, so lv never passes
  // 2, the last index of d.
  bool done() const { return lv >= 2 && travel >= d[2] - 1; }
  // Moves or turns one frame; the image it turns to, or null.
  const char* step() {
    if (travel < d[lv]) {
      travel += 1;
      px += dir == nvn_dir::LEFT ? -1 : 1;
      return nullptr;
    }
    // On this side t counts down. With res 24 it goes from 30 to 18 and the image changes at 27
    // and 21. The end is tested before t moves, so the last place of the turn still gets its own
    // frame.
    if (dir == nvn_dir::RIGHT || dir == turning_right) {
      if (at(0.75)) {
        next_leg(nvn_dir::LEFT);
        return nullptr;
      }
      t -= 1;
      if (at(1.125)) {
        dir = turning_right;
        return gust_upwards;
      }
      return at(0.875) ? (dir = nvn_dir::RIGHT, gust_left) : nullptr;
    }
    // On this side t counts up, from 30 to 42 with res 24, and the image changes at 33 and 39.
    if (at(1.75)) {
      next_leg(nvn_dir::RIGHT);
      return nullptr;
    }
    t += 1;
    const char* image = nullptr;
    if (at(1.375)) {
      dir = turning_left;
      image = gust_upwards;
    }
    if (at(1.625)) {
      dir = nvn_dir::LEFT;
      image = gust_right;
    }
    return image;
  }
};

void unroll(const char* path, int z, int dur, int steps, int x, int y, __nvn_rect<int> (*src)(int),
            int (*dx)(int)) {
  // Both rectangles start empty because the first pass sets them.
  video_effect* e = make_video_effect(path, 0, grapple_colors, {}, {}, z);
  for (int i = 1; i <= steps; ++i) {
    push(e, VEE_SRC_RECT, src(i));
    add_step(e, {x + dx(i), y, 8 * i, 16}, 2);
  }
  // Unrolling has used 2 frames a step, so only the rest of dur is held: 7 steps out of 120 frames
  // leave 106. dur has to be at least 2 * steps.
  sleep(e, dur - 2 * steps);
  epq::add_video_effect(e);
}

}  // namespace

// A chain of shifts and exclusive-ors without stored state, so a seed gives the same number each
// time, and seed 0 gives 0. Changing a shift would move the sprites of scripts that take their
// places from it.
unsigned mersenne_twister(unsigned seed) {
  unsigned x = 0u - ((seed + seed) ^ seed);
  x ^= x << 9;
  x ^= x >> 9;
  x ^= x << 3;
  x ^= x << 9;
  x ^= x >> 2;
  x ^= x << 3;
  x ^= x >> 1;
  x ^= x << 8;
  x ^= x >> 5;
  x ^= x << 1;
  return x;
}

// A straight blend from begin at pos 0 to end at pos range: from 24 to 12 over 80, pos 40 gives 12
// + 6 = 18. range must not be 0, as both terms divide by it.
double shift(double begin, double end, double range, double pos) {
  return (range - pos) * (begin / range) + (end / range) * pos;
}

// The caller keeps it, and it goes up before use, so each call moves the band one step on.
void update_tornado_pos(video_effect* e, int& it, int x, int y, int k) {
  it += 1;
  const __TEMPLATE_O2<int> a = theta_circle(1, 40, k + it), b = theta_circle(3, 10, k + it),
                           c = theta_circle(2, 6, 2 * k + it);
  const int xx = x + a._x + b._x + c._x, yy = y + a._y / 3;
  // The band gets an empty rectangle every fifth step. k shifts the moment, so band 0 hides at it
  // 5 and band 1 at it 4, and neighbours do not blink together.
  const bool hidden = (k + it) % 5 == 0;
  push(e, VEE_DST_RECT, {xx, yy, hidden ? 0 : 16, hidden ? 0 : 8});
}

icon* ves::get_icon(int side, int pos) { return target_portrait(side, pos); }

icon* ves::peek_icon(int pos) { return slot_portrait(pos); }

void ves::hit2(int pos) { epq::icon_effect(pos, icon::STRUCK); }

unsigned ves::random(int range, unsigned seed) {
  // The test avoids a division by zero and keeps a negative range from turning into a huge
  // unsigned one.
  return range > 0 ? mersenne_twister(seed) % static_cast<unsigned>(range) : 0;
}

void ves::tmp_sprite(const char* filepath, __nvn_rect<int> src_rect, int x, int y, int z, int duration) {
  one_shot(filepath, tmp_sprite_colors, src_rect, {x, y, src_rect._w, src_rect._h}, z, duration);
}

void ves::impact(int x, int y, int duration, int z) {
  one_shot("effects/hit2.bmp", impact_colors, {0, 0, 16, 16}, {x, y, 16, 16}, z, duration);
}

void ves::impact_medium(int x, int y, int duration, int z) {
  one_shot("effects/hit3.bmp", impact_medium_colors, {0, 0, 24, 24}, {x, y, 24, 24}, z, duration);
}

int ves::move_by_delta(video_effect* e, loop_data ld, int x, int y, int dx, int dy) {
  int i = ld._pos;
  // _len is the index to stop at, not a count: _pos 5 with _len 20 makes 15 steps. The place uses
  // i + 1, so the first step has already moved, and a call that starts from the returned index
  // goes on without a gap.
  for (const int end = last_step(i, ld._len); i < end; ++i) add_step(e, src_size(e, x + dx * (i + 1), y + dy * (i + 1)), ld._rate);
  return i;
}

int ves::move_by_delta_and_theta(video_effect* e, loop_data ld, int x, int y, int dx, int dy, int th_radius,
                                 int th_resolution) {
  int i = ld._pos;
  for (const int end = last_step(i, ld._len); i < end; ++i) {
    const __TEMPLATE_O2<int> tc = theta_circle(th_radius, th_resolution, i);
    // At rate 1 this is i + 1. At a higher rate the steps before _pos count rate times, so _pos 10
    // at rate 2 starts with n 21.
    const int n = ld._pos * ld._rate + i - ld._pos + 1;
    add_step(e, src_size(e, x + dx * n + tc._x, y + dy * n + tc._y), ld._rate);
  }
  return i;
}

int ves::move_by_delta_direction(video_effect* e, loop_data ld, int x, int y, int th_radius, int th_resolution,
                                 int pos) {
  int i = ld._pos;
  for (const int end = last_step(i, ld._len); i < end; ++i) {
    // pos is a fixed angle and the radius grows by one a step, so the sprite leaves x, y in a
    // straight line.
    const __TEMPLATE_O2<int> tc = theta_circle(th_radius + i, th_resolution, pos);
    add_step(e, src_size(e, x + tc._x, y + tc._y), ld._rate);
  }
  return i;
}

int ves::move_by_delta_and_undulate(video_effect* e, loop_data ld, float x, float y, float dx, float dy, float ux,
                                    float uy, int undulate_rate) {
  float fx = x + dx * static_cast<float>(ld._pos), fy = y + dy * static_cast<float>(ld._pos);
  int i = ld._pos;
  for (const int end = last_step(i, ld._len); i < end; ++i) {
    fx += dx;
    fy += dy;
    // The sway is worked out from i and added only to the output, so it never builds up in fx and
    // fy.
    const float s = nvl::math::linear_sine(static_cast<float>(i) / static_cast<float>(undulate_rate) - 0.5f);
    const int wx = ux == 0 ? 0 : float_to_int(ux * s), wy = uy == 0 ? 0 : float_to_int(uy * s);
    add_step(e, src_size(e, float_to_int(fx) + wx, float_to_int(fy) + wy), ld._rate);
  }
  return i;
}

int ves::move_and_swirl(video_effect* e, loop_data ld, int x, int y, int dx, int dy, int full_range, int falloff,
                        int radius) {
  const int swirl_end = full_range - falloff;
  // The swirl lies between two straight stretches of falloff steps. A start in the middle has to
  // know how many steps went to each part: with full_range 100, falloff 20 and _pos 50, th is 30
  // and xy is 20. The limits hold th at 0 before the swirl and at 60 after it.
  int th = std::max(0, std::min(ld._pos - falloff, full_range - 2 * falloff));
  int xy = ld._pos - th;
  const int w = e->_sprite._dst_rect._w, h = e->_sprite._dst_rect._h;
  int j = ld._pos;
  for (const int end = last_step(j, ld._len); j < end; ++j) {
    // One count moves per step: the centre stands still while the sprite circles, and the angle
    // stands still while it travels.
    if (falloff <= j && j < swirl_end)
      th += 1;
    else
      xy += 1;
    const __TEMPLATE_O2<int> tc = theta_circle(radius, 40, th + 10);
    add_step(e, {x + tc._x + dx * xy, y + tc._y / 2 + dy * xy, w, h}, 1);
  }
  return j;
}

int ves::orbit_around(video_effect* e, loop_data ld, circle c, int resolution) {
  // Unlike in the move_ functions, _pos only shifts the angle here; the loop counts from 0.
  int i = 0;
  for (const int end = last_step(0, ld._len); i < end; ++i) {
    const __TEMPLATE_O2<int> tc = theta_circle(c._radius, resolution, i + ld._pos);
    add_step(e, src_size(e, c._x + tc._x, c._y + tc._y), ld._rate);
  }
  return i;
}

int ves::orbit_sprite_around_shifting_circle(video_effect* e, loop_data ld, skewed_circle cir_begin,
                                             skewed_circle cir_end, int th_resolution, int th_offset) {
  const double len = ld._len;
  int i = 0;
  for (const int end = last_step(0, ld._len); i < end; ++i) {
    // i stops at _len - 1, so the end circle is approached but not reached. A following orbit that
    // begins with that circle takes over there.
    const double cx = shift(cir_begin._x, cir_end._x, len, i), cy = shift(cir_begin._y, cir_end._y, len, i);
    const double rw = shift(cir_begin._radius_w, cir_end._radius_w, len, i);
    const double rh = shift(cir_begin._radius_h, cir_end._radius_h, len, i);
    const double skew = shift(cir_begin._skew, cir_end._skew, len, i);
    const __TEMPLATE_O2<int> tc = theta_circle(cut(rw), th_resolution, i + th_offset);
    // Squashes the circle of radius rw to the height rh and leans it by skew: with rw 24 and rh 8,
    // a point 24 below the centre is drawn 8 below. If rw is 0 the quotients may not be finite,
    // and cut still makes a valid int of them.
    const int ox = cut(tc._x - tc._y * skew / rw), oy = cut(rh / rw * tc._y);
    add_step(e, src_size(e, cut(ox + cx), cut(oy + cy)), 1);
  }
  return i;
}

int ves::spray_effect(video_effect** effects, int count, int x, int y, int size) {
  // size 2 sprays three effects, if count allows. The result tells the caller how many were
  // rewritten; the others keep their events, and none is queued here.
  const int sprayed = std::max(0, std::min(size + 1, count));
  for (int i = 0; i < sprayed; ++i) {
    video_effect* e = effects[i];
    e->free_events();
    // Eight steps of 2 pixels up. j / 4 drops the remainder, so the drift to the right is 0, 0, 1,
    // 1, 2, 2, 3, 3.
    for (int j = 0; j <= 14; j += 2) add_step(e, src_size(e, x + j / 4 - 10 * i + 8, y - j - 4 * i + 8), 1);
  }
  return sprayed;
}

void ves::fade_in_effect(video_effect* e) {
  split_first_sleeps(e);
  __nvn_rect<int> in_force = e->_sprite._dst_rect;
  int shown = 0;
  for (int i = 0; i < e->_events_size && shown < fade_in_marks; ++i) {
    const video_effect_event* s = e->_events[i];
    // The script's own rectangle is followed through the hidden frames as well, so that the next
    // shown mark can restore it. The fifth mark is needed because the fourth leaves the sprite
    // hidden.
    if (is(s, VEE_DST_RECT)) in_force = rect_of(s);
    if (!is(s, VEE_SLEEP)) continue;
    e->insert(vfx_event(VEE_DST_RECT, shown % 2 ? __nvn_rect<int>() : in_force), i);
    ++i;  // past the sleep the destination now stands before
    ++shown;
  }
}

void ves::blink_out_effect(video_effect* e) {
  split_last_sleeps(e);
  int stretch = 0, frames = 0;
  // Counted from the end, 5 frames are shown, 5 hidden, and so on: a single sleep of 20 plays as
  // hidden, shown, hidden, shown. rect_before looks towards the front, where nothing is blanked
  // yet; a forward walk would find the emptied rectangles.
  for (int i = e->_events_size - 1; i >= 0 && stretch < blink_half_cycles; --i) {
    video_effect_event* s = e->_events[i];
    const bool hide = stretch % 2 == 1;
    if (hide && is(s, VEE_DST_RECT)) {
      s->_i[0] = s->_i[1] = s->_i[2] = s->_i[3] = 0;
      continue;
    }
    if (!is(s, VEE_SLEEP)) continue;
    frames += std::max(s->_i[0], 0);
    // The new event takes index i and moves the sleep to i + 1, so the loop goes on in front of
    // both.
    e->insert(vfx_event(VEE_DST_RECT, hide ? __nvn_rect<int>() : rect_before(e, i)), i);
    if (frames >= blink_half_cycle) {
      frames = 0;
      ++stretch;
    }
  }
}

void ves::tornado(const unsigned short* colors, int x, int y) {
  const int c0 = colors[0], c1 = colors[1], c2 = colors[2];
  const unsigned short band_colors[4] = {colors[0], colors[1], colors[2], 0};
  const int turns[3][3] = {{c0, c1, c2}, {c2, c0, c1}, {c1, c2, c0}};
  video_effect* bands[6];
  for (int k = 0; k < 6; ++k) {
    video_effect* e = make_video_effect("effects/tornado.bmp", 0, band_colors, {0, 8 * k, 16, 8}, {x, y, 16, 8}, 2);
    int it = 0;
    auto step = [&](const int* c, int frames) {
      e->push_back(vfx_event(VEE_COLORS, c[0], c[1], c[2], 0));
      update_tornado_pos(e, it, x, y + 8 * k, k);
      sleep(e, frames);
    };
    // Four one-frame steps give the fade-in its short frames. The 14 rounds of three colours at 3
    // frames add 126, which makes 130.
    for (int i = 0; i < 4; ++i) step(turns[0], 1);
    for (int i = 0; i < 14; ++i)
      for (const int* c : turns) step(c, 3);
    fade_in_effect(e);
    bands[k] = e;
  }
  // Queued only once all six are built, so that the bands start together and stay stacked.
  for (video_effect* e : bands) epq::add_video_effect(e);
}

void ves::sonic_sweep(int x, int y, int travel_distance, int radius, int res, nvn_dir dir) {
  gust g(travel_distance, radius, res, dir);
  video_effect* e = make_video_effect(g.dir == nvn_dir::LEFT ? gust_left : gust_right, 0, wind_colors, {0, 0, 8, 16},
                                      {x, y, 8, 16}, 0);
  // The cap ends a sweep whose res does not fit the turns. A distance of 48 with res 24 takes 110
  // frames: 48 + 13, 28 + 13 and 8.
  for (int frame = 0; frame < max_steps && !g.done(); ++frame) {
    // step() has already changed the direction when it returns an image, so the frame table chosen
    // below fits the image loaded here.
    if (const char* image = g.step()) e->push_back(vfx_event(VEE_LOAD_IMAGE, image));
    if (g.f > 2) g.f = 0;
    const bool upwards = g.dir == turning_left || g.dir == turning_right;
    const gust_frame& fr = (upwards ? gust_up : gust_side)[g.f];
    push(e, VEE_SRC_RECT, fr.src);
    const __TEMPLATE_O2<int> tc = theta_circle(radius, res, g.t);
    add_step(e, {x + g.px + tc._x + fr.ox, y + g.py + tc._y + fr.oy, fr.src._w, fr.src._h}, 1);
    g.f += 1;
  }
  epq::add_video_effect(e);
}

void ves::tri_d_stereo(int x, int y, const char* filepath_1, const char* filepath_2) {
  video_effect* speaker =
      make_video_effect("effects/speaker_l_3.bmp", 0, stereo_colors, {0, 0, 16, 16}, {x + 44, y + 4, 16, 16}, 0);
  const struct {
    const char* image;
    int frames;
  } opening[] = {{"effects/speaker_l_3.bmp", 6}, {"effects/speaker_l_2.bmp", 6}, {"effects/speaker_l_1.bmp", 110},
                 {"effects/speaker_l_2.bmp", 6}, {"effects/speaker_l_3.bmp", 6}};
  // The speaker runs for 134 frames, the same as the symbol, so both end together.
  for (const auto& o : opening) {
    speaker->push_back(vfx_event(VEE_LOAD_IMAGE, o.image));
    sleep(speaker, o.frames);
  }

  video_effect* symbol = make_video_effect(filepath_1, 0, stereo_colors, {}, {}, 1);
  const iif* picture = symbol->_sprite._iif;
  // The size is known only once the effect has its picture, so the rectangles are filled in
  // afterwards; without a picture both sizes are 0.
  const int sw = picture ? picture->_w : 0, sh = picture ? picture->_h : 0;
  symbol->_sprite._src_rect = {0, 0, sw, sh};
  symbol->_sprite._dst_rect = {x + 36, y + 4, sw, sh};
  add_step(symbol, {x + 44, y + 4, 8, 16}, 6);
  add_step(symbol, {x + 38, y + 4, 8, 16}, 6);
  add_step(symbol, {x + 36, y + 4, 8, 16}, 24);
  // A new image needs its own source rectangle, so the two change together: sw by sh for the
  // first, 8 by 8 for the second. The last pass leaves the second one in place.
  for (int i = 0; i < 3; ++i) {
    symbol->push_back(vfx_event(VEE_LOAD_IMAGE, filepath_1));
    push(symbol, VEE_SRC_RECT, {0, 0, sw, sh});
    add_step(symbol, {x + 36, y + 4, sw, sh}, 3);
    symbol->push_back(vfx_event(VEE_LOAD_IMAGE, filepath_2));
    push(symbol, VEE_SRC_RECT, {0, 0, 8, 8});
    add_step(symbol, {x + 36, y + 8, 8, 8}, 3);
  }
  // 54 frames have gone by; these 68 and the two closing steps of 6 bring the symbol to 134.
  sleep(symbol, 68);
  add_step(symbol, {x + 38, y + 8, 8, 8}, 6);
  add_step(symbol, {x + 44, y + 8, 8, 8}, 6);
  epq::add_video_effect(speaker);
  epq::add_video_effect(symbol);
}

void ves::bounce_and_vanish(sprite_tmplt sprite, int x, int y, int dist) {
  const __nvn_rect<int> src = sprite._src_rect;
  int w = src._w, h = src._h, s = 0;
  video_effect* e = make_video_effect(sprite._filepath, 0, sprite._colors, src, {x, y, w, h}, 0);
  for (int i = 0; h > 0 && i < max_steps; ++i) {
    // The sprite swings on the sine up to dist + 31, then sinks whole for 4 steps, then loses a
    // row a step while it goes on down, so its lower edge stands still. A height of 16 with dist
    // 48 takes 100 steps, the last one with height 0.
    if (i <= dist + 31) {
      s = float_to_int(16 * nvl::math::linear_sine(0.5f + static_cast<float>(i - dist) / 16.0f) - 16);
    } else {
      y += 1;
      if (i > dist + 35) {
        h -= 1;
        push(e, VEE_SRC_RECT, {src._x, src._y, w, h});
      }
    }
    add_step(e, {x, s + y, w, h}, 1);
  }
  epq::add_video_effect(e);
}

void ves::assemble_quadrants(sprite_tmplt sprite, loop_data ld, int x, int y, int z, int dist) {
  const int w = sprite._src_rect._w / 2, h = sprite._src_rect._h / 2;
  // The quarters stop when half a quarter's width is left: a source 24 wide with dist 20 gives w
  // 12 and cut_at 14, and the offsets of 6 to both sides make them touch.
  const int cut_at = std::min(dist - w / 2, max_steps);
  // Takes the time of the approach out of the hold: 88 at rate 2 leaves 60.
  ld._len -= ld._rate * cut_at;
  // Only the size of the source rectangle counts; the quarters are cut from the image's upper left
  // corner.
  const __nvn_rect<int> parts[4] = {{0, 0, w, h}, {w, 0, w, h}, {0, h, w, h}, {w, h, w, h}};
  const int sx[4] = {-1, 1, -1, 1}, sy[4] = {-1, -1, 1, 1};
  for (int q = 0; q < 4; ++q) {
    video_effect* e = make_video_effect(sprite._filepath, 0, sprite._colors, parts[q], {0, 0, w, h}, z);
    for (int i = 0; i <= cut_at; ++i)
      add_step(e, {x + sx[q] * (dist - i), y + sy[q] * (dist - i), w, h}, ld._rate);
    sleep(e, ld._len);
    epq::add_video_effect(e);
  }
}

// The place stays put while the width grows by 8 a step up to 56. The colours passed in are not
// read; unroll uses grapple_colors.
void ves::grapple_left_to_right(const char* filepath, const unsigned short*, int x, int y, int dur, int z_depth) {
  unroll(filepath, z_depth, dur, 7, x, y, [](int i) { return __nvn_rect<int>(0, 0, 8 * i, 16); },
         [](int) { return 0; });
}

void ves::grapple_right_to_left(const char* filepath, const unsigned short*, int x, int y, int dur, int z_depth) {
  // Source and place move by the same columns, so the picture stands still while its visible left
  // edge goes from 48 to 0.
  unroll(filepath, z_depth, dur, 7, x, y, [](int i) { return __nvn_rect<int>(56 - 8 * i, 0, 8 * i, 16); },
         [](int i) { return 56 - 8 * i; });
}

void ves::grapple_from_center(const char* str, const unsigned short*, int x, int y, int dur, int z_depth) {
  // The left part opens from column 32 to 0 and the right part from 24 to 56. Both cover 24 to 32,
  // so no gap shows in the middle.
  unroll(str, z_depth, dur, 4, x, y, [](int i) { return __nvn_rect<int>(32 - 8 * i, 0, 8 * i, 16); },
         [](int i) { return 32 - 8 * i; });
  unroll(str, z_depth, dur, 4, x, y, [](int i) { return __nvn_rect<int>(24, 0, 8 * i, 16); }, [](int) { return 24; });
}

void ves::got_grappled(const icon* ico) {
  const struct {
    const char* image;
    int dy, z;
  } strips[] = {{"effects/grapple_r.bmp", 32, 0}, {"effects/grapple_l.bmp", 24, 0}, {"effects/grapple_l.bmp", 16, 1},
                {"effects/grapple_r.bmp", 8, 2}};
  const bool placed = ico && ico->_sprite;
  for (size_t i = 0; i < std::size(strips); ++i) {
    // The waits stay even without a portrait, so later events keep their time. Strips of 120
    // frames starting 20 apart are all up together from frame 60 to 120.
    if (i > 0) epq::sleep(20);
    if (!placed) continue;
    const __nvn_rect<int>& r = ico->_sprite->_dst_rect;
    grapple_left_to_right(strips[i].image, nullptr, r._x, r._y + strips[i].dy, 120, strips[i].z);
  }
}

void ves::post_processing_squeeze(post_processing_animation* anim, const icon* ico, int duration, int height) {
  if (!ico || !ico->_sprite) return;
  // The doll's square reaches into the speech box: only its part in the scene stretches, about the
  // scene's last row.
  const __nvn_rect<int> r = move_script::in_scene(ico->_sprite->_dst_rect);
  const int frames = std::min(duration, max_steps);
  for (int i = 0; i < frames; ++i) {
    const int dh = float_to_int(static_cast<float>(height) *
                                    nvl::math::linear_sine(static_cast<float>(i / (duration / 2.0))) +
                                static_cast<float>(r._h));
    post_processing_effect frame = identity_frame();
    frame.add({r._x, r._y, r._w, r._h}, {r._x, r._y + r._h - dh, r._w, dh});
    anim->add(frame);
  }
  // Ends on the untouched picture; with a duration of 0 or less this is the only frame.
  anim->add(identity_frame());
}

void ves::post_processing_sin_wave(post_processing_animation* anim, loop_data ld, __nvn_rect<int> rect,
                                   int wave_freq, int wave_amplitude) {
  const int rows = std::min(rect._h, picture_rows);
  for (int it = 0, end = last_step(0, ld._len); it < end; ++it) {
    post_processing_effect frame = identity_frame();
    int last_height = 0;
    for (int j = 0; j < rows; ++j) {
      const int prev = wave(it + j + ld._pos - 1, wave_freq, wave_amplitude);
      const int next = wave(it + j + ld._pos, wave_freq, wave_amplitude);
      // The wave can pull neighbouring rows apart, so a strip is made tall enough to cover the
      // gap: prev 3 and next 5 give 3 rows, equal values give 2.
      const int sh = last_height + j > scene_last_row + 1 ? 1 : std::max(std::abs(prev - next), 1) + 1;
      last_height = sh;
      // A strip that would reach below the scene is left out, and the identity frame shows there.
      // 0LL makes the sum wide enough not to overflow.
      if (0LL + rect._y + j + next + sh <= scene_last_row)
        frame.add({rect._x, rect._y + j, rect._w, 1}, {rect._x, rect._y + j + next, rect._w, sh});
    }
    anim->add(frame);
  }
}

void ves::post_processing_sin_wave_horiz(post_processing_animation* anim, loop_data ld, __nvn_rect<int> rect,
                                         int wave_freq, int wave_amplitude) {
  const int rows = std::min(rect._h, picture_rows);
  for (int it = 0, end = last_step(0, ld._len); it < end; ++it) {
    post_processing_effect frame = identity_frame();
    // Sideways shifts open no gaps between rows, so one row per strip is enough.
    for (int j = 0; j < rows; ++j)
      frame.add({rect._x, rect._y + j, rect._w, 1},
                {rect._x + wave(it + j + ld._pos, wave_freq, wave_amplitude), rect._y + j, rect._w, 1});
    anim->add(frame);
  }
}

// Nothing here ends the flash; color_swap_reset sets the swap back to 0.
void ves::color_swap_flash() {
  epq::battle_color_swap(1);
  epq::battle_bg_tint(255, 255, 255, 1);
}

void ves::color_swap_reset() {
  epq::battle_color_swap(0);
  epq::battle_bg_tint(1, 1, 1, 1);
}

void ves::colors_swapper_dark_bright_back(int pos) {
  for (int level : dark_bright_levels) {
    epq::color_swap_icon(pos, level);
    epq::sleep(3);
  }
}
