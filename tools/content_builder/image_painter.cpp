#include "tools/content_builder/image_painter.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

constexpr unsigned char light = 0, mid_light = 1, mid_dark = 2, ink = 3;

// The file name without folder and extension.
std::string stem(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string s = path.substr(slash == std::string::npos ? 0 : slash + 1);
  return s.substr(0, s.rfind('.'));
}

std::string upper_words(std::string s) {
  for (char& c : s) c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

bool ends_with(const std::string& s, const char* end) {
  const size_t n = std::strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

unsigned hash(const std::string& s) {
  unsigned h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// A rounded plate: fill, ink outline with the corner pixels left out.
void plate(canvas& c, int x, int y, int w, int h, unsigned char fill, unsigned char edge) {
  c.fill_rect(x + 1, y + 1, w - 2, h - 2, fill);
  c.fill_rect(x + 1, y, w - 2, 1, edge);
  c.fill_rect(x + 1, y + h - 1, w - 2, 1, edge);
  c.fill_rect(x, y + 1, 1, h - 2, edge);
  c.fill_rect(x + w - 1, y + 1, 1, h - 2, edge);
}

void scaled_text(canvas& c, const bitmap_font& f, const std::string& s, int x, int y, int scale, unsigned char v) {
  canvas small(f.w * static_cast<int>(s.size()), f.h);
  small.text(f, s, 0, 0, v);
  for (int j = 0; j < small._h; ++j)
    for (int i = 0; i < small._w; ++i)
      if (small.at(i, j) != canvas::clear) c.fill_rect(x + i * scale, y + j * scale, scale, scale, v);
}

// A small emblem chosen by the name, so that different pictures look different.
void emblem(canvas& c, int x, int y, int w, int h, unsigned shape) {
  const int cx = x + w / 2, cy = y + h / 2, r = (w < h ? w : h) / 2 - 2;
  if (r < 1) {
    c.set(cx, cy, ink);
    return;
  }
  switch (shape % 4) {
    case 0:
      c.disc(cx, cy, r, mid_dark);
      c.ring(cx, cy, r, ink);
      break;
    case 1:
      for (int j = -r; j <= r; ++j)
        c.fill_rect(cx - (r - (j < 0 ? -j : j)), cy + j, 2 * (r - (j < 0 ? -j : j)) + 1, 1, mid_dark);
      c.line(cx, cy - r, cx + r, cy, ink);
      c.line(cx + r, cy, cx, cy + r, ink);
      c.line(cx, cy + r, cx - r, cy, ink);
      c.line(cx - r, cy, cx, cy - r, ink);
      break;
    case 2:
      c.fill_rect(cx - r, cy - r, 2 * r + 1, 2 * r + 1, mid_dark);
      c.frame(cx - r, cy - r, 2 * r + 1, 2 * r + 1, ink);
      break;
    default:
      c.line(cx - r, cy, cx + r, cy, ink);
      c.line(cx, cy - r, cx, cy + r, ink);
      c.line(cx - r, cy - r, cx + r, cy + r, mid_dark);
      c.line(cx - r, cy + r, cx + r, cy - r, mid_dark);
      break;
  }
}

void paint_cells(canvas& c, const image_entry& e) {
  const int cw = e.cell_w > 0 ? e.cell_w : e.w, ch = e.cell_h > 0 ? e.cell_h : e.h;
  const bool numbered = cw < e.w || ch < e.h;
  const unsigned shape = hash(e.path);
  int n = 0;
  for (int y = 0; y + ch <= e.h; y += ch)
    for (int x = 0; x + cw <= e.w; x += cw, ++n) {
      plate(c, x, y, cw, ch, mid_light, ink);
      if (numbered && cw >= 8 && ch >= 6) {
        c.centred_text(misc_fixed_4x6, std::to_string(n % 100), x, y, cw, ch, ink);
      } else if (cw >= 24 && ch >= 16) {
        emblem(c, x, y, cw, ch - 7, shape);
        c.centred_text(misc_fixed_4x6, upper_words(stem(e.path)), x + 1, y + ch - 8, cw - 2, 7, ink);
      } else {
        emblem(c, x, y, cw, ch, shape);
      }
    }
}

// Chat text keeps the six Swedish letters as the single bytes 170 to 175 (å Å ä Ä ö Ö), so the
// fonts that show chat draw those letters in these cells.
unsigned char chat_glyph(int code) {
  static constexpr unsigned char swedish[6] = {0xE5, 0xC5, 0xE4, 0xC4, 0xF6, 0xD6};
  return code >= 170 && code <= 175 ? swedish[code - 170] : static_cast<unsigned char>(code);
}

// The standard font's zero is its O a column narrower, which reads as the letter in a code such as
// the log-in screen's: a slash through it, in the glyph's own cell, tells them apart.
void slash_zero(canvas& c, int x, int y, unsigned char v) {
  c.set(x + 3, y + 2, v);
  c.set(x + 3, y + 3, v);
  c.set(x + 2, y + 4, v);
  c.set(x + 2, y + 5, v);
}

// A list's rows stand 8 pixels apart, so the ninth row of a glyph it shows would stand on the letter
// below (an underscore read as a bar over the next row's letter): a glyph with ink there rises a row
// when its first row is empty, or keeps its first eight. The underscore stands on the letters' foot,
// as far from the next row as they are. The lower-case letters, which lists show in capitals, keep
// their descenders for the speech box's 16-pixel lines.
void standard_glyph(canvas& c, unsigned char code, int x, int y) {
  const unsigned char* rows = &misc_fixed_6x9.rows[code * misc_fixed_6x9.h];
  const bool low = rows[misc_fixed_6x9.h - 1] != 0 && !(code >= 'a' && code <= 'z');
  if (!low)
    c.glyph(misc_fixed_6x9, code, x, y, ink);
  else if (code == '_')
    c.glyph(misc_fixed_6x9, code, x, y - 2, ink);
  else if (rows[0] == 0)
    c.glyph(misc_fixed_6x9, code, x, y - 1, ink);
  else
    c.glyph(misc_fixed_6x9, code, x, y, ink, misc_fixed_6x9.h - 1);
}

// Fonts: the glyphs in ink at the cells the program's font tables name.
void paint_font(canvas& c, const std::string& name) {
  if (name == "standard") {
    for (int code = 0; code < 256; ++code) standard_glyph(c, chat_glyph(code), (code % 31) * 8 + 1, (code / 31) * 16);
    slash_zero(c, ('0' % 31) * 8 + 1, ('0' / 31) * 16, ink);
    standard_glyph(c, '$', 16 + 1, 168);
  } else if (name == "chat") {
    for (int code = 0; code < 256; ++code)
      c.glyph(misc_fixed_5x7, chat_glyph(code), (code % 32) * 6, (code / 32) * 12, ink);
  } else if (name == "tiny") {
    struct cell {
      char code;
      int x, y;
    };
    static constexpr cell cells[] = {{' ', 8, 24}, {'.', 4, 24},  {'/', 0, 24},  {'D', 0, 16},  {'I', 4, 16},
                                     {'L', 8, 8},  {'N', 12, 16}, {'P', 20, 16}, {'T', 32, 16}, {'d', 0, 8},
                                     {'i', 4, 8},  {'n', 12, 8},  {'o', 16, 8},  {'p', 20, 8},  {'v', 24, 16}};
    for (int d = 0; d < 10; ++d) c.glyph(misc_fixed_4x6, static_cast<unsigned char>('0' + d), d * 4, 0, ink, 5);
    for (const cell& k : cells) c.glyph(misc_fixed_4x6, static_cast<unsigned char>(k.code), k.x, k.y, ink, 5);
    for (int k = 0; k < 6; ++k) emblem(c, k * 8, 144, 5, 5, static_cast<unsigned>(k));
  } else if (name == "narrow") {
    c.glyph(misc_fixed_4x6, '/', 56, 8 + 1, ink);
    c.glyph(misc_fixed_4x6, ':', 16, 24 + 1, ink);
    for (int d = 0; d < 10; ++d)
      c.glyph(misc_fixed_4x6, static_cast<unsigned char>('0' + d), d == 9 ? 70 : d * 8, 16 + 1, ink);
    for (int k = 1; k <= 26; ++k)
      c.glyph(misc_fixed_4x6, static_cast<unsigned char>('A' + k - 1), (k % 8) * 8, 32 + (k / 8) * 8 + 1, ink);
  } else if (name == "inst") {
    // Button-hint labels are drawn in the sheet's first slot. Lower case 4 x 8 and capitals 5 x 8
    // at a 5-pixel pitch; pixel (0, 0), which the space stretches, stays clear.
    for (int k = 0; k < 26; ++k) {
      c.glyph(misc_fixed_4x6, static_cast<unsigned char>('a' + k), 5 * k, 1, light);
      c.glyph(misc_fixed_5x8, static_cast<unsigned char>('A' + k), 5 * k, 8, light);
    }
    // The small font's "e" is three pixels wide with a slanted bar and reads as a double angle
    // quote at this size: a straight bar across the whole letter instead.
    c.fill_rect(20, 0, 4, 8, canvas::clear);
    c.set(21, 2, light);
    c.fill_rect(20, 3, 3, 1, light);
    c.set(20, 4, light);
    c.fill_rect(21, 5, 2, 1, light);
  } else if (name == "arcade") {
    // "9" sits at x 70, two pixels into the cell of "8": its glyph keeps clear of that overlap.
    for (int d = 0; d < 10; ++d)
      c.glyph(misc_fixed_5x8, static_cast<unsigned char>('0' + d), d == 9 ? 72 : d * 8 + 1, 16, ink);
  }
}

// The room editor's top bar names its keys in two halves of 64 pixels, (8, 0) and (72, 0), each in the
// one slot its sprite colours: the floor's and the colours' keys, then delete and back.
void paint_editor_hotkeys(canvas& c) {
  c.text(misc_fixed_4x6, "9 FLOOR 0 COLOUR", 8, 1, mid_light);
  c.text(misc_fixed_4x6, "D DELETE Z BACK", 72, 1, mid_light);
}

void paint_box(canvas& c, const std::string& name) {
  const unsigned char outer = name == "dialog_light" ? mid_dark : ink;
  const unsigned char inner = name == "dialog_light" ? mid_light : mid_dark;
  plate(c, 0, 0, 24, 24, light, outer);
  c.frame(2, 2, 20, 20, inner);
  if (name == "dialog_special") {
    for (int x : {2, 21})
      for (int y : {2, 21}) c.set(x, y, ink);
    c.frame(4, 4, 16, 16, mid_light);
  }
}

// Button symbols take the hint's colour in their first slot; other arrows are ink, but for the new
// character screen's row arrow, which that screen hides through its third slot.
void paint_arrow(canvas& c, const image_entry& e, const std::string& name) {
  const unsigned char shape = has(e.path, "/symbols/") ? light : name == "arrow_right" ? mid_dark : ink;
  // Direction: 0 right, 1 left, 2 up, 3 down.
  int dir = 3;
  if (has(name, "right") || ends_with(name, "_r")) dir = 0;
  if (has(name, "left") || ends_with(name, "_l")) dir = 1;
  if (ends_with(name, "_u")) dir = 2;
  const bool hollow = ends_with(name, "_o") || ends_with(name, "_i");
  for (int i = 0; i < 4; ++i) {
    for (int j = -i; j <= i; ++j) {
      const bool edge = j == -i || j == i || i == 3;
      const unsigned char v = hollow && !edge ? light : shape;
      const int a = 2 + i, b = 4 + j;
      switch (dir) {
        case 0:
          c.set(7 - a, b, v);
          break;
        case 1:
          c.set(a, b, v);
          break;
        case 2:
          c.set(b, a, v);
          break;
        default:
          c.set(b, 7 - a, v);
          break;
      }
    }
  }
}

void paint_cursor(canvas& c) {
  const int w = c._w, h = c._h, arm = w < 8 ? 2 : w / 4;
  for (int x : {0, w - 1})
    for (int y : {0, h - 1}) {
      const int dx = x == 0 ? 1 : -1, dy = y == 0 ? 1 : -1;
      for (int k = 0; k < arm; ++k) {
        c.set(x + dx * k, y, ink);
        c.set(x, y + dy * k, ink);
      }
    }
}

// The world map's cursor: an L in each 8 x 8 corner cell using all four colour slots, since the map
// view draws it in chart 1's entries 1-4.
void paint_map_cursor(canvas& c) {
  for (int x : {0, 15})
    for (int y : {0, 15}) {
      const int dx = x == 0 ? 1 : -1, dy = y == 0 ? 1 : -1;
      for (int k = 0; k < 6; ++k) {
        const unsigned char outer = k < 2 ? light : ink;
        c.set(x + dx * k, y, outer);
        c.set(x, y + dy * k, outer);
        c.set(x + dx * k, y + dy, k % 2 ? mid_light : mid_dark);
        c.set(x + dx, y + dy * k, k % 2 ? mid_light : mid_dark);
      }
    }
}

// The on-screen keyboard's selector: brackets round one key at (0, 0); for the wide SHIFT key its
// left end at (8, 0) and its right end, twice as wide, at (0, 8).
void paint_keyboard_selector(canvas& c) {
  auto corner = [&c](int x, int y, int dx, int dy) {
    c.set(x, y, ink);
    c.set(x + dx, y, ink);
    c.set(x, y + dy, ink);
  };
  corner(0, 0, 1, 1);
  corner(7, 0, -1, 1);
  corner(0, 7, 1, -1);
  corner(7, 7, -1, -1);
  corner(8, 0, 1, 1);
  corner(8, 7, 1, -1);
  corner(15, 8, -1, 1);
  corner(15, 15, -1, -1);
}

// The on-screen keyboard's DEL and END keys, inked on a clear ground: DEL a key pointing left with a
// cross in it, END the arrow of a line's return.
void paint_keyboard_key(canvas& c, const std::string& name) {
  if (name == "special") {
    c.line(0, 4, 3, 1, ink);
    c.line(0, 4, 3, 7, ink);
    c.fill_rect(3, 1, 5, 1, ink);
    c.fill_rect(3, 7, 5, 1, ink);
    c.fill_rect(7, 1, 1, 7, ink);
    c.line(3, 3, 5, 5, ink);
    c.line(3, 5, 5, 3, ink);
    return;
  }
  c.fill_rect(6, 0, 1, 5, ink);
  c.fill_rect(1, 5, 6, 1, ink);
  c.line(0, 5, 3, 2, ink);
  c.line(0, 5, 3, 8, ink);
}

// A flower of four petals round a heart, in a 16 x 16 cell.
void flower(canvas& c, int x, int y) {
  for (auto [dx, dy] : {std::pair{0, -4}, {4, 0}, {0, 4}, {-4, 0}}) {
    c.disc(x + 8 + dx, y + 8 + dy, 3, mid_light);
    c.ring(x + 8 + dx, y + 8 + dy, 3, mid_dark);
  }
  c.disc(x + 8, y + 8, 2, ink);
}

// The trivia album's sheet: two flowers and two strips for its decorations, the English button
// labels in the picture's own row and, in the strip below it, the button borders with the Swedish
// labels inside; the scroll knob at (0, 144).
void paint_trivia_sheet(canvas& c) {
  // The album draws its titles and arrow in black: the list stands on white (slot 3) from the arrow's
  // column to the knob's.
  c.fill_rect(64, 12, 80, 112, ink);
  flower(c, 8, 64);
  flower(c, 16, 88);
  for (int x = 8; x < 56; ++x) {
    c.set(x, 112 + 3 + (x / 2) % 2, mid_dark);
    c.set(x, 120 + 2 + (x / 3) % 3, ink);
  }
  c.fill_rect(22, 136, 20, 8, light);
  c.fill_rect(111, 136, 21, 8, light);
  c.text(misc_fixed_4x6, "BACK", 22, 137, ink);
  c.text(misc_fixed_4x6, "VIEW", 111, 137, ink);
  c.fill_rect(0, 144, c._w, 8, canvas::clear);
  c.fill_rect(8, 144, 136, 8, light);
  c.frame(8, 144, 136, 8, mid_light);
  c.text(misc_fixed_4x6, "BAKAT", 29, 145, mid_dark);
  c.text(misc_fixed_4x6, "VISA", 119, 145, mid_dark);
  plate(c, 0, 144, 8, 8, mid_light, mid_dark);
}

void paint_screen(canvas& c, const image_entry& e) {
  const int h = e.h > 144 ? 144 : e.h;
  c.fill_rect(0, 0, e.w, h, light);
  plate(c, 0, 0, e.w, h, light, ink);
  c.frame(2, 2, e.w - 4, h - 4, mid_dark);
  c.fill_rect(3, 3, e.w - 6, 9, mid_light);
  c.centred_text(misc_fixed_4x6, upper_words(stem(e.path)), 3, 4, e.w - 6, 8, ink);
  for (int y = 16; y + 24 <= h - 4; y += 28) {
    plate(c, 8, y, e.w / 2 - 12, 24, mid_light, mid_dark);
    plate(c, e.w / 2 + 4, y, e.w / 2 - 12, 24, mid_light, mid_dark);
  }
  // The slot machine's front shows the reels, drawn behind it, through one window.
  if (has(e.path, "slot_machine/")) c.fill_rect(32, 24, 96, 64, canvas::clear);
  // Pieces cut from below the screen: numbered 16 x 8 cells.
  for (int y = 144, n = 0; y + 8 <= e.h; y += 8)
    for (int x = 0; x + 16 <= e.w; x += 16, ++n) {
      plate(c, x, y, 16, 8, mid_light, ink);
      c.centred_text(misc_fixed_4x6, std::to_string(n), x, y + 1, 16, 7, ink);
    }
  if (stem(e.path) == "trivia_screen") paint_trivia_sheet(c);
}

// The introduction's stage behind the professor's and the player's portraits, in the slots it
// draws white (2 and 3) and black (0 and 1): a white room, its floor drawn in black lines running
// towards the portraits. No caption: the story says where it is.
void paint_introduction_bg(canvas& c) {
  c.fill_rect(0, 0, 160, 144, mid_dark);
  c.fill_rect(0, 92, 160, 1, light);
  for (int x = -160; x <= 320; x += 40) c.line(80 + (x - 80) / 4, 92, x, 143, mid_light);
  for (int y : {100, 112, 130}) c.fill_rect(0, y, 160, 1, mid_light);
}

// The new character screen: a framed ground, under the hint bar along its top, round the square it
// cuts at (48, 40, 64, 56) and draws in black, blue, white and black. Inside the square the row
// labels (black, at x 56) and the figure (at (84, 64)) stand on white, the gender marks on a blue
// band along its top, and a blue frame holds it.
void paint_new_player_screen(canvas& c) {
  c.fill_rect(0, 0, 160, 144, mid_light);
  plate(c, 0, 0, 160, 144, mid_light, ink);
  c.frame(2, 2, 156, 140, light);
  c.fill_rect(48, 40, 64, 56, mid_dark);
  c.fill_rect(48, 40, 64, 8, mid_light);
  for (int k = 0; k < 3; ++k) c.frame(48 + k, 40 + k, 64 - 2 * k, 56 - 2 * k, mid_light);
  c.fill_rect(82, 80, 20, 1, mid_light);  // the floor the figure stands on
}

// A screen's background in the slots its screen colours: a framed ground in slot 0 and panels
// (x, y, w, h), each filled in slot 1 and edged in slot 2, that hold what the screen draws over them.
struct panel {
  int x, y, w, h;
};

void panelled_screen(canvas& c, std::initializer_list<panel> panels) {
  c.fill_rect(0, 0, 160, 144, light);
  plate(c, 0, 0, 160, 144, light, ink);
  c.frame(2, 2, 156, 140, mid_dark);
  for (const panel& p : panels) plate(c, p.x, p.y, p.w, p.h, mid_light, mid_dark);
}

// The character sheet holds the portrait at (8, 8); beside it the level, experience, "NAME/" and
// the name from x 64, and the chip and bow squares at y 40. Below, one panel holds every page:
// the status rows, the type labels at x 104, the stats in two columns whose values sit a line
// under their labels (the right column's at x 136), and the moves with their MP at x 104 and 128.
void paint_player_screen(canvas& c) {
  panelled_screen(c, {{62, 6, 96, 28}, {62, 37, 60, 22}, {8, 66, 150, 74}});
}

// The wallet card: the name, the money and the friend code in the upper panel (the portrait at
// (104, 8) is drawn over its right end), the page's items or tickets in the lower one, from y 88.
void paint_wallet_screen(canvas& c) { panelled_screen(c, {{8, 10, 148, 50}, {8, 70, 142, 70}}); }

// The mail list: the hint at (120, 8) and five rows from (8, 16) in one panel, the message's two
// lines at (8, 112) and (8, 128) in another. The texts are light, so the panels are filled in the
// screen's dark first slot, edged in its second, on a ground of its pale third.
void paint_mail_screen(canvas& c) {
  plate(c, 0, 0, 160, 144, mid_dark, ink);
  plate(c, 3, 3, 154, 96, light, mid_light);
  plate(c, 3, 102, 154, 39, light, mid_light);
}

// A chip's card: the sphere at (16, 24) and the first line under it at (16, 64) in the left panel,
// the name, state and figures from (72, 16) down to y 73 in the right one, the description's three
// lines from (16, 88) in the panel across the bottom, which runs on past the picture's right edge
// (a line's eighteenth letter ends there). The texts are light on the panels' dark fill.
void paint_chip_card(canvas& c) { panelled_screen(c, {{8, 16, 56, 60}, {66, 8, 92, 70}, {8, 82, 160, 58}}); }

// The character sheet's pieces below the picture: the chip and bow squares, the type caption, the page
// tab, the page cursor and the EXP and LV captions, each in the slots its sprite colours.
void paint_player_sheet_pieces(canvas& c) {
  c.fill_rect(0, 144, 160, 8, canvas::clear);
  for (int x : {0, 8}) {
    c.fill_rect(x, 144, 8, 8, mid_dark);
    c.frame(x, 144, 8, 8, mid_light);
  }
  c.fill_rect(16, 144, 24, 8, light);
  c.centred_text(misc_fixed_4x6, "TYPE", 16, 145, 24, 7, mid_light);
  plate(c, 40, 144, 8, 8, mid_dark, ink);
  for (int j = 0; j < 4; ++j) c.fill_rect(49 + j, 145 + j, 6 - 2 * j, 1, light);  // an arrow pointing down
  c.text(misc_fixed_4x6, "EXP", 57, 145, ink);
  // The level's digits start 8 pixels into its caption: LV keeps to the caption's first eight columns.
  c.text(misc_fixed_4x6, "LV", 88, 145, ink);
}

// The wallet card's pieces below the picture: the caption plate and the page captions in English
// and Swedish, the friend code's hashtag, the page-turn mark, the eight ticket frames and the two
// item marks.
void paint_wallet_pieces(canvas& c) {
  c.fill_rect(0, 144, 160, 32, canvas::clear);
  plate(c, 0, 144, 40, 8, light, ink);
  const struct {
    int x, y, w;
    const char* word;
  } captions[] = {{40, 144, 40, "TICKETS"}, {80, 144, 24, "ITEMS"}, {112, 144, 40, "BILJETT"}, {128, 160, 24, "SAKER"}};
  for (const auto& w : captions) c.centred_text(misc_fixed_4x6, w.word, w.x, w.y + 1, w.w, 7, ink);
  c.glyph(misc_fixed_4x6, '#', 106, 145, ink);
  for (int j = 0; j < 4; ++j) c.fill_rect(153 + j, 145 + j, 1, 7 - 2 * j, ink);  // pointing right
  for (int k = 0; k < 8; ++k) {
    c.frame(16 * k, 152, 16, 16, mid_light);
    c.frame(16 * k + 1, 153, 14, 14, ink);
  }
  c.disc(131, 155, 3, mid_dark);
  c.fill_rect(137, 153, 6, 6, mid_dark);
}

// Eight tickets, four to a row: a stub in the first colour, its number in the second.
void paint_tickets(canvas& c) {
  for (int k = 0; k < 8; ++k) {
    const int x = k % 4 * 16, y = k / 4 * 16;
    plate(c, x + 1, y + 3, 14, 10, mid_light, light);
    c.centred_text(misc_fixed_4x6, std::to_string(k + 1), x + 1, y + 5, 14, 7, mid_dark);
  }
}

// The radio's display glyphs: frequency digits 8 x 15 (1 to 5 on the first row, 6 to 9 and 0 on the
// second), the dot, station digits 8 x 8 on row 32, and the ST, FM and MHz labels on row 40.
void paint_radio_digits(canvas& c) {
  for (int d = 0; d <= 9; ++d) {
    const int cell = d == 0 ? 9 : d - 1;
    scaled_text(c, misc_fixed_4x6, std::to_string(d), cell % 5 * 16, cell / 5 * 16 + 1, 2, ink);
    c.glyph(misc_fixed_5x7, static_cast<unsigned char>('0' + d), 8 * d + 1, 32, ink);
  }
  c.fill_rect(72, 0, 2, 2, ink);
  c.text(misc_fixed_4x6, "ST", 2, 41, ink);
  c.text(misc_fixed_4x6, "FM", 18, 41, ink);
  c.text(misc_fixed_4x6, "MHZ", 33, 41, ink);
}

// The radio set: grate, body, the display window, the knob, screws, buttons and vent, each where its
// sprite cuts it.
void paint_radio(canvas& c) {
  c.fill_rect(0, 0, 160, 144, light);
  for (int y = 10; y < 144; y += 4) c.fill_rect(4, y, 56, 2, mid_dark);
  plate(c, 64, 8, 96, 136, mid_light, ink);
  c.fill_rect(64, 8, 88, 56, mid_light);
  c.frame(64, 8, 88, 56, ink);
  c.disc(132, 100, 11, mid_dark);
  c.ring(132, 100, 11, ink);
  c.disc(76, 76, 3, mid_dark);
  for (int x : {80, 112, 128}) plate(c, x, 72, 8, 8, mid_dark, ink);
  for (int y = 129; y < 136; y += 2) c.fill_rect(88, y, 48, 1, mid_dark);
}

// The words some pictures show; otherwise the name itself.
std::vector<std::string> words_of(const std::string& name) {
  if (name == "type_labels") return {"HEAT", "SOUND", "DAMP", "TYPE", "", ""};
  if (name == "shift") return {"shift", "SHIFT"};  // the keyboard's key in lower and upper case
  if (name == "kb_x") return {"X"};
  if (name == "kb_z") return {"Z"};
  if (name == "gp_a") return {"A"};
  if (name == "gp_b") return {"B"};
  if (name == "kb_bksp") return {"BKSP"};
  if (name == "kb_esc") return {"ESC"};
  if (name == "gp_select") return {"SEL"};
  if (name == "gp_start") return {"START"};
  if (name == "rights_reserved") return {"(C) THE GLIMMERKIN TEAM"};
  if (name == "banner") return {"JACKPOT"};
  return {upper_words(name)};
}

void paint_word(canvas& c, const image_entry& e, const std::string& name) {
  if (name == "logotype" && e.w == 72) {  // a letter cell and the name
    // The partner screen tints the cell's slots 0-2 and the name's slots 0-1; slot 3 stays black there.
    plate(c, 0, 0, 10, 16, mid_dark, mid_dark);
    c.glyph(misc_fixed_6x9, 'K', 2, 3, light);
    scaled_text(c, misc_fixed_5x7, "KESTO", 13, 2, 2, light);
    scaled_text(c, misc_fixed_5x7, "KESTO", 12, 1, 2, mid_light);
    return;
  }
  if (name == "logotype") {  // a flower over the word
    c.disc(32, 16, 12, mid_light);
    for (int k = 0; k < 6; ++k) c.disc(32 + (k % 3 - 1) * 8, 16 + (k / 3 * 2 - 1) * 6, 5, mid_dark);
    c.disc(32, 16, 4, ink);
    c.centred_text(misc_fixed_4x6, "NORVANE", 0, 32, 64, 8, ink);
    return;
  }
  if (name == "gcm3_mask" || name == "gmol_mask") {  // the chip card cuts the unit at (28, 8)
    plate(c, 28, 8, 32, 8, light, ink);
    c.centred_text(misc_fixed_4x6, name == "gcm3_mask" ? "g/cm3" : "g/mol", 28, 9, 32, 7, ink);
    return;
  }
  if (name == "main_title_logo") {
    // The sign stands at (8, 8) and the title's menu box opens over (0, 0, 104, 32): the name sits in
    // the sign's lower half, below the box, and a row of stars fills the half the box covers.
    plate(c, 0, 0, e.w, e.h, mid_light, ink);
    for (int x = 12; x < e.w - 8; x += 16) {
      c.fill_rect(x, 10, 3, 1, mid_dark);
      c.fill_rect(x + 1, 9, 1, 3, mid_dark);
    }
    scaled_text(c, misc_fixed_6x9, "GLIMMERKIN", 16, 27, 2, ink);
    scaled_text(c, misc_fixed_6x9, "GLIMMERKIN", 15, 26, 2, light);
    return;
  }
  const std::vector<std::string> words = words_of(name);
  const int cw = e.cell_w > 0 ? e.cell_w : e.w, ch = e.cell_h > 0 ? e.cell_h : e.h;
  size_t n = 0;
  for (int y = 0; y + ch <= e.h; y += ch)
    for (int x = 0; x + cw <= e.w; x += cw, ++n) {
      if (n >= words.size() || words[n].empty()) continue;
      plate(c, x, y, cw, ch, light, ink);
      const bitmap_font& f = ch >= 12 && static_cast<int>(words[n].size()) * 6 <= cw ? misc_fixed_5x7 : misc_fixed_4x6;
      c.centred_text(f, words[n], x, y + (ch >= 8 ? 1 : 0), cw, ch - 1, ink);
    }
}

// Walk sheets are drawn in the slots that carry colour whatever the owner's colours: the catalogue's
// and a new character's colours make slot 0 black and slot 3 black or transparent, so the outline,
// hair and marks are slot 0, the clothes or coat slot 1, the skin or face slot 2, and slot 3 is left
// out.
constexpr unsigned char outline = light, cloth = mid_light, skin = mid_dark;

// What tells one walk sheet from another: a letter on the chest, and the hair or ears.
struct look {
  enum top_kind { short_hair, long_hair, cap, bun, ears_up, ears_down } top = short_hair;
  char letter = '?';
};

// A player's persona is "m" or "f" and an age letter; other sheets take the first letter of their name
// and a top chosen by the name, so the computer characters and the animals differ from each other
// and from the personas.
look look_of(const std::string& path) {
  const std::string name = stem(path);
  look l;
  const unsigned h = hash(name);
  if (has(path, "/player/") && name.size() >= 2) {
    l.top = name[0] == 'f' ? look::long_hair : look::short_hair;
    l.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[1])));
    return l;
  }
  if (!name.empty()) l.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (has(path, "/creature/") || has(path, "/pet/"))
    l.top = h % 2 ? look::ears_up : look::ears_down;
  else
    l.top = h % 2 ? look::cap : look::bun;
  return l;
}

