/*
 * Converts between ".qif" bytes and SDL surfaces. Bytes from read_qif_file go either to
 * make_iif_from_file_data, which spreads the colour slots over four masks, or to
 * make_index_map_from_file_data, which keeps them as indexes in one surface. bmp_to_iif encodes a
 * surface to the same bytes and decodes them again, so both sources of images share one decoder.
 * The remaining functions work on the pixels of existing surfaces.
 */
#include "norvane/file_formats/iif.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "norvane/file_formats/surface_format.h"
#include "norvane/os/fault_log.h"
#include "norvane/os/storage.h"

int iif_id = 0;

iif::~iif() { release_surfaces(); }

void iif::release_surfaces() {
  for (SDL_Surface*& s : _surface) {
    SDL_FreeSurface(s);
    // Clearing the pointer lets the image be filled again or destroyed later without a double
    // free.
    s = nullptr;
  }
}

void iif::reset() {
  for (SDL_Surface* s : _surface) {
    // An image of size 0 has no surfaces to reset.
    if (!s) continue;
    SDL_SetSurfaceColorMod(s, 255, 255, 255);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  }
}

namespace {

// Width and height of ".qif" data, or false when the data cannot hold its own pixels.
bool qif_size(const char* data, int size, int& w, int& h) {
  if (!data || size < 2) return false;
  w = static_cast<unsigned char>(data[0]);
  h = static_cast<unsigned char>(data[1]);
  // A 10 by 10 image needs 102 bytes; surplus bytes are accepted and ignored.
  return w * h + 2 <= size;
}

void report_short_image(const char* who) {
  std::printf("ERROR\t%s: image data shorter than its size.\n", who);
  log_app_event(WARNING, RESOURCE_MANAGER, 32, 0, "%s: image data shorter than its size\n", who);
}

}  // namespace

iif* make_iif_from_file_data(iif* dst, const char* data, int size) {
  // dst must be a constructed image, as its old surfaces are freed before the new data is looked
  // at.
  dst->release_surfaces();
  // Refused data uses up an id too.
  dst->_id = iif_id++;
  dst->_w = dst->_h = 0;
  int w = 0, h = 0;
  if (!qif_size(data, size, w, h)) {
    report_short_image("make_iif_from_file_data");
    return dst;
  }
  dst->_w = w;
  dst->_h = h;
  if (w == 0 || h == 0) return dst;
  for (SDL_Surface*& s : dst->_surface) s = nvl::surface::create(w, h);
  // An image has all four masks or none. The size set above remains, so callers must test the
  // surfaces themselves.
  if (!dst->_surface[0] || !dst->_surface[1] || !dst->_surface[2] || !dst->_surface[3]) {
    dst->release_surfaces();
    return dst;
  }
  const unsigned char* pixels = reinterpret_cast<const unsigned char*>(data) + 2;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      unsigned v = pixels[y * w + x];
      // Byte 3 whitens mask 2 alone; 0 and values above 4 whiten no mask.
      if (v >= 1 && v <= 4) nvl::surface::row(dst->_surface[v - 1], y)[x] = nvl::surface::white;
    }
  }
  for (SDL_Surface* s : dst->_surface) nvl::surface::key_black(s);
  return dst;
}

// Sized to the file: a missing image, a common case for tile sheets, costs no cleared 256 KiB, and a
// present one only its own bytes. A file of qif_buffer_size bytes or more is still refused by the read.
qif_file_bytes read_qif_file(const char* path) {
  const long long length = system_storage::get_file_size(path);
  // A file of 100 bytes gets a buffer of 101. The lower bound of 2 keeps the two size bytes
  // present even when nothing can be read.
  const int capacity = static_cast<int>(std::clamp<long long>(length + 1, 2, qif_buffer_size));
  qif_file_bytes out{std::make_unique<char[]>(capacity)};
  if (system_storage::open_binary_file(out.data.get(), capacity, path, out.size) != 0) out.size = 0;
  return out;
}

iif* load_iif_file(const char* path) {
  const qif_file_bytes file = read_qif_file(path);
  // An unreadable file reads as zeros: an image of size 0.
  return make_iif_from_file_data(new iif, file.data.get(), file.size == 0 ? 2 : file.size);
}

