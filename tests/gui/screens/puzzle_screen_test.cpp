// The puzzle through its starters, keys pushed frame by frame: the pieces told apart by the pixels
// of their tiles, the cursor's frame, picking up and putting down, the solved picture and its flash
// to white, leaving, and a board too large for the squares.
#include "gui/screens/puzzle_screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "tests/gui/screens/screen_scene.h"
#include "tests/gui/screens/view_images.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::colour_of;

// Screen colours: tile_middle is what a tile shows at its centre, red frames the cursor while a
// piece is held, and puzzle_white both frames the empty-handed cursor and ends the flash.
constexpr unsigned short tile_ink = 32927, tile_middle = 19920, red = 62400, puzzle_white = 63999;

// The result is null when the hub's open screen is not a puzzle, which open() asserts before other
// helpers use it.
puzzle_screen* puzzle() { return _gui_::s.as<puzzle_screen>(); }

// Where board square (c, r) lies on the picture.
int square_x(int c) { return 8 + 24 * c; }
// Six columns of 24 from x 8 end at 152 and six rows from 0 end at 144, so only the columns have a
// margin.
int square_y(int r) { return 24 * r; }

using view_images::tile_at;

// Gives the number of the piece whose tile is drawn there, or -1 for an empty square.
int tile_on(int c, int r) { return tile_at(square_x(c), square_y(r)); }

// The rim square each piece starts on, in the order they are laid.
struct cell {
  int c, r;
};
// The top row gives pieces 0 to 5, then each row below gives its left and right end: piece 6 is on
// (0, 1), 7 on (5, 1) and 15 on (5, 5). The bottom row between its corners stays empty.
std::vector<cell> rim() {
  std::vector<cell> squares;
  for (int c = 0; c < 6; ++c) squares.push_back({c, 0});
  for (int r = 1; r < 6; ++r) {
    squares.push_back({0, r});
    squares.push_back({5, r});
  }
  return squares;
}

class Puzzle : public toolkit::screen_scene {
 protected:
  // The id the screen was opened under, kept because the hub's own id turns 0 on leaving while
  // frame() still needs one.
  int open_id = 3;

  void SetUp() override {
    toolkit::screen_scene::SetUp();
    view_images::write_puzzle_images();
    start_hub();
  }

  void open(void (*starter)(bool, char**) = _gui_::start_puzzle_screen) {
    starter(false, nullptr);
    open_id = _gui_::screen::_id;
    ASSERT_TRUE(puzzle());
    // One frame is drawn here, so that tests can read the picture straight after opening.
    frame();
  }
  void frame(const std::vector<SDL_Scancode>& keys = {}) { screen_frame(open_id, keys); }
  // Walks along the columns, then the rows. Six tries cover the longest way of five steps, and the
  // limit turns a cursor that will not move into a failed assertion instead of an endless loop.
  void go_to(int c, int r) {
    for (int i = 0; i < 6 && puzzle()->_cursor_x != c; ++i)
      frame({puzzle()->_cursor_x < c ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT});
    for (int i = 0; i < 6 && puzzle()->_cursor_y != r; ++i)
      frame({puzzle()->_cursor_y < r ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP});
    ASSERT_EQ(puzzle()->_cursor_x, c);
    ASSERT_EQ(puzzle()->_cursor_y, r);
  }
  // The same key picks up and puts down, so this needs empty hands at the start and an empty
  // square at the end.
  void move_piece(cell from, cell to) {
    go_to(from.c, from.r);
    frame({SDL_SCANCODE_X});
    go_to(to.c, to.r);
    frame({SDL_SCANCODE_X});
  }
  // Every piece but the last onto its own square; the last is left on the rim.
  void solve_but_one() {
    const std::vector<cell> start = rim();
    // Piece k belongs on column 1 + k % 4 and row 1 + k / 4: piece 6 goes to (3, 2). These inner
    // squares hold no piece at the start, so each target is free whatever the order.
    for (int k = 0; k < 15; ++k) move_piece(start[static_cast<size_t>(k)], {1 + k % 4, 1 + k / 4});
  }
  static bool frame_at(int c, int r, unsigned short colour) {
    const int x = square_x(c), y = square_y(r);
    const pixel_kit::rgb want = colour_of(colour);
    // Samples the corners, the pixel diagonally inside each corner and the middle of each side.
    for (auto [dx, dy] : {std::pair{0, 0}, {1, 1}, {23, 0}, {22, 1}, {0, 23}, {1, 22}, {23, 23}, {22, 22}, {12, 0},
                          {0, 12}, {12, 23}, {23, 12}})
      if (!(at(x + dx, y + dy) == want)) return false;
    // Two points further in must differ from the colour, or a square filled with it would pass for
    // a frame.
    return !(at(x + 3, y + 12) == want) && !(at(x + 12, y + 3) == want);
  }
  // What the flash shows at the solved picture's first tile, by the frames since it began.
  static unsigned short flash_colour(int frame) {
    // Frames 0 to 32 show the tile itself, 33 to 35 its ink, 36 to 38 a step between, and from 39
    // on it stays white.
    return frame < 33 ? tile_middle : frame < 36 ? tile_ink : frame < 39 ? 41170 : puzzle_white;
  }
};