void head_top(canvas& c, int x, int y, int facing, look::top_kind top) {
  switch (top) {
    case look::short_hair:
    case look::long_hair:
      c.fill_rect(x + 5, y + 1, 6, 2, outline);
      c.fill_rect(x + 4, y + 2, 8, facing == 1 ? 3 : 1, outline);
      if (top == look::long_hair) {
        c.fill_rect(x + 3, y + 3, 2, 6, outline);
        c.fill_rect(x + 11, y + 3, 2, 6, outline);
      }
      break;
    case look::cap:
      c.fill_rect(x + 4, y, 8, 3, cloth);
      c.fill_rect(x + 3, y + 3, 10, 1, outline);  // the brim
      break;
    case look::bun:
      c.fill_rect(x + 5, y + 1, 6, 2, outline);
      c.disc(x + 8, y, 1, outline);
      break;
    case look::ears_up:
      c.fill_rect(x + 4, y, 2, 3, outline);
      c.fill_rect(x + 10, y, 2, 3, outline);
      break;
    case look::ears_down:
      c.fill_rect(x + 2, y + 2, 2, 5, outline);
      c.fill_rect(x + 12, y + 2, 2, 5, outline);
      break;
  }
}

// A figure in a 16 x 16 cell: facing 0 down, 1 up, 2 sideways (to the right); step 1 lifts a foot.
// The head fills rows 0 to 8 and the body rows 8 to 15; an animal stands on four legs. The eyes, the
// letter and the gaps beside the arms are cut out, so a figure whose colours are all black (as a
// server may leave them) still shows its face and its letter.
void figure(canvas& c, int x, int y, int facing, int step, int row, const look& l) {
  const bool beast = l.top == look::ears_up || l.top == look::ears_down;
  c.fill_rect(x + 4, y + 8, 8, 6, cloth);
  if (beast) {
    for (int lx : {4, 6, 9, 11}) c.fill_rect(x + lx, y + 14, 1, 1 + ((lx / 3 + step) % 2), outline);
  } else {
    c.fill_rect(x + 5, y + 14, 2, step ? 1 : 2, outline);
    c.fill_rect(x + 9, y + 14, 2, step ? 2 : 1, outline);
    if (facing != 2) {
      c.fill_rect(x + 2, y + 9, 1, 4, skin);  // the arms
      c.fill_rect(x + 13, y + 9, 1, 4, skin);
    }
  }
  if (facing == 0) c.glyph(misc_fixed_4x6, static_cast<unsigned char>(l.letter), x + 6, y + 9, canvas::clear, 5);
  const int hx = facing == 2 ? x + 1 : x;  // a side view looks ahead
  c.disc(hx + 8, y + 4, 4, skin);
  head_top(c, hx, y, facing, l.top);
  if (facing == 0) {
    c.set(hx + 6, y + 5, canvas::clear);
    c.set(hx + 10, y + 5, canvas::clear);
    if (beast) c.set(hx + 8, y + 7, outline);
  } else if (facing == 2) {
    c.set(hx + 10, y + 4, canvas::clear);
    c.set(hx + 12, y + 6, outline);
  }
  if (row == 1) c.fill_rect(x, y + 12, 16, 4, cloth);           // swimming
  if (row == 2) c.ring(x + 8, y + 14, 2, outline);              // bike
  if (row == 3) c.line(x + 12, y + 8, x + 15, y + 1, outline);  // rod
  if (row >= 4) c.frame(x + 1, y + 10, 14, 6, outline);         // cart
}

