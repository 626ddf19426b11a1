#include "gui/components/shiny_item_graphics.h"

#include <climits>

#include "norvane/core/nvn_color_id.h"
#include "shared/item.h"

namespace {

constexpr unsigned short T = NVN_COLOR_CHROMA_KEY;
constexpr int frame_size = 20;

}  // namespace

// The sheet's ink is the glitter, in white; its other slots stay clear over the item.
shiny_item_graphics::shiny_item_graphics(int x, int y, const item* it)
    : _item(it != nullptr),
      _item_mask(it ? it->_mask : 0),
      _fig("effects/item_glitter.bmp", 0, T, T, T, NVN_COLOR_WHITE, {0, 0, 0, 0},
           {x - 2, y - 2, frame_size, frame_size}) {}

// Four frames and a hold of the last one, five updates a cycle, after the pause.
void shiny_item_graphics::update(int) {
  if (_timer < INT_MAX) ++_timer;
  if (_timer > pause) _it = _it >= 4 ? 0 : _it + 1;
  if (_it < 4) _fig.set_src_rect(_it % 2 * frame_size, _it / 2 * frame_size, frame_size, frame_size);
}

void shiny_item_graphics::draw() {
  if (_fig._crop_rect._w > 0) _fig.draw(0, 0);  // nothing before the first update
}
