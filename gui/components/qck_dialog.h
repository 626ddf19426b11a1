#pragma once
#include "game/draw/text_graphic.h"
#include "gui/dialog_rect.h"
#include "norvane/core/geometry.h"

// The message box: a frame with two lines of text and no input, shown under a confirm box to
// restate the question being answered.
struct qck_dialog {
  dialog_rect _rect;
  text_graphic _text[2];

  qck_dialog(__nvn_rect<int> rect, const char* line1, const char* line2);

  void draw();
};

// The caller releases the box with delete_qck_dialog, which returns null for the owner to store.
qck_dialog* make_qck_dialog(__nvn_rect<int> rect, const char* line1, const char* line2);
qck_dialog* delete_qck_dialog(qck_dialog* box);
