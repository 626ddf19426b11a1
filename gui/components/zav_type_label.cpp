#include "gui/components/zav_type_label.h"

#include "norvane/core/nvn_color_id.h"
#include "platform/video.h"

namespace {

constexpr unsigned short common_label_color = 44225;

struct label_look {
  int x, y;
  unsigned short color;
};

// Heat, damp and sound have labels of their own; every other type shares the common one.
label_look look_of(int type) {
  switch (type) {
    case 5: return {0, 0, NVN_COLOR_ZAV_TYPE_COLOR_FIRE};
    case 6: return {64, 0, NVN_COLOR_ZAV_TYPE_COLOR_WATER};
    case 7: return {32, 0, NVN_COLOR_ZAV_TYPE_COLOR_WIND};
    default: return {0, 8, common_label_color};
  }
}

}  // namespace

zav_type_label::zav_type_label(int type, int x, int y) : _type(type), _draw(true) {
  const label_look look = look_of(type);
  _sprite = make_sprite("dialog/type_labels.bmp", 0, look.color, 0, 0, 0, {look.x, look.y, 32, 8}, {x - 2, y, 32, 8});
}

void zav_type_label::draw() {
  if (_draw) _sprite.draw(video::_color_surface);
}
