#pragma once
#include "game/draw/animatron.h"
#include "norvane/core/geometry.h"
#include "game/world/world_effects.h"
#include "norvane/core/nvn_dir.h"

// The car a rider sits in, drawn in place of the rider's halves and raised by its facing.
struct car {
  animatron _fig;
  __TEMPLATE_O2<int> _ofs{0, -4};
  blob_shadow_large _blob;  // the world draws the riders' shadow itself

  car();

  void set_dir(nvn_dir dir);
  // At the rider's screen position (x, y, height included); lifted is not read.
  void draw(int x, int y, nvn_dir dir, bool lifted);
  // A rider's upper half is the car's: nothing to draw.
  void draw_crop(int, int, nvn_dir) const {}
};
