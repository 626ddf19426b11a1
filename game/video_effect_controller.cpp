/*
 * Updates, draws and finally releases the effects it owns, in the order they were added.
 */
#include "game/video_effect_controller.h"

#include "game/video_effect.h"

void delete_video_effect(void* effect) {
  auto* e = static_cast<video_effect*>(effect);
  // What the effect holds must go first, while the object still exists.
  e->free_me();
  delete e;
}

void video_effect_controller::add(video_effect* e) {
  if (e) _effects.push_back(e);
}

void video_effect_controller::clear() {
  for (video_effect* e : _effects) delete_video_effect(e);
  _effects.clear();
}

void video_effect_controller::update(int) {
  for (video_effect* e : _effects) e->update();
}

void video_effect_controller::draw(int x, int y, int z) const {
  // One call draws a single depth, so the caller makes a pass for each z.
  for (const video_effect* e : _effects)
    if (e->_z_depth == z) e->draw(x, y);
}

void video_effect_controller::color_swap(int level) {
  for (video_effect* e : _effects) e->_sprite.color_swap(level);
}
