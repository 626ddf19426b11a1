#pragma once
#include <memory>

#include "game/draw/animatron.h"
#include "game/draw/text_graphic.h"
#include "gui/components/dialog_matrix.h"

// One reel's landing: the steps it still runs once told to stop, and the three symbols it stops on,
// in the order they enter the reel.
struct slots_reel_lineup {
  int spins_left = 8;
  int result[3] = {};
};

// The symbols the lineups are drawn from, each entry equally likely.
extern const int slots_odds[20];

// A numbered box left of the machine, marking one of the five lines.
struct num_box {
  int _x = 0;
  int _y = 0;
  animatron _fig;
  animatron _num;

  num_box();
  num_box(int x, int y, unsigned short a, unsigned short b);
  void draw(int x, int y);
  void color_swap(int stage) { _fig.color_swap(stage); }
};

// A stop button under a reel; the active one blinks every 30 frames.
struct button {
  bool _active = false;
  bool _blink = false;
  int _timer = 0;
  int _color = 0;
  int _x = 0;
  int _y = 0;
  animatron _fig;

  button();
  button(int x, int y, int color);
  void start();
  void stop();
  void set_blink(bool lit);
  void update(int frames);
  void draw(int x, int y);
  void color_swap(int stage) { _fig.color_swap(stage); }
};

// A lamp right of the machine, marking one of the five lines.
struct bulb {
  int _x = 0;
  int _y = 0;
  animatron _fig;

  bulb() = default;
  bulb(int x, int y);
  void draw(int x, int y);
  void color_swap(int stage) { _fig.color_swap(stage); }
};

// The slot machine: three reels behind the machine's front, a stop button under each, boxes and
// lamps for the five lines, and the bonus, credit and win displays. A bet from the list below the
// machine takes the gold and spins new lineups; each X stops the next reel from the left, and once
// all three stand the lines are evaluated and the list returns. PLAY asks the server for a game.
//
// An instance screen: the object lives in the hub's screen slot, which alone owns its bet list.
class slots_screen {
 public:
  static constexpr int id = 2;
  static constexpr int cell_count = 12;
  static constexpr int outcome_frames = 20;

  int _result_alignment = 0;
  int _result_symbol = 0;
  slots_reel_lineup _lineup[3];
  bool _playing = false;
  int _result_timer = 0;
  int _running_reels = 3;  // the turning reels are the last ones
  int _dead_reels = 0;
  int _reel_velocity = 3;
  int _reel_pos = 16;
  int _win = 0;
  int _bonus = 0;
  bool _graphics_blink = false;
  int _graphics_blink_timer = 0;
  int _graphics_blink_counter = 0;
  int _graphics_blink_switch = 0;
  int _graphics_color_swap = 0;
  bool _blink_dialogue = false;
  int _blink_dialogue_timer = 0;
  int _blink_dialogue_counter = 0;
  int _blink_dialogue_switch = 0;

  struct matrix_release {
    void operator()(dialog_matrix* m) const { dealloc_matrix(m); }
  };
  std::unique_ptr<dialog_matrix, matrix_release> _matrix;  // the bet list

  animatron _background_color;
  animatron _graphics;
  animatron _banner;
  animatron _sign[3];
  animatron _reel_border[3];
  // The winning line's cells as cell indexes (-1 none yet), so a moved machine points at nothing old.
  int _pwinning_icons[3] = {-1, -1, -1};
  animatron _icons[cell_count];  // cell column * 4 + row
  num_box _num_box[5];
  button _button[3];
  bulb _bulb[5];
  text_graphic _text_credit;
  text_graphic _text_bonus;
  text_graphic _text_win;

  slots_screen();

  void input();
  void update(int frames);
  void draw();

  void play(int bet);
  void set_active_button(int n);
  void stop_button_blink();
  void reset_everything();
  void exit();

  void update_reel_pos(int frames);
  void transfer_figures();
  void finalize_symbols();
  void set_symbol(int cell, int symbol);
  // The symbol's four colours: 0, its two colours, 0.
  static const unsigned short* get_color(int symbol);

  void generate_lineup(int reel);
  void set_initial_icons();
  int get_alignment();
  void set_pwinning_icon_pointers(int code);

  void start_graphics_blink();
  void update_graphics_blink(int frames);
  void update_graphics_color_swap();
  void stop_graphics_blinking();
  void highlight_graphics();

  void start_dialogue_blink();
  void update_dialogue_blink();
  void stop_dialogue_blinking();
  void draw_dialog(int x, int y);

  void set_credit(int value);
  void set_bonus(int value);
  void set_win(int value);

  // Opens the bet list below the machine, or brings it back.
  void welcome_screen();
  // Once a spin: the spin ends and the bet list returns.
  void open_outcome();
  void not_enough_credit_screen() const {}
  void draw_special_symbol2() {}

  // The letters of the digit font from the numbers' column (x 136) to the picture's edge.
  static constexpr int number_letters = 3;
  // Two digits for 0 to 9, otherwise the number with its sign in three letters, a longer one in whole
  // thousands, millions or billions ("12K"); valid until the next call.
  static const char* get_num(int value);

 private:
  void set_color_swap(int stage);
  void place_reel(int reel, int y);
};
