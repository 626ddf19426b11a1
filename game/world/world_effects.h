#pragma once
#include <vector>

#include "game/draw/sprite.h"
#include "game/draw/video_effect.h"
#include "norvane/core/nvn_dir.h"

// An effect made at a map position, with its own copy of the effect.
struct grass_burst {
  int _x = 0, _y = 0;
  video_effect _effect;

  grass_burst(int x, int y, const video_effect& effect) : _x(x), _y(y), _effect(effect) {}
};

// The world's small scripted effects, drawn in map pixels around the entity pass: dust behind the
// entities, bubbles and particles in front. Each effect is released when its script runs out.
struct world_effects {
  std::vector<grass_burst> _grass;  // bubbles, in front
  std::vector<grass_burst> _back;   // dust, behind
  std::vector<video_effect> _other;  // particles, in front after the bubbles

  world_effects() = default;
  world_effects(const world_effects&) = delete;
  world_effects& operator=(const world_effects&) = delete;
  ~world_effects();

  // Four bubbles over the 16 x 16 cell at (x, y), drifting against dir.
  void add_bubbled(int x, int y, nvn_dir dir);
  void add_bubbleds(int x, int y, nvn_dir dir);
  void add_dust_push(int x, int y, nvn_dir dir, const unsigned short* colors);
  // Grass bursts are not drawn.
  void add_grass_burst(int, int, const unsigned short*) {}
  // Ten particles flying out from (x + 4, y).
  void pop_effect(int x, int y, float delay, unsigned short colour);
  void particles(int x, int y, int vx, int vy, int delay, unsigned short colour);

  void update(int frames);
  void draw_back(int x, int y) const;
  void draw_front(int x, int y) const;
  // Drops the bubbles.
  void clear();
};

// The shadow drawn under a lifted entity at (x, y): the view offset plus the entity's position.
struct blob_shadow {
  sprite _shadow;
  void draw(int x, int y);
};

// The wider shadow under a car.
struct blob_shadow_large {
  sprite _shadow;
  void draw(int x, int y);
};

// Level-up builders. The caller owns each effect (free_me).
void level_upper(int x, int y);
video_effect level_up_spinner(int x, int y);
std::vector<video_effect> level_up_explosion(int x, int y);
video_effect particle(float vx, float vy, int delay, int x, int y);
