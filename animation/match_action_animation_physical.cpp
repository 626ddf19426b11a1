/*
 * Builds the script of each physical move: a video effect is made frame by frame from image,
 * source cell and place, then put on the event queue together with waits, portrait nudges, colour
 * changes and shakes. place_of supplies the portrait's position, from which the drawing
 * coordinates are derived. When it fails, some moves return at once, while others skip the drawn
 * parts and still queue their waits and shakes. Adding an effect does not hold the queue, so an
 * effect's frames and the queue's waits run side by side and their counts must be kept in step by
 * hand. add_physical_moves ties the functions to their ids.
 */
#include "animation/match_action_animation_physical.h"

#include <iterator>

#include "animation/match_effect.h"
#include "animation/move_kit.h"
#include "game/draw/icon.h"
#include "game/draw/patterns.h"
#include "game/draw/post_processing.h"
#include "game/draw/sprite.h"
#include "game/events/epq.h"
#include "game/match/move_dispatch.h"
#include "norvane/core/nvl_math.h"
#include "norvane/core/nvn_color_id.h"

namespace {

using k = move_kit;

constexpr unsigned short fist[4] = {NVN_COLOR_BLACK, NVN_EFFECT_GRAY_1, NVN_EFFECT_GRAY_2, NVN_COLOR_WHITE};
constexpr unsigned short hit[4] = {NVN_EFFECT_GRAY_1, NVN_COLOR_WHITE, 0, 0};
constexpr unsigned short jab[4] = {NVN_COLOR_BLACK, NVN_EFFECT_GRAY_1, NVN_EFFECT_GRAY_2, NVN_COLOR_BLACK};
constexpr unsigned short gleam_colors[4] = {NVN_EFFECT_GRAY_1, NVN_EFFECT_GRAY_2, NVN_EFFECT_GRAY_2,
                                            NVN_COLOR_WHITE};
constexpr unsigned short bruise_red[4] = {NVN_COLOR_BLACK, NVN_EFFECT_RED_1, NVN_EFFECT_RED_2, NVN_EFFECT_GRAY_2};
constexpr unsigned short ball_colors[4] = {NVN_COLOR_BLACK, NVN_EFFECT_GRAY_1, NVN_EFFECT_GRAY_2,
                                           NVN_COLOR_BLACK};
const __nvn_rect<int> fist_cell = {0, 0, 16, 16};
// Index of the build loop pass in which most of the blows call punch_sound; the cross uses pass 20
// instead, together with its change of image.
constexpr int sound_step = 10;
// The slap's hand cells: the open hand, edge on, then the back of the hand.
const __nvn_rect<int> open_hand = {24, 0, 16, 16}, edge_hand = {16, 0, 8, 16}, back_hand = {0, 0, 16, 16};

// The destination is left empty here, so the caller has to give one, through step_to, before the
// first frame is held.
video_effect* fist_effect(const char* image, const unsigned short* colors) {
  return make_video_effect(image, 0, colors, fist_cell, {}, 0);
}

// Makes one frame of movement. An image or source cell set on the effect just before this call
// belongs to the same frame, so those changes must come first.
void step_to(video_effect* e, int x, int y, int w, int h) {
  k::dst(e, {x, y, w, h});
  k::sleep(e, 1);
}

void squeeze(const icon* ico, int duration, int height) {
  post_processing_animation anim;
  ves::post_processing_squeeze(&anim, ico, duration, height);
  epq::post_proc_animation(anim);
}

// Reads exactly four entries from c, so the pointer must be non-null and lead to a full set of
// four colours.
void set_colors(int slot, const unsigned short* c) { epq::icon_set_colors(slot, c[0], c[1], c[2], c[3]); }

}  // namespace

void move_effect_slap(int pos, int) {
  int x = 0, y = 0;
  if (!k::place_of(ves::get_icon(0, pos), x, y)) return;
  video_effect* hand = make_video_effect("effects/hand_slap.bmp", 0, fist, {}, {}, 0);
  for (int i = 0; i < 32; ++i) {
    const __nvn_rect<int> cell = i < 12 ? open_hand : i < 20 ? edge_hand : back_hand;
    // The edge-on cell is 8 wide and the others 16, so the last phase starts 8 further left to
    // keep the right edge moving smoothly. At i = 19 the hand covers x + 13 to x + 21; at i = 20
    // it covers x + 4 to x + 20. Without the 8 it would jump to the right as it widens.
    const int xx = x + 32 - i - (i < 20 ? 0 : 8);
    if (i == sound_step) k::punch_sound();
    k::src(hand, cell);
    step_to(hand, xx, y + 16, cell._w, cell._h);
  }
  // The spark carries its own delay of 12, the pass at which the hand turns edge on, so it can be
  // queued next to the hand with no wait between them.
  epq::add_video_effect(k::spark_after(hit, x + 12, y + 12, 12, 20));
  epq::add_video_effect(hand);
}

