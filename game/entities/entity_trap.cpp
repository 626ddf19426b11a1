/*
 * Runs the map's props, each kind picked by its product number in update, which reapplies the
 * operation's picture and then calls that kind's step. Outside events come in through special, a
 * chosen answer, and collide, a push; they queue a step, set a flag or build effects, and later
 * updates carry these on. Pillars and boulders advance their queued step through step_pushed,
 * while carts and cannon balls read a track from the map's points and drive from one to the next
 * with the base entity's walking. Broken rocks and cut plants hide their sprite and play pieces of
 * it as scripted effects.
 */
#include "game/entities/entity_trap.h"

#include <cstdio>
#include <cstring>

#include "game/entities/entity_lookup.h"
#include "game/entities/loaded_world.h"
#include "game/entities/entity_machine.h"
#include "game/map/source_tile.h"
#include "game/map/tile_collision.h"
#include "game/world/world_effects.h"
#include "norvane/hd_timer.h"
#include "norvane/core/map.h"
#include "norvane/core/nvl_coord.h"
#include "shared/product.h"
#include "shared/product_paths.h"

namespace {

constexpr int collision_rect = 2;
constexpr int plant_split = 250, crumble_pause = 50;
constexpr unsigned short spent_ball_colour = 28;
constexpr const char* smoke_image = "miniature/effect/smoke.bmp";
constexpr const char* fish_school_image = "sprite/room/obstruction/vm/fish_school.bmp";

// Operations the server sets for their pictures.
enum : char { OPR_INVISIBLE = 17, OPR_BUSH_SEED = 18, OPR_BUSH_GROWN = 19, OPR_BUSH_BARE = 20 };

void add_steps(video_effect& e, std::initializer_list<video_effect_event*> steps) {
  for (video_effect_event* s : steps) e.push_back(s);
}

video_effect_event* at(__nvn_rect<int> r) { return vfx_event(VEE_DST_RECT, r); }
video_effect_event* part(__nvn_rect<int> r) { return vfx_event(VEE_SRC_RECT, r); }
video_effect_event* pause(int updates) { return vfx_event(VEE_SLEEP, updates); }

const char* text_of(const element* e) { return e->_str ? e->_str : ""; }

// A null element is simply no point, so read_track can pass it over.
bool is_point(const element* e) { return e && e->_type == 4; }

// A pushed step's answer while it is under way.
bool goes_on(int r) { return r == locomotion::MOVING || r == locomotion::BEGUN; }

// A point's rectangle comes from the map file as it stands: its edges are summed in 64 bits.
bool touches(const __nvn_rect<int>& point, const __nvn_rect<int>& r) {
  // Edges that merely meet count as touching: a point of {0, 0, 16, 16} touches a trap at (16, 0),
  // since 16 >= 16.
  const long long left = point._x, top = point._y, right = left + point._w, bottom = top + point._h;
  return right >= r._x && 0LL + r._x + r._w >= left && 0LL + r._y + r._h >= top && bottom >= r._y;
}

}  // namespace

void trap_effects::update(int times, bool drop_finished) {
  for (int i = 0; i < times; ++i)
    for (video_effect& e : _list) e.update();
  // Dropping waits until all passes are done, so the list keeps its length while it is walked.
  if (!drop_finished) return;
  std::erase_if(_list, [](video_effect& e) {
    // Its script played out; its last wait would only hold its last picture longer.
    if (e._events_size != 0) return false;
    e.free_me();
    return true;
  });
}

void trap_effects::draw(int x, int y) const {
  for (const video_effect& e : _list) e.draw(x, y);
}

void trap_effects::clear() {
  // Each record gives up what it holds before the vector forgets it; the destructor comes through
  // here too and then finds nothing left after an earlier clear.
  for (video_effect& e : _list) e.free_me();
  _list.clear();
}

