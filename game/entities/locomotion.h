#pragma once
#include "norvane/core/geometry.h"
#include "norvane/core/nvn_dir.h"

class map;
class entity;

// One queued 16-pixel step of an entity: the directions asked for and, once begun, the movement
// from the cell it left to the cell it goes to.
struct locomotion {
  // Results of update.
  enum : int { NO_STEP = 0, MOVING = 1, BEGUN = 2, ARRIVED = 3, GIVE_UP = 4 };
  // Movement kinds.
  enum : char { PLAIN = 1, LEDGE_JUMP = 4 };

  struct movement {
    nvn_dir _dir;
    __nvn_rect<int> _start;
    __nvn_rect<int> _dest;
    char _opr = 0;  // the operation when the step was made; 0 means no movement is set
    char _mask = 0;

    movement() = default;
    movement(__nvn_rect<int> start, __nvn_rect<int> dest, nvn_dir dir, char opr, char mask)
        : _dir(dir), _start(start), _dest(dest), _opr(opr), _mask(mask) {}
    // The direction follows from the two positions.
    movement(__nvn_rect<int> start, __nvn_rect<int> dest, char opr, char mask);

    bool isset() const { return _opr != 0; }
    void clear() { _opr = 0; }
  };

  int _size = 0;  // directions of _dirs still to try; the one at _size - 1 first
  nvn_dir _dirs[2];
  movement _movement;

  locomotion(nvn_dir dir, movement m) : _size(1), _movement(m) { _dirs[0] = dir; }
  locomotion(const nvn_dir* dirs, int count, movement m);

  // The movement's direction once begun, else the direction tried next; none without either.
  nvn_dir get_dir() const;

  // Runs the step with this frame's pixels for the entity.
  int update(map* m, entity* e, int pixels);
  // The step the entity may take in dir, or an unset movement.
  static movement set_movement(map* m, entity* e, nvn_dir dir);
  // 0 no ledge under the cell, 1 the ledge may be jumped in dir, -1 a ledge blocks.
  static int get_ledge_state(map* m, __nvn_rect<int> cell, nvn_dir dir);

  // Turns the step back towards where it began; 0 when no step is under way.
  int backtrack();
  // Turns the step back when rect lies behind the step's end; 1 when it did.
  int halt(__nvn_rect<int> rect);
  // The entity's height on a ledge jump.
  void update_z(entity* e) const;
  // The entity no longer stands on the line of the step under way: the other axis is not its end's.
  bool off_the_line(const entity& e) const;
};

// Pixels an entity in operation opr moves this frame, from the frame pulses.
int get_opr_frames(int opr);
