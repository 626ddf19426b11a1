/*
 * Puts the moves with ids 21 to 31 on show through video effects over the portraits, shifts of
 * single picture rows, and colour swaps and shakes. The drawing helpers queue their own effects,
 * except held, which returns its effect for the caller to queue. Sleeps between the helper calls
 * set the rhythm, since a queued effect runs on while the queue moves ahead. Portrait moves take
 * their slot from pos, while the signs that travel and the swirl use fixed slots and the focus
 * filter works on the whole picture.
 */
#include "animation/match_action_animation_brain.h"

#include <iterator>

#include "animation/match_effect.h"
#include "animation/match_effects.h"
#include "animation/move_kit.h"
#include "game/draw/icon.h"
#include "game/draw/patterns.h"
#include "game/draw/sprite.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"
#include "game/match/match_doll.h"
#include "game/match/move_dispatch.h"
#include "norvane/core/nvl_math.h"
#include "norvane/core/nvn_color_id.h"

namespace {

using k = move_kit;

constexpr unsigned short brain_blue[4] = {NVN_EFFECT_BLUE_1, NVN_EFFECT_BLUE_2, NVN_EFFECT_BLUE_2, NVN_EFFECT_BEIGE_2};
constexpr unsigned short snow[4] = {NVN_EFFECT_BLUE_2, NVN_EFFECT_BEIGE_2, NVN_EFFECT_BLUE_2, NVN_EFFECT_BEIGE_2};
constexpr unsigned short bubble_grey[4] = {NVN_EFFECT_GRAY_1, NVN_EFFECT_GRAY_2, NVN_COLOR_BLACK, NVN_COLOR_BLACK};
constexpr unsigned short black[4] = {};
// The shapes' sets: shape() takes their last three.
constexpr unsigned short yellow_shape[4] = {0, NVN_EFFECT_YELLOW_1, NVN_EFFECT_YELLOW_2, NVN_EFFECT_GRAY_2};
constexpr unsigned short green_shape[4] = {0, NVN_EFFECT_GREEN_1, NVN_EFFECT_GREEN_2, NVN_EFFECT_GRAY_2};
constexpr unsigned short blue_shape[4] = {0, NVN_EFFECT_BLUE_1, NVN_EFFECT_BLUE_2, NVN_EFFECT_GRAY_2};
constexpr SDL_Rect whole_picture = {0, 0, 160, 144};
const __nvn_rect<int> dot = {0, 0, 8, 8};
constexpr const char* twirls[] = {"effects/twirl_0.bmp", "effects/twirl_90.bmp", "effects/twirl_180.bmp",
                                  "effects/twirl_270.bmp"};

// The effect is returned before it is queued, so the caller can add more steps and must queue it
// itself.
video_effect* held(const char* image, const unsigned short* colors, __nvn_rect<int> src, __nvn_rect<int> dst, int frames) {
  video_effect* e = make_video_effect(image, 0, colors, src, dst, 0);
  k::sleep(e, frames);
  return e;
}

// Eight signs that open out of slot 2's portrait into a ring and close in on slot 1's; double signs
// (the second image, when given) while the ring is wide.
void travel_between_slots(const char* image, const char* wide_image, __nvn_rect<int> src) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const bool one = k::place_of(ves::peek_icon(1), x1, y1);
  const bool two = k::place_of(ves::peek_icon(2), x2, y2);
  // The path needs both ends, so nothing is queued unless both slots have a place.
  if (!one || !two) return;
  for (int i = 0; i < 8; ++i) {
    video_effect* e = make_video_effect(image, 0, brain_blue, src, {x1, y1, 8, 8}, 0);
    for (int j = 5; j < 115; ++j) {
      const float s = nvl::math::linear_sine(j / 60.0f - 0.5f);
      // 80 points make a turn and the signs start 10 apart, which spreads the eight evenly; adding
      // j turns the ring while s widens and narrows it.
      const __TEMPLATE_O2<int> c = theta_circle(static_cast<int>(32 * s), 80, j + 10 * i);
      // t is slot 2's share of the place, falling from about 1 to about 0: with x1 = 8, x2 = 96
      // and t = 0.25 the blend is 6 + 24 = 30.
      const float t = nvl::math::linear_sine(j / 120.0f + 0.5f);
      if (wide_image) k::load(e, s > 0.5f ? wide_image : image);
      k::dst(e, {static_cast<int>(x1 * (1 - t) + x2 * t + c._x + 24), static_cast<int>(y1 * (1 - t) + y2 * t + c._y + 16),
                 8, 8});
      k::sleep(e, 1);
    }
    epq::add_video_effect(e);
  }
}

}  // namespace

