/*
 * Builds the battle status animations, from cards, leaves and flames over one portrait to shakes
 * of the whole picture. A typical routine asks ves::get_icon for the portrait, which also queues
 * the opening 60-frame wait, takes its corner with place_of, fills a video_effect with timed
 * events and hands it to epq. Waits pushed into an effect pace that effect alone, while epq waits
 * pace the queue. Several routines keep queuing their waits and icon events when the portrait is
 * missing, whereas others return at once. A script is complete before its effect is added, since
 * the queue owns it from then on.
 */
#include "animation/match_effects.h"

#include <algorithm>

#include "animation/match_action_animation_heat.h"
#include "animation/match_effect.h"
#include "animation/scene_kit.h"
#include "game/draw/icon.h"
#include "game/draw/patterns.h"
#include "game/draw/post_processing.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"
#include "norvane/core/nvl_math.h"
#include "norvane/core/nvn_color_id.h"

namespace {

constexpr unsigned short red_card[4] = {NVN_COLOR_BLACK, NVN_EFFECT_RED_1, NVN_EFFECT_RED_2, NVN_EFFECT_GRAY_2};
constexpr unsigned short yellow_card[4] = {NVN_COLOR_BLACK, NVN_EFFECT_YELLOW_1, NVN_EFFECT_YELLOW_2,
                                           NVN_EFFECT_GRAY_2};
constexpr unsigned short black[4] = {};
constexpr unsigned short leaf_colors[4] = {NVN_EFFECT_GREEN_1, NVN_EFFECT_GREEN_2, NVN_COLOR_BLACK, NVN_COLOR_BLACK};
constexpr unsigned short sparkle_colors[4] = {NVN_EFFECT_GRAY_1, NVN_EFFECT_GRAY_2, NVN_COLOR_WHITE, NVN_COLOR_BLACK};
constexpr unsigned short fire_colors[4] = {NVN_EFFECT_RED_1, NVN_EFFECT_RED_2, NVN_COLOR_BLACK, NVN_COLOR_BLACK};
constexpr unsigned short bird_colors[4] = {NVN_COLOR_BLACK, NVN_EFFECT_YELLOW_1, NVN_EFFECT_GRAY_2, NVN_COLOR_BLACK};
constexpr unsigned short hand_colors[4] = {NVN_COLOR_BLACK, NVN_EFFECT_GRAY_1, NVN_EFFECT_GRAY_2, NVN_COLOR_WHITE};
constexpr unsigned short rain_colors[4] = {NVN_COLOR_BLACK, NVN_COLOR_CHROMA_KEY, NVN_COLOR_CHROMA_KEY,
                                           NVN_COLOR_CHROMA_KEY};
constexpr SDL_Rect whole_picture = {0, 0, 160, 144};
// Horizontal shifts of the whole picture in pixels. The last must be 0, or the picture would stay
// displaced after the shake.
constexpr int shake_offsets[] = {2, 0, 1, 0, 0, 0};
constexpr int shake_gap = 5;
constexpr int twirl_frames = 5, twirl_turns = 4;
constexpr const char* twirls_small[] = {"effects/twirl_small_0.bmp", "effects/twirl_small_90.bmp",
                                        "effects/twirl_small_180.bmp", "effects/twirl_small_270.bmp"};
constexpr const char* twirls[] = {"effects/twirl_0.bmp", "effects/twirl_90.bmp", "effects/twirl_180.bmp",
                                  "effects/twirl_270.bmp"};
constexpr int twirl_slot = 1;
constexpr int end_icon_effect = 5;  // ends the running icon effect and starts none
constexpr int sound_channel = 1, rain_sound = 42;
constexpr char sound_restart = 8;

// The portrait's top-left, when there is a portrait.
bool place_of(const icon* ico, int& x, int& y) {
  // An icon without a sprite counts as no portrait. On failure x and y keep the caller's values,
  // so the result has to be tested before they are used.
  if (!ico || !ico->_sprite) return false;
  x = ico->_sprite->_dst_rect._x;
  y = ico->_sprite->_dst_rect._y;
  return true;
}

void push(video_effect* e, VEE type, __nvn_rect<int> r) { e->push_back(vfx_event(type, r)); }
void sleep(video_effect* e, int frames) { e->push_back(vfx_event(VEE_SLEEP, frames)); }

// Waits fall between the offsets and not after the last: six offsets give five waits of 5, 25
// frames in all. A caller that wants a pause afterwards queues its own.
void shake() {
  for (size_t i = 0; i < std::size(shake_offsets); ++i) {
    if (i > 0) epq::sleep(shake_gap);
    epq::post_proc(whole_picture, {shake_offsets[i], 0, 160, 144});
  }
}

void stat_overlay(int pos, const char* image, unsigned short color, float vy) {
  epq::picture_overlay(pos, image, color, 0, vy);
  // The reset is queued behind this wait; without it the overlay would be taken off as soon as it
  // was put on.
  epq::sleep(100);
  epq::icon_reset(pos);
}

// Swap levels of the slot, each followed by a wait (none after a 0 wait).
void swaps(int pos, std::initializer_list<int> levels, int frames) {
  for (int level : levels) {
    epq::color_swap_icon(pos, level);
    if (frames) epq::sleep(frames);
  }
}

// One image part of the particle picture per growth stage, small to long.
const __nvn_rect<int> particle_frames[4] = {{0, 0, 8, 8}, {0, 8, 8, 8}, {0, 16, 8, 16}, {8, 0, 8, 32}};
constexpr unsigned sparkle_seed = 0xa3f9c34bu;
constexpr int sparkles = 8, sparkle_steps = 24;

// Returns an effect that is not yet queued; the caller has to hand it over. The delay is part of
// the script, so several sparkles can be added at once and still start one after another.
video_effect* sparkle(int px, int py, int delay) {
  video_effect* e = make_video_effect("effects/long_particle.bmp", 0, sparkle_colors, {}, {}, 0);
  sleep(e, delay);
  for (int j = 0; j < sparkle_steps; ++j) {
    double r = 4 * (j / 12.0);
    // Folds the rising ramp back down so that the particle grows and then shrinks: j = 6 gives 2,
    // j = 12 gives 4, j = 18 gives 6 and becomes 2. The peak of exactly 4 is why the index is
    // capped at 3 on the next line.
    if (r >= 4) r = 8 - r;
    const __nvn_rect<int>& f = particle_frames[std::min(static_cast<int>(r), 3)];
    push(e, VEE_SRC_RECT, f);
    // Subtracting half the height keeps the particle centred on its path while its image changes
    // length; the centre climbs 2 pixels a step.
    add_step(e, {px, py - 2 * j - f._h / 2, f._w, f._h}, 1);
  }
  // Has to follow the steps, because it works on the last twenty frames of the script already
  // built; the 24 steps leave room for it.
  ves::blink_out_effect(e);
  return e;
}

void twirl(const char* const* images, int size) {
  int x = 0, y = 0;
  if (!place_of(ves::get_icon(0, twirl_slot), x, y)) return;
  video_effect* e = make_video_effect("effects/twirl_0.bmp", 0, black, {0, 0, size, size}, {x + 20, y - 8, size, size}, 0);
  // Four turns of four images, 5 frames each, make 80 frames.
  for (int turn = 0; turn < twirl_turns; ++turn)
    for (int i = 0; i < 4; ++i) {
      e->push_back(vfx_event(VEE_LOAD_IMAGE, images[i]));
      sleep(e, twirl_frames);
    }
  epq::add_video_effect(e);
}

}  // namespace

