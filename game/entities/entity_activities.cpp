/*
 * Runs the longer actions of an entity. Sleep, fishing, the net and the car each hang on an
 * attachment: one method creates it, and the methods that update or draw it do nothing without it.
 * Ledge jumps and single steps replace the step queue through queue_cells. A follower works
 * differently: update_slave clears its steps and places it directly from its master's position.
 */
#include "game/entities/entity.h"

#include <algorithm>
#include <cstdlib>

#include "content/anim_content.h"
#include "game/entities/bait.h"
#include "game/entities/bed_sheet.h"
#include "game/entities/bug_catcher.h"
#include "game/entities/car.h"
#include "game/entities/entity_hold.h"
#include "game/net/exchange.h"
#include "game/entities/entity_lookup.h"
#include "game/entities/loaded_world.h"
#include "norvane/core/nvl_coord.h"

namespace {

constexpr int cart = 69;
constexpr unsigned short chroma_key = 64001;

// What a net swung over an entity reports; the net is meant for bugs.
bool counts_as_caught(const entity& e) { return e._prod >= 80 && e._prod <= 82; }

// Never passes the target: from 10 to 16 by 4 gives 14, then 16.
int toward(int from, int to, int by) { return from < to ? std::min(from + by, to) : std::max(from - by, to); }

}  // namespace

// The activities an entity performs for a while: sleep, fishing, the bug net, the car, ledge jumps,
// following a master and the zav chip transformation.

void entity::start_sleep(entity* bed) {
  // A refused hold leaves the entity as it was, with no sheet made.
  if (!take_hold(*this, holder::sleep, true)) return;
  _bed_sheet = std::make_shared<bed_sheet>(bed, this);
  set_opr(OPR_ASLEEP);
  update_dir(nvn_dir::DOWN);
  set_expr(EXPR_SLEEPY, 60);
  // Marked through the hold, so that the hold's end gives the bit its former value.
  hold_mark(*this, 2, M2_HELD, true);
  // With the bed at (64, 80) the sleeper lies at (64, 64), the sheet at (64, 70), and he gets up
  // at (80, 80).
  place_at(_bed_sheet->_x, _bed_sheet->_y - 16);
  set_src_rect(0, 0, 16, 16);
  anim._offset = {0, 0};
  update_sleep(0);
}

void entity::update_sleep(int frames) {
  // The sheet may end the sleep (and drop itself) from inside its own step.
  const std::shared_ptr<bed_sheet> sheet = _bed_sheet;
  if (sheet && !sheet->update(frames)) _bed_sheet.reset();
}

void entity::end_sleep() {
  if (!_bed_sheet) return;
  place_at(_bed_sheet->_dst_x, _bed_sheet->_dst_y);
  anim._offset._y = -4;
  // The local player's sleep holds him until the rest sequence lets him go.
  if (!is_local_player(this)) end_hold(*this, holder::sleep);
}

void entity::wake() {
  const std::shared_ptr<bed_sheet> sheet = _bed_sheet;
  if (!sheet) return;
  // Does nothing if the rest is already queued or the sleeper is not the local player.
  sheet->queue_rest_now(*this);
  end_sleep();
  clear_movement();
  // Dropped last, since end_sleep takes the get-up cell from the attached sheet and returns early
  // without one.
  _bed_sheet.reset();
}
void entity::start_fishing() {
  _bait = std::make_shared<bait>(_sprite._swapped_colors, int2{_target_rect._x, _target_rect._y}, _dir);
  start_opr(OPR_FISHING, _dir);
}
void entity::start_catching() {
  _bug_catcher = std::make_shared<bug_catcher>();
  start_opr(OPR_CATCHING, nvn_dir::DOWN);
  // A swing without frames of its own keeps the walk; start_opr has reported the name missing.
  if (anim_content::find(anim._path)) new_animation(anim._path, ONCE_THEN_RETURN);
}

