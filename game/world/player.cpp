#include "game/world/player.h"

#include <SDL.h>

#include <cstdio>

#include "game/world/camera.h"
#include "game/world/event_player_hooks.h"
#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/events/epq.h"
#include "game/entities/entity_machine.h"
#include "game/gui_hooks.h"
#include "game/housing_hooks.h"
#include "game/net/netmsg.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "game/world/world_tokens.h"
#include "platform/input.h"
#include "norvane/core/nvl_coord.h"

_player_* player = nullptr;

namespace {

constexpr unsigned char TALKS = 0x04;  // mask byte 0: the entity can be talked to
constexpr int steps_ahead = 3;
constexpr int repel_machine = 72, secret_door_machine = 65;

bool in_the_air(const entity& e) { return e._z != 0; }

__nvn_rect<int> cell_in_front(const entity& e) { return nvl::coord::rect_fwd(e.get_rect(), e._dir); }

// The first entity in front that is not the player's own and can be talked to.
std::shared_ptr<entity> entity_in_front(const entity& own) {
  for (std::shared_ptr<entity>& e : get_entity_collide(cell_in_front(own)))
    if (e->_usci != own._usci && (e->_mask[0] & TALKS)) return e;
  return nullptr;
}

void meet(entity& own, entity* other) {
  switch (other->_prod) {
    case 15: case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 28: case 29:
      gui_hooks.start_static_entity_dialog(other);
      own.interact(other);
      break;
    case 27:
      gui_hooks.set_fade_out(0);
      gui_hooks.start_map_screen(true, gui_hooks.make_map_screen_arg(other));
      break;
    case 30:
      gui_hooks.set_fade_out(0);
      gui_hooks.start_recycle_screen(true, nullptr);
      break;
    case 40: case 51: case 59: case 60: case 61: case 62: case 63: case 64: case 65: case 69:
      gui_hooks.start_flexible_entity_dialog(other);
      own.interact(other);
      break;
    case 50:
      cache._data._packet += NETMSG_I_ENTITY_DO_INTERACTION;
      cache._data._packet += other->_usci;
      break;
    case 53: gui_hooks.start_zav_chip_menu(other); break;
    case 190: case 191: case 192: case 193: case 194: case 195:
      gui_hooks.start_client_to_client_dialog(other, true);
      break;
    case 196: case 198: case 207: gui_hooks.start_pet_dialog(other, 0); break;
    default: gui_hooks.start_cpu_entity_dialog(other); break;
  }
}

// A follower is moved by its master, and a machine would wait for the ride's end to fly with the
// operation the ride left: none starts on him.
void use_machine(entity& e, int code) {
  if (!e.get_master()) start_machine(world->_map.get(), &e, code, e._target_rect._x, e._target_rect._y);
}

// A flight in the repel group stops where it is; without a repel machine there is nothing to stop.
void stop_flight(entity& e) {
  entity_machine* machine = e._machine.get();
  if (!machine || machine->_type != repel_machine) return;
  machine->u._repel = {e._target_rect._x, e._target_rect._y, 1};
  machine->_running = machine->stop_repel(world->_map.get(), &e, 0) != 0;
}

// Back to running while the entity is in the operation, else the operation starts.
void toggle(entity& e, char opr, void (entity::*start)()) {
  if (check_opr(&e, opr))
    e.start_run();
  else
    (e.*start)();
}

// What the quick-access item does to the player's entity, by item id.
void use_item_on(entity& e, int id) {
  switch (id) {
    case 65:
      if (!check_opr(&e, entity::OPR_REPELLED))
        use_machine(e, repel_machine);
      else
        stop_flight(e);
      break;
    case 225: case 226: toggle(e, entity::OPR_SWIM, &entity::start_swim); break;
    case 228: case 253: toggle(e, entity::OPR_BIKE, &entity::start_bike); break;
    case 252: e.set_car(!e._car); break;
    case 254: e.start_catching(); break;
    case 256: toggle(e, entity::OPR_FISHING, &entity::start_fishing); break;
    case 259: use_machine(e, secret_door_machine); break;
    default: break;
  }
}

}  // namespace