entity_trap::entity_trap(int temp_id, int prod, int x, int y) : entity(temp_id, prod, x, y) {
  switch (prod) {
    case CUTTABLE_PLANT: anim._offset = {0, 0}; break;
    // The water under it on its own level makes it a fish school: read at its first step there.
    case LEAF: _init = true; break;
    case CANNON_BALL:
      _init = true;
      _last_look = {x, y};
      break;
    default: break;
  }
}

void entity_trap::draw(int x, int y) {
  _effects0.draw(x, y);
  entity::draw(x, y);
  _effects1.draw(x, y);
}

void entity_trap::set_opr(char opr) {
  _opr = opr;
  const auto picture = [this](const char* path, int w, int h) {
    // Comparing pointers is enough, as each path is one literal passed from one place. Going from
    // seed to invisible and back to seed loads nothing, but the size calls below run every time
    // and bring the 8 by 8 crop back.
    if (_opr_picture != path) load_texture(path);
    _opr_picture = path;
    set_src_rect_wh(w, h);
    set_rect_wh(w, h);
  };
  switch (opr) {
    case OPR_INVISIBLE: set_src_rect_wh(0, 0); break;
    case OPR_BUSH_SEED: picture("base/sprites/mapobjects/berrybush-s.bmp", 8, 8); break;
    case OPR_BUSH_GROWN: picture("base/sprites/mapobjects/berrybush-e.bmp", 16, 24); break;
    case OPR_BUSH_BARE: picture("base/sprites/mapobjects/berrybush-00.bmp", 16, 24); break;
    default: break;
  }
}

// The snapshot names a trap's product whenever it announces one, the record that makes it included:
// the miniature it loads would stand for the school or the operation's picture for good, since
// neither is loaded again by the trap's own step.
void entity_trap::set_product(int prod) {
  entity::set_product(prod);
  if (_animated) load_texture(fish_school_image);
  // Forgetting the path forces set_opr to load the operation's picture again over the product's.
  _opr_picture = nullptr;
  set_opr(_opr);
}

void entity_trap::update(map* m, int frames) {
  // Applied before the kind's step on every update, so a step that sets its own crop or size, as
  // the bus does, has the last word.
  set_opr(_opr);
  switch (_prod) {
    case BREAKABLE_ROCK: update_breakable_rock(m, frames); break;
    case CUTTABLE_PLANT: update_cuttable_plant(m, frames); break;
    case ICE_PILLAR: update_ice_pillar(m, frames); break;
    case MOVABLE_BOULDER: update_movable_boulder(m, frames); break;
    case LEAF: update_leaf(m, frames); break;
    case CART: update_cart(m, frames); break;
    case BUS: update_bus(m, frames); break;
    case CANNON_BALL:
      _anim = 0;
      update_cannonball(m, frames);
      // The step turns the ball along its track; facing and operation are put back here, so it
      // looks the same whichever way it flies.
      _dir = nvn_dir::DOWN;
      update_animation(1);
      _timer = 0;
      start_opr(OPR_IDLE, nvn_dir::DOWN);
      break;
    default: break;
  }
}

void entity_trap::effect(entity* walker) {
  if (_prod == GRAVEL || _prod == LEAF) walker->_effect |= 0x04;
}

void entity_trap::collide(nvn_dir dir) {
  if (_prod == ICE_PILLAR) start_ice_pillar(dir);
  if (_prod == MOVABLE_BOULDER) start_movable_boulder(dir);
}

// The trap menu's NO hands on its answer as 0: the player declined, and nothing starts.
void entity_trap::special(char value) {
  if (value == SPECIAL_DECLINED) return;
  switch (_prod) {
    case BREAKABLE_ROCK: start_breakable_rock(value); break;
    case CUTTABLE_PLANT: start_cuttable_plant(value); break;
    case CART: start_cart(value); break;
    default: break;
  }
}

int2 entity_trap::place() const { return {_target_rect._x + anim._offset._x, _target_rect._y + anim._offset._y}; }

