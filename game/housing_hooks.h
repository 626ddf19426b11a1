#pragma once
#include "norvane/include/geometry.h"

// What the world, the player controller and events ask of the housing interior (the room `meta`),
// its menu and the house editor until the house exists. The default is an empty room: never shown,
// no furniture, nothing to leave, no menu, no editor.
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
  // The house editor.
  void (*start_housing)();
};

extern house_hooks housing_hooks;
extern const house_hooks default_house_hooks;
