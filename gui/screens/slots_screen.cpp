/*
 * Runs a three-reel slot machine from bet to outcome. Picking a bet calls play, which settles the
 * results, takes the gold and starts the reels; update then turns them, and X in input asks for
 * one more reel to stop, from left to right. _running_reels counts the turning reels and
 * _dead_reels the stops asked for, so 3 - _running_reels is the leftmost reel still turning. Once
 * none turns, a wait leads through open_outcome back to the bet list. The constructor creates that
 * list, which input and update use without a null check.
 */
#include "gui/screens/slots_screen.h"

#include <climits>
#include <cstdio>

#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "platform/globals.h"
#include "gui/screens/loading_screen.h"
#include "platform/input.h"
#include "norvane/core/nvl_math.h"
#include "norvane/core/nvl_str.h"
#include "platform/video.h"
#include "gui/components/number_text.h"

// Indexed by a draw from 0 to 19, so a symbol's share of the 20 entries is its chance: symbol 0
// has nine (45%), symbol 2 four, symbols 3, 4 and 5 two apiece and symbol 1 one (5%).
const int slots_odds[20] = {1, 3, 3, 4, 4, 5, 5, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {

constexpr const char* symbols_image = "dialog/slot_machine/symbols.bmp";
constexpr unsigned short highlight = 63200;
constexpr unsigned short display_colors[4] = {0, 0, 0, 63999};
constexpr int rows = 4;
constexpr int cell_side = 16;
constexpr int blank_symbol = 6;

// The list ids of the bet list.
enum : char { bet_1 = 55, bet_5 = 56, bet_10 = 57, play_id = 114 };

// Five 8-pixel rows below the frame's 8-pixel top need 56 pixels for the bottom frame to lie under
// the last: the box reaches over the buttons' lower half, below the reels' windows (y 88).
const __nvn_rect<int> bet_list_rect(0, 88, 160, 56);

// Row 0 lies above the three rows that count and is where new symbols enter. Reel 2, row 3 is cell
// 11.
int cell_of(int reel, int row) { return reel * rows + row; }

// The five lines: the line code, its bulb and its box, and its cells at rest.
struct line {
  // The box stands at the line's left end and the bulb at its right end, both numbered downwards.
  // Code 3 runs from cell 1, top left, to cell 11, bottom right, hence box 0 and bulb 4.
  int code, bulb, box;
  int cells[3];
};
constexpr line lines[] = {
    {6, 1, 1, {1, 5, 9}}, {5, 2, 2, {2, 6, 10}}, {4, 3, 3, {3, 7, 11}}, {3, 4, 0, {1, 6, 11}}, {2, 0, 4, {3, 6, 9}},
};

// Null for codes 7 and 8 of get_alignment, which name no single line.
const line* line_of(int code) {
  for (const line& l : lines)
    if (l.code == code) return &l;
  return nullptr;
}

}  // namespace

num_box::num_box()
    : _fig("dialog/slot_machine/num_box.bmp", 0, 0, 31145, 63999, 64001, {0, 0, 24, 16}, {0, 0, 24, 16}),
      _num("dialog/slot_machine/num.bmp", 0, 0, 31145, 64001, 64001, {0, 0, 8, 8}, {8, 4, 8, 8}) {}

// The 8 by 8 digit at 8, 4 is centred in the 24 by 16 box; draw adds the same offset to both.
num_box::num_box(int x, int y, unsigned short a, unsigned short b)
    : _x(x),
      _y(y),
      _fig("dialog/slot_machine/num_box.bmp", 0, 0, a, b, 0, {0, 0, 24, 16}, {0, 0, 24, 16}),
      _num("dialog/slot_machine/num.bmp", 0, 0, a, 0, 0, {0, 0, 8, 8}, {8, 4, 8, 8}) {}

void num_box::draw(int x, int y) {
  _fig.draw(x + _x, y + _y);
  _num.draw(x + _x, y + _y);
}

button::button() : _fig("dialog/slot_machine/button.bmp", 0, 0, 64001, 63901, 64001, {0, 0, 16, 16}, {0, 0, 16, 16}) {}

button::button(int x, int y, int color) : button() {
  _color = color;
  _x = x;
  _y = y;
  _fig._sprite.set_colors(0, static_cast<unsigned short>(color), 0, 0);
}

// Lit at once, then a full 30 counts pass before the first change.
void button::start() {
  _active = true;
  _timer = 0;
  _blink = true;
  set_blink(true);
}

void button::stop() {
  _active = false;
  _blink = false;
  set_blink(false);
}

void button::set_blink(bool lit) {
  unsigned short* drawn = _fig._sprite._swapped_colors;
  drawn[0] = lit ? 44078 : 0;
  drawn[1] = lit ? 63999 : static_cast<unsigned short>(_color);
  drawn[2] = lit ? 63999 : 52371;
}

void button::update(int frames) {
  // A stopped button never reaches the toggle, so it keeps the unlit colours that stop gave it.
  if (!_active) return;
  _timer += frames;
  if (_timer < 30) return;
  _timer = 0;
  _blink = !_blink;
  set_blink(_blink);
}

void button::draw(int x, int y) { _fig.draw(x + _x, y + _y); }

bulb::bulb(int x, int y)
    : _x(x), _y(y), _fig("dialog/slot_machine/bulb.bmp", 0, 50752, 52371, 63901, 64001, {0, 0, 8, 8}, {0, 0, 8, 8}) {}

void bulb::draw(int x, int y) { _fig.draw(x + _x, y + _y); }

// The white fill is the first pixel of "pixels.bmp" stretched over the picture, as every fill is.
slots_screen::slots_screen()
    : _background_color("pixels.bmp", 0, 63999, 0, 0, 0, {0, 0, 1, 1}, {0, 0, 160, 144}),
      _graphics("dialog/slot_machine/background.bmp", 0, 0, 52474, 52371, 63901, {0, 0, 160, 96}, {0, 0, 160, 96}),
      _banner("dialog/slot_machine/banner.bmp", 0, 0, 63320, 52371, 63999, {0, 0, 96, 8}, {32, 16, 96, 8}),
      _num_box{{0, 16, 63901, 63999}, {0, 32, 52474, 63999}, {0, 48, 63999, 44078}, {0, 64, 52474, 63999},
               {0, 80, 63901, 63999}},
      _button{{40, 80, 63901}, {72, 80, 44078}, {104, 80, 63320}},
      _bulb{{128, 20}, {128, 36}, {128, 52}, {128, 68}, {128, 84}},
      _text_credit(6, 0, display_colors, 136, 24, 0, ""),
      _text_bonus(6, 0, display_colors, 136, 56, 0, ""),
      _text_win(6, 0, display_colors, 136, 72, 0, "") {
  for (text_graphic* t : {&_text_credit, &_text_bonus, &_text_win})
    t->set_box({t->_rect._x, t->_rect._y, number_letters * 8, 8});
  const int sign_y[3] = {16, 48, 64};
  for (int i = 0; i < 3; ++i) {
    _sign[i] = animatron("dialog/slot_machine/signs.bmp", 0, 0, 52474, 63901, 63999, {16 * i, 0, 16, 16},
                         {136, sign_y[i], 16, 16});
    _reel_border[i] = animatron("dialog/slot_machine/border.bmp", 0, 0, 44078, 52474, 63999, {0, 0, 32, 64},
                                {32 + 32 * i, 24, 32, 64});
  }
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < rows; ++r)
      _icons[cell_of(c, r)] = animatron(symbols_image, 0, 0, 31145, 50752, 63999, {0, 0, cell_side, cell_side},
                                        {40 + 32 * c, 16 + cell_side * r, cell_side, cell_side});
  // The cells have to exist by now, as set_symbol sets the crop and colours on them.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 3; ++c) set_symbol(cell_of(c, r), static_cast<int>(nvl::math::rand_range(0, 5)));
  set_bonus(_bonus);
  set_credit(cache._data._gold);
  set_win(_win);
  welcome_screen();
}

