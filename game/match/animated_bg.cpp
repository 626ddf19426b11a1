#include "game/match/animated_bg.h"

#include <algorithm>

void animated_bg::stop() {
  _running = false;
  clear();
}

void animated_bg::clear() {
  _running = false;
  const float opaque_black[4] = {0, 0, 0, 1};
  std::copy(opaque_black, opaque_black + 4, _background_color);
}

void animated_bg::set_tint(const float* rgba) { std::copy(rgba, rgba + 4, _tint); }

void animated_bg::set_background_color(const float* rgba) { std::copy(rgba, rgba + 4, _background_color); }

// The layers' colour lists come with the backgrounds; until then there is nothing to darken.
void animated_bg::color_swapper(int) {}
