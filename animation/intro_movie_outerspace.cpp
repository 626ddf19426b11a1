/*
 * Queues the backdrop and the saucer, waits while they play side by side, then clears them. Each
 * effect carries its own list of steps, so its length has to be set against that one wait. The
 * saucer's 372 frames must end inside the 420, or its brightening would be cut off.
 */
#include "animation/intro_movie_outerspace.h"

#include "animation/scene_kit.h"
#include "game/draw/icon.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"

namespace {

constexpr const char* stars_1 = "animation/intro_movie/stars_1.bmp";
constexpr const char* stars_2 = "animation/intro_movie/stars_2.bmp";
constexpr int movie_frames = 420;
// Ten rounds of two images at 30 frames each make 600 frames, so the stars twinkle until the
// clear.
constexpr int twinkles = 10, twinkle_frames = 30;
constexpr int saucer_steps = 62, saucer_step_frames = 6;

}  // namespace

void __intro__movie__outerspace() {
  __space__bg__effect();
  __space__saucer__effect();
  epq::sleep(movie_frames);
  epq::clear_graphics();
}

void __space__bg__effect() {
  const unsigned short planet[4] = {0, scene_color(0x2A4D69), scene_color(0x7A9BD5), scene_color(0xD0D0D0)};
  const unsigned short stars[4] = {scene_color(0xC0A65A), scene_color(0xD1B000), 0, 0};
  epq::add_icon(0, full_screen_plate(0, -1));
  epq::add_icon(1, make_icon("animation/intro_movie/planet.bmp", 0, planet, {0, 0, 120, 64}, {40, 80, 120, 64}, 1,
                             false));
  video_effect* e = make_video_effect(stars_1, 0, stars, {0, 0, 160, 144}, {0, 0, 160, 144}, 0);
  for (int i = 0; i < twinkles; ++i) {
    e->push_back(vfx_event(VEE_LOAD_IMAGE, stars_1))->push_back(vfx_event(VEE_SLEEP, twinkle_frames));
    e->push_back(vfx_event(VEE_LOAD_IMAGE, stars_2))->push_back(vfx_event(VEE_SLEEP, twinkle_frames));
  }
  epq::add_video_effect(e);
}

void __space__saucer__effect() {
  const unsigned short colors[4] = {scene_color(0x5B8C5A), scene_color(0xA0C68B), scene_color(0xA7D6DB),
                                    scene_color(0xD0D0D0)};
  video_effect* e = make_video_effect("animation/intro_movie/saucer.bmp", 0, colors, {0, 0, 32, 16}, {}, 1);
  for (int i = 0; i < saucer_steps; ++i) {
    // Whole-number halving moves it one pixel every second step: i = 61 gives 30 + 16 = 46.
    add_step(e, {i / 2 + 16, 72, 32, 16}, saucer_step_frames);
    // The last three steps brighten it towards its fourth colour.
    if (i >= saucer_steps - 3) e->push_back(vfx_event(VEE_COLOR_SWAP, 10 + i - (saucer_steps - 3)));
  }
  epq::add_video_effect(e);
}
