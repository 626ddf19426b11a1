#include "game/world/world.h"

#include <algorithm>

#include "game/entities/balloon.h"
#include "game/world/camera.h"
#include "game/world/event_player_hooks.h"
#include "game/entities/entity.h"
#include "game/entities/entity_hold.h"
#include "game/entities/entity_lookup.h"
#include "game/entities/entity_trap.h"
#include "game/gui_hooks.h"
#include "game/housing_hooks.h"
#include "game/world/level.h"
#include "game/world/phaser.h"
#include "game/world/player.h"
#include "game/map/tile_collision.h"
#include "platform/globals.h"
#include "norvane/hd_timer.h"
#include "game/world/world_tokens.h"
#include "norvane/core/palette.h"
#include "platform/video.h"

_world_* world = nullptr;

namespace {

constexpr int spawn_period = 400;
constexpr signed char spent_cannon_ball = '~';

nvn_palette& location_palette() { return palettes[1]; }

// A ball the spawner made (its ids count down from -2 to the last it gave) has stood still through
// the whole period. Every ball is looked at, so each remembers where it stood this period.
bool made_ball_stands(const entity_list& entities, int last_id) {
  bool stands = false;
  for (const std::shared_ptr<entity>& e : entities) {
    auto* ball = dynamic_cast<entity_trap*>(e.get());
    if (ball && e->_usci < -1 && e->_usci >= last_id && ball->stood_since_last_look()) stands = true;
  }
  return stands;
}

// The outdoor presets by time of day (day, night, morning and evening) for the zones that have
// their own, and for everywhere else.
struct outdoor_presets {
  int day, night, twilight;
  int by_tod(int tod) const { return tod == 1 ? day : tod == 3 ? night : twilight; }
};
constexpr outdoor_presets green_world{5, 6, 7};

const outdoor_presets* local_presets(int zone) {
  static constexpr outdoor_presets cowslip{32, 33, 34}, oakridge{40, 41, 42};
  switch (zone) {
    case 121: case 72: return &cowslip;
    case 101: case 96: return &oakridge;
    default: return nullptr;
  }
}

int depth_key(const entity* e) { return e->_target_rect._y + (e->_usci != 0 ? 1 : 0); }

// The seat has no pace: a player whose cart has left the list (a snapshot removed it or left it
// out) would sit for good. He gets up on the cell he sits on, facing down as at a ride's end.
void unseat_stranded_rider(const entity_list& listed) {
  entity* own = local_player_entity();
  if (!own || own->_opr != entity::OPR_CART_SEAT) return;
  const entity* cart = own->get_master();
  if (cart && std::any_of(listed.begin(), listed.end(), [cart](const auto& e) { return e.get() == cart; })) return;
  own->clear_movement();
  own->update_dir(nvn_dir::DOWN);
}

bool hidden(const entity* e) { return e->_mask[1] & entity::M1_HIDDEN; }

// A story's stand-in replaces the server's copy of the figure it plays. The player marked so stands
// in for nobody: the server keeps no other copy of him, and others of his look are other players.
bool stands_in(const entity* e) { return (e->_mask[2] & entity::M2_STAND_IN) && !is_local_player(e); }
bool halves(const entity* e) { return e->_mask[1] & entity::M1_HALVES; }

}  // namespace

// The loaded map's source tiles are the world's: a new world starts without them, and they go with it.
_world_::_world_() {
  loaded_source_tiles.clear();
  set_palettee(_color_palette);
}

_world_::~_world_() {
  loaded_source_tiles.clear();
  source_tile::reset_clocks();
}

void _world_::update(map* m, entity_list* entities, int frames) {
  // While an order waits, the world's list holds the figures that came with it: none is tested,
  // made or stepped on this map. Each meets its own level at the order's change.
  const bool ordered = event_player_hooks.order_waiting();
  if (!ordered) housing_hooks.update(frames);
  if (syncronizer::_3600) _clock.add_minute();
  if (m && m->_id == open_world && level_shown()) update_location_color_palette(m);
  if (!event_player_hooks.running()) {
    check_local_event_regions();
    check_world_token_regions();
    if (player) player->update(frames);
  }
  update_pet();
  clear_garbage();
  if (_cannon_ball && !ordered) update_cannonball(frames);
  update_source_tiles(frames);

  // A copy, so that an entity's step that changes the list skips nobody; followers move after
  // every leader.
  const entity_list stepping = ordered && entities == &_entities ? entity_list{} : *entities;
  unseat_stranded_rider(stepping);
  std::vector<entity*> followers;
  for (const std::shared_ptr<entity>& e : stepping) {
    if (e->get_master())
      followers.push_back(e.get());
    else
      e->update(m, frames);
  }
  // A follower's balloon goes with it and ends after its frames.
  for (entity* e : followers) {
    e->update_slave();
    e->update_balloon(frames);
  }

  for (const std::shared_ptr<entity>& e : stepping) {
    if (e->_locomotion.empty() || !get_tile_invade1(m, e->get_rect(), tile_tall_grass)) continue;
    _world_effects.add_grass_burst(e->_target_rect._x, e->_target_rect._y, _grass_colors);
  }
  _world_effects.update(frames);
}