// A piece of the trap's own picture, in its chart and current colours.
video_effect entity_trap::piece(__nvn_rect<int> from, __nvn_rect<int> to, int wait) const {
  const smartstr path = get_named_miniature_path(shared::get_prod(_prod));
  video_effect e(path.c_str(), _sprite._chart, _sprite._swapped_colors, from, to, 0);
  // Place and crop are set before the first wait, so the piece stands whole for that long before
  // the events its caller appends.
  add_steps(e, {at(to), part(from), pause(wait)});
  return e;
}

void entity_trap::start_breakable_rock(char) {
  _mask[0] = 0;
  _mask[2] &= static_cast<unsigned char>(~0x10);
  // The trap's own sprite is emptied, leaving the pieces below as the only picture of the rock.
  set_src_rect_wh(0, 0);
  const auto [X, Y] = place();
  video_effect a = piece({0, 0, 8, 8}, {X, Y, 8, 8}, crumble_pause);
  video_effect b = piece({8, 0, 8, 8}, {X + 8, Y, 8, 8}, crumble_pause);
  video_effect c = piece({0, 8, 16, 8}, {X, Y + 8, 16, 8}, crumble_pause);
  for (int i = 0; i < 6; ++i) {
    // The two upper pieces shrink and drift apart while the lower half sinks. At i = 3, s is 5,
    // half is 1 and k is 4: the left piece is 5 by 5 at X - 1, the right one is at X + 12, and the
    // last 4 rows of the lower half are drawn at Y + 12. At i = 5, k reaches 8 and the lower half
    // has no height left.
    const int half = static_cast<int>(i / 2.0), k = static_cast<int>(1.66 * i), s = 8 - i;
    add_steps(a, {part({0, 0, s, s}), at({X - half, Y, s, s})});
    add_steps(b, {part({8 + i, 0, s, s}), at({X + 8 + i + half, Y, s, s})});
    add_steps(c, {part({0, 8 + k, 16, 8 - k}), at({X, Y + 8 + k, 16, 8 - k})});
    for (video_effect* e : {&a, &b, &c}) e->push_back(pause(crumble_pause));
    // Only the lower half blinks out here; the second pause goes to all three pieces so that their
    // scripts stay in step.
    c.push_back(at({X, Y, 0, 0}));
    for (video_effect* e : {&a, &b, &c}) e->push_back(pause(crumble_pause));
  }
  // The list now owns what these records hold and frees it, so a, b and c must not be freed here
  // as well.
  for (const video_effect& e : {a, b, c}) _effects1.add(e);
}

void entity_trap::update_breakable_rock(map*, int) {
  // Finished pieces have to be dropped: the upper two end on a 3 by 3 crumb that would otherwise
  // stay on the screen. Eight updates a call make a pause of 50 last a little over six calls.
  _effects0.update(8, true);
  _effects1.update(8, true);
}

void entity_trap::start_cuttable_plant(char) {
  _mask[0] = 0;
  set_src_rect_wh(0, 0);
  const auto [X, Y] = place();
  const __nvn_rect<int> left_part{0, 0, 8, 16}, right_part{8, 0, 8, 16};
  video_effect left = piece(left_part, {X - 2, Y, 8, 16}, plant_split);
  video_effect right = piece(right_part, {X + 10, Y, 8, 16}, plant_split);
  // Each half moves d pixels out from its own place, so the gap is 2 * d: at d = 4 the left one
  // covers X - 4 to X + 4 and the right one starts at X + 12. Between positions both get an empty
  // rectangle, which makes them flicker.
  for (int d : {4, 6, 8}) {
    add_steps(left, {pause(crumble_pause), part(left_part), at({X - d, Y, 8, 16})});
    add_steps(right, {pause(crumble_pause), part(right_part), at({X + d + 8, Y, 8, 16})});
    for (video_effect* e : {&left, &right}) add_steps(*e, {pause(crumble_pause), at({0, 0, 0, 0})});
  }
  for (video_effect* e : {&left, &right}) e->push_back(pause(crumble_pause));
  _effects1.add(left);
  _effects1.add(right);
}

