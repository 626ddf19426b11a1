/*
 * Builds small sprite animations as scripts and plays them. An adder queues rectangle, colour and
 * sleep events on a video_effect and stores it in one of three lists; update then steps each list
 * and drops the effects that have run out, while draw_back and draw_front show them on either side
 * of the entities. The level-up builders write the same kind of script but return the effects, so
 * the caller has to step, draw and release them.
 */
#include "game/world/world_effects.h"

#include "norvane/core/nvn_color_id.h"
#include "norvane/core/nvl_coord.h"
#include "game/draw/patterns.h"
#include "platform/video.h"

namespace {

// An empty queue alone is not the end: the last sleep may still be counting, and the final picture
// stays up for it.
bool finished(const video_effect& e) { return e._events_size == 0 && e._sleep_timer == 0; }

template <class T, class Effect>
void advance(std::vector<T>& list, Effect effect_of) {
  for (T& item : list) effect_of(item).update();
  // The predicate also releases the effect it condemns, which works because erase_if tests each
  // item exactly once. The release has to come first, as the item is gone afterwards.
  std::erase_if(list, [&](T& item) {
    if (!finished(effect_of(item))) return false;
    effect_of(item).free_me();
    return true;
  });
}

template <class T, class Effect>
void release_all(std::vector<T>& list, Effect effect_of) {
  for (T& item : list) effect_of(item).free_me();
  list.clear();
}

video_effect& of_burst(grass_burst& g) { return g._effect; }
video_effect& of_effect(video_effect& e) { return e; }

constexpr const char* particle_image = "miniature/effect/particle.bmp";
constexpr const char* spinner_image = "miniature/effect/update_zav_chip_transform.bmp";

}  // namespace

world_effects::~world_effects() {
  release_all(_grass, of_burst);
  release_all(_back, of_burst);
  release_all(_other, of_effect);
}

// The sprites are 16 x 16 but start 8 apart, so they overlap and at first cover 24 x 24 pixels
// from (x, y).
void world_effects::add_bubbled(int x, int y, nvn_dir dir) {
  add_bubbleds(x, y, dir);
  add_bubbleds(x + 8, y, dir);
  add_bubbleds(x, y + 8, dir);
  add_bubbleds(x + 8, y + 8, dir);
}

void world_effects::add_bubbleds(int x, int y, nvn_dir dir) {
  __nvn_rect<int> dst{x, y, 16, 16};
  video_effect e("miniature/effect/bubble.bmp", 0, 1, 0, NVN_COLOR_ENTITY_PINK_RED, NVN_COLOR_ENTITY_PINK_SKIN_COLOR,
                 {0, 0, 16, 16}, dst, 0);
  e.push_back(vfx_event(VEE_SRC_RECT, __nvn_rect<int>(0, 0, 16, 16)));
  for (int step = 0; step < 8; ++step) {
    // The source rectangle is queued only when it changes: x is 0 for steps 0 to 3 and 8 for steps
    // 4 to 7.
    if (step == 0 || step == 4) e.push_back(vfx_event(VEE_SRC_RECT, __nvn_rect<int>(step == 0 ? 0 : 8, 0, 16, 16)));
    dst = nvl::coord::move_rect(dst, dir, -1);  // bubbles rise against the push
    e.push_back(vfx_event(VEE_COLORS, NVN_COLOR_WORLD_CHROMA_KEY, NVN_COLOR_ENTITY_PINK_SKIN_COLOR,
                          NVN_COLOR_ENTITY_PINK_RED, NVN_COLOR_ENTITY_PINK_SKIN_COLOR));
    e.push_back(vfx_event(VEE_DST_RECT, dst));
    e.push_back(vfx_event(VEE_SLEEP, 2));
  }
  _grass.emplace_back(x, y, e);
}