// An item in every cell of its sheet: a plate in the cloth slot with its initials cut out,
// two letters so that names sharing a first letter still differ.
void thing(canvas& c, int x, int y, const std::string& name) {
  const size_t gap = name.find('_');
  std::string initials = name.substr(0, 1);
  initials += gap != std::string::npos && gap + 1 < name.size() ? name[gap + 1] : name.size() > 1 ? name[1] : ' ';
  plate(c, x + 1, y + 3, 14, 12, cloth, outline);
  c.fill_rect(x + 5, y + 1, 6, 2, skin);  // a handle or top
  c.centred_text(misc_fixed_4x6, upper_words(initials), x + 1, y + 6, 14, 7, canvas::clear);
}

// A trap in a 16 x 16 cell, a picture of its kind, so that a yard of them reads without letters:
// each cuts a few clear pixels out of its shape, so it still shows in black.
void trap_picture(canvas& c, int x, int y, const std::string& name) {
  auto cut = [&c, x, y](std::initializer_list<std::pair<int, int>> at) {
    for (auto [i, j] : at) c.set(x + i, y + j, canvas::clear);
  };
  if (name == "breakable_rock") {  // a rock split by a crack
    c.disc(x + 8, y + 9, 6, cloth);
    c.ring(x + 8, y + 9, 6, outline);
    cut({{7, 5}, {8, 6}, {8, 7}, {9, 8}, {9, 9}, {8, 10}, {7, 11}});
  } else if (name == "cuttable_plant") {  // a bush of three leaves on a stem
    c.fill_rect(x + 7, y + 9, 2, 7, skin);
    for (auto [dx, dy] : {std::pair{4, 6}, {11, 6}, {8, 3}}) {
      c.disc(x + dx, y + dy, 3, cloth);
      c.ring(x + dx, y + dy, 3, outline);
      c.set(x + dx, y + dy, canvas::clear);
    }
  } else if (name == "obscure_hole") {  // a pit, its rim lit on the far side
    for (int j = 0; j < 8; ++j) {
      const int half = j < 4 ? 3 + 2 * j : 17 - 2 * j;
      c.fill_rect(x + 8 - half / 2 - 2, y + 5 + j, half + 4, 1, j < 2 ? cloth : skin);
    }
    c.frame(x + 1, y + 6, 14, 6, outline);
    cut({{5, 9}, {8, 8}, {11, 9}});
  } else if (name == "ice_pillar") {  // a crystal standing on end
    c.fill_rect(x + 4, y + 2, 8, 13, cloth);
    c.frame(x + 4, y + 2, 8, 13, outline);
    c.fill_rect(x + 6, y + 1, 4, 1, outline);
    cut({{6, 4}, {7, 5}, {6, 8}, {7, 9}, {9, 11}});
  } else if (name == "movable_boulder") {  // a round stone with arrows to push it by
    c.disc(x + 8, y + 8, 7, skin);
    c.ring(x + 8, y + 8, 7, outline);
    c.fill_rect(x + 4, y + 8, 9, 1, cloth);
    c.fill_rect(x + 8, y + 4, 1, 9, cloth);
    cut({{5, 5}, {11, 5}, {5, 11}, {11, 11}});
  } else if (name == "secret_door") {  // a door in the ground, its planks and ring
    c.fill_rect(x + 2, y + 3, 12, 11, cloth);
    c.frame(x + 2, y + 3, 12, 11, outline);
    for (int i : {5, 8, 11}) c.fill_rect(x + i, y + 4, 1, 9, skin);
    cut({{7, 8}, {9, 8}});
  } else if (name == "whirlpool") {  // a flat pool of water turning round a dark eye
    for (int j = 0; j < 9; ++j) {
      const int half = j == 0 || j == 8 ? 4 : j == 1 || j == 7 ? 6 : 7;
      c.fill_rect(x + 8 - half, y + 4 + j, 2 * half, 1, j == 0 || j == 8 ? outline : cloth);
    }
    c.ring(x + 8, y + 8, 3, skin);
    c.disc(x + 8, y + 8, 1, outline);
    cut({{8, 8}, {3, 8}, {12, 8}});
  } else if (name == "gravel") {  // a heap of small stones
    for (auto [dx, dy] : {std::pair{4, 11}, {8, 12}, {12, 11}, {6, 8}, {10, 8}, {8, 5}}) {
      c.disc(x + dx, y + dy, 2, cloth);
      c.set(x + dx, y + dy, canvas::clear);
      c.set(x + dx + 1, y + dy + 1, outline);
    }
  } else if (name == "leaf") {  // a leaf with its veins
    for (int j = 0; j < 12; ++j) {
      const int half = j < 6 ? j : 11 - j;
      c.fill_rect(x + 8 - half, y + 2 + j, 2 * half + 1, 1, cloth);
    }
    c.line(x + 8, y + 2, x + 8, y + 15, skin);
    cut({{6, 7}, {10, 7}, {6, 10}, {10, 10}});
  } else if (name == "cart") {  // a box on two wheels
    c.fill_rect(x + 1, y + 4, 14, 7, cloth);
    c.frame(x + 1, y + 4, 14, 7, outline);
    for (int wx : {4, 11}) {
      c.disc(x + wx, y + 12, 2, outline);
      c.set(x + wx, y + 12, canvas::clear);
    }
    cut({{5, 7}, {8, 7}, {11, 7}});
  } else if (name == "bubble") {  // a bubble with its shine
    c.disc(x + 8, y + 8, 6, skin);
    c.ring(x + 8, y + 8, 6, outline);
    c.fill_rect(x + 5, y + 5, 2, 2, cloth);
    cut({{9, 9}, {10, 10}, {8, 11}});
  } else {
    thing(c, x, y, name);
  }
}

