#pragma once
#include <memory>
#include <vector>

// Points, rectangles and the rarer shapes of the 160 x 144 screen and the 16-pixel tile grid.
// y grows downwards; right = x + w and bottom = y + h.

template <typename T>
struct __TEMPLATE_O2 {
  T _x = 0, _y = 0;

  __TEMPLATE_O2() = default;
  __TEMPLATE_O2(T x, T y) : _x(x), _y(y) {}
  bool empty() const { return _x == 0 && _y == 0; }
};

template <typename T>
struct __TEMPLATE_O4 {
  T _x = 0, _y = 0, _z = 0, _w = 0;

  __TEMPLATE_O4() = default;
  __TEMPLATE_O4(T x, T y, T z, T w) : _x(x), _y(y), _z(z), _w(w) {}
};

template <typename T>
struct __nvn_rect {
  T _x = 0, _y = 0, _w = 0, _h = 0;

  __nvn_rect() = default;
  __nvn_rect(T x, T y) : _x(x), _y(y) {}
  __nvn_rect(T x, T y, T w, T h) : _x(x), _y(y), _w(w), _h(h) {}

  T get_left() const { return _x; }
  T get_top() const { return _y; }
  T get_right() const { return _x + _w; }
  T get_bottom() const { return _y + _h; }
  T get_width() const { return _w; }
  T get_height() const { return _h; }
  T get_center_x() const { return _x + static_cast<T>(_w / 2.0f); }
  T get_center_y() const { return _y + static_cast<T>(_h / 2.0f); }
  void set_center_x(T x) { _x = x - _w / 2; }
  void set_center_y(T y) { _y = y - _h / 2; }

  void clear() { *this = __nvn_rect(); }
  bool empty() const { return _x == 0 && _y == 0 && _w == 0 && _h == 0; }
  bool operator==(const __nvn_rect& r) const = default;

  // Overlap with positive area: rectangles that only share an edge do not collide.
  bool collides(const __nvn_rect& r) const {
    return get_left() < r.get_right() && r.get_left() < get_right() && get_top() < r.get_bottom() &&
           r.get_top() < get_bottom();
  }
  bool touches(const __nvn_rect& r) const {
    return get_right() >= r.get_left() && r.get_right() >= get_left() && r.get_bottom() >= get_top() &&
           get_bottom() >= r.get_top();
  }
  bool touches(T x, T y) const { return get_left() <= x && x <= get_right() && get_top() <= y && y <= get_bottom(); }
  bool inside(const __nvn_rect* r) const {
    return r->get_left() < get_left() && r->get_top() < get_top() && get_bottom() < r->get_bottom() &&
           get_right() < r->get_right();
  }

  // Grows to the bounding box of both; each edge is compared against the fields as already updated.
  void expand(const __nvn_rect& r) {
    if (r.get_left() < get_left()) {
      _w = get_right() - r.get_left();
      _x = r.get_left();
    }
    if (r.get_top() < get_top()) {
      _h = get_bottom() - r.get_top();
      _y = r.get_top();
    }
    if (r.get_right() > get_right()) _w = r.get_right() - _x;
    if (r.get_bottom() > get_bottom()) _h = r.get_bottom() - _y;
  }
};

// A named point: the waypoints of moving traps. The title is the pivot's own copy.
template <typename T>
struct __nvn_pivot {
  T _id = 0;
  std::unique_ptr<char[]> _str;
  T _x = 0, _y = 0;

  __nvn_pivot() = default;
  __nvn_pivot(T x, T y, T id, const char* title);
  __nvn_pivot(const __nvn_pivot& o) : __nvn_pivot(o._x, o._y, o._id, o._str.get()) {}
  __nvn_pivot(__nvn_pivot&&) = default;
  __nvn_pivot& operator=(__nvn_pivot o) {
    _id = o._id;
    _str = std::move(o._str);
    _x = o._x;
    _y = o._y;
    return *this;
  }
};

std::unique_ptr<char[]> copy_title(const char* title);

template <typename T>
__nvn_pivot<T>::__nvn_pivot(T x, T y, T id, const char* title) : _id(id), _str(copy_title(title)), _x(x), _y(y) {}

template <typename T>
struct __nvn_polyline {
  struct vertex {
    T _x = 0, _y = 0;
  };
  vertex _p1, _p2;

  __nvn_polyline() = default;
  __nvn_polyline(vertex p1, vertex p2) : _p1(p1), _p2(p2) {}
  vertex p1() const { return _p1; }
  vertex p2() const { return _p2; }

  // r, edges included, overlaps the closed bounding box of the segment.
  bool collides(const __nvn_rect<T>& r) const {
    T left = _p1._x < _p2._x ? _p1._x : _p2._x, right = _p1._x < _p2._x ? _p2._x : _p1._x;
    T top = _p1._y < _p2._y ? _p1._y : _p2._y, bottom = _p1._y < _p2._y ? _p2._y : _p1._y;
    return r.get_left() <= right && left <= r.get_right() && r.get_top() <= bottom && top <= r.get_bottom();
  }
};

// A shape made of rectangles.
struct nvn_mesh {
  int _id = 0;
  std::unique_ptr<char[]> _str;
  std::vector<__nvn_rect<int>> _rects;
  int _size = 0;

  void add_rect(const __nvn_rect<int>& r);
  // The two tests are named the other way round from the rectangle's: kept as the shape's callers know them.
  bool touches(const __nvn_rect<int>& r) const;
  bool collides(const __nvn_rect<int>& r) const;
  // A random position inside a random part where a 16-pixel tile fits; 0 for a mesh without parts.
  int get_rand_x() const;
  int get_rand_y() const;
  // The outermost edges over all parts; 0 for a mesh without parts.
  int get_left() const;
  int get_top() const;
  int get_right() const;
  int get_bottom() const;

 private:
  const __nvn_rect<int>* random_part() const;
};
