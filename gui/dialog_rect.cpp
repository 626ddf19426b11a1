/*
 * Covers a rectangle with small tile sprites and draws them together as one frame. Both
 * constructors and set_style() go through build(), which drops the old tiles, corrects the style,
 * counts the tiles each way and cuts each one from the style's image. Drawing only reads the
 * tiles, so place and colours can differ from call to call without a rebuild.
 */
#include "gui/dialog_rect.h"

#include <algorithm>

#include "platform/video.h"

const char* const dialog_rect::style_texture[style_count] = {"dialog/dialog_base.bmp", "dialog/dialog_light.bmp",
                                                             "dialog/dialog_special.bmp"};

namespace {

constexpr unsigned short tile_colors[4] = {0, 31145, 50752, 63999};

struct slice {
  int source;  // 0 first, 8 inside, 16 last
  int offset;  // from the rectangle's edge
};

// The n-th of count tiles along one side of length len: the last one is pulled back so that it
// ends on the edge, overlapping its neighbour when len is not a multiple of the tile size.
slice slice_at(int n, int count, int len) {
  const int t = dialog_rect::tile_size;
  if (n == 0) return {0, 0};
  // With len 20 and count 3 the last tile starts at 16 - (8 - 4) = 12 and ends at 20; with len 24
  // it stays at 16.
  if (n == count - 1) return {2 * t, n * t - (len % t == 0 ? 0 : t - len % t)};
  return {t, n * t};
}

int tiles_along(int len, int limit) {
  len = std::clamp(len, 0, limit);
  return (len + dialog_rect::tile_size - 1) / dialog_rect::tile_size;
}

}  // namespace

dialog_rect::dialog_rect(__nvn_rect<int> rect) { build(rect); }

dialog_rect::dialog_rect(char style, __nvn_rect<int> rect) : _style(style) { build(rect); }

void dialog_rect::build(__nvn_rect<int> rect) {
  free();
  _rect = rect;
  // The style indexes style_texture below, so it is brought into range before a tile is made.
  if (_style < 0 || _style >= style_count) _style = 0;
  // Only the tiling is limited to the picture: _rect keeps the size asked for, and inside() works
  // from that.
  const int w = std::clamp(rect._w, 0, picture_width), h = std::clamp(rect._h, 0, picture_height);
  const int columns = tiles_along(w, picture_width), rows = tiles_along(h, picture_height);
  _tile.reserve(static_cast<size_t>(columns * rows));
  for (int c = 0; c < columns; ++c) {
    const slice sx = slice_at(c, columns, w);
    for (int r = 0; r < rows; ++r) {
      const slice sy = slice_at(r, rows, h);
      _tile.push_back(make_sprite(style_texture[int(_style)], 0, tile_colors, {sx.source, sy.source, tile_size, tile_size},
                                  {rect._x + sx.offset, rect._y + sy.offset, tile_size, tile_size}));
    }
  }
}

__nvn_rect<int> dialog_rect::inside() const {
  const int inset = _style == 2 ? 5 : 3;
  return {_rect._x + inset, _rect._y + inset, std::max(0, _rect._w - 2 * inset), std::max(0, _rect._h - 2 * inset)};
}

void dialog_rect::set_style(char style) {
  _style = style;
  build(_rect);
}

// Swapping with an empty vector gives up the storage too, which clear() need not do.
void dialog_rect::free() { std::vector<sprite>().swap(_tile); }

void dialog_rect::draw(int x, int y, const unsigned short* colors) const {
  draw_onto(video::_color_surface, x, y, colors);
}

void dialog_rect::draw_onto(SDL_Surface* target, int x, int y, const unsigned short* colors) const {
  for (const sprite& tile : _tile)
    draw_sprite_special_1(&tile, x, y, tile._chart, colors ? colors : tile._swapped_colors, target);
}

void dialog_rect::color_swap(int level) {
  for (sprite& tile : _tile) tile.color_swap(level);
}
