#pragma once
#include <initializer_list>

#include "game/draw/video_effect.h"
#include "norvane/core/geometry.h"

struct icon;

// The pieces the move animations share: steps of an effect's script, the picture shakes, the
// portraits' nudges and the sparks of a blow.
struct move_kit {
  // The portrait's top-left; false when there is no portrait, from which a script places nothing.
  static bool place_of(const icon* ico, int& x, int& y);

  static void src(video_effect* e, __nvn_rect<int> r);
  static void dst(video_effect* e, __nvn_rect<int> r);
  static void sleep(video_effect* e, int frames);
  static void load(video_effect* e, const char* path);

  // The whole picture moved right by o pixels (0 puts it back), until the next frame replaces it.
  static void shake_frame(int o);
  // A shake frame per offset, each followed by a wait of gap frames; with open_end the last is not.
  static void shake(std::initializer_list<int> offsets, int gap, bool open_end);
  // The slot's portrait drawn at (x, y) until its reset; an empty slot ignores it.
  static void nudge(int slot, int x, int y);
  static void punch_sound();

  // "effects/hit3.bmp" in the colours, invisible for n frames, then at (x, y) for m frames.
  static video_effect* spark_after(const unsigned short* colors, int x, int y, int n, int m);
  // The same, shown at once.
  static video_effect* spark_for(const unsigned short* colors, int x, int y, int m);
  // A glint of "effects/gleam.bmp" that grows round (gx + 16, gy + 16) and shrinks: nine pictures, 72 frames.
  static void gleam(video_effect* e, int gx, int gy);
};
