#include <SDL.h>
#include <benchmark/benchmark.h>

#include "platform/input.h"

namespace {

SDL_Event key(Uint32 type, SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = scancode;
  return event;
}

// One busy frame: two keys change, the d-pad list is brought up to date, and the usual questions
// of a screen and the player controller are asked.
void BM_InputFrame(benchmark::State& state) {
  const SDL_Event presses[] = {key(SDL_KEYDOWN, SDL_SCANCODE_LEFT), key(SDL_KEYDOWN, SDL_SCANCODE_X)};
  const SDL_Event releases[] = {key(SDL_KEYUP, SDL_SCANCODE_LEFT), key(SDL_KEYUP, SDL_SCANCODE_X)};
  bool press = true;
  for (auto _ : state) {
    nvl::input::clear();
    for (const SDL_Event& event : press ? presses : releases)
      press ? nvl::input::keyboard_down_event(event) : nvl::input::keyboard_up_event(event);
    press = !press;
    nvl::input::update_dpad();
    benchmark::DoNotOptimize(nvl::input::any_action_button());
    benchmark::DoNotOptimize(nvl::input::get_dpad_down_dir());
    benchmark::DoNotOptimize(nvl::input::dpad_back());
    benchmark::DoNotOptimize(nvl::input::dpad_timer(1));
    benchmark::DoNotOptimize(nvl::input::game_key_down());
  }
}
BENCHMARK(BM_InputFrame);

}  // namespace
