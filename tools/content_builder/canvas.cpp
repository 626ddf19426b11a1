/*
 * Paints into a byte array and converts the result to the program's image format. The shapes and
 * text all end in the single-pixel setter, which drops whatever falls outside, so callers may draw
 * over the edges. Conversion copies the values into an SDL surface for the shared converter.
 */
#include "tools/content_builder/canvas.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "norvane/file_formats/iif.h"
#include "norvane/file_formats/surface_format.h"

canvas::canvas(int w, int h, unsigned char fill) : _w(w), _h(h), _px(static_cast<size_t>(w) * h, fill) {}

void canvas::set(int x, int y, unsigned char v) {
  if (x >= 0 && y >= 0 && x < _w && y < _h) _px[static_cast<size_t>(y) * _w + x] = v;
}

unsigned char canvas::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= _w || y >= _h) return clear;
  return _px[static_cast<size_t>(y) * _w + x];
}

void canvas::fill_rect(int x, int y, int w, int h, unsigned char v) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set(i, j, v);
}

void canvas::frame(int x, int y, int w, int h, unsigned char v) {
  fill_rect(x, y, w, 1, v);
  fill_rect(x, y + h - 1, w, 1, v);
  fill_rect(x, y, 1, h, v);
  fill_rect(x + w - 1, y, 1, h, v);
}

// Bresenham's line, both ends included, in any direction. From (0, 0) to (3, 1) err starts at 2
// and the pixels are (0,0), (1,0), (2,1), (3,1).
void canvas::line(int x0, int y0, int x1, int y1, unsigned char v) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    set(x0, y0, v);
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void canvas::disc(int cx, int cy, int r, unsigned char v) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r + r) set(cx + x, cy + y, v);
}

void canvas::ring(int cx, int cy, int r, unsigned char v) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x) {
      const int d = x * x + y * y;
      // The disc of r without the disc of r - 1, so nested rings leave no gaps; r = 0 paints
      // nothing.
      if (d <= r * r + r && d > (r - 1) * (r - 1) + (r - 1)) set(cx + x, cy + y, v);
    }
}

void canvas::glyph(const bitmap_font& f, unsigned char code, int x, int y, unsigned char v, int rows) {
  const int h = rows > 0 && rows < f.h ? rows : f.h;
  for (int j = 0; j < h; ++j) {
    // One byte a row, leftmost pixel in the top bit. Unset bits leave the background as it was.
    const unsigned char bits = f.rows[code * f.h + j];
    for (int i = 0; i < f.w; ++i)
      if (bits & (0x80 >> i)) set(x + i, y + j, v);
  }
}

int canvas::text(const bitmap_font& f, const std::string& s, int x, int y, unsigned char v) {
  for (char c : s) {
    // The cast keeps characters above 127 from becoming negative table indexes.
    glyph(f, static_cast<unsigned char>(c), x, y, v);
    x += f.w;
  }
  return x;
}

void canvas::centred_text(const bitmap_font& f, std::string s, int x, int y, int w, int h, unsigned char v) {
  const size_t fits = static_cast<size_t>(w > 0 ? w / f.w : 0);
  if (s.size() > fits) s.resize(fits);
  text(f, s, x + (w - static_cast<int>(s.size()) * f.w) / 2, y + (h - f.h) / 2, v);
}

std::vector<char> canvas::qif() const {
  SDL_Surface* s = nvl::surface::create(_w, _h);
  std::vector<char> out;
  if (!s) return out;
  SDL_LockSurface(s);
  for (int y = 0; y < _h; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    // The value travels in the red channel. Rows are stepped by pitch because SDL may pad them.
    for (int x = 0; x < _w; ++x) row[x] = SDL_MapRGB(s->format, at(x, y), 0, 0);
  }
  SDL_UnlockSurface(s);
  out.resize(static_cast<size_t>(_w) * _h + 2);
  const int size = convert_bmp_to_iif_file_data(out.data(), static_cast<int>(out.size()), s);
  SDL_FreeSurface(s);
  // Keeps only the length the converter reports; an empty result is later refused by
  // content_set::write and counted as an error.
  out.resize(static_cast<size_t>(size));
  return out;
}
