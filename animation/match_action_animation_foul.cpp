/*
 * Queues the foul moves' animations on epq: effects, shakes and bent pictures laid over the
 * target's portrait. A move looks the portrait up in its slot and takes its offsets from that
 * position. Effects are queued for a portrait that is there, while most waits sit outside that
 * test, so an empty slot still plays much of the timing. Queued effects and warps run beside the
 * queue, and epq::sleep sets when the next one starts. That is why many waits are sums of an
 * effect's step lengths and must change together with them. One of the two endings closes every
 * move.
 */
#include "animation/match_action_animation_foul.h"

#include <iterator>

#include "animation/match_effect.h"
#include "animation/match_effects.h"
#include "animation/move_kit.h"
#include "animation/move_script.h"
#include "game/draw/icon.h"
#include "game/draw/post_processing.h"
#include "game/draw/sprite.h"
#include "game/draw/video_effect.h"
#include "game/events/epq.h"
#include "game/match/move_dispatch.h"
#include "norvane/core/nvl_math.h"
#include "norvane/core/nvn_color_id.h"

namespace {

using k = move_kit;

constexpr unsigned short spark_colors[4] = {NVN_EFFECT_GRAY_1, NVN_EFFECT_GRAY_2, 0, 0};
constexpr unsigned short hand[4] = {NVN_COLOR_BLACK, NVN_EFFECT_GRAY_1, NVN_EFFECT_GRAY_2, NVN_COLOR_BLACK};
constexpr unsigned short face[4] = {NVN_COLOR_BLACK, NVN_EFFECT_GRAY_1, NVN_EFFECT_GRAY_2, NVN_COLOR_WHITE};
constexpr unsigned short bubble[4] = {NVN_EFFECT_BLUE_1, NVN_EFFECT_BLUE_2, 0, 0};
constexpr unsigned short cut[4] = {NVN_COLOR_BLACK, NVN_EFFECT_GRAY_2, 0, 0};
constexpr SDL_Rect whole_picture = {0, 0, 160, 144};
constexpr unsigned short stat_color = 915;
// Must equal the 100 that undermine_distortion counts to: its last index, 99, is used to ask for
// exactly one frame.
constexpr int undermine_frames = 100;

// The two endings: the queue waits for every effect, then the flash or the overlay.
void struck_ending(int pos) {
  epq::wait_for_video_effects();
  status_effect_struck(pos);
}
void stats_ending(int pos) {
  epq::wait_for_video_effects();
  status_effect_plus_stats(pos, stat_color);
}

// Maps the whole picture onto itself. Moves that bend the portrait queue it after their warp, so
// that the picture is straight again before the ending.
void identity_frame() { epq::post_processing_frame(post_processing_effect(whole_picture, whole_picture, false)); }

// A frame that copies each row r of the portrait's rectangle to (dx(r), dy(r)), over the identity.
template <class Place>
post_processing_effect row_warp(__nvn_rect<int> r, Place place) {
  // The frame starts as the unchanged picture, so whatever the rows do not cover stays as it was.
  post_processing_effect f(whole_picture, whole_picture, false);
  for (int row = 0; row < r._h; ++row) {
    // place gets the row's index but must give absolute screen coordinates. A coordinate it leaves
    // alone stays 0, which sends the row to the left or top edge.
    int dx = 0, dy = 0;
    place(row, dx, dy);
    move_script::add_in_scene(f, {r._x, r._y + row, r._w, 1}, {dx, dy, r._w, 1});
  }
  return f;
}

// Reads through both pointers without a test, so callers check the icon and its sprite first.
__nvn_rect<int> rect_of(const icon* ico) { return ico->_sprite->_dst_rect; }

// Builds the effect without queueing it, so that the caller can still add a fade before handing it
// to epq.
video_effect* still(const char* image, const unsigned short* colors, __nvn_rect<int> src, __nvn_rect<int> dst,
                    int frames) {
  video_effect* e = make_video_effect(image, 0, colors, src, dst, 0);
  k::sleep(e, frames);
  return e;
}

video_effect* yawn_bubble(__nvn_rect<int> r) {
  video_effect* e = make_video_effect("effects/bubble.bmp", 0, bubble, {0, 0, 8, 8}, {r._x, r._y, 8, 8}, 0);
  const float x = static_cast<float>(r._x + 24), y = static_cast<float>(r._y + 12);
  k::src(e, {0, 0, 8, 8});
  // Four steps with the first bubble cell; the second call then starts at index 4 with the same
  // origin and speeds, so the change of cell does not break the path.
  ves::move_by_delta_and_undulate(e, loop_data(4, 1, 0), x, y, 0, -1.0f, 8.0f, 0, 6);
  k::src(e, {0, 8, 8, 8});
  ves::move_by_delta_and_undulate(e, loop_data(24, 1, 4), x, y, 0, -1.0f, 8.0f, 0, 6);
  return e;
}

}  // namespace

