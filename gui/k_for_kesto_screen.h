#pragma once
#include <memory>

#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"
#include "gui/dialog_rect.h"

// The partner logo on a plain background: the first screen while a remembered log-in is examined,
// and, with two lines in a box across the bottom, the last screen after a lost connection or a
// critical fault. It takes no input and has no timer.
class k_for_kesto_screen {
 public:
  static constexpr int id = 23;
  static constexpr int box_x = 0, box_y = 112, box_w = 160, box_h = 32;
  static constexpr char box_style = 2;

  static std::unique_ptr<text_graphic> _dialog_text[2];
  static std::unique_ptr<dialog_rect> _dialog_rect;
  static std::unique_ptr<sprite> _k;
  static std::unique_ptr<sprite> _for_kesto;
  static std::unique_ptr<sprite> _bg;

  // Opens the screen, replacing what an earlier opening left; args, when given, holds the two lines.
  explicit k_for_kesto_screen(char** args);

  static void input();
  static void update(int delta_frames);
  static void draw();
  static void clear();
};
