#include "game/match/match_bg_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "game/world/map_reader.h"
#include "norvane/file_formats/surface_format.h"
#include "norvane/file_formats/texture_sheet.h"
#include "norvane/core/color.h"
#include "norvane/core/map.h"
#include "norvane/core/nvl_math.h"
#include "norvane/core/nvl_path.h"
#include "norvane/os/fault_log.h"
#include "norvane/os/storage.h"

namespace {

constexpr int strip_width = 160;
// A map picture's red names one of the sheet's levels only below this.
constexpr int sheet_levels = 20;

// A modulation byte: the value truncated to an integer and held within 0 to 255, so that the white
// tint (each channel times 255) saturates instead of wrapping round to a dark colour. NaN gives 0.
Uint8 modulation(float v) {
  if (!(v > 0.0f)) return 0;
  return v < 255.0f ? static_cast<Uint8>(static_cast<int>(v)) : 255;
}

// A row's shift in whole pixels: the floor, held far outside any picture so that sums cannot overflow.
int whole_pixels(float v) {
  const float f = std::floor(v);
  if (!(f > -1e6f)) return -1000000;
  return f < 1e6f ? static_cast<int>(f) : 1000000;
}

// One level as the strip blits leave it on a transparent picture and then blend it onto the target:
// the white stencil modulated by (r, g, b) and alpha a becomes (a, r·a/255, g·a/255, b·a/255) (kept
// whole at a = 255), and that pixel over a target pixel d gives s·a/256 + d·(255 − a)/256 per byte,
// the unused top byte taking 255 as its source, each term truncated; a = 255 copies, a = 0 leaves d.
struct level_paint {
  Uint32 pixel = 0;  // the copy at a = 255, else the source terms s·a/256
  Uint32 keep = 0;   // 255 − a
  bool skip = true;
  bool opaque = false;

  level_paint() = default;
  explicit level_paint(const float* rgba) {
    const Uint32 a = modulation(rgba[3]);
    if (a == 0) return;
    skip = false;
    opaque = a == 255;
    auto premultiplied = [a](float v) -> Uint32 {
      const Uint32 m = modulation(v);
      return a < 255 ? m * a / 255 : m;
    };
    const Uint32 source = (a << 24) | (premultiplied(rgba[0]) << 16) | (premultiplied(rgba[1]) << 8) | premultiplied(rgba[2]);
    if (opaque) {
      pixel = source;
      return;
    }
    keep = 255 - a;
    pixel = scaled(source | 0xFF000000, a);
  }

  // Every byte of p times f, over 256, truncated: two bytes at a time, as no product leaves its 16 bits.
  static Uint32 scaled(Uint32 p, Uint32 f) {
    return (((p & 0x00FF00FF) * f >> 8) & 0x00FF00FF) | (((p >> 8) & 0x00FF00FF) * f & 0xFF00FF00);
  }

  void apply(Uint32& d) const {
    if (opaque)
      d = pixel;
    else
      d = pixel + scaled(d, keep);
  }
};

}  // namespace

match_bg_layer::match_bg_layer(const bg_layer_setup& setup, const float4* colors) {
  setup_fields(setup, colors);
  char joined[nvl::path::capacity], file[nvl::path::capacity];
  file[0] = 0;
  if (nvl::path::copy(joined, system_storage::make_system_path(system_storage::get_content_directory(),
                                                               setup.filepath ? setup.filepath : "")) >= 0)
    nvl::path::encrypt_path(file, joined);
  auto m = std::make_unique<map>();
  if (!file[0] || open_xor_map(m.get(), file) != 0) {
    std::printf("ERROR\terror update_intermission stuff.\n");
    log_app_event(DEBUG, RESOURCE_MANAGER, 0, 0, "Battle background %s cannot be read\n",
                  setup.filepath ? setup.filepath : "");
    return;
  }
  load_levels(m.get());
}

match_bg_layer::match_bg_layer(map* m, const bg_layer_setup& setup, const float4* colors) {
  setup_fields(setup, colors);
  load_levels(m);
}

void match_bg_layer::setup_fields(const bg_layer_setup& setup, const float4* colors) {
  _clr_fx = setup.clr_fx;
  _distr_fx = setup.distr_fx;
  _distr_dur = setup.distr_dur;
  _distr_ampl = setup.distr_ampl;
  _distr_freq = setup.distr_freq;
  _color_size = std::clamp(setup.colors, 0, max_levels);
  _mask_count = std::clamp(setup.levels, 0, max_levels);
  for (int i = 0; i < _mask_count; ++i) _ini_clr[i] = _cur_clr[i] = colors && i < _color_size ? colors[i] : float4();
  set_color_duration(setup.clr_dur, setup.clr_freq);
}

