/*
 * Draws a square outline out of one stretched pixel, which can be recoloured.
 */
#include "gui/components/puzzle_cursor.h"

#include "norvane/core/nvn_color_id.h"

namespace {

constexpr unsigned short T = NVN_COLOR_CHROMA_KEY;

}  // namespace

puzzle_cursor::puzzle_cursor(int size, int thickness)
    : _size(size), _thickness(thickness), _fig("pixels.bmp", 0, NVN_COLOR_WHITE, T, T, T, {0, 0, 1, 1}, {0, 0, 1, 1}) {}

// Each strip is the sheet's first pixel stretched.
void puzzle_cursor::draw(int x, int y) {
  // far keeps the lower and right strips inside the square: size 16 and thickness 2 give 14, so
  // they cover offsets 14 and 15.
  const int cx = x + _x, cy = y + _y, far = _size - _thickness;
  const __nvn_rect<int> pixel(0, 0, 1, 1);
  _fig.draw_crop(pixel, {cx, cy, _size, _thickness});
  _fig.draw_crop(pixel, {cx, cy + far, _size, _thickness});
  _fig.draw_crop(pixel, {cx, cy, _thickness, _size});
  _fig.draw_crop(pixel, {cx + far, cy, _thickness, _size});
}

void puzzle_cursor::ce(int color) { _fig._sprite.set_colors(static_cast<unsigned short>(color), 0, 0, 0); }
