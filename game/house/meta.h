#pragma once
#include <vector>

#include "game/house/housing_flooring.h"
#include "game/house/housing_item.h"
#include "norvane/core/geometry.h"

struct _housing_data_;

// The room while the player is in it: the floor, the furniture drawn in list order (a later item
// over an earlier one) and the entryway that leads out, marked on the floor so that a player finds
// it. The world steps and draws it in its frame.
struct _meta_ {
  housing_flooring _surface;
  std::vector<housing_item> _items;
  __nvn_rect<int> _entryway;  // room pixels
  bool _set = false;          // the player is in the room; leaving clears it

  _meta_() = default;
  // The floor of the data, set, with its entryway; no items.
  explicit _meta_(const _housing_data_& data);

  void create_entryway() { _entryway = {48, 112, 32, 16}; }
  void init_tiles(const _housing_data_& data);
  void update(int frames);
  // Leaves the room while it is set and the player's entity overlaps the entryway (an edge is not
  // enough).
  void check_collision();
  // The floor and the entryway's mark on it.
  void draw(int x, int y);
  // The floor, then each placed item over it.
  void draw_room(int x, int y);
  // The placed items overlapping r (an edge is not enough), in list order.
  std::vector<housing_item*> get_meta_struct_collision(const __nvn_rect<int>& r);
  // The same for the item's bounds, leaving out the item itself.
  std::vector<housing_item*> get_meta_struct_collision(const housing_item& item);
  bool shown() const { return _set || _surface._w != 0; }
};

extern _meta_ meta;

// Entering, when the room's order is carried out: the room from the last level data and furniture list. The
// room becomes the level: the entryway snapshot ends, the world's map is an empty interior around
// the room and its palette preset 2, and the player's entity, alone in the world's list, stands at
// (0, 0) facing up; the transition's held loading screen lets go. Steps that need the player's
// entity are skipped without one.
void start_housing();
// A fixed camera over the floor's middle, on the 16-pixel grid.
void reset_housing_camera();
// Leaving: the entryway transition, the player facing down, (13,5), the editor stopped with
// nothing held and the housing menu closed.
void exit_meta();
// Stops the room editor as leaving the room stops it: nothing stays held or edited, and the housing
// menu, which hands the editor the keys, closes. Every road out of the room and a match start call
// it; it sends nothing.
void stop_editing();

// Start-up, once the window shows: the furniture table and the one room editor (housing.h).
void open_house();
// Whether the room editor runs: then it takes the frame's input, update and drawing.
bool room_editor_running();

// The room's entries of housing_hooks; pointers only, so it may run before start-up.
void connect_housing_hooks();