void paint_walk(canvas& c, const image_entry& e) {
  const bool item = has(e.path, "/item/"), trap = has(e.path, "/trap/");
  const look l = look_of(e.path);
  for (int row = 0; row * 16 + 16 <= e.h; ++row)
    for (int col = 0; col * 16 + 16 <= e.w; ++col) {
      if (trap)
        trap_picture(c, col * 16, row * 16, stem(e.path));
      else if (item)
        thing(c, col * 16, row * 16, stem(e.path));
      else
        figure(c, col * 16, row * 16, col / 2 % 3, col % 2, row, l);
    }
}

void paint_portrait(canvas& c, const image_entry& e, const std::string& label) {
  const int w = e.w, h = e.h, r = w / 4;
  plate(c, 0, 0, w, h, mid_light, ink);
  const int cx = w / 2, cy = h / 2 - 4;
  c.disc(cx, cy, r + 2, mid_dark);
  c.disc(cx, cy + 2, r, light);
  c.ring(cx, cy + 2, r, ink);
  c.fill_rect(cx - r / 2 - 1, cy + 1, 2, 2, ink);
  c.fill_rect(cx + r / 2, cy + 1, 2, 2, ink);
  c.line(cx - 2, cy + r / 2 + 3, cx + 2, cy + r / 2 + 3, ink);
  c.fill_rect(1, h - 9, w - 2, 8, light);
  c.centred_text(misc_fixed_4x6, upper_words(label), 1, h - 8, w - 2, 7, ink);
}

