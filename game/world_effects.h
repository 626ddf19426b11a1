#pragma once

// The world's small effects (bubbles, dust, grass bursts) and the two shadows drawn under lifted
// entities and riders. They come with their own steps; until then they draw and change nothing.
struct world_effects {
  void update(int) {}
  void draw_back(int, int) const {}
  void draw_front(int, int) const {}
  void add_grass_burst(int, int, const unsigned short*) {}
};

struct blob_shadow {
  void draw(int, int) const {}
};

struct blob_shadow_large {
  void draw(int, int) const {}
};
