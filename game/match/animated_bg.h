#pragma once
#include <SDL.h>

#include <memory>

#include "game/match/match_bg_layer.h"

// A list of up to eight colour ids of the first palette and the colours they give, which a fade
// moves towards the start of their block of 121 ids.
struct battle_colors {
  static constexpr int capacity = 8;

  int _base_colors[capacity] = {};
  int _color_indices[capacity] = {};
  int _size = 0;
  float _alpha = 255;
  float4 _floating_colors[capacity];

  battle_colors() = default;
  // Ids past the capacity are dropped.
  battle_colors(const int* colors, int size);

  void update_colors();
  void fade(int k);
  void set_alpha(float alpha);
  const float4* get() const { return _floating_colors; }
  int count() const { return _size; }
};

// One colour of a preset's list: a palette id, or with rgb set the id nearest that 0xRRGGBB colour.
struct preset_color {
  int value = 0;
  bool rgb = false;
};

struct preset_list {
  int size = 0;
  preset_color colors[5] = {};
  float alpha = 0;       // when not 0, the list's alpha after it is made
  bool written = false;  // the alpha written without recomputing: it applies from the next fade
};

struct preset_layer {
  bg_layer_setup setup = {};
  // Colours of the layer's own, from palette entries, instead of its list's.
  int own_size = 0;
  int own[4] = {};
  float own_alpha = 0;  // when not 0, every own colour's alpha
  // Set after the layer is made.
  float offset = 0;
  float alpha = 1;
  bool blend = true;
};

struct bg_preset {
  const char* name;
  preset_list lists[2];
  preset_layer layers[2];
};

// The match's animated background: a flat colour under one or two colour-cycling, wave-distorted
// layers, made from the preset of its id (ids outside 2..24 give mt_lion).
struct animated_bg {
  int _id = 0;
  const bg_preset* _preset = nullptr;
  bool _running = false;
  std::unique_ptr<match_bg_layer> _layer_array[2];
  float4 _tint{1, 1, 1, 1};
  battle_colors _colors[2];
  float _background_color[4] = {0, 0, 0, 0};

  explicit animated_bg(int id);

  // Advances each layer by one frame, whatever the frames given.
  void update(int time_elapsed);
  // Fills the picture with the background colour and composes the layers over it, the view origin
  // moved by the offset.
  void draw(int ofst_x, int ofst_y) const;
  void draw_onto(SDL_Surface* target, int ofst_x, int ofst_y) const;
  // Match event 3#2: stopped and emptied.
  void stop();
  // The layers go; the colour becomes opaque black; the colour lists stay.
  void clear();
  // Match events 3#3 and 3#6: the layers' tint and overlay colour.
  void set_tint(const float* rgba);
  void set_color(const float* rgba);
  // Fades each colour list by k and hands its colours to its layer; 0 restores the preset's.
  void color_swapper(int k);
};

// The preset of a background id.
const bg_preset& background_preset(int id);
