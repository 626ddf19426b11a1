#pragma once
#include <SDL.h>

// The grid direction the d-pad list holds (0 none, 1 up, 2 down, 3 left, 4 right).
struct nvn_dir {
  char _char = 0;
  nvn_dir() = default;
  nvn_dir(char c) : _char(c) {}
  explicit nvn_dir(SDL_Scancode key)
      : _char(key == SDL_SCANCODE_RIGHT  ? 4
              : key == SDL_SCANCODE_LEFT ? 3
              : key == SDL_SCANCODE_DOWN ? 2
              : key == SDL_SCANCODE_UP   ? 1
                                         : 0) {}
  operator char() const { return _char; }
  char get_char() const { return _char; }
};