// colors needs at least three entries: steps 0 to 5 paint with colors[1] and the last two with
// colors[2].
void world_effects::add_dust_push(int x, int y, nvn_dir dir, const unsigned short* colors) {
  __nvn_rect<int> dst{x, y - 4, 16, 16};
  video_effect e("miniature/effect/smoke.bmp", 0, colors, {0, 0, 16, 16}, dst, 0);
  for (int step = 0; step < 8; ++step) {
    dst = nvl::coord::move_rect(dst, dir, 1);
    const unsigned short c = step < 6 ? colors[1] : colors[2];
    e.push_back(vfx_event(VEE_COLORS, c, c, c, c));
    e.push_back(vfx_event(VEE_DST_RECT, dst));
    e.push_back(vfx_event(VEE_SRC_RECT, __nvn_rect<int>(0, 0, 16, 16)));
    e.push_back(vfx_event(VEE_SLEEP, 2));
  }
  _back.emplace_back(x, y, e);
}

void world_effects::pop_effect(int x, int y, float delay, unsigned short colour) {
  static constexpr int directions[10][2] = {{-1, 0}, {0, -1}, {-1, -1}, {1, 0},  {0, 1},
                                            {1, 1},  {1, -1}, {-1, 1},  {1, -1}, {-1, 1}};
  const int frames = float_to_int(delay);
  for (const auto& d : directions) particles(x + 4, y, d[0], d[1], frames, colour);
}

// vx and vy are pixels per step and delay is the sleep after each step, so a longer delay slows
// the flight without shortening its path.
void world_effects::particles(int x, int y, int vx, int vy, int delay, unsigned short colour) {
  video_effect e(particle_image, 0, NVN_COLOR_ENTITY_PINK_SKIN_COLOR, colour, 0, 0, {0, 0, 8, 8}, {x, y, 8, 8}, 0);
  for (int j = 0; j < 8; ++j) {
    e.push_back(vfx_event(VEE_DST_RECT, __nvn_rect<int>(x + vx * j, y + vy * j, 8, 8)));
    e.push_back(vfx_event(VEE_SLEEP, delay));
  }
  // Blinks out: shown at 11, 15 and 19, hidden at the other steps.
  for (int j = 10; j < 20; ++j) {
    // A hidden step gets an empty rectangle but still moves and sleeps, which keeps the rhythm.
    // With vx 1 the flight shows x to x + 7, then flashes at x + 11, x + 15 and x + 19.
    const int size = j == 11 || j == 15 || j == 19 ? 8 : 0;
    e.push_back(vfx_event(VEE_DST_RECT, __nvn_rect<int>(x + vx * j, y + vy * j, size, size)));
    e.push_back(vfx_event(VEE_SLEEP, delay));
  }
  _other.push_back(e);
}

// The frame count is not used: each call is one step of every script.
void world_effects::update(int) {
  advance(_grass, of_burst);
  advance(_back, of_burst);
  advance(_other, of_effect);
}

void world_effects::draw_back(int x, int y) const {
  for (const grass_burst& g : _back) g._effect.draw(x, y);
}

void world_effects::draw_front(int x, int y) const {
  for (const grass_burst& g : _grass) g._effect.draw(x, y);
  for (const video_effect& e : _other) e.draw(x, y);
}

// Dust and particles are left to run out in update.
void world_effects::clear() { release_all(_grass, of_burst); }

void blob_shadow::draw(int x, int y) {
  // The sprite is made at the first draw and kept, with _iif telling whether it exists. Its offset
  // of 8 puts the shadow in the lower half of a 16 x 16 cell.
  if (!_shadow._iif)
    _shadow = make_sprite("miniature/effect/shadow.bmp", 0, 0, 0, 0, 0, {0, 0, 16, 8}, {0, 8, 16, 8});
  draw_sprite_special_1(&_shadow, x, y, _shadow._chart, _shadow._root_colors, video::_color_surface);
}

// The offset of -4 centres the 24 pixel width on a 16 pixel cell, with 4 pixels over on each side.
void blob_shadow_large::draw(int x, int y) {
  if (!_shadow._iif)
    _shadow = make_sprite("miniature/effect/shadow_large.bmp", 0, 0, 0, 0, 0, {0, 0, 24, 16}, {-4, 0, 24, 16});
  draw_sprite_special_1(&_shadow, x, y, _shadow._chart, _shadow._root_colors, video::_color_surface);
}

void level_upper(int, int) {}