void entity::update_catching(int frames) {
  const std::shared_ptr<bug_catcher> net = _bug_catcher;
  if (!net) return;
  // Stage: where the net sweeps, and the swing's facing and frame.
  static const struct {
    nvn_dir area;
    char transform;
  } stages[] = {{nvn_dir::DOWN, 0}, {nvn_dir::RIGHT, 1}, {nvn_dir::UP, 0}, {nvn_dir::LEFT, 0},
                {nvn_dir::DOWN, 0}, {nvn_dir::DOWN, 0}};
  const int f = net->_frame_index;
  // This test must come before stages is indexed: the table ends at stage 5.
  if (f >= bug_catcher::last_stage) {
    // The mirror of the second stage is the swing's own.
    _anim_transform = 0;
    _opr = OPR_RUN;
    start_opr(OPR_RUN, _dir);
    animatron::update(0);
    _bug_catcher.reset();
    return;
  }
  _transform = stages[f].transform;
  if (f == 1) _anim_transform = 1;
  set_frame_index(std::min(f, 4));
  __nvn_rect<int> area = nvl::coord::rect_fwd({_target_rect._x, _target_rect._y, _crop_rect._w, _crop_rect._h},
                                              stages[f].area);
  // Only the local player's own swing reports; the others' are shown only.
  if (is_local_player(this))
    for (const std::shared_ptr<entity>& other : get_entity_collide(area)) {
      if (other.get() == this || !counts_as_caught(*other)) continue;
      // Each call sends one message for every matching entity in the area, so one that stays there
      // is reported again. The message carries the entity's facing, not the side being swept.
      nvn_packet& out = outgoing_packet();
      out += "CATCH ";
      out += static_cast<char>(_dir.get_char());
      out += " ";
      out += static_cast<char>(99);
    }
  // Advanced only after the sweep, so that pose, area and reports all use the same stage f.
  net->update(&area, frames);
  animatron::update(0);
}

void entity::draw_net(int x, int y) {
  // The net's rectangles are relative to the figure, so its position and animation offset are
  // added here.
  if (_bug_catcher)
    _bug_catcher->draw(x + _target_rect._x + anim._offset._x, y + _target_rect._y + anim._offset._y);
}
void entity::fishing_baited() {
  if (_bait) _bait->set_baited();
}

void entity::update_bait(int frames) {
  if (_bait) _bait->update(frames);
}
void entity::car_dust() {
  world_effects* effects = loaded_world_effects();
  if (!_car || !effects) return;
  effects->add_dust_push(_target_rect._x, _target_rect._y, _dir, _car->_fig._sprite._swapped_colors);
}
void entity::draw_bait(int x, int y) {
  if (_bait) _bait->draw(x, y);
}
void entity::set_car(bool on) {
  if (on && !_car)
    _car = std::make_shared<car>();
  else if (!on)
    _car.reset();
}
// The step starts from the current position and records the current operation, so a caller that
// changes the operation must do so first. A ledge jump facing down from (32, 48) covers two cells
// and ends at (32, 80).
void entity::queue_cells(nvn_dir dir, int cells, char kind) {
  const __nvn_rect<int> cell{_target_rect._x, _target_rect._y, 16, 16};
  const __nvn_rect<int> dest = nvl::coord::move_rect(cell, dir, 16 * cells);
  // Steps queued before would be walked after it, past the cell it was meant to end on.
  _locomotion.clear();
  _locomotion.emplace_back(dir, locomotion::movement{});
  _locomotion.front()._movement = locomotion::movement(cell, dest, dir, _opr, kind);
}

void entity::start_ledge_jump() { queue_cells(_dir, 2, locomotion::LEDGE_JUMP); }

void entity::move_one_forward(nvn_dir dir) { queue_cells(dir, 1, 0); }

void entity::update_slave() {
  const std::shared_ptr<entity> master = _master.lock();
  if (!master) return;
  // Besides stopping its own walk, this lets the facing below take effect: set_dir would prefer a
  // queued step's direction.
  _locomotion.clear();
  if (master->_prod == cart) {
    master_is_vehicle();
    return;
  }
  const int n = get_opr_frames(master->_opr);
  set_dir(slave_pathing(master.get(), n));
  start_opr(master->_opr, _dir);
  // Copied after start_opr, which can start a new animation, so that both figures stay in step.
  set_frame_index(master->_frame_index);
  const bool vertical = _dir == nvn_dir::UP || _dir == nvn_dir::DOWN;
  _walk_flip = vertical && master->_walk_flip;
  _anim_transform = vertical ? master->_anim_transform : 0;
}