void slots_screen::input() {
  if (nvl::input::scan_down_events(SDL_SCANCODE_ESCAPE)) return leave_to_world();
  const SDL_Scancode last = nvl::input::get_last_key_down();
  if (nvn_dir(last) != nvn_dir()) {
    if (_matrix->running()) _matrix->input();
    return;
  }
  if (!nvl::input::scan_down_events(SDL_SCANCODE_X)) return;
  if (_playing) {
    // One press asks for one more stop, up to three, and may come before the previous reel has
    // come to rest; both then count down side by side. The blinking pauses until a reel stops and
    // lights the next button.
    if (_running_reels > 0 && _dead_reels <= 2) ++_dead_reels;
    stop_button_blink();
    return;
  }
  if (!_matrix->running()) return;
  switch (_matrix->get_item_id()) {
    case bet_1: return play(1);
    case bet_5: return play(5);
    case bet_10: return play(10);
    case dialog_matrix::answer_back:
      _matrix->exit();
      nvl::input::clear();
      return;
    case play_id: {
      const int choice = _matrix->get_cursor_pos() + 1;
      if (choice < 1 || choice > 3) return;
      outgoing_packet() += NETMSG_I_PLAY_SLOT_MACHINE;
      outgoing_packet() += static_cast<char>(choice);
      return;
    }
    default: return;
  }
}

