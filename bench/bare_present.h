#pragma once
#include <benchmark/benchmark.h>

#include "tests/kit/pixel_kit.h"
#include "platform/video.h"

// A bare SDL_BlitScaled of the shown picture into the window at the benchmark's pixel size: what
// a frame's present costs without the video layer, the reference other frame costs are held to.
inline void bare_blit_scaled(benchmark::State& state) {
  pixel_kit::video_session session(int(state.range(0)));
  if (!session.ok) return state.SkipWithError("no video");
  SDL_Surface* screen = SDL_GetWindowSurface(video::_window);
  for (auto _ : state) {
    SDL_Rect src{0, 0, 160, 144}, dst{0, 0, screen->w, screen->h};
    SDL_BlitScaled(video::_post_fx_surface, &src, screen, &dst);
  }
}
