/*
 * Turns each animal move id into a short show on the event queue, through the table that
 * add_animal_moves fills. A move looks up the place of the icon in slot pos, builds video effects
 * as lists of pictures, places and sleeps, and hands them to the queue, where they run side by
 * side. Moves that strike wait for those effects before they call ves::hit2. When no place is
 * found the drawing is skipped while queued waits and endings still run, except in growl, which
 * returns at once.
 */
#include "animation/match_action_animation_animal.h"

#include <algorithm>
#include <iterator>

#include "animation/match_effect.h"
#include "animation/match_effects.h"
#include "animation/move_kit.h"
#include "game/draw/icon.h"
#include "game/draw/patterns.h"
#include "game/draw/sprite.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"
#include "game/match/move_dispatch.h"
#include "norvane/core/nvl_math.h"
#include "norvane/core/nvn_color_id.h"

namespace {

using k = move_kit;

constexpr unsigned short jaw_colors[4] = {NVN_COLOR_BLACK, NVN_EFFECT_GRAY_1, NVN_EFFECT_GRAY_2, NVN_COLOR_WHITE};
constexpr unsigned short screech[4] = {NVN_EFFECT_GRAY_2, NVN_COLOR_BLACK, NVN_COLOR_BLACK, NVN_COLOR_BLACK};
constexpr unsigned short grey[4] = {NVN_EFFECT_GRAY_1, NVN_EFFECT_GRAY_2, NVN_COLOR_BLACK, NVN_COLOR_BLACK};
constexpr unsigned short mark[4] = {NVN_EFFECT_GRAY_1, NVN_COLOR_WHITE, NVN_COLOR_BLACK, NVN_COLOR_BLACK};
constexpr unsigned short note_sets[4][2] = {{NVN_EFFECT_RED_1, NVN_EFFECT_RED_2},
                                            {NVN_EFFECT_GREEN_1, NVN_EFFECT_GREEN_2},
                                            {NVN_EFFECT_BLUE_1, NVN_EFFECT_BLUE_2},
                                            {NVN_EFFECT_YELLOW_1, NVN_EFFECT_YELLOW_2}};
// The third frame is 16 pixels wide and the others 8, which is why chirp centres each note by half
// its width.
const __nvn_rect<int> note_frames[4] = {{0, 0, 8, 16}, {8, 0, 8, 16}, {16, 0, 16, 16}, {0, 0, 8, 16}};
// Ordered in steps of 45 degrees, so index q is the needle turned by q * 45.
constexpr const char* needles[8] = {"effects/needle_0.bmp",   "effects/needle_45.bmp",  "effects/needle_90.bmp",
                                    "effects/needle_135.bmp", "effects/needle_180.bmp", "effects/needle_225.bmp",
                                    "effects/needle_270.bmp", "effects/needle_315.bmp"};
constexpr unsigned short stat_color = 915;
constexpr int portrait_size = 56;

// Takes the icon's base rectangle, after making sure it has a sprite. On false x and y keep their
// old values, so callers must test the result before drawing.
bool base_of(const icon* ico, int& x, int& y) {
  if (!ico || !ico->_sprite) return false;
  x = ico->_base_rect._x;
  y = ico->_base_rect._y;
  return true;
}

// The wait comes first, so the hit starts only when the drawn effects have run out.
void flash_ending(int pos) {
  epq::wait_for_video_effects();
  ves::hit2(pos);
}

// An empty r hides the picture for those frames, as growl does between its flashes.
void step_to(video_effect* e, __nvn_rect<int> r, int frames) {
  k::dst(e, r);
  k::sleep(e, frames);
}

// The portrait bobbed by wobble(i) on one axis, twice over 32 frames, then reset. The place is added
// before the cut to whole pixels.
void wobble_portrait(int pos, bool sideways) {
  int x = 0, y = 0;
  const bool placed = k::place_of(ves::get_icon(0, pos), x, y);
  for (int i = 0; i < 32; ++i) {
    // i / 8.0 runs from 0 to 3.875, 2 to a bob; taking off 0.5 centres the swing on the portrait's
    // place.
    const float w = 8 * (nvl::math::linear_sine(static_cast<float>(i / 8.0)) - 0.5f);
    const int bx = sideways ? static_cast<int>(static_cast<float>(x) + w) : x;
    const int by = sideways ? y : static_cast<int>(static_cast<float>(y) + w);
    if (placed) epq::icon_dst_rect(pos, bx, by, portrait_size, portrait_size);
    epq::sleep(1);
  }
  epq::icon_reset(pos);
}

// One growth step of a claw mark: lower picks the second effect, and the piece src is drawn at
// (dx, dy) from the mark's corner.
struct stroke {
  bool lower;
  __nvn_rect<int> src;
  int dx, dy;
};

// Two strokes of a claw mark, a picture every 3 frames.
void scratch(const char* image, const stroke (&steps)[5], int x, int y, int rest) {
  video_effect* a = make_video_effect(image, 0, grey, {0, 0, 16, 16}, {}, 0);
  video_effect* b = make_video_effect(image, 0, grey, {0, 0, 16, 16}, {}, 0);
  for (const stroke& s : steps) {
    video_effect* e = s.lower ? b : a;
    k::src(e, s.src);
    k::dst(e, {x + s.dx, y + s.dy, s.src._w, s.src._h});
    // Both effects sleep in every step, also the one that does not change, or the two strokes
    // would fall out of time.
    k::sleep(a, 3);
    k::sleep(b, 3);
  }
  k::sleep(a, rest);
  k::sleep(b, rest);
  epq::add_video_effect(a);
  epq::add_video_effect(b);
}

}  // namespace