void entity_trap::update_cuttable_plant(map*, int) {
  for (int round = 0; round < 8; ++round) {
    // Nothing is dropped here, and nothing needs to be for the picture: both halves end on an
    // empty rectangle. Their records stay until the trap's lists are cleared.
    _effects0.update(1, false);
    _effects1.update(1, false);
  }
}

void entity_trap::start_ice_pillar(nvn_dir dir) {
  if (!_locomotion.empty()) return;
  // The direction must be kept in _dir, because update_ice_pillar looks ahead along it and passes
  // it on to the next step.
  set_dir(dir);
  _locomotion.emplace_back(dir, locomotion::movement());
}

int entity_trap::step_pushed(map* m, int p) {
  // The queue must not be empty; both callers test that first. Going round update_locomotion means
  // a pushed object is not walked on towards svr._coord when its step ends.
  const int r = _locomotion.front().update(m, this, p);
  if (goes_on(r)) {
    if (!_locomotion.front()._movement.isset()) std::printf("OBJECT STILL INVALID\n");
    return r;
  }
  _locomotion.pop_front();
  return r;
}

void entity_trap::update_ice_pillar(map* m, int frames) {
  const int p = frames * get_opr_frames(OPR_WALK);
  _effects0.update(p, false);
  _effects1.update(p, false);
  // A step that could not begin met a solid entity, the map's edge or a ledge the wrong way: the
  // pillar stops as at a wall, free for the next push.
  if (_locomotion.empty() || step_pushed(m, p) != locomotion::ARRIVED) return;
  const map* walls = loaded_world_map();
  if (walls && get_rect_invade(walls, nvl::coord::rect_fwd(get_rect(), _dir), collision_rect)) return;
  // The slide is a chain of single steps, each queued when the last arrives; the new one is first
  // advanced at the next update.
  start_ice_pillar(_dir);
}

void entity_trap::start_movable_boulder(nvn_dir dir) {
  // A push during a step is ignored, so a boulder has at most one step queued by pushes and one
  // puff for each.
  if (!_locomotion.empty()) return;
  _locomotion.emplace_back(dir, locomotion::movement());
  const unsigned short* c = _sprite._swapped_colors;
  const auto [X, Y] = place();
  // The puff stays where the boulder started.
  video_effect smoke(smoke_image, _sprite._chart, c[1], c[1], c[2], c[3], {0, 0, 16, 16}, {X, Y, 16, 16}, 0);
  // Eight pictures of two updates each fade the puff: three in colour 1, three in colour 2, two in
  // colour 3, 16 updates in all.
  for (int i = 0; i < 8; ++i) {
    const unsigned short colour = c[i < 3 ? 1 : i < 6 ? 2 : 3];
    add_steps(smoke, {vfx_event(VEE_COLORS, colour, colour, colour, colour), part({0, 0, 16, 16}),
                      at({X, Y, 16, 16}), pause(2)});
  }
  _effects0.add(smoke);
}

void entity_trap::update_movable_boulder(map* m, int frames) {
  // Sunk into a hole or a door: its machine is never released.
  if (_machine) {
    _machine->update(m, this, frames);
    return;
  }
  const int p = frames * get_opr_frames(OPR_WALK);
  _effects0.update(p, false);
  _effects1.update(p, false);
  // However the step ended, arrived or refused, the smoke is cut off with it.
  if (!_locomotion.empty() && !goes_on(step_pushed(m, p))) {
    _effects0.clear();
    _effects1.clear();
  }
  for (const std::shared_ptr<entity>& other : get_entity_collide(get_rect())) {
    if (other.get() == this || !(other->_mask[1] & M1_FIRST_GROUP)) continue;
    if (other->_prod == OBSCURE_HOLE || other->_prod == SECRET_DOOR) {
      // The boulder sinks only once its step is over: while one is under way the queue is not
      // empty, and the test is made again at the next update.
      reduce_to_final_locomation();
      if (_locomotion.empty()) start_machine(m, this, entity_machine::SECRET_DOOR, 0, 0);
    }
    // This goes out at each update in which the two overlap, whether the boulder moves or rests,
    // until a machine takes over.
    other->special(_dir.get_char());
  }
}

