#include "game/draw/screen_shaker.h"

#include <cstddef>

screen_shaker screen_offset[3];

void screen_shaker::update(int elapsed) {
  // Any wait at or below zero is over, so the count stops at zero instead of running down forever.
  _delay = _delay > elapsed ? _delay - elapsed : 0;
  size_t taken = 0;
  for (; _delay <= 0 && taken < _vector.size(); ++taken) {
    const dialog_animation& step = _vector[taken];
    if (step._type == DIALOG_ANIM_DELAY) {
      _delay = step._delay;
    } else {
      _x = step._x;
      _y = step._y;
    }
  }
  _vector.erase(_vector.begin(), _vector.begin() + static_cast<long>(taken));
}

void screen_shaker::reset() {
  _x = _y = _delay = 0;
  _vector.clear();
}
