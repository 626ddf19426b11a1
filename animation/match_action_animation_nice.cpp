/*
 * Builds the animations for move ids 32 to 65 and registers them in one table at the end. A
 * typical script copies the portrait's place into a spot, fills video effects with timed events
 * (source, destination, colour swap, sleep), and hands them to epq between calls that sleep, shift
 * the picture or change a portrait. An effect runs on its own event list while epq::sleep spaces
 * out the script, so the two sets of frame counts have to be kept in step by hand. Effects belong
 * to the script until they are queued or deleted. Scripts that end in a stat or struck effect call
 * it last, many of them after waiting for the queued effects.
 */
#include "animation/match_action_animation_nice.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "animation/match_effect.h"
#include "animation/match_effects.h"
#include "animation/move_script.h"
#include "animation/scene_kit.h"
#include "game/draw/icon.h"
#include "game/draw/patterns.h"
#include "game/draw/post_processing.h"
#include "game/draw/sprite.h"
#include "game/draw/video_effect.h"
#include "game/events/core_controller.h"
#include "game/events/epq.h"
#include "game/events/video_effect_controller.h"
#include "game/match/move_dispatch.h"
#include "norvane/core/nvl_math.h"
#include "norvane/core/nvn_color_id.h"

namespace {

constexpr unsigned short K = NVN_COLOR_BLACK, CK = NVN_COLOR_CHROMA_KEY;
constexpr unsigned short B1 = NVN_EFFECT_BLUE_1, B2 = NVN_EFFECT_BLUE_2, G1 = NVN_EFFECT_GRAY_1,
                         G2 = NVN_EFFECT_GRAY_2, R1 = NVN_EFFECT_RED_1, R2 = NVN_EFFECT_RED_2,
                         Y1 = NVN_EFFECT_YELLOW_1, Y2 = NVN_EFFECT_YELLOW_2, N1 = NVN_EFFECT_GREEN_1,
                         N2 = NVN_EFFECT_GREEN_2;
using colors = unsigned short[4];

constexpr SDL_Rect whole_picture = {0, 0, 160, 144};
constexpr int portrait_size = 56;
constexpr int picture_rows = 144;
constexpr unsigned short stat_blue = 904, stat_green = 915, stat_red = 110;

// The place of a portrait as the script reads it when it is built: its top-left and its resting
// place. A missing portrait has none.
struct spot {
  // While placed is false the four numbers stay 0, so sums such as p.x + 16 still compute but mean
  // nothing. Effects built from them must go through queue_if or sit behind a test of placed.
  bool placed = false;
  int x = 0, y = 0, bx = 0, by = 0;
};
// Copies the numbers once, so a script keeps working from the place the portrait had when the
// script was built, even after it queues moves of that same portrait.
spot place_of(const icon* ico) {
  if (!ico || !ico->_sprite) return {};
  return {true, ico->_sprite->_dst_rect._x, ico->_sprite->_dst_rect._y, ico->_base_rect._x, ico->_base_rect._y};
}
// The portrait in a slot, read without the opening wait.
const icon* portrait_in(int slot) { return core_controller ? core_controller->_icon_controller.at(slot) : nullptr; }

// The caller owns the result and must finish with exactly one of epq::add_video_effect, queue_if
// or delete_video_effect. An effect given empty rectangles shows nothing until an event sets them.
video_effect* effect(const char* path, const colors& c, __nvn_rect<int> src, __nvn_rect<int> dst, int z = 0) {
  return make_video_effect(path, 0, c, src, dst, z);
}
void push(video_effect* e, VEE type, __nvn_rect<int> r) { e->push_back(vfx_event(type, r)); }
void sleep(video_effect* e, int frames) { e->push_back(vfx_event(VEE_SLEEP, frames)); }
void swap(video_effect* e, int level) { e->push_back(vfx_event(VEE_COLOR_SWAP, level)); }
// An empty destination hides the picture without ending the effect, so later events in its list
// still run at their times.
void hide(video_effect* e) { push(e, VEE_DST_RECT, {}); }
// An image part shown at a place: the source, the destination, then the wait.
void cell(video_effect* e, __nvn_rect<int> src, __nvn_rect<int> dst, int frames) {
  // With frames at 0 this changes the picture without adding time. The pillar relies on that and
  // adds its time separately through tick.
  push(e, VEE_SRC_RECT, src);
  add_step(e, dst, frames);
}

post_processing_effect shifted(int o) { return post_processing_effect(whole_picture, {o, 0, 160, 144}, false); }
void shift_by(int o) { epq::post_processing_frame(shifted(o)); }
// A shift of 0 draws the picture onto itself. Scripts that shake or wave the screen finish with it
// so that no offset stays applied.
void identity() { shift_by(0); }

// A steady count of frames, cut at the toolkit's longest path.
int steps(long long n) { return static_cast<int>(std::clamp<long long>(n, 0, ves::max_steps)); }

// Shifts of 2 and 1 with the identity between, each held `frames`; the identity left applied.
void small_shake(int frames) {
  // Four waits in all, so the caller is held for 4 * frames: small_shake(10) takes 40 frames.
  identity();
  epq::sleep(frames);
  shift_by(2);
  epq::sleep(frames);
  identity();
  epq::sleep(frames);
  shift_by(1);
  epq::sleep(frames);
  identity();
}

// The lines of bounce_ico round a resting place.
void lens(int bx, int by);

// --- The laser pillar ----------------------------------------------------------------------------

constexpr int pillar_effects = 16, first_row = 5, muzzle = 3, pillar_tip = 4;
constexpr int pillar_rate = 7, pillar_flash_swap = 11, flash_steps = 8, shakes = 9;

// Sixteen effects that act as one picture. They share no clock, so the rule is that time passes
// only through tick, which adds the same sleep to every list. A sleep added to a single slot would
// put that slot behind the others for the rest of the animation.
struct pillar {
  video_effect* l[pillar_effects];

