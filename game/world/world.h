#pragma once
#include <memory>
#include <vector>

class entity;

#include "game/entities/entity_lookup.h"
#include "game/map/source_tile.h"
#include "game/draw/sprite.h"
#include "game/world/world_effects.h"
#include "norvane/core/geometry.h"
#include "norvane/core/map.h"
#include "norvane/core/ymdhm.h"

// The one loaded world: its map and the map's source tiles, the entities on it, the game clock
// with the time of day and the palette that follows from it, and a cannon-ball spawner.
class _world_ {
 public:
  static constexpr int open_world = 1;  // the map id of the outdoor map
  static constexpr int cannon_ball_product = 71;

  int _color_palette = 5;
  unsigned short _grass_colors[4] = {64001, 22, 23, 64001};
  sprite _world_background;  // made at the first draw, once the video layer exists
  bool _cannon_ball = false;
  int _cannon_ball_timer = 0;
  __TEMPLATE_O2<int> _cannon_ball_pos;
  int _cannon_ball_id = -1;
  ymdhm _clock;
  int _remote_level = 0;
  int _remote_x = 0, _remote_y = 0;
  bool _block_entryway = false;
  // What the last change of level stood the player in, until its passage is reported: his entity,
  // coming after a change that found none to report with, is stood there and reports it.
  enum class passage : char { reported, on_level, in_room };
  passage _passage_due = passage::reported;
  std::shared_ptr<map> _map;  // shared with the entryway snapshot
  int _table_size = 0;
  world_effects _world_effects;
  entity_list _entities;
  blob_shadow _blob;
  blob_shadow_large _blob_large;
  // The entity update_pet made the pet: let go of (master and held bit) by update_pet once the
  // player's record names another pet or none; goes with the world.
  std::weak_ptr<entity> _pet;

  _world_();
  ~_world_();
  _world_(const _world_&) = delete;
  _world_& operator=(const _world_&) = delete;

  std::shared_ptr<entity> add_entity(int temp_id, int prod, const char* name, int x, int y);
  // The step a listing gives, on the loaded map, to those of `came` still listed: the figures that
  // came with an order, once its change has loaded their level.
  void meet_level(const entity_list& came);

  // One world step over the given map and list (the world's own, or the entryway snapshot's).
  void update(map* m, entity_list* entities, int frames);
  // Background, the world's own tiles, the given entities and the housing interior.
  void draw(map* m, entity_list* entities);
  // Both tile layers of m through the camera's tile window at the view offset x, y; kind 0 draws
  // every tile, 1 only the tall grass that goes over the entities.
  void draw_map(const map* m, int x, int y, int kind) const;
  // One layer of m inside the window (left, top, right, bottom in tiles).
  void draw_tiles(const map* m, int layer, __nvn_rect<int> window, int x, int y, int kind) const;
  void draw_entities(map* m, entity_list* entities, int x, int y);
  void draw_meta(entity_list* entities, int x, int y);
  // Makes map id, read from the file its profile names, the world's map; false, the map kept, when
  // there is no profile or the file cannot be read.
  bool load_new_map(int id);
  // The level change: the new map, its source tiles and local events, the player on the grid and
  // off the door, palette, camera and music.
  void load_map_and_init_player(int id);
  // The camera for the map's profile: mode 2 at the profile's position, mode 3 on e.
  void init_world_camera(map* m, entity* e);
  // The entryway test of the level (the world's map and the player's entity).
  void check_entryway_collision(map* m, entity* e);

  // The clock and the palette. The clock is stored; its colours apply only while the level shows.
  void set_clock(const ymdhm& clock);
  // A level is loaded and its world is what the picture shows: the player's entity is there, and no
  // screen, fade, loading screen or scripted stretch (the start-up show among them) is in front.
  bool level_shown() const;
  // 0 morning (6 to 8 h), 1 day (9 to 17), 2 evening (18 to 20), 3 night; an hour past 23 is night.
  int get_tod() const;
  void set_palettee(int preset);
  // The outdoor palette by time of day and the zone the player's entity stands in; the map is not
  // read, and without a map or the player's entity nothing changes.
  void update_location_color_palette(const map* m);
  void clear_color_swap() { set_palettee(_color_palette); }
  void color_swap(int code);
  void set_darken(int level);

  // The ping protocol around an entity snapshot: unmark all, then take out what was not marked
  // again, apart from the player's own entity and entities the client holds.
  void unping();
  void remove_unpinged();
  void clear_garbage();
  // Takes out every entity of another id whose product a story's stand-in plays.
  void erase_overridden_entities(entity_list* entities);
  void update_cannonball(int frames);

  bool is_open_world() const { return _map && _map->_id == open_world; }
};

// Made at start-up and kept for the run.
extern _world_* world;

// Depth order: the y of the target rectangle, plus 1 for an entity with an id, so that at equal y
// it draws in front of one without; equal keys keep their list order. lowest_i: a comes after b.
bool lowest_i(const entity* a, const entity* b);
void bubble_sort(entity_list* entities);

// The pet named by the player's record follows the player and survives snapshots; the one named
// before is let go. An id naming the player's own entity names no pet.
void update_pet();
// A colour-swap step on one entity, or on every entity of the snapshot and the world.
void color_swap(int temp_id, int state);
void global_swap(int state);
// Moves an entity; the player's own also becomes the last position the server gave. Null when no
// entity has the id.
entity* position(int temp_id, int x, int y);
void load_texture(int temp_id, const char* path);
// An entity the server sent, made for its product's kind; a cannon ball also starts the world's
// cannon-ball clock at its position.
std::shared_ptr<entity> add_entity_from_server(long long usci, int prod, const char* name, int x, int y);
// Adds an entity like e at e's position taken as an offset from the entity other_id; e itself is
// only a description and is released either way.
void add_entity_relative(std::shared_ptr<entity> e, int other_id);