// Appends 100 - pos frames, and none for a missing icon or sprite, which the caller notices by the
// size. The phase grows with the square of the row, so the waves get tighter towards the bottom:
// row 10 has phase 10 / 14, row 20 has 40 / 14.
void undermine_distortion(post_processing_animation& post_proc_anim, const icon* ico, int pos) {
  if (!ico || !ico->_sprite) return;
  const __nvn_rect<int> r = rect_of(ico);
  for (float f = static_cast<float>(pos); f < 100.0f; ++f) {
    // Equals f / 100: 0 in frame 0, 0.5 in frame 50 and 0.99 in frame 99.
    const float inv = 1 - (100 - f) / 100;
    post_proc_anim.add(row_warp(r, [&](int row, int& dx, int& dy) {
      const float s = nvl::math::linear_sine(static_cast<float>(row * (row * 0.1)) / 14.0f);
      // A sine of 0.5 leaves the row in place; 0 and 1 would give 12 pixels to the left and to the
      // right.
      const float d = s * 24 - 12;
      // ix * pf + (ix + d) * inv, written so that a row without distortion stays exactly in place
      dx = static_cast<int>(static_cast<float>(r._x) + d * inv);
      dy = r._y + row;
    }));
  }
}

// With pos 3 from (100, 50) the cuts lie at (100, 50), (96, 54) and (92, 58). A pos of zero or
// less draws nothing, and move_effect_papercut relies on that for its first two frames. The call
// adds no wait; the caller has to sleep.
void papercut_slice_effect(int x, int y, int pos, int dur) {
  for (int j = 0; j < pos; ++j) {
    video_effect* e = make_video_effect("effects/cut.bmp", 0, cut, {0, 0, 8, 8}, {0, 0, 8, 8}, 1);
    k::dst(e, {x - 4 * j, y + 4 * j, 8, 8});
    k::sleep(e, dur);
    epq::add_video_effect(e);
  }
}

void move_animation_low_blow(int pos, int) {
  int x = 0, y = 0;
  // x and y mean something only when placed is true, so every use of them is guarded by it.
  const bool placed = k::place_of(ves::get_icon(0, pos), x, y);
  const auto spark = [&] {
    if (placed) epq::add_video_effect(k::spark_for(spark_colors, x + 16, y + 12, 5));
  };
  // By the sleeps alone, the picture is offset at 0 and again at 25, sparks come at 20, 30 and 35,
  // and the final shake starts at 45.
  k::shake_frame(2);
  epq::sleep(20);
  spark();
  epq::sleep(5);
  k::shake_frame(2);
  epq::sleep(5);
  spark();
  epq::sleep(5);
  spark();
  k::shake_frame(0);
  epq::sleep(5);
  epq::sleep(5);
  k::shake({0, 2, 0, 1, 0}, 5, true);
  struck_ending(pos);
}

void move_effect_eye_poke(int pos, int) {
  int x = 0, y = 0;
  if (k::place_of(ves::get_icon(0, pos), x, y)) {
    // The eye's 120 frames equal the finger's 30 + 16 + 74, so both leave together. Change one
    // length and the other has to follow.
    video_effect* eye = still("effects/eye_open.bmp", hand, {0, 0, 16, 16}, {x + 20, y - 8, 16, 16}, 120);
    ves::fade_in_effect(eye);
    video_effect* finger =
        make_video_effect("effects/hand_pointing.bmp", 0, hand, {0, 0, 24, 16}, {x + 40, y - 5, 24, 16}, 0);
    k::sleep(finger, 30);
    for (int i = 0; i < 16; ++i) {
      // Sixteen steps from i = 0 move the finger 15 pixels, from x + 40 to x + 25, where it rests.
      k::dst(finger, {x + 40 - i, y - 5, 24, 16});
      k::sleep(finger, 1);
    }
    k::sleep(finger, 74);
    ves::fade_in_effect(finger);
    epq::add_video_effect(eye);
    epq::add_video_effect(finger);
  }
  // 30 frames of holding plus 16 of poking: the shake starts when the finger has arrived.
  epq::sleep(46);
  k::shake({0, 2, 0, 1, 0}, 10, true);
  struck_ending(pos);
}