void move_effect_jab(int pos, int) {
  int x = 0, y = 0;
  if (!k::place_of(ves::get_icon(0, pos), x, y)) return;
  video_effect* f = make_video_effect("effects/hand_fist_r.bmp", 0, jab, fist_cell, {x, y + 12, 16, 16}, 1);
  // The fist rests for 8 frames and then moves for 16. Together they make the 24 frames the queue
  // waits below, which brings the spark in as the fist arrives; change these numbers together.
  k::sleep(f, 8);
  for (int i = 0; i < 16; ++i) {
    step_to(f, x + i, y + 12, 16, 16);
    if (i == sound_step) k::punch_sound();
  }
  ves::fade_in_effect(f);
  epq::add_video_effect(f);
  epq::sleep(24);
  epq::add_video_effect(k::spark_for(hit, x + 16, y + 8, 24));
}

void move_effect_hook(int pos, int) {
  int x = 0, y = 0;
  if (!k::place_of(ves::get_icon(0, pos), x, y)) return;
  video_effect* f = fist_effect("effects/hand_fist_45_r.bmp", fist);
  for (int i = 0; i < 32; ++i) {
    if (i >= 21) k::load(f, "effects/hand_fist_r.bmp");
    if (i == sound_step) k::punch_sound();
    // The straight run of i pixels is added to a circular offset, which bends the path. The 32
    // passes match the 32-frame wait before the spark.
    const __TEMPLATE_O2<int> t = theta_circle(16, 64, i + 8);
    step_to(f, x + i + t._x, y + 14 + t._y, 16, 16);
  }
  epq::add_video_effect(f);
  epq::sleep(32);
  epq::add_video_effect(k::spark_after(hit, x + 16, y + 4, 0, 20));
}

void move_effect_uppercut(int pos, int) {
  int x = 0, y = 0;
  if (!k::place_of(ves::get_icon(0, pos), x, y)) return;
  video_effect* f = fist_effect("effects/hand_fist_45_r.bmp", fist);
  for (int i = 0; i < 25; ++i) {
    if (i >= 11) k::load(f, "effects/hand_fist_l_0.bmp");
    // Integer halving gives two passes the same sideways place, while the - i below still lifts
    // the fist one pixel a frame. Passes 10 and 11 both use 9 here and share an x, but pass 11 is
    // one pixel higher.
    const int s = theta_circle(16, 50, i / 2 + 4)._y;
    step_to(f, x - 6 + i / 2 + s, y + 24 + s - i, 16, 16);
  }
  // 25 is the number of frames built for the fist, so the delay has to follow the loop's length.
  epq::add_video_effect(k::spark_after(hit, x + 16, y + 6, 25, 20));
  epq::add_video_effect(f);
}

void move_effect_cross(int pos, int) {
  int x = 0, y = 0;
  if (!k::place_of(ves::get_icon(0, pos), x, y)) return;
  video_effect* f = fist_effect("effects/hand_fist_45_r.bmp", fist);
  for (int i = 0; i < 32; ++i) {
    if (i == 20) {
      k::load(f, "effects/hand_fist_r.bmp");
      k::punch_sound();
    }
    const __TEMPLATE_O2<int> t = theta_circle(8, 64, i + 8);
    step_to(f, x - 8 + i + t._x, y + 16 + t._y, 16, 16);
  }
  epq::add_video_effect(k::spark_after(hit, x + 16, y + 8, 32, 20));
  epq::add_video_effect(f);
}