  pillar() {
    const colors c = {K, B1, B2, G2};
    // The top pieces get depth 2, the tip 0 and the rows 1. Both rectangles start empty, so a slot
    // stays unseen until its first cell.
    for (int i = 0; i < pillar_effects; ++i)
      l[i] = effect("effects/laser_column.bmp", c, {}, {}, i < muzzle ? 2 : i < first_row ? 0 : 1);
  }
  void tick(int frames) {
    for (video_effect* e : l) sleep(e, frames);
  }
  // The rows and the tip change colour together.
  void swap_glow(int level) {
    for (int i = first_row; i < pillar_effects; ++i) swap(l[i], level);
    swap(l[pillar_tip], level);
  }
};

// Needs rows between 0 and 11, since last is used to index the slots. Row r sits at y = 8 * r -
// 32, so slot 5 starts at y 8, right under the top pieces at y 0; with 8 rows the last slot is 12,
// at y 64.
void queue_pillar(int beam_x, int rows) {
  pillar p;
  const int last = first_row + rows;
  cell(p.l[0], {8, 0, 8, 8}, {beam_x + 8, 0, 8, 8}, 0);
  p.tick(pillar_rate);
  cell(p.l[0], {0, 0, 16, 8}, {beam_x, 0, 16, 8}, 0);
  p.tick(pillar_rate);
  // The strip under the top edge opens from the left, 8 pixels wider each beat, and reaches the
  // full 32 after four beats.
  for (int w = 8; w <= 32; w += 8) {
    cell(p.l[1], {32, 0, w, 8}, {beam_x, 8, w, 8}, 0);
    p.tick(pillar_rate);
  }
  cell(p.l[2], {24, 0, 8, 8}, {beam_x + 24, 0, 8, 8}, 0);
  p.tick(pillar_rate);
  cell(p.l[2], {16, 0, 16, 8}, {beam_x + 16, 0, 16, 8}, 0);
  p.tick(pillar_rate);
  p.tick(2 * pillar_rate);
  // A thin column, 16 wide, grows down one row per beat, and the tip moves along with the newest
  // row.
  for (int r = first_row; r < last; ++r) {
    cell(p.l[r], {64, 0, 16, 8}, {beam_x + 8, 8 * r - 32, 16, 8}, 0);
    cell(p.l[pillar_tip], {80, 0, 16, 8}, {beam_x + 8, 8 * r - 32, 16, 8}, 0);
    p.tick(pillar_rate);
  }
  // No tick inside this loop, so all rows widen to 32 at the same moment. The tip is rewritten on
  // each pass and only the last place counts: with 8 rows it ends at 8 * 12 - 24 = 72, just below
  // the last row at 64.
  for (int r = first_row; r < last; ++r) {
    cell(p.l[r], {96, 0, 32, 8}, {beam_x, 8 * r - 32, 32, 8}, 0);
    cell(p.l[pillar_tip], {128, 0, 32, 8}, {beam_x, 8 * r - 24, 32, 8}, 0);
  }
  for (int i = 0; i < flash_steps; ++i) {
    p.swap_glow(i % 2 ? pillar_flash_swap : 0);
    p.tick(pillar_rate);
  }
  p.swap_glow(0);
  hide(p.l[0]);
  hide(p.l[2]);
  p.tick(pillar_rate);
  hide(p.l[1]);
  // The rows vanish from the top down, one per beat, while the glow keeps alternating with the
  // parity of the row's slot.
  for (int r = first_row; r < last; ++r) {
    p.swap_glow(r % 2 ? pillar_flash_swap : 0);
    hide(p.l[r]);
    p.tick(pillar_rate);
  }
  // Ownership of all sixteen passes to epq here, so the struct has no destructor and must not be
  // used again afterwards.
  for (video_effect* e : p.l) epq::add_video_effect(e);
}

// The picture pushed 4 pixels left and back, the columns pushed out coming in on the right.
post_processing_effect pillar_shake(int o) {
  post_processing_effect f(whole_picture, {o, 0, 160, 144}, false);
  f.add({0, 0, 160, 96}, {o, 0, 160, 96});
  return f;
}

// --- Shared pieces ---------------------------------------------------------------------------------

// One step of a gleam: the image part, where it stands from the gleam's corner, and for how long; a
// zero-sized part hides the gleam.
struct gleam_step {
  __nvn_rect<int> src;
  int ox, oy, frames;
};
// These offsets centre a part in the 32-pixel square of the largest gleam: (32 - 8) / 2 = 12 for
// the 8-pixel parts and (32 - 16) / 2 = 8 for the 16-pixel ones.
constexpr int gleam_small = 12, gleam_mid = 8;
// A negative delay shows the first part at once. Zero or more starts the gleam blank and waits
// that many frames inside the effect, so the script itself does not have to sleep.
void queue_gleam(const colors& c, int x, int y, const gleam_step* steps_, int count, int delay) {
  video_effect* e = effect("effects/gleam.bmp", c, {0, 0, 8, 8}, {x, y, 8, 8});
  if (delay >= 0) {
    // The sprite is cleared directly, not through an event, because the rectangles it was created
    // with would otherwise show during the delay.
    e->_sprite._src_rect = e->_sprite._dst_rect = {};
    sleep(e, delay);
  }
  for (int i = 0; i < count; ++i) {
    const gleam_step& s = steps_[i];
    if (s.src._w == 0) {
      hide(e);
      sleep(e, s.frames);
      continue;
    }
    cell(e, s.src, {x + s.ox, y + s.oy, s.src._w, s.src._h}, s.frames);
  }
  epq::add_video_effect(e);
}

// Cells of a 24 x 24 picture in turn, 8 frames each, the last held 80.
void cell_steps(video_effect* e) {
  // The first cell comes from the source rectangle the effect was created with, so the loop starts
  // at 1. Five waits of 8 and the hold of 80 make 120 frames.
  for (int k = 1; k <= 5; ++k) {
    sleep(e, 8);
    push(e, VEE_SRC_RECT, {24 * k, 0, 24, 24});
  }
  sleep(e, 80);
}

// Dark to bright in five steps of 3 frames, then 60 frames as it is (ids 42 and 44).
void brighten_in(video_effect* e) {
  // Levels 6 down to 2 take 15 frames; with the hold the effect lasts 75.
  for (int level = 6; level >= 2; --level) {
    swap(e, level);
    sleep(e, 3);
  }
  swap(e, 0);
  sleep(e, 60);
}

// Only what a script places from a portrait: shown for a portrait, released for a missing one.
void queue_if(video_effect* e, bool placed) {
  // Either way the effect has left the caller's hands and must not be touched afterwards. This
  // lets a script build its effect without a test and decide here, since a built effect that is
  // neither queued nor deleted would leak.
  if (placed)
    epq::add_video_effect(e);
  else
    delete_video_effect(e);
}

// --- id 45 -----------------------------------------------------------------------------------------

constexpr unsigned short chroma_table[16] = {847, 902, 803, 693, 704, 594, 473, 352,
                                             352, 355, 356, 346, 348, 85,  53,  21};
// Each colour c of the walk is split with ramp: one part is c rounded down to a multiple of 121,
// the other is c itself. For 902 that gives 847 and 902.
constexpr int chroma_walk_length = 32, chroma_steps = 31, chroma_near = 120, ramp = 121;

// The first entry within 120 of the colour; a colour near none starts at the table's first entry.
int chroma_start(int b) {
  // The order of the table decides, not the nearest entry. A colour of 500 returns 5, since 594 is
  // the first entry within 120, though 473 is closer. A colour of 0 returns 13, the place of 85.
  for (int i = 0; i < 16; ++i)
    if (chroma_table[i] - chroma_near <= b && b <= chroma_table[i] + chroma_near) return i;
  return 0;
}

// --- id 51 -----------------------------------------------------------------------------------------

constexpr int clumps = 3;

// A queued clump is a copy of its own: the next spray rewrites the clump, never what already plays.
video_effect* copy_of(const video_effect& c) {
  video_effect* e = new video_effect();
  e->_z_depth = c._z_depth;
  e->_sprite = c._sprite;
  // Only an event's type and its four integers are carried over, so an event that holds a path,
  // such as an image load, would not survive this copy.
  for (int i = 0; i < c._events_size; ++i) {
    const video_effect_event* s = c._events[i];
    e->push_back(vfx_event(s->_type, s->_i[0], s->_i[1], s->_i[2], s->_i[3]));
  }
  return e;
}

// Each size step moves the spray 10 right and 8 up, so size 2 starts at x + 20, y - 16. The clumps
// in c are rewritten even for a missing portrait; only the queueing of copies depends on placed,
// and the caller still owns c.
void sand_wave(video_effect** c, int x, int y, int size, bool placed) {
  const int sprayed = ves::spray_effect(c, clumps, x + 10 * size, y - 8 * size, size);
  if (placed)
    for (int i = 0; i < sprayed; ++i) epq::add_video_effect(copy_of(*c[i]));
}

}  // namespace

// --- Ids 32 to 48 ----------------------------------------------------------------------------------

void move_effect_run_amok(int pos, int) {
  // The lines are drawn round the user, while the hit lands on the portrait in slot 2. The wait
  // near the end keeps the struck reaction from starting before the hit has played.
  const spot user = place_of(ves::get_icon(0, pos));
  const spot target = place_of(ves::peek_icon(2));
  if (user.placed) lens(user.bx, user.by);
  epq::sleep(4);
  // At -56, -56 a portrait of 56 pixels ends exactly at the corner of the screen, so it is fully
  // out of sight until icon_reset.
  epq::icon_dst_rect(1, -portrait_size, -portrait_size, portrait_size, portrait_size);
  epq::sleep(60);
  epq::icon_reset(1);
  video_effect* hit = effect("effects/hit2.bmp", {G1, G2, K, K}, {0, 0, 16, 16}, {target.x + 18, target.y + 12, 16, 16});
  sleep(hit, 20);
  queue_if(hit, target.placed);
  epq::wait_for_video_effects();
  epq::icon_effect(2, icon::STRUCK);
}

void move_effect_creme_brulee(int pos, int) {
  const icon* ico = ves::get_icon(0, pos);
  const spot p = place_of(ico);
  // The sleeps stay outside the tests of placed, so the script takes its 55 frames here even when
  // no cake is drawn.
  if (p.placed) {
    video_effect* cake = effect("effects/cake.bmp", {K, R1, R2, K}, {0, 0, 16, 16}, {0, 0, 16, 16});
    for (int i = 0; i < 58; ++i) {
      float s = nvl::math::linear_sine(static_cast<float>(i / 20.0));
      // Values under 0.5 are mirrored about it, so the factor never falls below 0.5 and the cake
      // stays at least 6 pixels above p.y + 20. A sine of 0.2 becomes 0.8, a lift of 9.6 pixels.
      if (s < 0.5f) s = 1 - s;
      add_step(cake, {p.x + 38 - i / 4, float_to_int(static_cast<float>(p.y + 20) - 12 * s), 16, 16}, 1);
    }
    ves::fade_in_effect(cake);
    epq::add_video_effect(cake);
  }
  epq::sleep(55);
  if (p.placed) {
    post_processing_animation squeeze;
    ves::post_processing_squeeze(&squeeze, ico, 14, 8);
    epq::post_proc_animation(squeeze);
  }
  epq::wait_for_video_effects();
  status_effect_stamina_boost(pos);
}

