/*
 * Turns arrow keys into direction codes and flips, compares and groups those codes. The flip lives
 * in turned, which opposite, operator! and relation share, while is_direction separates the four
 * directions from other codes.
 */
#include "norvane/core/nvn_dir.h"

nvn_dir::nvn_dir(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_RIGHT: _char = RIGHT; break;
    case SDL_SCANCODE_LEFT: _char = LEFT; break;
    case SDL_SCANCODE_DOWN: _char = DOWN; break;
    case SDL_SCANCODE_UP: _char = UP; break;
    default: _char = NONE; break;
  }
}

static char turned(char c) {
  switch (c) {
    case nvn_dir::UP: return nvn_dir::DOWN;
    case nvn_dir::DOWN: return nvn_dir::UP;
    case nvn_dir::LEFT: return nvn_dir::RIGHT;
    case nvn_dir::RIGHT: return nvn_dir::LEFT;
    default: return c;
  }
}

// Relies on the four directions filling the range from UP to RIGHT.
static bool is_direction(char c) { return c >= nvn_dir::UP && c <= nvn_dir::RIGHT; }

// A code that is no direction gives DOWN here, while operator! leaves it as it is.
nvn_dir nvn_dir::opposite() const { return is_direction(_char) ? nvn_dir(turned(_char)) : nvn_dir(DOWN); }

nvn_dir& nvn_dir::operator!() {
  // Changes the object itself; opposite returns a new one.
  _char = turned(_char);
  return *this;
}

char nvn_dir::relation(nvn_dir other) const {
  if (_char == other._char) return SAME;
  if (is_direction(_char) && other._char == turned(_char)) return OPPOSITE;
  return OTHER;
}

bool nvn_dir::operator%(char c) const {
  // An exact match passes first, whatever the code; the group codes are tested after it.
  if (_char == c) return true;
  switch (c) {
    case HORIZONTAL: return _char == LEFT || _char == RIGHT;
    case VERTICAL: return _char == UP || _char == DOWN;
    case SECOND_GROUP: return _char >= 5 && _char <= 8;
    case ANY: return is_direction(_char);
    default: return false;
  }
}
