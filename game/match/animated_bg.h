#pragma once

// The match's background. It stands in until the backgrounds are built: it keeps its id and the
// state the match events give it and draws nothing, so the scene stands on black.
struct animated_bg {
  int _id = 0;
  bool _running = false;
  float _tint[4] = {1, 1, 1, 1};
  float _background_color[4] = {0, 0, 0, 0};

  explicit animated_bg(int id) : _id(id) {}

  void update(int) {}
  void draw(int, int) const {}
  // Match event 3#2: stopped and emptied.
  void stop();
  void clear();
  void set_tint(const float* rgba);
  void set_background_color(const float* rgba);

  // The fader's and the battle colour swap's darkening of the match's background by steps.
  static void color_swapper(int steps);
};
