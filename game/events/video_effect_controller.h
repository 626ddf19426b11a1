#pragma once
#include <vector>

struct video_effect;

// The running video effects, in the order added. The controller owns each effect it is given and
// releases it, with what it holds, when the effect has run out or the controller is emptied.
struct video_effect_controller {
  std::vector<video_effect*> _video_effects;

  video_effect_controller() = default;
  ~video_effect_controller() { clear(); }
  video_effect_controller(const video_effect_controller&) = delete;
  video_effect_controller& operator=(const video_effect_controller&) = delete;

  // Takes e over and runs its first step at once.
  void add(video_effect* e);
  // delta_frames steps of every effect; one whose steps and sleep have run out goes instead.
  void update(int delta_frames);
  void remove_at(int pos);
  void clear();
  void draw(int x, int y, int z_depth) const;
  void color_swap_all(char s) const;
  bool empty() const { return _video_effects.empty(); }
  // Whether an effect still has steps or a sleep left. One that has run out is no longer waited
  // for, though it stays listed (and drawn) until the next update removes it.
  bool running() const;
};

// Releases an effect made on the heap with what it holds.
void delete_video_effect(void* effect);