// The climb begins sleep + 40 frames in, so brain freeze staggers its flakes by the value it
// passes.
void brain_freeze_snowflake(int x, int y, int sleep) {
  video_effect* e = make_video_effect("effects/snowflake.bmp", 0, snow, dot, {x, y, 8, 8}, 0);
  k::sleep(e, sleep);
  k::load(e, "effects/snowflake.bmp)");
  k::sleep(e, 40);
  for (int i = 0; i < 32; ++i) {
    // The sway widens on the way up: the radius is cut to whole pixels, 1 at i = 0, 2 at i = 10
    // and 4 at i = 31.
    const __TEMPLATE_O2<int> c = theta_circle(static_cast<int>(1 + 0.1 * i), 32, i);
    k::dst(e, {x + c._x, y + c._y - i, 8, 8});
    k::sleep(e, 1);
  }
  k::load(e, "effects/snowflake.bmp)");
  k::sleep(e, 1);
  epq::add_video_effect(e);
}

post_processing_effect split_this(int x) {
  post_processing_effect p;
  for (int r = 0; r < whole_picture.h; ++r) {
    // Even rows move by x and odd rows by -x, so x = 3 parts neighbours by 6 pixels and x = 0
    // gives the plain picture; rows past scene_last_row stay put.
    const int to = r > scene_last_row ? 0 : r % 2 == 0 ? x : -x;
    p.add({0, r, 160, 1}, {to, r, 160, 1});
  }
  return p;
}

void shape(int x, int y, const char* str, const unsigned short* color, int d) {
  const unsigned short colors[4] = {color[1], color[2], color[2], color[3]};
  video_effect* e = make_video_effect(str, 0, colors, {x, y, 8, 8}, {x, y, 8, 8}, 0);
  // The small first pieces are set in by 4 pixels, so every stage keeps its centre at (x + 8, y +
  // 8).
  const struct {
    __nvn_rect<int> src, dst;
  } growth[] = {{{0, 0, 8, 8}, {x + 4, y + 4, 8, 8}},     {{0, 8, 8, 8}, {x + 4, y + 4, 8, 8}},
                {{8, 0, 8, 16}, {x + 4, y, 8, 16}},       {{16, 0, 16, 16}, {x, y, 16, 16}},
                {{32, 0, 16, 16}, {x, y, 16, 16}},        {{48, 0, 16, 16}, {x, y, 16, 16}},
                {{64, 0, 16, 16}, {x, y, 16, 16}}};
  for (const auto& g : growth) {
    k::src(e, g.src);
    k::dst(e, g.dst);
    k::sleep(e, 1);
  }
  k::sleep(e, d);
  ves::blink_out_effect(e);
  epq::add_video_effect(e);
}

void umbrella_particle(int x, int y) {
  video_effect* e = make_video_effect("effects/particle.bmp", 0, brain_blue, {8, 0, 8, 8}, {x, y, 8, 8}, 0);
  k::sleep(e, 3);
  for (int sx : {8, 16, 24, 16, 8}) {
    k::src(e, {sx, 0, 8, 8});
    k::sleep(e, 3);
  }
  epq::add_video_effect(e);
}

void yess(int x, int y, const sprite* sp) {
  video_effect* parts[] = {held("effects/dream.bmp", brain_blue, {8, 0, 16, 16}, {x, y, 16, 16}, 40),
                           held("effects/dream.bmp", brain_blue, dot, {x + 8, y + 16, 8, 8}, 40),
                           held("effects/check.bmp", brain_blue, dot, {x + 4, y + 4, 8, 8}, 40)};
  for (video_effect* e : parts) {
    ves::fade_in_effect(e);
    ves::blink_out_effect(e);
    epq::add_video_effect(e);
  }
  video_effect* echo = make_video_effect("effects/particle.bmp", 0, black, {}, {}, -1);
  // The effect holds its own copy of the portrait's sprite, so moving this rectangle leaves the
  // portrait alone. sp must not be null.
  echo->_sprite = *sp;
  echo->_sprite._dst_rect._x = x - 24;
  echo->_sprite._dst_rect._y = y + 16;
  k::sleep(echo, 40);
  ves::blink_out_effect(echo);
  epq::add_video_effect(echo);
}