// A player's portrait stands 40 wide in the middle of its 56 x 56: the wallet card draws it at (104, 8)
// over the right end of its name and friend code lines, which the clear sides leave to be read.
void paint_player_portrait(canvas& c, const image_entry& e, const std::string& label) {
  constexpr int side = 8;
  image_entry inner = e;
  inner.w = e.w - 2 * side;
  canvas face(inner.w, e.h);
  paint_portrait(face, inner, label);
  for (int y = 0; y < e.h; ++y)
    for (int x = 0; x < inner.w; ++x) c.set(side + x, y, face.at(x, y));
}

// The album's entry pictures come in pairs drawn one over the other: the first a framed face named by
// its entry (the blank entry's a question mark, naming nothing), the second an overlay of a small star
// in its corner that leaves the first to be seen.
void paint_album_picture(canvas& c, const image_entry& e, const std::string& name) {
  const std::string entry = name.substr(0, name.size() - 1);
  if (ends_with(name, "2")) {
    c.line(e.w - 9, 3, e.w - 3, 9, ink);
    c.line(e.w - 9, 9, e.w - 3, 3, ink);
    c.line(e.w - 6, 2, e.w - 6, 10, ink);
    return;
  }
  if (entry == "null") {
    plate(c, 0, 0, e.w, e.h, mid_light, ink);
    scaled_text(c, misc_fixed_5x7, "?", e.w / 2 - 7, e.h / 2 - 12, 3, ink);
    return;
  }
  paint_portrait(c, e, entry);
}