// Reds from _mask_count up, every red the sheet has no stencil for, and places no tile covers are
// drawn by no level.
void match_bg_layer::load_levels(map* m) {
  const int drawn = std::min(_mask_count, sheet_levels);
  const int w = 8 * m->_w;
  // Sized at the first tile, once the walk has found the map fits a sheet.
  const size_t size = static_cast<size_t>(w) * 8 * m->_h;
  std::vector<unsigned char> levels;
  auto take = [&](const SDL_Surface* tile, int left, int top) {
    if (levels.empty()) levels.assign(size, no_level);
    for (int y = 0; y < tile->h; ++y) {
      const Uint32* row = nvl::surface::row(tile, y);
      unsigned char* out = levels.data() + static_cast<size_t>(top + y) * w + left;
      for (int x = 0; x < tile->w; ++x) {
        const int red = nvl::surface::red(row[x]);
        out[x] = red < drawn ? static_cast<unsigned char>(red) : no_level;
      }
    }
  };
  if (!walk_sheet_tiles(m, take)) return;
  levels.resize(size, no_level);
  _levels = std::move(levels);
  _level_w = w;
  _level_h = 8 * m->_h;
}

// A frequency that is no finite number above 0 has no step to take, and a step due after more frames
// than the timer counts never comes: in both the cycle holds still (an interval of 0) rather than
// stepping by an infinite or undefined amount every frame.
void match_bg_layer::set_color_duration(float loop_duration, float color_frequency) {
  const float frames = std::ceil(2 * loop_duration / color_frequency);
  const bool steps = std::isfinite(color_frequency) && color_frequency > 0 && frames < 1e9f;
  // A step of no frames would never let the timer fall back below the interval.
  _clr_update_interval = !steps ? 0 : frames >= 1 ? static_cast<int>(frames) : 1;
  _clr_cycle_increment = steps ? 2 / color_frequency : 0;
}

void match_bg_layer::update_ini_coloring(const float4* colors, int n) {
  n = std::clamp(n, 0, max_levels);
  std::copy(colors, colors + n, _ini_clr);
  if (_clr_fx == CE_NONE)
    std::copy(colors, colors + n, _cur_clr);
  else
    run_color_function();
}

void match_bg_layer::tint(const float* rgba) { std::copy(rgba, rgba + 4, _tint); }

void match_bg_layer::color(const float* rgba) { std::copy(rgba, rgba + 4, _color); }

void match_bg_layer::offset(float timer) {
  _distr_timer = timer > -2147483520.0f && timer < 2147483520.0f ? static_cast<int>(timer) : 0;
}

void match_bg_layer::update(int tick) {
  _distr_timer += tick;
  if (_clr_fx != CE_NONE && _clr_update_interval > 0) {
    _clr_timer += tick;
    while (_clr_timer > _clr_update_interval) {
      _clr_timer -= _clr_update_interval;
      // A step may be longer than a round (a frequency below 1): the position comes round whole, so
      // it never grows and the colour functions' walks back into the round stay short.
      _clr_cycle_progress = std::fmod(_clr_cycle_progress + _clr_cycle_increment, 2.0f);
      if (_clr_cycle_progress < 0) _clr_cycle_progress += 2;
      run_color_function();
    }
  }
  pan(tick);
  update_distortion();
}

void match_bg_layer::pan(int tick) {
  const float step = static_cast<float>(tick) * _panning_speed;
  switch (_panning.get_char()) {
    case nvn_dir::UP: _distr_ofs_y -= step; break;
    case nvn_dir::DOWN: _distr_ofs_y += step; break;
    case nvn_dir::LEFT: _distr_ofs_x -= step; break;
    case nvn_dir::RIGHT: _distr_ofs_x += step; break;
    default: break;
  }
}

void match_bg_layer::run_color_function() {
  switch (_clr_fx) {
    case CE_LINEAR: function_linear_colors(); break;
    case CE_PULSING: function_pulsating_colors(); break;
    case CE_REFLECTED: function_reflecting_colors(); break;
    case CE_NONE: break;
  }
}

void match_bg_layer::update_distortion() {
  const float t = static_cast<float>(_distr_timer);
  const float along = _distr_freq * 0.06846945f;
  for (int r = 0; r < rows; ++r) {
    switch (_distr_fx) {
      case DE_HORIZONTAL:
      case DE_HORIZONTAL_INTERLACED: {
        const float angle = t * (_distr_dur * 0.00628f) + static_cast<float>(r) * along;
        const float v = static_cast<float>(_distr_ampl * std::sin(static_cast<double>(angle)));
        _distr_x[r] = _distr_fx == DE_HORIZONTAL_INTERLACED && (r & 1) ? -v : v;
        break;
      }
      case DE_VERTICAL: {
        const float angle = -t * (_distr_dur * 0.052333336f) + static_cast<float>(r) * along;
        _distr_y[r] = static_cast<float>(_distr_ampl * std::sin(static_cast<double>(angle)));
        break;
      }
      case DE_NONE: return;
    }
  }
}

