/*
 * Draws a square cursor from four corner sprites and makes it pulse by moving their destination
 * rectangles, which stay relative to the cursor's own position.
 */
#include "gui/components/map_cursor.h"

#include "norvane/hd_timer.h"
#include "platform/video.h"

namespace {

constexpr int corner_x[4] = {0, 8, 0, 8};
constexpr int corner_y[4] = {0, 0, 8, 8};
constexpr int inset = 1;  // the small square's corners move this far in

}  // namespace

map_cursor::map_cursor() {
  for (int i = 0; i < 4; ++i) {
    const __nvn_rect<int> cell(corner_x[i], corner_y[i], 8, 8);
    _s[i] = make_sprite("dialog/map_cursor.bmp", 1, 1, 2, 3, 4, cell, cell);
  }
}

void map_cursor::update(int) {
  // The size changes only on a tick of this flag; other calls leave the corners alone.
  if (!syncronizer::_20) return;
  _sw = !_sw;
  for (int i = 0; i < 4; ++i) {
    // Worked out from the fixed corner table, so nothing drifts over many pulses. Corner 0 moves
    // to 1 and corner 8 to 7, so the small square spans 1 to 15.
    _s[i]._dst_rect._x = _sw ? corner_x[i] : corner_x[i] + (corner_x[i] ? -inset : inset);
    _s[i]._dst_rect._y = _sw ? corner_y[i] : corner_y[i] + (corner_y[i] ? -inset : inset);
  }
}

void map_cursor::draw() {
  for (const sprite& s : _s) draw_sprite_special_1(&s, _x, _y, s._chart, s._swapped_colors, video::_color_surface);
}
