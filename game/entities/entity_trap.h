#pragma once
#include <vector>

#include "game/entities/entity.h"
#include "game/draw/video_effect.h"

class element;

// Effects a trap plays, held by value and released with the list; a list is never changed while
// it is walked.
class trap_effects {
 public:
  trap_effects() = default;
  trap_effects(const trap_effects&) = delete;
  trap_effects& operator=(const trap_effects&) = delete;
  ~trap_effects() { clear(); }

  // The list takes over what the record holds.
  void add(const video_effect& e) { _list.push_back(e); }
  // Every effect updated `times` times; with drop_finished, those whose script has run out (its
  // last wait begun) are released.
  void update(int times, bool drop_finished);
  void draw(int x, int y) const;
  void clear();
  bool empty() const { return _list.empty(); }
  size_t size() const { return _list.size(); }
  const video_effect& operator[](size_t i) const { return _list[i]; }

 private:
  std::vector<video_effect> _list;
};

// The map's puzzle pieces and moving props (products 60 to 79): rocks to break, plants to cut,
// pillars and boulders to push, holes and doors, gravel and leaves, carts along a track, cannon
// balls, the bus. The server places them and may set their operation; they send nothing.
class entity_trap : public entity {
 public:
  enum : int {
    BREAKABLE_ROCK = 60, CUTTABLE_PLANT = 61, OBSCURE_HOLE = 62, ICE_PILLAR = 63, MOVABLE_BOULDER = 64,
    SECRET_DOOR = 65, WHIRLPOOL = 66, GRAVEL = 67, LEAF = 68, CART = 69, CATAPULT = 70, CANNON_BALL = 71,
    PROPEL = 72, MOUSETRAP = 73, BUS = 75, WILDGRASS = 79,
  };
  // A track point: its running number, the map point's text and position.
  using track_point = __nvn_pivot<int>;

  bool _init = false;  // its level is read at its next step: the track (cart, cannon ball), the water (leaf)
  bool _activated = true;
  bool _animated = false;  // a leaf that is a fish school
  int _timer = 0;
  int _stage = 0;  // animation stage, or the track point driven to
  bool _reverse = false;
  trap_effects _effects0;  // under the sprite
  trap_effects _effects1;  // over the sprite
  std::vector<track_point> _points;
  int _current_pos = 0;
  bool _animation = false;  // a cannon ball has reached the end of its track
  int2 _last_look;           // where the spawner last looked at a cannon ball; it is made there
  int _anim = 0;

  entity_trap(int temp_id, int prod, int x, int y);

  void draw(int x, int y) override;
  void update(map* m, int frames) override;
  void special(char value) override;
  void collide(nvn_dir dir) override;
  void effect(entity* walker) override;
  void set_opr(char opr) override;
  // The kind's own picture, the fish school's or the operation's, again over the product's.
  void set_product(int prod) override;

  void start_breakable_rock(char value);
  void update_breakable_rock(map* m, int frames);
  void start_cuttable_plant(char value);
  void update_cuttable_plant(map* m, int frames);
  void start_ice_pillar(nvn_dir dir);
  void update_ice_pillar(map* m, int frames);
  void start_movable_boulder(nvn_dir dir);
  void update_movable_boulder(map* m, int frames);
  void start_cart(int value);
  void init_cart(map* m, int frames);
  void update_cart(map* m, int frames);
  void init_cannon_ball(map* m, int frames);
  void update_cannonball(map* m, int frames);
  void cannon_ball_end();
  // Whether a cannon ball has stood where the spawner last looked at it: one that found no track, or
  // one that can get no nearer to its next point (off the map, behind a wall), stands there for good.
  // Each look remembers where it stands now.
  bool stood_since_last_look();
  void settle_leaf(const map* m);
  void update_leaf(map* m, int frames);
  void update_bus(map* m, int frames);
  // Holes, doors, whirlpools, gravel and the catapult have no step of their own.
  void update_obscure_hole(map*, int) {}
  void update_secret_door(map*, int) {}
  void update_whirlpool(map*, int) {}
  void update_gravel(map*, int) {}
  void update_catapult(map*, int) {}

 private:
  // The image a picture operation loaded last, so that the picture is loaded once, not every frame.
  const char* _opr_picture = nullptr;

  // The sprite's place: the position with the drawing offset.
  int2 place() const;
  // A piece of the trap's own picture: its first part and place, then a wait of `wait` updates.
  video_effect piece(__nvn_rect<int> part, __nvn_rect<int> at, int wait) const;
  // The track of the group the touched point names; the touched point, or null.
  const element* read_track(const map* m, bool last_touched);
  // One step of the queued pillar or boulder movement: the step's answer (locomotion::update); a
  // step that is not moving or begun is dropped.
  int step_pushed(map* m, int p);
  // Towards track point `_stage` at the operation's pace.
  void drive_to(map* m, int frames);
};