void slots_screen::update(int frames) {
  if (nvl::input::scan_down_events(SDL_SCANCODE_V)) start_graphics_blink();
  if (nvl::input::scan_down_events(SDL_SCANCODE_R)) welcome_screen();
  if (_graphics_blink) update_graphics_blink(1);
  // The offset belongs to the turning reels: with none it stays at the rest rows (16), where the
  // next bet starts them.
  if (_playing && _running_reels > 0) update_reel_pos(1);
  for (button& b : _button) b.update(1);
  if (_running_reels == 0) {
    // The count halts at outcome_frames, after which open_outcome is called on each update; its
    // _playing test lets one call per bet through.
    if (_result_timer < outcome_frames) ++_result_timer;
    if (_result_timer >= outcome_frames) open_outcome();
  }
  _matrix->update(frames);
}

void slots_screen::draw() {
  _background_color.draw(0, 0);
  // The cells go first: the machine's picture is painted over them and hides symbols sliding in
  // and out of the windows.
  for (animatron& cell : _icons) cell.draw(0, 0);
  _graphics.draw(0, 0);
  _banner.draw(0, 0);
  for (animatron& s : _sign) s.draw(0, 0);
  for (animatron& b : _reel_border) b.draw(0, 0);
  for (bulb& b : _bulb) b.draw(0, 0);
  for (button& b : _button) b.draw(0, 0);
  for (num_box& b : _num_box) b.draw(0, 0);
  _text_bonus.draw();
  _text_credit.draw();
  _text_win.draw();
}

void slots_screen::play(int bet) {
  // Has to come first, since it clears _playing and puts the counters back to three reels turning
  // and no stops asked for.
  reset_everything();
  // All nine symbols are drawn here, so the player's presses decide when a reel stops, not what it
  // shows.
  for (int reel = 0; reel < 3; ++reel) generate_lineup(reel);
  set_active_button(1);
  _matrix->exit();
  _playing = true;
  int& gold = cache._data._gold;
  // Signed overflow is undefined, so a total too low to subtract from becomes INT_MIN. The test
  // adds to INT_MIN, which cannot overflow.
  if (bet == 1 || bet == 5 || bet == 10) gold = gold < INT_MIN + bet ? INT_MIN : gold - bet;
  set_credit(gold);
}

void slots_screen::set_active_button(int n) {
  // n counts from 1; with 4, passed once three stops have been asked for, no index matches and all
  // three go dark.
  for (int i = 0; i < 3; ++i) i == n - 1 ? _button[i].start() : _button[i].stop();
}

void slots_screen::stop_button_blink() {
  for (button& b : _button) b.stop();
}

