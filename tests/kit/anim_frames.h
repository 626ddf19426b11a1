#pragma once
// Battle animations played through the event player on the match layouts: every frame's report, and
// where and when a picture shows.
#include <SDL.h>

#include <string>
#include <vector>

#include "game/draw/icon.h"
#include "tests/kit/anim_kit.h"

namespace anim_frames {

using anim_kit::frame_report;

inline constexpr int opening = 60;  // the wait of get_icon
inline constexpr SDL_Rect whole{0, 0, 160, 144};

inline bool identity(const anim_kit::frame_copy& f) {
  return f.size() == 1 && SDL_RectEquals(&f[0].src, &whole) && SDL_RectEquals(&f[0].dst, &whole);
}
// Nothing moved: no frame in force, or one whose pairs each copy a rectangle onto itself.
inline bool unshifted(const anim_kit::frame_copy& f) {
  for (const anim_kit::pair_copy& p : f)
    if (!SDL_RectEquals(&p.src, &p.dst)) return false;
  return true;
}

// The effect of the image running in the frame, shown or not, or null.
inline const anim_kit::effect_state* running(const frame_report& f, const std::string& image) {
  for (const anim_kit::effect_state& e : f.effects)
    if (e.image == image) return &e;
  return nullptr;
}
// The effect of the image on show in the frame (with a size), or null.
inline const anim_kit::effect_state* shown(const frame_report& f, const std::string& image) {
  for (const anim_kit::effect_state& e : f.effects)
    if (e.image == image && e.dst._w > 0 && e.dst._h > 0) return &e;
  return nullptr;
}
// The frames in which a picture of the image is on show.
inline std::vector<int> frames_showing(const std::vector<frame_report>& frames, const std::string& image) {
  std::vector<int> found;
  for (const frame_report& f : frames)
    if (shown(f, image)) found.push_back(f.frame);
  return found;
}
// The frames in which any effect runs.
inline std::vector<int> frames_running(const std::vector<frame_report>& frames) {
  std::vector<int> found;
  for (const frame_report& f : frames)
    if (!f.effects.empty()) found.push_back(f.frame);
  return found;
}
// The frames in which an effect of the image runs, shown or not.
inline std::vector<int> frames_running(const std::vector<frame_report>& frames, const std::string& image) {
  std::vector<int> found;
  for (const frame_report& f : frames)
    if (running(f, image)) found.push_back(f.frame);
  return found;
}
// The recorded effects of the image.
inline int count_of(const std::vector<anim_kit::queued>& script, const std::string& image) {
  int n = 0;
  for (const anim_kit::effect_copy& e : anim_kit::effects_of(script)) n += e.image == image;
  return n;
}
inline const anim_kit::slot_state* slot(const frame_report& f, int i) {
  for (const anim_kit::slot_state& s : f.slots)
    if (s.slot == i) return &s;
  return nullptr;
}
// The frame in which a sound first starts; -1 when none does.
inline int sound_frame(const std::vector<frame_report>& frames, anim_kit::sound s) {
  for (const frame_report& f : frames)
    for (const anim_kit::sound& started : f.sounds)
      if (started == s) return f.frame;
  return -1;
}

class scene : public anim_kit::scene {
 protected:
  // Every frame's report until the queue and the effects are done.
  std::vector<frame_report> played(int limit = 2000) {
    anim_kit::timeline t(core);
    std::vector<frame_report> frames;
    while (t.frame < limit && (t.frame < 0 || t.busy())) frames.push_back(t.step());
    return frames;
  }
  // The top-left of the portrait in the slot.
  __nvn_rect<int> place(int slot) const { return core._icon_controller.at(slot)->_sprite->_dst_rect; }
  void fresh(int opponents) {
    events.clear();
    core._effect_controller.clear();
    core._icon_controller.clear();
    core._post_fx = post_fx_controller();
    core._sleep = 0;
    zav_doll_is_live = false;
    anim_pictures::place_opponents(opponents);
  }
};

}  // namespace anim_frames
