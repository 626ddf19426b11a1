/*
 * Plays a timed scene by putting moving layers on the event queue and letting the sleeps between
 * and after them set its length. Each layer is one video effect whose whole path is written out in
 * advance as steps, so the layers advance side by side while the queue waits. The sky comes first
 * because it fills the shared colours that later layers read. The step lists are long enough to
 * outlast the 771 frames before the white screen, whose clear ends them.
 */
#include "animation/intro_movie_city.h"

#include "animation/scene_kit.h"
#include "game/draw/icon.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"
#include "norvane/core/nvn_color_id.h"

namespace {

constexpr const char* pixels = "pixels.bmp";
constexpr const char* clouds = "animation/intro_movie/clouds.bmp";
constexpr const char* gradient = "animation/intro_movie/gradient.bmp";
constexpr const char* guy = "animation/intro_movie/guy.bmp";
constexpr const char* guy_look_up = "animation/intro_movie/guy_look_up.bmp";
constexpr int sky_frames = 1000;
// At 2 frames a step the 400 grass steps last 800 frames, just past the 771 before the white
// screen; many fewer would stop the ground early.
constexpr int pan_steps = 320, grass_steps = 400;
constexpr int chroma_key = NVN_COLOR_CHROMA_KEY, white = NVN_COLOR_WHITE;

// Set by __sky__background__effect before the layers that read them are built.
unsigned short sky1, sky2, sky3, sky4, sky_white, olive_green_dark, olive_green_birght;

// One still picture, stretched from src to dst and kept for 1000 frames; it is also handed to
// queue_sky_columns, so its parameters must fit that call.
void queue_sky_tile(const char* image, const unsigned short* colors, __nvn_rect<int> src, __nvn_rect<int> dst) {
  video_effect* e = make_video_effect(image, 0, colors, src, dst, -1);
  e->push_back(vfx_event(VEE_SLEEP, sky_frames));
  epq::add_video_effect(e);
}

void queue_panning(const char* image, const unsigned short* colors, __nvn_rect<int> src, int x, int y, int rate,
                   int dx, bool loops) {
  video_effect* e = make_video_effect(image, 0, colors, src, {x, y, src._w, src._h}, 0);
  if (loops) e->push_back(vfx_event(VEE_TOGGLE_LOOP, 1));
  for (int i = 0; i < pan_steps; ++i) add_step(e, {x + dx * i, y, src._w, src._h}, rate);
  epq::add_video_effect(e);
}

void queue_cloud(__nvn_rect<int> src, int x, int y, int rate, int dx) {
  const unsigned short colors[4] = {0, 0, sky3, sky_white};
  queue_panning(clouds, colors, src, x, y, rate, dx, true);
}

// The saucer's glow, by the pulse counter: a 12-step cycle that starts at 30.
void add_glow(video_effect* e, int& pulse) {
  switch (pulse) {
    case 30: case 38: e->push_back(vfx_event(VEE_COLOR_SWAP, 10)); break;
    case 32: case 36: e->push_back(vfx_event(VEE_COLOR_SWAP, 11)); break;
    case 34: e->push_back(vfx_event(VEE_COLOR_SWAP, 12)); break;
    case 40: e->push_back(vfx_event(VEE_COLOR_SWAP, 0)); break;
    // Step 42 counts as step 30 of the next round, and the next count is 31, so the swap to 10 is
    // not sent twice.
    case 42:
      e->push_back(vfx_event(VEE_COLOR_SWAP, 10));
      pulse = 30;
      break;
    default: break;
  }
}

// The saucer's hover frames, by the bob counter: a 40-step cycle through its three frames.
void add_hover(video_effect* e, int& bob) {
  switch (bob) {
    case 40: bob = 0; [[fallthrough]];
    case 0: e->push_back(vfx_event(VEE_SRC_RECT, 0, 0, 56, 32)); break;
    case 10: case 30: e->push_back(vfx_event(VEE_SRC_RECT, 56, 0, 56, 32)); break;
    case 20: e->push_back(vfx_event(VEE_SRC_RECT, 112, 0, 56, 32)); break;
    default: break;
  }
  // Counted after the switch, so 0, 10, 20 and 30 show frames 0, 1, 2 and 1, ten steps each.
  ++bob;
}

// Steps 0 to 8 replace the four colours every second step, starting from chroma key with one white
// and ending on the set the saucer was made with.
void add_fade_in(video_effect* e, int i) {
  switch (i) {
    case 0: e->push_back(vfx_event(VEE_COLORS, chroma_key, chroma_key, chroma_key, sky_white)); break;
    case 2: e->push_back(vfx_event(VEE_COLORS, sky_white, sky_white, sky_white, sky_white)); break;
    case 4: e->push_back(vfx_event(VEE_COLORS, olive_green_birght, olive_green_birght, olive_green_birght, sky_white)); break;
    case 6: e->push_back(vfx_event(VEE_COLORS, olive_green_dark, olive_green_dark, olive_green_birght, sky_white)); break;
    case 8: e->push_back(vfx_event(VEE_COLORS, 0, olive_green_dark, olive_green_birght, sky_white)); break;
    default: break;
  }
}

void brighten_to_white() {
  for (int level = 10; level <= 12; ++level)
    for (int i = 0; i < 3; ++i) {
      epq::vfx_color_swap(level);
      epq::sleep(1);
    }
}

}  // namespace

