#pragma once
#include "game/draw/animatron.h"
#include "gui/components/puzzle_cursor.h"

class entity;

// One piece: its tile of the picture and the outline over it, drawn where it lies.
struct puzzle_piece {
  int _id = 0;
  int _x = 0;
  int _y = 0;
  animatron _fig;
  animatron _piece_mask;

  puzzle_piece() = default;
  puzzle_piece(int id, __nvn_rect<int> tile, const unsigned short* colors);
  void set_pos(int x, int y) { _x = x, _y = y; }
  void draw(int x, int y);
};

// One square of the board: where it lies, the piece on it and the piece that belongs there (-1
// none).
struct puzzle_slot {
  int _x = 0;
  int _y = 0;
  int _current_puzzle_piece_id = -1;
  int _correct_puzzle_piece_id = -1;
};

// The jigsaw: a 96 x 96 picture cut into 4 x 4 pieces that start on the rim of a 6 x 6 board. X
// picks the piece under the cursor up and puts it down on an empty square; once every piece lies on
// its own square the finished picture shows and the screen flashes to white. L shows it at once.
// Escape, or X on the solved puzzle, leaves.
//
// An instance screen: the object lives in the hub's screen slot.
class puzzle_screen {
 public:
  static constexpr int capacity = 48;

  unsigned short interface_color[4] = {63999, 63999, 63999, 63999};
  unsigned short puzzle_color[4] = {19920, 32927, 41170, 63999};
  int _cursor_index = 0;
  puzzle_cursor _cursor;
  int _cursor_x = 0;
  int _cursor_y = 0;
  puzzle_piece _piece[capacity];
  puzzle_slot _slot[capacity];
  animatron _1;
  animatron _interface;
  animatron _puzzle_complete;
  animatron _canvas;
  int _puzzle_x = 32;
  int _puzzle_y = 24;
  int _piece_count = 0;
  int _canvas_slot_count = 0;
  int _held_puzzle_piece_id = -1;
  int _canvas_width = 0;
  int _canvas_height = 0;
  int _piece_dimension = 0;
  bool _flash_to_white = false;
  int _flash_to_white_timer = 0;
  int _flash_to_White_step = 0;

  // The entity is not used.
  explicit puzzle_screen(entity*);

  void input();
  void update(int frames);
  void draw();
  void exit() {}

  // A board of the picture's width x height pieces with a ring of squares around it; one of more
  // than 48 squares is refused and the board stays as it was.
  void generate_canvas(int width, int height);
  void generate_puzzle();
  void update_cursor();
  void pick_up_piece(int slot_index);
  void place_piece(int slot_index, int piece_id);
  bool check_winning_condition() const;

  void start_flash_to_white();
  void update_flash_to_white(int frames);
  void flash_to_white_stepper();
};
