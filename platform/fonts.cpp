/*
 * Builds the table of glyph cells for each font id. A filler clears its entry through reset_font,
 * then sets cells by a regular grid, by single characters or both. font_for_id only looks up, so a
 * font's cells and size are zero until its filler has run.
 */
#include "platform/fonts.h"

__font__ fonts[7];

namespace {

// Characters that a filler leaves out keep the cell at 0, 0.
__font__& reset_font(int id, int w, int h) {
  __font__& f = fonts[id];
  f = __font__{};
  f._font_w = w;
  f._font_h = h;
  return f;
}

// A sheet laid out as rows of equal cells, every code in order.
void fill_grid(__font__& f, int per_row, int row_step) {
  // With 31 cells a row and a row step of 16, 'A' (65) lies in column 3 of row 2: x 24, y 32.
  for (int c = 0; c < 256; ++c) f._symbols[c] = {(c % per_row) * f._font_w, (c / per_row) * row_step};
}

void fill_standard(int id) {
  __font__& f = reset_font(id, 8, 9);
  fill_grid(f, 31, 16);
  f._symbols[int('$')] = {16, 168};
}

// The digit strip shared by the arcade and narrow sheets; the last cell sits two pixels left.
void fill_digits(__font__& f) {
  for (int d = 0; d < 9; ++d) f._symbols['0' + d] = {d * 8, 16};
  f._symbols[int('9')] = {70, 16};
}

}  // namespace

void __FONT_NORMAL() { fill_standard(1); }

void __FONT_ASCII() { fill_standard(2); }

void __FONT_COMPRESSED() {
  __font__& f = reset_font(3, 4, 5);
  for (int d = 0; d < 10; ++d) f._symbols['0' + d] = {d * 4, 0};
  const struct {
    unsigned char code;
    symbol cell;
  } cells[] = {
      {' ', {8, 24}},  {'.', {4, 24}},  {'/', {0, 24}},  {'D', {0, 16}},  {'I', {4, 16}},
      {'L', {8, 8}},   {'N', {12, 16}}, {'P', {20, 16}}, {'T', {32, 16}}, {'d', {0, 8}},
      {'i', {4, 8}},   {'n', {12, 8}},  {'o', {16, 8}},  {'p', {20, 8}},  {'v', {24, 16}},
  };
  for (const auto& c : cells) f._symbols[c.code] = c.cell;
  for (int i = 0; i < 6; ++i) f._symbols[250 + i] = {i * 8, 144};
}

void __FONT_CHAT() {
  __font__& f = reset_font(4, 6, 7);
  fill_grid(f, 32, 12);
}

void __FONT_NARROW() {
  __font__& f = reset_font(5, 4, 8);
  f._symbols[int('/')] = {56, 8};
  f._symbols[int(':')] = {16, 24};
  fill_digits(f);
  // k starts at 1, so the first cell of the first row is skipped: 'A' lies at 8, 32 and 'H' opens
  // the next row at 0, 40.
  for (int k = 1; k <= 26; ++k) f._symbols['A' + k - 1] = {(k % 8) * 8, 32 + (k / 8) * 8};
}

void __FONT_ARCADE() {
  __font__& f = reset_font(6, 8, 8);
  fill_digits(f);
}

const __font__& font_for_id(int id) { return fonts[id >= 1 && id <= font_count ? id : 1]; }
