#include "game/entities/entity_machine.h"

#include <algorithm>
#include <optional>

#include "game/entities/entity.h"
#include "game/entities/entity_hold.h"
#include "game/entities/entity_lookup.h"
#include "game/entities/loaded_world.h"
#include "game/entities/locomotion.h"
#include "game/map/tile_collision.h"
#include "game/world/world_effects.h"
#include "norvane/core/nvl_coord.h"

namespace {

constexpr int collision_rect = 2, ice_rect = 6;
constexpr int mousetrap = 73;
constexpr int out_of_sight = -144;
constexpr int knock_cells = 5;

enum : char {
  OPR_SECRET_DOOR = 27, OPR_WHIRLPOOL = 28, OPR_OBSCURE_HOLE = 29, OPR_SLIDE = 30,
  OPR_REPEL_UP = 23, OPR_REPEL_RIGHT = 24, OPR_REPEL_DOWN = 25, OPR_REPEL_LEFT = 26,
};

bool hits_wall(const map* m, __nvn_rect<int> r) { return m && get_rect_invade(m, r, collision_rect); }

// A wall, or a ledge that may not be crossed going dir: what ends a slide or a flight.
bool stops(map* m, __nvn_rect<int> r, nvn_dir dir) {
  return hits_wall(m, r) || (m && locomotion::get_ledge_state(m, r, dir) < 0);
}

void move(entity* e, nvn_dir dir, int p) { e->_target_rect = nvl::coord::move_rect(e->_target_rect, dir, p); }

nvn_dir repel_dir(char opr) {
  switch (opr) {
    case OPR_REPEL_UP: return nvn_dir::UP;
    case OPR_REPEL_RIGHT: return nvn_dir::RIGHT;
    case OPR_REPEL_DOWN: return nvn_dir::DOWN;
    case OPR_REPEL_LEFT: return nvn_dir::LEFT;
    default: return nvn_dir::NONE;
  }
}

int step_towards(int from, int to, int p) { return from < to ? std::min(from + p, to) : std::max(from - p, to); }

// The mousetrap among the entities overlapping e, other than e: the first or the last in list order.
entity* mousetrap_at(const entity* e, bool last) {
  entity* found = nullptr;
  for (const std::shared_ptr<entity>& other : get_entity_collide(e->get_rect())) {
    if (other.get() == e || other->_prod != mousetrap) continue;
    found = other.get();
    if (!last) break;
  }
  return found;
}

// The colour-swap and hiding steps of a secret door and a hole, by the frames held.
void fade_step(entity* e, int timer) {
  if (timer < 40)
    hold_swap(*e, 0);
  else if (timer < 80)
    hold_swap(*e, 2);
  else if (timer < 120)
    hold_swap(*e, 3);
  else if (timer < 160)
    hold_mark(*e, 1, entity::M1_HIDDEN, true);
}

}  // namespace

entity_machine::entity_machine(map*, entity* e, int code, int x, int y) : _type(code) {
  switch (code) {
    case PROPEL_UP: case WHIRLPOOL: cast_propel(e, nvn_dir::UP); break;
    case PROPEL_DOWN: cast_propel(e, nvn_dir::DOWN); break;
    case SLIDE:
      e->set_dir(e->_dir);  // with a step queued, the facing is the step's
      start_slide(e, e->_dir);
      break;
    case OBSCURE_HOLE: case SECRET_DOOR: init_secret_door(e); break;
    case REPEL: cast_repel(e, e->_dir, e->_target_rect._x, e->_target_rect._y); break;
    case PUSHED: init_pushed(e, x, y); break;
    default: break;
  }
}

void entity_machine::update(map* m, entity* e, int frames) {
  e->set_frame_index(0);
  switch (_type) {
    case PROPEL_UP: case PROPEL_DOWN: case WHIRLPOOL: update_propel(e, frames); break;
    case SLIDE: _running = update_slide(m, e, frames * get_opr_frames(e->_opr)) != 0; break;
    case OBSCURE_HOLE: case SECRET_DOOR: update_secret_door(e, frames); break;
    case REPEL: _running = update_repel(m, e, frames * get_opr_frames(e->_opr)) != 0; break;
    case PUSHED: update_pushed(); break;
    default: break;  // a code that starts nothing holds the entity until replaced
  }
}

void entity_machine::cast_propel(entity* e, nvn_dir dir) {
  e->clear_movement();
  e->_opr = entity::OPR_PROPELLED;
  e->_dir = nvn_dir::DOWN;
  u._propel._counter = 0;
  u._propel._dir = dir;
  init_propel(e, dir == nvn_dir::UP ? 0 : 1);
  e->start_opr(entity::OPR_PROPELLED, nvn_dir::DOWN);
}

void entity_machine::init_propel(entity* e, char down) {
  e->_z = down ? out_of_sight : 0;
  u._propel._stage = down ? 3 : 0;
}

