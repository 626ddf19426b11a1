/*
 * Turns a symbol code and a short text into a row of sprites and glyph cells, then draws them. All
 * layout happens in the constructor: the symbol is chosen first and leaves its width in _w, the
 * label is laid out from there, and _w ends as the width of the whole hint. The bar uses those
 * widths to chain its three hints, so drawing only replays stored rectangles with the hint's
 * position added.
 */
#include "gui/components/instructions_graphic.h"

#include <cstdio>

#include "platform/globals.h"
#include "norvane/core/nvn_color_id.h"
#include "norvane/os/fault_log.h"
#include "platform/video.h"

namespace {

constexpr unsigned short T = NVN_COLOR_CHROMA_KEY;

struct symbol_set {
  const char* keyboard[2];
  const char* gamepad[2];
  int width;
};

// The width must equal the summed widths of the pictures listed with it: the label starts at this
// width, while draw steps by each picture's own width. A code outside 1 to 6 gives width 0, so the
// label starts at the hint's own x.
symbol_set symbols_of(char code) {
  switch (code) {
    case 1: return {{"dialog/symbols/arrow_l.bmp", "dialog/symbols/arrow_r.bmp"},
                    {"dialog/symbols/arrow_l.bmp", "dialog/symbols/arrow_r.bmp"}, 16};
    case 2: return {{"dialog/symbols/arrow_u.bmp", "dialog/symbols/arrow_d.bmp"},
                    {"dialog/symbols/arrow_u.bmp", "dialog/symbols/arrow_d.bmp"}, 16};
    case 3: return {{"dialog/symbols/kb_bksp.bmp", nullptr}, {"dialog/symbols/gp_select.bmp", nullptr}, 24};
    case 4: return {{"dialog/symbols/kb_esc.bmp", nullptr}, {"dialog/symbols/gp_start.bmp", nullptr}, 24};
    case 5: return {{"dialog/symbols/kb_x.bmp", nullptr}, {"dialog/symbols/gp_a.bmp", nullptr}, 8};
    case 6: return {{"dialog/symbols/kb_z.bmp", nullptr}, {"dialog/symbols/gp_b.bmp", nullptr}, 8};
    default: return {{nullptr, nullptr}, {nullptr, nullptr}, 0};
  }
}

struct glyph {
  __nvn_rect<int> cell;
  int advance;
};

// The hint font: lower case 4 x 8 and capitals 5 x 8 at a 5-pixel pitch; the space is the sheet's
// first pixel drawn 1 x 8. Anything else has no cell and ends the label.
glyph glyph_of(char c) {
  // For example, 'c' is two letters after 'a', so its cell starts at x 10 on the top row.
  if (c >= 'a' && c <= 'z') return {{5 * (c - 'a'), 0, 4, 8}, 4};
  // M, W and Q keep a 5-pixel cell but get a 6-pixel destination, so the next letter starts one
  // pixel further on.
  if (c >= 'A' && c <= 'Z') return {{5 * (c - 'A'), 8, 5, 8}, c == 'M' || c == 'W' || c == 'Q' ? 6 : 5};
  if (c == ' ') return {{0, 0, 1, 1}, 1};
  return {{0, 0, 0, 0}, 0};
}

bool empty_cell(const __nvn_rect<int>& r) { return r._w <= 0 || r._h <= 0; }

void draw_at(const sprite& s, __nvn_rect<int> src, __nvn_rect<int> dst, const unsigned short* colors) {
  video::draw::chart_based_draw(s._iif, s._chart, colors, &src, &dst, video::_color_surface);
}

}  // namespace

instructions_item::instructions_item(char symbol, const char* label, unsigned short color, int x, int y)
    : _instructions_font("font/inst.bmp", 0, color, T, T, T), _x(x), _y(y), _color(color) {
  set_symbol(symbol);
  build_label(label ? label : "");
}

void instructions_item::set_symbol(char symbol) {
  const symbol_set set = symbols_of(symbol);
  // A null path becomes a default sprite in the loop below, and draw passes over a sprite that has
  // no _iif.
  const char* const* paths = cache._controller ? set.gamepad : set.keyboard;
  // Only code 4 takes the hint's colour in its fourth slot as well; the others leave that slot at
  // the chroma key.
  const unsigned short fourth = symbol == 4 ? _color : T;
  for (int i = 0; i < 2; ++i)
    _symb[i] = paths[i] ? sprite(paths[i], 0, _color, T, T, fourth) : sprite();
  _w = set.width;
}

void instructions_item::build_label(const char* label) {
  // Starts after the symbol, so set_symbol must have run. With code 5 and the label "OK", O lies
  // at 8, K at 13, and _w becomes 18.
  int x = _w, n = 0;
  for (; label[n] != 0 && n < label_capacity - 1; ++n) {
    const glyph g = glyph_of(label[n]);
    _src_rect[n] = g.cell;
    _dst_rect[n] = {x, 0, g.advance, 8};
    x += g.advance;
  }
  // Clears the rest of both arrays; the empty cell after the last letter is what stops draw.
  for (int i = n; i < label_capacity; ++i) _src_rect[i] = _dst_rect[i] = {};
  _w = x;
  // Text left over here means the loop stopped at its limit: the first 31 characters stay laid out
  // and the rest is only reported.
  if (label[n] != 0) {
    std::printf("ERROR\tinstruction label longer than %i characters (%.40s).\n", label_capacity - 1, label);
    log_app_event(WARNING, API, 10, 0, "Instruction label too long (%s)\n", label);
  }
}

// Looks at the label alone, so the bar leaves out a hint without a label even if it has a symbol.
bool instructions_item::empty() const { return empty_cell(_src_rect[0]); }

void instructions_item::draw() const {
  int x = _x;
  for (const sprite& s : _symb) {
    if (!s._iif) continue;
    draw_at(s, s._src_rect, {x, _y, s._src_rect._w, s._src_rect._h}, s._swapped_colors);
    x += s._src_rect._w;
  }
  const unsigned short* own = _instructions_font._swapped_colors;
  // The first colour is read from the hint's own field at each draw, the other three from the font
  // sprite.
  const unsigned short colors[4] = {_color, own[1], own[2], own[3]};
  for (int i = 0; i < label_capacity && !empty_cell(_src_rect[i]); ++i) {
    const __nvn_rect<int>& d = _dst_rect[i];
    draw_at(_instructions_font, _src_rect[i], {_x + d._x, _y + d._y, d._w, d._h}, colors);
  }
}

instructions_graphic::instructions_graphic(const instructions_item& first, const instructions_item& second,
                                           const instructions_item& third)
    : _bar(make_sprite("pixels.bmp", 0, 0, 0, 0, 0, {0, 0, 16, 16}, {0, 0, 160, 8})),
      _items{first, second, third} {
  // The second hint must be placed before the third, which reads its new x. From x 0 with widths
  // 40 and 30, they land at 40 and 70, whatever x they were built with.
  _items[1].set_x(_items[0]._x + _items[0]._w);
  _items[2].set_x(_items[1]._x + _items[1]._w);
}

void instructions_graphic::draw() const {
  draw_at(_bar, _bar._src_rect, _bar._dst_rect, _bar._swapped_colors);
  for (const instructions_item& item : _items)
    if (!item.empty()) item.draw();
}
