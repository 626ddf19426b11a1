/*
 * Plots circles pixel by pixel and keeps a trail of short-lived points behind a sprite. Both
 * patterns store heap copies in an array grown by append, so items go back through delete and the
 * array through free. Circles come from turning one point in small equal steps; the trail gains
 * and ages its points in update, and draw only reads them.
 */
#include "game/patterns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "norvane/include/nvl_math.h"
#include "video.h"

namespace {

constexpr float full_turn = 6.283185f;
// Circle centres are held within this magnitude, far beyond the picture and short of overflow.
constexpr int offset_limit = 1 << 24;

// One step of the rotation shared by theta_circle and the circles.
struct rotation {
  // Tangent and cosine suffice: (x - y * tan) * cos equals x * cos - y * sin.
  float t, k;

  explicit rotation(float angle) : t(std::tan(angle)), k(std::cos(angle)) {}
  void apply(float& x, float& y) const {
    // Both results are computed before either is stored, because ny still needs the old x.
    const float nx = (x - y * t) * k;
    const float ny = (y + x * t) * k;
    x = nx;
    y = ny;
  }
};

// Grows a heap array of pointers by one; false when memory runs out (the array is unchanged).
template <typename T>
bool append(T**& array, int& size, T* item) {
  // The result goes to a separate pointer, since a failed realloc leaves the old block valid and
  // still owned.
  void* grown = std::realloc(array, sizeof(T*) * (static_cast<size_t>(size) + 1));
  if (!grown) return false;
  array = static_cast<T**>(grown);
  array[size++] = item;
  return true;
}

}  // namespace

// Turns (radius, 0) by pos steps of a full turn / resolution. Radius 10, resolution 8, pos 1 gives
// about (7.07, 7.07) before conversion; a resolution of 0 or less returns the starting point.
__TEMPLATE_O2<int> theta_circle(int radius, int resolution, int pos) {
  float x = static_cast<float>(radius), y = 0.0f;
  if (resolution > 0) {
    const rotation step(full_turn / static_cast<float>(resolution));
    for (int i = 0; i < pos; ++i) step.apply(x, y);
  }
  return {float_to_int(x), float_to_int(y)};
}

radial_pattern& radial_pattern::add_circle(circle c) {
  circle* copy = new circle(c);
  if (!append(_circles, _size, copy)) delete copy;
  return *this;
}

void radial_pattern::draw(const sprite* pen) const {
  for (int i = 0; i < _size; ++i) draw_circle(pen, _circles[i]);
}

void radial_pattern::draw_circle(const sprite* pen, const circle* c) const {
  // Also keeps n above zero for the division below.
  if (c->_radius <= 0) return;
  const int radius = c->_radius > max_radius ? max_radius : c->_radius;
  // A circumference is about 6.28 * radius, so 16 * radius steps move some 0.39 pixel each and
  // leave no gaps. Repeats of the last pixel are skipped.
  const int n = 16 * radius;
  const int cx = std::clamp(c->_x, -offset_limit, offset_limit), cy = std::clamp(c->_y, -offset_limit, offset_limit);
  const rotation step(full_turn / static_cast<float>(n));
  float x = static_cast<float>(radius), y = 0.0f;
  bool drawn = false;
  int last_x = 0, last_y = 0;
  for (int i = 0; i < n; ++i) {
    const int px = static_cast<int>(x + 0.5f), py = static_cast<int>(y + 0.5f);
    if (!drawn || px != last_x || py != last_y) {
      draw_sprite_special_1(pen, cx + px, cy + py, pen->_chart, pen->_swapped_colors, video::_color_surface);
      drawn = true;
      last_x = px;
      last_y = py;
    }
    step.apply(x, y);
  }
}

// Releases the circles first, as clear only forgets the pointers.
void radial_pattern::free_circles() {
  for (int i = 0; i < _size; ++i) delete _circles[i];
  std::free(_circles);
  clear();
}

void radial_pattern::clear() {
  _circles = nullptr;
  _size = 0;
}

trail_pattern::trail_pattern(int chart, int color) {
  _sprite = make_sprite("pixels.bmp", static_cast<char>(chart), static_cast<unsigned short>(color), 0, 0, 0,
                        {0, 0, 1, 1}, {0, 0, 1, 1});
}

void trail_pattern::add_point(trail_point p) {
  trail_point* copy = new trail_point(p);
  if (!append(_points, _size, copy)) delete copy;
}

void trail_pattern::remove_point(int pos) {
  if (pos < 0 || pos >= _size) return;
  delete _points[pos];
  for (int i = pos; i + 1 < _size; ++i) _points[i] = _points[i + 1];
  --_size;
}

// With the master at (50, 60) the new points are (54, 60), (55, 59), (56, 58) and (57, 57). They
// age in this same call, so a time of 1 is gone before any draw.
void trail_pattern::update(const sprite* master) {
  const int time = static_cast<int>(nvl::math::rand_range(static_cast<unsigned>(_min_time),
                                                          static_cast<unsigned>(_max_time)));
  const int x = master->_dst_rect._x, y = master->_dst_rect._y;
  for (int i = 0; i < 4; ++i) add_point({x + 4 + i, y - i, time});
  int kept = 0;
  for (int i = 0; i < _size; ++i) {
    trail_point* p = _points[i];
    if (--p->_time < 1)
      delete p;
    else
      _points[kept++] = p;
  }
  _size = kept;
}

void trail_pattern::draw() const {
  for (int i = 0; i < _size; ++i) {
    const trail_point* p = _points[i];
    // Points outside the picture are skipped here but stay in the list until their time runs out.
    if (p->_x > 0 && p->_x < picture_width && p->_y > 0 && p->_y < picture_height)
      draw_sprite_special_1(&_sprite, p->_x, p->_y, _sprite._chart, _sprite._swapped_colors, video::_color_surface);
  }
}

void trail_pattern::clear() {
  for (int i = 0; i < _size; ++i) delete _points[i];
  std::free(_points);
  // The null pointer lets append start afresh and makes a second clear harmless.
  _points = nullptr;
  _size = 0;
}
