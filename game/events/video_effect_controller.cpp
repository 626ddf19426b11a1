/*
 * Steps, draws and releases a list of owned effects. add runs an effect's first step, update runs
 * the later ones and drops an effect once it has nothing left, and every removal ends in
 * delete_video_effect. List order is kept on removal, so effects at one depth are drawn in the
 * order they were added.
 */
#include "game/events/video_effect_controller.h"

#include "game/draw/video_effect.h"

// effect must be a non-null video_effect made with new, as the cast checks nothing. free_me has to
// run before the delete.
void delete_video_effect(void* effect) {
  auto* e = static_cast<video_effect*>(effect);
  e->free_me();
  delete e;
}

namespace {

// An effect runs while it has steps left or a sleep to wait out.
bool runs(const video_effect* e) { return e->_events_size != 0 || e->_sleep_timer != 0; }

}  // namespace

void video_effect_controller::add(video_effect* e) {
  if (!e) return;
  _video_effects.push_back(e);
  e->update();
}

void video_effect_controller::update(int delta_frames) {
  for (int frame = 0; frame < delta_frames; ++frame) {
    // i moves on only past a running effect; after a removal the next effect has slid into the
    // same place.
    for (size_t i = 0; i < _video_effects.size();) {
      video_effect* e = _video_effects[i];
      if (runs(e)) {
        e->update();
        ++i;
        continue;
      }
      remove_at(static_cast<int>(i));
    }
    if (_video_effects.empty()) return;
  }
}

bool video_effect_controller::running() const {
  for (const video_effect* e : _video_effects)
    if (runs(e)) return true;
  return false;
}

void video_effect_controller::remove_at(int pos) {
  if (pos < 0 || pos >= static_cast<int>(_video_effects.size())) return;
  delete_video_effect(_video_effects[pos]);
  _video_effects.erase(_video_effects.begin() + pos);
}

void video_effect_controller::clear() {
  for (video_effect* e : _video_effects) delete_video_effect(e);
  _video_effects.clear();
}

void video_effect_controller::draw(int x, int y, int z_depth) const {
  for (const video_effect* e : _video_effects)
    if (e->_z_depth == z_depth) e->draw(x, y);
}

void video_effect_controller::color_swap_all(char s) const {
  for (video_effect* e : _video_effects) e->_sprite.color_swap(s);
}
