#pragma once
// Short names for the keys tests press, one definition for every test that drives the program.
#include <SDL.h>

namespace key_names {

inline constexpr SDL_Scancode X = SDL_SCANCODE_X, Z = SDL_SCANCODE_Z, ESC = SDL_SCANCODE_ESCAPE, UP = SDL_SCANCODE_UP,
                              DOWN = SDL_SCANCODE_DOWN, LEFT = SDL_SCANCODE_LEFT, RIGHT = SDL_SCANCODE_RIGHT,
                              BACKSPACE = SDL_SCANCODE_BACKSPACE, NO_KEY = SDL_SCANCODE_UNKNOWN;

}  // namespace key_names