void entity_trap::start_cart(int) {
  // No map is at hand here, so the flag leaves reading the track to the next update_cart; a cart
  // still under way ignores the call.
  if (_locomotion.empty()) _init = true;
}

const element* entity_trap::read_track(const map* m, bool last_touched) {
  // Cleared before anything can fail, so a trap that finds no track does not search again until
  // _init is set anew.
  _init = false;
  _points.clear();
  if (!m) return nullptr;
  const element* touched = nullptr;
  for (int i = 0; i < m->_point_size && i < map_max_points; ++i) {
    const element* p = m->_points[i];
    if (!is_point(p) || !touches(p->_rect, get_rect())) continue;
    touched = p;
    // Where several points touch the trap, the cart takes the last in map order and the cannon
    // ball the first.
    if (!last_touched) break;
  }
  // A point without text names no group.
  if (!touched || text_of(touched)[0] == '\0') return nullptr;
  // The first character of the text is the group. The touched point matches its own group, so
  // whenever this method returns a point, _points holds at least one entry.
  const char group = text_of(touched)[0];
  for (int i = 0; i < m->_point_size && i < map_max_points; ++i) {
    const element* p = m->_points[i];
    if (!is_point(p) || text_of(p)[0] != group) continue;
    // Points are numbered from 0 in map order, and clamped as set_dest_coord clamps its target, so
    // a position can equal them exactly.
    _points.emplace_back(clamp_position(p->_rect._x), clamp_position(p->_rect._y), static_cast<int>(_points.size()),
                         text_of(p));
  }
  return touched;
}

void entity_trap::init_cart(map* m, int) {
  const element* touched = read_track(m, true);
  if (!touched) return;
  // A text shorter than four characters has no '0' in fourth place.
  const char* text = text_of(touched);
  // With the text "A010" the fourth character is '0' and the cart runs from the first point to the
  // last; with "A011", or a shorter text, it runs from the last to the first.
  _reverse = !(std::strlen(text) >= 4 && text[3] == '0');
  _stage = _reverse ? static_cast<int>(_points.size()) - 1 : 0;
}

void entity_trap::drive_to(map* m, int frames) {
  const track_point& target = _points[_stage];
  set_dest_coord(target._x, target._y);
  // Two track points may share a place; then there is nothing to drive, and the next update moves
  // on to the following point.
  if (svr._coord._x == _target_rect._x && svr._coord._y == _target_rect._y) return;
  anim._root[0] = '\0';
  // The pace comes from _opr, so callers must set it before they call.
  update_locomotion(m, frames * get_opr_frames(_opr));
}

void entity_trap::update_cart(map* m, int frames) {
  if (_init) init_cart(m, frames);
  if (_points.empty()) return;
  const track_point* target = &_points[_stage];
  if (_target_rect._x == target->_x && _target_rect._y == target->_y) {
    _stage += _reverse ? -1 : 1;
    // Running off either end finishes the trip. With three points in reverse the stages are 2, 1,
    // 0, and -1 ends it; clearing the points keeps the cart still until start_cart sets _init
    // again.
    if (_stage < 0 || _stage >= static_cast<int>(_points.size())) {
      _opr = OPR_RUN;
      _points.clear();
      return;
    }
  }
  _opr = OPR_FAST_RUN;
  drive_to(m, frames);
  // Arriving inside drive_to restarts an operation, so the fast one is set once more.
  if (!_points.empty()) _opr = OPR_FAST_RUN;
}

void entity_trap::init_cannon_ball(map* m, int) {
  if (read_track(m, false)) _stage = 0;
  _reverse = false;
}

