/*
 * Writes the whole fall of a spinning coin into one effect's script in advance, then hands it to
 * the event queue. The script has 160 steps of 4 frames, and every sixth step changes the picture
 * of the turn.
 */
#include "animation/screen_transitions.h"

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
constexpr coin_picture turn[8] = {{0, 24, -4},  {24, 16, 4}, {40, 8, 4},  {48, 16, -4},
                                  {64, 24, -4}, {88, 16, 4}, {104, 8, 4}, {112, 16, -4}};

}  // namespace

void VFX_COIN_DROP(const unsigned short* colors) {
  video_effect* coin =
      make_video_effect(coin_image, 0, colors, {0, 0, coin_width, coin_width}, {0, 0, coin_width, coin_width}, 0);
  epq::play_sound(coin_sound_channel, coin_sound, coin_sound_restart);
  coin->push_back(vfx_event(VEE_DST_RECT, 8, 0, coin_width, coin_width));
  // With the first correction the coin starts at y = -28, wholly above the picture.
  int y = -coin_width, height = coin_width, picture = 0;
  for (int step = 0; step < coin_steps; ++step) {
    // The correction is half the change in height. The first picture starts at -28 and is 24 high,
    // centre -16; six steps later y is -16 + 4 = -12 with height 16, centre -4. The centre has
    // moved 12, exactly the fall of six steps. The eight corrections add up to 0, so turns do not
    // drift.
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