void status_effect_struck(int pos) {
  epq::icon_effect(pos, icon::STRUCK);
  epq::sleep(56);
}
void status_effect_crit(int pos) { epq::icon_effect(pos, icon::FLASH); }
void status_effect_blink(int pos) { epq::icon_effect(pos, icon::BLINK); }
void status_effect_defeated(int pos) { epq::icon_effect(pos, icon::WASH); }
void status_effect_fade(int pos) { epq::icon_effect(pos, end_icon_effect); }
void status_effect_overlay(int pos) { epq::icon_effect(pos, icon::OVERLAY); }

void status_effect_plus_stats(int pos, unsigned short color) {
  stat_overlay(pos, "portrait/overlay/positive.bmp", color, -2);
}
void status_effect_negative_stats(int pos, unsigned short color) {
  stat_overlay(pos, "portrait/overlay/negative.bmp", color, 2);
}

void card_effect(int pos, const unsigned short* colors) {
  int x = 0, y = 0;
  if (!place_of(ves::get_icon(0, pos), x, y)) return;
  video_effect* e = make_video_effect("effects/card.bmp", 0, colors, {0, 0, 16, 16}, {x + 32, y, 16, 16}, 0);
  // The card turns through three images lying side by side, 16 pixels apart. The waits 5 + 5 + 110
  // add up to 120 frames, and the blink-out takes the last twenty of them.
  sleep(e, 5);
  push(e, VEE_SRC_RECT, {16, 0, 16, 16});
  sleep(e, 5);
  push(e, VEE_SRC_RECT, {32, 0, 16, 16});
  sleep(e, 110);
  ves::blink_out_effect(e);
  epq::add_video_effect(e);
}

