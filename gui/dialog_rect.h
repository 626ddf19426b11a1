#pragma once
#include <vector>

#include "game/draw/sprite.h"
#include "norvane/core/geometry.h"

// The frame behind every box: the rectangle is covered with 8 x 8 tiles cut nine-slice fashion
// from a 24 x 24 style image, so one small picture draws a box of any size. A frame owns its tiles
// by value: a copied frame is an independent frame.
struct dialog_rect {
  static constexpr int tile_size = 8;
  static constexpr int capacity = 360;  // a full 160 x 144 picture
  static constexpr int style_count = 3;
  static const char* const style_texture[style_count];

  std::vector<sprite> _tile;  // column by column
  char _style = 0;
  __nvn_rect<int> _rect;

  dialog_rect() = default;
  explicit dialog_rect(__nvn_rect<int> rect);
  dialog_rect(char style, __nvn_rect<int> rect);

  // A rectangle larger than the picture is framed at picture size from its corner; a style outside
  // 0..2 is style 0.
  void build(__nvn_rect<int> rect);
  void set_style(char style);
  void free();
  int size() const { return static_cast<int>(_tile.size()); }
  // The rectangle within the frame's innermost line, where the box's texts stand: the style images
  // draw their lines up to the third pixel from the edge, the special style up to the fifth.
  __nvn_rect<int> inside() const;

  // Every tile moved by (x, y) in the four colours given, or in its own when colors is null.
  void draw(int x, int y, const unsigned short* colors) const;
  // The same onto another picture-sized surface.
  void draw_onto(SDL_Surface* target, int x, int y, const unsigned short* colors) const;
  void color_swap(int level);
};