void move_effect_grapple(int pos, int) {
  int x = 0, y = 0;
  if (!k::place_of(ves::get_icon(0, pos), x, y)) return;
  video_effect* left = make_video_effect("effects/hand_grip_l.bmp", 0, fist, {0, 0, 24, 16}, {}, 0);
  video_effect* right = make_video_effect("effects/hand_grip_r.bmp", 0, fist, {0, 0, 24, 16}, {}, 0);
  const int l = x + 10, r = x + 24, row = y + 16;
  // The hands close in over five frames, with d going 2.5, 2, 1.5, 1 and 0.5: the left one comes
  // from the left and the right one from the right.
  for (int i = 5; i < 10; ++i) {
    const double d = 0.5 * (10 - i);
    step_to(left, static_cast<int>(l - d), row, 24, 16);
    step_to(right, static_cast<int>(r + d), row, 24, 16);
  }
  for (int i = 0; i < 50; ++i) {
    // Both hands take the same shift, so they stay 14 pixels apart and sway as one grip for 50
    // frames.
    const int s = static_cast<int>(4 - 8 * nvl::math::linear_sine(static_cast<float>(i / 10.0)));
    step_to(left, l + s, row, 24, 16);
    step_to(right, r + s, row, 24, 16);
  }
  ves::fade_in_effect(left);
  ves::fade_in_effect(right);
  epq::add_video_effect(left);
  epq::add_video_effect(right);
}

void move_effect_headbutt(int pos, int) {
  int x = 0, y = 0;
  if (k::place_of(ves::get_icon(0, pos), x, y)) epq::add_video_effect(k::spark_after(hit, x + 16, y + 12, 0, 20));
  epq::sleep(20);
  k::shake({0, 2, 0, 1, 0}, 5, true);
}

void move_effect_bounce(int pos, int) {
  int x = 0, y = 0;
  const bool placed = k::place_of(ves::get_icon(0, pos), x, y);
  // nudge takes a position, not an offset. The portrait is moved away so the ball can stand in its
  // place, and this happens even when no place was found; icon_reset at the end undoes it.
  k::nudge(pos, -48, -48);
  if (placed) {
    const int bx = x + 12, by = y + 16;
    video_effect* ball = make_video_effect("effects/cannon_ball.bmp", 0, ball_colors, {0, 0, 32, 32},
                                           {bx, by, 32, 32}, 0);
    k::sleep(ball, 10);
    k::load(ball, "effects/cannon_ball_squeeze.bmp");
    k::dst(ball, {bx, by + 3, 32, 32});
    k::sleep(ball, 12);
    k::load(ball, "effects/cannon_ball.bmp");
    k::dst(ball, {bx, by, 32, 32});
    k::sleep(ball, 4);
    k::load(ball, "effects/cannon_ball_bounce.bmp");
    // Step i is 16 * i pixels above the start and is held for i frames, so the ball slows as it
    // climbs: step 1 lasts 1 frame, step 15 lasts 15. This outlasts the 60-frame wait below, so
    // the portrait returns while the ball's effect is still running.
    for (int i = 0; i < 16; ++i) {
      k::dst(ball, {bx, by - 16 * i, 32, 32});
      k::sleep(ball, i);
    }
    epq::add_video_effect(ball);
  }
  epq::sleep(60);
  epq::icon_reset(pos);
}

// The target is pushed up and to the right, slower each frame, and held while the spark shows.
void move_effect_shove(int pos, int) {
  int x = 0, y = 0;
  const bool placed = k::place_of(ves::get_icon(0, pos), x, y);
  // Kept as floats so that steps smaller than a pixel add up; only the values handed to nudge are
  // cut to whole pixels.
  float px = static_cast<float>(x), py = static_cast<float>(y), v = 2.0f;
  for (int j = 0; j < 30; ++j) {
    // Passes 0 to 18 have moved the target about 11 pixels each way, since 2 shrinks by a factor
    // of 0.825 each time. From here it stands still, and passes 19 to 29 plus the 9 frames after
    // the loop make the spark's 20.
    if (j == 19) {
      if (placed) epq::add_video_effect(k::spark_for(hit, static_cast<int>(px) + 16, static_cast<int>(py) + 16, 20));
      v = 0;
    } else {
      py -= v;
      px += v;
      v = static_cast<float>(0.825 * v);
    }
    if (placed) k::nudge(pos, static_cast<int>(px), static_cast<int>(py));
    epq::sleep(1);
  }
  epq::sleep(9);
  if (placed) k::nudge(pos, x, y);
  epq::icon_reset(pos);
  k::shake({2, 0, 1, 0, 0, 0}, 5, true);
}

