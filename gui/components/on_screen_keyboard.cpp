/*
 * Runs an on-screen keyboard that edits one shared text buffer, input_str, in one of four modes
 * that differ in title, grouping and markers. Input moves the selector or changes the buffer, and
 * each change of the buffer lays out the typed rows, the beam and the counter again. update only
 * drives the blinking, and draw shows what was last laid out. The owner acts on the index that
 * input returns and must read the buffer before calling exit, which empties it.
 */
#include "gui/components/on_screen_keyboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/audio.h"
#include "platform/globals.h"
#include "platform/input.h"
#include "platform/video.h"

// Belongs to no single keyboard: constructing one overwrites it, and the text stays here until it
// is edited, cleared or replaced.
char input_str[input_str_capacity + 1] = {};

namespace {

constexpr int key_step = 16, glyph = 8, row_step = 8, place_holder_drop = 3;
constexpr int special_y = 128, shift_x = 80, space_x = 128, end_x = 144, shift_w = 32;
// every_group is as large as the longest row, so no group number can pass it and every group gets
// its blank.
constexpr int group = 4, hash_groups_spaced = 2, every_group = text_graphic::capacity;
constexpr char restart = 8;
constexpr char selector_image[] = "font/keyboard_selector.bmp";
constexpr unsigned short black[4] = {0, 0, 0, 0};
constexpr unsigned short silver[4] = {31145, 31145, 31145, 31145};
constexpr unsigned short separator_colors[4] = {0, 0, 0, 63999};
// The pane's top line lies below the lowest typed row's cell (y 48 to 56), whose ninth row holds
// the descenders of g, j, p, q, y and the comma.
const __nvn_rect<int> pane_box{0, 57, 160, 87};
const __nvn_rect<int> selector_src{0, 0, glyph, glyph}, selector_shift_src{8, 0, glyph, glyph};
const __nvn_rect<int> selector_right_src{0, 8, 2 * glyph, glyph};
const __nvn_rect<int> beam_src{16, 48, glyph, glyph};

// Keys 0..35 row by row; the lower-case key 26 is a blank that types a space.
constexpr char upper_keys[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char lower_keys[] = "abcdefghijklmnopqrstuvwxyz -?!&()/.,";
// The key index goes straight into these strings, so each needs exactly one character per grid
// key; the extra one is the terminator.
static_assert(sizeof upper_keys == on_screen_keyboard::key_count + 1);
static_assert(sizeof lower_keys == on_screen_keyboard::key_count + 1);

bool special(int idx) {
  return idx == on_screen_keyboard::SHIFT || idx == on_screen_keyboard::SPACE || idx == on_screen_keyboard::END;
}

int special_x(int idx) {
  return idx == on_screen_keyboard::SHIFT ? shift_x : idx == on_screen_keyboard::SPACE ? space_x : end_x;
}

// The text in groups of four characters, a blank after each of the first `spaced` groups that
// another character follows; `size` bytes of out at most, the terminator included.
void group_text(char* out, int size, const char* text, int spaced) {
  // With two spaced groups, "ABCDEFGHIJKL" becomes "ABCD EFGH IJKL". A thirteenth character would
  // follow the L directly, as its group number 3 is over the limit.
  int n = 0;
  for (int i = 0; text[i] && n + 1 < size; ++i) {
    if (i > 0 && i % group == 0 && i / group <= spaced) out[n++] = ' ';
    // Checked again because the blank may just have taken the last free byte before the
    // terminator.
    if (n + 1 < size) out[n++] = text[i];
  }
  out[n] = 0;
}

}  // namespace

// A mode outside COUNTER to HASH becomes COUNTER, and the limit is held between 1 and the buffer's
// capacity. A longer starting text is cut to that limit.
on_screen_keyboard::on_screen_keyboard(int mode, int max_char, const char* str)
    : _running(true),
      _mode(mode >= COUNTER && mode <= HASH ? mode : COUNTER),
      _pane_rect{16, 64, 144, 48},
      _char_max(std::clamp(max_char, 1, input_str_capacity)),
      _dialog_rect(pane_box) {
  // The buffer is emptied before str is read, so str must not point into input_str.
  input_str[0] = 0;
  if (str) {
    const size_t n = std::min(std::strlen(str), static_cast<size_t>(_char_max));
    std::memcpy(input_str, str, n);
    input_str[n] = 0;
  }
  const unsigned short* colors = cache._dialog_color;
  _white_screen = make_sprite("pixels.bmp", 0, black, {0, 0, 1, 1}, {0, 0, picture_width, picture_height});
  _symbol_end = make_sprite("font/end.bmp", 0, colors, {0, 0, glyph, glyph}, {end_x, special_y, glyph, glyph});
  _symbol_sp = make_sprite("font/special.bmp", 0, colors, {0, 0, glyph, glyph}, {space_x, special_y, glyph, glyph});
  _symbol_shift =
      make_sprite("font/shift.bmp", 0, colors, {0, 8, shift_w, glyph}, {shift_x, special_y, shift_w, glyph});
  _cursor_l = make_sprite(selector_image, 0, colors, selector_src, {_pane_rect._x, _pane_rect._y, glyph, glyph});
  _cursor_r = make_sprite(selector_image, 0, colors, selector_right_src, {});
  _hash_background = make_sprite("pixels.bmp", 0, silver, {0, 0, 1, 1}, {24, 32, 112, 9});
  _hash_arrow_1 = make_sprite("font/standard.bmp", 0, separator_colors, {232, 16, 8, 9}, {56, 32, 8, 9});
  _hash_arrow_2 = make_sprite("font/standard.bmp", 0, separator_colors, {232, 16, 8, 9}, {96, 32, 8, 9});
  _counter_input_beam = make_sprite("font/standard.bmp", 0, colors, beam_src, {0, 0, glyph, glyph});
  _title_input_beam = make_sprite("font/standard.bmp", 0, colors, beam_src, {0, 0, glyph, glyph});
  _symbol_counter = text_graphic(1, picture_width, 0, text_graphic::align_right_flag, "");
  _title = text_graphic(1, _pane_rect._x, _pane_rect._y, 0, "");
  for (text_graphic& row : _user_input) row = text_graphic(1, _pane_rect._x, _pane_rect._y, 0, "");
  for (text_graphic& key : _symbols) key = text_graphic(1, 0, 0, 0, "");
  // The keys stand in the pane's frame, the title, typed rows and counter on the ground above it.
  for (text_graphic& key : _symbols) key.set_box(_dialog_rect.inside());
  const __nvn_rect<int> above_pane{0, 0, picture_width, pane_box._y};
  for (text_graphic* t : {&_title, &_symbol_counter}) t->set_box(above_pane);
  for (text_graphic& row : _user_input) row.set_box(above_pane);
  // Placing the selector twice leaves it shown, with its blink count restarted.
  update_cursor();
  layout_pane();
  update_char_counter();
  update_input_field();
  // Each placing toggles the selector's height, so the two calls take it from 8 to 0 and back to
  // 8.
  update_cursor();
  to_uppercase();
  // Comes last because each mode sets its own text field and then lays the typed rows out again on
  // it.
  switch (_mode) {
    case TITLE: init_title_mode(); break;
    case CODE: init_code_mode(); break;
    case HASH: init_hash_mode(); break;
    default: init_counter_mode(); break;
  }
}

int on_screen_keyboard::str_len() const { return static_cast<int>(std::strlen(input_str)); }

void on_screen_keyboard::layout_pane() {
  for (int k = 0; k < key_count; ++k)
    _symbols[k].set_xy(_pane_rect._x + key_step * (k % columns), _pane_rect._y + key_step * (k / columns));
}

// Modes 1 to 3: the title above the text.
void on_screen_keyboard::set_up_field(const char* title) {
  _title.set_xy(16, 16);
  _title.set_str(title);
  // Only the position matters: the rows and place-holders are placed from it, and its size stays
  // zero.
  _input_field_rect = {16, 32, 0, 0};
  update_input_field();
}

void on_screen_keyboard::init_counter_mode() {
  // One key step above the pane, at y 48, so the row being typed sits just over the pane's frame.
  _input_field_rect = {_pane_rect._x, _pane_rect._y - key_step, 0, 0};
  update_input_field();
}
void on_screen_keyboard::init_title_mode() { set_up_field("ENTER NAME:"); }
void on_screen_keyboard::init_code_mode() { set_up_field("ENTER CODE:"); }
void on_screen_keyboard::init_hash_mode() { set_up_field("FRIEND CODE:"); }

// Returns the index of the key that was pressed, so that the owner can act on END. Zero stands
// both for grid key 0 and for input that presses no key, so it can't be told apart from typing the
// first key.
int on_screen_keyboard::input() {
  if (nvl::input::scan_down_events(SDL_SCANCODE_BACKSPACE)) {
    // Read before the jump to END: the first Backspace returns the old place and only moves the
    // selector, while one pressed on END returns END, just as X does there.
    const int was = _cursor_idx;
    select_en();
    return was;
  }
  if (nvl::input::scan_down_events(SDL_SCANCODE_X)) {
    // The special keys have to be answered here, since their indexes do not belong to the key
    // strings used further down.
    if (_cursor_idx == SHIFT) {
      toggle_shift();
      return SHIFT;
    }
    if (_cursor_idx == END) return END;
    if (_cursor_idx == SPACE) {
      append(' ');
      return SPACE;
    }
  }
  switch (const SDL_Scancode key = nvl::input::get_last_key_down()) {
    // Q and W type a space and change the case from anywhere, without moving the selector.
    case SDL_SCANCODE_Q: append(' '); return 0;
    case SDL_SCANCODE_W: toggle_shift(); return 0;
    case SDL_SCANCODE_X: {  // on a grid key: the special keys answered above
      audio::play_sound(0, 11, restart);
      const int typed = _cursor_idx;
      // Once the last free position is filled the selector jumps to END, so the next X confirms. A
      // text that was already full makes append fail, and the selector stays where it is.
      if (append((_uppercase ? upper_keys : lower_keys)[typed]) && str_len() == _char_max) select_en();
      return typed;
    }
    case SDL_SCANCODE_Z:
      audio::play_sound(0, 13, restart);
      // Z erases while there is text. On an empty text, the counter and hash modes move to END
      // first and return END on the next press; the title and code modes do nothing more.
      if (input_str[0]) {
        erase();
      } else if (_mode == COUNTER || _mode == HASH) {
        if (_cursor_idx == END) return END;
        select_en();
      }
      return 0;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT: nav(nvn_dir(key)); return 0;
    default: return 0;
  }
}

bool on_screen_keyboard::append(char c) {
  const int n = str_len();
  // The limit never exceeds the buffer's capacity, so below it there is room for both the
  // character and the new terminator.
  if (n >= _char_max) return false;
  input_str[n] = c;
  input_str[n + 1] = 0;
  update_input_field();
  update_char_counter();
  return true;
}

void on_screen_keyboard::erase() {
  const int n = str_len();
  if (n == 0) return;
  input_str[n - 1] = 0;
  update_input_field();
  update_char_counter();
}

void on_screen_keyboard::clear() {
  input_str[0] = 0;
  update_input_field();
  update_char_counter();
}

void on_screen_keyboard::exit() {
  // Empties the shared text as well, so a caller that wants it has to copy it first.
  clear();
  _running = false;
}

void on_screen_keyboard::nav(nvn_dir dir) {
  // The last grid place, which stays unchanged while the selector is on a special key.
  const int col = _cursor_xy._x, row = _cursor_xy._y;
  switch (_cursor_idx) {
    case SHIFT:
      // Up from a special key goes to the column standing over it, not to the column the selector
      // came from: SHIFT at x 80 lies under column 4, as 16 + 4 * 16 is 80. In the same way SPACE
      // is under column 7 and END under column 8.
      if (dir == nvn_dir::UP) move_to_grid(4, rows - 1);
      if (dir == nvn_dir::RIGHT) _cursor_idx = SPACE;
      break;
    case SPACE:
      if (dir == nvn_dir::UP) move_to_grid(7, rows - 1);
      if (dir == nvn_dir::LEFT) _cursor_idx = SHIFT;
      if (dir == nvn_dir::RIGHT) _cursor_idx = END;
      break;
    case END:
      if (dir == nvn_dir::UP) move_to_grid(8, rows - 1);
      if (dir == nvn_dir::LEFT) _cursor_idx = SPACE;
      break;
    default:
      if (dir == nvn_dir::UP) move_to_grid(col, std::max(row - 1, 0));
      // Adding columns - 1 instead of taking 1 away keeps the value from going negative, so column
      // 0 wraps to the last one.
      if (dir == nvn_dir::LEFT) move_to_grid((col + columns - 1) % columns, row);
      if (dir == nvn_dir::RIGHT) move_to_grid((col + 1) % columns, row);
      // Only the bottom row leads down to the special keys: columns 0 to 5 reach SHIFT, 6 and 7
      // SPACE, and the rest END.
      if (dir == nvn_dir::DOWN && row < rows - 1) move_to_grid(col, row + 1);
      else if (dir == nvn_dir::DOWN) _cursor_idx = col <= 5 ? SHIFT : col <= 7 ? SPACE : END;
      break;
  }
  update_cursor();
}

void on_screen_keyboard::move_to_grid(int col, int row) {
  // Place and index are set together, because update_cursor works the index out again from the
  // place for a grid key.
  _cursor_xy = {col, row};
  _cursor_idx = col + columns * row;
}

void on_screen_keyboard::select_en() {
  // The grid place is left alone here; the special index alone tells update_cursor where to put
  // the selector.
  _cursor_idx = END;
  update_cursor();
}

void on_screen_keyboard::select_sp() {
  _cursor_idx = SPACE;
  update_cursor();
}

// Every placing flips the selector and restarts its blink count, so a move always shows.
void on_screen_keyboard::update_cursor() {
  int x = special_x(_cursor_idx), y = special_y;
  if (!special(_cursor_idx)) {
    x = key_step * _cursor_xy._x + _pane_rect._x;
    y = key_step * _cursor_xy._y + _pane_rect._y;
    _cursor_idx = _cursor_xy._x + columns * _cursor_xy._y;
  }
  const bool on_shift = _cursor_idx == SHIFT;
  // The present height is carried over, as the blink step at the end is what toggles it.
  const int h = _cursor_l._dst_rect._h;
  _cursor_l._src_rect = on_shift ? selector_shift_src : selector_src;
  _cursor_l._dst_rect = {x, y, glyph, h};
  // On SHIFT the right part adds two cells, making the selector 24 pixels wide; on other keys its
  // width is 0 and the left part stands alone.
  _cursor_r._dst_rect = {x + glyph, y, on_shift ? 2 * glyph : 0, h};
  // With the count at its limit, the call below toggles at once and starts again from zero.
  _cursor_flicker_timer = blink_limit;
  blink_selector();
}

// Blinking is counted in calls, so its speed follows how often the owner calls this.
void on_screen_keyboard::update(int) {
  blink_beam();
  blink_selector();
}

// The beam shows and hides for _beam_rate + 1 updates each; in the title mode it stays.
void on_screen_keyboard::blink_beam() {
  if (_beam_flicker_timer != _beam_rate) {
    ++_beam_flicker_timer;
    return;
  }
  _beam_flicker_timer = 0;
  // A height of 0 is what hides the beam; its position is kept for when it shows again.
  if (_mode != TITLE) _counter_input_beam._dst_rect._h = _counter_input_beam._dst_rect._h ? 0 : glyph;
}

// The selector and the code mode's place-holders show and hide for three updates each.
void on_screen_keyboard::blink_selector() {
  if (_cursor_flicker_timer != blink_limit) {
    ++_cursor_flicker_timer;
    return;
  }
  _cursor_flicker_timer = 0;
  const int h = _cursor_l._dst_rect._h ? 0 : glyph;
  _cursor_l._dst_rect._h = _cursor_r._dst_rect._h = h;
  if (_mode != TITLE) _title_input_beam._dst_rect._h = h;
}

void on_screen_keyboard::to_uppercase() {
  _uppercase = true;
  set_layout();
}

void on_screen_keyboard::to_lowercase() {
  _uppercase = false;
  set_layout();
}

void on_screen_keyboard::toggle_shift() { _uppercase ? to_lowercase() : to_uppercase(); }

void on_screen_keyboard::set_layout() {
  const char* keys = _uppercase ? upper_keys : lower_keys;
  for (int k = 0; k < key_count; ++k) {
    const char key[2] = {keys[k], 0};
    _symbols[k].set_str(key);
  }
  // The shift picture has two rows, the lower one for capitals, so it has to change together with
  // the keys.
  _symbol_shift._src_rect = {0, _uppercase ? 8 : 0, shift_w, glyph};
}

void on_screen_keyboard::snap_to_last_key() {
  const int n = str_len();
  // An empty text counts as 'a', which is key 0.
  const char last = n ? input_str[n - 1] : 'a';
  // No character is in both strings, so at most one key matches; with none, the selector keeps its
  // place. The case on show is not changed: after "B" the selector stands on key 1 in either
  // layout.
  for (const char* keys : {lower_keys, upper_keys})
    for (int k = 0; k < key_count; ++k)
      if (keys[k] == last) move_to_grid(k % columns, k / columns);
  update_cursor();
}

// The rows stack upwards from the field: the row being typed sits on it, the full ones above.
void on_screen_keyboard::update_input_field() {
  const int n = str_len();
  // The row being typed. If rows held 16 and the limit were 32, 16 characters would give row 1, a
  // fresh empty one, while 32 would still give row 1, because a full text needs no further row.
  const int last = std::min((n == _char_max ? n - 1 : n) / _char_line_len, input_rows - 1);
  for (int i = 0; i < input_rows; ++i) {
    _user_input[i].clear();
    // With last at 1, row 0 goes 8 pixels above the field and row 1 sits on it.
    _user_input[i].set_xy(_input_field_rect._x, _input_field_rect._y - row_step * (last - i));
  }
  _row_count = _row_len = 0;
  for (int i = 0; i < input_rows && i * _char_line_len < n; ++i) {
    // Relies on a line length no greater than text_graphic::capacity.
    char row[text_graphic::capacity + 1];
    const int len = std::min(_char_line_len, n - i * _char_line_len);
    std::memcpy(row, input_str + i * _char_line_len, static_cast<size_t>(len));
    row[len] = 0;
    _user_input[i].set_str(row);
    // Holds the index of the last filled row, not how many there are: one row of text gives 0.
    _row_count = i;
    _row_len = len;
  }
  // Needs the rows placed and _row_len set, as it reads both.
  update_counter_mode_beam();
  if (_mode != CODE && _mode != HASH) return;
  // The first row again, in groups: the code mode all of them, the hash mode "#" and three groups.
  char first[text_graphic::capacity + 1], shown[text_graphic::capacity + 1] = "#";
  const int len = std::min(n, _char_line_len);
  std::memcpy(first, input_str, static_cast<size_t>(len));
  first[len] = 0;
  // The code mode writes over the leading "#", the hash mode keeps it and writes after it, so
  // "ABCDEFGHIJKL" shows as "#ABCD EFGH IJKL". The blanks exist only in the shown row, never in
  // input_str.
  if (_mode == CODE)
    group_text(shown, sizeof shown, first, every_group);
  else
    group_text(shown + 1, sizeof shown - 1, first, hash_groups_spaced);
  _user_input[0].set_str(shown);
}

void on_screen_keyboard::update_counter_mode_beam() {
  const int n = str_len();
  // Capped at the last row, since a text that fills every row would otherwise index one past it.
  const text_graphic& row = _user_input[std::min(n / _char_line_len, input_rows - 1)];
  // After 5 letters in a row the beam stands 40 pixels in. A remainder of 0 means a new row, so it
  // goes to the row's start.
  _counter_input_beam._dst_rect._x = row._rect._x + (n % _char_line_len ? glyph * _row_len : 0);
  _counter_input_beam._dst_rect._y = row._rect._y;
}

void on_screen_keyboard::update_char_counter() {
  const int n = str_len();
  char text[16];
  // Both numbers are padded to two digits: 5 of 12 reads "05/12" and 5 of 8 reads "05/08".
  std::snprintf(text, sizeof text, "%s%d%s%d", n <= 9 ? "0" : "", n, _char_max > 9 ? "/" : "/0", _char_max);
  _symbol_counter.set_str(text);
}

void on_screen_keyboard::draw() {
  // Covers the whole picture, so it must be drawn before everything else.
  draw_background();
  draw_pane();
  switch (_mode) {
    case COUNTER:
      for (const text_graphic& row : _user_input) row.draw(0, 0, cache._dialog_color);
      draw_symbol_counter_mode();
      draw_symbol_counter();
      break;
    case HASH:
      // The strip goes under the separators and the text. With 8-pixel letters from x 16, the "#"
      // ends at 24, where the strip begins, and the blanks between the groups fall at 56 and 96,
      // where the two separators stand.
      _hash_background.draw(video::_color_surface);
      _hash_arrow_1.draw(video::_color_surface);
      _hash_arrow_2.draw(video::_color_surface);
      _title.draw(0, 0, cache._dialog_color);
      _user_input[0].draw(0, 0, cache._dialog_color);
      break;
    default:  // the title and code modes
      for (const text_graphic& row : _user_input) row.draw(0, 0, cache._dialog_color);
      _title.draw(0, 0, cache._dialog_color);
      draw_place_holders(_mode == CODE);
      break;
  }
}

void on_screen_keyboard::draw_background() { _white_screen.draw(video::_color_surface); }

void on_screen_keyboard::draw_pane() {
  _dialog_rect.draw(0, 0, cache._dialog_color);
  for (const text_graphic& key : _symbols) key.draw(0, 0, cache._dialog_color);
  _symbol_end.draw(video::_color_surface);
  _symbol_shift.draw(video::_color_surface);
  _symbol_sp.draw(video::_color_surface);
  _cursor_l.draw(video::_color_surface);
  _cursor_r.draw(video::_color_surface);
}

void on_screen_keyboard::draw_symbol_counter_mode() {
  // A full text has no next position, so the beam is left out.
  if (str_len() < _char_max) _counter_input_beam.draw(video::_color_surface);
}

void on_screen_keyboard::draw_symbol_counter() { _symbol_counter.draw(0, 0, cache._dialog_color); }

// One place-holder for every free position: the first on the field's line, the others a little
// lower; in groups, each group of four is followed by a blank.
void on_screen_keyboard::draw_place_holders(bool grouped) {
  // Set to the field's corner at each draw; the loop then passes every place-holder's distance
  // from it.
  _title_input_beam._dst_rect._x = _input_field_rect._x;
  _title_input_beam._dst_rect._y = _input_field_rect._y;
  const int n = str_len();
  for (int i = n; i < _char_max; ++i) {
    // In groups, position 5 is shifted by one blank, so it lies at 8 * (5 + 1) = 48 pixels,
    // matching the grouped text above.
    const int x = glyph * (i + (grouped ? i / group : 0)), y = i == n ? 0 : place_holder_drop;
    draw_sprite_special_1(&_title_input_beam, x, y, 0, _title_input_beam._swapped_colors, video::_color_surface);
  }
}
