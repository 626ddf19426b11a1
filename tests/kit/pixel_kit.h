#pragma once
// Headless pixel tests: start the video layer on SDL's dummy driver, draw, and read the 160 x 144
// picture and the scaled window surface back as red, green and blue through SDL_GetRGB. Images are
// written by the test itself into a program folder it owns (see write_image).
#include <SDL.h>

#include <fstream>
#include <ostream>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/globals.h"
#include "norvane/core/nvl_path.h"
#include "norvane/os/storage.h"
#include "platform/video.h"

namespace pixel_kit {

struct rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline constexpr rgb black{0, 0, 0};

// SDL video on the dummy driver (unless the environment names another) and the video layer at a
// pixel size, for the life of the object. Check `ok` before drawing.
struct video_session {
  bool ok = false;

  explicit video_session(int pixel_size = 1) {
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    cache._pixel_size = pixel_size;
    video::init_video();
    ok = video::_window && video::_color_surface;
  }
  ~video_session() {
    video::destroy();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  video_session(const video_session&) = delete;
  video_session& operator=(const video_session&) = delete;
};

inline rgb pixel(SDL_Surface* s, int x, int y) {
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  Uint32 value = 0;
  switch (s->format->BytesPerPixel) {
    case 4: value = *reinterpret_cast<const Uint32*>(p); break;
    case 2: value = *reinterpret_cast<const Uint16*>(p); break;
    case 1: value = *p; break;
    default: value = Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16; break;
  }
  Uint8 r, g, b;
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return {r, g, b};
}

inline void put(SDL_Surface* s, int x, int y, rgb c) {
  SDL_Rect one{x, y, 1, 1};
  SDL_FillRect(s, &one, SDL_MapRGB(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b)));
}

inline void fill(SDL_Surface* s, rgb c) { SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b))); }

// The picture every part draws on, and the window after a present.
inline rgb picture_pixel(int x, int y) { return pixel(video::_color_surface, x, y); }
inline rgb window_pixel(int x, int y) { return pixel(SDL_GetWindowSurface(video::_window), x, y); }

// A plain frame's end: the picture becomes the shown picture, scaled into the window.
inline void show_frame() {
  SDL_BlitSurface(video::_color_surface, nullptr, video::_post_fx_surface, nullptr);
  video::present();
}

// Writes a file, creating its folders.
inline void write_file(const std::string& file, const std::vector<unsigned char>& bytes) {
  system_storage::make_new_directories(file.c_str());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// ".qif" bytes of a w x h image; each pixel is a colour slot plus one (1..4), 0 transparent.
inline std::vector<unsigned char> qif(int w, int h, const std::vector<unsigned char>& pixels) {
  std::vector<unsigned char> bytes(2 + pixels.size());
  bytes[0] = static_cast<unsigned char>(w);
  bytes[1] = static_cast<unsigned char>(h);
  std::copy(pixels.begin(), pixels.end(), bytes.begin() + 2);
  return bytes;
}

// The content file video::load_image reads for an image path (the program folder must be set).
inline std::string image_file(const char* path) {
  char joined[nvl::path::capacity], file[nvl::path::capacity];
  nvl::path::copy(joined, system_storage::make_system_path(system_storage::get_content_directory(), path));
  nvl::path::encrypt_path(file, joined);
  nvl::path::fix_extension(file, ".qif");
  return file;
}

inline void write_image(const char* path, int w, int h, const std::vector<unsigned char>& pixels) {
  write_file(image_file(path), qif(w, h, pixels));
}

// The content folder's fallback for images that cannot be read.
inline void write_error_image(int w, int h, const std::vector<unsigned char>& pixels) {
  write_file(std::string(system_storage::get_content_directory()) + "error.bmp", qif(w, h, pixels));
}

// The standard font replaced by a sheet whose glyphs spell their own code: cells of 8 x 9, 31 to a
// row, rows 16 apart. A glyph's top-left pixel is lit, and its second row holds its code, bit i at
// x = i.
inline void write_code_font() {
  constexpr int w = 248, h = 144;
  std::vector<unsigned char> pixels(w * h, 0);
  for (int c = 1; c < 256; ++c) {
    const int x = (c % 31) * 8, y = (c / 31) * 16;
    pixels[y * w + x] = 4;
    for (int bit = 0; bit < 8; ++bit)
      if (c & (1 << bit)) pixels[(y + 1) * w + x + bit] = 4;
  }
  write_image("font/standard.bmp", w, h, pixels);
}

}  // namespace pixel_kit
