#pragma once
#include <SDL.h>

#include "platform/input.h"

// A key going down or up, as the frame loop hands it to the input layer.
inline void fuzz_key(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = e.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  down ? nvl::input::keyboard_down_event(e) : nvl::input::keyboard_up_event(e);
}