void scratch_l(int x, int y, int rest) {
  // Each piece lands where it sits in the image, (dx, dy) matching src: the upper row grows
  // leftwards from x 16, then the lower row grows rightwards from 0.
  const stroke steps[5] = {{false, {16, 0, 8, 8}, 16, 0},
                           {false, {8, 0, 16, 8}, 8, 0},
                           {false, {0, 0, 24, 8}, 0, 0},
                           {true, {0, 8, 8, 8}, 0, 8},
                           {true, {0, 8, 16, 8}, 0, 8}};
  scratch("effects/scratch_l.bmp", steps, x, y, rest);
}

void scratch_r(int x, int y, int rest) {
  // Here the upper row grows rightwards from x 8, then the lower one leftwards from x 16.
  const stroke steps[5] = {{false, {8, 0, 8, 8}, 8, 0},
                           {false, {8, 0, 16, 8}, 8, 0},
                           {true, {16, 8, 8, 8}, 16, 8},
                           {true, {8, 8, 16, 8}, 8, 8},
                           {true, {0, 8, 24, 8}, 0, 8}};
  scratch("effects/scratch_r.bmp", steps, x, y, rest);
}

// Two screeches flash beside the portrait four times; nothing waits for them.
void move_effect_growl(int pos, int) {
  int x = 0, y = 0;
  if (!k::place_of(ves::get_icon(0, pos), x, y)) return;
  video_effect* left = make_video_effect("effects/screech_l.bmp", 0, screech, {0, 0, 24, 48}, {}, 0);
  video_effect* right = make_video_effect("effects/screech_r.bmp", 0, screech, {0, 0, 24, 48}, {}, 0);
  for (int n = 0; n < 4; ++n) {
    // The screeches are 24 wide, so at x - 8 and x + 40 they jut 8 pixels past each side of a
    // 56-pixel portrait.
    step_to(left, {x - 8, y, 24, 48}, 4);
    step_to(right, {x + 40, y, 24, 48}, 4);
    step_to(left, {}, 4);
    step_to(right, {}, 4);
  }
  epq::add_video_effect(left);
  epq::add_video_effect(right);
}