// The log-in keypad's keys, 16 x 16 each: the digits with '0' first, A-J, K-T, then U-Z, NEXT, OK
// and a blank key.
void paint_keypad(canvas& c) {
  const std::string rows[4] = {"0123456789", "ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ"};
  auto key = [&c](int x, int y) {
    plate(c, x, y, 16, 16, light, ink);
    c.fill_rect(x + 1, y + 14, 14, 1, mid_dark);
  };
  for (int r = 0; r < 4; ++r)
    for (int i = 0; i < static_cast<int>(rows[r].size()); ++i) {
      key(i * 16, r * 16);
      c.glyph(misc_fixed_5x7, static_cast<unsigned char>(rows[r][static_cast<size_t>(i)]), i * 16 + 5, r * 16 + 4, ink);
    }
  key(96, 48);  // NEXT: an arrow to the right
  c.line(100, 55, 109, 55, ink);
  c.line(106, 52, 109, 55, ink);
  c.line(106, 58, 109, 55, ink);
  key(112, 48);  // OK
  c.text(misc_fixed_4x6, "OK", 116, 53, ink);
  key(128, 48);  // blank
}

// Pictures of the intro and title scenes and the full-screen overlays, which are drawn over other
// pictures and so stay mostly transparent.
void paint_scenery(canvas& c, const image_entry& e, const std::string& name) {
  const int w = e.w, h = e.h;
  unsigned seed = hash(e.path);
  auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  if (has(name, "stars") || name == "drench-0") {
    const bool rain = name == "drench-0";
    for (int k = 0; k < (rain ? 90 : 60); ++k) {
      const int x = static_cast<int>(next() % static_cast<unsigned>(w)),
                y = static_cast<int>(next() % static_cast<unsigned>(h));
      if (rain) {
        c.line(x, y, x - 2, y + 5, mid_light);
      } else {
        c.set(x, y, k % 5 ? mid_light : light);
        if (k % 9 == 0) {
          c.set(x - 1, y, mid_light);
          c.set(x + 1, y, mid_light);
          c.set(x, y - 1, mid_light);
          c.set(x, y + 1, mid_light);
        }
      }
    }
  } else if (name == "gradient") {
    for (int y = 0; y < h; ++y) c.fill_rect(0, y, w, 1, static_cast<unsigned char>(y * 4 / h));
  } else if (name == "planet") {
    c.disc(w / 2, h, h - 4, mid_dark);
    c.ring(w / 2, h, h - 4, ink);
    c.disc(w / 2 - 12, h - 20, 6, mid_light);
    c.disc(w / 2 + 16, h - 36, 4, mid_light);
  } else if (name == "clouds") {
    for (int x = 6; x < w - 4; x += 10) {
      const int r = 4 + static_cast<int>(next() % 4);
      c.disc(x, h - r - 1, r, light);
    }
    c.fill_rect(2, h - 4, w - 4, 3, mid_light);
  } else if (name == "skyscrapers") {
    for (int x = 0; x < w; x += 14) {
      const int top = 8 + static_cast<int>(next() % 30);
      c.fill_rect(x, top, 12, h - top, mid_dark);
      c.frame(x, top, 12, h - top, ink);
      for (int y = top + 3; y < h - 3; y += 5)
        for (int wx = x + 2; wx < x + 10; wx += 3)
          if (next() % 3) c.set(wx, y, light);
    }
  } else if (name == "grass") {
    c.fill_rect(0, 16, w, h - 16, mid_light);
    for (int x = 0; x < w; x += 2)
      c.line(x, 16, x + static_cast<int>(next() % 3) - 1, 16 - static_cast<int>(next() % 6), mid_dark);
  } else if (name == "saucer") {
    c.disc(w / 2, h / 2 - 2, 5, mid_light);
    c.ring(w / 2, h / 2 - 2, 5, ink);
    c.fill_rect(2, h / 2, w - 4, 4, mid_dark);
    c.frame(2, h / 2, w - 4, 4, ink);
  } else {  // a tackle: speed lines across the screen
    const bool left = ends_with(name, "_l");
    for (int y = 6; y < h; y += 9) {
      const int len = 20 + static_cast<int>(next() % 40), x = static_cast<int>(next() % static_cast<unsigned>(w));
      c.line(left ? x : w - x, y, left ? x + len : w - x - len, y, mid_light);
    }
  }
}