void slots_screen::reset_everything() {
  stop_button_blink();
  stop_graphics_blinking();
  stop_dialogue_blinking();
  _playing = false;
  _result_timer = 0;
  // The reel offset stays: a bet spins the reels on from where they stand, where a fresh 0 would
  // lift every cell by 16 pixels and leave the bottom of each reel window empty.
  _running_reels = 3;
  _dead_reels = 0;
}

void slots_screen::exit() { _matrix->exit(); }

void slots_screen::update_reel_pos(int frames) {
  _reel_pos += frames * _reel_velocity;
  // At offset 32 row r stands where row r + 1 stands at 16, so moving the symbols down a row and
  // the offset back to 16 looks continuous. Overshoot is dropped: 34 also becomes 16.
  // transfer_figures goes first because it fills row 0 at random, which finalize_symbols may
  // replace with a result.
  if (_reel_pos >= 2 * cell_side) {
    transfer_figures();
    _reel_pos = cell_side;
    finalize_symbols();
  }
  for (int reel = 3 - _running_reels; reel < 3; ++reel) place_reel(reel, _reel_pos);
}

void slots_screen::place_reel(int reel, int y) {
  for (int r = 0; r < rows; ++r) _icons[cell_of(reel, r)].set_rect_xy(40 + 32 * reel, y + cell_side * r);
}

void slots_screen::transfer_figures() {
  for (int reel = 3 - _running_reels; reel < 3; ++reel) {
    // Bottom up, so a row is copied before it is overwritten; top down would spread row 0 over the
    // reel. Root colours travel too because highlight_graphics restores from them and would
    // otherwise bring back those of the cell's former symbol.
    for (int r = rows - 2; r >= 0; --r) {
      animatron& below = _icons[cell_of(reel, r + 1)];
      const animatron& above = _icons[cell_of(reel, r)];
      below._crop_rect = above._crop_rect;
      for (int k = 0; k < 4; ++k) {
        below._sprite._swapped_colors[k] = above._sprite._swapped_colors[k];
        below._sprite._root_colors[k] = above._sprite._root_colors[k];
      }
    }
    set_symbol(cell_of(reel, 0), static_cast<int>(nvl::math::rand_range(0, 5)));
  }
}

void slots_screen::finalize_symbols() {
  // Covers the turning reels that have been asked to stop. spins_left falls from 6 to 0 in six
  // passes, and the seventh stops the reel.
  for (int reel = 3 - _running_reels; reel < _dead_reels; ++reel) {
    slots_reel_lineup& l = _lineup[reel];
    if (l.spins_left <= 0) {
      --_running_reels;
      // update_reel_pos no longer places this reel once the count has dropped, so it is put at
      // rest here.
      place_reel(reel, cell_side);
      set_active_button(_dead_reels + 1);
      continue;
    }
    --l.spins_left;
    // Results enter at row 0 and move down a row each pass. When the reel stops, result[0] is in
    // row 3, result[1] in row 2 and result[2] in row 1, under a random symbol in row 0.
    // get_alignment and the cells in lines rely on this order.
    if (l.spins_left == 2) set_symbol(cell_of(reel, 0), l.result[0]);
    if (l.spins_left == 1) set_symbol(cell_of(reel, 0), l.result[1]);
    if (l.spins_left == 0) {
      set_symbol(cell_of(reel, 0), l.result[2]);
      set_pwinning_icon_pointers(get_alignment());
    }
  }
}

// Symbols lie three to a row in the image: symbol 4 is cut at x 16, y 16. The blank gets an empty
// crop, and a cell out of range is ignored.
void slots_screen::set_symbol(int cell, int symbol) {
  if (cell < 0 || cell >= cell_count) return;
  animatron& a = _icons[cell];
  const unsigned short* c = get_color(symbol);
  a._sprite.set_colors(c[0], c[1], c[2], c[3]);
  if (symbol == blank_symbol) a.set_src_rect(0, 0, 0, 0);
  if (symbol >= 0 && symbol < blank_symbol)
    a.set_src_rect(cell_side * (symbol % 3), cell_side * (symbol / 3), cell_side, cell_side);
}

