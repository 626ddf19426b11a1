#pragma once
#include "game/draw/sprite.h"

// One plain colour over the whole picture for a number of frames while something changes behind
// it. While it shows, the frame loop draws nothing else, hands input to nobody and leaves the fader
// alone. When the time is up it releases itself, or on request holds until the code that asked for
// the hold releases it; the release can start queued music and a fade-in.
struct _loading_screen_ {
  static constexpr char hold_bit = 2;
  static constexpr char fade_in_bit = 4;

  int _timer = 0;  // frames left; 0 stops the count
  char _mask = 0;
  int _load_midi = -1;  // music to play on release; -1 none
  sprite _sprite;
  bool _running = false;

  // The fill is the top-left pixel of "pixels.bmp", stretched over the picture.
  _loading_screen_();

  // Overwrites any earlier timer and mask; a queued music id stays.
  void set_timer(int time, char mask);
  void load_music(int id) { _load_midi = id; }
  void set_color(char chart, short color);
  void update(int frames);
  bool holding() const { return _timer <= 0 && (_mask & hold_bit); }
  void unhold();
  void release();
  void draw();
};

// Created at start-up and kept for the run; null before.
extern _loading_screen_* loading_screen;

// The loading screen for the frames with the mask, and music to play on release unless it is -1.
void set_loading_screen(int frames, char mask, int music);

// Closes the open screen behind 14 frames of the loading screen, whose release fades the world in.
void leave_to_world();
