/*
 * Keeps the board as an array of slots, each holding a piece number or -1, and checks it against
 * the numbers that belong there. generate_canvas must run before generate_puzzle, which reads the
 * slots' places and the piece size. Input moves the cursor by column and row, but picks up and
 * puts down at _cursor_index, which update_cursor works out, so an update has to follow each move.
 * A completed board starts the flash, which recolours the finished picture and its surroundings
 * step by step.
 */
#include "gui/screens/puzzle_screen.h"

#include <cstdio>

#include "gui/screens/loading_screen.h"
#include "platform/input.h"
#include "norvane/os/fault_log.h"

namespace {

constexpr const char* picture_image = "dialog/puzzle/invasion_puzzle.bmp";
constexpr int picture_side = 96;
constexpr int last_steady_step = 10;

}  // namespace

puzzle_piece::puzzle_piece(int id, __nvn_rect<int> tile, const unsigned short* colors)
    : _id(id),
      _fig(make_animatron(picture_image, 0, colors, tile, {0, 0, tile._w, tile._h})),
      _piece_mask("menu/puzzle/piece_mask.bmp", 0, 0, 64001, 64001, 64001, {0, 0, 24, 24}, {0, 0, 24, 24}) {}

void puzzle_piece::draw(int x, int y) {
  _fig.draw(x + _x, y + _y);
  _piece_mask.draw(x + _x, y + _y);
}

// The plain fill is the first pixel of "pixels.bmp" stretched over the picture, as every fill is.
puzzle_screen::puzzle_screen(entity*)
    : _1("pixels.bmp", 0, 0, 32927, 41170, 63999, {0, 0, 1, 1}, {0, 0, 160, 144}),
      _interface(make_animatron("dialog/puzzle/interface.bmp", 0, interface_color, {0, 0, 96, 24}, {32, 120, 96, 24})),
      _canvas(make_animatron("dialog/puzzle/background.bmp", 0, puzzle_color, {0, 0, 160, 144}, {0, 0, 160, 144})) {
  // Made in the body because _puzzle_x and _puzzle_y are declared after the animatrons and would
  // have no value yet in the initialiser list.
  _puzzle_complete = make_animatron(picture_image, 0, puzzle_color, {0, 0, picture_side, picture_side},
                                    {_puzzle_x, _puzzle_y, picture_side, picture_side});
  generate_canvas(4, 4);
  generate_puzzle();
}

void puzzle_screen::generate_canvas(int width, int height) {
  // The ring adds two each way: 4 x 4 pieces need 36 squares and fit, 5 x 5 need 49 and do not.
  // The limits on width and height come first so that the product cannot overflow.
  const bool fits = width >= 1 && height >= 1 && width <= capacity && height <= capacity &&
                    (width + 2) * (height + 2) <= capacity;
  if (!fits) {
    std::printf("ERROR\t(generate_canvas) a board of %i x %i pieces does not fit.\n", width, height);
    log_app_event(WARNING, API, 9, 4, "Puzzle board over 48 squares refused\n");
    return;
  }
  _canvas_width = width + 2;
  _canvas_height = height + 2;
  _canvas_slot_count = _canvas_width * _canvas_height;
  _piece_count = width * height;
  _piece_dimension = picture_side / width;
  const int d = _piece_dimension;
  _cursor = puzzle_cursor(d, 2);
  int correct = 0;
  for (int r = 0; r < _canvas_height; ++r)
    for (int c = 0; c < _canvas_width; ++c) {
      puzzle_slot& s = _slot[r * _canvas_width + c];
      s = puzzle_slot();
      // One piece is taken off so that column 1 starts at the picture's edge: with pieces of 24,
      // column 0 lies at x 8 and column 1 at 32.
      s._x = _puzzle_x + d * c - d;
      s._y = _puzzle_y + d * r - d;
      const bool inner = c > 0 && c < _canvas_width - 1 && r > 0 && r < _canvas_height - 1;
      // Inner squares are numbered row by row, as the tiles are in generate_puzzle; rim squares
      // expect -1, so a solved board has an empty rim.
      s._correct_puzzle_piece_id = inner ? correct++ : -1;
    }
}

void puzzle_screen::generate_puzzle() {
  const int d = _piece_dimension, across = _canvas_width - 2;
  int k = 0;
  for (int i = 0; i < _canvas_slot_count && k < _piece_count; ++i) {
    const int c = i % _canvas_width, r = i / _canvas_width;
    // Uses the top row and both side columns: 6 squares, then 2 in each of the 5 rows below, just
    // enough for the 16 pieces.
    if (c != 0 && c != _canvas_width - 1 && r != 0) continue;
    _piece[k] = puzzle_piece(k, {d * (k % across), d * (k / across), d, d}, puzzle_color);
    _piece[k].set_pos(_slot[i]._x, _slot[i]._y);
    _slot[i]._current_puzzle_piece_id = k;
    ++k;
  }
}