void move_effect_clean_sweep(int, int) {
  post_processing_animation band;
  ves::post_processing_sin_wave(&band, loop_data(10, 1, 0), {0, 0, 160, 144}, 0, 0);
  for (int i = 0; i < 160; ++i) {
    // A band 520 wide moves left by 8 each step and is cut to the screen. It starts at 160 for i =
    // 0 and reaches the left edge at i = 20; past that the part beyond the edge is taken off the
    // width, so at i = 70 there are 520 - 400 = 120 pixels left.
    int x0 = 8 * (20 - i), w = 520;
    if (x0 < 0) w = 520 + x0;
    x0 = std::max(x0, 0);
    w = std::min(w, 160);
    ves::post_processing_sin_wave(&band, loop_data(1, 1, i), {x0, 0, w, 144}, 16, 4);
  }
  epq::post_proc_animation(band);
  for (int b = 0; b < 20; ++b) {
    const int y = 8 * static_cast<int>(ves::random(11, static_cast<unsigned>(b ^ 23))) + 4;
    video_effect* beam = effect("effects/beam.bmp", {B1, B2, G2, K}, {0, 0, 32, 8}, {16, y, 32, 8}, b % 2 ? 0 : 1);
    // The + 1 turns a draw of 0 into a step of 1. With a step of 0 the loop below would not end. A
    // step of 2 gives 40 one-frame moves, a step of 3 gives 27.
    const int v = static_cast<int>(ves::random(3, static_cast<unsigned>(b))) + 1;
    for (int k = 0; k < 80; k += v) add_step(beam, {16 + theta_circle(160, 160, k)._x, y, 32, 8}, 1);
    epq::add_video_effect(beam);
    epq::sleep(3);
  }
  epq::wait_for_video_effects();
  for (int slot = 1; slot <= 3; ++slot) status_effect_struck(slot);
}

void move_effect_chain_reaction(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  const int at[4][2] = {{16, 12}, {32, 28}, {32, 12}, {16, 28}};
  for (const auto& a : at) {
    // chain_react sleeps three times for 3 frames, so the other branch sleeps 9 to keep the same
    // length when the portrait is missing.
    if (p.placed)
      chain_react(p.x + a[0], p.y + a[1]);
    else
      epq::sleep(9);
  }
  for (int slot = 1; slot <= 3; ++slot) status_effect_negative_stats(slot, stat_red);
}

// Slides the picture inside slot 1 while the rows of the portrait at pos sway, for 100 frames.
// Each frame builds a new post-processing effect: the areas above and below the portrait are
// copied in place, then its rows are laid down one by one with a sideways-running wave in their
// height.
void move_effect_slip_n_slide(int pos, int) {
  const icon* ico = ves::get_icon(0, pos);
  const spot p = place_of(ico);
  const int w = p.placed ? ico->_sprite->_dst_rect._w : 0;
  // The height is held within 0 to 144 because it sets how many strips each frame gets.
  const int h = p.placed ? std::clamp(ico->_sprite->_dst_rect._h, 0, picture_rows) : 0;
  for (int i = 0; i < 100; ++i) {
    epq::icon_src_rect(1, 0, -i, portrait_size, portrait_size);
    if (p.placed) {
      post_processing_effect f(whole_picture, whole_picture, false);
      f.add({0, 0, 160, p.y}, {0, 0, 160, p.y});
      f.add({0, p.y + h, 160, 144 - (p.y + h)}, {0, p.y + h, 160, 144 - (p.y + h)});
      // Only the battle scene waves: the doll reaches into the speech box, whose rows stay put.
      for (int j = 0; j < h; ++j) {
        const float s = nvl::math::linear_sine(static_cast<float>((j + i) / 16.0));
        const int from = p.y + j, to = float_to_int(static_cast<float>(from) + 3 * s);
        // Each strip is 2 pixels high although the rows advance by 1, so the overlap covers the
        // gaps that open where neighbouring rows move apart. As the phase is j + i, the wave
        // climbs one row per frame.
        move_script::add_in_scene(f, {p.x, from, w, 2}, {p.x, to, w, 2});
      }
      epq::post_processing_frame(f);
    }
    epq::sleep(1);
  }
  // The last wave frame would stay on the screen through the pause and the impact if the identity
  // did not replace it.
  identity();
  epq::clear_effects();
  epq::sleep(19);
  match_effect_common_impact(ico);
  small_shake(10);
  epq::sleep(10);
  epq::sleep(30);
  // The loop above left the source of slot 1 at -99, so it has to be put back to 0 by hand.
  epq::icon_src_rect(1, 0, 0, portrait_size, portrait_size);
}

void move_effect_laundry_blast(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  const int lx = p.x + 20, ly = p.y + 4;
  const struct {
    __nvn_rect<int> impact, cloth_src, cloth_dst;
    colors c;
  } parts[3] = {{{lx - 12, ly + 12, 24, 24}, {0, 0, 16, 16}, {lx - 8, ly + 16, 16, 16}, {K, N1, N2, K}},
                {{lx - 4, ly - 4, 24, 24}, {16, 16, 16, 16}, {lx, ly, 16, 16}, {K, G1, G2, K}},
                {{lx + 4, ly + 4, 24, 24}, {0, 16, 16, 16}, {lx + 8, ly + 8, 16, 16}, {K, R1, R2, K}}};
  // Three rounds of three beats, 10 frames each, 90 in all. Beat 0 is plain, beat 1 turns the
  // flash on, and beats 1 and 2 are shifted by 2. The last beat leaves both flash and shift
  // applied, which is why they are reset after the loop.
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 3; ++k) {
      if (k == 0) {
        ves::color_swap_reset();
        identity();
      } else {
        if (k == 1) ves::color_swap_flash();
        shift_by(2);
      }
      video_effect* hit = effect("effects/impact3.bmp", {G1, G2, K, K}, {16, 0, 8, 8}, parts[k].impact);
      video_effect* cloth = effect("effects/laundry.bmp", parts[k].c, parts[k].cloth_src, parts[k].cloth_dst);
      sleep(hit, 10);
      sleep(cloth, 10);
      queue_if(hit, p.placed);
      queue_if(cloth, p.placed);
      epq::sleep(10);
    }
  }
  ves::color_swap_reset();
  identity();
  epq::wait_for_video_effects();
  status_effect_struck(pos);
}

void move_effect_grocery_run(int pos, int) {
  const icon* ico = ves::get_icon(0, pos);
  const spot p = place_of(ico);
  const int gx = p.x + 16, gy = p.y - 14;
  bounce_ico(ico);
  epq::sleep(5);
  // A destination of zero size hides the portrait until icon_reset brings it back 20 frames later.
  epq::icon_dst_rect(pos, 0, 0, 0, 0);
  const struct {
    const char* image;
    int h;
    colors c;
    float dx;
  } items[3] = {{"effects/milk.bmp", 24, {K, B1, B2, K}, 0.75f},
                {"effects/cake.bmp", 16, {K, R1, R2, K}, 0},
                {"effects/pouch.bmp", 16, {K, N1, N2, K}, -0.75f}};
  epq::sleep(20);
  epq::icon_reset(pos);
  for (int k = 0; k < 3; ++k) {
    epq::sleep(5);
    // The three items share one start point and differ in dx: the first drifts right, the second
    // falls straight, the third drifts left. Each effect's start rectangle repeats gx and gy
    // because item_drop works from the numbers passed to it, not from the sprite.
    if (p.placed)
      item_drop(effect(items[k].image, items[k].c, {0, 0, 16, items[k].h}, {gx, gy, 16, items[k].h}),
                static_cast<float>(gx), static_cast<float>(gy), 0, items[k].dx, -2.0f);
    epq::sleep(k < 2 ? 20 : 40);
  }
  epq::icon_reset(1);
}

void move_effect_sugar_rush(int pos, int) {
  const icon* ico = ves::get_icon(0, pos);
  const spot p = place_of(ico);
  if (p.placed) {
    video_effect* cake = effect("effects/cake.bmp", {K, Y1, Y2, K}, {0, 0, 16, 16}, {p.x + 20, p.y, 16, 16});
    for (int i = 0; i < 24; ++i) {
      const float s = nvl::math::linear_sine(static_cast<float>(i / 24.0));
      add_step(cake, {p.x + 20, float_to_int(static_cast<float>(p.y) - 16 * s + 10), 16, 16}, 1);
    }
    epq::add_video_effect(cake);
  }
  epq::sleep(20);
  // The squeeze needs the icon itself, so it is guarded like the cake. It begins 20 frames into
  // the cake's path of 24.
  if (p.placed) {
    post_processing_animation squeeze;
    ves::post_processing_squeeze(&squeeze, ico, 16, 10);
    epq::post_proc_animation(squeeze);
  }
  epq::sleep(18);
  status_effect_stamina_boost(pos);
  status_effect_plus_stats(pos, stat_red);
}