// The new character screen tints a mark's background (slot 0) to show which gender is chosen; the
// mark itself is in slot 1.
// The contact screen's speaker: the box and cone in the first slot, the sound in the second, on a
// clear ground, since that screen hides the last two slots.
void paint_speaker(canvas& c) {
  c.fill_rect(0, 3, 2, 3, light);
  c.fill_rect(2, 2, 1, 5, light);
  c.fill_rect(3, 1, 1, 7, light);
  c.fill_rect(5, 3, 1, 3, mid_light);
  c.fill_rect(7, 1, 1, 7, mid_light);
}

void paint_mark(canvas& c, const std::string& name) {
  if (name == "speaker") return paint_speaker(c);
  c.fill_rect(0, 0, 8, 8, light);
  if (name == "male") {  // a ring, its arrow to the upper right
    c.ring(3, 4, 2, mid_light);
    c.line(5, 2, 7, 0, mid_light);
    c.fill_rect(5, 0, 2, 1, mid_light);
    c.fill_rect(7, 1, 1, 2, mid_light);
  } else {  // a ring over a cross
    c.ring(4, 2, 2, mid_light);
    c.fill_rect(4, 5, 1, 3, mid_light);
    c.fill_rect(2, 6, 5, 1, mid_light);
  }
}

// An ellipse filling w x h at (x, y): its edge in slot 0, the face in slot 2 with a slot-3 shine on
// its upper left and a slot-1 shade on its lower right.
void coin_face(canvas& c, int x, int y, int w, int h) {
  const double rx = w / 2.0, ry = h / 2.0;
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      const double dx = (px + 0.5 - rx) / rx, dy = (py + 0.5 - ry) / ry, d = dx * dx + dy * dy;
      if (d > 1.0) continue;
      unsigned char v = mid_dark;
      if (d > 0.6) v = light;
      else if (dx + dy < -0.5) v = ink;
      else if (dx + dy > 0.6) v = mid_light;
      c.set(x + px, y + py, v);
    }
}

// The falling coin's turn: eight pictures 24 wide one above the other, each as high as the coin
// looks at that angle. The symbol is one coin wholly in slot 0, which its owner tints.
void paint_coin(canvas& c, const std::string& name) {
  if (name == "coin_symbol") {
    c.disc(4, 4, 3, light);
    return;
  }
  constexpr int heights[8] = {24, 16, 8, 16, 24, 16, 8, 16};
  int y = 0;
  for (int h : heights) {
    coin_face(c, 1, y, 22, h);
    y += h;
  }
}

// The trivia card's frame is drawn in silver (slot 0), cool silver (1), bright silver (2) and white
// (3) on white paper; the ornaments' slot 0 is orange. Border pieces are symmetric across the
// band, since the right and bottom edges reuse the left and top pieces.
namespace diploma_art {

constexpr unsigned char silver = 0, cool = 1, bright = 2, paper = 3;

void band(canvas& c, int x, int y, int w, int h, bool vertical) {
  c.fill_rect(x, y, w, h, bright);
  if (vertical) {
    c.fill_rect(x, y, 1, h, silver);
    c.fill_rect(x + w - 1, y, 1, h, silver);
  } else {
    c.fill_rect(x, y, w, 1, silver);
    c.fill_rect(x, y + h - 1, w, 1, silver);
  }
}

// A corner: the band from the cell's middle towards its two neighbours.
void corner(canvas& c, int x, int y, bool right, bool down) {
  band(c, x + (right ? 2 : 0), y + 2, 6, 4, false);
  band(c, x + 2, y + (down ? 2 : 0), 4, 6, true);
  c.fill_rect(x + 3, y + 3, 2, 2, cool);
}

void arrow(canvas& c, int x, int y, bool down) {
  for (int i = 0; i < 4; ++i) {
    const int row = down ? y + 2 + i : y + 5 - i;
    c.fill_rect(x + 4 + i, row, 8 - 2 * i, 1, paper);
    c.set(x + 3 + i, row, silver);
    c.set(x + 12 - i, row, silver);
  }
}

}  // namespace diploma_art

void paint_diploma(canvas& c) {
  using namespace diploma_art;
  c.fill_rect(0, 0, c._w, c._h, paper);
  corner(c, 0, 0, true, true);
  corner(c, 64, 0, false, true);
  corner(c, 64, 64, false, false);
  corner(c, 0, 64, true, false);
  for (int k = 0; k < 3; ++k) {
    band(c, 8 + 8 * k, 2, 8, 4, false);
    c.set(8 + 8 * k + 2 * k + 1, 3, cool);  // the three pieces differ, so the run shows its phase
    band(c, 2, 8 + 8 * k, 4, 8, true);
    c.set(3, 8 + 8 * k + 2 * k + 1, cool);
    c.fill_rect(8 + 8 * k, 51, 8, 2, silver);  // divider
    c.set(8 + 8 * k + 3 * k + 1, 50, cool);
  }
  for (int ox : {8, 24}) {  // left and right ornaments, 16 x 16 each
    c.disc(ox + 8, 40, 6, silver);
    c.disc(ox + 8, 40, 3, bright);
    c.set(ox + 8, 40, cool);
  }
  c.fill_rect(8, 16, 64, 16, bright);  // the banner across both rows
  c.fill_rect(8, 17, 64, 1, silver);
  c.fill_rect(8, 30, 64, 1, silver);
  c.fill_rect(8, 19, 64, 1, cool);
  c.fill_rect(8, 28, 64, 1, cool);
  c.fill_rect(48, 32, 16, 16, canvas::clear);
  arrow(c, 48, 32, true);
  arrow(c, 48, 40, false);
}

// The trousers screen: the background (0, 0, 160, 96) in its four slots, and below it the pieces cut
// from it: three pairs of trousers in slots 1 and 2 (long, short, and long with a key on a pocket),
// the trade and crafting cursor, the left/right hint in slot 3 alone, and the pocket names in slot
// 0 on slot 3, the item screen's at (72, 104), (112, 104) and (96, 104), crafting's down x 128.
void paint_legs(canvas& c) {
  c.fill_rect(0, 0, 160, 96, light);
  plate(c, 0, 0, 160, 96, light, ink);
  plate(c, 44, 4, 112, 84, mid_light, mid_dark);
  plate(c, 4, 12, 32, 42, mid_light, mid_dark);
  auto trousers = [&c](int x, int leg_h, bool key) {
    c.fill_rect(x + 5, 99, 14, 5, mid_dark);  // the waist
    c.fill_rect(x + 5, 104, 6, leg_h, mid_light);
    c.fill_rect(x + 13, 104, 6, leg_h, mid_light);
    c.fill_rect(x + 11, 104, 2, 3, mid_light);
    if (key) {
      c.ring(x + 8, 108, 1, mid_dark);
      c.fill_rect(x + 8, 110, 1, 3, mid_dark);
    }
  };
  trousers(0, 17, false);
  trousers(24, 8, false);
  trousers(48, 17, true);
  for (int i = 0; i < 4; ++i) c.fill_rect(73 + i, 97 + i, 1, 6 - 2 * i, ink);  // the cursor
  c.text(misc_fixed_4x6, "<     >", 82, 97, ink);
  const struct {
    int x, y, w;
    const char* name;
  } names[] = {{72, 104, 24, "ITEMS"}, {112, 104, 24, "TUTOR"}, {96, 104, 16, "KEY"},
               {128, 96, 24, "ITEMS"}, {128, 128, 24, "TOKENS"}, {128, 112, 24, "HANDY"}};
  for (const auto& n : names) {
    c.fill_rect(n.x, n.y, n.w, 8, ink);
    c.centred_text(misc_fixed_4x6, n.name, n.x, n.y + 1, n.w, 7, light);
  }
  // The crafting pocket names differ from the item screen's by a mark in their corner.
  for (int y : {96, 112, 128}) c.set(128, y, mid_dark);
}

// The item screen's dot stands where a row's count ends: drawn small and low, it leaves the count's
// last digit readable.
void paint_dot(canvas& c) { c.fill_rect(6, 6, 2, 2, light); }

