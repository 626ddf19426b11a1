/*
 * Shows a grid of keys cut from one image and keeps a cursor over it. Moving the cursor changes
 * only its column and row; update then repaints the whole grid so the new place shows. Changing
 * the layout rebuilds every key at rest, so it too needs an update before the cursor is visible
 * again. Keys are stored by column then row, while the layout table is read by row then column.
 */
#include "gui/components/keypad.h"

#include <algorithm>

#include "platform/video.h"

namespace {

constexpr char key_image[] = "dialog/authenication_keys.bmp";

// Each layout row by row, left to right.
constexpr char layout_symbols[keypad::layouts][keypad::rows][keypad::columns + 1] = {
    {"123", "456", "789", {keypad_key::next, '0', keypad_key::ok}},
    {"ABC", "DEF", "GHI", {keypad_key::next, 'J', keypad_key::ok}},
    {"KLM", "NOP", "QRS", {keypad_key::next, 'T', keypad_key::ok}},
    {"UVW", "XYZ", {0, 0, 0}, {keypad_key::next, keypad_key::blank, keypad_key::ok}},
};

// Where a symbol's picture lies in the key image: the digits from '0' on the first row, the
// letters ten to a row below them, and NEXT, OK and blank after 'Z'.
__nvn_rect<int> key_source(char symbol) {
  int x = 128, y = 48;
  if (symbol >= '0' && symbol <= '9') {
    x = (symbol - '0') * keypad_key::size;
    y = 0;
  } else if (symbol >= 'A' && symbol <= 'Z') {
    // For 'N', 13 letters after 'A', this gives x 48 and y 32. 'Z' lands at x 80 on the y 48 row,
    // just before NEXT at 96.
    x = (symbol - 'A') % 10 * keypad_key::size;
    y = ((symbol - 'A') / 10 + 1) * keypad_key::size;
  } else if (symbol == keypad_key::next) {
    x = 96;
  } else if (symbol == keypad_key::ok) {
    x = 112;
  }
  return {x, y, keypad_key::size, keypad_key::size};
}

}  // namespace

keypad_key::keypad_key() : _sprite(make_sprite(key_image, 0, rest_colors, key_source(blank), {_x, _y, size, size})) {}

// The corner fields are declared before the sprite, so they already hold 56 and 40 here; column 2,
// row 3 lands at (88, 88).
keypad_key::keypad_key(int col, int row, char symbol)
    : _symbol(symbol),
      _sprite(make_sprite(key_image, 0, rest_colors, key_source(symbol),
                          {_x + size * col, _y + size * row, size, size})) {}

void keypad_key::draw() { _sprite.draw(video::_color_surface); }

void keypad_key::brighten() { _sprite.set_colors(rest_colors[0], rest_colors[1], rest_colors[2], rest_colors[3]); }

void keypad_key::darken() {
  _sprite.set_colors(selected_colors[0], selected_colors[1], selected_colors[2], selected_colors[3]);
}

void keypad_key::color_swap(char level) {
  // Starts from the rest colours, so the key under the cursor loses its dark look until the next
  // update.
  brighten();
  _sprite.color_swap(level);
}

keypad::keypad() {
  // Steps the layout from 0 to 1, which is why the keypad opens on letters. The darkening must
  // follow, as the step replaces every key.
  next_layout();
  _keypad_keys[_x][_y].darken();
}

void keypad::next_layout() {
  _set = (_set + 1) % layouts;
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r) {
      // Saved before the key is replaced, so the new key takes up the swap level of the old one.
      const char swap = _keypad_keys[c][r]._sprite._swap_state;
      _keypad_keys[c][r] = keypad_key(c, r, layout_symbols[_set][r][c]);
      _keypad_keys[c][r]._sprite.color_swap(swap);
    }
}

void keypad::nav(nvn_dir dir) {
  switch (dir.get_char()) {
    case nvn_dir::UP: --_y; break;
    case nvn_dir::DOWN: ++_y; break;
    case nvn_dir::LEFT: --_x; break;
    case nvn_dir::RIGHT: ++_x; break;
    default: break;
  }
  // The cursor stops at the edges instead of wrapping round.
  _y = std::clamp(_y, 0, rows - 1);
  _x = std::clamp(_x, 0, columns - 1);
}

void keypad::to_OK() {
  _x = ok_col;
  _y = ok_row;
}

void keypad::update() {
  for (auto& column : _keypad_keys)
    for (keypad_key& k : column) k.brighten();
  // Has to come after the loop, which would otherwise brighten the chosen key again.
  _keypad_keys[_x][_y].darken();
}

void keypad::draw() {
  for (auto& column : _keypad_keys)
    for (keypad_key& k : column) k.draw();
}

void keypad::color_swap(int level) {
  for (auto& column : _keypad_keys)
    for (keypad_key& k : column) k.color_swap(static_cast<char>(level));
}