void move_effect_pillow_fight(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  const int throws[3][2] = {{-1, -1}, {-1, -1}, {1, -1}};
  for (const auto& t : throws) {
    // flying_pillow sleeps 6 and then 10 frames, and the other branch matches it with 16.
    if (p.placed)
      flying_pillow("effects/pillow.bmp", {0, 0, 16, 16}, p.x + 16, p.y + 12, t[0], t[1], 16);
    else
      epq::sleep(16);
  }
  status_effect_struck(pos);
}

void match_effect_hyperblaster(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  // Rows run from the top edge to five rows into the portrait, within the pillar's sixteen effects.
  if (p.placed) queue_pillar(p.bx + 12, std::clamp(p.by / 8 + 5, 0, pillar_effects - first_row));
  ves::color_swap_flash();
  // Eighteen rounds of two 7-frame waits shake the screen for 252 frames. A pillar of 8 rows runs
  // for 35 beats, or 245 frames, so a change to pillar_rate moves both together, while a change to
  // the beats needs shakes adjusted too.
  for (int i = 0; i < shakes * 2; ++i) {
    epq::post_processing_frame(pillar_shake(-4));
    epq::sleep(pillar_rate);
    epq::post_processing_frame(pillar_shake(0));
    epq::sleep(pillar_rate);
  }
  ves::color_swap_reset();
  identity();
  status_effect_struck(pos);
}

void move_effect_soft_cover(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  video_effect* e = effect("effects/sweater.bmp", {K, B1, B2, B2}, {0, 0, 24, 16}, {p.x + 16, p.y + 16, 24, 16});
  brighten_in(e);
  queue_if(e, p.placed);
  epq::wait_for_video_effects();
  status_effect_plus_stats(pos, stat_blue);
}

void move_effect_curl_up(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  // An offset of 16 centres a 24-pixel picture on the portrait: (56 - 24) / 2.
  video_effect* e = effect("effects/sphere_full.bmp", {G1, G2, K, K}, {0, 0, 24, 24}, {p.x + 16, p.y + 16, 24, 24});
  cell_steps(e);
  queue_if(e, p.placed);
  epq::wait_for_video_effects();
  status_effect_plus_stats(pos, stat_blue);
}

void move_effect_block(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  video_effect* e = effect("effects/buckler.bmp", {K, B1, B2, B2}, {0, 0, 24, 24}, {p.x + 16, p.y + 16, 24, 24});
  brighten_in(e);
  queue_if(e, p.placed);
}

// Walks the portrait through the colour table at 3 frames a step, starting near its own third root
// colour. The portrait is ringed with lines at step 20 and hidden from step 21 while the remaining
// steps still run, then comes back 30 frames after the walk, followed by a hit on slot 2.
void move_effect_chroma_shift(int pos, int) {
  const icon* ico = ves::get_icon(0, pos);
  // Without an icon, a sprite or root colours the three values fall back to 0, which starts the
  // walk at table entry 13.
  const unsigned short* root = ico && ico->_sprite ? ico->_sprite->_root_colors : nullptr;
  const int r = root ? root[0] : 0, g = root ? root[1] : 0, b = root ? root[2] : 0;
  unsigned short walk[chroma_walk_length];
  chroma_walk(chroma_start(b), walk);
  for (int s = 0; s < chroma_steps; ++s) {
    const int c = walk[s];
    int x = c - c % ramp, y = c;
    // The first step and the last two are averaged with the portrait's own colours, so the walk
    // leaves them and returns to them without a jump.
    if (s == 0 || s >= 29) {
      x = (x + g) / 2;
      y = (y + b) / 2;
    }
    epq::icon_set_colors(pos, r, x, y, 255);
    if (s == 20) bounce_ico(ico);
    if (s == 21) epq::icon_dst_rect(pos, 0, 0, 0, 0);
    epq::sleep(3);
  }
  epq::sleep(30);
  epq::icon_reset(pos);
  const spot t = place_of(ves::peek_icon(2));
  video_effect* hit = effect("effects/hit2.bmp", {G1, G2, K, K}, {0, 0, 16, 16}, {t.x + 18, t.y + 12, 16, 16});
  sleep(hit, 20);
  queue_if(hit, t.placed);
  epq::wait_for_video_effects();
  status_effect_struck(2);
}

void move_effect_bubble_wrap(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  const colors c = {B1, B2, K, K};
  for (int i = 0; i < 10; ++i) {
    // The destination starts empty, so a bubble stays hidden through its delay of 10 * i frames.
    // It then circles for 30 frames on a path flattened to half height, 4 pixels higher than the
    // bubble before it.
    video_effect* bubble = effect("effects/bubble.bmp", c, {0, 8, 8, 8}, {}, 1);
    sleep(bubble, 10 * i);
    for (int j = 0; j < 30; ++j) {
      const __TEMPLATE_O2<int> t = theta_circle(14, 40, j + 10);
      add_step(bubble, {p.x + t._x + 24, t._y / 2 + p.y - 4 * i + 42, 8, 8}, 1);
    }
    queue_if(bubble, p.placed);
  }
  // Each pass draws the whole wall anew, one row taller up to five. Up to pass 5 the cells live
  // exactly as long as the script pauses, so one wall ends as the next begins. Passes 6 to 8 show
  // it for 5 frames out of 10, which makes it blink.
  for (int i = 0; i <= 8; ++i) {
    const int life = i <= 4 ? 20 : i == 5 ? 120 : 5, pause = i <= 4 ? 20 : i == 5 ? 120 : 10;
    for (int k = 0; k < std::min(i, 5); ++k) {
      const int y = p.y + 40 - 8 * k;
      const bool odd = k % 2;
      for (int u = 0; u < (odd ? 5 : 4); ++u) {
        const int xx = p.x + 12 + 8 * u;
        __nvn_rect<int> src = {0, 8, 8, 8}, dst = {odd ? xx - 4 : xx, y, 8, 8};
        // Odd rows are moved 4 left like brickwork and need five cells, the outer two cut to
        // halves. They run from p.x + 12 to p.x + 44, the same edges as the four whole cells of an
        // even row.
        if (odd && u == 0) src = {4, 8, 4, 8}, dst = {xx, y, 4, 8};
        if (odd && u == 4) src = {0, 8, 4, 8}, dst = {xx - 4, y, 4, 8};
        video_effect* e = effect("effects/bubble.bmp", c, src, dst);
        sleep(e, life);
        queue_if(e, p.placed);
      }
    }
    epq::sleep(pause);
  }
  epq::wait_for_video_effects();
  status_effect_plus_stats(pos, stat_green);
}

void move_effect_fist_bump(int, int) {
  const spot a = place_of(ves::peek_icon(1)), b = place_of(ves::peek_icon(2));
  // The meeting point is taken from both portraits, so a single missing one is enough to drop the
  // whole picture.
  const bool placed = a.placed && b.placed;
  const int fx = (a.x + b.x) / 2 + 20, fy = (a.y + b.y) / 2 + 16;
  const struct {
    const char* image;
    int x, towards, blink;
  } fists[2] = {{"effects/hand_fist_l.bmp", fx + 16, -1, -8}, {"effects/hand_fist_r.bmp", fx - 16, 1, 8}};
  for (const auto& f : fists) {
    video_effect* e = effect(f.image, {K, G1, G2, K}, {0, 0, 16, 16}, {f.x, fy, 16, 16});
    sleep(e, 20);
    // The fists close in from 16 pixels either side of fx to 8. One then covers fx - 8 to fx + 8
    // and the other starts at fx + 8, so they touch there.
    for (int j = 0; j <= 8; j += 2) add_step(e, {f.x + f.towards * j, fy, 16, 16}, 1);
    sleep(e, 64);
    for (int n = 0; n < 3; ++n) {
      add_step(e, {f.x + f.blink, fy, 0, 0}, 4);
      add_step(e, {f.x + f.blink, fy, 16, 16}, 4);
    }
    queue_if(e, placed);
  }
  epq::sleep(40);
  // The gleam is a 32-pixel square, so starting it at fx - 8, fy - 8 puts its centre on fx + 8,
  // where the fists touch.
  if (placed) sparkle_xl(fx - 8, fy - 8);
}

void move_effect_lift_off(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  const int ax = p.x + 12, ay = p.y - 4;
  const colors c = {B1, B2, G2, K};
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 7; ++i) {
      const int ry = ay + 8 * i;
      video_effect* e[3] = {effect("effects/run_amok.bmp", c, {0, 0, 8, 8}, {ax, ry, 8, 8}, 1),
                            effect("effects/run_amok.bmp", c, {8, 0, 8, 8}, {ax + 24, ry, 8, 8}, 1),
                            effect("effects/run_amok.bmp", c, {4, 0, 8, 8}, {ax + 8, ry, 16, 8}, 0)};
      for (int k = 0; k < 3; ++k) {
        for (int level : {10, 11, 12}) {
          sleep(e[k], 4);
          swap(e[k], level);
        }
        sleep(e[k], 4);
        swap(e[k], 0);
        // The middle piece is finished once its colour is back at level 0. The two side pieces go
        // on: they jump inward to ax + 8 and ax + 16 and run through the three levels once more.
        if (k == 2) continue;
        push(e[k], VEE_DST_RECT, {ax + 8 + 8 * k, ry, 8, 8});
        for (int level : {10, 11, 12}) {
          sleep(e[k], 4);
          swap(e[k], level);
        }
      }
      for (video_effect* one : e) queue_if(one, p.placed);
    }
    epq::sleep(8);
  }
  epq::icon_dst_rect(1, 0, 0, 0, 0);
  epq::sleep(60);
  epq::icon_reset(1);
}

