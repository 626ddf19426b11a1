#pragma once
#include <SDL.h>

#include <string>

#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"
#include "gui/dialog_rect.h"

class chat_dialog;

// The keyboard chat box across the bottom of the picture: the typed text in rows of 16 bytes with a
// counter and a blinking underline. Return logs the line in the chat log under the player's name
// and sends it; Escape discards it.
class chat_input_dialog {
 public:
  static constexpr int max_len = 40;
  static constexpr int row_len = 16;
  static constexpr int row_count = 4;

  dialog_rect _winrect;
  text_graphic _row[row_count];
  sprite _input_box_indicator_sprite;
  int _rows = 0;
  int _str_len = 0;
  int _beam_timer = 0;
  std::string _text_input;
  bool _running = false;

  // The log that takes the player's own lines; it must outlive the box.
  explicit chat_input_dialog(chat_dialog* log);

  void start(const char* text);
  // Longer texts are cut at max_len bytes (never inside a character) with an error line.
  void set_text(const char* text);
  // 1 when the box used the event.
  int other_input(const SDL_Event& event);
  void update(unsigned short frames);
  void draw();
  void send_message();
  // The text to send, empty for the local commands "/lab" and "/match"; the input is cleared.
  const char* submit();
  void exit();
  void clear_input();
  bool running() const { return _running; }

 private:
  chat_dialog* _log;
  bool _beam_on = false;
  char _submitted[max_len + 1] = {};

  void update_rows();
  void update_winrect();
  void update_beam();
  void append_typed(const char* text);
  void remove_last_char();
  void return_pressed();
};
