#include "game/events/entity_sequence.h"

#include <cstdio>

#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/entities/entity_machine.h"
#include "game/entities/entity_static.h"
#include "game/entities/entity_trap.h"
#include "game/world/world.h"
#include "norvane/core/nvl_coord.h"
#include "norvane/os/fault_log.h"

namespace {

constexpr int repel_machine = 72;
constexpr int expression_frames = 120;
// Frames a walker may stand still in a movement before the movement is taken for blocked.
constexpr int stalled_movement_frames = 120;

bool is_movement(signed char opr) { return (opr >= 2 && opr <= 7) || opr == 31; }
bool is_fruit(signed char opr) { return opr >= 55 && opr <= 58; }

__TEMPLATE_O2<int> position_of(const entity& e) { return {e._target_rect._x, e._target_rect._y}; }

// Static objects and traps take no steps of their own: a walk given to one would wait for ever.
bool never_steps(const entity* e) {
  return dynamic_cast<const entity_static*>(e) != nullptr || dynamic_cast<const entity_trap*>(e) != nullptr;
}

void warn_unreachable(long long temp_id) {
  log_input_warning(ENTITY, 1, 0, "entity_sequence: entity %i cannot walk to its cell; the walk ends\n",
                    static_cast<int>(temp_id));
}

}  // namespace

void entity_sequence::safe_erase_event(int pos) {
  if (pos >= 0 && pos < static_cast<int>(_events.size())) _events.erase(_events.begin() + pos);
}

void entity_sequence::update(int frames) {
  _entity = nullptr;
  while (!_entity && !_events.empty()) {
    _entity = get_entity(_events.front()._this_temp_id);
    if (!_entity) {
      std::printf("ERROR\tcould not get entity for event!\n");
      safe_erase_event(0);
      _moving = false;
      _timer = 0;
    }
  }
  if (!_entity || end_stall(frames) || !_entity->_locomotion.empty()) return;
  const signed char opr = _events.front()._opr;
  if (is_movement(opr)) return update_movement_event(frames);
  if (is_fruit(opr)) return update_fruit_event(frames);
  switch (opr) {
    case entity_event::REPEL: return update_repel_event(frames);
    case entity_event::ENTRYWAY: return update_entryway_event(frames);
    case entity_event::DIRECTION: return update_dir_event(frames);
    case entity_event::DELAY: return update_delay_event(frames);
    case entity_event::EXPRESSION: return update_expr_event(frames);
    default: safe_erase_event(0);
  }
}

__TEMPLATE_O2<int> entity_sequence::get_dest(entity_event& e) {
  if (e._tense == entity_event::ABSOLUTE) return {clamp_position(e._coord._x), clamp_position(e._coord._y)};
  if (e._tense != entity_event::RELATIVE) return {0, 0};
  const entity* other = get_entity(e._other_temp_id);
  if (!other) return _entity ? position_of(*_entity) : __TEMPLATE_O2<int>{0, 0};
  // The reference is read once: the walk keeps its goal though the reference moves on.
  e._tense = entity_event::ABSOLUTE;
  e._coord = {nvl::coord::floor16(clamp_position(e._coord._x) + other->_target_rect._x),
              nvl::coord::floor16(clamp_position(e._coord._y) + other->_target_rect._y)};
  return e._coord;
}

void entity_sequence::update_movement_event(int) {
  entity_event& e = _events.front();
  if (never_steps(_entity)) {
    warn_unreachable(e._this_temp_id);
    return end_movement();
  }
  _entity->set_opr(e._opr);
  if (!_moving) {
    _dest_coord = get_dest(e);
    _moving = true;
  }
  const __TEMPLATE_O2<int> at = position_of(*_entity);
  if (at._x != _dest_coord._x || at._y != _dest_coord._y) {
    _entity->set_dest_coord(_dest_coord._x, _dest_coord._y);
    // A destination the entity cannot take a step towards would hold the sequence for good.
    if (!_entity->_locomotion.empty()) return;
  }
  end_movement();
}

// The sequence waits on its walker while his movement runs and while he has steps queued, whoever
// queued them: a step that never ends (a pace of 0, a place it cannot reach) must not hold the
// event player for good.
bool entity_sequence::end_stall(int frames) {
  const __TEMPLATE_O2<int> at = position_of(*_entity);
  const bool waiting = _moving || !_entity->_locomotion.empty();
  if (!waiting || at._x != _last_at._x || at._y != _last_at._y) {
    _last_at = at;
    _still_frames = 0;
    return false;
  }
  if (frames <= stalled_movement_frames - _still_frames) {
    _still_frames += frames;
    return false;
  }
  warn_unreachable(_events.front()._this_temp_id);
  // The walker stays where it stands: left with the goal, it would queue a step towards it every
  // frame, and its next walk would wait on that step for good.
  _entity->svr._coord = at;
  _entity->_locomotion.clear();
  _still_frames = 0;
  if (_moving) end_movement();
  return true;
}

void entity_sequence::end_movement() {
  _dest_coord = {0, 0};
  _moving = false;
  safe_erase_event(0);
}

void entity_sequence::update_dir_event(int) {
  _entity->update_dir(_events.front()._dir);
  safe_erase_event(0);
}

void entity_sequence::update_delay_event(int frames) {
  if (_timer == 0) _timer = _events.front()._value;
  _timer -= frames;
  if (_timer <= 0) {
    _timer = 0;
    safe_erase_event(0);
  }
}

void entity_sequence::update_expr_event(int) {
  _entity->set_expr(_events.front()._expr, expression_frames);
  safe_erase_event(0);
}

void entity_sequence::update_entryway_event(int) { safe_erase_event(0); }

void entity_sequence::update_repel_event(int) {
  start_machine(world ? world->_map.get() : nullptr, _entity, repel_machine, 0, 0);
  safe_erase_event(0);
}

void entity_sequence::update_fruit_event(int) {
  _entity->set_opr(_events.front()._opr);
  safe_erase_event(0);
}

void entity_controller::add_sequence(entity_sequence s) {
  if (!s._events.empty())
    if (entity* e = get_entity(s._events.front()._this_temp_id)) e->reduce_to_final_locomation();
  _sequences.push_back(std::move(s));
  _sequences.back().update(0);
}

void entity_controller::update(int frames) {
  for (size_t i = 0; i < _sequences.size();) {
    if (_sequences[i].empty()) {
      _sequences.erase(_sequences.begin() + static_cast<long>(i));
      continue;
    }
    _sequences[i].update(frames);
    ++i;
  }
}
