/*
 * Plays timed effects on a picture by rewriting its sprite's swapped colours and rectangles on
 * each update; draw() then shows whatever state they are in. update() first runs down the start
 * delay, then applies the bob, then the effect, so a sinking picture's rectangle replaces the one
 * the bob has just moved. Starting an image effect first puts the picture back in its resting
 * state. A null sprite marks a killed icon, which is why the methods test for it.
 */
#include "game/draw/icon.h"

#include <algorithm>

#include "game/draw/overlay.h"
#include "game/draw/sprite.h"
#include "platform/video.h"

int icon::testerer = 0;

namespace {

// A course of colour-swap levels: the level of the first step whose limit t does not exceed.
struct level_step {
  int until;
  int level;
};

// Limits must rise within a course and levels must not be negative, because the first match wins
// and callers read -1 as the end. In struck_course t = 12 gives 9 and t = 27 is past the end.
constexpr level_step struck_course[] = {{5, 9}, {11, 0}, {14, 9}, {17, 0}, {20, 9}, {23, 0}, {26, 9}};
constexpr level_step flash_course[] = {{2, 10}, {5, 11}, {8, 12}, {14, 9}, {20, 0}, {23, 9},
                                       {26, 0}, {29, 9}, {32, 0}, {35, 9}};
constexpr level_step wash_course[] = {{2, 10}, {5, 11}, {8, 12}, {11, 11}, {14, 10},
                                      {17, 2},  {20, 6}, {23, 5}, {26, 4}, {29, 9}};
constexpr int pulse_levels[4] = {10, 11, 11, 10};
constexpr int bob_period = 300;
constexpr int portrait_size = 56;

// The level of t in a course, or -1 once t is past its last step.
template <int N>
int course_level(const level_step (&course)[N], int t) {
  for (const level_step& s : course)
    if (t <= s.until) return s.level;
  return -1;
}

}  // namespace

icon::icon(const char* path, char chart, unsigned short c0, unsigned short c1, unsigned short c2,
           unsigned short c3, __nvn_rect<int> src, __nvn_rect<int> dst, int z, bool free)
    : _sprite(new_sprite(path, chart, c0, c1, c2, c3, src, dst)), _free(free), _z_depth(z), _base_rect(dst) {}

icon::icon(const icon_template& t)
    : icon(t._filepath, t._chart, t._c[0], t._c[1], t._c[2], t._c[3], t._src_rect, t._dst_rect, t._z, t._free) {}

icon::~icon() {
  kill();
  delete _ol;
}

icon* make_icon(const char* path, char chart, const unsigned short* colors, __nvn_rect<int> src,
                __nvn_rect<int> dst, int z, bool free) {
  return new icon(path, chart, colors[0], colors[1], colors[2], colors[3], src, dst, z, free);
}

void icon::swap(int level) {
  if (_sprite) _sprite->color_swap(level);
}

void icon::end_effect() {
  delete _effect;
  _effect = nullptr;
}

void icon::update(int frames) {
  if (!_sprite) return;
  // The update that uses up the delay returns as well, and its surplus frames are dropped: a delay
  // of 2 with 5 frames leaves -3, and the effect starts from 0 on the next update.
  if (_timer > 0) {
    _timer -= frames;
    return;
  }
  if (_bob) update_bob(frames);
  if (_effect) update_effect(frames);
}

void icon::update_bob(int frames) {
  _bob_timer += frames;
  if (_bob_timer > bob_period) {
    // Subtracting the period keeps the remainder: 290 plus 20 frames flips the offset and leaves
    // 10.
    _bob_timer -= bob_period;
    _bob_offset = _bob_offset == 0 ? -1 : 0;
  }
  _sprite->_dst_rect._y = _bob_offset;
}

