/*
 * Draws an edge strip from three pieces of one dialog picture. set chooses the picture's column,
 * set_pos the place and set_color the third colour of the top and middle pieces, while highlight
 * and default_clr only switch the palette that the bottom piece uses.
 */
#include "gui/components/ally_edge.h"

#include "platform/globals.h"
#include "norvane/core/nvn_color_id.h"
#include "platform/video.h"

namespace {

constexpr int piece_w = 4, piece_h = 8, middle_pieces = 4;

}  // namespace

ally_edge::ally_edge()
    : _fig(make_sprite("dialog/dialog_light.bmp", 0, NVN_COLOR_WHITE, 0, NVN_COLOR_DIALOG_SILVER_1,
                       NVN_COLOR_DIALOG_SILVER_2, {0, 0, piece_w, piece_h}, {0, 0, piece_w, piece_h})) {
  default_clr();
}

void ally_edge::set(nvn_dir side) {
  if (side == nvn_dir::RIGHT) _src_x = 20;
  if (side == nvn_dir::LEFT) _src_x = 0;
}

void ally_edge::set_pos(int x, int y) {
  _fig._dst_rect._x = x;
  _fig._dst_rect._y = y;
}

void ally_edge::set_color(int which) {
  const unsigned short c = which == 1 ? NVN_COLOR_DIALOG_SILVER_2 : which == 2 ? NVN_COLOR_DIALOG_BLUE : 0;
  // Any other number leaves the colours and _color_set as they were.
  if (c == 0) return;
  const unsigned short* r = _fig._root_colors;
  _fig.set_colors(r[0], r[1], c, r[3]);
  _color_set = true;
}

void ally_edge::default_clr() { _colors = cache._dialog_color; }

void ally_edge::highlight() { _colors = disabled; }

void ally_edge::draw(int x, int y) const {
  unsigned short body[4] = {cache._dialog_color[0], cache._dialog_color[1], cache._dialog_color[2],
                            cache._dialog_color[3]};
  if (_color_set) body[2] = _fig._swapped_colors[2];
  const int px = _fig._dst_rect._x + x, py = _fig._dst_rect._y + y;
  auto piece = [&](int src_y, int dy, const unsigned short* colors) {
    __nvn_rect<int> src(_src_x, src_y, piece_w, piece_h), dst(px, py + dy, piece_w, piece_h);
    video::draw::chart_based_draw(_fig._iif, _fig._chart, colors, &src, &dst, video::_color_surface);
  };
  piece(0, 0, body);
  // The middle piece repeats source row 8 at offsets 8, 16, 24 and 32; the bottom piece, from
  // source row 16, follows at 40 and ends the strip at 48.
  for (int k = 1; k <= middle_pieces; ++k) piece(piece_h, k * piece_h, body);
  piece(2 * piece_h, (middle_pieces + 1) * piece_h, _colors);
}