// Four notes bob across the portrait, 16 frames apart; nothing waits for them.
void move_effect_chirp(int pos, int) {
  int bx = 0, by = 0;
  const bool placed = base_of(ves::get_icon(0, pos), bx, by);
  for (int n = 0; n < 4; ++n) {
    if (placed) {
      const unsigned short colors[4] = {note_sets[n][0], note_sets[n][1], note_sets[n][1], NVN_EFFECT_GRAY_2};
      const __nvn_rect<int> f = note_frames[n];
      video_effect* e = make_video_effect("effects/note.bmp", 0, colors, f, {}, 0);
      // Each note lives 48 frames against gaps of 16, so up to three are on view, and the last
      // plays on for 32 frames after the final gap.
      for (int j = 0; j < 48; ++j)
        step_to(e,
                {bx + j - f._w / 2,
                 static_cast<int>(4 * nvl::math::linear_sine(static_cast<float>(j / 12.0 + 0.5)) + static_cast<float>(by)),
                 f._w, f._h},
                1);
      epq::add_video_effect(e);
    }
    epq::sleep(16);
  }
}

void move_effect_splash(int pos, int) { wobble_portrait(pos, false); }

void move_effect_tail_whip(int pos, int) { wobble_portrait(pos, true); }

void move_effect_furwrap(int pos, int) {
  int bx = 0, by = 0;
  if (base_of(ves::get_icon(0, pos), bx, by)) {
    video_effect* e =
        make_video_effect("effects/sphere_full.bmp", 0, grey, {0, 0, 24, 24}, {bx + 16, by + 12, 24, 24}, 0);
    for (int i = 0; i < 5; ++i) {
      // Cell 0 shows first and each sleep is followed by the next cell, so the last, at x 120,
      // comes up after 25 frames and stays for the 40 below.
      k::sleep(e, 5);
      k::src(e, {24 * i + 24, 0, 24, 24});
    }
    k::sleep(e, 40);
    epq::add_video_effect(e);
  }
  epq::wait_for_video_effects();
  status_effect_plus_stats(pos, stat_color);
}

// The jaws open 20 pixels apart, meet over 8 frames' steps and open again.
void move_effect_bite(int pos, int) {
  int x = 0, y = 0;
  if (k::place_of(ves::get_icon(0, pos), x, y)) {
    const int cx = x + 8, cy = y + 8;
    video_effect* upper = make_video_effect("effects/bite.bmp", 0, jaw_colors, {0, 0, 40, 8}, {}, 1);
    video_effect* lower = make_video_effect("effects/bite.bmp", 0, jaw_colors, {0, 8, 40, 8}, {}, 0);
    for (int i = 0; i <= 30; i += 2) {
      // The lower jaw mirrors the upper: rr starts at -20, is 0 at i = 16, where the jaws touch at
      // cy + 8, and then goes back towards -20.
      const int rr = static_cast<int>(-20 * nvl::math::linear_sine(static_cast<float>(i / 16.0 + 0.5)));
      step_to(upper, {cx, cy + rr, 40, 8}, 1);
      step_to(lower, {cx, cy - rr + 8, 40, 8}, 1);
    }
    epq::add_video_effect(upper);
    epq::add_video_effect(lower);
  }
  flash_ending(pos);
}

void move_effect_scratch(int pos, int) {
  int bx = 0, by = 0;
  const bool placed = base_of(ves::get_icon(0, pos), bx, by);
  if (placed) scratch_l(bx + 8, by + 16, 4);
  // The second mark starts 8 frames in, while the first is still being drawn; the gap is queued
  // with or without a place.
  epq::sleep(8);
  if (placed) scratch_r(bx + 24, by + 20, 4);
  flash_ending(pos);
}

void move_effect_peck(int pos, int) {
  int x = 0, y = 0;
  if (k::place_of(ves::get_icon(0, pos), x, y)) {
    video_effect* e = make_video_effect("effects/hit2.bmp", 0, mark, {0, 0, 16, 16}, {x + 20, y + 12, 16, 16}, 0);
    k::sleep(e, 20);
    epq::add_video_effect(e);
  }
  flash_ending(pos);
}