float4 match_bg_layer::get_linear_color(float value) const {
  const float s = static_cast<float>(_color_size) * value;
  int a = static_cast<int>(s), b = a + 1;
  if (b >= _color_size) b = 0;
  if (a >= _color_size) a = 0;
  if (a < 0) a = _color_size - 1;
  if (b < 0) b = _color_size - 1;
  float w = s;
  while (w > 1) w -= 1;
  // Without colours both fall to entry 0, which stays transparent black.
  return nvl::color::mix(_ini_clr[std::max(b, 0)], _ini_clr[std::max(a, 0)], w);
}

void match_bg_layer::function_linear_colors() {
  for (int i = 0; i < _mask_count; ++i) {
    float v = _clr_cycle_progress + static_cast<float>(i) / static_cast<float>(_mask_count);
    while (v > 1) v -= 1;
    if (_blend)
      _cur_clr[i] = get_linear_color(v);
    else
      _cur_clr[i] = v > 0.5f ? _ini_clr[0] : _ini_clr[1];
  }
}

void match_bg_layer::function_pulsating_colors() {
  for (int i = 0; i < _mask_count; ++i) {
    float v = static_cast<float>(i) / static_cast<float>(_mask_count) + _clr_cycle_progress;
    if (_blend) {
      _cur_clr[i] = nvl::color::mix(_ini_clr[1], _ini_clr[0], nvl::math::linear_sine(v));
      continue;
    }
    while (v > 1) v -= 1;
    _cur_clr[i] = v > 0.5f ? _ini_clr[0] : _ini_clr[1];
  }
}

void match_bg_layer::function_reflecting_colors() {
  for (int i = 0; i < _mask_count; ++i) {
    const float v = static_cast<float>(i) * (2.0f / static_cast<float>(_mask_count)) + _clr_cycle_progress;
    const double weight = std::pow(static_cast<double>(nvl::math::linear_sine(v)), static_cast<double>(_clr_power));
    _cur_clr[i] = nvl::color::mix(_ini_clr[1], _ini_clr[0], static_cast<float>(weight));
  }
}

void match_bg_layer::output_colors() {
  for (int i = 0; i < _mask_count; ++i) {
    const float4& c = _cur_clr[i];
    float* out = _out_clr + 4 * i;
    out[0] = _tint[3] * _tint[0] * c._x;
    out[1] = _tint[3] * _tint[1] * c._y;
    out[2] = _tint[3] * _tint[2] * c._z;
    out[3] = _alpha * c._w;
    const float k = _color[3];
    if (k == 0) continue;
    for (int j = 0; j < 3; ++j) out[j] = k * _color[j] + (1 - k) * out[j];
    out[3] = k * k + (1 - k) * out[3];
  }
}

void match_bg_layer::compose_and_draw(SDL_Surface* dst_surface, float4, int x, int y) {
  if (_levels.empty() || dst_surface->w < strip_width || dst_surface->h < rows) return;
  output_colors();
  level_paint paint[max_levels];
  bool visible = false;
  for (int i = 0; i < _mask_count; ++i) {
    paint[i] = level_paint(_out_clr + 4 * i);
    visible |= !paint[i].skip;
  }
  if (!visible) return;
  // The panning offsets count whole pixels towards zero; the rows' own shifts count down to the floor.
  const int pan_x = whole_pixels(std::trunc(-_distr_ofs_x)), pan_y = whole_pixels(std::trunc(-_distr_ofs_y));
  for (int r = 0; r < rows; ++r) {
    const int dx = whole_pixels(_distr_x[r] + static_cast<float>(x)) + pan_x;
    const int sy = r + whole_pixels(_distr_y[r] + static_cast<float>(y)) + pan_y;
    if (sy < 0 || sy >= _level_h) continue;
    const unsigned char* src = _levels.data() + static_cast<size_t>(sy) * _level_w;
    Uint32* out = nvl::surface::row(dst_surface, r);
    const int first = std::max(0, -dx), end = std::min(strip_width, _level_w - dx);
    for (int px = first; px < end; ++px) {
      const unsigned char level = src[dx + px];
      if (level != no_level && !paint[level].skip) paint[level].apply(out[px]);
    }
  }
}