void move_effect_ear_slap(int pos, int) {
  int x = 0, y = 0;
  const bool placed = k::place_of(ves::get_icon(0, pos), x, y);
  if (placed) {
    video_effect* h = make_video_effect("effects/hand_slap.bmp", 0, hand, {0, 0, 16, 16}, {0, 0, 16, 16}, 0);
    for (int i = 0; i < 32; ++i) {
      // The hand turns through three cells: 16 pixels wide for frames 0 to 11, a narrow 8 for 12
      // to 20, then 16 again.
      const __nvn_rect<int> cell = i < 12 ? __nvn_rect<int>{24, 0, 16, 16}
                                   : i < 21 ? __nvn_rect<int>{16, 0, 8, 16}
                                            : __nvn_rect<int>{0, 0, 16, 16};
      k::src(h, cell);
      // The 8 taken off from frame 21 makes up for the wider cell. Frame 20 spans x + 12 to x + 20
      // and frame 21 spans x + 3 to x + 19, so the right edge goes on moving one pixel a frame.
      k::dst(h, {x + 32 - i - (i < 21 ? 0 : 8), y + 16, cell._w, cell._h});
      k::sleep(h, 1);
    }
    ves::fade_in_effect(h);
    epq::add_video_effect(k::spark_after(spark_colors, x + 12, y + 12, 12, 20));
    epq::add_video_effect(h);
  }
  // This 2 and the 10 below add up to 12, the frame at which the hand changes to its narrow cell
  // and the shake begins.
  epq::sleep(2);
  k::punch_sound();
  epq::sleep(10);
  k::shake({0, 2, 0, 1, 0}, 10, true);
  struck_ending(pos);
}

// Two waves of four quarters fly in from the corners and meet as one square at (X + 16, Y + 12).
void move_effect_blindspot(int pos, int) {
  int x = 0, y = 0;
  const bool placed = k::place_of(ves::get_icon(0, pos), x, y);
  // Sixteen steps take the left quarters from x to x + 16 and the right ones from x + 40 to x +
  // 24, 8 pixels apart and so edge to edge. The 4 taken off here puts the rows at y + 12 and y +
  // 20 in the same way.
  const int y0 = y - 4;
  const struct {
    __nvn_rect<int> src;
    int x, y, dx, dy;
  } quarters[] = {{{64, 0, 8, 8}, x, y0, 1, 1},
                  {{72, 0, 8, 8}, x + 40, y0, -1, 1},
                  {{64, 8, 8, 8}, x, y0 + 40, 1, -1},
                  {{72, 8, 8, 8}, x + 40, y0 + 40, -1, -1}};
  for (int w = 0; w < 2; ++w) {
    // Stands before the test for the portrait, so the 20 frames between the waves pass for an
    // empty slot too.
    if (w == 1) epq::sleep(20);
    if (!placed) continue;
    for (const auto& q : quarters) {
      video_effect* e = make_video_effect("effects/square.bmp", 0, hand, q.src, {x, y, 8, 8}, 1 - w);
      ves::move_by_delta(e, loop_data(16, 2, 0), q.x, q.y, q.dx, q.dy);
      k::sleep(e, 30);
      epq::add_video_effect(e);
    }
  }
  stats_ending(pos);
}

// The burst is held for 20 frames and the queue waits the same 20, so the shake starts as the
// burst goes.
void move_effect_groin_shot(int pos, int) {
  int x = 0, y = 0;
  if (k::place_of(ves::get_icon(0, pos), x, y)) {
    video_effect* e = make_video_effect("effects/hit3.bmp", 0, spark_colors, {}, {}, 0);
    k::sleep(e, 0);
    k::dst(e, {x + 16, y + 12, 24, 24});
    k::src(e, {0, 0, 24, 24});
    k::sleep(e, 20);
    epq::add_video_effect(e);
  }
  epq::sleep(20);
  k::shake({0, 2, 0, 1, 0}, 10, false);
  struck_ending(pos);
}