// --- Ids 49 to 65 ----------------------------------------------------------------------------------

void move_effect_float(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  // The rise ends at 7 above the start and the bob is centred on 8 above; the descent starts from
  // 8 and stops at 1, so the last placement puts the portrait back exactly.
  for (int i = 0; i < 8; ++i) {
    epq::icon_dst_rect(pos, p.x, p.y - i, portrait_size, portrait_size);
    epq::sleep(2);
  }
  for (int i = 0; i < 180; ++i) {
    const __TEMPLATE_O2<int> t = theta_circle(4, 60, i);
    const bool small = t._y < 0;  // the portrait in the upper half of its bob
    // A new shadow is made for each frame and lives for one, so its size can follow the bob. It is
    // 16 wide while the portrait is high and 24 wide while it is low, and the offsets 20 and 16
    // keep both centred under 56 pixels.
    video_effect* shadow = small ? effect("effects/ellipse.bmp", {K, K, K, K}, {0, 0, 16, 8}, {p.x + 20, p.y + 42, 16, 8})
                                 : effect("effects/ellipse.bmp", {K, K, K, K}, {16, 0, 24, 8}, {p.x + 16, p.y + 42, 24, 8});
    sleep(shadow, 1);
    epq::icon_dst_rect(pos, p.x, p.y + t._y - 8, portrait_size, portrait_size);
    queue_if(shadow, p.placed);
    epq::sleep(1);
  }
  for (int i = 0; i < 8; ++i) {
    epq::icon_dst_rect(pos, p.x, p.y + i - 8, portrait_size, portrait_size);
    epq::sleep(2);
  }
  epq::icon_dst_rect(pos, p.x, p.y, portrait_size, portrait_size);
  status_effect_plus_stats(pos, stat_red);
}

void move_effect_shiny_object(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  const int cx = p.x + 24, cy = p.y + 16;
  if (p.placed) bounce_object(cx + 4, cy, 24);
  // This wait matches the 24 steps of the bouncing coin, so the spinning coin takes over as that
  // one ends.
  epq::sleep(24);
  video_effect* coin = effect("effects/coin.bmp", {K, Y1, Y2, K}, {}, {});
  for (int turn = 0; turn < 6; ++turn) {
    cell(coin, {0, 0, 8, 16}, {cx + 4, cy, 8, 16}, 10);
    // One turn is four views of 10 frames, the edge view and three wider ones. The 8-pixel edge
    // view is set 4 further right to share the centre of the 16-pixel ones.
    for (int k = 0; k < 3; ++k) cell(coin, {8 + 16 * k, 0, 16, 16}, {cx, cy, 16, 16}, 10);
  }
  cell(coin, {0, 0, 8, 16}, {cx + 4, cy, 8, 16}, 10);
  queue_if(coin, p.placed);
  epq::sleep(80);
  if (p.placed) sparkle_l(cx - 4, cy - 12);
}

void move_effect_sand_flick(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  const int sx = p.x, sy = p.y + 32;
  for (int flick = 0; flick < 2; ++flick) {
    video_effect* c[clumps];
    for (video_effect*& one : c) one = effect("effects/sand_clump.bmp", {G1, G2, K, K}, {0, 0, 16, 16}, {0, 0, 16, 16});
    epq::sleep(8);
    sand_wave(c, sx, sy, 0, p.placed);
    epq::sleep(8);
    // The sizes sprayed are 0 to 2, then 1 to 2, then 2 alone, so the sand nearest the hand stops
    // first and the cloud moves away.
    for (int front = 0; front <= 2; ++front) {
      for (int size = front; size <= 2; ++size) sand_wave(c, sx, sy, size, p.placed);
      epq::sleep(8);
    }
    epq::sleep(12);
    // Only copies were queued, so the three clumps still belong to this loop and are freed on each
    // flick.
    for (video_effect* one : c) delete_video_effect(one);
  }
  epq::wait_for_video_effects();
  status_effect_plus_stats(pos, stat_blue);
}

void move_effect_protection(int pos, int, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  epq::icon_reset(1);
  const colors c = {G1, G2, K, K};
  video_effect* shield = effect("effects/protection.bmp", c, {0, 0, 32, 32}, {p.bx + 12, p.by + 12, 32, 32});
  // The overlay event takes the same four colours as the shield, so a change to c reaches both.
  shield->push_back(vfx_event(VEE_OVERLAY, "portrait/overlay/protection.bmp", 0, static_cast<short>(c[0]),
                              static_cast<short>(c[1]), static_cast<short>(c[2]), static_cast<short>(c[3]), 1, 0));
  sleep(shield, 100);
  ves::fade_in_effect(shield);
  queue_if(shield, p.placed);
  epq::sleep(100);
}

void move_effect_pinch(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  const int zx = p.x + 24, zy = p.y + 34;
  // Seven passes redraw the chain, one link longer each time. The links live for the 3 frames the
  // script sleeps, so passes do not overlap.
  for (int i = 2; i <= 8; ++i) {
    for (int j = 0; j < i; ++j) {
      const int ofs = -2 * (j % 3), y = zy - 4 * j;
      const bool top = j == i - 1, below_top = j == i - 2;
      // The last pass leaves out the top link, so the chain ends with 7 links and without its end
      // piece.
      if (top && i == 8) continue;
      const int at = top ? y + ofs + 3 : below_top ? y - 2 : y + ofs;
      const __nvn_rect<int> src = {0, top ? 0 : below_top ? 8 : 16, 8, 8};
      video_effect* e = effect("effects/zipper.bmp", {K, G1, G2, G2}, src, {zx, at + 2, 8, 8}, below_top ? 1 : 0);
      sleep(e, 3);
      queue_if(e, p.placed);
    }
    epq::sleep(3);
  }
  small_shake(3);
  status_effect_struck(pos);
}

void move_effect_snacktime(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  if (p.placed) {
    video_effect* milk = effect("effects/milk.bmp", {K, B1, B2, K}, {0, 0, 16, 24}, {p.x, p.y - 22, 16, 24});
    item_drop(milk, static_cast<float>(p.x), static_cast<float>(p.y - 22), 0, 1.0f, -2.0f);
    item_3d_sphere(p.x, p.y - 16);
  }
  epq::wait_for_video_effects();
  status_effect_stamina_boost(pos);
}

void move_effect_postering(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  for (int i = 0; i < 5; ++i) {
    if (p.placed) {
      const int x = p.x + 4 + 8 * static_cast<int>(ves::random(4, static_cast<unsigned>(i + 106)));
      // The odd notes stick and are the ones that use the life. Note i starts 12 * i frames in and
      // gets 120 - 12 * i, so notes 1 and 3 disappear at the same time.
      dropping_note(static_cast<float>(x), static_cast<float>(p.y - 16), static_cast<float>(p.y + 32), i % 2 == 1, i,
                    120 - 12 * i);
    }
    epq::sleep(12);
  }
  epq::wait_for_video_effects();
  status_effect_plus_stats(pos, stat_blue);
}

void move_effect_spotlight(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  const int ex = p.x + 12, ey = p.y + 48, range = 64;
  for (int i = 0; i < 2; ++i) {
    const int e = i == 0 ? ex + range : ex - range, d = i == 0 ? -1 : 1;
    video_effect* light = effect("effects/ellipse.bmp", {G2, K, K, K}, {0, 8, 32, 16}, {e, ey, 32, 16});
    for (int j = 0; j <= 96; j += 2) add_step(light, {e + d * j, ey, 32, 16}, 1);
    // The first path ends 32 pixels past the middle and this one starts 32 before it, so each
    // light jumps to where the other one was. Both use the same picture and colours and are queued
    // together, so the swap looks as if each light turned back. Both then settle at ex.
    for (int j = 32; j <= 64; j += 2) add_step(light, {e + d * j, ey, 32, 16}, 1);
    sleep(light, 60);
    ves::blink_out_effect(light);
    queue_if(light, p.placed);
  }
  epq::sleep(24);
  const int flashes[][2] = {{10, 16}, {0, 16}, {10, 8}};
  for (const auto& f : flashes) {
    epq::color_swap_icon(pos, f[0]);
    epq::sleep(f[1]);
  }
  epq::sleep(32);
  for (int n = 0; n < 3; ++n) {
    epq::color_swap_icon(pos, 0);
    epq::sleep(5);
    epq::color_swap_icon(pos, 10);
    epq::sleep(5);
  }
  // The blinking stops on level 10, so the portrait's colours must be put back to 0 here.
  epq::color_swap_icon(pos, 0);
  epq::sleep(62);
  epq::wait_for_video_effects();
  status_effect_plus_stats(pos, stat_blue);
}