void _world_::draw(map* m, entity_list* entities) {
  if (!_world_background._iif)
    _world_background = make_sprite("pixels.bmp", 1, 1, 0, 0, 0, {0, 0, 1, 1}, {0, 0, 160, 144});
  _world_background._swapped_colors[0] = m && m->_id == open_world ? 1 : 0;
  _world_background.draw(video::_color_surface);
  int shake_x = 0, shake_y = 0;
  gui_hooks.shaker_offset(2, &shake_x, &shake_y);
  const int x = shake_x - camera.get_x(), y = shake_y - camera.get_y();
  draw_map(_map.get(), x, y, 0);
  draw_entities(m, entities, x, y);
  if (housing_hooks.shown()) draw_meta(entities, x, y);
}

void _world_::draw_map(const map* m, int x, int y, int kind) const {
  if (!m) return;
  __nvn_rect<int> window = camera.get_tile_culling(m);
  if (window._w > m->_w) window._w = m->_w;
  if (window._h > m->_h) window._h = m->_h;
  draw_tiles(m, 0, window, x, y, kind);
  if (m->has_second_layer()) draw_tiles(m, 1, window, x, y, kind);
}

void _world_::draw_tiles(const map* m, int layer, __nvn_rect<int> window, int x, int y, int kind) const {
  loaded_source_tiles.draw_layer(m, layer, window, x, y, kind);
}

void _world_::draw_entities(map* m, entity_list* entities, int x, int y) {
  erase_overridden_entities(entities);
  bubble_sort(entities);
  _world_effects.draw_back(x, y);

  std::vector<entity*> group_a, group_b;
  for (const std::shared_ptr<entity>& e : *entities) {
    if (hidden(e.get())) continue;
    if (e->_z != 0 || (e->_effect & 0x02)) {
      const int sx = x + e->_target_rect._x, sy = y + e->_target_rect._y;
      if (e->_car)
        _blob_large.draw(sx, sy);
      else
        _blob.draw(sx, sy);
    }
    (e->_mask[1] & entity::M1_FIRST_GROUP ? group_a : group_b).push_back(e.get());
  }
  // The player's own entity goes behind every entity of its row in drawing order: in front of them.
  for (size_t i = 1; i < group_b.size(); ++i)
    if (is_local_player(group_b[i - 1]) && group_b[i - 1]->_target_rect._y == group_b[i]->_target_rect._y)
      std::swap(group_b[i - 1], group_b[i]);

  for (const auto* group : {&group_a, &group_b})
    for (entity* e : *group) {
      if (halves(e)) {
        e->draw_bottom_half(x, y);
        e->draw_upper_half(x, y);
      } else {
        e->draw(x, y);
      }
    }
  draw_map(m, x, y, tile_tall_grass);
  for (const auto* group : {&group_a, &group_b})
    for (entity* e : *group)
      if (halves(e) && e->walking_in_wildgrass()) e->draw_upper_half(x, y);
  _world_effects.draw_front(x, y);
  for (entity* e : group_b)
    if (e->_balloon) e->_balloon->draw(x, y);
}

void _world_::draw_meta(entity_list* entities, int x, int y) {
  if (_entities.size() > 1) bubble_sort(entities);
  housing_hooks.draw(x, y);
  // At the world's offset, as the floor and the items: the figures stand on their floor cells.
  for (const std::shared_ptr<entity>& e : *entities) {
    e->draw(x, y);
    e->draw_upper_half(x, y);
  }
}

void _world_::check_entryway_collision(map* m, entity* e) { ::check_entryway_collision(m, e); }

// Before the level shows, the palette's second chart is the start-up show's, the title's or a
// screen's: the location's colours would repaint it. The level's load and the world step apply
// the stored clock once the level shows.
void _world_::set_clock(const ymdhm& clock) {
  _clock = clock;
  if (level_shown()) set_palettee(_color_palette);
}

bool _world_::level_shown() const {
  return _map && local_player_entity() && gui_hooks.screen_id() == 0 && !gui_hooks.fader_running() &&
         !gui_hooks.loading_running() && !event_player_hooks.running();
}

int _world_::get_tod() const {
  const int hour = _clock.get_hour();
  if (hour >= 6 && hour <= 8) return 0;
  if (hour >= 9 && hour <= 17) return 1;
  if (hour >= 18 && hour <= 20) return 2;
  return 3;
}

void _world_::set_palettee(int preset) {
  _color_palette = preset;
  set_palette(&location_palette(), preset);
  if (is_open_world()) update_location_color_palette(_map.get());
}

