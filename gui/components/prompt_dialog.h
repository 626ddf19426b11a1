#pragma once
#include <memory>

#include "game/draw/text_graphic.h"
#include "gui/dialog_rect.h"

// The two-line banner at the top of the picture for short notices (level-ups, items found, notices
// from the server), shown over everything and closed with X or Z. A text that begins with byte 17
// blinks for 200 frames first and takes no key meanwhile.
struct _ppromt_ {
  static constexpr char blink_mark = 17;
  static constexpr int blink_phase = 40;
  static constexpr int blink_phases = 5;
  static constexpr int line_size = 200;  // 199 bytes of a line and the terminator

  std::unique_ptr<text_graphic> _line[2];  // made by init, once the fonts can be loaded
  dialog_rect _winrect;
  int _timer = 0;
  int _count = 0;
  bool _draw = false;
  bool _blink = false;
  bool _running = false;

  void init();
  void open_instant_prompt(const char* text);
  void start() { _running = true; }
  void exit() { _running = false; }
  // True when X or Z closed it; a blinking prompt takes no key.
  bool input();
  void update(int frames);
  void draw();
};

extern _ppromt_ prompt_dialog;