// Handles one case a call, in this order: master standing, follower off the master's line, too
// close, too far, and otherwise settling on the grid. Both p and the n passed by update_slave are
// the master's pixels per frame.
nvn_dir entity::slave_pathing(entity* master, int n) {
  const int p = get_opr_frames(master->_opr);
  int& x = _target_rect._x;
  int& y = _target_rect._y;
  const int mx = master->_target_rect._x, my = master->_target_rect._y;
  const nvn_dir d = master->_dir;
  const bool vertical = d == nvn_dir::UP || d == nvn_dir::DOWN;
  if (master->_locomotion.empty()) {
    entity_to_grid(this);
    return _dir;
  }
  // The master has turned a corner: the follower first closes the sideways gap. With x = 16, mx =
  // 32 and p = 2 it moves to 18 and faces right.
  if (vertical && x != mx) {
    y = nvl::coord::round16(y);
    const bool right_of = x > mx;
    x = toward(x, mx, p);
    return right_of ? nvn_dir::LEFT : nvn_dir::RIGHT;
  }
  if (!vertical && y != my) {
    x = nvl::coord::round16(x);
    const bool below = y > my;
    y = toward(y, my, p);
    return below ? nvn_dir::UP : nvn_dir::DOWN;
  }
  const int distance = std::abs(x - mx) + std::abs(y - my);
  // Less than a cell apart, it backs away against the master's direction and faces the way it
  // moves.
  if (distance <= 15 && (x != mx || y != my)) {
    if (y != my)
      y += d == nvn_dir::UP ? p : -p;
    else
      x += d == nvn_dir::LEFT ? p : -p;
    return d.opposite();
  }
  // More than a cell apart, it is put exactly one cell behind: with the master going right at x =
  // 100, a follower at 82 lands on 84.
  if (distance > 16) {
    if (d == nvn_dir::UP) y = my + 16;
    if (d == nvn_dir::DOWN) y = my - 16;
    if (d == nvn_dir::LEFT) x = mx + 16;
    if (d == nvn_dir::RIGHT) x = mx - 16;
    return d;
  }
  // Reached at a distance of exactly 16, or when both share one position; only an axis off the
  // 16-pixel grid is moved, x before y.
  if (x != nvl::coord::round16(x))
    x += x - nvl::coord::round16(x) > 0 ? -n : n;
  else if (y != nvl::coord::round16(y))
    y += y - nvl::coord::round16(y) > 0 ? -n : n;
  return _dir;
}

void entity::master_is_vehicle() {
  const std::shared_ptr<entity> vehicle = _master.lock();
  if (!vehicle) return;
  set_rect_xy(vehicle->_target_rect._x, vehicle->_target_rect._y + 2);
  // The rider stays seated until the vehicle's operation is OPR_RUN, then leaves by one step down.
  if (vehicle->_opr != OPR_RUN) return;
  // The seat has no pace: a step queued in it would never move, so the rider stands up first.
  start_opr(OPR_RUN, nvn_dir::DOWN);
  move_one_forward(nvn_dir::DOWN);
  end_hold(*this, holder::master);
}

void entity::start_zav_chip_transformation(unsigned short color) {
  set_opr(OPR_ZAV_CHIP);
  self._level_up._timer = 0;
  self._level_up._old_color = _sprite._root_colors[1];
  self._level_up._new_color = color;
  // Takes the first step at once, so the timer already stands at 1 when this returns.
  update_zav_chip_transform();
}

// Driven by a call counter. The old colour holds through call 14 while the swap level goes to 7 at
// 5 and 8 at 10; the new colour comes in under level 9 at 15, and the levels run back to 0 by 30.
// Effects pop at 35, 40 and 45. Later calls only count, hold frame 0 and set the operation again,
// so ending the activity is left to whoever changes the operation.
void entity::update_zav_chip_transform() {
  auto& show = self._level_up;
  const int t = ++show._timer;
  const char opr = _opr;
  const unsigned short c2 = _sprite._root_colors[2];
  if (t < 15) _sprite.set_colors(0, show._old_color, c2, chroma_key);
  if (t < 5) color_swap(0);
  switch (t) {
    case 5: color_swap(7); break;
    case 10: color_swap(8); break;
    case 15:
      _sprite.set_colors(0, show._new_color, c2, chroma_key);
      color_swap(9);
      break;
    case 20: color_swap(8); break;
    case 25: color_swap(7); break;
    case 30: color_swap(0); break;
    case 35:
    case 40:
    case 45:
      if (world_effects* effects = loaded_world_effects()) effects->pop_effect(_target_rect._x, _target_rect._y, 1.0f, show._new_color);
      break;
    default: break;
  }
  set_frame_index(0);
  set_opr(opr);
}
