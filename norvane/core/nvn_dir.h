#pragma once
#include <SDL2/SDL_scancode.h>

// A direction on the tile grid in one character: 0 none, 1 up, 2 down, 3 left, 4 right.
// Codes 5..8 form a second group of four that only the class test (11) recognises.
struct nvn_dir {
  enum : char { NONE = 0, UP = 1, DOWN = 2, LEFT = 3, RIGHT = 4 };
  // Classes for operator%.
  enum : char { HORIZONTAL = 9, VERTICAL = 10, SECOND_GROUP = 11, ANY = 12 };
  // Results of relation().
  enum : char { SAME = 13, OTHER = 14, OPPOSITE = 15 };

  char _char = NONE;

  nvn_dir() = default;
  nvn_dir(char c) : _char(c) {}
  nvn_dir(SDL_Scancode key);
  nvn_dir& operator=(char c) {
    _char = c;
    return *this;
  }

  operator char() const { return _char; }
  char get_char() const { return _char; }
  bool operator==(const nvn_dir& o) const { return _char == o._char; }
  // Spares callers the ambiguity between the two conversions when comparing with a plain code.
  bool operator==(int code) const { return _char == code; }

  // Anything that is not one of the four directions gives down.
  nvn_dir opposite() const;
  // Turns round in place; codes other than the four directions stay.
  nvn_dir& operator!();
  char relation(nvn_dir other) const;
  bool operator%(char c) const;
  bool operator%(nvn_dir other) const { return *this % other._char; }
};
