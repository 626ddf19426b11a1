#pragma once
#include "game/draw/sprite.h"

// A 32 x 8 label naming a zav type, drawn 2 pixels left of the x it is given.
struct zav_type_label {
  int _type = 0;
  bool _draw = false;
  sprite _sprite;

  zav_type_label() = default;
  zav_type_label(int type, int x, int y);

  void draw();
  void hide() { _draw = false; }
};
