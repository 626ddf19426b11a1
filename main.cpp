#include <SDL.h>

// Opens the 160 x 144 picture in a window scaled by three and runs until the window is closed.
int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Log("ERROR\tSDL_Init: %s", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Glimmerkin Ver. 2411", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        160 * 3, 144 * 3, 0);
  if (!window) {
    SDL_Log("ERROR\tSDL_CreateWindow: %s", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  bool running = true;
  while (running) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) running = false;
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
    SDL_Delay(16);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