TEST_F(Puzzle, BothStartersLayTheSixteenPiecesOnTheRimWithTheCursorOnTheFirst) {
  for (auto starter : {_gui_::start_puzzle_screen, _gui_::start_tournament_screen}) {
    open(starter);
    EXPECT_EQ(open_id, starter == _gui_::start_puzzle_screen ? 3 : 1);
    const std::vector<cell> start = rim();
    for (int k = 0; k < 16; ++k) EXPECT_EQ(tile_on(start[static_cast<size_t>(k)].c, start[static_cast<size_t>(k)].r), k) << k;
    // Covers the inner squares and the open part of the bottom row, where no piece is laid.
    for (int c = 1; c < 5; ++c)
      for (int r = 1; r < 6; ++r) EXPECT_EQ(tile_on(c, r), -1) << c << ", " << r;
    EXPECT_TRUE(frame_at(0, 0, puzzle_white));
  }
}

TEST_F(Puzzle, TheCursorStopsAtColumnsAndRowsZeroAndFive) {
  open();
  frame({SDL_SCANCODE_LEFT});
  frame({SDL_SCANCODE_UP});
  EXPECT_TRUE(frame_at(0, 0, puzzle_white));
  // Eight presses are three more than the way to column 5 takes, so the last ones push against the
  // edge.
  for (int i = 0; i < 8; ++i) frame({SDL_SCANCODE_RIGHT});
  EXPECT_EQ(puzzle()->_cursor_x, 5);
  EXPECT_TRUE(frame_at(5, 0, puzzle_white));
  for (int i = 0; i < 8; ++i) frame({SDL_SCANCODE_DOWN});
  EXPECT_EQ(puzzle()->_cursor_y, 5);
  EXPECT_TRUE(frame_at(5, 5, puzzle_white));
  // The index counts row by row over six columns: 5 * 6 + 5 = 35.
  EXPECT_EQ(puzzle()->_cursor_index, 35);
}

TEST_F(Puzzle, APickedPieceTurnsTheFrameRedFollowsTheCursorAndGoesDownOnlyOnAnEmptySquare) {
  open();
  frame({SDL_SCANCODE_X});
  EXPECT_TRUE(frame_at(0, 0, red));
  frame({SDL_SCANCODE_RIGHT});
  EXPECT_EQ(tile_on(1, 0), 0) << "the held piece over piece 1";
  EXPECT_EQ(tile_on(0, 0), -1) << "the square it left is empty";
  // Square (1, 0) is taken, so this X must leave the piece in hand.
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(puzzle()->_held_puzzle_piece_id, 0) << "square (1, 0) holds piece 1";
  EXPECT_TRUE(frame_at(1, 0, red));
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(puzzle()->_held_puzzle_piece_id, -1);
  EXPECT_TRUE(frame_at(1, 1, puzzle_white));
  frame({SDL_SCANCODE_RIGHT});
  EXPECT_EQ(tile_on(1, 1), 0) << "left where it was put";
  EXPECT_EQ(tile_on(2, 1), -1);
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(puzzle()->_held_puzzle_piece_id, -1) << "empty hands on an empty square";
  EXPECT_TRUE(frame_at(2, 1, puzzle_white));

  // A piece goes down on an edge square too, and up again.
  move_piece({1, 0}, {0, 0});
  EXPECT_EQ(tile_on(0, 0), 1);
  // Piece 1 goes back where it came from, which also shows that its old square was freed.
  move_piece({0, 0}, {1, 0});
  EXPECT_EQ(tile_on(1, 0), 1);
  EXPECT_EQ(outgoing_packet()._len, 0) << "the puzzle sends nothing";
}