void __intro__movie__city() {
  __sky__background__effect();
  __panning__cloud__large__effect(0, 0, 100, 1);
  __panning__cloud__small__effect(98, 0, 100, 1);
  __panning__cloud__small__effect(-24, 0, 100, 1);
  // The copies stand 104 pixels apart, their own width, and those left of the screen slide in as
  // the row moves right.
  for (int x : {104, 0, -104, -208}) __panning__skyscrapers__effect(x, 36, 10, 1);
  // Grass moves a pixel every 2 frames, about 385 by the white screen, so the tile from -504 is
  // then at -119 and still covers the left edge.
  for (int x : {120, 0, -168, -336, -504, -672}) __panning__grass__effect(x, 80, 2);
  // Six run cycles last 480 frames, so he looks up 240 frames after the saucer is queued.
  __guy__effect(56, 64, 10);
  epq::sleep(240);
  __saucer__animation(2);
  epq::sleep(450);
  epq::sleep(72);
  brighten_to_white();
  __white__screen__effect();
  epq::sleep(300);
  epq::clear_graphics();
  // Released after the clear, so that layers on view up to then keep their images.
  for (const char* image : {clouds, "animation/intro_movie/saucer_animated.bmp", gradient,
                            "animation/intro_movie/skyscrapers.bmp", "animation/intro_movie/grass.bmp", guy,
                            guy_look_up})
    epq::free_texture(image);
}

void __sky__background__effect() {
  sky1 = scene_color(0x6BA7EE);
  sky2 = scene_color(0x8BB0E7);
  sky3 = scene_color(0xA6BEE7);
  sky4 = scene_color(0xB9D2F4);
  sky_white = scene_color(0xEAF8F8);
  olive_green_dark = scene_color(0x5B8C5A);
  olive_green_birght = scene_color(0x86C860);
  // Each set starts one colour later than the one before, a at sky1, c at sky2, up to f, which is
  // all white, so the gradient gets paler band by band.
  const unsigned short a[4] = {sky1, sky2, sky3, sky_white};
  const unsigned short c[4] = {sky2, sky3, sky4, sky_white};
  const unsigned short d[4] = {sky3, sky4, sky_white, sky_white};
  const unsigned short e[4] = {sky4, sky_white, sky_white, sky_white};
  const unsigned short f[4] = {sky_white, sky_white, sky_white, sky_white};
  queue_sky_tile(pixels, a, {0, 0, 1, 1}, {0, 0, 160, 32});
  const sky_band bands[] = {{gradient, a, {0, 8, 8, 8}, 32, 8},  {gradient, c, {0, 16, 8, 8}, 40, 8},
                            {gradient, d, {0, 16, 8, 8}, 48, 8}, {gradient, e, {0, 16, 8, 8}, 56, 8},
                            {gradient, f, {0, 20, 8, 4}, 64, 4}};
  queue_sky_columns(bands, 5, queue_sky_tile);
}

