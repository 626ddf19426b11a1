#pragma once
#include <SDL.h>

#include <vector>

// One frame of post-processing: pairs of rectangles, each copying a source rectangle of the
// finished picture onto a destination rectangle of the shown one. The pairs are held by value, so
// copies of a record never share them.
struct post_processing_effect {
  // Rectangle values are held within this magnitude: far beyond the picture, short of overflow
  // when a pair is adjusted.
  static constexpr int coordinate_limit = 1 << 24;

  std::vector<SDL_Rect> _src;
  std::vector<SDL_Rect> _dst;

  post_processing_effect() = default;
  post_processing_effect(SDL_Rect src, SDL_Rect dst, bool invert);
  // invert is taken and not used: no pass inverts a pair.
  void add(SDL_Rect src, SDL_Rect dst);
  void add(SDL_Rect src, SDL_Rect dst, bool invert);
  int size() const { return static_cast<int>(_src.size()); }
};

// Frames played one a frame, from the first; with _loop set the last is followed by the first.
struct post_processing_animation {
  int _loop = 0;
  std::vector<post_processing_effect> _post_proc_effects;

  void add(const post_processing_effect& p) { _post_proc_effects.push_back(p); }
  void clear() { _post_proc_effects.clear(); }
  int size() const { return static_cast<int>(_post_proc_effects.size()); }
};

// Adjusts a pair in place for a source reaching past the picture's left or right edge.
void fix(SDL_Rect& src, SDL_Rect& dst);
// Every pixel of a 32-bit surface becomes its inverse colour; other depths are left alone.
void invert_surface_colors_using_bw_mask(SDL_Surface* surface);
