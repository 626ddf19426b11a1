#pragma once
#include "game/draw/animatron.h"

struct item;

// A 20 x 20 glitter over an item picture, for items whose mask has bit 0x40. It keeps a copy of
// the item's mask, not a pointer: owners replace their item lists whenever the server sends new
// ones, and rebuild their glitter with them.
struct shiny_item_graphics {
  static constexpr char shiny_bit = 0x40;
  static constexpr int pause = 20;  // updates before the first step

  int _timer = 0;
  int _it = 0;  // animation step 0 to 4; 4 holds the last frame
  bool _item = false;
  char _item_mask = 0;
  animatron _fig;

  shiny_item_graphics() = default;
  shiny_item_graphics(int x, int y, const item* it);

  // Owners update and draw the glitter only while it runs.
  bool running() const { return _item && (_item_mask & shiny_bit) != 0; }
  void update(int frames);
  void draw();
};