// Each 8 x 8 tile framed in ink on a ground that steps through the other slots, with its column as a
// bar along the top and its row as a bar down the left, so that a tile shows where it was cut from.
// The piece's name is spelt along its tiles, a letter each, and its ground starts from a step of its
// own, so pieces differ from each other. The second variation ("x") takes the next ground and a cross
// instead.
void paint_furniture(canvas& c, const image_entry& e, const std::string& name) {
  const bool second = ends_with(name, "x");
  const std::string word = upper_words(name.substr(0, name.find('_')));
  const unsigned shift = hash(word) % 3 + (second ? 1 : 0);
  for (int r = 0; r * 8 < e.h; ++r)
    for (int col = 0; col * 8 < e.w; ++col) {
      const int x = col * 8, y = r * 8;
      const auto ground = static_cast<unsigned char>((static_cast<unsigned>(col + 2 * r) + shift) % 3);
      c.fill_rect(x, y, 8, 8, ground);
      c.frame(x, y, 8, 8, ink);
      c.fill_rect(x + 2, y + 1, col % 5 + 1, 1, ink);
      c.fill_rect(x + 1, y + 2, 1, r % 5 + 1, ink);
      if (second) {
        c.line(x + 3, y + 3, x + 6, y + 6, ink);
        c.line(x + 3, y + 6, x + 6, y + 3, ink);
      } else {
        const size_t letter = static_cast<size_t>(r * (e.w / 8) + col) % word.size();
        c.glyph(misc_fixed_4x6, static_cast<unsigned char>(word[letter]), x + 3, y + 2, ink, 5);
      }
    }
}

// The marks drawn at a row's end (the trade list's at x 152, inside its box's right edge piece, whose
// frame lines run at x 157 and 159): a plate 5 x 7 in the cell's left part, so that it shows whole
// inside the box, apart from the edge and from the row below.
void paint_row_mark(canvas& c, const image_entry& e) {
  image_entry inner = e;
  inner.w = 5;
  inner.h = 7;
  canvas small(5, 7);
  paint_cells(small, inner);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 5; ++x) c.set(x, y, small.at(x, y));
}

// The room's floor tilesets, 16 x 32: wall tiles in the upper half, floor tiles in the lower, cut
// by the room as its rows and columns fall. No tile carries a letter or a mark that looks like one:
// each is a ground with straight lines across it, so the furniture stands out from the floor. The
// walls are panels, light with ink seams; the floors, in the middle slots, differ by tileset: tiles,
// planks, boards, a fine grid, and the fifth a chequer whose two columns take opposite grounds.
void paint_tileset(canvas& c, const std::string& name) {
  const int n = name.back() - '0';
  for (int x : {0, 8}) {
    c.fill_rect(x, 0, 8, 16, light);
    for (int y : {0, 4, 8, 12}) c.fill_rect(x, y + 3, 8, 1, ink);
    const bool dark = n == 4 && x == 8;
    c.fill_rect(x, 16, 8, 16, dark ? mid_dark : mid_light);
    const unsigned char seam = dark ? mid_light : mid_dark;
    for (int y : {16, 24}) {
      if (n == 0 || n == 3) c.fill_rect(x, y, 8, 1, seam);
      if (n == 0 || n == 2 || n == 3) c.fill_rect(x, y, 1, 8, seam);
      if (n == 1) {
        c.fill_rect(x, y, 8, 1, seam);
        c.fill_rect(x, y + 4, 8, 1, seam);
      }
      if (n == 2 || n == 3) c.fill_rect(x + 4, y, 1, 8, seam);
      if (n == 3) c.fill_rect(x, y + 4, 8, 1, seam);
    }
  }
}

// The room's exit, 32 x 16 over the floor where the player leaves: a mat in the slots no floor tile
// uses, with two arrows pointing out of the room.
void paint_exit_mark(canvas& c) {
  plate(c, 0, 0, 32, 16, light, ink);
  for (int ax : {8, 24}) {
    c.fill_rect(ax - 1, 3, 2, 5, ink);
    for (int j = 0; j < 4; ++j) c.fill_rect(ax - 4 + j, 8 + j, 8 - 2 * j, 1, ink);
  }
}

}  // namespace

canvas image_painter::paint(const image_entry& e) {
  canvas c(e.w, e.h);
  const std::string name = stem(e.path);
  switch (e.style) {
    case paint_style::solid:
      c.fill_rect(0, 0, e.w, e.h, light);
      break;
    case paint_style::clear:
      break;
    case paint_style::font:
      paint_font(c, name);
      break;
    case paint_style::box:
      paint_box(c, name);
      break;
    case paint_style::arrow:
      paint_arrow(c, e, name);
      break;
    case paint_style::cursor:
      if (name == "keyboard_selector")
        paint_keyboard_selector(c);
      else
        name == "map_cursor" ? paint_map_cursor(c) : paint_cursor(c);
      break;
    case paint_style::screen:
      if (name == "radio") {
        paint_radio(c);
        break;
      }
      if (name == "new_player_screen") {
        paint_new_player_screen(c);
        break;
      }
      if (name == "introduction_bg") {
        paint_introduction_bg(c);
        break;
      }
      if (name == "player_screen") {
        paint_player_screen(c);
        paint_player_sheet_pieces(c);
      } else if (name == "wallet_screen") {
        paint_wallet_screen(c);
        paint_wallet_pieces(c);
      } else if (name == "mail_screen") {
        paint_mail_screen(c);
      } else if (name == "special_background_mask") {
        paint_chip_card(c);
      } else {
        paint_screen(c, e);
      }
      break;
    case paint_style::word:
      name == "tickets" ? paint_tickets(c) : paint_word(c, e, name);
      break;
    case paint_style::walk:
      paint_walk(c, e);
      break;
    case paint_style::portrait:
      if (has(e.path, "dialog/trivia/"))
        paint_album_picture(c, e, name);
      else
        has(e.path, "portrait/player/") ? paint_player_portrait(c, e, name) : paint_portrait(c, e, name);
      break;
    case paint_style::keypad:
      paint_keypad(c);
      break;
    case paint_style::scenery:
      paint_scenery(c, e, name);
      break;
    case paint_style::diploma:
      paint_diploma(c);
      break;
    case paint_style::mark:
      paint_mark(c, name);
      break;
    case paint_style::outline:
      c.frame(0, 0, e.w, e.h, light);
      break;
    case paint_style::legs:
      paint_legs(c);
      break;
    case paint_style::dot:
      paint_dot(c);
      break;
    case paint_style::coin:
      paint_coin(c, name);
      break;
    case paint_style::furniture:
      if (has(e.path, "/tileset/"))
        paint_tileset(c, name);
      else
        name == "exit" ? paint_exit_mark(c) : paint_furniture(c, e, name);
      break;
    case paint_style::cells:
      if (name == "digits" && has(e.path, "radio/"))
        paint_radio_digits(c);
      else if (name == "knob")
        c.disc(3, 3, 3, light);  // the marker's dot
      else if (has(e.path, "font/") && (name == "special" || name == "end"))
        paint_keyboard_key(c, name);
      else if (has(e.path, "dialog/symbols/") && (name == "bowtie" || name == "dot" || name == "zav_chip"))
        paint_row_mark(c, e);
      else if (name == "meta_hotkeys")
        paint_editor_hotkeys(c);
      else
        paint_cells(c, e);
      // The map view's up/down hint: two arrows in its silver slots in the fifth cell.
      if (has(e.path, "dialog/map/graphics")) {
        c.fill_rect(32, 0, 8, 8, canvas::clear);
        for (int i = 0; i < 3; ++i) {
          c.fill_rect(36 - i, i, 2 * i + 1, 1, ink);
          c.fill_rect(36 - i, 7 - i, 2 * i + 1, 1, mid_dark);
        }
      }
      break;
  }
  return c;
}

canvas image_painter::error_image() {
  canvas c(16, 16);
  plate(c, 0, 0, 16, 16, light, ink);
  c.line(3, 3, 12, 12, ink);
  c.line(3, 12, 12, 3, ink);
  c.line(4, 3, 12, 11, mid_dark);
  return c;
}