const unsigned short* slots_screen::get_color(int symbol) {
  static const unsigned short colors[6][4] = {
      {0, 62400, 64001, 0}, {0, 62400, 64001, 0}, {0, 15329, 62400, 0},
      {0, 63320, 64001, 0}, {0, 50752, 64001, 0}, {0, 32758, 64001, 0},
  };
  return colors[symbol >= 0 && symbol < 6 ? symbol : 0];
}

void slots_screen::generate_lineup(int reel) {
  slots_reel_lineup& l = _lineup[reel];
  l.spins_left = 6;
  for (int& r : l.result) r = slots_odds[nvl::math::rand_range(0, 19)];
}

void slots_screen::set_initial_icons() {
  // The generator's low bits repeat every four draws, which keeps symbol 1 off at least one reel's
  // middle in every try: the search gives up rather than hold the frame.
  constexpr int tries = 10000;
  for (int i = 0; i < tries; ++i) {
    for (int reel = 0; reel < 3; ++reel) generate_lineup(reel);
    if (get_alignment() == 5 && _result_symbol == 1) return;
  }
}

int slots_screen::get_alignment() {
  const int* r0 = _lineup[0].result;
  const int* r1 = _lineup[1].result;
  const int* r2 = _lineup[2].result;
  // Result 0 ends at the bottom, so the first check is the bottom line, code 4. With reels {0, 3,
  // 1}, {2, 3, 0} and {4, 3, 5} the middle check alone matches, giving code 5 and _result_symbol
  // 3.
  const int checks[5][4] = {
      {r0[0], r1[0], r2[0], 4}, {r0[1], r1[1], r2[1], 5}, {r0[2], r1[2], r2[2], 6},
      {r0[0], r1[1], r2[2], 2}, {r0[2], r1[1], r2[0], 3},
  };
  int hits = 0, code = 7;
  for (const auto& c : checks) {
    if (c[0] != c[1] || c[1] != c[2]) continue;
    _result_symbol = c[0];
    code = c[3];
    ++hits;
  }
  bool repeats = false;
  for (const slots_reel_lineup& l : _lineup)
    repeats = repeats || l.result[0] == l.result[1] || l.result[1] == l.result[2] || l.result[0] == l.result[2];
  // Two or more lines, or a symbol twice on one reel, give 8 even where a line matches; without
  // either, no line gives 7.
  return hits >= 2 || repeats ? 8 : code;
}

void slots_screen::set_pwinning_icon_pointers(int code) {
  _result_alignment = code;
  if (const line* l = line_of(code))
    for (int i = 0; i < 3; ++i) _pwinning_icons[i] = l->cells[i];
}

void slots_screen::start_graphics_blink() {
  _graphics_blink = true;
  _graphics_blink_switch = 1;
  _graphics_blink_counter = 0;
  _graphics_blink_timer = 0;
}

void slots_screen::update_graphics_blink(int frames) {
  _graphics_blink_timer += frames;
  // The switch flips on every fourth call and every second flip raises the counter, so the
  // blinking ends after 20 flips, or 80 calls.
  if (_graphics_blink_timer > 3) {
    _graphics_blink_timer = 0;
    _graphics_blink_switch = !_graphics_blink_switch;
    update_graphics_color_swap();
    if (_graphics_blink_switch) ++_graphics_blink_counter;
    if (_graphics_blink_counter > 9) stop_graphics_blinking();
  }
  // Follows the colour swap, which would paint over it. It also runs on the call that ends the
  // blinking, so the line stays lit until the next set_color_swap.
  highlight_graphics();
}

void slots_screen::update_graphics_color_swap() {
  _graphics_color_swap = (_graphics_color_swap + 1) % 7;
  const int s = _graphics_color_swap;
  // Steps 1 to 3 give stages 10 to 12, and the other four give 0.
  set_color_swap(s >= 1 && s <= 3 ? 9 + s : 0);
}