void entity_machine::update_propel(entity* e, int frames) {
  auto& p = u._propel;
  const bool up = p._dir == nvn_dir::UP;
  // The stage's interval holds from the first frame: eight turns of 20, of 10 and of 4 frames.
  static constexpr int intervals[] = {20, 10, 4, 1};
  p._interval = intervals[std::clamp(p._stage, 0, 3)];
  p._timer += frames;
  if (p._timer >= p._interval) {
    rotate_clockwise(e);
    if (p._stage == 3) e->_z += up ? -frames : frames;
    ++p._counter;
    p._timer = 0;
    if (p._counter > 7 && p._stage <= 2) {
      p._stage += up ? 1 : -1;
      p._counter = 0;
    }
  }
  if (e->_z < out_of_sight) {
    p._dir = nvn_dir::NONE;
    exit_propel(e, nvn_dir::UP);
  } else if (e->_z <= 0) {
    e->start_opr(entity::OPR_PROPELLED, e->_dir);
  } else {
    p._dir = nvn_dir::NONE;
    exit_propel(e, nvn_dir::DOWN);
  }
}

void entity_machine::exit_propel(entity* e, nvn_dir dir) {
  e->_opr = entity::OPR_RUN;
  e->_dir = dir;
  u._propel._counter = 0;
  _running = false;
  init_propel(e, dir == nvn_dir::UP ? 1 : 0);
  e->start_opr(entity::OPR_RUN, dir);
}

void entity_machine::start_slide(entity* e, nvn_dir dir) {
  e->_locomotion.clear();
  e->_opr = OPR_SLIDE;
  e->set_dir(dir);
}

// A pixel at a time, each tested, so that a long frame stops where short ones would: on the last
// free cell before a wall or a ledge, or at the end of the ice.
int entity_machine::update_slide(map* m, entity* e, int frames) {
  const auto slides = [m, e] {
    return !stops(m, e->get_rect(), e->_dir) && m && get_rect_invade(m, e->get_rect(), ice_rect);
  };
  if (frames != 0) {
    if (e->_dir % nvn_dir::ANY) {
      for (int moved = 0; moved < frames; ++moved) {
        move(e, e->_dir, 1);
        if (!slides()) break;
      }
    } else {
      e->_dir = nvn_dir::DOWN;
    }
    e->start_opr(entity::OPR_IDLE, nvn_dir::NONE);
    e->_opr = OPR_SLIDE;
  }
  if (slides()) return 1;
  exit_slide(e, e->_dir);
  return 0;
}

void entity_machine::exit_slide(entity* e, nvn_dir dir) {
  e->_locomotion.clear();
  entity_to_grid(e);
  e->start_opr(entity::OPR_RUN, dir);
}

void entity_machine::init_secret_door(entity* e) {
  u._secret_door = {};
  e->_opr = OPR_SECRET_DOOR;
  hold_mark(*e, 2, entity::M2_HELD, true);
}

void entity_machine::cast_obscure_hole(entity* e) {
  init_secret_door(e);
  e->_opr = OPR_OBSCURE_HOLE;
}

void entity_machine::update_secret_door(entity* e, int frames) {
  u._secret_door._timer += frames;
  fade_step(e, u._secret_door._timer);
}

void entity_machine::update_obscure_hole(entity* e, int frames) {
  u._obscure_hole._timer += frames;
  fade_step(e, u._obscure_hole._timer);
}

void entity_machine::init_whirlpool(entity* e) {
  e->_dir = nvn_dir::LEFT;
  e->_opr = OPR_WHIRLPOOL;
  u._whirlwind = {};
}

void entity_machine::update_whirlpool(entity* e, int) {
  auto& w = u._whirlwind;
  if (w._laps >= 10) return;
  w._timer = w._timer % 60 + 1;
  const int every = w._laps == 0 ? 15 : w._laps == 1 ? 10 : 5;
  if (w._timer % every == 0 && rotate_clockwise(e)) ++w._laps;
  if (w._laps >= 10)
    e->set_src_rect_wh(0, 0);
  else
    e->start_opr(OPR_WHIRLPOOL, e->_dir);
}

void entity_machine::cast_repel(entity* e, nvn_dir dir, int x, int y) {
  u._repel = {x, y, 0};
  e->_locomotion.clear();
  switch (dir.get_char()) {
    case nvn_dir::UP: e->_opr = OPR_REPEL_UP; break;
    case nvn_dir::RIGHT: e->_opr = OPR_REPEL_RIGHT; break;
    case nvn_dir::DOWN: e->_opr = OPR_REPEL_DOWN; break;
    case nvn_dir::LEFT: e->_opr = OPR_REPEL_LEFT; break;
    default: break;
  }
}

