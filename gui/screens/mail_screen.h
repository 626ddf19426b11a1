#pragma once
#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"
#include "gui/components/instructions_graphic.h"

// The mail page a mailbox shows: five blank rows, an unmoving cursor, "No mail." and a hint. It
// keeps no mail and sends nothing; Z closes it, even in its first frame.
class mail_screen {
 public:
  static constexpr int id = 15;
  static constexpr int row_count = 5;

  static sprite _background;
  static instructions_item _option_a_instr;
  static text_graphic _lines[8];
  static int _timer;
  static sprite _cursor;
  static text_graphic _message[2];

  mail_screen();

  static void input() {}
  static void update(int elapsed);
  static void draw();

  static void set_dialog_text(const char* first, const char* second);
  static void free_and_exit();
};
