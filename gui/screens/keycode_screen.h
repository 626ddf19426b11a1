#pragma once
#include <memory>

#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"
#include "gui/components/keypad.h"
#include "gui/dialog_rect.h"

// The log-in screen: the serial number and the access code (or a new PIN) typed on the keypad,
// enciphered under the connection id and sent; the server's answer or refusal shows in the box at
// the bottom, whose code is also the screen's state.
class keycode_screen {
 public:
  static constexpr int id = 18;
  static constexpr int serial_len = 12;
  static constexpr int access_len = 8;
  static constexpr unsigned short colors[4] = {0, 31145, 50752, 63999};

  // Codes that change how the screen works.
  enum : int {
    ENTER_SERIAL = 1,
    ENTER_ACCESS = 2,
    INVALID_SERIAL = 3,
    BUSY = 4,
    WAITING = 5,
    BLOCKED = 6,
    INVALID_ACCESS = 7,
    LOGIN_NOT_FOUND = 103,
    NEW_PIN = 109,
    PIN_TOO_WEAK = 110,
    PIN_SET = 111,
    INVALID_PIN = 112,
  };

  static int _errno;
  static int _timer;
  static char _serial_no[serial_len + 1];
  static char _access_code[access_len + 1];
  static int _max_input_len;
  static text_graphic _product_key_text;
  static text_graphic _code_text;
  static std::unique_ptr<text_graphic> _dialog_text[2];
  static sprite _background;
  static std::unique_ptr<keypad> _keypad;
  static std::unique_ptr<dialog_rect> _dialog_rect;
  // Counts the changes to what the screen shows (wrapping round); _drawn_revision is the count its
  // last draw showed.
  static unsigned _revision;
  static unsigned _drawn_revision;
  static char _swap_level;

  // Opens the screen, freeing what an earlier opening left; args[0], when given and not empty, is
  // shown until the connection id arrives.
  explicit keycode_screen(char** args);

  static void input();
  static void update(int elapsed);
  static void draw();
  // True while the picture the screen drew last still shows its state: the letter's blink, a key,
  // a new message or a new colour level ends it.
  static bool unchanged() { return _drawn_revision == _revision; }

  // The server's authorization code; a blocked screen is rebuilt first.
  static void error_message_received(int code);
  // The log-in was accepted: frees the screen and starts the boot sequence. Safe when never opened.
  static void exit_screen();

  static void set_dialog_message(int code);

 private:
  static void init_keypad();
  static void set_dialog(__nvn_rect<int> rect, const char* line1, const char* line2);
  static void update_input_type();
  static void A_button_down();
  static void B_button_down();
  static void append_letter(char c);
  static void OK();
  static void send_log_in();
  static void update_key_tgfx();
  static void update_code_tgfx();
  static void update_blinking_letter();
  static void clear_serial_no();
  static void clear_access_code();
  static void free_dialog();
  static void color_swap(char level);
  static void changed() { ++_revision; }
  static bool pin_entry() { return _errno == NEW_PIN || _errno == INVALID_PIN; }
};