void move_effect_empty_bucket(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  const int qy = p.y - 8;
  if (p.placed) bucket(p.x + 48, qy, 200);
  // The bucket is asked to last 200 frames: 140 pass here and the six question marks take 10 each,
  // so they end with it.
  epq::sleep(140);
  for (int n = 0; n < 3; ++n)
    for (int dx : {12, 28}) {
      if (p.placed) question_mark(p.x + dx, qy, 10);
      epq::sleep(10);
    }
  epq::wait_for_video_effects();
  status_effect_plus_stats(pos, stat_blue);
}

void move_effect_bow_tie_bind(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  const colors c = {K, R1, R2, G2};
  video_effect* tie = effect("effects/bowtie.bmp", c, {0, 0, 24, 16}, {p.x + 16, p.y + 32, 24, 16}, 2);
  // Each pair is a row of the picture and its time. The tie changes twice quickly, then settles on
  // row 16 for 114 frames, 120 in all.
  const int cells[4][2] = {{32, 2}, {16, 2}, {0, 2}, {16, 114}};
  for (const auto& k : cells) {
    push(tie, VEE_SRC_RECT, {0, k[0], 24, 16});
    sleep(tie, k[1]);
  }
  ves::fade_in_effect(tie);
  queue_if(tie, p.placed);
  epq::sleep(4);
  if (p.placed) ves::grapple_from_center("effects/grapple_r.bmp", c, p.x, p.y + 28, 115, 1);
  epq::sleep(20);
  // Only drawing follows, so a missing portrait can end the script here without skipping a wait or
  // a stat change.
  if (!p.placed) return;
  ves::grapple_left_to_right("effects/grapple_r.bmp", c, p.x, p.y + 20, 95, 1);
  ves::grapple_right_to_left("effects/grapple_l.bmp", c, p.x, p.y + 40, 95, 0);
}

void move_effect_hug_it_out(int pos, int) {
  // Called although its result is not used; the place is read from slot 1 instead of pos.
  ves::get_icon(0, pos);
  const spot h = place_of(portrait_in(1));
  const colors c = {K, G1, G2, CK};
  video_effect* a = effect("effects/hand_grip_l.bmp", c, {0, 0, 24, 16}, {h.x - 3, h.y + 16, 24, 16});
  video_effect* b = effect("effects/hand_grip_r.bmp", c, {0, 0, 24, 16}, {h.x + 35, h.y + 16, 24, 16});
  for (int i = 0; i < 120; ++i) {
    const float s = nvl::math::linear_sine(static_cast<float>(i / 20.0));
    // The hands move by the same sine with opposite signs, so they close and open together. Their
    // 120 steps match the six hearts at 20 frames each, after which the effects are cleared.
    add_step(a, {float_to_int(static_cast<float>(h.x - 3) + 8 * s), h.y + 16, 24, 16}, 1);
    add_step(b, {float_to_int(static_cast<float>(h.x + 35) - 8 * s), h.y + 16, 24, 16}, 1);
  }
  queue_if(a, h.placed);
  queue_if(b, h.placed);
  const int hearts[3][2] = {{20, 0}, {12, 0}, {16, 4}};
  for (int n = 0; n < 2; ++n)
    for (const auto& at : hearts) {
      if (h.placed) heart(h.x + at[0], h.y + at[1]);
      epq::sleep(20);
    }
  epq::clear_effects();
  epq::wait_for_video_effects();
  status_effect_plus_stats(pos, stat_blue);
}

void move_effect_tear_drop(int pos, int) {
  const icon* ico = ves::get_icon(0, pos);
  const spot p = place_of(ico);
  video_effect* drop = effect("effects/drop.bmp", {B1, B2, G2, K}, {0, 0, 8, 8}, {p.x + 32, p.y + 16, 8, 8}, 1);
  push(drop, VEE_DST_RECT, {p.x + 32, p.y + 16, 8, 8});
  // The drop falls 32 pixels at 2 frames each. The 64-frame sleep below covers that fall, and the
  // identity after it takes the place of the wave.
  for (int i = 0; i < 32; ++i) add_step(drop, {p.x + 32, p.y + 6 + i, 8, 8}, 2);
  ves::fade_in_effect(drop);
  ves::blink_out_effect(drop);
  queue_if(drop, p.placed);
  if (p.placed) {
    post_processing_animation wave;
    ves::post_processing_sin_wave(&wave, loop_data(10, 1, 0), ico->_base_rect, 10, 2);
    wave._loop = 1;
    epq::post_proc_animation(wave);
  }
  epq::sleep(64);
  identity();
  epq::wait_for_video_effects();
  status_effect_plus_stats(pos, stat_blue);
}

void move_effect_commute(int pos, int) {
  unsigned seed = 6;
  bool front = false;
  // A beam's row and speed, the seed moving on by two.
  auto next_beam = [&seed](int& row, float& speed) {
    row = 8 * static_cast<int>(ves::random(11, seed)) + 4;
    seed += 1;
    speed = static_cast<float>(ves::random(3, seed) + 3);
    seed += 1;
  };
  // These ten beams are queued without any sleep and each starts partway along its path, so the
  // screen is already full of them when the steady stream begins. The seed is shared through
  // next_beam, so the order of the calls decides every row and speed.
  for (unsigned i = 0; i < 10; ++i) {
    const int along = static_cast<int>(ves::random(192, seed + i));
    int row = 0;
    float speed = 0;
    next_beam(row, speed);
    beams(144, row, front, speed, along);
    front = !front;
  }
  for (int i = 0; i < 32; ++i) {
    int row = 0;
    float speed = 0;
    next_beam(row, speed);
    beams(144, row, front, speed, 0);
    front = !front;
    epq::sleep(3);
  }
  epq::clear_effects();
  epq::wait_for_video_effects();
  status_effect_plus_stats(pos, stat_blue);
}

void move_effect_drink_milk(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  video_effect* carton = effect("effects/milk.bmp", {K, B2, G2, CK}, {0, 0, 16, 24}, {p.x + 40, p.y + 8, 16, 24});
  sleep(carton, 200);
  queue_if(carton, p.placed);
  epq::sleep(12);
  for (int n = 0; n < 16; ++n) {
    epq::sleep(8);
    if (p.placed) drinker(p.x + 20, p.y + 16);
  }
  // A droplet runs for 50 frames, so this wait lets the last one finish before the effects are
  // cleared. The script reaches that point after 12 + 128 + 50 = 190 frames, and the carton's 200
  // are cut short there.
  epq::sleep(50);
  epq::clear_effects();
  epq::wait_for_video_effects();
  status_effect_stamina_boost(pos);
}

void move_sparkle_pizzazz(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  // The stars' depth follows their sparkle's start, held within the drawn layers (-1 to 2): at 10 and
  // 20 they would never be drawn.
  auto star = [](int x, int y, int z) { ves::impact(x, y, 5, std::min(z, 2)); };
  if (p.placed) {
    // The stagger of 0, 10 and 20 frames lies inside the gleams, so everything is queued at once
    // and the wait below covers it all.
    sparkless(p.x + 8, p.y + 24, 0);
    star(p.x + 4, p.y + 28, 0);
    sparkless(p.x + 20, p.y + 16, 10);
    star(p.x + 16, p.y + 20, 10);
    sparkless(p.x + 32, p.y + 8, 20);
    sparkless(p.x + 36, p.y + 12, 20);
    star(p.x + 32, p.y + 12, 20);
  }
  epq::wait_for_video_effects();
  status_effect_struck(pos);
}

