/*
 * Lays out one line of bitmap-font text and draws it symbol by symbol. A new text is cut to 40
 * bytes, folded from UTF-8 to Latin-1, and turned into two parallel arrays: source cells on the
 * font sheet and destination cells around the anchor. Moving or realigning the line rebuilds only
 * the destinations. The draw overloads walk those arrays and pass each symbol to one routine,
 * which clips it to the optional box and reports a text that paints outside it.
 */
#include "game/draw/text_graphic.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "norvane/file_formats/iif.h"
#include "norvane/file_formats/surface_format.h"
#include "platform/fonts.h"
#include "platform/globals.h"
#include "norvane/os/fault_log.h"
#include "platform/video.h"

text_graphic_hooks text_hooks;

namespace {

const char* const font_sheets[7] = {"font/standard.bmp", "font/standard.bmp", "font/standard.bmp", "font/tiny.bmp",
                                    "font/chat.bmp",     "font/narrow.bmp",   "font/arcade.bmp"};

}  // namespace

// The Latin-1 code is the second byte plus 0x40, so 0xA5 gives 0xE5. Returning 0 for no match is
// unambiguous, as none of the six letters folds to it.
unsigned char swedish_latin1(unsigned char lead, unsigned char next) {
  if (lead != 0xC3) return 0;
  switch (next) {
    case 0xA5: return 0xE5;
    case 0x85: return 0xC5;
    case 0xA4: return 0xE4;
    case 0x84: return 0xC4;
    case 0xB6: return 0xF6;
    case 0x96: return 0xD6;
    default: return 0;
  }
}

namespace {

unsigned short swap_color(int level) {
  switch (level) {
    case 10: return 31145;
    case 11: return 50752;
    case 12: return 63999;
    default: return 0;
  }
}

bool contains(const __nvn_rect<int>& box, int x, int y) {
  return x >= box._x && x < box.get_right() && y >= box._y && y < box.get_bottom();
}

// Cuts a glyph's cell to the box, and its source alike (the two are the same size); false when
// nothing of it is inside.
bool cut_to_box(const __nvn_rect<int>& box, __nvn_rect<int>& src, __nvn_rect<int>& dst) {
  // A cell at x 6, 8 wide, against a wide box starting at x 10 keeps x 10 to 13: the source moves
  // right by 4 and both widths become 4.
  const int left = std::max(dst._x, box._x), top = std::max(dst._y, box._y);
  const int right = std::min(dst.get_right(), box.get_right());
  const int bottom = std::min(dst.get_bottom(), box.get_bottom());
  if (right <= left || bottom <= top) return false;
  // The shift is measured from the uncut cell, so dst._x and dst._y must be overwritten last.
  src._x += left - dst._x;
  src._y += top - dst._y;
  src._w = dst._w = right - left;
  src._h = dst._h = bottom - top;
  dst._x = left;
  dst._y = top;
  return true;
}

}  // namespace

void swedish_chars(char* str) {
  if (!str) return;
  size_t len = std::strlen(str);
  // Written as i + 1 < len because len - 1 would wrap round for an empty string.
  for (size_t i = 0; i + 1 < len;) {
    const unsigned char b = swedish_latin1(static_cast<unsigned char>(str[i]), static_cast<unsigned char>(str[i + 1]));
    if (!b) {
      ++i;
      continue;
    }
    str[i] = static_cast<char>(b);
    // For the bytes 70 C3 A5 00, len is 3 and i is 1: E5 replaces C3, and 3 - 1 - 1 = 1 byte, the
    // terminator, moves down over A5.
    std::memmove(str + i + 1, str + i + 2, len - i - 1);  // the terminator moves too
    --len;
  }
}

text_graphic::text_graphic(int font, int x, int y, char flags, const char* str) {
  _rect = {x, y, 0, 0};
  _align_right = (flags & align_right_flag) != 0;
  // The font must come before the text, since set_str takes the cell size and glyph positions from
  // _font; the alignment is set earlier still because the layout reads it.
  set_font(font);
  set_str(str);
}

text_graphic::text_graphic(int font, int chart, const unsigned short* colors, int x, int y, char flags,
                           const char* str)
    : text_graphic(font, x, y, flags, str) {
  _chart = chart;
  set_color(colors);
}

void text_graphic::set_font(int font) {
  _font = font >= 1 && font <= font_count ? font : 1;
  _font_iif = video::load_image(font_sheets[_font]);
  _rect._h = font_for_id(_font)._font_h;
}

void text_graphic::set_str(const char* str) {
  if (!str || !*str) {
    _len = 0;
    _rect._w = 0;
    return;
  }
  // The line shows the text's start only: a text may be as long as a packet.
  if (std::strlen(str) > capacity)
    log_input_warning(API, 14, 0, "(set_str) string exceeds character limit (%.24s...).\n", str);
  // The cut counts bytes before folding, so a text of 30 å (60 bytes) is cut to 40 bytes and ends
  // as 20 symbols.
  char folded_text[capacity + 1];
  std::snprintf(folded_text, sizeof folded_text, "%s", str);
  swedish_chars(folded_text);
  const size_t len = std::strlen(folded_text);
  // No terminator is stored, as 40 symbols fill the array: _len alone marks the end.
  std::memcpy(_symbols, folded_text, len);
  _len = static_cast<char>(len);
  build_src_rects();
  build_dst_rects();
}

void text_graphic::build_src_rects() {
  const __font__& f = font_for_id(_font);
  for (int i = 0; i < _len; ++i) {
    // The cast keeps Latin-1 letters such as 0xE5 from becoming negative indexes where char is
    // signed.
    const symbol& glyph = f._symbols[static_cast<unsigned char>(_symbols[i])];
    _src_rects[i] = {glyph.x, glyph.y, f._font_w, f._font_h};
  }
  _rect._w = _len * f._font_w;
}

