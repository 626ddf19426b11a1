/*
 * Queues the title scene: a sky of still tiles, pulsing stars, the logo icons, clouds, a bobbing
 * saucer with its rings, and shooting stars. Apart from the icons, everything is an effect whose
 * script loops, so its motion is written out once and repeats. The saucer is built before the
 * rings because they share a still copy of it, taken before the queue receives the original. The
 * rings put waits on the event queue, so the order of the calls decides what starts together with
 * the sky and what starts later.
 */
#include "animation/title_screen_animation.h"

#include "animation/scene_kit.h"
#include "game/draw/icon.h"
#include "game/draw/patterns.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"
#include "norvane/core/nvn_color_id.h"

namespace {

constexpr const char* pixels = "pixels.bmp";
constexpr const char* gradient = "animation/title_screen/gradient.bmp";
constexpr const char* main_title_logo = "animation/title_screen/main_title_logo.bmp";
constexpr unsigned short G1 = NVN_COLOR_TITLE_SCREEN_GRADIENT_1, G2 = NVN_COLOR_TITLE_SCREEN_GRADIENT_2,
                         G3 = NVN_COLOR_TITLE_SCREEN_GRADIENT_3, G4 = NVN_COLOR_TITLE_SCREEN_GRADIENT_4,
                         G5 = NVN_COLOR_TITLE_SCREEN_GRADIENT_5, G6 = NVN_COLOR_TITLE_SCREEN_GRADIENT_6,
                         G7 = NVN_COLOR_TITLE_SCREEN_GRADIENT_7, W = NVN_COLOR_TITLE_SCREEN_CLOUD_COLOR,
                         K = NVN_COLOR_CHROMA_KEY, brown = NVN_COLOR_TITLE_SCREEN_BROWN,
                         saucer_color = NVN_COLOR_TITLE_SCREEN_SAUCER_COLOR;
constexpr unsigned short cloud_colors[4] = {NVN_COLOR_TITLE_SCREEN_CLOUD_GRAY, NVN_COLOR_TITLE_SCREEN_CLOUD_LIGHT_ORANGE,
                                            NVN_COLOR_TITLE_SCREEN_CLOUD_LIGHT_YELLOW, 0};
constexpr int rings = 6, ring_frames = 8;
constexpr int cloud_step_frames = 8, cloud_first_x = -144, cloud_last_x = 159;
// Below this row a shooting star has left the sky; the rest of its path lies far below the picture.
constexpr int star_floor = 88, out_of_sight = 1000;

// An effect that stays as it is until the graphics are cleared.
void queue_still(const char* image, const unsigned short* colors, __nvn_rect<int> src, __nvn_rect<int> dst) {
  // Depth -1 keeps the sky behind the stars, clouds and saucer, which are at depth 0.
  video_effect* e = make_video_effect(image, 0, colors, src, dst, -1);
  e->push_back(vfx_event(VEE_TOGGLE_LOOP, 1))->push_back(vfx_event(VEE_SLEEP, 60));
  epq::add_video_effect(e);
}

void queue_star_cluster(__nvn_rect<int> src, int x, int y, int o) {
  const unsigned short colors[4] = {cloud_colors[0], cloud_colors[1], K, K};
  video_effect* e = make_video_effect("animation/title_screen/star_cluster.bmp", 0, colors, src, {x, y, 8, 8}, 0);
  __star__pulsing(e, o);
  epq::add_video_effect(e);
}

}  // namespace

void __title__screen__animation() {
  __title__screen__background();
  __title__screen__brand();
  // The clouds form two pairs. Inside a pair the x values lie 48 apart, and the pairs lie 152
  // apart, half of the 304 places in a cloud's cycle, so they stay evenly spread as they loop.
  __title__screen__looping__cloud(80, 112, {0, 0, 72, 24});
  __title__screen__looping__cloud(32, 104, {72, 8, 32, 16});
  __title__screen__looping__cloud(232, 112, {0, 0, 72, 24});
  __title__screen__looping__cloud(184, 104, {72, 8, 32, 16});
  __title__screen__saucer__fx__effects(__title__screen__saucer__effect());
  // The three share a cycle of 4000 frames, so their births stay at 1000, 2200 and 3000 within it.
  // A different lifespan for one of them would let it drift against the others.
  __shooting__star__effect(200, -8, 1000, 4000);
  __shooting__star__effect(80, -8, 2200, 4000);
  __shooting__star__effect(120, -8, 3000, 4000);
}