void puzzle_screen::input() {
  const auto down = [](SDL_Scancode k) { return nvl::input::scan_down_events(k) != 0; };
  if (down(SDL_SCANCODE_L)) start_flash_to_white();
  if (down(SDL_SCANCODE_LEFT)) {
    if (_cursor_x > 0) --_cursor_x;
  } else if (down(SDL_SCANCODE_RIGHT)) {
    if (_cursor_x < _canvas_width - 1) ++_cursor_x;
  } else if (down(SDL_SCANCODE_UP)) {
    if (_cursor_y > 0) --_cursor_y;
  } else if (down(SDL_SCANCODE_DOWN)) {
    if (_cursor_y < _canvas_height - 1) ++_cursor_y;
  } else if (down(SDL_SCANCODE_ESCAPE)) {
    exit();
    leave_to_world();
  } else if (down(SDL_SCANCODE_X)) {
    // Asked first, so that X on a solved board leaves instead of lifting a piece.
    if (check_winning_condition()) {
      exit();
      leave_to_world();
      return;
    }
    const int here = _slot[_cursor_index]._current_puzzle_piece_id;
    if (_held_puzzle_piece_id < 0 && here >= 0) {
      pick_up_piece(_cursor_index);
    } else if (_held_puzzle_piece_id >= 0 && here < 0) {
      place_piece(_cursor_index, _held_puzzle_piece_id);
      _held_puzzle_piece_id = -1;
    }
  }
}

void puzzle_screen::update(int frames) {
  update_cursor();
  if (_flash_to_white) update_flash_to_white(frames);
}

void puzzle_screen::update_cursor() {
  const int d = _piece_dimension;
  _cursor_index = _cursor_x + _canvas_width * _cursor_y;
  _cursor._x = _puzzle_x + d * _cursor_x - d;
  _cursor._y = _puzzle_y + d * _cursor_y - d;
  // The held piece moves along with the cursor, so place_piece need not set its position.
  if (_held_puzzle_piece_id >= 0) _piece[_held_puzzle_piece_id].set_pos(_cursor._x, _cursor._y);
}

void puzzle_screen::pick_up_piece(int slot_index) {
  _cursor.ce(62400);
  // The number is taken before the slot is emptied; from then on the piece is in no slot, and the
  // board cannot count as solved.
  _held_puzzle_piece_id = _slot[slot_index]._current_puzzle_piece_id;
  _slot[slot_index]._current_puzzle_piece_id = -1;
}

void puzzle_screen::place_piece(int slot_index, int piece_id) {
  _cursor.ce(63999);
  _slot[slot_index]._current_puzzle_piece_id = piece_id;
  if (check_winning_condition()) start_flash_to_white();
}

bool puzzle_screen::check_winning_condition() const {
  for (int i = 0; i < _canvas_slot_count; ++i)
    if (_slot[i]._current_puzzle_piece_id != _slot[i]._correct_puzzle_piece_id) return false;
  return true;
}

void puzzle_screen::start_flash_to_white() {
  _flash_to_white = true;
  _flash_to_white_timer = 0;
  _flash_to_White_step = 0;
}

// The stepper runs on the flash's first frame and every third after it.
void puzzle_screen::update_flash_to_white(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (_flash_to_white_timer == 0) flash_to_white_stepper();
    _flash_to_white_timer = (_flash_to_white_timer + 1) % 3;
  }
}

void puzzle_screen::flash_to_white_stepper() {
  const int step = _flash_to_White_step;
  // Steps 0 to 10 keep stage 0, then 11, 12 and 13 give stages 10, 11 and 12. With three frames a
  // step, the stage first changes on frame 34 and reaches its last value on frame 40.
  const int stage = step <= last_steady_step ? 0 : step == 11 ? 10 : step == 12 ? 11 : 12;
  if (step <= 12) ++_flash_to_White_step;  // the flash holds at white from here
  _1.color_swap(stage);
  _interface.color_swap(stage);
  _cursor.color_swap(stage);
  _puzzle_complete.color_swap(stage);
  _canvas.color_swap(stage);
}

void puzzle_screen::draw() {
  _1.draw(0, 0);
  _canvas.draw(0, 0);
  _interface.draw(0, 0);
  if (_flash_to_white || check_winning_condition()) {
    _puzzle_complete.draw(0, 0);
    return;
  }
  for (int i = 0; i < _piece_count; ++i) _piece[i].draw(0, 0);
  // Drawn a second time to lie above the other pieces, with the cursor above it.
  if (_held_puzzle_piece_id >= 0) _piece[_held_puzzle_piece_id].draw(0, 0);
  _cursor.draw(0, 0);
}
