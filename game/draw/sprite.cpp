/*
 * Builds sprites around images borrowed from the video cache and passes their rectangles, chart
 * and colours to the chart-based draw. Each sprite keeps root colours beside the swapped ones used
 * for drawing, so a colour swap can be changed or undone without loss. The remaining functions
 * convert event floats, crop and mirror image layers, and fill a tint's colour array.
 */
#include "game/draw/sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/color_swap.h"
#include "norvane/file_formats/iif.h"
#include "norvane/file_formats/surface_format.h"
#include "norvane/core/palette.h"
#include "platform/video.h"

sprite::sprite(const char* path, char chart, unsigned short c0, unsigned short c1, unsigned short c2,
               unsigned short c3)
    : _iif(path && *path ? video::load_image(path) : nullptr),
      _chart(chart),
      _root_colors{c0, c1, c2, c3},
      _swapped_colors{c0, c1, c2, c3} {
  // Without an image both rectangles get zero size.
  const int w = _iif ? _iif->_w : 0, h = _iif ? _iif->_h : 0;
  _src_rect = {0, 0, w, h};
  _dst_rect = {0, 0, w, h};
}

void sprite::draw(SDL_Surface* target) {
  video::draw::chart_based_draw(_iif, _chart, _swapped_colors, &_src_rect, &_dst_rect, target);
}

void sprite::color_swap(int level) {
  // The level is remembered so that set_colors() can apply the same swap to new root colours.
  _swap_state = static_cast<char>(level);
  clrswp(level, _swapped_colors, _root_colors);
}

void sprite::set_colors(unsigned short c0, unsigned short c1, unsigned short c2, unsigned short c3) {
  _root_colors[0] = c0;
  _root_colors[1] = c1;
  _root_colors[2] = c2;
  _root_colors[3] = c3;
  color_swap(_swap_state);
}

void sprite::set_chart(int chart) { _chart = static_cast<char>(chart); }

sprite make_sprite(const char* path, char chart, unsigned short c0, unsigned short c1, unsigned short c2,
                   unsigned short c3, __nvn_rect<int> src, __nvn_rect<int> dst) {
  sprite s(path, chart, c0, c1, c2, c3);
  s._src_rect = src;
  s._dst_rect = dst;
  return s;
}

sprite make_sprite(const char* path, char chart, const unsigned short* colors, __nvn_rect<int> src,
                   __nvn_rect<int> dst) {
  return make_sprite(path, chart, colors[0], colors[1], colors[2], colors[3], src, dst);
}

sprite* new_sprite(const char* path, char chart, unsigned short c0, unsigned short c1, unsigned short c2,
                   unsigned short c3, __nvn_rect<int> src, __nvn_rect<int> dst) {
  return new sprite(make_sprite(path, chart, c0, c1, c2, c3, src, dst));
}

int float_to_int(float v) {
  if (std::isnan(v)) return 0;
  // As a float this limit rounds up to 2147483648, so the comparison catches every value too large
  // for the cast, whose result would be undefined. NaN is tested first because it fails both range
  // comparisons.
  if (v >= 2147483647.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(v);
}

void draw_sprite_special_1(const sprite* s, int x, int y, short chart, const unsigned short* colors,
                           SDL_Surface* target) {
  // Works on copies, so the offset does not build up in the sprite over repeated draws. The chart
  // and colours come from the arguments, not from the sprite.
  __nvn_rect<int> src = s->_src_rect, dst = s->_dst_rect;
  dst._x += x;
  dst._y += y;
  video::draw::chart_based_draw(s->_iif, chart, colors, &src, &dst, target);
}

void update_portrait_colors(unsigned short*, int, int, int) {}

// dst must be a different image from src, since its layers are replaced while src is still being
// read. Surfaces dst already holds are not released here.
void crop_iif_image(iif& dst, iif& src, __nvn_rect<int> rect) {
  dst._w = rect._w;
  dst._h = rect._h;
  for (int i = 0; i < 4; ++i) {
    SDL_Surface* layer = nvl::surface::create(rect._w, rect._h);
    dst._surface[i] = layer;
    if (!layer) continue;
    nvl::surface::key_black(layer);
    // A layer absent from src still gets its blank keyed surface in dst.
    if (!src._surface[i]) continue;
    SDL_Rect from{rect._x, rect._y, rect._w, rect._h};
    SDL_BlitSurface(src._surface[i], &from, layer, nullptr);
  }
}

// Reverses each row in place rather than through the general flip_surface, which copies the
// surface pixel by pixel.
void flip_iif_image(iif& image) {
  for (SDL_Surface* layer : image._surface) {
    if (!layer) continue;
    // The in-place reversal is kept to four-byte pixels; other depths take the general flip.
    if (layer->format->BytesPerPixel != 4) {
      flip_surface(layer, 1);
      continue;
    }
    for (int y = 0; y < layer->h; ++y) std::reverse(nvl::surface::row(layer, y), nvl::surface::row(layer, y) + layer->w);
  }
}

void __free__iif(iif* image) {
  if (image) image->release_surfaces();
}

void free_iif_from_video(iif*) {}
void free_iif_from_video(const char* path) { video::release_image(path); }

void masked_graphics::set_colors(int chart, unsigned short c0, unsigned short c1, unsigned short c2,
                                 unsigned short c3) {
  // An unknown chart leaves the previous colours untouched and keeps the palettes index in range.
  if (chart < 0 || chart > 2) return;
  const unsigned short ids[4] = {c0, c1, c2, c3};
  for (int i = 0; i < 4; ++i) {
    const nvn_color c = palettes[chart].get_color(ids[i]);
    // Each colour fills four consecutive floats, so colour 2 occupies entries 8 to 11.
    _clr_arr[i * 4 + 0] = float(c.r());
    _clr_arr[i * 4 + 1] = float(c.g());
    _clr_arr[i * 4 + 2] = float(c.b());
    _clr_arr[i * 4 + 3] = float(c.a());
  }
}
