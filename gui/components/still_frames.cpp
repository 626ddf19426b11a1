#include "gui/components/still_frames.h"

#include <cstring>

#include "norvane/file_formats/surface_format.h"
#include "norvane/include/palette.h"
#include "video.h"

namespace {

bool same_colors(const nvn_color* a, const nvn_color* b) {
  for (int i = 0; i < 4; ++i)
    if (a[i].r() != b[i].r() || a[i].g() != b[i].g() || a[i].b() != b[i].b() || a[i].a() != b[i].a()) return false;
  return true;
}

bool same_pixels(SDL_Surface* a, SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(nvl::surface::row(a, y), nvl::surface::row(b, y), static_cast<size_t>(a->w) * 4) != 0)
      return false;
  return true;
}

void draw_all(const dialog_rect* const* frames, int count, const unsigned short* colors, SDL_Surface* target) {
  for (int i = 0; i < count; ++i) frames[i]->draw_onto(target, 0, 0, colors);
}

}  // namespace

void still_frames::draw(const dialog_rect* const* frames, int count, const unsigned short* colors) {
  nvn_color resolved[4];
  for (int i = 0; i < 4; ++i) resolved[i] = palettes[0].get_color(colors[i]);
  if (!_picture || !same_colors(resolved, _drawn_in)) {
    for (int i = 0; i < 4; ++i) _drawn_in[i] = resolved[i];
    take(frames, count, colors);
  }
  if (_picture && _covers)
    SDL_BlitSurface(_picture.get(), nullptr, video::_color_surface, nullptr);
  else
    draw_all(frames, count, colors, video::_color_surface);
}

// Drawn over white and over black: where any pixel differs, something below shows through.
void still_frames::take(const dialog_rect* const* frames, int count, const unsigned short* colors) {
  _picture.reset(nvl::surface::create(picture_width, picture_height));
  std::unique_ptr<SDL_Surface, free_surface> over_white(nvl::surface::create(picture_width, picture_height));
  _covers = false;
  if (!_picture || !over_white) return;
  nvl::surface::fill(over_white.get(), nvl::surface::white);
  draw_all(frames, count, colors, _picture.get());
  draw_all(frames, count, colors, over_white.get());
  _covers = same_pixels(_picture.get(), over_white.get());
}