// The fist grips for 30 frames, rises 15 pixels in 16 and holds for 44. The queue's 38 frames put
// the shake 8 frames into the pull, and the ending waits out the rest.
void move_effect_hair_pull(int pos, int) {
  int x = 0, y = 0;
  if (k::place_of(ves::get_icon(0, pos), x, y)) {
    video_effect* f =
        make_video_effect("effects/hand_fist_l.bmp", 0, hand, {0, 0, 16, 16}, {x + 20, y, 16, 16}, 0);
    k::sleep(f, 30);
    for (int i = 0; i < 16; ++i) {
      k::dst(f, {x + 20, y - i, 16, 16});
      k::sleep(f, 1);
    }
    k::sleep(f, 44);
    ves::fade_in_effect(f);
    epq::add_video_effect(f);
  }
  epq::sleep(38);
  k::shake({0, 2, 0, 1, 0}, 10, false);
  struck_ending(pos);
}

// A one-frame spark runs down a diagonal with a growing line of cuts behind it; the line then holds
// and flickers.
void move_effect_papercut(int pos, int) {
  int x = 0, y = 0;
  const bool placed = k::place_of(ves::get_icon(0, pos), x, y);
  const int px = x + 80, py = y + 12;
  const auto cuts = [&](int count, int dur) {
    if (placed) papercut_slice_effect(px, py, count, dur);
  };
  for (int i = 0; i < 9; ++i) {
    if (placed) {
      video_effect* s = make_video_effect("effects/hit2.bmp", 0, cut, {0, 0, 16, 16}, {0, 0, 16, 16}, 0);
      k::dst(s, {px - 4 * i, py + 4 * i - 8, 16, 16});
      k::sleep(s, 1);
      epq::add_video_effect(s);
    }
    // Counts run -1, 0, 1 up to 5 for i = 0 to 6 and then 7 twice, so the first two frames show
    // the spark alone. The cuts last one frame and are queued anew for each, which is how the line
    // grows.
    cuts(i <= 6 ? i - 1 : 7, 1);
    epq::sleep(1);
  }
  cuts(7, 11);
  epq::sleep(11);
  for (int n = 0; n < 3; ++n) {
    // Four frames shown in a wait of eight leave four without cuts, which makes the flicker.
    cuts(7, 4);
    epq::sleep(8);
  }
  struck_ending(pos);
}

// Bubbles rise every 32 frames while the portrait's face stretches and relaxes three times.
void move_effect_yawn(int pos, int) {
  const icon* ico = ves::get_icon(0, pos);
  if (ico && ico->_sprite) {
    const __nvn_rect<int> r = rect_of(ico);
    post_processing_animation warp;
    for (int f = 0; f < 96; ++f) {
      const float ts = nvl::math::linear_sine(f / 16.0f);
      warp.add(row_warp(r, [&](int row, int& dx, int& dy) {
        dx = r._x;
        // The stretch fades down the portrait: row 0 moves by 4 * ts, the middle row by 2 * ts and
        // the last row hardly at all, so the lower edge stays put.
        dy = static_cast<int>(4 * ts * (static_cast<float>(r._h - row) / static_cast<float>(r._h)) +
                              static_cast<float>(r._y + row));
      }));
    }
    video_effect* first = yawn_bubble(r);
    ves::fade_in_effect(first);
    epq::post_proc_animation(warp);
    epq::add_video_effect(first);
    epq::sleep(32);
    epq::add_video_effect(yawn_bubble(r));
    epq::sleep(32);
    epq::add_video_effect(yawn_bubble(r));
  } else {
    // Stands for the two waits of 32 in the other branch, so the move takes as long without a
    // portrait.
    epq::sleep(64);
  }
  // With the two waits of 32 this makes 104 frames, past the warp's 96, so the straight frame
  // comes after the last bent one.
  epq::sleep(40);
  identity_frame();
  stats_ending(pos);
}

