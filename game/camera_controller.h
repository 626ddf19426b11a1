#pragma once

// A scripted camera move: from the start to the end point at the speed of an entity operation, or,
// with operation 49, following the entity whose temporary id is _start_x. While it runs the camera's
// own following is held.
struct camera_controller {
  static constexpr unsigned char follow = 49;

  bool _running = false;
  unsigned char _opr = 0;
  int _start_x = 0, _start_y = 0;
  int _end_x = 0, _end_y = 0;

  camera_controller() = default;
  camera_controller(unsigned char opr, int start_x, int start_y, int end_x, int end_y)
      : _running(true), _opr(opr), _start_x(start_x), _start_y(start_y), _end_x(end_x), _end_y(end_y) {}

  void start();
  void update(int frames);
  void clear();
  bool empty() const { return !_running; }
  void do_follow(int frames) const;
};

// Whether a step of increment from current passes target.
bool exceed(int current, int target, int increment);
