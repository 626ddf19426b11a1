#pragma once
#include "norvane/core/geometry.h"
#include "norvane/core/nvn_dir.h"

class map;
class entity;

// The 160 x 144 view over the map, one for the whole run (global `camera`).
class _camera_ {
 public:
  int _mode = 4;  // 2 fixed, 3 trail the entity, 4 trail it and stay inside its zone
  __nvn_rect<int> _rect{0, 0, 160, 144};
  char _mask = 0;  // 0x02: a scripted move holds the camera

  static constexpr char OVERRIDE = 0x02;

  void init_mode(int mode) { _mode = mode; }
  // Scripts place the view anywhere; it is held within the range of entity positions, so that a
  // view offset plus a position never leaves int.
  void set_pos(int x, int y) {
    set_x(x);
    set_y(y);
  }
  void set_x(int x);
  void set_y(int y);
  int get_x() const { return _rect._x; }
  int get_y() const { return _rect._y; }

  // The per-frame following of e by the mode; nothing while a scripted move holds the camera.
  void update(const entity* e, int frames);
  // Keeps e between 64 and 80 pixels from the view's left and top edges.
  void trail(const entity* e);
  // Keeps the view inside the zones e's cell touches; a zone smaller than the view aligns with
  // its bottom and right edges.
  void zone_bound(const map* m, const entity* e);
  // Centres the view on e, on the 16-pixel grid.
  void snap(const entity* e);
  // Snaps, then moves the view one view away from dir, for a pan that brings it back.
  void action_snap(const entity* e, nvn_dir dir);
  void controller_override_on() { _mask |= OVERRIDE; }
  void controller_override_off() { _mask &= ~OVERRIDE; }
  // Nothing relies on attaching: the camera follows whatever the frame loop hands it.
  void attach(const entity*, int, int) {}
  void detach() {}

  // The tiles to draw: left, top, right and bottom (right and bottom exclusive) in the four places
  // of a rectangle, one tile more each way than the view, clamped to the map.
  __nvn_rect<int> get_tile_culling(const map* m) const;
};

extern _camera_ camera;

// A scripted camera move between two points at the speed of an entity operation code, or, with
// code 49, the following of the entity whose temporary id is _start_x. It holds the camera's own
// following while it runs.
struct camera_controller {
  static constexpr unsigned char FOLLOW = 49;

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
  void do_follow() const;
};

// Whether a step of increment from current would pass target.
bool exceed(int current, int target, int increment);