// Eight quills, 3 frames apart, fly in at the portrait from all sides.
void move_effect_quillburst(int pos, int) {
  int bx = 0, by = 0;
  const bool placed = base_of(ves::get_icon(0, pos), bx, by);
  for (int i = 0; i < 8; ++i) {
    epq::sleep(3);
    if (!placed) continue;
    // Starts at the 270-degree needle: i = 0 gives 6 and i = 2 wraps to 0. The same q picks the
    // point on the circle, so image and direction turn together.
    const int q = (i + 6) % 8;
    video_effect* e = make_video_effect(needles[q], 0, jaw_colors, {0, 0, 8, 8}, {0, 0, 16, 8}, 1);
    // Ten one-frame steps bring the radius from 30 down to 12.
    for (int j = 0; j <= 18; j += 2) {
      const __TEMPLATE_O2<int> a = theta_circle(30 - j, 8, q + 10);
      k::load(e, needles[q]);
      k::src(e, {0, 0, 8, 8});
      step_to(e, {a._x + bx + 24, a._y + by + 12, 8, 8}, 1);
    }
    epq::add_video_effect(e);
  }
  flash_ending(pos);
}

// The target is pounced on: it hops about 8 pixels up and to the left, the mark strikes it and the
// picture shakes; then it is put back.
void move_effect_pounce(int pos, int) {
  int x = 0, y = 0;
  const bool placed = k::place_of(ves::get_icon(0, pos), x, y);
  // The hop's starting point; taking it off each later point makes step 0 leave the portrait where
  // it is.
  const __TEMPLATE_O2<int> f = theta_circle(8, 32, 16);
  for (int i = 0; i < 10; ++i) {
    epq::sleep(1);
    const __TEMPLATE_O2<int> a = theta_circle(8, 32, 2 * i + 16);
    if (placed) k::nudge(pos, x + f._x / 2 - a._x / 2, y + a._y - f._y);
  }
  if (placed) {
    video_effect* e = make_video_effect("effects/hit2.bmp", 0, mark, {0, 0, 16, 16}, {x + 18, y + 12, 16, 16}, 0);
    k::sleep(e, 20);
    epq::add_video_effect(e);
  }
  epq::wait_for_video_effects();
  ves::hit2(pos);
  k::shake({0, 2, 0, 1, 0}, 5, true);
  epq::sleep(60);
  epq::icon_reset(pos);
}

// A tongue stretches up from below the portrait, its pieces following the tip 8 pixels apart.
void move_effect_lick(int pos, int) {
  int x = 0, y = 0;
  if (k::place_of(ves::get_icon(0, pos), x, y)) {
    const int ix = x + 20, iy = y + 40;
    video_effect* tip = make_video_effect("effects/lick.bmp", 0, grey, {0, 0, 16, 8}, {}, 1);
    video_effect* base = make_video_effect("effects/lick.bmp", 0, grey, {0, 16, 16, 8}, {}, 0);
    video_effect* body[8];
    for (video_effect*& b : body) b = make_video_effect("effects/lick.bmp", 0, grey, {0, 8, 16, 8}, {}, 0);
    for (int i = 0; i < 32; ++i) {
      k::src(tip, {0, 0, 16, 8});
      step_to(tip, {ix, iy - i - 4, 16, 8}, 2);
      step_to(base, {ix, iy + 4, 16, 8}, 2);
      // Piece n climbs with the tip until it is 8 * n pixels up: at i = 20 the pieces stand 0, 8
      // and 16 pixels up, and the rest 20.
      for (int n = 0; n < 8; ++n) step_to(body[n], {ix, iy - std::min(i, 8 * n), 16, 8}, 2);
    }
    for (video_effect* b : body) {
      ves::fade_in_effect(b);
      epq::add_video_effect(b);
    }
    ves::fade_in_effect(tip);
    ves::fade_in_effect(base);
    epq::add_video_effect(tip);
    epq::add_video_effect(base);
  }
  flash_ending(pos);
}

void add_animal_moves() {
  const move_row rows[] = {
      {200, move_effect_growl}, {201, move_effect_chirp},   {202, move_effect_splash},
      {203, move_effect_tail_whip}, {204, move_effect_furwrap}, {205, move_effect_bite},
      {206, move_effect_scratch}, {207, move_effect_peck},    {208, move_effect_quillburst},
      {209, move_effect_pounce},  {210, move_effect_lick},
  };
  // The count comes from the array itself, so a new row needs no other change here.
  add_move_rows(rows, static_cast<int>(std::size(rows)));
}
