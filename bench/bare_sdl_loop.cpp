// The reference for bench/measure_window.py: the least an SDL program does to show a 160 x 144
// picture scaled into a window of the same size as the client's. Usage:
//   bare_sdl_loop PIXEL_SIZE loop    presents every frame at 60 frames a second until closed
//   bare_sdl_loop PIXEL_SIZE first   opens the window, presents one frame and waits until closed
//                                    (the frame stays on screen for whoever looks for it)
// It takes the same window-surface path as the client (the plain framebuffer unless the
// environment chooses), so the two differ only in what the client does beyond this.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) {
    SDL_Log("usage: %s PIXEL_SIZE loop|first", argv[0]);
    return 2;
  }
  const int size = std::atoi(argv[1]);
  const bool first_only = std::strcmp(argv[2], "first") == 0;
  if (size < 1 || size > 6) return 2;
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare SDL loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 160 * size,
                                        144 * size, 0);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 160, 144, 32, SDL_PIXELFORMAT_RGB888);
  if (!window || !picture) return 1;
  SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 0, 0, 0));
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 next = SDL_GetPerformanceCounter();
  for (bool running = true; running;) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) running = false;
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) return 1;
    SDL_BlitScaled(picture, nullptr, screen, nullptr);
    SDL_UpdateWindowSurface(window);
    if (first_only) {
      // A bounded wait: a SIGTERM arriving just before a blocking wait would otherwise go unseen.
      while (!SDL_WaitEventTimeout(&event, 50) || event.type != SDL_QUIT) continue;
      break;
    }
    next += frequency / 60;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (next > now) SDL_Delay(Uint32((next - now) * 1000 / frequency));
    else next = now;
  }
  SDL_FreeSurface(picture);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
