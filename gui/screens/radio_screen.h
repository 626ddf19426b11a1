#pragma once
#include "game/draw/sprite.h"
#include "gui/components/instructions_graphic.h"

// One reading of the radio's display, a sprite cut at its place on the screen: update_coord picks
// the glyph (or the bar's length), values it has no glyph for leave it as it was.
struct radio_digit {  // a frequency digit, 8 x 15
  int _x = 0;
  int _y = 0;
  sprite _f;

  radio_digit() = default;
  radio_digit(int x, int y);
  void update_coord(int digit);
  void draw();
};

struct radio_station {  // a digit of the station number, 8 x 8
  int _x = 0;
  int _y = 0;
  sprite _f;

  radio_station() = default;
  radio_station(int x, int y);
  void update_coord(int digit);
  void draw();
};

struct radio_population {  // the population bar, 8, 16 or 24 wide, always ending at _x + 24
  int _x = 0;
  int _y = 0;
  sprite _f;

  radio_population() = default;
  radio_population(int x, int y);
  void update_coord(int level);
  void draw();
};

// The selected station's frequency in tenths of a megahertz (700 + its _hz), or 0 when the selected
// index lies outside the station list.
int get_mhz();
// The selected station's population as a bar level 0 to 2; 0 outside the list.
int get_population();

// The radio set (screen 11): the display shows the selected station's frequency, number and
// population, and sweeps one tenth a frame to a new one; Up and Down step through the stations the
// server listed, and Z leaves, telling the server the choice.
class radio_screen {
 public:
  static constexpr int id = 11;
  static constexpr int open_frames = 15;

  static int _timer;
  static int _mhz_value;  // the frequency shown, in tenths of a megahertz
  static sprite _background;
  static sprite _body;
  static sprite _grate;
  static sprite _vent;
  static sprite _knob;
  static sprite _movable_knob;
  static sprite _screws[4];
  static sprite _buttons[3];
  static sprite _display;
  static sprite _display_mhz_gfx;
  static sprite _display_fm_gfx;
  static sprite _display_st_gfx;
  static sprite _display_dot_gfx;
  static instructions_graphic _instructions;
  static radio_digit _display_digit[3];
  static radio_station _display_station[2];
  static radio_population _display_population;

  radio_screen();

  static void input();
  static void update(int frames);
  static void draw();

  // The selected index steps within the list and never leaves it.
  static void next_radio_station();
  static void prev_radio_station();
  static void update_interface();
  static void update_tweening(int frames);
  static void exit_screen();
};