void text_graphic::build_dst_rects() {
  _cut_reported = false;
  const int cell_w = font_for_id(_font)._font_w;
  // When right-aligned, _rect._x stays the right edge and only the cells shift: 5 symbols of 8
  // pixels anchored at 100 start at 60. This needs _rect._w to be up to date already.
  const int left = _align_right ? _rect._x - _rect._w : _rect._x;
  for (int i = 0; i < _len; ++i)
    _dst_rects[i] = {left + cell_w * i, _rect._y, _src_rects[i]._w, _src_rects[i]._h};
  if (_len <= 0) {
    _rect._w = _rect._h = 0;
    _bounds = _rect;
    return;
  }
  __nvn_rect<int> all = _dst_rects[0];
  for (int i = 1; i < _len; ++i) all.expand(_dst_rects[i]);
  _rect._w = all._w;
  _rect._h = all._h;
  _bounds = _rect;
  if (_align_right) _bounds._x -= _rect._w;
}

void text_graphic::set_x(int x) {
  _rect._x = x;
  build_dst_rects();
}

void text_graphic::set_y(int y) {
  _rect._y = y;
  build_dst_rects();
}

void text_graphic::set_xy(int x, int y) {
  _rect._x = x;
  _rect._y = y;
  build_dst_rects();
}

void text_graphic::set_align_right(bool right) {
  _align_right = right;
  build_dst_rects();
}

void text_graphic::set_box(__nvn_rect<int> box) {
  _box = box;
  _cut_reported = false;
}

void text_graphic::set_color(const unsigned short* colors) {
  std::copy(colors, colors + 4, _color);
  // All 40 slots are filled, not just the first _len, so a longer text set later has its colours
  // too. This also overwrites any earlier set_color_range.
  for (auto& c : _symbol_colors) std::copy(_color, _color + 4, c);
}

void text_graphic::set_color(unsigned short c) {
  _color[3] = c;
  for (auto& s : _symbol_colors) std::copy(_color, _color + 4, s);
}

void text_graphic::color_swap(int level) {
  _color_state = static_cast<char>(level);
  _color[0] = swap_color(level);
  for (int i = 0; i < _len; ++i) _symbol_colors[i][0] = _color[0];
}

// Both ends are inclusive, so 2 to 4 colours three symbols. Out-of-range ends are clamped to 0 and
// 39, and a begin past the end changes nothing.
void text_graphic::set_color_range(unsigned short c, int begin, int end) {
  begin = std::max(begin, 0);
  end = std::min(end, capacity - 1);
  for (int i = begin; i <= end; ++i) _symbol_colors[i][3] = c;
}

void text_graphic::draw_symbol(int x, int y, const unsigned short* colors, __nvn_rect<int> src,
                               __nvn_rect<int> dst) const {
  // Checked before the offset is added, because _box and the stored cells share the anchor's
  // coordinates.
  if (!_box.empty() && painted_outside_box(src, dst)) report_cut();
  dst._x += x;
  dst._y += y;
  const __nvn_rect<int> box{_box._x + x, _box._y + y, _box._w, _box._h};
  if (!_box.empty() && !cut_to_box(box, src, dst)) return;
  video::draw::chart_based_draw(_font_iif, _chart, colors, &src, &dst, video::_color_surface);
}

// Read from the font's masks as laid out, whatever the draw's offset: a shaking box is no fault.
bool text_graphic::painted_outside_box(__nvn_rect<int> src, __nvn_rect<int> dst) const {
  if (!_font_iif) return false;
  // With both opposite corners inside, the whole cell is inside, which spares the pixel scan.
  if (contains(_box, dst._x, dst._y) && contains(_box, dst.get_right() - 1, dst.get_bottom() - 1)) return false;
  for (int j = 0; j < dst._h; ++j)
    for (int i = 0; i < dst._w; ++i) {
      if (contains(_box, dst._x + i, dst._y + j)) continue;
      for (SDL_Surface* mask : _font_iif->_surface)
        if (mask && (get_pixel32(mask, src._x + i, src._y + j) & nvl::surface::white) != nvl::surface::black)
          return true;
    }
  return false;
}

void text_graphic::report_cut() const {
  if (_cut_reported) return;
  _cut_reported = true;
  char shown[capacity + 1];
  std::memcpy(shown, _symbols, static_cast<size_t>(_len));
  shown[static_cast<int>(_len)] = 0;
  log_input_warning(VIDEO, 1, 0, "(text_graphic) \"%s\" leaves its box.\n", shown);
}

void text_graphic::draw(int x, int y) const {
  const bool faded = text_hooks.fader_darkens_text();
  for (int i = 0; i < _len; ++i)
    draw_symbol(x, y, faded ? cache._dialog_color : _symbol_colors[i], _src_rects[i], _dst_rects[i]);
}

void text_graphic::draw(int x, int y, const unsigned short* colors) const {
  for (int i = 0; i < _len; ++i) draw_symbol(x, y, colors, _src_rects[i], _dst_rects[i]);
}

void text_graphic::draw_crop_bottom_up(int x, int y, int height, char flags, const unsigned short* colors) const {
  const int font_h = font_for_id(_font)._font_h;
  for (int i = 0; i < _len; ++i) {
    __nvn_rect<int> src = _src_rects[i], dst = _dst_rects[i];
    src._h = std::min(src._h, height);
    dst._h = std::min(dst._h, height);
    // With a 10-row font and height 4, the source starts 6 rows lower and shows rows 6 to 9; the
    // destination's top stays where it was.
    if (flags & crop_from_bottom_flag) src._y += font_h - src._h;
    draw_symbol(x, y, colors, src, dst);
  }
}