void slots_screen::set_color_swap(int stage) {
  _graphics.color_swap(stage);
  _banner.color_swap(stage);
  for (animatron& b : _reel_border) b.color_swap(stage);
  for (animatron& s : _sign) s.color_swap(stage);
  for (animatron& c : _icons) c.color_swap(stage);
  for (bulb& b : _bulb) b.color_swap(stage);
  for (num_box& b : _num_box) b.color_swap(stage);
  for (button& b : _button) b.color_swap(stage);
}

void slots_screen::stop_graphics_blinking() {
  _graphics_blink = false;
  set_color_swap(0);
}

void slots_screen::highlight_graphics() {
  if (const line* l = line_of(_result_alignment)) {
    bulb& lamp = _bulb[l->bulb];
    num_box& box = _num_box[l->box];
    lamp.color_swap(0);
    box.color_swap(0);
    lamp._fig._sprite._swapped_colors[0] = highlight;
    box._fig._sprite._swapped_colors[1] = highlight;
  }
  for (int cell : _pwinning_icons) {
    if (cell < 0) continue;
    sprite& s = _icons[cell]._sprite;
    // Going back to the root colours undoes the swap, so these symbols keep their own colours
    // while the rest change.
    for (int k = 0; k < 4; ++k) s._swapped_colors[k] = s._root_colors[k];
  }
}

void slots_screen::start_dialogue_blink() {
  _blink_dialogue = true;
  _blink_dialogue_timer = 0;
  _blink_dialogue_counter = 0;
}

void slots_screen::update_dialogue_blink() {
  // Counts draws, since draw_dialog calls it: the switch flips on every 30th, and the seventh flip
  // ends the blinking.
  if (++_blink_dialogue_timer < 30) return;
  _blink_dialogue_timer = 0;
  ++_blink_dialogue_counter;
  _blink_dialogue_switch = !_blink_dialogue_switch;
  if (_blink_dialogue_counter > 6) stop_dialogue_blinking();
}

void slots_screen::stop_dialogue_blinking() {
  _blink_dialogue = false;
  _blink_dialogue_timer = 0;
  _blink_dialogue_counter = 0;
}

void slots_screen::draw_dialog(int, int) {
  if (_blink_dialogue) update_dialogue_blink();
  // stop_dialogue_blinking leaves the switch as it was, so the second test keeps the symbols
  // visible once the blinking is over.
  if (_blink_dialogue_switch || !_blink_dialogue) {
    draw_special_symbol2();
    draw_special_symbol2();
  }
  if (_matrix->running()) _matrix->draw(0, 0);
}

void slots_screen::set_credit(int value) { _text_bonus.set_str(get_num(value)); }
void slots_screen::set_bonus(int value) { _text_credit.set_str(get_num(value)); }
void slots_screen::set_win(int value) { _text_win.set_str(get_num(value)); }

void slots_screen::welcome_screen() {
  const dialog_matrix_item bets[] = {{play_id, "PLAY"}, {bet_1, "1 GOLD"}, {bet_5, "5 GOLD"}, {bet_10, "10 GOLD"}};
  constexpr char mask = dialog_matrix::flag_back | dialog_matrix::flag_narrow | dialog_matrix::flag_wrap;
  // The first call creates the list, which _matrix then owns; later calls restart the same object.
  if (!_matrix) {
    _matrix.reset(malloc_matrix(bets, 4, mask, bet_list_rect));
    return;
  }
  _matrix->start_matrix(bets, 4, mask);
  _matrix->build_dialog(bet_list_rect);
}

void slots_screen::open_outcome() {
  if (!_playing) return;
  _playing = false;
  welcome_screen();
}

// The text sits in one static buffer that the next call overwrites, so it has to be used before
// then. 7 becomes "07"; negative values and those from 10 up go to number_text.
const char* slots_screen::get_num(int value) {
  static char text[20];
  if (value >= 0 && value <= 9)
    std::snprintf(text, sizeof text, "0%d", value);
  else
    number_text(text, sizeof text, "", value, number_letters);
  return text;
}