void status_effect_red_card(int pos) {
  card_effect(pos, red_card);
  // Queued even when card_effect found no portrait and returned early.
  epq::icon_effect(pos, icon::WASH);
}
void status_effect_yellow_card(int pos) { card_effect(pos, yellow_card); }

void status_effect_soaked(int pos) {
  if (const icon* ico = ves::get_icon(0, pos)) {
    post_processing_animation waves;
    // Ninety steps of one frame each, matching the 90-frame queue wait below; change both
    // together.
    ves::post_processing_sin_wave(&waves, loop_data(90, 1, 0), ico->_base_rect, 16, 4);
    epq::post_proc_animation(waves);
  }
  epq::sleep(90);
  // Mapping the whole picture onto itself ends the distortion. It comes after the wait so that it
  // does not cut the waves short.
  epq::post_processing_frame(post_processing_effect(whole_picture, whole_picture, false));
}

void status_effect_winded(int pos) {
  int x = 0, y = 0;
  // Looked up once, before the loop, because each get_icon call queues another 60-frame wait.
  const bool placed = place_of(ves::get_icon(0, pos), x, y);
  for (int leaf = 0; leaf < 5; ++leaf) {
    if (placed) {
      video_effect* e = make_video_effect("effects/leaf.bmp", 0, leaf_colors, {8, 0, 8, 8}, {}, 0);
      // One turn takes 45 steps, so 125 steps make a little under three turns. With a new leaf
      // every 20 frames, several are in the air together.
      for (int i = 0; i < 125; ++i) {
        const __TEMPLATE_O2<int> a = theta_circle(20, 45, i);
        const int s = float_to_int(10 * nvl::math::linear_sine(static_cast<float>(i / 45.0)));
        const bool far = a._y < 0;  // behind the portrait
        e->push_back(vfx_event(VEE_Z_DEPTH, far ? -1 : 0));
        e->push_back(vfx_event(VEE_LOAD_IMAGE, far ? "effects/leaf_r.bmp" : "effects/leaf.bmp"));
        // For its first 30 frames the leaf has just the empty rectangle it was made with. After
        // that the circle is flattened to half its height, and s adds a slow rise and fall.
        if (i >= 30) push(e, VEE_DST_RECT, {a._x + x + 24, a._y / 2 + y + s + 4, 8, 8});
        sleep(e, 1);
      }
      epq::add_video_effect(e);
    }
    epq::sleep(20);
  }
}

