#pragma once
#include "norvane/core/geometry.h"

// What the world, the player controller, the level change and events ask of the room (`meta`,
// game/house/) and of its housing menu. connect_housing_hooks() fills all but the menu before
// start-up; tests fake them. The default is an empty room: never shown, no furniture, nothing to
// leave or enter, no menu.
struct house_hooks {
  // While an interior is shown and the player's entity overlaps its entryway, the interior is left.
  void (*update)(int frames);
  // Whether the interior is set or its floor has a width: then the world draws it.
  bool (*shown)();
  // The floor and then each placed item, all at the view offset.
  void (*draw)(int x, int y);
  // Whether a placed item with id 9 (the home terminal) overlaps r.
  bool (*home_terminal_at)(__nvn_rect<int> r);
  // The housing menu for the house.
  void (*start_meta_dialog)();
  // Enters the room (its order carried out).
  void (*start_housing)();
  // His entity, come once the room was entered, stands as entering the room stands him.
  void (*stand_player)();
  // A new map became the level: the room empties, so it never shows over that map.
  void (*leave_room)();
  // The housing menu closes when it holds the game-dialogue slot.
  void (*close_meta_dialog)();
  // The room was entered again with its items: an open furniture list follows them.
  void (*refresh_meta_dialog)();
};

extern house_hooks housing_hooks;
extern const house_hooks default_house_hooks;
