#pragma once
#include "norvane/core/geometry.h"

struct iif;

// Whether the screen fader leaves any darkness: while it does, texts drawn in their own colours take
// the dialogue colours instead. The interface fills this at start-up; by default nothing is dark.
struct text_graphic_hooks {
  bool (*fader_darkens_text)() = [] { return false; };
};
extern text_graphic_hooks text_hooks;

// One line of at most 40 symbols of one bitmap font, laid out on the font's cell grid, each symbol
// in its own four colour ids.
struct text_graphic {
  static constexpr int capacity = 40;
  static constexpr char align_right_flag = 8;
  static constexpr char crop_from_bottom_flag = 4;

  int _font = 1;
  iif* _font_iif = nullptr;
  int _chart = 0;
  unsigned short _color[4] = {0, 0, 0, 63999};
  unsigned short _symbol_colors[capacity][4] = {};
  char _color_state = 0;
  __nvn_rect<int> _rect;    // x, y: the anchor (the right edge when right-aligned)
  __nvn_rect<int> _bounds;  // the box the text covers
  // The box its owner lays it out in, in the anchor's coordinates (a draw's offset moves both); empty
  // when none is given, and the text is clipped by the picture alone.
  __nvn_rect<int> _box;
  // Whether this text's leaving its box has been reported: dropped with each new text, place or box.
  mutable bool _cut_reported = false;
  __nvn_rect<int> _src_rects[capacity];
  __nvn_rect<int> _dst_rects[capacity];
  char _symbols[capacity] = {};
  char _len = 0;
  bool _align_right = false;

  text_graphic() = default;
  text_graphic(int font, int x, int y, char flags, const char* str);
  text_graphic(int font, int chart, const unsigned short* colors, int x, int y, char flags, const char* str);

  // Font ids outside 1..6 select font 1.
  void set_font(int font);
  // More than 40 bytes print an error line and are cut to the first 40.
  void set_str(const char* str);
  void set_x(int x);
  void set_y(int y);
  void set_xy(int x, int y);
  void set_align_right(bool right);
  // What of a glyph falls outside the box is not drawn, and a text with a painted pixel outside it
  // is reported once with an "ERROR\t" line naming the text: a layout that lets it out is a fault.
  void set_box(__nvn_rect<int> box);
  void clear() { _len = 0; }

  void set_color(const unsigned short* colors);
  void set_color(unsigned short c);
  void color_swap(int level);
  void set_color_range(unsigned short c, int begin, int end);

  void draw() const { draw(0, 0); }
  void draw(int x, int y) const;
  void draw(int x, int y, const unsigned short* colors) const;
  // Each symbol cut to `height` rows; with crop_from_bottom_flag the glyph's lowest rows are shown.
  void draw_crop_bottom_up(int x, int y, int height, char flags, const unsigned short* colors) const;

 private:
  void build_src_rects();
  void build_dst_rects();
  void draw_symbol(int x, int y, const unsigned short* colors, __nvn_rect<int> src,
                   __nvn_rect<int> dst) const;
  bool painted_outside_box(__nvn_rect<int> src, __nvn_rect<int> dst) const;
  void report_cut() const;
};

// The Latin-1 byte of the two-byte UTF-8 form of å Å ä Ä ö Ö, or 0 when the pair is none of them.
unsigned char swedish_latin1(unsigned char lead, unsigned char next);
// Folds the six two-byte UTF-8 letters å Å ä Ä ö Ö into their one-byte Latin-1 codes, in place.
void swedish_chars(char* str);