void status_effect_flinch(int) { shake(); }

void status_effect_bruised(int pos) {
  // The colours are set before the swap levels that follow. Levels go up 7, 8, 9 and, after a
  // reset, back down 8, 7, 0. The waits, shake included, come to 110 frames.
  epq::icon_set_colors(pos, 0, NVN_EFFECT_RED_1, NVN_EFFECT_RED_2, NVN_COLOR_WHITE);
  shake();
  swaps(pos, {7, 8}, 5);
  swaps(pos, {9}, 0);
  epq::icon_reset(pos);
  epq::sleep(5);
  swaps(pos, {8, 7}, 5);
  swaps(pos, {0}, 60);
}

void status_effect_sleep(int pos) {
  int x = 0, y = 0;
  const bool placed = place_of(ves::get_icon(0, pos), x, y);
  for (int i = 0; i < 3; ++i) {
    // A letter's script runs 65 frames against the 40 between letters, so neighbours overlap for
    // about 25.
    if (placed) naptime_z(x + 24, y + 8);
    epq::sleep(40);
  }
}

void naptime_z(int x, int y) {
  video_effect* e = make_video_effect("effects/zzz.bmp", 0, black, {0, 0, 8, 8}, {x, y, 8, 8}, 0);
  sleep(e, 5);
  int size = 8;
  for (int i = 0; i < 30; ++i) {
    // Just the vertical part of the circle is used, as a bob of up to 4 pixels that repeats every
    // 20 steps.
    const __TEMPLATE_O2<int> a = theta_circle(4, 20, i);
    if (i == 4) push(e, VEE_SRC_RECT, {8, 0, 8, 8});
    if (i == 8) push(e, VEE_SRC_RECT, {0, 8, 8, 8});
    if (i == 12) {  // the letter grows about its centre
      size = 16;
      push(e, VEE_SRC_RECT, {16, 0, 16, 16});
      x -= 4;
      y -= 4;
    }
    add_step(e, {x, y + a._y, size, size}, 2);
    x += 1;
    // The climb stops after 20 steps; the last ten drift right and bob at the same height.
    if (i < 20) y -= 1;
  }
  epq::add_video_effect(e);
}

void status_effect_stamina_boost(int pos) {
  if (const icon* ico = ves::get_icon(0, pos)) {
    const int bx = ico->_base_rect._x, by = ico->_base_rect._y;
    unsigned s = sparkle_seed;
    float d = 3.0f;
    for (int i = 0; i < sparkles; ++i) {
      s += 1;
      // The hash has no state, so s moves on for each sparkle and the two coordinates use
      // different seeds, s and s * 2. This gives px from bx + 4 to bx + 43 and py from by + 20 to
      // by + 51, the same on every run.
      const int px = static_cast<int>(ves::random(40, s)) + bx + 4;
      const int py = static_cast<int>(ves::random(32, s * 2)) + by + 20;
      // The gap widens slightly as d grows, and the product is cut to whole frames: 0, 3, 6, 9,
      // 13, 17, 21, 25.
      const int delay = static_cast<int>(static_cast<float>(i) * d);
      d += 0.1f;
      epq::add_video_effect(sparkle(px, py, delay));
    }
  }
  swaps(pos, {10, 11, 10}, 8);
  swaps(pos, {0}, 0);
  // The tint takes 24 frames, but the last sparkle starts at 25 and runs 24 more, so the queue has
  // to wait for the effects.
  epq::wait_for_video_effects();
}

