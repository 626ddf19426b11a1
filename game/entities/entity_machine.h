#pragma once
#include <memory>

#include "norvane/core/geometry.h"
#include "norvane/core/nvn_dir.h"

class map;
class entity;

// A short scripted motion that takes an entity over: flown up out of sight and back, slid across
// ice, repelled in a spin, faded into a secret door, spun down a whirlpool, knocked down and pushed
// to a cell. The entity's own update runs it instead of its movement while it is attached.
struct entity_machine {
  // Codes a machine is made with.
  enum : int {
    PROPEL_UP = 14, PROPEL_DOWN = 15, SLIDE = 30, OBSCURE_HOLE = 62, SECRET_DOOR = 65, WHIRLPOOL = 66,
    KNOCK = 71, REPEL = 72, PUSHED = 201,
  };

  int _type = 0;
  bool _running = true;  // false once the motion has ended; the entity then releases the machine
  union _u_ {
    _u_() : _propel{} {}
    struct {
      nvn_dir _dir;
      int _timer, _counter, _interval, _stage;
    } _propel;
    struct {
      int _x, _y;
      int _homing;  // a mousetrap was met: the entity goes on to (_x, _y)
    } _repel;
    struct {
      int _timer, _stage;
    } _secret_door;
    struct {
      int _timer, _stage;
    } _obscure_hole;
    struct {
      int _running;
      __TEMPLATE_O2<int> _dest;
    } _pushed;
    struct {
      int _timer, _laps;
    } _whirlwind;
  } u;
  // The pushed entity: a weak link, since the entity holds its machine.
  std::weak_ptr<entity> _pushed_this;

  // Starts the motion of the code on e; x and y are the destination of a push.
  entity_machine(map* m, entity* e, int code, int x, int y);

  // Frame index 0, then the motion's step.
  void update(map* m, entity* e, int frames);

  // Starts.
  void cast_propel(entity* e, nvn_dir dir);
  void init_propel(entity* e, char down);
  void start_slide(entity* e, nvn_dir dir);
  void init_secret_door(entity* e);
  void cast_obscure_hole(entity* e);
  void init_whirlpool(entity* e);
  void cast_repel(entity* e, nvn_dir dir, int x, int y);
  void init_pushed(entity* e, int x, int y);

  // Steps; the int answers are 1 while the motion goes on, 0 once it has stopped.
  void update_propel(entity* e, int frames);
  int update_slide(map* m, entity* e, int frames);
  void update_secret_door(entity* e, int frames);
  void update_obscure_hole(entity* e, int frames);
  void update_whirlpool(entity* e, int frames);
  int update_repel(map* m, entity* e, int p);
  void update_pushed();

  // Ends.
  void exit_propel(entity* e, nvn_dir dir);
  void exit_slide(entity* e, nvn_dir dir);
  int stop_repel(map* m, entity* e, int p);
};

// Starts the machine of the code on e (x and y: the destination of a push) through e's holder
// (entity_hold.h): a secret door's and a hole's keep him. The knock of a cannon ball throws e down
// across the wall below it, with the pushed machine that carries it there, or does nothing when no
// free cell inside the map lies on its line. False when nothing was attached.
bool start_machine(map* m, entity* e, int code, int x, int y);

// Runs e's machine, if any, and releases it once it has stopped; true when e had one.
bool run_machine(map* m, entity* e, int frames);