void move_sparkle_pep_talk(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  const int hx = p.bx + 20, hy = p.by;
  const colors hand = {K, G1, G2, K};
  video_effect* left = effect("effects/hand_clap_l.bmp", hand, {0, 0, 16, 24}, {});
  video_effect* right = effect("effects/hand_clap_r.bmp", hand, {0, 0, 16, 24}, {});
  for (int i = 0; i < 60; ++i) {
    const float s = nvl::math::linear_sine(static_cast<float>(i / 15.0 - 0.5));
    // Both hands follow one sine in opposite directions, so they clap together. Changing one
    // factor of 15 without the other would make them drift apart.
    add_step(left, {float_to_int(static_cast<float>(hx - 15) + 15 * s), hy, 16, 24}, 1);
    add_step(right, {float_to_int(static_cast<float>(hx + 20) - 15 * s), hy, 16, 24}, 1);
  }
  ves::fade_in_effect(left);
  ves::fade_in_effect(right);
  video_effect* stars[2];
  for (int k = 0; k < 2; ++k) {
    stars[k] = effect("effects/star.bmp", {K, Y1, Y2, K}, {0, 0, 16, 16}, {}, 1);
    for (int i = 0; i < 15; ++i) add_step(stars[k], {k == 0 ? hx + i : hx - i, hy - i, 16, 16}, 1);
  }
  queue_if(left, p.placed);
  queue_if(right, p.placed);
  epq::sleep(15);
  for (video_effect* s : stars) {
    queue_if(s, p.placed);
    epq::sleep(30);
  }
  status_effect_plus_stats(pos, stat_red);
}

void move_sparkle_doodle(int pos, int) {
  const spot p = place_of(ves::get_icon(0, pos));
  video_effect* pen = effect("effects/pen.bmp", {K, N1, N2, K}, {0, 0, 16, 16}, {}, 1);
  ves::move_by_delta_and_undulate(pen, loop_data(72, 1, 0), static_cast<float>(p.bx + 32), static_cast<float>(p.by),
                                  0, 0.5f, 16, 0, 12);
  ves::fade_in_effect(pen);
  queue_if(pen, p.placed);
  ves::colors_swapper_dark_bright_back(pos);
  ves::colors_swapper_dark_bright_back(pos);
}

// --- The pieces ------------------------------------------------------------------------------------

namespace {

// Which cells of the three columns show, per frame and row, from the top row down.
constexpr const char* left_side[3][7] = {{"001", "011", "111", "111", "111", "011", "001"},
                                         {"000", "001", "011", "011", "011", "001", "000"},
                                         {"000", "000", "001", "001", "001", "000", "000"}};
// The right side mirrors the left, and both narrow toward the middle from frame to frame. Keep the
// two tables mirrored when changing one.
constexpr const char* right_side[3][7] = {{"100", "110", "111", "111", "111", "110", "100"},
                                          {"000", "100", "110", "110", "110", "100", "000"},
                                          {"000", "000", "100", "100", "100", "000", "000"}};
constexpr int lens_rate = 4;

// Queues 42 effects, one for each cell of the two sides, and returns without sleeping. The lines
// last 24 frames: three table frames of two sub-steps, each held for 4.
void lens(int bx, int by) {
  // Six columns of 8 make 48 pixels, so 4 on the left centres them on a 56-pixel portrait. Seven
  // rows of 8 fill its height.
  const int ico_x = bx + 4, ico_y = by;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 7; ++r) {
      const int y = ico_y + 8 * r;
      video_effect* l = effect("effects/vertical_lines.bmp", {K, G2, K, K}, {0, 0, 8, 8}, {});
      video_effect* rr = effect("effects/vertical_lines.bmp", {K, G2, K, K}, {0, 0, 8, 8}, {});
      for (int i = 0; i < 6; ++i) {
        // The offset goes from 1 to 2 pixels within a table frame, added on the left and
        // subtracted on the right, so both sides creep inward between the larger changes.
        const int frame = i / 2, o = i % 2 ? 2 : 1;
        // A cell marked 0 is given an empty rectangle but still sleeps, which keeps all 42 effects
        // in time with one another.
        push(l, VEE_DST_RECT, left_side[frame][r][c] == '1' ? __nvn_rect<int>{ico_x + 8 * c + o, y, 8, 8} : __nvn_rect<int>{});
        sleep(l, lens_rate);
        push(rr, VEE_DST_RECT,
             right_side[frame][r][c] == '1' ? __nvn_rect<int>{ico_x + 8 * c + 24 - o, y, 8, 8} : __nvn_rect<int>{});
        sleep(rr, lens_rate);
      }
      epq::add_video_effect(l);
      epq::add_video_effect(rr);
    }
}

}  // namespace

void bounce_ico(const icon* ico) {
  // Uses the resting place, so the lines stay put even when the portrait has been moved. A null
  // icon draws nothing.
  if (ico) lens(ico->_base_rect._x, ico->_base_rect._y);
}

// A burst in four stages. Each spark lives for the 3 frames the script sleeps, so one stage
// replaces the one before. The last stage has no sleep after it, so the caller regains control
// after 9 frames while those sparks still play.
void chain_react(int x, int y) {
  const colors c = {G2, G2, K, K};
  auto spark = [&c](__nvn_rect<int> src, __nvn_rect<int> dst) {
    video_effect* e = effect("effects/particle.bmp", c, src, dst);
    sleep(e, 3);
    epq::add_video_effect(e);
  };
  spark({16, 0, 8, 8}, {x, y, 8, 8});
  epq::sleep(3);
  spark({0, 8, 16, 16}, {x - 4, y - 4, 16, 16});
  epq::sleep(3);
  const int corners[4][2] = {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}};
  const int first[4] = {16, 8, 16, 8}, second[4] = {8, 0, 8, 0};
  for (int k = 0; k < 4; ++k) spark({first[k], 0, 8, 8}, {x + corners[k][0], y + corners[k][1], 8, 8});
  epq::sleep(3);
  for (int k = 0; k < 4; ++k) spark({second[k], 0, 8, 8}, {x + corners[k][0], y + corners[k][1], 8, 8});
}

void match_effect_common_impact(const icon* ico) {
  const spot p = place_of(ico);
  video_effect* e = effect("effects/hit2.bmp", {B1, B2, G2, G2}, {0, 0, 16, 16}, {p.x + 16, p.y + 16, 16, 16});
  sleep(e, 10);
  queue_if(e, p.placed);
}

// Takes ownership of the effect and queues it even when no step was added, as when y starts on the
// floor or below it.
void item_drop(video_effect* effect_, float x, float y, int, float dx, float dy) {
  if (!effect_) return;
  const int w = effect_->_sprite._src_rect._w, h = effect_->_sprite._src_rect._h;
  // The item stops when its lower edge reaches 74, so a picture 24 high lands at y 50.
  const float floor = static_cast<float>(74 - h);
  for (int n = 0; y < floor && n < ves::max_steps; ++n) {
    // The fall speeds up by 0.1 a step until about 1.5. From -2.0 the item first climbs about 19
    // pixels over 20 steps. The sideways speed shrinks toward 0 meanwhile, so the path grows
    // steeper.
    if (dy < 1.5f) dy = static_cast<float>(dy + 0.1);
    if (dx > 0)
      dx = static_cast<float>(dx - 0.02);
    else if (dx < 0)
      dx = static_cast<float>(dx + 0.02);
    x += dx;
    y += dy;
    add_step(effect_, {float_to_int(x), float_to_int(y), w, h}, 1);
  }
  epq::add_video_effect(effect_);
}

void flying_pillow(const char* str, __nvn_rect<int> rect, int x, int y, int dx, int dy, int dur) {
  video_effect* pow = effect("effects/hit3.bmp", {G1, G2, G2, G2}, {0, 0, 24, 24}, {x - 2, y - 4, 24, 24});
  sleep(pow, 5);
  const int w = rect._w, h = rect._h;
  video_effect* pillow = effect(str, {K, B2, G2, G2}, {0, 0, w, h}, {x, y, w, h}, 1);
  for (int i = 0; i < steps(dur); ++i) {
    // Centres the flight on x, y: with dur 16, k runs from -8 to 7 and the pillow passes that
    // point halfway. The burst is queued 6 frames in, just before that moment.
    const int k = i + dur / -2;
    add_step(pillow, {x + dx * k, y + dy * k, w, h}, 1);
  }
  epq::add_video_effect(pillow);
  epq::sleep(6);
  epq::add_video_effect(pow);
  epq::sleep(10);
}

void sparkle_xl(int x, int y) {
  const gleam_step s[] = {{{0, 0, 8, 8}, gleam_small, gleam_small, 8},   {{0, 8, 8, 8}, gleam_small, gleam_small, 8},
                          {{8, 0, 16, 16}, gleam_mid, gleam_mid, 8},     {{8, 16, 16, 16}, gleam_mid, gleam_mid, 8},
                          {{24, 0, 32, 32}, 0, 0, 8},                    {{8, 16, 16, 16}, gleam_mid, gleam_mid, 8},
                          {{}, 0, 0, 4},                                 {{8, 0, 16, 16}, gleam_mid, gleam_mid, 4},
                          {{}, 0, 0, 4},                                 {{0, 8, 8, 8}, gleam_small, gleam_small, 4},
                          {{}, 0, 0, 4},                                 {{0, 0, 8, 8}, gleam_small, gleam_small, 4}};
  queue_gleam({G1, G2, K, K}, x, y, s, static_cast<int>(std::size(s)), -1);
}