int convert_bmp_to_iif_file_data(char* out, int capacity, SDL_Surface* s) {
  // Each side must fit in one byte, and the whole result in out, before anything is written.
  if (!s || s->w > 255 || s->h > 255 || s->w * s->h + 2 > capacity) return 0;
  out[0] = static_cast<char>(s->w);
  out[1] = static_cast<char>(s->h);
  // A failed lock comes after the two size bytes were written, so on a return of 0 the content of
  // out must not be used.
  if (SDL_LockSurface(s) != 0) return 0;
  const int bpp = s->format->BytesPerPixel;
  for (int y = 0; y < s->h; ++y) {
    // Rows are found by pitch, since SDL may pad them beyond w * bpp bytes.
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      Uint32 pixel = 0;
      SDL_memcpy(&pixel, row + x * bpp, bpp);  // little-endian hosts only
      Uint8 r, g, b;
      SDL_GetRGB(pixel, s->format, &r, &g, &b);
      // Red 0 is stored as 1, 126 as 127, and 127 to 255 all as 129. Limiting red first keeps 255
      // + 1 from wrapping to 0.
      int red = r > 126 ? 128 : r;
      out[2 + y * s->w + x] = static_cast<char>(red + 1);
    }
  }
  SDL_UnlockSurface(s);
  return s->w * s->h + 2;
}

iif* bmp_to_iif(SDL_Surface* s) {
  auto data = std::make_unique<char[]>(qif_buffer_size);
  int size = convert_bmp_to_iif_file_data(data.get(), qif_buffer_size, s);
  if (size == 0) {
    data[0] = data[1] = 0;
    // Two zero bytes pass qif_size, so the result is an empty image and no error is reported.
    size = 2;
  }
  return make_iif_from_file_data(new iif, data.get(), size);
}

void invert_surface_colors_using_bw_mask(SDL_Surface* s, SDL_Surface* mask) {
  // The rows are accessed as 32-bit pixels, so a surface in another format would be misread.
  if (!s || !mask || s->format->format != nvl::surface::pixel_format ||
      mask->format->format != nvl::surface::pixel_format)
    return;
  const int w = SDL_min(s->w, mask->w), h = SDL_min(s->h, mask->h);
  for (int y = 0; y < h; ++y) {
    Uint32* dst = nvl::surface::row(s, y);
    const Uint32* m = nvl::surface::row(mask, y);
    for (int x = 0; x < w; ++x)
      if (nvl::surface::red(m[x]) != 0) dst[x] ^= nvl::surface::white;
  }
}

// s must not be null and must have 32-bit pixels, as neither is checked here. The caller frees the
// mask.
SDL_Surface* make_surface_mask(SDL_Surface* s, int c) {
  SDL_Surface* mask = nvl::surface::create(s->w, s->h);
  if (!mask) return nullptr;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* src = nvl::surface::row(s, y);
    Uint32* dst = nvl::surface::row(mask, y);
    for (int x = 0; x < s->w; ++x)
      if (nvl::surface::red(src[x]) == c) dst[x] = nvl::surface::white;
  }
  nvl::surface::key_black(mask);
  return mask;
}

SDL_Surface* make_index_map_from_file_data(const char* data, int size) {
  int w = 0, h = 0;
  if (!qif_size(data, size, w, h)) {
    report_short_image("load_index_map_file");
    return nullptr;
  }
  // This refusal is silent, unlike the one for data that is too short.
  if (w < 8 || h == 0) return nullptr;
  SDL_Surface* s = nvl::surface::create(w, h);
  if (!s) return nullptr;
  const unsigned char* pixels = reinterpret_cast<const unsigned char*>(data) + 2;
  for (int y = 0; y < h; ++y) {
    Uint32* row = nvl::surface::row(s, y);
    for (int x = 0; x < w; ++x) {
      unsigned v = pixels[y * w + x];
      // Byte 5 gives red 4; byte 0 wraps round in unsigned arithmetic and the cast leaves 255.
      row[x] = v == 127 ? nvl::surface::white : nvl::surface::rgb(Uint8(v - 1), 0, 0);
    }
  }
  return s;
}

// The file bytes are freed on return; the surface has its own pixels and belongs to the caller.
SDL_Surface* load_index_map_file(const char* path) {
  const qif_file_bytes file = read_qif_file(path);
  if (file.size == 0) return nullptr;  // unreadable: the same as a zero-sized image
  return make_index_map_from_file_data(file.data.get(), file.size);
}
