#pragma once
#include <SDL.h>

#include <vector>

#include "norvane/core/geometry.h"
#include "norvane/core/nvn_dir.h"

class map;

using float4 = __TEMPLATE_O4<float>;

enum color_effect { CE_NONE = 0, CE_LINEAR = 1, CE_PULSING = 2, CE_REFLECTED = 3 };
enum distortion_effect { DE_NONE = 0, DE_HORIZONTAL = 1, DE_HORIZONTAL_INTERLACED = 2, DE_VERTICAL = 3 };

// How a background preset makes one of its layers.
struct bg_layer_setup {
  const char* filepath;  // below the content folder; null for no layer
  int levels;            // colour levels drawn
  int colors;            // initial colours the cycling runs through
  color_effect clr_fx;
  float clr_dur, clr_freq;
  distortion_effect distr_fx;
  float distr_dur, distr_ampl, distr_freq;
};

// One layer of a battle background: a map picture whose red gives each pixel a colour level, every
// level painted with a cycling colour, the rows shifted along sine waves. The picture is kept as one
// level byte a pixel; the rows are composed straight onto the target with the arithmetic of SDL's
// modulated, alpha-blended strip blits through a transparent picture, so the result is the same
// pixel for pixel without a surface or a blit per level and row.
class match_bg_layer {
 public:
  static constexpr int max_levels = 16;
  static constexpr int rows = 144;
  static constexpr unsigned char no_level = 255;

  // The level of every picture pixel (no_level where none is drawn), _level_w x _level_h.
  std::vector<unsigned char> _levels;
  int _level_w = 0, _level_h = 0;
  color_effect _clr_fx = CE_NONE;
  distortion_effect _distr_fx = DE_NONE;
  float4 _ini_clr[max_levels];
  float4 _cur_clr[max_levels];
  float _out_clr[4 * max_levels] = {};  // the colours a frame is drawn with, four floats a level
  float _alpha = 1;
  int _color_size = 0;
  int _mask_count = 0;
  int _clr_timer = 200;
  int _clr_update_interval = 1;  // frames a colour step; 0: the cycle holds still
  float _clr_power = 1;
  float _clr_cycle_progress = 0;
  float _clr_cycle_increment = 0;
  int _distr_timer = 0;
  float _distr_dur = 0, _distr_ampl = 0, _distr_freq = 0;
  float _distr_x[rows] = {};
  float _distr_y[rows] = {};
  nvn_dir _panning;              // the whole layer drifting, none unless a caller sets it
  float _panning_speed = 0.1f;   // pixels a frame
  float _distr_ofs_x = 0, _distr_ofs_y = 0;
  bool _blend = true;
  float _tint[4] = {1, 1, 1, 1};
  float _color[4] = {};

  // Reads setup.filepath from the content folder; a map that cannot be read prints its line and
  // leaves a layer that draws nothing. The colours are copied.
  match_bg_layer(const bg_layer_setup& setup, const float4* colors);
  // The same over a map already read.
  match_bg_layer(map* m, const bg_layer_setup& setup, const float4* colors);

  void update(int tick);
  // Composes the layer onto a 160 x 144 surface of the picture format with the view origin (x, y)
  // in the map picture. The tint handed in is not applied: the layer's own is.
  void compose_and_draw(SDL_Surface* dst_surface, float4 tint, int x, int y);
  // Fills _out_clr from the current colours, the tint, the overlay colour and the alpha factor.
  void output_colors();

  void set_color_duration(float loop_duration, float color_frequency);
  void set_color_power(float power) { _clr_power = power; }
  void update_ini_coloring(const float4* colors, int n);
  void function_linear_colors();
  void function_pulsating_colors();
  void function_reflecting_colors();
  float4 get_linear_color(float value) const;

  void tint(const float* rgba);
  void color(const float* rgba);
  void alpha(float a) { _alpha = a; }
  void offset(float timer);

 private:
  void setup_fields(const bg_layer_setup& setup, const float4* colors);
  void load_levels(map* m);
  void run_color_function();
  void update_distortion();
  void pan(int tick);
};
