#pragma once
#include "game/event.h"

// The post-processing of the finished picture. It keeps the effect and the animation records that
// events hand it; applying them to the picture comes with the effects themselves.
struct post_fx_controller {
  attachment _effect;
  attachment _animation;

  post_fx_controller() = default;
  ~post_fx_controller() { clear(); }
  post_fx_controller(const post_fx_controller&) = delete;
  post_fx_controller& operator=(const post_fx_controller&) = delete;

  void set(attachment effect) { replace(_effect, effect); }
  void seq(attachment animation) { replace(_animation, animation); }
  void clear();
  void update() {}

 private:
  static void replace(attachment& slot, attachment a);
};