void entity_trap::update_cannonball(map* m, int frames) {
  // This test has to come first: at the end of the track _stage equals the number of points, and
  // indexing _points with it would read past the end.
  if (_animation) {
    // A burst ball bursts once; a ball of the server then waits at (0, 0).
    if (!_points.empty()) cannon_ball_end();
    return;
  }
  if (_init) init_cannon_ball(m, frames);
  if (_points.empty()) return;
  if (_target_rect._x == _points[_stage]._x && _target_rect._y == _points[_stage]._y) {
    if (++_stage >= static_cast<int>(_points.size())) {
      _opr = OPR_RUN;
      _animation = true;
      _timer = _anim = 0;
      return;
    }
  }
  // Needed at each step, since update leaves the ball in OPR_IDLE afterwards and drive_to would
  // take its pace from that.
  _opr = OPR_RUN;
  drive_to(m, frames);
}

bool entity_trap::stood_since_last_look() {
  const int2 here{_target_rect._x, _target_rect._y};
  // A ball not yet stepped has not read its track: it has not stood, only waited.
  const bool stood = _prod == CANNON_BALL && !_init && !_animation && here._x == _last_look._x && here._y == _last_look._y;
  // Each call moves the mark, so ask once per interval: a second call with no step in between
  // compares the ball with itself and finds that it stood.
  _last_look = here;
  return stood;
}

void entity_trap::cannon_ball_end() {
  // The bubbles need the place of the burst, so they are added before the ball is moved to (0, 0).
  if (world_effects* effects = loaded_world_effects()) effects->add_bubbled(_target_rect._x, _target_rect._y, nvn_dir::DOWN);
  _sprite.set_colors(spent_ball_colour, spent_ball_colour, spent_ball_colour, spent_ball_colour);
  _stage = 0;
  // With the points gone update_cannonball does not come here again, which matters for a server's
  // ball, as it is not marked as garbage.
  _points.clear();
  if (!(_mask[2] & M2_SERVER_CANNON_BALL)) _garbage = true;
  set_rect_xy(0, 0);
  _locomotion.clear();
}

void entity_trap::settle_leaf(const map* m) {
  _init = false;
  // Off the water _animated stays false, and update_leaf does nothing more for this leaf.
  if (!get_tile_invade1(m, get_rect(), tile_water)) return;
  load_texture(fish_school_image);
  set_src_rect(0, 0, 16, 16);
  _animated = true;
}

void entity_trap::update_leaf(map* m, int) {
  if (_init) settle_leaf(m);
  if (!_animated) return;
  _sprite.set_chart(1);
  // Without a water-frame tile on the map the crest colour stays.
  const source_tile* water = get_src_tile(m, 3);
  const unsigned short crest = water && water->_frame_id == 3 ? 21 : 20;
  _sprite.set_colors(19, 19, 20, crest);
  if (!syncronizer::_24) return;
  static const int2 corners[] = {{0, 0}, {16, 0}, {0, 16}, {16, 0}, {0, 0}};
  // The stage is raised before it is used, so entries 1 to 4 are shown in turn; after 4 it returns
  // to 0, which keeps the index within the table.
  ++_stage;
  set_src_rect_xy(corners[_stage]._x, corners[_stage]._y);
  if (_stage == 4) _stage = 0;
}

void entity_trap::update_bus(map* m, int frames) {
  anim._offset = {0, 0};
  anim._root[0] = '\0';
  const int r = update_locomotion(m, frames * get_opr_frames(_opr));
  world_effects* effects = loaded_world_effects();
  if (r == locomotion::BEGUN && effects) {
    const bool across = _dir % nvn_dir::HORIZONTAL;
    // For a bus at (100, 40) the dust starts at (116, 56) when it drives sideways and at (100, 56)
    // when it drives up or down.
    effects->add_dust_push(_target_rect._x + (across ? 16 : 0), _target_rect._y + 16, _dir, _sprite._swapped_colors);
  }
  // Chosen after the step, which may have turned the bus; the size changes with the picture, 16
  // wide going up or down and 32 sideways.
  switch (_dir.get_char()) {
    case nvn_dir::UP: set_rect_wh(16, 32), set_src_rect(0, 0, 16, 32); break;
    case nvn_dir::DOWN: set_rect_wh(16, 32), set_src_rect(16, 0, 16, 32); break;
    default: set_rect_wh(32, 32), set_src_rect(32, 0, 32, 32); break;
  }
}
