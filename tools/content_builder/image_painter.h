#pragma once
#include "tools/content_builder/canvas.h"
#include "tools/content_builder/image_census.h"

// Placeholder pictures, drawn in the four colour slots: 0 light, 1 and 2 the middle tones, 3 ink.
struct image_painter {
  static canvas paint(const image_entry& e);
  // The fallback picture the program shows for a missing one.
  static canvas error_image();
};