void __title__screen__background() {
  const unsigned short s0[4] = {G1, 0, 0, 0}, s1[4] = {G1, G2, G3, 0}, s2[4] = {G3, G4, G5, 0},
                       s3[4] = {G4, G5, G6, 0}, s4[4] = {G6, G7, W, 0}, s5[4] = {W, W, 0, 0};
  // Each band has to start where the one above ends: 64 rows, four gradients of 8 and a last band
  // of 48 make the 144 rows of the picture. Neighbouring bands share colours so that the gradient
  // runs on across the seams.
  const sky_band bands[] = {{pixels, s0, {0, 0, 1, 1}, 0, 64},    {gradient, s1, {0, 0, 8, 8}, 64, 8},
                            {gradient, s2, {0, 8, 8, 8}, 72, 8},  {gradient, s3, {0, 16, 8, 8}, 80, 8},
                            {gradient, s4, {0, 24, 8, 8}, 88, 8}, {pixels, s5, {0, 0, 1, 1}, 96, 48}};
  queue_sky_columns(bands, 6, queue_still);
  // Places 0, 2 and 4 set the three clusters a third of the six-colour cycle apart.
  queue_star_cluster({0, 0, 8, 8}, 32, 0, 0);
  queue_star_cluster({8, 0, 8, 8}, 88, 56, 2);
  queue_star_cluster({16, 0, 8, 8}, 144, 16, 4);
}

void __star__pulsing(video_effect*& e, int o) {
  // Runs up from G1 to G4 and back down to G2, so the wrap to G1 is one small step like the
  // others. With o = 2 the first change sets G3, G4, G3, G2. A negative o would index before the
  // array.
  const unsigned short cycle[6] = {G1, G2, G3, G4, G3, G2};
  const auto c = [&](int k) { return cycle[(o + k) % 6]; };
  e->push_back(vfx_event(VEE_TOGGLE_LOOP, 1));
  // The wait comes before the colours, so a cluster first shows the colours it was made with for
  // 10 frames. The four rounds take 240 frames.
  for (int round = 0; round < 4; ++round)
    for (int j = 0; j < 6; ++j)
      e->push_back(vfx_event(VEE_SLEEP, 10))->push_back(vfx_event(VEE_COLORS, c(j), c(j + 1), c(j + 2), c(j + 3)));
}

void __title__screen__brand() {
  const unsigned short a[4] = {brown, NVN_COLOR_TITLE_SCREEN_BEIGE, NVN_COLOR_TITLE_SCREEN_GRAY, saucer_color};
  const unsigned short b[4] = {saucer_color, G3, 0, 0};
  const unsigned short c[4] = {0, saucer_color, 0, 0};
  epq::add_icon(15, make_icon(main_title_logo, 0, a, {0, 0, 152, 48}, {8, 8, 152, 48}, 1, false));
  // The logo stands at (8, 8), so the part at (144, 16) of the image belongs at (152, 24): this
  // icon lies exactly over the same part of the one below. Moving the logo means moving this one
  // too.
  epq::add_icon(19, make_icon(main_title_logo, 0, b, {144, 16, 8, 8}, {152, 24, 8, 8}, 2, false));
  epq::add_icon(14, make_icon("animation/title_screen/rights_reserved.bmp", 0, c, {0, 0, 136, 8}, {13, 136, 136, 8},
                              2, false));
}

void __title__screen__looping__cloud(int x, int y, __nvn_rect<int> src) {
  video_effect* e =
      make_video_effect("animation/title_screen/clouds.bmp", 0, cloud_colors, src, {x, y, src._w, src._h}, 0);
  e->push_back(vfx_event(VEE_TOGGLE_LOOP, 1));
  // The 304 places from -144 to 159 take 2432 frames. At both ends a cloud is outside the picture
  // or on its last column, so the jump back is hardly seen. The x passed in sets how far the cycle
  // is run ahead, not where the cloud starts: 80 gives 8 * 368 = 2944 updates, one cycle and 512
  // more, which is 64 places on, near column -80.
  for (int i = cloud_first_x; i <= cloud_last_x; ++i)
    e->push_back(vfx_event(VEE_DST_RECT, i, y, src._w, src._h))->push_back(vfx_event(VEE_SLEEP, cloud_step_frames));
  // Started part-way through its cycle, so that the four clouds stand apart from the first frame.
  for (int i = 0; i < cloud_step_frames * (x + 288); ++i) e->update();
  epq::add_video_effect(e);
}

