#include "game/draw/overlay.h"

#include "game/draw/sprite.h"
#include "norvane/core/nvn_color_id.h"
#include "platform/video.h"

namespace {

// One step of the offset, brought back by one texture size when it leaves (-size, size]. Offsets
// far outside (from speeds larger than the texture) wrap the same way instead of drifting away.
int scroll(int offset, int speed, int size) {
  long long v = static_cast<long long>(offset) + speed;
  if (v > size) v = (v - 1) % size + 1;
  if (v < -size) v = -((-v - 1) % size + 1);
  return static_cast<int>(v);
}

}  // namespace

overlay::overlay(const char* path, short chart, unsigned short c0, unsigned short c1, unsigned short c2,
                 unsigned short c3, int vx, int vy)
    : _ol(new sprite(path, static_cast<char>(chart), c0, c1, c2, c3)), _vx(vx), _vy(vy) {}

overlay::~overlay() { delete _ol; }

void overlay::update(int) {
  const int w = _ol->_dst_rect._w, h = _ol->_dst_rect._h;
  if (w <= 0 || h <= 0) return;  // no texture: nothing to scroll
  _ol_x = scroll(_ol_x, _vx, w);
  _ol_y = scroll(_ol_y, _vy, h);
}

void overlay::draw(const sprite* shape, int x, int y) const {
  static const unsigned short white[4] = {NVN_COLOR_WHITE, NVN_COLOR_WHITE, NVN_COLOR_WHITE, NVN_COLOR_WHITE};
  draw_sprite_special_1(shape, x, y, shape->_chart, white, video::_post_fx_mask_surface);
  const int w = _ol->_dst_rect._w, h = _ol->_dst_rect._h;
  if (w <= 0 || h <= 0) return;
  for (int i = 0; i < picture_width / w; ++i)
    for (int j = 0; j < picture_height / h; ++j)
      draw_sprite_special_1(_ol, i * w + _ol_x, j * h + _ol_y, shape->_chart, _ol->_swapped_colors,
                            video::_post_fx_color_surface);
}