video_effect level_up_spinner(int x, int y) {
  const int cx = x + 84, cy = y + 68;
  video_effect e(spinner_image, 0, NVN_COLOR_ENTITY_PARTICLE_LOW, NVN_COLOR_ENTITY_PARTICLE_MID,
                 NVN_COLOR_ENTITY_PARTICLE_HIGH, 0, {0, 0, 16, 16}, {0, 0, 16, 16}, 0);
  float distance = 0, turn = 0;
  for (int step = 0; distance < 80; ++step) {
    turn += 0.5f;
    // The first argument shrinks from 80 towards 0 as distance grows. The second loses its half in
    // the cast, so it drops by one every two steps: 119, 119, 118, 118.
    const __TEMPLATE_O2<int> p = theta_circle(static_cast<int>(80 - distance), static_cast<int>(120 - turn), 360);
    const int row = distance > 40 ? 16 : 0;
    e.push_back(vfx_event(VEE_SRC_RECT, __nvn_rect<int>((step / 2) % 2 ? 16 : 0, row, 8, 8)));
    e.push_back(vfx_event(VEE_DST_RECT, __nvn_rect<int>(cx + p._x, cy + p._y, 8, 8)));
    e.push_back(vfx_event(VEE_SLEEP, 1));
    if (distance > 40) e.push_back(vfx_event(VEE_DST_RECT, __nvn_rect<int>(cx + p._x, cy + p._y, 8, 8)));
    // The pace picks up from 0.7 to 1.2 a step, and the loop ends after 97 steps. Each increment
    // must stay above zero or the loop would not end.
    distance += distance > 70 ? 1.2f : distance > 50 ? 1.0f : distance > 30 ? 0.8f : 0.7f;
  }
  return e;
}

std::vector<video_effect> level_up_explosion(int x, int y) {
  static constexpr struct {
    float vx, vy;
    int delay;
  } shards[12] = {{1, 3, 0},      {2, 2, 1},      {-3.2f, 1.5f, 2}, {4.3f, 1, 3},    {4.3f, 0.1f, 4},  {-2, 3, 5},
                  {-4.3f, 0.7f, 6}, {-2.3f, 0.7f, 2}, {-4.3f, 0.1f, 7}, {3.3f, 2.7f, 7}, {1.3f, 1.7f, 8}, {-2.3f, 1, 8}};
  std::vector<video_effect> effects;
  // Every shard's script has the same 20 steps, so a later start means fewer moves and not a later
  // end: delay 8 leaves 12 moves.
  for (const auto& s : shards) effects.push_back(particle(s.vx, s.vy, s.delay, x, y));
  return effects;
}

video_effect particle(float vx, float vy, int delay, int x, int y) {
  const int cx = x + 84, cy = y + 68;
  video_effect e(spinner_image, 0, NVN_COLOR_ENTITY_PARTICLE_LOW, NVN_COLOR_ENTITY_PARTICLE_MID,
                 NVN_COLOR_ENTITY_PARTICLE_HIGH, 0, {0, 24, 8, 8}, {cx, cy, 8, 8}, 0);
  float speed = 1;
  for (int step = 0, n = 0; step < 20; ++step) {
    if (step >= delay) {
      ++n;
      const int column = n <= 4 ? 16 : n <= 9 ? 8 : 0;
      e.push_back(vfx_event(VEE_SRC_RECT, __nvn_rect<int>(column, 24, 8, 8)));
      // Both n and speed grow, so the swings widen faster and faster: d is 1, 2.2, 3.6 for n 1, 2,
      // 3. With vx 2 the offsets from cx are -2, 4.4 and -7.2 before conversion to int.
      const float d = static_cast<float>(n) * speed;
      const int sign = n % 2 ? -1 : 1;  // first towards minus, then plus
      e.push_back(vfx_event(VEE_DST_RECT, __nvn_rect<int>(float_to_int(cx + sign * vx * d),
                                                        float_to_int(cy + sign * vy * d), 8, 8)));
      speed += 0.1f;
    }
    // Outside the test, so that the steps before delay take their time too.
    e.push_back(vfx_event(VEE_SLEEP, 6));
  }
  return e;
}
