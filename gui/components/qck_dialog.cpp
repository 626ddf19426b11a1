/*
 * Builds a framed two-line message on the heap, draws it and frees it.
 */
#include "gui/components/qck_dialog.h"

#include "platform/globals.h"

namespace {
constexpr int inset = 8;
constexpr int line_step = 16;
}  // namespace

// Both lines are placed from the frame's corner: a frame at y 40 has them at 56 and 72.
qck_dialog::qck_dialog(__nvn_rect<int> rect, const char* line1, const char* line2)
    : _rect(rect),
      _text{text_graphic(1, rect._x + inset, rect._y + line_step, 0, line1),
            text_graphic(1, rect._x + inset, rect._y + 2 * line_step, 0, line2)} {
  for (text_graphic& line : _text) line.set_box(_rect.inside());
}

void qck_dialog::draw() {
  _rect.draw(0, 0, cache._dialog_color);
  for (const text_graphic& line : _text) line.draw(0, 0, cache._dialog_color);
}

qck_dialog* make_qck_dialog(__nvn_rect<int> rect, const char* line1, const char* line2) {
  return new qck_dialog(rect, line1, line2);
}

// Null may be passed, since delete ignores it.
qck_dialog* delete_qck_dialog(qck_dialog* box) {
  delete box;
  return nullptr;
}
