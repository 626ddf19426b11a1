/*
 * Loads the arrow and sets its height from the selected row: row 3 puts it at y 48.
 */
#include "gui/components/trivia_cursor.h"

#include "norvane/core/nvn_color_id.h"
#include "platform/video.h"

void trivia_cursor::init() {
  _fig = make_sprite("dialog/arrow_right_i.bmp", 0, NVN_COLOR_CHROMA_KEY, NVN_COLOR_CHROMA_KEY, 0, 0, {0, 0, 8, 8},
                     {64, 8, 8, 8});
}

void trivia_cursor::update(int, int row) { _fig._dst_rect._y = 16 * row; }

void trivia_cursor::draw() { _fig.draw(video::_color_surface); }