void _world_::update_location_color_palette(const map*) {
  const entity* own = local_player_entity();
  if (!_map || !own) return;
  const int tod = get_tod();
  set_palette(&location_palette(), green_world.by_tod(tod));
  const int zone = check_zone_collision(_map.get(), own->get_rect())._id;
  if (const outdoor_presets* local = local_presets(zone)) set_palette(&location_palette(), local->by_tod(tod));
}

void _world_::color_swap(int code) {
  clear_color_swap();
  location_palette().world_color_swap(static_cast<float>(code));
}

void _world_::set_darken(int level) {
  clear_color_swap();
  // Every ramp reaches its fixed darkest entry within four steps, so more change nothing; the level
  // comes from events, and a huge one would otherwise hold the frame.
  constexpr int darkest = 8;
  for (int i = 0; i < std::min(level, darkest); ++i) {
    if (is_open_world())
      location_palette().darken_world_colors();
    else
      location_palette().darken_interior_colors();
  }
}

void _world_::unping() {
  for (const std::shared_ptr<entity>& e : _entities) e->_pinged = false;
}

void _world_::remove_unpinged() {
  std::erase_if(_entities, [](const std::shared_ptr<entity>& e) {
    return !e->_pinged && !(e->_mask[2] & (entity::M2_LOCAL | entity::M2_HELD));
  });
}

void _world_::clear_garbage() {
  std::erase_if(_entities, [](const std::shared_ptr<entity>& e) { return e->_garbage; });
}

void _world_::erase_overridden_entities(entity_list* entities) {
  for (size_t i = 0; i < entities->size(); ++i) {
    if (!stands_in((*entities)[i].get())) continue;
    const std::shared_ptr<entity> held = (*entities)[i];
    std::erase_if(*entities, [&](const std::shared_ptr<entity>& e) {
      return e->_prod == held->_prod && e->_usci != held->_usci;
    });
    i = std::find(entities->begin(), entities->end(), held) - entities->begin();
  }
}

void _world_::update_cannonball(int) {
  if (++_cannon_ball_timer > spawn_period) {
    _cannon_ball_timer = 0;
    // Every ball made here would stand beside the one that stood still, for as long as the level lasts.
    if (!made_ball_stands(_entities, _cannon_ball_id)) {
      --_cannon_ball_id;
      add_entity(_cannon_ball_id, cannon_ball_product, "cannon_ball", _cannon_ball_pos._x, _cannon_ball_pos._y);
    }
  }
  std::erase_if(_entities, [](const std::shared_ptr<entity>& e) { return e->_usci < 0 && e->_expr == spent_cannon_ball; });
}

bool lowest_i(const entity* a, const entity* b) { return depth_key(a) > depth_key(b); }

void bubble_sort(entity_list* entities) {
  // Stable, and a single pass over a list that is already in order, as it mostly is frame to frame.
  for (size_t end = entities->size(); end > 1; --end) {
    bool swapped = false;
    for (size_t i = 1; i < end; ++i)
      if (lowest_i((*entities)[i - 1].get(), (*entities)[i].get())) {
        std::swap((*entities)[i - 1], (*entities)[i]);
        swapped = true;
      }
    if (!swapped) return;
  }
}

void update_pet() {
  if (!world) return;
  const int pet_id = cache._data._pet_temp_id;
  entity* own = local_player_entity();
  entity* pet = pet_id != 0 && own ? get_entity(pet_id) : nullptr;
  // He would follow himself, and stand still for good.
  if (pet == own) pet = nullptr;
  // Released, it takes the server's positions and removal again.
  if (const std::shared_ptr<entity> before = world->_pet.lock(); before && before.get() != pet)
    end_hold(*before, holder::master);
  world->_pet = pet ? pet->weak_from_this() : std::weak_ptr<entity>();
  // Taken again each step, the follow waits while another holder has the pet (a story, a
  // machine): ending it would let it hold the pet a step at most.
  if (!pet || (pet->_hold._by != holder::none && pet->_hold._by != holder::master)) return;
  take_master(*pet, *own);
  hold_mark(*pet, 2, entity::M2_HELD, true);
}

void color_swap(int temp_id, int state) {
  if (entity* e = get_entity(temp_id)) e->color_swap(state);
}

void global_swap(int state) {
  for (const std::shared_ptr<entity>& e : phaser._entities) e->color_swap(state);
  if (world)
    for (const std::shared_ptr<entity>& e : world->_entities) e->color_swap(state);
  event_player_hooks.color_swap_all(static_cast<char>(state));
}

entity* position(int temp_id, int x, int y) {
  entity* e = get_entity(temp_id);
  if (!e) return nullptr;
  e->place_at(clamp_position(x), clamp_position(y));
  if (is_local_player(e)) {
    world->_remote_x = e->_target_rect._x;
    world->_remote_y = e->_target_rect._y;
  }
  return e;
}

void load_texture(int temp_id, const char* path) {
  if (entity* e = get_entity(temp_id)) e->load_texture(path);
}