// The flight moves a pixel at a time, each tested, so that a long frame stops at the wall, the
// ledge or the mousetrap that short ones would meet.
int entity_machine::update_repel(map* m, entity* e, int p) {
  const nvn_dir dir = repel_dir(e->_opr);
  // The flight's operation names its way and its pace. One given since (by the server, or by a
  // cart's end under a rider) names neither: the flight ends where it is, in that operation.
  if (dir == nvn_dir::NONE) {
    entity_to_grid(e);
    e->start_opr(e->_opr, e->_dir);
    return 0;
  }
  if (u._repel._homing) return stop_repel(m, e, p);
  if (p != 0) {
    rotate_clockwise(e);
    e->start_opr(e->_opr, nvn_dir::NONE);
  }
  for (int moved = 0; moved < std::max(p, 1); ++moved) {
    if (p > 0) move(e, dir, 1);
    if (stops(m, e->get_rect(), dir)) {
      e->set_opr(entity::OPR_RUN);
      entity_to_grid(e);
      return 0;
    }
    if (const entity* trap = mousetrap_at(e, false)) {
      u._repel = {trap->_target_rect._x, trap->_target_rect._y, 1};
      return stop_repel(m, e, p);
    }
  }
  return 1;
}

// Met by a mousetrap, the entity goes on to the trap's cell and stops there on the grid.
int entity_machine::stop_repel(map* m, entity* e, int p) {
  auto& r = u._repel;
  __nvn_rect<int>& rect = e->_target_rect;
  rect._x = step_towards(rect._x, r._x, p);
  rect._y = step_towards(rect._y, r._y, p);
  rotate_clockwise(e);
  const bool there = rect._x == r._x && rect._y == r._y;
  if (!there && !hits_wall(m, rect)) {
    e->start_opr(e->_opr, nvn_dir::NONE);
    if (const entity* trap = mousetrap_at(e, true)) r = {trap->_target_rect._x, trap->_target_rect._y, 1};
    return 1;
  }
  e->set_opr(entity::OPR_RUN);
  entity_to_grid(e);
  return 0;
}

void entity_machine::init_pushed(entity* e, int x, int y) {
  e->clear_movement();
  _running = true;
  u._pushed = {1, {x, y}};
  _pushed_this = e->weak_from_this();
}

void entity_machine::update_pushed() {
  const std::shared_ptr<entity> e = _pushed_this.lock();
  if (!e) {
    _running = false;
    return;
  }
  __nvn_rect<int>& r = e->_target_rect;
  const __TEMPLATE_O2<int>& dest = u._pushed._dest;
  if (r._y < dest._y) r._y += 2;
  r._x = step_towards(r._x, dest._x, 1);
  if (r._x == dest._x && r._y >= dest._y) {
    u._pushed._running = 0;
    _running = false;
    entity_to_grid(e.get());
  }
}

namespace {

// The knock looks down for a wall and past it for a free cell, five cells at most. It lands on the
// last cell it looked at that is free and inside the map: past the wall when it found the far side,
// else short of it; with none, nobody is pushed.
std::optional<__nvn_rect<int>> knock_landing(map* m, const entity* e) {
  const __nvn_rect<int> r = e->get_rect();
  __nvn_rect<int> cell(nvl::coord::round16(r._x), nvl::coord::round16(r._y), 16, 16);
  std::optional<__nvn_rect<int>> landing;
  const auto look = [&] {
    cell._y += 16;
    if (!hits_wall(m, cell) && !(m && outside_map(m, cell))) landing = cell;
  };
  int looked = 0;
  do {
    look();
    ++looked;
  } while (looked < knock_cells && !hits_wall(m, cell));
  while (looked < knock_cells && hits_wall(m, cell)) {
    look();
    ++looked;
  }
  return landing;
}

}  // namespace

bool start_machine(map* m, entity* e, int code, int x, int y) {
  if (!e) return false;
  // The knock throws him only where it finds a cell to land on; else nothing is attached.
  std::optional<__nvn_rect<int>> landing;
  if (code == entity_machine::KNOCK && !(landing = knock_landing(m, e))) return false;
  const bool keeps = code == entity_machine::SECRET_DOOR || code == entity_machine::OBSCURE_HOLE;
  if (!take_hold(*e, holder::machine, keeps)) return false;
  if (landing) {
    const __nvn_rect<int> r = e->get_rect();
    if (world_effects* effects = loaded_world_effects()) effects->add_bubbled(r._x, r._y, nvn_dir::DOWN);
    e->_target_rect._y += 4;
    code = entity_machine::PUSHED;
    x = landing->_x;
    y = landing->_y;
  }
  e->_machine = std::make_shared<entity_machine>(m, e, code, x, y);
  return true;
}

bool run_machine(map* m, entity* e, int frames) {
  if (!e->_machine) return false;
  // Held here: the step may replace the entity's machine.
  const std::shared_ptr<entity_machine> machine = e->_machine;
  // One stopped from outside (the quick item) is released without another step.
  if (machine->_running) machine->update(m, e, frames);
  if (!machine->_running && e->_machine == machine) end_hold(*e, holder::machine);
  return true;
}
