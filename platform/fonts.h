#pragma once

// Glyph cells of the six fonts: where each character's cell lies on its sheet. Every font is
// monospaced, so one cell size serves all characters of a font.
struct symbol {
  int x;
  int y;
};

struct __font__ {
  symbol _symbols[256];
  int _font_w;
  int _font_h;
};

// Indexed by font id 1..6; entry 0 stays all zero.
extern __font__ fonts[7];

constexpr int font_count = 6;

// Each filler resets its font completely, so calling it again gives the same table.
void __FONT_NORMAL();
void __FONT_ASCII();
void __FONT_COMPRESSED();
void __FONT_CHAT();
void __FONT_NARROW();
void __FONT_ARCADE();

// The font a text graphic uses for an id: ids outside 1..6 fall back to font 1.
const __font__& font_for_id(int id);
