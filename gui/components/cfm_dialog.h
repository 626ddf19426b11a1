#pragma once
#include "game/draw/animatron.h"
#include "game/draw/text_graphic.h"
#include "gui/dialog_rect.h"
#include "norvane/core/geometry.h"
#include "norvane/core/nvn_dir.h"

// The confirm box: two one-line choices, one above the other, an arrow on the chosen one and an
// action code for each. The box reads the keys but moves only when its owner calls nav, so the
// owner decides whether a direction counts. A plain value with no closed state.
struct cfm_dialog {
  static constexpr int answer_back = 113;

  int _pos = 0;  // 0 the upper line, 1 the lower
  int _func_1 = 0;
  int _func_2 = 0;
  dialog_rect _rect;
  text_graphic _title[2];
  animatron _arrow;

  cfm_dialog(__nvn_rect<int> rect, const char* title1, const char* title2, int func1, int func2);

  // Up or down switches to the other line; any other direction keeps it.
  void nav(nvn_dir dir);
  void to_bottom();
  int get_func() const { return _pos == 0 ? _func_1 : _func_2; }
  // 1 for up, 2 for down, else the chosen code on X, else 113 on Z, else 0. Left and right count as
  // no direction.
  int get_input() const;
  void draw();

 private:
  void place_arrow();
};

// Note the order: each label followed by its code. The caller releases the box with
// delete_cfm_dialog, which returns null for the owner to store.
cfm_dialog* make_cfm_dialog(const char* label1, int func1, const char* label2, int func2, __nvn_rect<int> rect);
cfm_dialog* delete_cfm_dialog(cfm_dialog* box);
