#pragma once
#include <memory>

#include "game/draw/text_graphic.h"
#include "gui/components/cfm_dialog.h"
#include "gui/components/on_screen_keyboard.h"

// The note a message board takes: the keyboard in its counter mode for 54 characters, then SIGN
// or BACK. SIGN hands the note in and the top banner confirms it; Z on an empty note leaves.
class note_screen {
 public:
  static constexpr int id = 22;
  static constexpr int text_max = 54;
  enum : int { SIGN = 1, BACK = 2 };

  static on_screen_keyboard _ost;
  static std::unique_ptr<cfm_dialog> _cfm;
  static bool _completed;
  static text_graphic _chrsq;

  // Opens on an empty note, freeing the box an earlier opening left.
  note_screen();

  static void input();
  static void update(int elapsed);
  static void draw();

  static void message_completed();
  static void open_send();
  static void close_cfm();
  static void send_message();
  static void quit();

 private:
  static void confirmation_input();
};
