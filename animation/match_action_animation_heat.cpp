#include "animation/match_action_animation_heat.h"

#include "animation/scene_kit.h"
#include "game/draw/video_effect.h"

namespace {

// The fire image's flames, small to large.
const __nvn_rect<int> small_0 = {0, 0, 8, 8}, small_8 = {0, 8, 8, 8};
const __nvn_rect<int> flame_8 = {8, 0, 16, 16}, flame_24 = {24, 0, 16, 16}, flame_40 = {40, 0, 16, 16};

int flicker(video_effect* e, __nvn_rect<int> a, __nvn_rect<int> b, int x, int y, int rate, int rounds) {
  for (int i = 0; i < rounds; ++i)
    for (const __nvn_rect<int>& src : {a, b}) {
      e->push_back(vfx_event(VEE_SRC_RECT, src));
      add_step(e, {x, y, src._w, src._h}, rate);
    }
  return rounds;
}

}  // namespace

int animate_small_fire(video_effect* e, int x, int y, int rate, int rounds) {
  return flicker(e, small_0, small_8, x, y, rate, rounds);
}
int animate_medium_fire(video_effect* e, int x, int y, int rate, int rounds) {
  return flicker(e, flame_8, flame_24, x, y, rate, rounds);
}
int animate_large_fire(video_effect* e, int x, int y, int rate, int rounds) {
  return flicker(e, flame_24, flame_40, x, y, rate, rounds);
}