void __panning__cloud__large__effect(int x, int y, int update_rate, int dx) {
  queue_cloud({32, 0, 48, 24}, x, y, update_rate, dx);
}

void __panning__cloud__small__effect(int x, int y, int update_rate, int dx) {
  queue_cloud({0, 0, 32, 16}, x, y, update_rate, dx);
}

void __panning__skyscrapers__effect(int x, int y, int update_rate, int dx) {
  const unsigned short colors[4] = {scene_color(0x120D0D), scene_color(0x949080), sky3, sky_white};
  queue_panning("animation/intro_movie/skyscrapers.bmp", colors, {0, 0, 104, 56}, x, y, update_rate, dx, false);
}

void __panning__grass__effect(int x, int y, int update_rate) {
  const unsigned short colors[4] = {olive_green_dark, olive_green_birght, sky_white, sky_white};
  video_effect* e = make_video_effect("animation/intro_movie/grass.bmp", 0, colors, {0, 0, 168, 64}, {x, y, 168, 64}, 0);
  for (int i = 0; i < grass_steps; ++i) add_step(e, {x + i + 1, y, 168, 64}, update_rate);
  epq::add_video_effect(e);
}

void __guy__effect(int x, int y, int update_rate) {
  const unsigned short colors[4] = {0, scene_color(0x423A68), scene_color(0x4268F8), scene_color(0xEAB762)};
  video_effect* e = make_video_effect(guy, 0, colors, {0, 0, 48, 56}, {x, y, 48, 56}, 0);
  for (int i = 0; i < 6; ++i) __guy__running__loop(e, update_rate, x, y, 0, 0, false);
  for (int i = 0; i < 5; ++i) __guy__running__loop(e, update_rate, x, y, 0, 0, true);
  epq::add_video_effect(e);
}

// x and y are references, so a moving run carries on from where the last cycle ended; with dx and
// dy 0 he stays put.
void __guy__running__loop(video_effect* e, int update_rate, int& x, int& y, int dx, int dy, bool look_up) {
  e->push_back(vfx_event(VEE_LOAD_IMAGE, look_up ? guy_look_up : guy));
  for (int n = 0; n < 8; ++n) {
    x += dx;
    y += dy;
    // The sheet holds four cells a row: n = 5 gives column 1, row 1, so the source starts at (48,
    // 56).
    e->push_back(vfx_event(VEE_DST_RECT, x, y, 48, 56))
        ->push_back(vfx_event(VEE_SRC_RECT, 48 * (n % 4), 56 * (n / 4), 48, 56))
        ->push_back(vfx_event(VEE_SLEEP, update_rate));
  }
}

void __saucer__animation(int update_rate) {
  const unsigned short colors[4] = {0, olive_green_dark, olive_green_birght, sky_white};
  video_effect* e =
      make_video_effect("animation/intro_movie/saucer_animated.bmp", 0, colors, {0, 32, 56, 32}, {94, 40, 56, 32}, 0);
  float fx = 94.0f;
  int bob = 0, pulse = 0;
  for (int i = 0; i < pan_steps; ++i) {
    // It glides half a pixel a step from 94 to 10, which takes 168 steps. The pulse counter stays
    // 0 up to step 200 and reaches 30, the first glow, at step 230.
    if (fx > 10)
      fx -= 0.5f;
    else if (i > 200)
      ++pulse;
    add_step(e, {static_cast<int>(fx), 40, 56, 32}, update_rate);
    add_fade_in(e, i);
    add_glow(e, pulse);
    add_hover(e, bob);
  }
  epq::add_video_effect(e);
}

void __white__screen__effect() {
  epq::clear_graphics();
  epq::add_icon(0, full_screen_plate(white, 0));
}
