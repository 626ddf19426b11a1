/*
 * Plays the logo sequence by writing colours into palette 1 at once and queuing the rest: music, a
 * backing plate, three icons with their colour steps, six drifting seeds and a final clear. The
 * icons' colour steps and the seeds refer to entries of that palette, so it must keep these values
 * until the sequence has played. Waits on the event queue space the stages apart, while a seed
 * carries its own waits in its script and drifts on as later events are queued.
 */
#include "animation/norvane_animation.h"

#include <algorithm>

#include "animation/scene_kit.h"
#include "game/draw/icon.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"
#include "norvane/core/color.h"
#include "norvane/core/nvl_math.h"
#include "norvane/core/palette.h"

namespace {

constexpr const char* logotype = "animation/norvane_animation/logotype.bmp";
constexpr const char* formation = "animation/norvane_animation/formation.bmp";
constexpr const char* growth_sheet = "animation/norvane_animation/growth_sheet.bmp";
constexpr int logo_music = 1;
constexpr int step_frames = 8;
// Icon slots; the plate takes slot 0.
constexpr int flower = 3, word = 1, burst = 2;
// The entry the logo gives the layers it keeps out of sight.
constexpr int hidden = 110;
// seed_steps has to match the 16 entries of each ramp: step i uses entry i and its half-alpha twin
// 16 + i, so a seventeenth step would run out of both.
constexpr int cell = 48, sheet_cells = 10, cells_a_row = 5, seed_steps = 16;

// Entries 0..15 fade a yellow-to-gold ramp in and out, 16..31 the same at half alpha, 40..47 the
// burst's whites and the flower's golds.
void write_palette_ramp() {
  nvn_palette& p = palettes[1];
  const nvn_color yellow(0xFFEA00), gold(0xD5C130);
  for (int k = 0; k < 16; ++k) {
    const float f = static_cast<float>(k + 1) / 16.0f;
    // The mix weight is 0 up to k = 3 and climbs to 0.75 at k = 15.
    nvn_color c = nvl::color::mix(gold, yellow, std::max(0.0f, f - 0.25f));
    c.set_alpha(static_cast<int>(255 * nvl::math::linear_sine(2 * f - 0.5f)));
    p.set_color(k, c);
    p.set_color(16 + k, nvn_color(c).set_alpha(c.a() / 2));
  }
  p.set_color(40, nvn_color(0xFFFFFF, 255));
  p.set_color(41, nvn_color(0xF8F8F8, 153));
  p.set_color(42, nvn_color(0xF8F8F8, 89));
  p.set_color(43, nvn_color(0xF8F8F8, 25));
  p.set_color(44, nvl::color::mix(yellow, gold, 0.25f).set_alpha(178));
  p.set_color(45, nvl::color::mix(yellow, gold, 0.75f).set_alpha(204));
  p.set_color(46, nvn_color(gold).set_alpha(127));
  p.set_color(47, yellow);
  p.set_color(hidden, nvn_color(0, 0));
}

// The icons are made with colour 0 in every layer. form_logo sets their first real colours with no
// wait in between, so it has to follow directly.
void place_logo() {
  const unsigned short unset[4] = {};
  epq::add_icon(0, full_screen_plate(0, 0));
  epq::sleep(step_frames);
  epq::add_icon(flower, make_icon(logotype, 1, unset, {16, 0, 32, 32}, {64, 48, 32, 32}, 1, false));
  epq::add_icon(word, make_icon(logotype, 1, unset, {0, 32, 64, 8}, {48, 80, 64, 8}, 1, false));
  epq::add_icon(burst, make_icon(formation, 1, unset, {0, 0, 40, 40}, {60, 42, 40, 40}, 1, false));
}

// The flower and the word share their colours at every step.
void logo_colors(int a, int b, int c, int d) {
  epq::icon_set_colors(flower, a, b, c, d);
  epq::icon_set_colors(word, a, b, c, d);
}

// The burst forms through its four cells while the flower and word brighten out of hiding.
void form_logo() {
  logo_colors(hidden, hidden, hidden, hidden);
  epq::icon_set_colors(burst, hidden, 43, hidden, hidden);
  struct step {
    int logo[4];
    int burst[2];
  };
  constexpr step steps[] = {{{45, hidden, 45, hidden}, {43, 42}},
                            {{44, hidden, 44, hidden}, {42, 41}},
                            {{41, 41, 41, hidden}, {44, 47}}};
  // Cell 0 is already up, so the steps move the burst's source to x = 40, 80 and 120. With the
  // wait after the loop that makes 32 frames until the final colours are set and the burst is
  // deleted.
  for (int i = 0; i < 3; ++i) {
    const step& s = steps[i];
    epq::sleep(step_frames);
    logo_colors(s.logo[0], s.logo[1], s.logo[2], s.logo[3]);
    epq::icon_set_colors(burst, s.burst[0], s.burst[1], hidden, hidden);
    epq::icon_src_rect(burst, 40 * (i + 1), 0, 40, 40);
  }
  epq::sleep(step_frames);
  logo_colors(40, 44, 47, hidden);
  epq::icon_delete(burst);
}

void release_seeds() {
  constexpr int x = 56, y = 40, apart = 32, last_drift = 240;
  __flying__dandelion(1, -1, -2, x, y, 2);
  __flying__dandelion(1, -2, -1, x, y, 2);
  epq::sleep(apart);
  __flying__dandelion(1, 1, 1, x, y, 1);
  __flying__dandelion(1, 2, 2, x, y, 1);
  epq::sleep(apart);
  __flying__dandelion(1, -2, 1, x, y, 0);
  epq::sleep(apart);
  __flying__dandelion(1, 2, -1, x, y, 0);
  // The last seed starts 96 frames after the first and drifts for 128, so this wait leaves the
  // finished logo alone for 112 frames before the clear.
  epq::sleep(last_drift);
}

}  // namespace

void __norvane__animation() {
  epq::play_music(logo_music, 0);
  write_palette_ramp();
  place_logo();
  form_logo();
  release_seeds();
  // Also removes the plate, flower and word, which nothing here deletes one by one.
  epq::clear_graphics();
}

void __flying__dandelion(float growth_rate, int dx, int dy, int x, int y, int z) {
  const unsigned short unset[4] = {};
  video_effect* e = make_video_effect(growth_sheet, 1, unset, {0, 0, cell, cell}, {0, 0, cell, cell}, z);
  for (int i = 0; i < seed_steps; ++i) {
    // Moved before use, so the first place shown is (x + dx, y + dy).
    x += dx;
    y += dy;
    // The last step has grown past the sheet and shows its first cell, fully faded.
    const int n = static_cast<int>(0.625f * static_cast<float>(i + 1) * growth_rate) % sheet_cells;
    // At a growth rate of 1, i = 7 gives n = 5, the first cell of the sheet's second row, at (0,
    // 48).
    e->push_back(vfx_event(VEE_DST_RECT, x, y, cell, cell))
        ->push_back(vfx_event(VEE_SRC_RECT, cell * (n % cells_a_row), cell * (n / cells_a_row), cell, cell))
        ->push_back(vfx_event(VEE_COLORS, 16 + i, i, 0, 0))
        ->push_back(vfx_event(VEE_SLEEP, step_frames));
  }
  epq::add_video_effect(e);
}
