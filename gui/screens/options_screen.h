#pragma once
#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"
#include "gui/dialog_rect.h"

// The options screen: eight rows over a full-screen box, each setting changed with Left and Right
// and applied at once (text speed, language, pixel size, sound, controller, border colour; the
// window mode shows but cannot be chosen). Leaving, by Z or by X on CANCEL, writes the settings
// file once; it returns to the game menu in the world and to the title screen before it. A change
// the screen was not left after is written by the end of the session or of the program.
class options_screen {
 public:
  static constexpr int id = 14;
  static constexpr int row_count = 8;
  static constexpr int cancel_row = 7;
  static constexpr int window_mode_row = 2;
  static constexpr int reveal_frames = 15;

  static int _arrow_y_index;
  static dialog_rect _dialog_box;
  static text_graphic _labels[row_count];
  static text_graphic _values[row_count];
  static sprite _cursor;
  static int _disabled_options[1];
  static int _loading_timer;
  // A setting changed that the settings file does not hold yet: set by a change, cleared by a write.
  static bool _unwritten;

  // The arguments are not used. Opening re-applies every setting.
  explicit options_screen(char** arg);

  static void input();
  static void update(int time_elapsed);
  static void draw();

  static void set_arrow_pos(int pos);
  static void nav_left_right(int i);
  // Each setter brings the wanted value into its row's range, stores it and applies it at once.
  static void nav_text_speed(int speed);
  static void nav_language(int language);
  static void nav_window_mode(int mode);
  static void nav_pixel_size(int size);
  static void nav_sound(int channels);
  static void nav_controller(int controller);
  static void nav_border(int border);
  static void update_disabled_lines();
  static void exit_screen();
  // The file, when a change is not in it: the end of a session or of the program, however it comes.
  static void write_unwritten_settings();

 private:
  static bool disabled(int row);
  static void skip_disabled_rows(int step);
  static void set_value(int row, const char* text, int x);
  static void write_settings();
};