void move_effect_slam_dunk(int pos, int) {
  int x = 0, y = 0;
  if (!k::place_of(ves::get_icon(0, pos), x, y)) return;
  video_effect* hand = fist_effect("effects/hand_slap.bmp", fist);
  for (int i = 0; i < 32; ++i) {
    // An image is loaded before the first frame is held, so the slap image given at creation is
    // replaced before the hand moves.
    k::load(hand, i < 10   ? "effects/hand_fist_r_315.bmp"
                  : i < 16 ? "effects/hand_fist_u.bmp"
                  : i < 24 ? "effects/hand_fist_45_l.bmp"
                           : "effects/hand_fist_l.bmp");
    if (i == sound_step) k::punch_sound();
    const __TEMPLATE_O2<int> t = theta_circle(16, 64, i + 32);
    step_to(hand, x + i / 2 - t._x + 20, y + i / 2 + t._y / 2 - 16, 16, 16);
  }
  epq::add_video_effect(hand);
  epq::sleep(32);
  epq::add_video_effect(k::spark_after(hit, x + 16, y + 4, 0, 20));
}

// The ball rises and falls back on the portrait, which squeezes under it; then the picture shakes.
void move_effect_heavy_hitter(int pos, int) {
  const icon* ico = ves::get_icon(0, pos);
  int x = 0, y = 0;
  if (k::place_of(ico, x, y)) {
    video_effect* ball = make_video_effect("effects/cannon_ball.bmp", 0, fist, {0, 0, 32, 32}, {0, 0, 32, 32}, 0);
    for (int i = 0; i < 40; ++i) {
      if (i == sound_step) k::punch_sound();
      step_to(ball, x + 12, y + 8 + theta_circle(48, 80, i + 40)._y, 32, 32);
    }
    epq::add_video_effect(k::spark_after(hit, x + 16, y + 12, 40, 20));
    epq::add_video_effect(ball);
  }
  // The ball has 40 frames, so the 10-frame squeeze starts 4 frames before its end. The shake
  // follows at frame 44, still within the squeeze.
  epq::sleep(36);
  if (ico && ico->_sprite) squeeze(ico, 10, -10);
  epq::sleep(8);
  k::shake({4, 0, 2, 0, 0}, 5, true);
}

void move_effect_full_on_attack(int pos, int range) {
  // The result is not needed; the call gives this move its own opening wait. The chosen blow looks
  // the icon up again and so adds its wait after this one.
  ves::get_icon(0, pos);
  switch (nvl::math::rand_range(0, 2)) {
    case 1:
      move_effect_uppercut(pos, range);
      break;
    case 2:
      move_effect_cross(pos, range);
      break;
    default:
      move_effect_hook(pos, range);
  }
}

void move_effect_body_blow(int pos, int) {
  int x = 0, y = 0;
  if (k::place_of(ves::get_icon(0, pos), x, y)) epq::add_video_effect(k::spark_after(hit, x + 16, y + 12, 0, 20));
  epq::sleep(20);
  k::shake({0, 0, 0, 4, 0, 2, 0, 1, 0}, 10, false);
}

// The target flushes red and back to its own colours as the picture shakes.
void move_effect_bruise(int pos, int) {
  const icon* ico = ves::get_icon(0, pos);
  int x = 0, y = 0;
  const bool placed = k::place_of(ico, x, y);
  if (placed) {
    video_effect* spark = make_video_effect("effects/hit3.bmp", 0, hit, {}, {}, 0);
    k::sleep(spark, 0);
    k::dst(spark, {x + 16, y + 12, 24, 24});
    k::src(spark, {32, 0, 24, 24});
    k::sleep(spark, 20);
    epq::add_video_effect(spark);
  }
  epq::sleep(20);
  // Null when there is no place, which is harmless only because the set_colors call below is
  // guarded by the same flag.
  const unsigned short* own = placed ? ico->_sprite->_root_colors : nullptr;
  // Each step lasts 10 frames, 50 in all. The last one has to pair the target's own colours with
  // shift 0, or the flush or the displacement would remain after the move.
  const struct {
    const unsigned short* colors;
    int shift;
  } steps[] = {{bruise_red, 0}, {own, 2}, {bruise_red, 0}, {own, 1}, {own, 0}};
  for (const auto& s : steps) {
    if (placed) set_colors(pos, s.colors);
    k::shake_frame(s.shift);
    epq::sleep(10);
  }
}

