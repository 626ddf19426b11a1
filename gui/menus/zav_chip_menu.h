#pragma once
#include "game/draw/sprite.h"
#include "gui/dialog_rect.h"

class entity;
struct animatron;
struct item;

// The flash of a zav chip lying in the world: its framed picture brightens in over 16 frames, stays
// until a key, darkens out over 16 more, and then, while the lab's chip question is still open
// (world token 7 at status 0), asks whether the player takes that chip.
class zav_chip_menu {
 public:
  static constexpr int id = 74;
  static constexpr int settled = 16;

  int _type = 2;  // 1 DAMP, 2 HEAT, 3 SOUND
  sprite _sprite;
  dialog_rect _dialog;
  int _timer = 0;  // the flash step, 0 to 16
  int _rate = 1;   // 1 brightening, 0 shown, -1 darkening

  explicit zav_chip_menu(entity* chip);

  void update(int frames);
  void input();
  void draw();
  void exit() const;
};

// A chip item's picture and colours into dst ("null.bmp" for no item or an unknown one).
void load_chip_portrait(animatron* dst, const item* chip);
// A bow item's picture into dst; an unknown one shows "null.bmp" in its own colours.
void load_bow_item_portrait(animatron* dst, const item* bow);
// The world map screen's arguments for a map object: [0] the current map's id, [1] the location id
// read from the object's name. Both texts stay valid until the next call.
char** make_map_screen_arg(entity* map_object);

// Registers the chip menu with the hub, and the map screen's arguments with the player's keys.
void register_zav_chip_menu();