void move_effect_undermine(int pos, int) {
  const icon* ico = ves::get_icon(0, pos);
  post_processing_animation a, b;
  // a is the whole bend of 100 frames, matched by the sleep(100) below. b is its last frame alone,
  // which snaps the portrait back into the bend for 10 frames before the shake.
  undermine_distortion(a, ico, 0);
  undermine_distortion(b, ico, undermine_frames - 1);
  if (a.size()) epq::post_proc_animation(a);
  epq::sleep(100);
  k::shake_frame(0);
  epq::sleep(10);
  k::shake_frame(0);
  epq::sleep(10);
  if (b.size()) epq::post_proc_animation(b);
  epq::sleep(10);
  k::shake({2, 0, 1, 0}, 10, true);
  struck_ending(pos);
}

void move_effect_distraction(int pos, int) {
  int x = 0, y = 0;
  if (k::place_of(ves::get_icon(0, pos), x, y)) {
    const int gx = x + 16, gy = y - 8;
    video_effect* g = make_video_effect("effects/gleam.bmp", 0, spark_colors, {0, 0, 8, 8}, {gx, gy, 8, 8}, 0);
    k::gleam(g, gx, gy);
    epq::add_video_effect(g);
  }
  // The gleam has no sleep of its own: the wait inside the ending keeps the overlay back until it
  // has run.
  stats_ending(pos);
}

// The rows sway sideways and sag, most in the middle of the portrait's height in frames.
void move_effect_whimsy_wave(int pos, int) {
  const icon* ico = ves::get_icon(0, pos);
  int frames = 0;
  if (ico && ico->_sprite) {
    const __nvn_rect<int> r = rect_of(ico);
    const float ix = static_cast<float>(r._x), iy = static_cast<float>(r._y), ih = static_cast<float>(r._h);
    post_processing_animation warp;
    for (float f = 0; f < ih; ++f) {
      // A parabola that is 0 at f = 0, peaks at 14 for f = 28 and is 0 again at f = 56. With one
      // frame per pixel of height, a portrait 56 high ends its sway where it began.
      const float tf = (56.0f - f) / 56 * f;
      const float ts = nvl::math::linear_sine(tf / ih) - 0.5f;
      warp.add(row_warp(r, [&](int row, int& dx, int& dy) {
        const float s = nvl::math::linear_sine((f + static_cast<float>(row)) / ih);
        dx = static_cast<int>(static_cast<float>(static_cast<int>(ix)) + s * 8 * ts);
        dy = static_cast<int>(ts * ((ih - static_cast<float>(row)) / ih) * 8 + (static_cast<float>(row) + iy));
      }));
    }
    frames = r._h;
    epq::post_proc_animation(warp);
  }
  // The wait equals the number of warp frames, so the straight frame does not cut the sway short.
  // Without a portrait it is 0.
  epq::sleep(frames);
  identity_frame();
  struck_ending(pos);
}

void move_effect_scary_face(int pos, int) {
  int x = 0, y = 0;
  if (k::place_of(ves::get_icon(0, pos), x, y)) {
    const int fx = x + 16, fy = y - 8;
    video_effect* e = make_video_effect("effects/foul_face.bmp", 0, face, {16, 0, 8, 8}, {fx, fy, 0, 0}, 0);
    const struct {
      int sx, sy, frames;
    } faces[] = {{0, 0, 8}, {16, 0, 8}, {0, 16, 30}, {16, 16, 60}, {0, 16, 30}, {16, 0, 8}, {0, 0, 8}};
    for (const auto& f : faces) {
      k::src(e, {f.sx, f.sy, 16, 16});
      k::dst(e, {fx, fy, 16, 16});
      k::sleep(e, f.frames);
    }
    epq::add_video_effect(e);
  }
  // 8 + 8 + 30 frames of the list above: the shake starts as the face that stays for 60 appears.
  epq::sleep(46);
  k::shake({0, 2, 0, 1, 0}, 10, true);
  struck_ending(pos);
}

void add_foul_moves() {
  const move_row rows[] = {
      {66, move_animation_low_blow}, {67, move_effect_eye_poke},   {68, move_effect_ear_slap},
      {69, move_effect_blindspot},   {70, move_effect_groin_shot}, {71, move_effect_hair_pull},
      {72, move_effect_papercut},    {73, move_effect_yawn},       {74, move_effect_undermine},
      {75, move_effect_distraction}, {76, move_effect_whimsy_wave}, {77, move_effect_scary_face},
  };
  // The range parameter is not read by any of these functions; it is there so that they all fit
  // the table's rows.
  add_move_rows(rows, static_cast<int>(std::size(rows)));
}
