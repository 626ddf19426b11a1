#include "game/world/level.h"

#include <cstdio>
#include <cstring>

#include "platform/audio.h"
#include "game/world/camera.h"
#include "game/world/event_player_hooks.h"
#include "game/entities/entity.h"
#include "game/entities/entity_computer.h"
#include "game/entities/entity_lookup.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/gui_hooks.h"
#include "game/housing_hooks.h"
#include "game/world/map_reader.h"
#include "game/net/netmsg.h"
#include "game/world/phaser.h"
#include "game/world/player.h"
#include "game/map/source_tile.h"
#include "game/map/tile_collision.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "game/world/world_tokens.h"
#include "norvane/core/nvl_path.h"
#include "game/world/story_table.h"
#include "shared/map_profile.h"

namespace {

constexpr int entryway_product = 12;
constexpr int event_rect = 9;
constexpr int varnels_lab = 9;
constexpr char passage_token[] = "\x02";

bool on_entryway(const entity* e) { return e && !get_products(e->get_rect(), entryway_product).empty(); }

// The first entryway of the snapshot that e's rectangle touches, edges included.
const entity* touched_entryway(const entity* e) {
  for (const std::shared_ptr<entity>& other : phaser._entities)
    if (other->_prod == entryway_product && other->get_rect().touches(e->get_rect())) return other.get();
  return nullptr;
}

bool passage_report_queued() {
  for (const __event& e : events._q)
    if (e._group == event_packer::GENERAL && e._id == general_ev::send_entryway_completed) return true;
  return false;
}

// Held by a scripted camera move.
bool camera_held() { return camera._mask & 0x02; }

// The passage reported, once he has stepped off the door he stands on.
void report_passage_off_the_door(const entity* own) {
  if (on_entryway(own))
    player->walk_away_from_door();
  else
    epq::send_entryway_completed();
}

}  // namespace

bool _world_::load_new_map(int id) {
  const map_profile* profile = shared::get_map(id);
  auto loaded = std::make_shared<map>();
  loaded->tile_graphic_size = 0;
  loaded->_gid_size = 0;
  char file[nvl::path::capacity] = "";
  if (profile) maps_folder_file(file, profile->_filepath, ".nvq");
  if (!file[0] || open_xor_map(loaded.get(), file) != 0) {
    std::printf("\tMap not found.\n");
    return false;
  }
  loaded->_id = id;
  _map = std::move(loaded);
  housing_hooks.leave_room();
  if (_table_size < 2) ++_table_size;
  return true;
}

// The level already loaded is not read again; every other step runs, so an order for it (a second
// session's, a re-sent one) still reports the passage that opens the doors.
void _world_::load_map_and_init_player(int id) {
  if (_map && _map->_id == id) {
    std::printf("\tMap already loaded.\n");
  } else if (!load_new_map(id)) {
    std::printf("\tMap table failed.\n");
    return;
  } else {
    std::printf("\tNew map added to table.\n");
  }
  _passage_due = passage::on_level;
  const map_profile* profile = shared::get_map(id);
  build_source_tiles(_map.get());
  entity* own = local_player_entity();
  if (own) {
    entity_to_grid(own);
    own->_mask[2] |= entity::M2_LOCAL;
  }
  check_local_event_map(_map.get());
  const unsigned long long appended = events._next_serial;
  activate_map_world_token(id);
  // A story the map's token started (it may have played already) reports the passage itself, as
  // does a report already queued. Anything else queued, such as a notice that came with the level,
  // plays first and the step off the door and the report follow it: held back, the doors would
  // stay blocked for good. With no entity yet the report is queued all the same; it carries the
  // entity it finds when it plays, or, finding none, stays due until his entity comes.
  if (events._next_serial == appended && !passage_report_queued()) report_passage_off_the_door(own);
  // The level already loaded may be one whose profile the map table lacks (the room's level, a
  // story's): it keeps the palette, music and camera it has.
  if (profile) {
    set_palettee(profile->_palette);
    init_world_camera(_map.get(), own);
    audio::play_music(profile->_soundtrack, 6);
    camera.init_mode(profile->_camera_mode);
  }
  update_location_color_palette(_map.get());
}

void _world_::init_world_camera(map* m, entity* e) {
  const map_profile* profile = m ? shared::get_map(m->_id) : nullptr;
  if (!profile) return;
  if (profile->_camera_mode == 2) {
    camera.init_mode(2);
    if (!camera_held()) camera.set_pos(profile->_x, profile->_y);
  } else if (profile->_camera_mode == 3 && e) {
    camera.snap(e);
    if (!camera_held()) camera.init_mode(3);
  }
}