void chroma_walk(int start, unsigned short* out) {
  // Moves before it writes, so the start entry itself comes up only on the way back. From 0 the
  // walk writes entries 1 to 15, then 14 to 0, then 1 and 2, which fills the 32 places the caller
  // must provide. Turning at the ends before the move keeps the index within 0 to 15.
  int i = std::clamp(start, 0, 15), dir = 1;
  for (int n = 0; n < chroma_walk_length; ++n) {
    if (i == 15) dir = -1;
    if (i == 0) dir = 1;
    i += dir;
    out[n] = chroma_table[i];
  }
}

void bounce_object(int x, int y, int len) {
  video_effect* coin = effect("effects/coin.bmp", {K, Y1, Y2, K}, {0, 0, 8, 16}, {0, 0, 8, 16});
  for (int i = 0; i < steps(len); ++i) {
    // A len of 0 or less gives no steps, so this division is never reached with zero.
    const float s = nvl::math::linear_sine(static_cast<float>(i) / static_cast<float>(len) * 5);
    const double hop = static_cast<double>(12 * s) - 9.65257072;
    // The clamp comes before the cast because turning a double outside the range of int into an
    // int is undefined.
    add_step(coin, {x + len - i, static_cast<int>(std::clamp(y + len - i - hop, -1e9, 1e9)), 8, 16}, 1);
  }
  epq::add_video_effect(coin);
}

void sparkle_l(int x, int y) {
  const gleam_step s[] = {{{0, 0, 8, 8}, gleam_small, gleam_small, 8}, {{0, 8, 8, 8}, gleam_small, gleam_small, 8},
                          {{8, 0, 16, 16}, gleam_mid, gleam_mid, 8},   {{8, 16, 16, 16}, gleam_mid, gleam_mid, 8},
                          {{8, 0, 16, 16}, gleam_mid, gleam_mid, 8},   {{0, 8, 8, 8}, gleam_small, gleam_small, 8},
                          {{0, 0, 8, 8}, gleam_small, gleam_small, 8}};
  queue_gleam({Y1, Y2, K, K}, x, y, s, static_cast<int>(std::size(s)), -1);
}

void item_3d_sphere(int x, int y) {
  video_effect* e = effect("effects/sphere_small.bmp", {CK, B2, G2, G2}, {0, 0, 16, 16}, {x, y, 16, 16});
  for (int i = 0; i < 12; ++i) {
    push(e, VEE_SRC_RECT, {16 * i, 0, 16, 16});
    sleep(e, 3);
  }
  epq::add_video_effect(e);
}

void dropping_note(float x, float y, float end, bool kill, int seed, int life) {
  video_effect* e = effect("effects/paper.bmp", {Y1, Y2, K, K}, {0, 0, 16, 16}, {0, 0, 16, 16});
  const float v = static_cast<float>(seed) + 12 * x * y;
  // Converting NaN or a value too large for long long is undefined, so NaN becomes 0 and the rest
  // is held in range before the number serves as a seed.
  const long long whole = std::isnan(v) ? 0 : static_cast<long long>(std::clamp(v, -9.0e18f, 9.0e18f));
  // A draw of 2 makes the note stick at step 4 * (2 + 4) = 24. The path must be longer than that
  // for the note to stick at all, and life must not be below it, since life - stick becomes a
  // sleep.
  const int stick = 4 * (static_cast<int>(ves::random(4, static_cast<unsigned>(whole))) + 4);
  // The step limit also ends the loop for a very large y, where adding 1 to a float no longer
  // changes it.
  for (int i = 0; y < end && i < ves::max_steps; ++i) {
    y += 1;
    const float sway = 8 * nvl::math::linear_sine(static_cast<float>(0.1 * i));
    add_step(e, {float_to_int(x + sway), float_to_int(y), 16, 16}, 1);
    if (kill && i == stick) {
      e->push_back(vfx_event(VEE_LOAD_IMAGE, "effects/sticky_note.bmp"));
      sleep(e, life - stick);
      break;
    }
  }
  epq::add_video_effect(e);
}

void bucket(int x, int y, int dur) {
  video_effect* e = effect("effects/bucket.bmp", {K, B1, B2, CK}, {0, 0, 16, 16}, {x, y, 16, 16});
  for (int i = 0; i < 20; ++i) add_step(e, {x - i, y, 16, 16}, 1);
  sleep(e, 30);
  e->push_back(vfx_event(VEE_LOAD_IMAGE, "effects/bucket_315.bmp"));
  // The slide and the pause have used 50 frames, so dur is the whole life of the bucket and should
  // be at least 50.
  sleep(e, dur - 50);
  epq::add_video_effect(e);
}

void question_mark(int x, int y, int dur) {
  video_effect* e = effect("effects/question_mark.bmp", {B1, B2, G2, CK}, {0, 0, 16, 16}, {x, y, 16, 16});
  sleep(e, dur);
  epq::add_video_effect(e);
}

void heart(int x, int y) {
  video_effect* e = effect("effects/heart.bmp", {R1, K, K, K}, {0, 0, 16, 16}, {x, y, 16, 16});
  for (int i = 0; i < 32; ++i) {
    y = static_cast<int>(y - 0.5);  // one pixel up while above 0; 0 or less stays
    add_step(e, {float_to_int(static_cast<float>(x) + 4 * nvl::math::linear_sine(static_cast<float>(i / 8.0))), y, 16, 16}, 1);
  }
  epq::add_video_effect(e);
}

void beams(int x, int y, bool, float velocity, int o) {
  video_effect* e = effect("effects/beam.bmp", {B1, B2, G2, G2}, {0, 0, 32, 8}, {x, y, 32, 8});
  // Here o is the distance already covered, so a start above 0 begins partway along. From x 144
  // the last offset of 191 puts the 32-pixel beam at -47, past the left edge. At speed 3 a full
  // crossing takes 64 steps; the step limit ends a beam whose speed rounds to no movement.
  for (int n = 0; o <= 191 && n < ves::max_steps; ++n) {
    add_step(e, {x - o, y, 32, 8}, 1);
    o = float_to_int(static_cast<float>(o) + velocity);
  }
  epq::add_video_effect(e);
}

void drinker(int x, int y) {
  video_effect* e = effect("effects/particle.bmp", {B1, B2, G2, G2}, {24, 0, 8, 8}, {x, y, 8, 8});
  for (int i = 0; i < 50; ++i) {
    // The first argument shrinks from 25 to 1 over the 50 steps, so the droplet spirals in toward
    // x, y.
    const __TEMPLATE_O2<int> t = theta_circle(25 - i / 2, 64, i);
    add_step(e, {x + t._x, y + t._y, 8, 8}, 1);
  }
  epq::add_video_effect(e);
}

void sparkless(int x, int y, int d) {
  const gleam_step s[] = {{{0, 8, 8, 8}, 4, 4, 5}, {{8, 16, 16, 16}, 2, 0, 5}, {{8, 0, 16, 16}, 4, 0, 5}};
  queue_gleam({G1, G2, K, K}, x, y, s, static_cast<int>(std::size(s)), d);
}

// --- The move id table -----------------------------------------------------------------------------

void add_nice_move_rows() {
  // Ids 32 to 65 appear once each. The function for 52 takes a third argument and does not fit a
  // row, so a lambda passes 0 for it. The array is static, so the rows stay valid after this
  // function returns.
  static const move_row rows[] = {
      {32, move_effect_run_amok},       {33, move_effect_creme_brulee},  {34, move_effect_clean_sweep},
      {35, move_effect_chain_reaction}, {36, move_effect_slip_n_slide},  {37, move_effect_laundry_blast},
      {38, move_effect_grocery_run},    {39, move_effect_sugar_rush},    {40, move_effect_pillow_fight},
      {41, match_effect_hyperblaster},  {42, move_effect_soft_cover},    {43, move_effect_curl_up},
      {44, move_effect_block},          {45, move_effect_chroma_shift},  {46, move_effect_bubble_wrap},
      {47, move_effect_fist_bump},      {48, move_effect_lift_off},      {49, move_effect_float},
      {50, move_effect_shiny_object},   {51, move_effect_sand_flick},
      {52, [](int pos, int range) { move_effect_protection(pos, range, 0); }},
      {53, move_effect_pinch},          {54, move_effect_snacktime},     {55, move_effect_postering},
      {56, move_effect_spotlight},      {57, move_effect_empty_bucket},  {58, move_effect_bow_tie_bind},
      {59, move_effect_hug_it_out},     {60, move_effect_tear_drop},     {61, move_effect_commute},
      {62, move_effect_drink_milk},     {63, move_sparkle_pizzazz},      {64, move_sparkle_pep_talk},
      {65, move_sparkle_doodle},
  };
  add_move_rows(rows, static_cast<int>(std::size(rows)));
}