// Nine snowflakes rise in turn from a grid over the portrait while it pales and shakes.
void move_effect_brain_freeze(int pos, int) {
  int x = 0, y = 0;
  // The waits run from 0 at the top left to 30 * 2 + 10 * 2 = 80 at the bottom right, one flake
  // every 10 frames.
  if (k::place_of(ves::get_icon(0, pos), x, y))
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) brain_freeze_snowflake(x + 16 + 8 * j, y + 8 + 8 * i, 30 * i + 10 * j);
  // The portrait takes level 12 at once and steps back through 11 and 10 to 0, which must come
  // last or it would stay pale.
  epq::color_swap_icon(pos, 12);
  k::shake({2, 0, 1, 0}, 5, true);
  epq::sleep(95);
  epq::color_swap_icon(pos, 11);
  epq::sleep(10);
  epq::color_swap_icon(pos, 10);
  epq::sleep(10);
  epq::color_swap_icon(pos, 0);
  epq::wait_for_video_effects();
  status_effect_struck(pos);
}

void move_effect_naptime(int pos, int) {
  ves::get_icon(0, pos);
  status_effect_sleep(pos);
}

void move_effect_focus_filter(int, int) {
  const int c0 = theta_circle(4, 30, 0)._x;
  for (int i = 0; i < 60; ++i) {
    epq::post_processing_frame(split_this(theta_circle(4, 30, i)._x - c0));
    epq::sleep(1);
  }
  // The loop ends on step 59, short of a full turn, so the rows are put back here.
  epq::post_processing_frame(split_this(0));
}

void move_effect_trigometry(int pos, int) {
  int x = 0, y = 0;
  const bool placed = k::place_of(ves::get_icon(0, pos), x, y);
  // The holds shrink by the gaps between the shapes: 0 + 120, 20 + 100 and 40 + 80 all end on the
  // same frame, so the three blink out together.
  if (placed) shape(x + 4, y, "effects/triangle.bmp", yellow_shape, 120);
  epq::sleep(20);
  if (placed) shape(x + 20, y, "effects/square.bmp", green_shape, 100);
  epq::sleep(20);
  if (placed) shape(x + 36, y, "effects/circle.bmp", blue_shape, 80);
  epq::wait_for_video_effects();
  status_effect_plus_stats(pos, 208);
}

void move_effect_safe_space(int, int) {}

// A thought bubble with a tick that turns into a cross while the portrait and the strip above it
// sway, strongest at the top; then the picture shakes.
void move_effect_mood_swing(int pos, int) {
  const icon* ico = ves::get_icon(0, pos);
  int x = 0, y = 0;
  if (k::place_of(ico, x, y)) {
    const int bx = x + 24, by = y - 12;
    // The three effects are timed to end together: 180 frames from the start, 170 from frame 10
    // and 160 from frame 20.
    video_effect* small = held("effects/dream.bmp", bubble_grey, dot, {x + 32, y + 2, 8, 8}, 180);
    video_effect* bubble = make_video_effect("effects/dream.bmp", 0, bubble_grey, dot, {bx, by, 8, 8}, 0);
    k::src(bubble, dot);
    k::dst(bubble, {bx + 4, by + 4, 8, 8});
    k::sleep(bubble, 5);
    k::src(bubble, {0, 8, 8, 8});
    k::dst(bubble, {bx + 4, by + 4, 8, 8});
    k::sleep(bubble, 5);
    k::src(bubble, {8, 0, 16, 16});
    k::dst(bubble, {bx, by, 16, 16});
    k::sleep(bubble, 110);
    k::sleep(bubble, 50);
    video_effect* mark = make_video_effect("effects/check.bmp", 0, black, dot, {bx + 4, by + 4, 8, 8}, 0);
    k::sleep(mark, 5);
    k::sleep(mark, 5);
    k::load(mark, "effects/check.bmp");
    k::src(mark, dot);
    k::dst(mark, {bx + 4, by + 4, 8, 8});
    k::sleep(mark, 110);
    k::load(mark, "effects/cross.bmp");
    k::src(mark, dot);
    k::sleep(mark, 40);
    epq::add_video_effect(small);
    epq::sleep(10);
    epq::add_video_effect(bubble);
    epq::sleep(10);
    epq::add_video_effect(mark);

    // The strip starts 16 pixels above the portrait, which takes in the bubble at y - 12 as well.
    const int w = ico->_sprite->_dst_rect._w, h1 = ico->_sprite->_dst_rect._h + 16, y1 = y - 16;
    post_processing_animation sway;
    for (int i = 0; i < 120; ++i) {
      const float a = nvl::math::linear_sine((i + 1) / 180.0f) - 0.5f;
      post_processing_effect f(whole_picture, whole_picture, false);
      for (int j = 0; j < h1; ++j) {
        const float s = nvl::math::linear_sine((i + j) / 50.0f + 0.5f) * 16 * a;
        // The shift fades to nothing down the strip: with h1 = 72, row 0 gets all of s, row 36
        // half and row 71 next to none.
        const int o = static_cast<int>(s * (1 - static_cast<float>(j) / static_cast<float>(h1)));
        f.add({x, y1 + j, w, 1}, {x + o, y1 + j, w, 1});
      }
      sway.add(f);
    }
    epq::post_proc_animation(sway);
  } else {
    epq::sleep(20);  // the queue's two 10-frame gaps between the bubbles
  }
  epq::sleep(120);
  k::shake({0, 2, 0, 1, 0}, 10, true);
  status_effect_struck(pos);
}

