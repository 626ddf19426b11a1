#pragma once
// Battle background tests: fixture maps whose pixels carry chosen levels, layers made over them,
// pictures composed onto a surface of their own, and the reference drawing the layers must equal:
// the white stencils of the map's texture sheet modulated and alpha-blended strip by strip through
// SDL onto a transparent picture, that picture blended onto a battle surface, the battle surface
// copied onto the target.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "game/match/animated_bg.h"
#include "game/match/match_bg_layer.h"
#include "game/world/map_reader.h"
#include "norvane/file_formats/surface_format.h"
#include "norvane/file_formats/texture_sheet.h"
#include "norvane/core/color.h"
#include "norvane/core/map.h"
#include "norvane/core/nvl_path.h"
#include "norvane/core/palette.h"
#include "norvane/os/storage.h"
#include "tests/kit/world_kit.h"

namespace bg_kit {

// A 40 x 40-tile map (320 x 320 pixels) whose pixel (x, y) has level f(x, y) as its red: one 4 x 4
// tile set repeated, so f is taken over a 32 x 32-pixel period. Tile sets are cached by file name,
// so each fixture names its own.
inline world_kit::test_map fixture(const std::string& name, const std::function<int(int, int)>& f) {
  world_kit::test_map t(40, 40);
  world_kit::sheet s(name + ".qif", 4, 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) s.at(x, y) = f(x, y);
  const int set = t.add(s);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) t.put(0, x, y, t.gid(set, x % 4, (y % 4)));
  return t;
}

inline float4 color_of(int id) { return nvl::color::color_to_float4(palettes[0].get_color(id)); }

inline bg_layer_setup setup(int levels, int colors, color_effect clr = CE_NONE, distortion_effect distr = DE_NONE,
                            float ampl = 0) {
  return {"fixture", levels, colors, clr, 100, 10, distr, 1, ampl, 1};
}

struct surface_deleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using surface = std::unique_ptr<SDL_Surface, surface_deleter>;

inline surface picture() { return surface(nvl::surface::create(160, 144)); }

inline Uint32 at(SDL_Surface* s, int x, int y) { return nvl::surface::row(s, y)[x] & 0xFFFFFF; }

// The map file of a content path as the layer reads it.
inline std::unique_ptr<map> read_content_map(const char* filepath) {
  char joined[nvl::path::capacity], file[nvl::path::capacity];
  nvl::path::copy(joined, system_storage::make_system_path(system_storage::get_content_directory(), filepath));
  nvl::path::encrypt_path(file, joined);
  auto m = std::make_unique<map>();
  if (open_xor_map(m.get(), file) != 0) return nullptr;
  return m;
}

// A modulation byte as the layer hands it to SDL: truncated and held within 0 to 255.
inline Uint8 modulation_byte(float v) { return v > 0.0f ? static_cast<Uint8>(std::min(v, 255.0f)) : 0; }

// One layer drawn the slow way: 144 rows of up to 16 stencil blits into a transparent picture, then the
// picture blended onto the battle surface.
inline void reference_layer(match_bg_layer& l, texture_sheet& sheet, SDL_Surface* battle, int x, int y) {
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 160, 144, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(image, nullptr, 0);
  SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
  l.output_colors();
  for (int r = 0; r < 144; ++r) {
    const int dx = static_cast<int>(std::floor(l._distr_x[r] + static_cast<float>(x)));
    const int dy = static_cast<int>(std::floor(l._distr_y[r] + static_cast<float>(y)));
    for (int i = 0; i < l._mask_count; ++i) {
      SDL_Surface* stencil = sheet._masked_surfaces[i];
      const float* c = l._out_clr + 4 * i;
      SDL_SetSurfaceAlphaMod(stencil, modulation_byte(c[3]));
      SDL_SetSurfaceBlendMode(stencil, SDL_BLENDMODE_BLEND);
      SDL_SetSurfaceColorMod(stencil, modulation_byte(c[0]), modulation_byte(c[1]), modulation_byte(c[2]));
      SDL_Rect src{dx, r + dy, 160, 1}, dst{0, r, 160, 1};
      SDL_BlitScaled(stencil, &src, image, &dst);
    }
  }
  SDL_Rect all{0, 0, 160, 144}, to = all;
  SDL_BlitScaled(image, &all, battle, &to);
  SDL_FreeSurface(image);
}

// The whole background the slow way onto target; sheets[i] holds layer i's stencils.
inline void reference_background(animated_bg& bg, texture_sheet* sheets[2], SDL_Surface* target, int ofst_x,
                                 int ofst_y) {
  SDL_Surface* battle = SDL_CreateRGBSurface(0, 160, 144, 32, 0, 0, 0, 0);
  SDL_FillRect(battle, nullptr,
               SDL_MapRGB(battle->format, static_cast<Uint8>(static_cast<int>(bg._background_color[0])),
                          static_cast<Uint8>(static_cast<int>(bg._background_color[1])),
                          static_cast<Uint8>(static_cast<int>(bg._background_color[2]))));
  for (int i = 0; i < 2; ++i)
    if (bg._layer_array[i] && sheets[i]) reference_layer(*bg._layer_array[i], *sheets[i], battle, ofst_x + 80, ofst_y + 80);
  SDL_Rect all{0, 0, 160, 144}, to = all;
  SDL_BlitScaled(battle, &all, target, &to);
  SDL_FreeSurface(battle);
}

// The first differing pixel of two pictures as "x,y: a b", or empty when they are equal; all four
// bytes are compared.
inline std::string first_difference(SDL_Surface* a, SDL_Surface* b) {
  for (int y = 0; y < 144; ++y)
    for (int x = 0; x < 160; ++x)
      if (nvl::surface::row(a, y)[x] != nvl::surface::row(b, y)[x]) {
        char text[64];
        std::snprintf(text, sizeof text, "%d,%d: %08x %08x", x, y, nvl::surface::row(a, y)[x], nvl::surface::row(b, y)[x]);
        return text;
      }
  return "";
}

}  // namespace bg_kit
