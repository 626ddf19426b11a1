#pragma once
#include "game/draw/post_processing.h"
#include "norvane/core/geometry.h"

// Copies rectangles of the finished picture onto the shown picture, to shake, split or shift the
// whole screen. Some frame always applies: from the start the identity pair, later the last one
// set, or the frames of an animation one a frame.
struct post_fx_controller {
  post_processing_effect _split;      // applied on every frame
  post_processing_animation _anim;    // the frames being played
  int _pos = 0;                       // the next frame of _anim

  post_fx_controller() { reset_rects(); }

  // The identity pair: the picture shown as it is.
  void reset_rects();
  // invert and dur are taken and not used.
  void overrides(__nvn_rect<int> src_rect, __nvn_rect<int> dst_rect, bool invert, int dur);
  // Both replace what plays and apply their first frame at once.
  void set(const post_processing_effect* e);
  // Takes a's frames over.
  void seq(post_processing_animation* a);
  // Advances the animation, then copies the pairs from the finished picture onto the shown one.
  void update();

 private:
  void advance();
  void apply() const;
};