std::shared_ptr<const video_effect> __title__screen__saucer__effect() {
  const unsigned short colors[4] = {brown, 0, 0, 0};
  video_effect* e = make_video_effect("animation/title_screen/saucer.bmp", 0, colors, {0, 0, 56, 32},
                                      {48, 64, 56, 32}, 0);
  struct step {
    int y;       // 0: the place stays
    int frame;   // the picture's x in the image, or -1 to keep it
    int sleep;
  };
  // One bob takes 100 frames, down from row 64 to 68 and back, while the picture goes through x =
  // 0, 64, 128 and 64. The first entry names picture 0 so that a new round does not go on with the
  // one at 64.
  constexpr step bob[] = {{64, 0, 16}, {65, -1, 8}, {66, -1, 4}, {0, 64, 8},  {67, -1, 8}, {68, -1, 4},
                          {0, 128, 8}, {67, -1, 8}, {66, -1, 4}, {0, 64, 8}, {65, -1, 8}, {64, -1, 16}};
  e->push_back(vfx_event(VEE_TOGGLE_LOOP, 1));
  for (const step& s : bob) {
    if (s.y) e->push_back(vfx_event(VEE_DST_RECT, 48, s.y, 56, 32));
    if (s.frame >= 0) e->push_back(vfx_event(VEE_SRC_RECT, s.frame, 0, 56, 32));
    e->push_back(vfx_event(VEE_SLEEP, s.sleep));
  }
  std::shared_ptr<const video_effect> as_built = still_copy(*e);
  epq::add_video_effect(e);
  return as_built;
}

void __title__screen__saucer__fx__effects(std::shared_ptr<const video_effect> saucer) {
  for (int i = 0; i < rings; ++i) {
    // f runs 0, -4, -8 and again, so the rings start 8, 4 and 0 pixels down from the place they
    // snap to.
    __saucer__fx__effect(-4.0f * static_cast<float>(i % 3), 40, saucer);
    epq::sleep(ring_frames);
  }
}

void __saucer__fx__effect(float f, int duration, std::shared_ptr<const video_effect> saucer) {
  const unsigned short colors[4] = {cloud_colors[0], cloud_colors[1], K, K};
  video_effect* e =
      make_video_effect("animation/title_screen/saucer_fx.bmp", 0, colors, {0, 0, 16, 16}, {-16, -16, 16, 16}, 0);
  e->follow(std::move(saucer));
  // The snap has to come before the additive step, which shifts the ring from the place it snapped
  // to. As both are inside the loop, every round starts again from the saucer and the moves to the
  // right do not pile up.
  e->push_back(vfx_event(VEE_TOGGLE_LOOP, 1))
      ->push_back(vfx_event(VEE_SNAP_TO_MASTER, 0))
      ->push_back(vfx_event(VEE_DST_RECT_ADDITIVE, 35, static_cast<int>(8 + f), 0, 0));
  // A duration of 40 gives d = 34 down to 2: 17 steps of 2 pixels and 2 frames. d % 4 alternates
  // between 2 and 0, so brown swaps between the first two layers at every step. The duration has
  // to be above 6, or the looping script would hold no wait.
  for (int d = duration - 6; d > 0; d -= 2) {
    e->push_back(vfx_event(VEE_DST_RECT_ADDITIVE, 2, 0, 0, 0));
    e->push_back(d % 4 == 0 ? vfx_event(VEE_COLORS, brown, K, K, K) : vfx_event(VEE_COLORS, K, brown, K, K));
    e->push_back(vfx_event(VEE_SLEEP, 2));
  }
  epq::add_video_effect(e);
}

// lifespan is the length of the whole cycle including the birth_timer wait, not of the flight.
// Starting at y = -8 keeps the 8-pixel star just above the picture during the first wait.
void __shooting__star__effect(int x, int y, int birth_timer, int lifespan) {
  const unsigned short colors[4] = {saucer_color, saucer_color, 0, 0};
  video_effect* e =
      make_video_effect("animation/title_screen/shooting_star.bmp", 0, colors, {0, 0, 8, 8}, {x, y, 8, 8}, 0);
  e->push_back(vfx_event(VEE_TRAIL_PATTERN, trail_pattern(0, saucer_color)))
      ->push_back(vfx_event(VEE_TOGGLE_LOOP, 1))
      ->push_back(vfx_event(VEE_SLEEP, birth_timer));
  // With 1000 and 4000 this makes 1500 steps of 2 frames, most of them spent out of sight to fill
  // the cycle.
  for (int i = 0; i < (lifespan - birth_timer) / 2; ++i) {
    x -= 4;
    y += 4;
    e->push_back(vfx_event(VEE_DST_RECT, x, y, 8, 8));
    // From y = -8 the star blinks for 24 steps, down to row 88. The next step places it at 92
    // without setting colours, so it keeps the K layers of the step before. From then on y is put
    // back to 1000 each time and the star waits at 1004.
    if (y > star_floor)
      y = out_of_sight;
    else if (i % 2 == 0)
      e->push_back(vfx_event(VEE_COLORS, saucer_color, G4, K, K));
    else
      e->push_back(vfx_event(VEE_COLORS, K, K, K, K));
    e->push_back(vfx_event(VEE_SLEEP, 2));
  }
  epq::add_video_effect(e);
}
