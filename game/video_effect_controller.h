#pragma once
#include <vector>

struct video_effect;

// The running video effects. The controller owns each effect it is given and releases it, with
// what it holds, when emptied.
struct video_effect_controller {
  std::vector<video_effect*> _effects;

  video_effect_controller() = default;
  ~video_effect_controller() { clear(); }
  video_effect_controller(const video_effect_controller&) = delete;
  video_effect_controller& operator=(const video_effect_controller&) = delete;

  void add(video_effect* e);
  void clear();
  bool empty() const { return _effects.empty(); }
  void update(int frames);
  void color_swap(int level);
  void draw(int x, int y, int z) const;
};

// Releases an effect made on the heap with what it holds.
void delete_video_effect(void* effect);
