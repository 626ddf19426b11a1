#pragma once

// A monospaced bitmap font: h bytes a glyph, one per row, bit 7 the cell's leftmost pixel.
struct bitmap_font {
  int w;
  int h;
  const unsigned char* rows;  // 256 glyphs, by character code
};

// The misc-fixed fonts, Latin-1 (public domain; see extract_glyphs.py).
extern const bitmap_font misc_fixed_6x9;
extern const bitmap_font misc_fixed_5x7;
extern const bitmap_font misc_fixed_5x8;
extern const bitmap_font misc_fixed_4x6;
