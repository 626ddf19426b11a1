#pragma once
#include "game/draw/sprite.h"
#include "norvane/core/geometry.h"

// The i-th of n points on a circle of radius r around (0, 0), turning from +x towards +y, by the
// single-precision rotation the circles are drawn with; coordinates cut towards zero.
__TEMPLATE_O2<int> theta_circle(int radius, int resolution, int pos);

struct circle {
  int _radius = 0;
  int _x = 0;
  int _y = 0;

  circle() = default;
  circle(int x, int y, int radius) : _radius(radius), _x(x), _y(y) {}
};

// Circles drawn with a video effect's sprite as the pen, in place of the sprite. The record is plain
// data: copies share the circles, and whoever holds the last copy releases them.
struct radial_pattern {
  // Circles larger than this are drawn at this radius: 16 pen draws per unit of radius.
  static constexpr int max_radius = 1024;

  circle** _circles = nullptr;
  int _size = 0;

  // Appends a heap copy of the circle.
  radial_pattern& add_circle(circle c);
  // The pen at each point of the circles; what lands on the picture is drawn, up to a bound on the
  // pixels one frame paints, so that no pen or radius makes the frame's cost grow past it.
  void draw(const sprite* pen) const;
  void draw_circle(const sprite* pen, const circle* c) const;
  void free_circles();
  // Forgets the circles without releasing them (after handing them to a script step).
  void clear();
};

struct trail_point {
  int _x = 0;
  int _y = 0;
  int _time = 0;

  trail_point() = default;
  trail_point(int x, int y, int time) : _x(x), _y(y), _time(time) {}
};

// Short-lived one-pixel sparks left behind a moving sprite. Plain data like radial_pattern.
struct trail_pattern {
  trail_point** _points = nullptr;
  sprite _sprite;  // the 1 x 1 pixel
  int _size = 0;
  int _min_time = 20, _max_time = 40;  // lifetime range of new sparks, frames

  trail_pattern() = default;
  trail_pattern(int chart, int color);

  void add_point(trail_point p);
  void remove_point(int pos);
  // Four new sparks behind the master's destination, then every spark ages one frame.
  void update(const sprite* master);
  // The sparks inside the picture, on the colour surface.
  void draw() const;
  // Releases the points.
  void clear();
};
