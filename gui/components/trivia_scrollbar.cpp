/*
 * Turns a list position into the knob's height: position 2 of 5 gives 1/4 of 112, so 28. draw()
 * adds the fixed place on the screen.
 */
#include "gui/components/trivia_scrollbar.h"

#include <algorithm>

#include "norvane/core/nvn_color_id.h"

void trivia_scrollbar::init() {
  _fig = animatron("dialog/trivia_screen.bmp", 0, 0, NVN_COLOR_TRIVIA_ORANGE, NVN_COLOR_TRIVIA_YELLOW, NVN_COLOR_WHITE,
                   {0, 144, 8, 8}, {0, 0, 8, 8});
}

void trivia_scrollbar::update(int count, int pos) {
  if (count <= 1) {  // a list of one place has no fraction to take
    _y = pos <= 1 ? 0 : travel;
    return;
  }
  const float f = pos <= 1 ? 0.0f : static_cast<float>(pos - 1) / static_cast<float>(count - 1);
  // The clamp holds a position beyond count at the bottom.
  _y = std::clamp(float_to_int(travel * f), 0, travel);
  if (pos == count) _y = travel;
}

void trivia_scrollbar::draw() { _fig.draw(148, _y + 6); }