// Sparkles run 57 times along the arc over the portrait, one every 3 frames.
void move_effect_umbrella(int pos, int) {
  int x = 0, y = 0;
  const bool placed = k::place_of(ves::get_icon(0, pos), x, y);
  const float cx = static_cast<float>(x + 24), cy = static_cast<float>(y + 20);
  const auto sparkle = [&](int step) {
    const __TEMPLATE_O2<int> a = theta_circle(24, 14, step);
    if (placed) umbrella_particle(static_cast<int>(a._x + cx), static_cast<int>(a._y + cy));
  };
  // Steps 7 to 20 four times are 56 sparkles, and step 21 after the loop is the 57th.
  for (int round = 0; round < 4; ++round)
    for (int step = 7; step <= 20; ++step) {
      sparkle(step);
      epq::sleep(3);
    }
  sparkle(21);
  epq::wait_for_video_effects();
  status_effect_plus_stats(pos, 110);
}

void move_effect_echo_chamber(int pos, int) {
  const icon* ico = ves::get_icon(0, pos);
  int x = 0, y = 0;
  if (k::place_of(ico, x, y)) {
    // yess puts its echo 24 pixels left and 16 below, so the first lands on the portrait itself
    // and the others 16 pixels to either side and 4 higher.
    yess(x + 24, y - 16, ico->_sprite);
    yess(x + 8, y - 20, ico->_sprite);
    yess(x + 40, y - 20, ico->_sprite);
  }
  epq::sleep(120);
}

void move_effect_mimic(int, int) { travel_between_slots("effects/+.bmp", "effects/++.bmp", dot); }

void move_effect_life_drain(int, int) { travel_between_slots("effects/bubble.bmp", nullptr, {0, 8, 8, 8}); }

void move_effect_swirl(int, int) {
  int x = 0, y = 0;
  // Slot 1 is used whatever slot the move is called with. Four turns of four images at 5 frames
  // last 80 frames, and the move queues no wait for them.
  if (!k::place_of(ves::peek_icon(1), x, y)) return;
  video_effect* e = make_video_effect("effects/twirl_0.bmp", 0, black, {0, 0, 24, 24}, {x, y, 24, 24}, 0);
  for (int turn = 0; turn < 4; ++turn)
    for (const char* image : twirls) {
      k::load(e, image);
      k::sleep(e, 5);
    }
  epq::add_video_effect(e);
}

void add_brain_moves() {
  const move_row rows[] = {
      {21, move_effect_brain_freeze}, {22, move_effect_naptime},  {23, move_effect_focus_filter},
      {24, move_effect_trigometry},   {25, move_effect_safe_space}, {26, move_effect_mood_swing},
      {27, move_effect_umbrella},     {28, move_effect_echo_chamber}, {29, move_effect_mimic},
      {30, move_effect_life_drain},   {31, move_effect_swirl},
  };
  add_move_rows(rows, static_cast<int>(std::size(rows)));
}
