#pragma once
#include <memory>

#include "game/draw/animatron.h"
#include "game/draw/sprite.h"
#include "game/draw/text_graphic.h"
#include "gui/components/cfm_dialog.h"
#include "gui/components/instructions_graphic.h"
#include "gui/components/qck_dialog.h"
#include "norvane/core/geometry.h"

// The new character screen: one of six personas (three ages for each gender) and one of three skin
// colours, shown on a walking figure that the screen reveals over its first frames. YES records the
// choice where the name screen reads it, fades the view out through swap levels 7, 8 and 9 and
// hands over to the professor's introduction. The screen sends nothing itself.
class new_character_screen {
 public:
  static constexpr int id = 9;
  static constexpr int reveal_frames = 15;
  static constexpr int marks_shown_at = 10;  // frames of the reveal left when the marks and rows show
  static constexpr int fade_step_frames = 5;

  // Confirmation answers.
  enum : int { BACK = 113, YES = 117, NO = 118 };

  static instructions_graphic _instructions_bar;
  static __nvn_rect<int> _central_square_rect;  // where the rows start
  static sprite _male_symbol;
  static sprite _female_symbol;
  static sprite _white_screen;
  static sprite _background;
  static sprite _central_square;
  static sprite _cursor;
  static animatron _figure;
  static text_graphic _char_sequence[3];
  static char _persona;     // 1..3 male, 4..6 female, each gender young to old
  static char _skin_color;  // 1..3
  static int _loading_timer;
  static std::unique_ptr<cfm_dialog> _cfm_dialog;
  static std::unique_ptr<qck_dialog> _qck_dialog;
  static int _color_swap;  // 0 while choosing; 7, 8, 9 while fading out
  static int _timer;       // frames to the next fade step

  new_character_screen();

  static void input();
  static void update(int delta_frame);
  static void draw();

  static void set_persona(int persona);
  // Any value but 2 or 3 gives the colours of skin 1.
  static void set_skin_color(int skin_color);
  static void cycle_colors();
  static void up_event();
  static void down_event();
  static void update_sex_symbol();
  static void update_cursor();
  // Accepts the choice and starts the fade.
  static void update_scratch_pad();
  static void color_swap_all(int cs);
  static void update_color_swap(int elapsed);
  static void close_cfm();
  // Leaves the screen and starts the introduction. Safe when nothing is open.
  static void exit_screen();

 private:
  static void open_cfm();
  static void confirmation_input();
  static void change_age(int step);
  static void change_gender();
};
