#include "game/draw/patterns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "norvane/core/nvl_math.h"
#include "platform/video.h"

namespace {

constexpr float full_turn = 6.283185f;
// Circle centres are held within this magnitude, far beyond the picture and short of overflow.
constexpr int offset_limit = 1 << 24;

// One step of the rotation shared by theta_circle and the circles.
struct rotation {
  float t, k;

  explicit rotation(float angle) : t(std::tan(angle)), k(std::cos(angle)) {}
  void apply(float& x, float& y) const {
    const float nx = (x - y * t) * k;
    const float ny = (y + x * t) * k;
    x = nx;
    y = ny;
  }
};

// Grows a heap array of pointers by one; false when memory runs out (the array is unchanged).
template <typename T>
bool append(T**& array, int& size, T* item) {
  void* grown = std::realloc(array, sizeof(T*) * (static_cast<size_t>(size) + 1));
  if (!grown) return false;
  array = static_cast<T**>(grown);
  array[size++] = item;
  return true;
}

// Pen pixels one pattern paints in a frame at the most: many rings of small pens fit, while a pen
// stretched over the picture at each of a large circle's thousands of points would blit for seconds.
constexpr long long pen_pixel_budget = 4LL * picture_width * picture_height;

// Pixels of the pen's rectangle, moved by (x, y) and widened by grow on each side, that land on
// the picture: what the clipped draw paints.
long long pixels_on_picture(const __nvn_rect<int>& r, long long x, long long y, long long grow = 0) {
  const long long left = x + r._x - grow, top = y + r._y - grow;
  const long long w = std::min<long long>(left + r._w + 2 * grow, picture_width) - std::max<long long>(left, 0);
  const long long h = std::min<long long>(top + r._h + 2 * grow, picture_height) - std::max<long long>(top, 0);
  return w > 0 && h > 0 ? w * h : 0;
}

// The points of a circle, each drawn once however many steps round to it. Points whose pen misses
// the picture cost no drawing work, a circle whose pen cannot reach the picture not even its
// steps; the drawing stops when the budget is spent.
void draw_ring(const sprite* pen, const circle& c, long long& budget) {
  if (c._radius <= 0) return;
  const int radius = c._radius > radial_pattern::max_radius ? radial_pattern::max_radius : c._radius;
  const int cx = std::clamp(c._x, -offset_limit, offset_limit), cy = std::clamp(c._y, -offset_limit, offset_limit);
  const __nvn_rect<int>& d = pen->_dst_rect;
  const int reach = radius + 1 + radius / 64;  // rounding and the rotation's drift stay within this
  if (pixels_on_picture(d, cx, cy, reach) == 0) return;
  const int n = 16 * radius;
  const rotation step(full_turn / static_cast<float>(n));
  float x = static_cast<float>(radius), y = 0.0f;
  bool drawn = false;
  int last_x = 0, last_y = 0;
  for (int i = 0; i < n; ++i, step.apply(x, y)) {
    const int px = static_cast<int>(x + 0.5f), py = static_cast<int>(y + 0.5f);
    if (drawn && px == last_x && py == last_y) continue;
    drawn = true;
    last_x = px;
    last_y = py;
    const long long painted = pixels_on_picture(d, 0LL + cx + px, 0LL + cy + py);
    if (painted == 0) continue;
    if (painted > budget) {
      budget = 0;
      return;
    }
    budget -= painted;
    draw_sprite_special_1(pen, cx + px, cy + py, pen->_chart, pen->_swapped_colors, video::_color_surface);
  }
}

}  // namespace

namespace {

// Where a walk round one circle stopped. Scripts ask for the points of a circle in rising order,
// hundreds of steps apart from 0, so a walk goes on from the last point it reached instead of
// turning from the start again; the steps taken, and so the rounding, are the same.
struct theta_walk {
  int radius = 0, resolution = 0, pos = -1;
  float x = 0.0f, y = 0.0f;
};

constexpr int remembered_walks = 8;
thread_local theta_walk walks[remembered_walks];
thread_local int next_walk = 0;

theta_walk& walk_for(int radius, int resolution, int pos) {
  for (theta_walk& w : walks)
    if (w.radius == radius && w.resolution == resolution && w.pos >= 0 && w.pos <= pos) return w;
  theta_walk& w = walks[next_walk];
  next_walk = (next_walk + 1) % remembered_walks;
  w = {radius, resolution, 0, static_cast<float>(radius), 0.0f};
  return w;
}

}  // namespace

__TEMPLATE_O2<int> theta_circle(int radius, int resolution, int pos) {
  if (resolution <= 0 || pos <= 0) return {float_to_int(static_cast<float>(radius)), 0};
  theta_walk& w = walk_for(radius, resolution, pos);
  const rotation step(full_turn / static_cast<float>(resolution));
  for (; w.pos < pos; ++w.pos) step.apply(w.x, w.y);
  return {float_to_int(w.x), float_to_int(w.y)};
}

radial_pattern& radial_pattern::add_circle(circle c) {
  circle* copy = new circle(c);
  if (!append(_circles, _size, copy)) delete copy;
  return *this;
}

void radial_pattern::draw(const sprite* pen) const {
  long long budget = pen_pixel_budget;
  for (int i = 0; i < _size; ++i) draw_ring(pen, *_circles[i], budget);
}

void radial_pattern::draw_circle(const sprite* pen, const circle* c) const {
  long long budget = pen_pixel_budget;
  draw_ring(pen, *c, budget);
}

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
    if (p->_x > 0 && p->_x < picture_width && p->_y > 0 && p->_y < picture_height)
      draw_sprite_special_1(&_sprite, p->_x, p->_y, _sprite._chart, _sprite._swapped_colors, video::_color_surface);
  }
}

void trail_pattern::clear() {
  for (int i = 0; i < _size; ++i) delete _points[i];
  std::free(_points);
  _points = nullptr;
  _size = 0;
}
