#include "gui/components/still_frames.h"

#include "norvane/file_formats/surface_format.h"
#include "norvane/core/palette.h"
#include "platform/video.h"

namespace {

bool same_colors(const nvn_color* a, const nvn_color* b) {
  for (int i = 0; i < 4; ++i)
    if (a[i].r() != b[i].r() || a[i].g() != b[i].g() || a[i].b() != b[i].b() || a[i].a() != b[i].a()) return false;
  return true;
}

void draw_all(const dialog_rect* const* frames, int count, const unsigned short* colors, SDL_Surface* target) {
  for (int i = 0; i < count; ++i) frames[i]->draw_onto(target, 0, 0, colors);
}

Uint32 rgb_of(Uint32 pixel) { return pixel & nvl::surface::white; }

// Whether a pixel alike over black and over white has this colour.
bool frames_take(SDL_Surface* over_black, SDL_Surface* over_white, Uint32 value) {
  for (int y = 0; y < over_black->h; ++y) {
    const Uint32* a = nvl::surface::row(over_black, y);
    const Uint32* b = nvl::surface::row(over_white, y);
    for (int x = 0; x < over_black->w; ++x)
      if (rgb_of(a[x]) == value && rgb_of(b[x]) == value) return true;
  }
  return false;
}

}  // namespace

void still_frames::draw(const dialog_rect* const* frames, int count, const unsigned short* colors) {
  nvn_color resolved[4];
  for (int i = 0; i < 4; ++i) resolved[i] = palettes[0].get_color(colors[i]);
  if (!_picture || !same_colors(resolved, _drawn_in)) {
    for (int i = 0; i < 4; ++i) _drawn_in[i] = resolved[i];
    take(frames, count, colors);
  }
  if (_picture && _stands_in)
    SDL_BlitSurface(_picture.get(), nullptr, video::_color_surface, nullptr);
  else
    draw_all(frames, count, colors, video::_color_surface);
}

// Drawn over black and over white: a pixel alike in both is the frames' own; one that is black in
// the first and white in the second is a hole that shows what lies below, and becomes the copy's
// colour key; any other was blended with the ground, which a copy cannot do.
void still_frames::take(const dialog_rect* const* frames, int count, const unsigned short* colors) {
  _picture.reset(nvl::surface::create(picture_width, picture_height));
  std::unique_ptr<SDL_Surface, free_surface> over_white(nvl::surface::create(picture_width, picture_height));
  _stands_in = false;
  if (!_picture || !over_white) return;
  nvl::surface::fill(over_white.get(), nvl::surface::white);
  draw_all(frames, count, colors, _picture.get());
  draw_all(frames, count, colors, over_white.get());
  bool holes = false;
  for (int y = 0; y < picture_height; ++y) {
    const Uint32* black_row = nvl::surface::row(_picture.get(), y);
    const Uint32* white_row = nvl::surface::row(over_white.get(), y);
    for (int x = 0; x < picture_width; ++x) {
      const Uint32 a = rgb_of(black_row[x]), b = rgb_of(white_row[x]);
      if (a == b) continue;
      if (a != nvl::surface::black || b != nvl::surface::white) return;
      holes = true;
    }
  }
  _stands_in = true;
  if (!holes) return;
  // Four colours give four values at most, so the search for a free one ends within five.
  Uint32 key = 1;
  while (frames_take(_picture.get(), over_white.get(), key)) ++key;
  for (int y = 0; y < picture_height; ++y) {
    Uint32* black_row = nvl::surface::row(_picture.get(), y);
    const Uint32* white_row = nvl::surface::row(over_white.get(), y);
    for (int x = 0; x < picture_width; ++x)
      if (rgb_of(black_row[x]) != rgb_of(white_row[x])) black_row[x] = key;
  }
  SDL_SetColorKey(_picture.get(), SDL_TRUE, key);
}
