#pragma once
#include <SDL.h>

#include "norvane/core/geometry.h"

struct iif;

// A four-layer image from the image cache drawn from a source rectangle to a destination
// rectangle, each layer in the colour its colour id has in a palette chart. A sprite never owns its
// image, so sprites are plain values that screens copy freely.
struct sprite {
  __nvn_rect<int> _dst_rect;
  __nvn_rect<int> _src_rect;
  iif* _iif = nullptr;
  char _chart = 0;
  char _swap_state = 0;
  unsigned short _root_colors[4] = {};
  unsigned short _swapped_colors[4] = {};  // _root_colors rearranged by _swap_state

  sprite() = default;
  // Source and destination cover the whole image. An empty path names no image: nothing is loaded
  // and the sprite draws nothing.
  sprite(const char* path, char chart, unsigned short c0, unsigned short c1, unsigned short c2, unsigned short c3);

  void draw(SDL_Surface* target);
  void color_swap(int level);
  void set_colors(unsigned short c0, unsigned short c1, unsigned short c2, unsigned short c3);
  void set_chart(int chart);
};

sprite make_sprite(const char* path, char chart, unsigned short c0, unsigned short c1, unsigned short c2,
                   unsigned short c3, __nvn_rect<int> src, __nvn_rect<int> dst);
sprite make_sprite(const char* path, char chart, const unsigned short* colors, __nvn_rect<int> src,
                   __nvn_rect<int> dst);
// The caller owns the result.
sprite* new_sprite(const char* path, char chart, unsigned short c0, unsigned short c1, unsigned short c2,
                   unsigned short c3, __nvn_rect<int> src, __nvn_rect<int> dst);

// A float (event values travel as floats) as an integer: cut towards zero, held within int, NaN 0.
int float_to_int(float v);

// Draws the sprite's image with another chart and colours, its destination moved by (x, y).
void draw_sprite_special_1(const sprite* s, int x, int y, short chart, const unsigned short* colors,
                           SDL_Surface* target);

// Portrait colours come from the catalogue as they are.
void update_portrait_colors(unsigned short* colors, int product, int skin, int zav_color);

// dst gets, per layer, a new surface of the rectangle's size (black, black as colour key) holding
// that rectangle of src. Layers that cannot be made stay null and are skipped when drawn.
void crop_iif_image(iif& dst, iif& src, __nvn_rect<int> rect);
// Mirrors every layer left to right.
void flip_iif_image(iif& image);
// Frees the image's four layer surfaces; a second call does nothing.
void __free__iif(iif* image);
// Images stay in the cache until the video layer ends; releasing one by image does nothing.
void free_iif_from_video(iif* image);
// A closed screen's image given back: its layers are freed and read again when the path is next
// loaded (video::release_image).
void free_iif_from_video(const char* path);

// Four colours of a palette chart as red, green, blue and alpha, for a tinted overlay.
struct masked_graphics {
  bool _draw = false;
  float _clr_arr[16] = {};
  float _overlay_props[4] = {};

  void set_colors(int chart, unsigned short c0, unsigned short c1, unsigned short c2, unsigned short c3);
};