void status_effect_burned(int pos) {
  int x = 0, y = 0;
  if (place_of(ves::get_icon(0, pos), x, y)) {
    const int fx = x + 12, fy = y + 32;
    video_effect* low = make_video_effect("effects/fire.bmp", 0, fire_colors, {8, 0, 8, 8}, {fx + 8, fy, 8, 8}, 1);
    video_effect* high = make_video_effect("effects/fire.bmp", 0, fire_colors, {8, 0, 8, 8}, {fx + 8, fy, 8, 8}, 1);
    // Two flames burn side by side in time: low repeats the small one, while high grows from
    // medium to large and dies down again through medium to small.
    for (int i = 0; i < 3; ++i) animate_small_fire(low, fx + 12, fy + 8, 3, 1);
    animate_medium_fire(high, fx + 16, fy, 3, 1);
    animate_large_fire(high, fx + 16, fy, 3, 1);
    animate_medium_fire(high, fx + 16, fy, 3, 1);
    animate_small_fire(high, fx + 20, fy + 8, 3, 1);
    epq::add_video_effect(low);
    epq::add_video_effect(high);
  }
  epq::icon_effect(pos, icon::STRUCK);
}

void status_effect_confused(int) { twirl(twirls_small, 16); }
void status_effect_confusedss(int) { twirl(twirls, 24); }

void status_effect_confused_birds(int pos) {
  int x = 0, y = 0;
  if (!place_of(ves::get_icon(0, pos), x, y)) return;
  for (int j = 0; j < 4; ++j) {
    video_effect* e = make_video_effect("effects/birds_r.bmp", 0, bird_colors, {0, 0, 16, 16}, {}, 0);
    bool wings_up = false;
    for (int i = 0; i < 135; ++i) {
      // Spaces the four birds a quarter turn apart on a 90-step circle; the casts give starting
      // steps 0, 22, 45 and 67. The 135 steps are one and a half turns.
      const __TEMPLATE_O2<int> a = theta_circle(20, 90, i + static_cast<int>(22.5 * j));
      // The upper half of the circle counts as behind the portrait: the bird goes one depth lower
      // and changes image there.
      const bool far = a._y < 0;
      // Flips at step 0 too, so each bird begins with its wings up and beats every 10 frames.
      if (i % 10 == 0) wings_up = !wings_up;
      e->push_back(vfx_event(VEE_Z_DEPTH, far ? -1 : 0));
      e->push_back(vfx_event(VEE_LOAD_IMAGE, far ? "effects/bird_r.bmp" : "effects/bird_l.bmp"));
      push(e, VEE_DST_RECT, {a._x + x + 20, y + a._y / 4, 16, 16});
      push(e, VEE_SRC_RECT, {wings_up ? 0 : 16, 0, 16, 16});
      sleep(e, 1);
    }
    epq::add_video_effect(e);
  }
}

void status_effect_grappled(int pos) {
  int x = 0, y = 0;
  if (!place_of(ves::get_icon(0, pos), x, y)) return;
  video_effect* left = make_video_effect("effects/hand_grip_l.bmp", 0, hand_colors, {0, 0, 24, 16}, {}, 0);
  video_effect* right = make_video_effect("effects/hand_grip_r.bmp", 0, hand_colors, {0, 0, 24, 16}, {}, 0);
  for (int i = 0; i < 50; ++i) {
    // Both hands share s, so they sway together and stay 14 pixels apart; at 24 pixels wide they
    // overlap by 10.
    const int s = float_to_int(3 - 8 * nvl::math::linear_sine(static_cast<float>(i / 10.0)));
    add_step(left, {s + x + 10, y + 16, 24, 16}, 1);
    add_step(right, {s + x + 24, y + 16, 24, 16}, 1);
  }
  epq::add_video_effect(left);
  epq::add_video_effect(right);
}

void match_weather_effect_rain() {
  video_effect* rain =
      make_video_effect("base/effects/drench/drench-0.bmp", 0, rain_colors, {-1000, 0, 0, 0}, {0, 0, 232, 160}, 0);
  epq::play_sound(sound_channel, rain_sound, sound_restart);
  // The picture has no script: a plain copy runs on its own.
  epq::add_video_effect(new video_effect(*rain));
  // Added after the copy has been made from it, because the queue owns it from here on.
  epq::add_video_effect(rain);
}