void move_effect_backhand(int pos, int) {
  int x = 0, y = 0;
  if (!k::place_of(ves::get_icon(0, pos), x, y)) return;
  video_effect* hand = make_video_effect("effects/hand_slap.bmp", 0, fist, fist_cell, {}, 1);
  for (int i = 0; i < 32; ++i) {
    const __nvn_rect<int> cell = i < 12 ? back_hand : i < 21 ? edge_hand : open_hand;
    if (i == sound_step) k::punch_sound();
    k::src(hand, cell);
    // The 8 taken off in the first phase keeps the right edge steady as the cell narrows: it is at
    // x + 27 when i = 11 and at x + 28 when i = 12. When the cell widens again at i = 21 the left
    // edge simply goes on by one pixel, so no correction is needed.
    step_to(hand, x + 8 + i - (i < 12 ? 8 : 0), y + 16, cell._w, cell._h);
  }
  epq::add_video_effect(hand);
  // Two waits of 12 put the shake 24 frames after the hand starts, while its 32 frames are still
  // running.
  epq::sleep(12);
  epq::add_video_effect(k::spark_after(hit, x + 16, y + 12, 0, 20));
  epq::sleep(12);
  k::shake({0, 2, 0, 1, 0}, 10, false);
}

void move_effect_flex(int pos, int) {
  const icon* ico = ves::get_icon(0, pos);
  int x = 0, y = 0;
  const bool placed = k::place_of(ico, x, y);
  if (placed) squeeze(ico, 20, 4);
  epq::sleep(20);
  // The check comes after the wait, so a missing portrait still costs the move its 20 frames.
  if (!placed) return;
  video_effect* g = make_video_effect("effects/gleam.bmp", 0, gleam_colors, {0, 0, 32, 32}, {x + 8, y + 8, 32, 32}, 0);
  k::gleam(g, x + 16, y);
  epq::add_video_effect(g);
}

// The target steps aside and back twice, ending at its place.
void move_effect_footwork(int pos, int) {
  int x = 0, y = 0;
  const bool placed = k::place_of(ves::get_icon(0, pos), x, y);
  for (int dx : {4, 0, 4, 0}) {
    if (placed) k::nudge(pos, x + dx, y);
    epq::sleep(10);
  }
}

void move_effect_protective_pose(int pos, int) {
  int x = 0, y = 0;
  if (!k::place_of(ves::get_icon(0, pos), x, y)) return;
  video_effect* b = make_video_effect("effects/buckler.bmp", 0, fist, {0, 0, 24, 24}, {x + 16, y + 16, 24, 24}, 0);
  // A single held frame of 120; the queue goes on without waiting for it.
  k::sleep(b, 120);
  epq::add_video_effect(b);
}

void move_effect_brace(int pos, int) {
  int x = 0, y = 0;
  const bool placed = k::place_of(ves::get_icon(0, pos), x, y);
  // The first two steps share a place, so the target stands 4 pixels to the right for 40 frames,
  // then is back home for 10. Ending on 0 is what makes a reset unnecessary.
  const struct {
    int dx, frames;
  } steps[] = {{4, 20}, {4, 20}, {0, 10}};
  for (const auto& s : steps) {
    if (placed) k::nudge(pos, x + s.dx, y);
    epq::sleep(s.frames);
  }
}

// The target slides up and right along an arc of radius 8 from its place, then is reset.
void move_effect_cornerman(int pos, int) {
  int x = 0, y = 0;
  const bool placed = k::place_of(ves::get_icon(0, pos), x, y);
  // The arc's starting point, subtracted from each later point. Pass 0 also uses 16, so its offset
  // is zero and the slide begins exactly at the portrait's place instead of jumping onto the
  // circle.
  const __TEMPLATE_O2<int> f = theta_circle(8, 32, 16);
  for (int i = 0; i < 6; ++i) {
    const __TEMPLATE_O2<int> t = theta_circle(8, 32, 2 * i + 16);
    if (placed) k::nudge(pos, x + t._x - f._x, y + t._y - f._y);
    epq::sleep(1);
  }
  // The target stays at the arc's last point, reached with 26, for these 60 frames until the
  // reset.
  epq::sleep(60);
  epq::icon_reset(pos);
}

void add_physical_moves() {
  const move_row rows[] = {
      {1, move_effect_slap},          {2, move_effect_jab},           {3, move_effect_hook},
      {4, move_effect_uppercut},      {5, move_effect_cross},         {6, move_effect_grapple},
      {7, move_effect_headbutt},      {8, move_effect_bounce},        {9, move_effect_shove},
      {10, move_effect_slam_dunk},    {11, move_effect_heavy_hitter}, {12, move_effect_full_on_attack},
      {13, move_effect_body_blow},    {14, move_effect_bruise},       {15, move_effect_backhand},
      {16, move_effect_flex},         {17, move_effect_footwork},     {18, move_effect_protective_pose},
      {19, move_effect_brace},        {20, move_effect_cornerman},
  };
  // The count is taken from the array, so a row can be added or removed without changing this
  // call.
  add_move_rows(rows, static_cast<int>(std::size(rows)));
}
