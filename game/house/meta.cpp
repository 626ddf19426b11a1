#include "game/house/meta.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/entities/entity.h"
#include "game/entities/entity_hold.h"
#include "game/entities/loaded_world.h"
#include "game/house/housing.h"
#include "game/gui_hooks.h"
#include "game/house/housing_data.h"
#include "game/housing_hooks.h"
#include "game/world/camera.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "norvane/core/map.h"
#include "platform/video.h"

_meta_ meta;

namespace {

constexpr int home_terminal = 9;
constexpr int housing_preset = 2;
// The interior map reaches past the entryway's lower right corner (80, 128), so the exit is inside.
constexpr int least_map_w = 10, least_map_h = 16;
constexpr int half_picture = 80;
// The entryway's mark, drawn in the colours of the floor beneath its first tile.
constexpr const char* exit_mark = "meta/other/exit.bmp";
constexpr int floor_chart = 1;

// No tiles and no elements: nothing of the last level shows around the room or blocks a step. One
// record serves every entry; only its size changes.
std::shared_ptr<map> interior_map(const housing_flooring& floor) {
  static const std::shared_ptr<map> interior = std::make_shared<map>();
  interior->_id = 0;
  interior->_w = std::max(floor._w, least_map_w);
  interior->_h = std::max(floor._h, least_map_h);
  return interior;
}

// The player's entity at the room's corner, facing up.
void stand_player_in_room() {
  entity* own = local_player_entity();
  if (!own) return;
  // A step or jump under way on the level would end on a cell the room never reaches. What held him
  // there (a machine, a bed, a story's hold or a ride) stays with the level too: a map change before
  // the room has dropped the sequences that would have let him go.
  end_hold(*own);
  own->clear_movement();
  own->update_dir(nvn_dir::UP);
  player->set_pos(0, 0);
}

// He and the camera as entering the room leaves them; also for his entity come after the room.
void stand_in_room() {
  stand_player_in_room();
  reset_housing_camera();
}

}  // namespace

_meta_::_meta_(const _housing_data_& data) : _surface(data), _set(true) {
  create_entryway();
  init_tiles(data);
}

void _meta_::init_tiles(const _housing_data_& data) {
  for (int c = 0; c < _surface._w; ++c)
    for (int r = 0; r < _surface._h; ++r) _surface._tiles[c][r]._palette_index = data._tile_color_palette[c][r];
}

void _meta_::update(int) { check_collision(); }

void _meta_::check_collision() {
  const entity* own = local_player_entity();
  if (!_set || !own || !own->get_rect().collides(_entryway)) return;
  if (world && world->_map) world->_map->_id = 0;
  exit_meta();
  _set = false;
}

void _meta_::draw(int x, int y) {
  _surface.draw(x, y);
  if (_surface._w == 0) return;
  __nvn_rect<int> src{0, 0, _entryway._w, _entryway._h};
  __nvn_rect<int> dst{x + _entryway._x, y + _entryway._y, _entryway._w, _entryway._h};
  video::draw::chart_based_draw(video::load_image(exit_mark), floor_chart, _surface.colors_at(_entryway._x / 8, _entryway._y / 8), &src,
                                &dst, video::_color_surface);
}

void _meta_::draw_room(int x, int y) {
  draw(x, y);
  for (housing_item& item : _items)
    if (item.placed()) item.draw(x, y, &_surface);
}

std::vector<housing_item*> _meta_::get_meta_struct_collision(const __nvn_rect<int>& r) {
  std::vector<housing_item*> found;
  for (housing_item& item : _items)
    if (item.placed() && item._bounds.collides(r)) found.push_back(&item);
  return found;
}

std::vector<housing_item*> _meta_::get_meta_struct_collision(const housing_item& item) {
  std::vector<housing_item*> found = get_meta_struct_collision(item._bounds);
  std::erase_if(found, [&](const housing_item* other) { return other->_temp_id == item._temp_id; });
  return found;
}

void stop_editing() {
  if (housing) {
    housing->let_go();
    housing->exit();
  }
  housing_hooks.close_meta_dialog();
}

void start_housing() {
  clear_phaser();
  // A stretch under way ends on the pieces of the room it was made in, before they are replaced.
  if (housing) housing->let_go();
  meta = _meta_(housing_data);
  meta._items = housing_items;
  // The icon bar names pieces of the room it was made for: it is made again for this one.
  if (housing) housing->refresh_interface_icons();
  if (world) {
    world->_map = interior_map(meta._surface);
    world->set_palettee(housing_preset);
    // The player's entity alone in the world's list: the snapshot had taken the list over.
    if (local_player_entity()) world->_entities = {player->_entity};
  }
  stand_in_room();
  housing_hooks.refresh_meta_dialog();
  // The entryway transition's loading screen holds for a level: the room is that level.
  gui_hooks.loading_unhold();
}

namespace {

// The nearest multiple of 16 on either side of zero. The grid's own rounding cuts towards zero, which
// moves a camera left of or above the room's corner 16 pixels off the floor's middle: a 12 x 16 room
// stood at (-16, 0), its right edge off centre and the head of a player at (0, 0) above the picture.
int nearest16(int v) { return static_cast<int>(std::floor(v / 16.0 + 0.5)) * 16; }

}  // namespace

void reset_housing_camera() {
  const __nvn_rect<int> f = meta._surface.rect();
  camera.init_mode(2);
  camera.set_pos(nearest16(f._x + f._w / 2 - half_picture), nearest16(f._y + f._h / 2 - half_picture));
}

// The editor stops first: a stretch's size reaches the server while he is still in the room.
void exit_meta() {
  stop_editing();
  start_entryway_transition(0, 0);
  if (entity* own = local_player_entity()) own->update_dir(nvn_dir::DOWN);
  send_exit_housing();
}

// The editor lives for the whole run, as the world does.
void open_house() {
  housing_content::init_housing_items();
  housing = new _housing_();
}

bool room_editor_running() { return housing && housing->running(); }

void connect_housing_hooks() {
  housing_hooks.update = [](int frames) { meta.update(frames); };
  housing_hooks.shown = [] { return meta.shown(); };
  housing_hooks.draw = [](int x, int y) { meta.draw_room(x, y); };
  housing_hooks.home_terminal_at = [](__nvn_rect<int> r) {
    const std::vector<housing_item*> found = meta.get_meta_struct_collision(r);
    return std::any_of(found.begin(), found.end(), [](const housing_item* i) { return i->_id == home_terminal; });
  };
  housing_hooks.start_housing = start_housing;
  housing_hooks.stand_player = stand_in_room;
  housing_hooks.leave_room = [] {
    stop_editing();
    meta = _meta_();
  };
}
