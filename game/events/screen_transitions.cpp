/*
 * Builds screen changes as lists of timed steps and queues them through epq. Each moving picture
 * is a video effect whose rectangles alternate with sleeps, and the effect is handed to epq only
 * once its whole list is built. The match transition queues its bars, a wait for them, the loading
 * screen and the clearing in that order; the challenge version puts colour changes in front.
 */
#include "game/events/screen_transitions.h"

#include "game/draw/video_effect.h"
#include "game/events/epq.h"

namespace {

constexpr const char* coin_image = "dialog/coin_mask.bmp";
constexpr int coin_width = 24;
constexpr int coin_steps = 160;
constexpr int frames_per_step = 4;
constexpr int steps_per_picture = 6;
constexpr int fall_per_step = 2;
constexpr int coin_sound_channel = 1, coin_sound = 42;
constexpr char coin_sound_restart = 8;

// The eight pictures of one turn, one above the other in the image. The corrections keep the
// narrower pictures centred on the line the coin falls along.
struct coin_picture {
  int src_y, height, correction;
};
// Each correction is half the height lost or gained since the picture before: going from 24 to 16
// moves the top down by 4, going back moves it up by 4. The eight add up to zero, so the coin does
// not drift from turn to turn.
constexpr coin_picture turn[8] = {{0, 24, -4},  {24, 16, 4}, {40, 8, 4},  {48, 16, -4},
                                  {64, 24, -4}, {88, 16, 4}, {104, 8, 4}, {112, 16, -4}};

constexpr const char* bar_image = "pixels.bmp";
constexpr unsigned short bar_colors[4] = {0, 64001, 64001, 64001};  // black and three chroma keys
constexpr int bar_steps = 4, bar_step_frames = 30, bar_hold_frames = 120;
constexpr int lead_in_frames = 20;
constexpr int loading_frames = 60;
constexpr char loading_hold = 2;
constexpr int prelude_levels[] = {7, 8, 9, 8, 7, 0, 10, 11, 12, 11, 10, 0};
constexpr int prelude_step_frames = 6;

video_effect* make_bar() { return make_video_effect(bar_image, 0, bar_colors, {0, 0, 1, 1}, {0, 0, 1, 1}, 0); }

}  // namespace

// Each bar fills one quarter of the rectangle. The left two grow upwards, the right two downwards.
// With h = 96 a bar is 12, 24, 36, then 48 pixels high, which is half of h. The division by 8
// comes first, so h must be a multiple of 8, and w even, for the bars to close without a gap.
void _chunk(int x, int y, int vfx_width, int vfx_height) {
  const int w = vfx_width, h = vfx_height, c = w / 2;
  video_effect* a = make_bar();
  video_effect* b = make_bar();
  video_effect* lower = make_bar();
  video_effect* d = make_bar();
  for (int i = 0; i < bar_steps; ++i) {
    const int grown = h / 8 * (i + 1);
    a->push_back(vfx_event(VEE_DST_RECT, x, y + h / 2 - grown, c, grown));
    b->push_back(vfx_event(VEE_DST_RECT, x + c, y, c, grown));
    lower->push_back(vfx_event(VEE_DST_RECT, x, y + h - grown, c, grown));
    d->push_back(vfx_event(VEE_DST_RECT, x + c, y + h / 2, c, grown));
    for (video_effect* bar : {a, lower, b, d}) bar->push_back(vfx_event(VEE_SLEEP, bar_step_frames));
  }
  for (video_effect* bar : {a, lower, b, d}) {
    bar->push_back(vfx_event(VEE_SLEEP, bar_hold_frames));
    epq::add_video_effect(bar);
  }
}

void match_transition_graphics() {
  epq::sleep(lead_in_frames);
  for (int y : {0, 96})
    for (int x : {0, 80}) _chunk(x, y, 80, 96);
  epq::wait_for_video_effects();
  epq::loading_screen(loading_frames, loading_hold);
  epq::clear_graphics();
}

void challenge_match_transition_graphics() {
  for (int level : prelude_levels) {
    epq::world_color_swap(level);
    epq::sleep(prelude_step_frames);
  }
  // Colours must be back at level 0 before the bars start, whatever level the list ends on.
  epq::world_color_swap(0);
  match_transition_graphics();
}

void VFX_COIN_DROP(const unsigned short* colors) {
  video_effect* coin =
      make_video_effect(coin_image, 0, colors, {0, 0, coin_width, coin_width}, {0, 0, coin_width, coin_width}, 0);
  epq::play_sound(coin_sound_channel, coin_sound, coin_sound_restart);
  coin->push_back(vfx_event(VEE_DST_RECT, 8, 0, coin_width, coin_width));
  int y = -coin_width, height = coin_width, picture = 0;
  for (int step = 0; step < coin_steps; ++step) {
    // A new picture is due every 6 steps, so a full turn takes 48 steps or 192 frames. y starts at
    // -24 and the first correction makes it -28; six steps later it is -16, corrected to -12 for
    // the 16-pixel picture, and the centre has moved 12 pixels, just as in any other six steps.
    if (step % steps_per_picture == 0) {
      const coin_picture& p = turn[picture];
      coin->push_back(vfx_event(VEE_SRC_RECT, 0, p.src_y, coin_width, p.height));
      height = p.height;
      y += p.correction;
      picture = (picture + 1) % 8;
    }
    coin->push_back(vfx_event(VEE_DST_RECT, 0, y, coin_width, height));
    coin->push_back(vfx_event(VEE_SLEEP, frames_per_step));
    y += fall_per_step;
  }
  epq::add_video_effect(coin);
}
