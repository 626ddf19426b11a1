#pragma once
#include <string>
#include <vector>

#include "tools/content_builder/glyph_tables.h"

// A picture being painted: one value a pixel. For sprite images the value is a colour slot 0..3
// (canvas::clear for transparent); for tileset images it is a location-palette index.
struct canvas {
  static constexpr unsigned char clear = 255;
  static constexpr unsigned char tile_clear = 126;

  int _w = 0;
  int _h = 0;
  std::vector<unsigned char> _px;

  canvas(int w, int h, unsigned char fill = clear);

  void set(int x, int y, unsigned char v);
  unsigned char at(int x, int y) const;
  void fill_rect(int x, int y, int w, int h, unsigned char v);
  void frame(int x, int y, int w, int h, unsigned char v);
  void line(int x0, int y0, int x1, int y1, unsigned char v);
  void disc(int cx, int cy, int r, unsigned char v);
  void ring(int cx, int cy, int r, unsigned char v);
  // A glyph of font f at (x, y), its set pixels in v; only its first `rows` rows when that is positive.
  void glyph(const bitmap_font& f, unsigned char code, int x, int y, unsigned char v, int rows = 0);
  // Text advancing by the font's width; returns the x after the last character.
  int text(const bitmap_font& f, const std::string& s, int x, int y, unsigned char v);
  // Text centred in the rectangle (x, y, w, h), cut to what fits.
  void centred_text(const bitmap_font& f, std::string s, int x, int y, int w, int h, unsigned char v);

  // The ".qif" bytes of the picture, through the program's own converter (the byte is the value plus
  // one, 128 for values above 126): canvas::clear is transparent in sprites, tile_clear in tiles.
  // Empty when the picture is larger than the format takes.
  std::vector<char> qif() const;
};
