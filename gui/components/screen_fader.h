#pragma once

// Darkens the whole picture in steps to black and brightens it back, for the changes between
// screens, levels and matches. While it runs nobody is handed input. A fade can end by handing
// over to a 60-frame loading screen.
struct _screen_fader_ {
  static constexpr int dark = 60;
  static constexpr int step = 4;
  // Mask bits: 2 hands over to the loading screen when the fade ends; 4 and 8 become that loading
  // screen's hold and fade-in bits.
  static constexpr char loading_screen_bit = 2;
  static constexpr int loading_screen_frames = 60;

  char _mask = 0;
  bool _running = false;
  int _velocity = 0;  // +step fading out, -step fading in
  int _v = 0;         // darkness, 0 normal to 60 dark

  void begin_fade_out(char mask);
  void begin_fade_in(char mask);
  void clear();
  void update(int frames);
  // The world's and the match's colour swaps, the dialogue colours and the location palette for a
  // darkness.
  static void set_darken(int v);
};

// Created at start-up and kept for the run; null before.
extern _screen_fader_* screen_fader;

void set_fade_in(char mask);
void set_fade_out(char mask);
void clear_fader();
// Whether a fade runs: nobody is handed input meanwhile.
bool fader_running();
// Whether text takes the dialogue colours: while any darkness is applied.
bool fader_darkens_text();
