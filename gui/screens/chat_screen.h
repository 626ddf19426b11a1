#pragma once
#include "gui/components/on_screen_keyboard.h"

// Chat entry: the keyboard in its counter mode for 36 characters, drawn over the chat log's newest
// rows. END sends the text and keeps the screen open for the next one; END on an empty text, Z
// twice on an empty text, or Escape leaves. A message starts in upper case and goes on in lower.
class chat_screen {
 public:
  static constexpr int id = 6;
  static constexpr int text_max = 36;

  static on_screen_keyboard _osk;

  // arg[0], when there is one, is the starting text (a direct message's prefix), shown in the input.
  explicit chat_screen(char** arg);

  static void input();
  static void update(int delta_frames);
  static void draw();

  // Appends the chat message with the text of submit().
  static void send_message();
  // The text to send, empty for the local commands; valid until the next call. The input is cleared.
  static const char* submit();
  // True for the whole texts "/lab" and "/match", whose input is then cleared.
  static bool check_local_commands();
  static void clear_input();
  static void exit_screen();
};