TEST_F(Puzzle, TheLastPieceOnItsSquareShowsThePictureThatFlashesToWhite) {
  open();
  solve_but_one();
  // Fifteen of sixteen pieces are in place, so a check that overlooked the last one would already
  // report a win.
  EXPECT_FALSE(puzzle()->check_winning_condition());
  EXPECT_EQ(tile_on(1, 1), 0);
  EXPECT_EQ(tile_on(3, 4), 14);
  go_to(5, 5);
  frame({SDL_SCANCODE_X});
  go_to(4, 4);
  frame({SDL_SCANCODE_X});  // the flash's first frame
  ASSERT_TRUE(puzzle()->check_winning_condition());
  // The picture's tiles start at (32, 24), exactly where inner square (1, 1) lies, so it covers
  // the solved pieces.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(tile_at(32 + 24 * (k % 4), 24 + 24 * (k / 4)), k) << k;
  EXPECT_FALSE(frame_at(4, 4, puzzle_white)) << "no cursor over the picture";
  // The X that placed the last piece has already drawn flash frame 0, so each round looks first
  // and then steps. Forty-five rounds go well past the turn to white at 39.
  for (int f = 0; f < 45; ++f) {
    EXPECT_EQ(at(44, 36), colour_of(flash_colour(f))) << f;
    frame();
  }
  // The picture ends at x 128 and y 120, so this point lies outside it and shows that the white
  // covers more than the tiles.
  EXPECT_EQ(at(150, 140), colour_of(puzzle_white)) << "the fill";
  EXPECT_EQ(_gui_::screen::_id, 3);
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(_gui_::screen::_id, 0) << "X on the solved puzzle leaves";
  EXPECT_EQ(loading_screen->_mask, _loading_screen_::fade_in_bit);
}

TEST_F(Puzzle, LShowsThePictureAndFlashesBeforeItIsSolved) {
  open();
  frame({SDL_SCANCODE_L});
  EXPECT_EQ(tile_at(32, 24), 0);
  for (int f = 0; f < 45; ++f) {
    EXPECT_EQ(at(44, 36), colour_of(flash_colour(f))) << f;
    frame();
  }
  // The flash has run its course, but the pieces still lie on the rim, so the win check fails and
  // X keeps the screen open.
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(_gui_::screen::_id, 3) << "not solved: X does not leave";
}

TEST_F(Puzzle, EscapeLeavesBehindTheLoadingScreenThatFadesTheWorldIn) {
  open(_gui_::start_tournament_screen);
  frame({SDL_SCANCODE_ESCAPE});
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_TRUE(loading_screen->_running);
  EXPECT_EQ(loading_screen->_timer, 14);
  EXPECT_EQ(loading_screen->_mask, _loading_screen_::fade_in_bit);
}

TEST_F(Puzzle, ABoardOverFortyEightSquaresIsRefused) {
  open();
  struct row {
    int w, h;
  };
  // A board has a rim of one square on every side, so w by h needs (w + 2) * (h + 2) squares: 6 by
  // 6 needs 64 and 47 by 1 needs 147. 0 by 4 would need only 12 but has no pieces, and INT_MAX + 2
  // does not fit an int.
  const row boards[] = {{6, 6}, {0, 4}, {-1, 3}, {4, -2}, {INT_MAX, 1}, {1, INT_MAX}, {47, 1}};
  for (const row& b : boards) {
    SCOPED_TRACE(std::to_string(b.w) + " x " + std::to_string(b.h));
    testing::internal::CaptureStdout();
    puzzle()->generate_canvas(b.w, b.h);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR\t"), std::string::npos);
    // A refused size leaves the 4 by 4 board as it was: 36 squares, 16 pieces.
    EXPECT_EQ(puzzle()->_canvas_slot_count, 36);
    EXPECT_EQ(puzzle()->_piece_count, 16);
  }
  puzzle()->generate_canvas(4, 6);  // 6 x 8 squares: the most there is room for
  EXPECT_EQ(puzzle()->_canvas_slot_count, 48);
}

TEST_F(Puzzle, SeededRandomKeysWithDrawnFrames) {
  // X is listed three times to come up in about three of ten frames, so that pieces are often
  // moved.
  const SDL_Scancode keys[] = {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
                               SDL_SCANCODE_X,  SDL_SCANCODE_X,    SDL_SCANCODE_X,    SDL_SCANCODE_L,
                               SDL_SCANCODE_Z,  SDL_SCANCODE_ESCAPE};
  // A fixed seed, with a plain remainder below instead of a library distribution, gives the same
  // keys on every platform, so a failure can be repeated.
  std::mt19937 pick(129);
  open();
  for (int f = 0; f < 600; ++f) {
    // A key of the frame before may have left the puzzle; it is then opened anew and the run goes
    // on.
    if (_gui_::screen::_id == 0) {
      loading_screen->release();
      open();
    }
    frame({keys[pick() % std::size(keys)]});
    const puzzle_screen& p = *puzzle();
    // The cursor's index must stay within the board's squares after every key, with or without a
    // piece in hand.
    ASSERT_GE(p._cursor_index, 0);
    ASSERT_LT(p._cursor_index, p._canvas_slot_count);
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