void icon::update_effect(int frames) {
  // A reference into the effect, so t must not be read once end_effect() has freed it.
  int& t = _effect->_timer;
  t += frames;
  switch (_effect->_type) {
    case BLINK:
      if (t > 60) t -= 60;
      swap(t <= 30 ? 7 : 0);
      break;
    case STRUCK:
    case FLASH: {
      const int level = _effect->_type == STRUCK ? course_level(struck_course, t) : course_level(flash_course, t);
      if (level >= 0) {
        swap(level);
      } else {
        swap(0);
        end_effect();
      }
      break;
    }
    case WASH: {
      const int level = course_level(wash_course, t);
      // Past its last step the wash holds level 9 and stays active until another call ends it.
      swap(level >= 0 ? level : 9);
      break;
    }
    case OVERLAY:
      if (_ol) _ol->update(frames);
      break;
    case OVERLAY_TIMED:
      if (_ol) _ol->update(frames);
      if (t <= 2 || t == 181 || t == 182) swap(11);
      if (t >= 183) {
        swap(0);
        end_effect();
        delete _ol;
        _ol = nullptr;
      }
      break;
    case PULSE:
      // At one frame per update, from a counter of 0 and with no other icon pulsing, t = 1 to 4
      // shows level 10, 5 to 14 level 11 and 15 to 19 level 10; t = 20 shows level 0 and restarts
      // the counter.
      if (t % 5 == 0) ++testerer;
      if (testerer >= 4) {
        swap(0);
        testerer = 0;
      } else {
        swap(pulse_levels[testerer < 0 ? 0 : testerer]);
      }
      break;
    case SINK: {
      // The top drops while the height shrinks equally, so the bottom edge stays put: height 56 at
      // t = 10 leaves 46 rows, 10 lower. The clamp keeps the height from going negative once t
      // exceeds it.
      const int h = std::max(_base_rect._h - t, 0);
      _sprite->_dst_rect = {_base_rect._x, _base_rect._y + t, _base_rect._w, h};
      _sprite->_src_rect._y = 0;
      _sprite->_src_rect._h = h;
      break;
    }
    default: break;
  }
}

void icon::add_image_effect(int type) {
  clear_effects();
  switch (type) {
    case BLINK:
    case FLASH:
    case WASH:
    case PULSE:
      swap(0);
      _effect = new icon_effect(type);
      break;
    case STRUCK:
      swap(9);
      _effect = new icon_effect(type);
      break;
    case SINK: _effect = new icon_effect(type); break;
    case HIDE:
      // Hiding needs no effect object: the zero size lasts until clear_effects() restores
      // _base_rect.
      if (_sprite) _sprite->_dst_rect._w = _sprite->_dst_rect._h = 0;
      break;
    default: break;
  }
}

void icon::add_overlay(const char* path, float vx, float vy, unsigned short color) {
  delete _ol;
  _ol = new overlay(path, 0, color, 0, 0, 0, float_to_int(vx), float_to_int(vy));
  end_effect();
  _effect = new icon_effect(OVERLAY);
}

// Leaves _ol in place, so draw() still shows an overlay after an image effect replaces its effect,
// but it no longer scrolls; reset() removes it.
void icon::clear_effects() {
  end_effect();
  swap(0);
  if (!_sprite) return;
  _sprite->_dst_rect = _base_rect;
  _sprite->_src_rect = {0, 0, portrait_size, portrait_size};
}

void icon::reset() {
  swap(0);
  if (_sprite) _sprite->_dst_rect = _base_rect;
  delete _ol;
  _ol = nullptr;
  clear_effects();
}

void icon::kill() {
  delete _sprite;
  // Nulling the pointer lets the destructor call kill() again after an explicit kill().
  _sprite = nullptr;
  end_effect();
}

void icon::draw(int x, int y) const {
  if (!_sprite) return;
  draw_sprite_special_1(_sprite, x, y, _sprite->_chart, _sprite->_swapped_colors, video::_color_surface);
  if (_ol) _ol->draw(_sprite, x, y);
}

void icon::set_color(const float* colors) {
  if (!_sprite) return;
  for (int i = 0; i < 4; ++i) _sprite->_swapped_colors[i] = static_cast<unsigned short>(float_to_int(colors[i]));
}
