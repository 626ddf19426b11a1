#pragma once
#include <SDL.h>

#include "globals.h"
#include "resource_manager.h"
#include "video.h"

// The video layer on SDL's dummy driver at pixel size 1, with the font tables, made once for the
// fuzzing run; false when it cannot start.
inline bool fuzz_video_ready() {
  static bool ready = [] {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    cache._pixel_size = 1;
    video::init_video();
    resource_manager::init_fonts();
    return video::_color_surface != nullptr;
  }();
  return ready;
}