void _player_::input() {
  if (event_player_hooks.running() || !_entity || in_the_air(*_entity)) return;
  // The entity is held here, so whatever a menu opened below does to the list, it stays valid.
  const std::shared_ptr<entity> own = _entity;
  // A copy: whatever a key opens may take the frame's keys itself.
  for (const auto& [key, down] : nvl::input::get_down_keys()) {
    if (!down) continue;
    switch (key) {
      case KEY_X:
        // What X opens takes the keys from here: only the step under way is walked under it (and
        // the stop an interaction queues behind it).
        own->reduce_to_final_locomation();
        if (check_housing_interaction() || check_entity_interaction()) return;
        break;
      case KEY_ESCAPE: gui_hooks.open_game_menu_dialog(); break;
      case KEY_BACKSPACE:
        if (_quick_access_item != 0)
          use_quick_access_item();
        else
          gui_hooks.start_chat_input("");
        break;
      default: break;
    }
  }
  const nvn_dir dir = nvl::input::get_dpad_down_dir();
  if (dir % nvn_dir::ANY) {
    if (own->_locomotion.empty())
      own->update_dir(dir);
    else if (locomotion& first = own->_locomotion.front();
             first._movement.isset() && first._movement._dir.relation(dir) == nvn_dir::OPPOSITE)
      first.backtrack();
  }
  own->reduce_to_final_locomation();
}

void _player_::update(int frames) {
  if (!_entity || in_the_air(*_entity)) return;
  const nvn_dir held = nvl::input::dpad_back();
  if (!(held % nvn_dir::ANY)) return;
  if (_entity->_locomotion.empty() && nvl::input::dpad_timer(frames) <= walk_delay) return;
  if (!_entity->_locomotion.empty()) {
    locomotion& first = _entity->_locomotion.front();
    if (first._movement.isset() && first._movement._dir.relation(held) == nvn_dir::OPPOSITE) first.backtrack();
  }
  if (_entity->_locomotion.size() < steps_ahead)
    _entity->_locomotion.emplace_back(nvl::input::_dpad_dirs, nvl::input::_dpad_size, locomotion::movement());
}

bool _player_::check_entity_interaction() {
  if (!_entity) return false;
  const std::shared_ptr<entity> other = entity_in_front(*_entity);
  if (!other) return false;
  _entity->_other = other;
  if (!check_entity_world_token(other.get())) meet(*_entity, other.get());
  return true;
}

bool _player_::check_housing_interaction() {
  if (!_entity || !housing_hooks.home_terminal_at(cell_in_front(*_entity))) return false;
  housing_hooks.start_meta_dialog();
  return true;
}

void _player_::use_quick_access_item() {
  cache._data._packet += NETMSG_I_USE_ITEM;
  cache._data._packet += _quick_access_item;
  const std::vector<item>& items = cache._data._buffer_items;
  const int index = static_cast<unsigned char>(_quick_access_item);
  if (!_entity || index >= static_cast<int>(items.size())) return;
  use_item_on(*_entity, items[index]._id);
}

void _player_::set_dir(nvn_dir dir) {
  if (!_entity) {
    std::printf("ERROR\tunable to set player dir! (entity not set_value)");
    return;
  }
  _entity->update_dir(dir);
}

void _player_::set_pos(int x, int y) {
  if (!_entity) {
    std::printf("ERROR\tunable to set player pos! (entity not set_value)");
    return;
  }
  _entity->place_at(clamp_position(x), clamp_position(y));
  _entity->set_rect_wh(16, 16);
  camera.attach(_entity.get(), x, y);
}

int _player_::get_usci() const { return _entity ? _entity->_usci : 0; }

char _player_::get_persona() const {
  const int persona = _entity ? static_cast<signed char>(_entity->_prod & 0xFF) + 67
                              : (cache._scratch_pad ? cache._scratch_pad[0][0] : 0);
  return persona >= 0 && persona <= 6 ? static_cast<char>(persona) : 0;
}

entity* local_player_entity() { return player ? player->_entity.get() : nullptr; }

bool is_local_player(const entity* e) {
  const entity* own = local_player_entity();
  return own && e && e->_usci == own->_usci;
}

void _player_::walk_away_from_door() const {
  if (_entity) {
    const int id = _entity->_usci;
    switch (_entity->_dir.get_char()) {
      case nvn_dir::UP: epq::entity_movement_event_relative(id, id, entity::OPR_RUN, 0, -16); break;
      case nvn_dir::DOWN: epq::entity_movement_event_relative(id, id, entity::OPR_RUN, 0, 16); break;
      case nvn_dir::LEFT: epq::entity_movement_event_relative(id, id, entity::OPR_RUN, -16, 0); break;
      case nvn_dir::RIGHT: epq::entity_movement_event_relative(id, id, entity::OPR_RUN, 16, 0); break;
      default: break;
    }
  }
  epq::wait_for_entity_events();
  epq::send_entryway_completed();
}