void check_entryway_collision(map* m, entity* e) {
  if (!world || world->_block_entryway || phaser._map || !events._q.empty() || gui_hooks.loading_running() || !m || !e) return;
  const entity_list found = get_products(e->get_rect(), entryway_product);
  if (found.empty()) return;
  const std::shared_ptr<entity> door = found.front();
  // A story may claim the door, or play a refusal while leaving it unclaimed: either way a
  // transition queued behind it would carry the player back onto the door.
  const size_t queued = events._q.size();
  if (activate_entryway_world_token(m->_id, door.get()) || events._q.size() != queued) return;
  world->_block_entryway = true;
  const char kind = door->_name[0] ? door->_name[1] : 0;
  const nvn_dir dir = kind == 'd' ? nvn_dir::DOWN : kind == 'u' ? nvn_dir::UP : m->_id == 1 ? nvn_dir::DOWN : nvn_dir::UP;
  __entryway__transition(dir, door->_target_rect._x, door->_target_rect._y);
}

void __entryway__transition(nvn_dir dir, int x, int y) {
  epq::start_phaser();
  epq::client_to_entryway(x, y);
  epq::fade_out(14);
  epq::sleep(12);
  epq::play_sound(1, dir.get_char() == nvn_dir::DOWN ? 27 : 28, 0);
  epq::sleep(60);
}

void start_entryway_transition(int x, int y) {
  __entryway__transition(nvn_dir(), x, y);
  if (world && world->_map) world->_map->_id = 0;
  init_phaser();
}

void init_phaser() {
  // A snapshot taken at once by a started transition stays when the transition takes it again.
  if (phaser._map || !world) return;
  phaser._entity.reset();
  phaser._entities.clear();
  phaser._map = world->_map;
  const entity* own = local_player_entity();
  for (const std::shared_ptr<entity>& e : world->_entities) {
    auto copy = std::make_shared<entity_computer>();
    static_cast<entity&>(*copy) = *e;
    phaser._entities.push_back(copy);
    if (own && copy->_usci == own->_usci) phaser._entity = copy;
  }
  // While an order waits, what the world holds came with it, as its map change emptied the list:
  // his entity and the level's entities stay, where they stand, for its change.
  if (event_player_hooks.order_waiting()) return;
  world->_entities.clear();
  entity* moved = local_player_entity();
  if (!moved) return;
  if (const entity* door = touched_entryway(moved)) {
    const __nvn_rect<int> a = moved->get_rect(), b = door->get_rect();
    moved->set_rect((a._x + b._x) / 2, (a._y + b._y) / 2, 16, 16);
  }
}

void clear_phaser() {
  phaser._map.reset();
  phaser._entities.clear();
  phaser._entity.reset();
}

void set_game_state_level(int) {
  if (!world) return;
  if (const map_profile* profile = shared::get_map(world->_remote_level)) audio::play_music(profile->_soundtrack, 2);
  for (const std::shared_ptr<entity>& e : world->_entities) e->color_swap(0);
  gui_hooks.clear_fader();
}

void drop_passage_reports() {
  std::erase_if(events._q, [](const __event& e) {
    return e._group == event_packer::GENERAL && e._id == general_ev::send_entryway_completed;
  });
  if (world) world->_passage_due = _world_::passage::reported;
}

void door_completed() {
  const entity* own = local_player_entity();
  // A change with no entity of his to report with owes its passage until his entity comes.
  if (!own && world && world->_passage_due != _world_::passage::reported) return;
  if (own) {
    nvn_packet& out = outgoing_packet();
    out += NETMSG_I_ACTION_TOKEN;
    out += passage_token;
    out += own->_target_rect._x;
    out += own->_target_rect._y;
  }
  if (world) {
    world->_block_entryway = false;
    world->_passage_due = _world_::passage::reported;
  }
}

void player_arrived() {
  entity* own = local_player_entity();
  if (!world || !own || world->_passage_due == _world_::passage::reported) return;
  const bool in_room = world->_passage_due == _world_::passage::in_room;
  if (in_room) {
    housing_hooks.stand_player();
  } else {
    entity_to_grid(own);
    world->init_world_camera(world->_map.get(), own);
  }
  // A report still queued carries him when it plays.
  if (passage_report_queued()) return;
  if (in_room)
    epq::send_entryway_completed();
  else
    report_passage_off_the_door(own);
}

void check_local_event_map(const map* m) {
  if (!m || m->_id != varnels_lab) return;
  for (const world_token_condition* t : cache._data._token_triggers)
    if (t && t->_id >= 17 && t->_id <= 19) story_sequences.hide_zav_chip_at_varnels_lab(t->_id);
}

void check_local_event_regions() {
  const entity* own = local_player_entity();
  if (!own || !world || !world->_map) return;
  const element* region = get_rect_invade(world->_map.get(), own->get_rect(), event_rect);
  if (!region || !region->_str) return;
  if (std::strcmp(region->_str, "forest restricted") == 0)
    story_sequences.forest_guard();
  else if (std::strcmp(region->_str, "restricted zone") == 0)
    story_sequences.zone_restricted();
}
