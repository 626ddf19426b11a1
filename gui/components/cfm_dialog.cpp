/*
 * Lays out a box with two choices and turns key presses into answers. get_input only reports a
 * key; the owner hands a direction back through nav, which moves the choice and its arrow, and X
 * then yields the code of the line chosen.
 */
#include "gui/components/cfm_dialog.h"

#include "platform/globals.h"
#include "platform/input.h"

namespace {
constexpr int inset = 8;
constexpr int line_step = 8;  // the owners size their 32-pixel boxes for lines this close
constexpr int arrow_size = 8;
}  // namespace

cfm_dialog::cfm_dialog(__nvn_rect<int> rect, const char* title1, const char* title2, int func1, int func2)
    : _func_1(func1),
      _func_2(func2),
      _rect(rect),
      _title{text_graphic(1, rect._x + 2 * inset, rect._y + inset, 0, title1),
             text_graphic(1, rect._x + 2 * inset, rect._y + inset + line_step, 0, title2)},
      _arrow("dialog/arrow_right_i.bmp", 0, cache._dialog_color[0], cache._dialog_color[1], cache._dialog_color[2],
             cache._dialog_color[3], {0, 0, arrow_size, arrow_size},
             {rect._x + inset, rect._y + inset, arrow_size, arrow_size}) {
  for (text_graphic& line : _title) line.set_box(_rect.inside());
}

void cfm_dialog::nav(nvn_dir dir) {
  // With two lines, up and down are the same switch, so the choice wraps at both ends.
  if (dir == nvn_dir::UP || dir == nvn_dir::DOWN) _pos = 1 - _pos;
  place_arrow();
}

void cfm_dialog::to_bottom() {
  _pos = 1;
  place_arrow();
}

void cfm_dialog::place_arrow() {
  // For a box at 40, 80 the arrow stands at 48, 88 on the upper line and at 48, 96 on the lower.
  _arrow.set_rect_xy(_rect._rect._x + inset, _rect._rect._y + inset + line_step * _pos);
}

int cfm_dialog::get_input() const {
  // The order decides when several keys are down: Up together with X returns the direction, not
  // the choice.
  if (nvl::input::scan_down_events(SDL_SCANCODE_UP)) return nvn_dir::UP;
  if (nvl::input::scan_down_events(SDL_SCANCODE_DOWN)) return nvn_dir::DOWN;
  if (nvl::input::scan_down_events(SDL_SCANCODE_X)) return get_func();
  if (nvl::input::scan_down_events(SDL_SCANCODE_Z)) return answer_back;
  return 0;
}

void cfm_dialog::draw() {
  _rect.draw(0, 0, cache._dialog_color);
  for (const text_graphic& line : _title) line.draw(0, 0, cache._dialog_color);
  _arrow.draw(0, 0, cache._dialog_color);
}

cfm_dialog* make_cfm_dialog(const char* label1, int func1, const char* label2, int func2, __nvn_rect<int> rect) {
  return new cfm_dialog(rect, label1, label2, func1, func2);
}

cfm_dialog* delete_cfm_dialog(cfm_dialog* box) {
  // A null box is allowed, since delete ignores it.
  delete box;
  return nullptr;
}
