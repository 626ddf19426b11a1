/*
 * Sets up a world figure and switches its operation, facing, worn item and expression. Facing
 * changes run through set_dir, where a queued step's direction wins over the requested one, and
 * start_opr turns operation and facing into an animation path. update runs either the sleep or the
 * balloon's countdown, and clear ends holds, expression, movement and colour swap together.
 */
#include "game/entities/entity.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "content/anim_content.h"
#include "content/wear_content.h"
#include "game/entities/balloon.h"
#include "game/entities/entity_hold.h"
#include "game/entities/entity_lookup.h"
#include "game/entities/loaded_world.h"
#include "game/gui_hooks.h"
#include "game/map/tile_collision.h"
#include "game/entities/wear.h"
#include "norvane/core/nvl_coord.h"
#include "norvane/os/fault_log.h"
#include "shared/product.h"
#include "shared/product_paths.h"

namespace {

bool is_direction(nvn_dir dir) { return dir % nvn_dir::ANY; }

}  // namespace

int clamp_position(int v) { return std::clamp(v, -position_limit, position_limit); }

entity::entity(int temp_id, int prod, int x, int y) : _usci(temp_id), _prod(prod) {
  const product* p = shared::get_prod(prod);
  static_cast<animatron&>(*this) = make_animatron(get_named_miniature_path(p).c_str(), 0, p->_mini_color,
                                                  {0, 0, p->_w, p->_h},
                                                  {clamp_position(x), clamp_position(y), p->_w, p->_h});
  // The product supplies four mask bytes; the fifth, set through set_comm_mask, stays 0 here.
  for (int i = 0; i < 4; ++i) _mask[i] = static_cast<unsigned char>(p->_mask[i]);
  start_opr(_opr, _dir);
}

void entity::set_name(const char* name) { std::snprintf(_name, sizeof _name, "%s", name ? name : ""); }

void entity::set_color(const unsigned short* colors) { _sprite.set_colors(colors[0], colors[1], colors[2], colors[3]); }

void entity::set_product(int prod) { load_texture(get_named_miniature_path(shared::get_prod(prod)).c_str()); }

void entity::load_texture(const char* path) {
  const int level = _sprite._swap_state;
  animatron::load_texture(path);
  color_swap(level);
}

void entity::set_wear(char id) {
  // Unsigned, so that codes above 127 do not index before the table.
  const unsigned char code = static_cast<unsigned char>(id);
  const char* path = wear_content::_wear_paths[code];
  if (!path || std::strcmp(path, "0") == 0) {
    _bow.reset();
    return;
  }
  if (!_bow) {
    const unsigned short* c = _sprite._swapped_colors;
    _bow = std::make_shared<wear>(animatron(path, 0, c[0], c[1], c[2], c[3], {0, 0, 16, 16}, {0, 0, 16, 16}));
  }
  // An existing item is changed in place, so a copied entity that shares it changes too.
  _bow->set(code);
}

void entity::start_opr(char opr, nvn_dir dir) {
  set_dir(dir);
  // The test is on the operation now held: from 41 up the request is ignored and the figure walks.
  // OPR_NONE keeps the current operation and only renews its animation.
  if (_opr > highest_opr)
    _opr = OPR_WALK;
  else if (opr != OPR_NONE)
    _opr = opr;
  const char* word = anim_content::anim_path(_opr);
  std::snprintf(anim._path, sizeof anim._path, "%s%s%s", anim._root, word ? word : "", axis_path(_dir));
  // On a missing path the operation, facing and anim._path are already the new ones, but no new
  // animation is started; start_catching looks the same path up again.
  if (!anim_content::find(anim._path)) {
    log_app_event(0, ENTITY, 0, 0, "Animation path not found! (%s)\n", anim._path);
    return;
  }
  flip(_dir);
  new_animation(anim._path, LOOP);
}

char entity::start_idle() const {
  if (_opr == OPR_BIKE || _opr == OPR_SWIM || _opr == OPR_ELECTRIC_BIKE) return _opr;
  return OPR_RUN;
}

void entity::set_dir(nvn_dir dir) {
  if (!_locomotion.empty()) dir = _locomotion.front().get_dir();
  if (is_direction(dir)) _dir = dir;
}

void entity::update_dir(nvn_dir dir) {
  set_dir(dir);
  if (_locomotion.empty()) start_opr(_opr, _dir);
}

void entity::set_svr_dir(nvn_dir dir) {
  // Recorded even when a queued step keeps the figure's own facing.
  svr._dir = dir.get_char();
  update_dir(dir);
}

// Only a step under way towards the other is halted, in its own end cell or, where the other
// stands in that, the cell it came from: both lie on its line and were free. Any other step under
// way ends where it was going; a step not yet begun is dropped, so no stop is walked after it.
void entity::interact(entity* other) {
  if (!other) return;
  _other = other->weak_from_this();
  const __nvn_rect<int> own = get_rect(), theirs = other->get_rect();
  const nvn_dir towards = nvl::coord::coordinates_to_dir({own._x, own._y}, {theirs._x, theirs._y});
  if (!_locomotion.empty() && !_locomotion.front()._movement.isset()) _locomotion.clear();
  update_dir(towards);
  if (_locomotion.empty()) return;
  const locomotion::movement& under_way = _locomotion.front()._movement;
  if (under_way._dir != towards) return reduce_to_final_locomation();
  // Walking right from x = 0 to 16, the figure stops at 0 if the other stands at 16, and at 16 if
  // it stands at 48.
  halt(under_way._dest.collides(theirs) ? under_way._start : under_way._dest);
}

void entity::clear_expr() {
  _expr = EXPR_NONE;
  delete_balloon();
}

void entity::set_expr(char expr, int frames) {
  // Repeating the current code neither restarts the balloon nor shows one that has run out, since
  // expiry leaves _expr set.
  if (expr == _expr) return;
  _expr = expr;
  if (expr == EXPR_NONE) {
    delete_balloon();
    return;
  }
  _balloon = std::make_shared<balloon>(this, frames);
  gui_hooks.pet_dialog_expression(_usci, expr);
}

void entity::update(map*, int frames) {
  if (_bed_sheet) {
    // There is no expiry test here: the sleepy balloon is given 60 frames but stays for the whole
    // sleep.
    if (_balloon) _balloon->update(this, frames);
    update_sleep(frames);
    return;
  }
  update_balloon(frames);
}

void entity::update_balloon(int frames) {
  if (!_balloon) return;
  _balloon->update(this, frames);
  if (_balloon->_timer <= 0) delete_balloon();
}

void entity::clear() {
  // The hold ends first because it gives back the mask bits and colour swap it had saved, which
  // could otherwise undo the resets below.
  end_hold(*this);
  clear_expr();
  clear_movement();
  color_swap(0);
  _mask[1] &= static_cast<unsigned char>(~M1_HIDDEN);
  if (!is_local_player(this)) _mask[2] &= static_cast<unsigned char>(~(M2_HELD | M2_STAND_IN));
}
