#pragma once
#include "game/draw/text_graphic.h"
#include "platform/input.h"
#include "shared/item.h"

// What the item lists of the trade and crafting screens share: a row's name and count, and how
// the cursor and the first shown entry follow a move.

// The cursor's cell on the trousers sheet, "dialog/legs_screen.bmp".
inline constexpr int legs_cursor_x = 72, legs_cursor_y = 96, legs_cursor_size = 8;
inline __nvn_rect<int> legs_cursor_crop() { return {legs_cursor_x, legs_cursor_y, legs_cursor_size, legs_cursor_size}; }

// The item's name in upper case; a name that fills its array unterminated is cut there.
using item_name = char[sizeof item::_name + 1];
void upper_item_name(item_name& dst, const item& it);
// The name's first `letters` letters, those its row holds.
void show_item_name(text_graphic& name, const item& it, int letters = sizeof item::_name);
// "x" and the stack for stacks of 1 to 99; otherwise nothing.
void show_item_count(text_graphic& count, const item& it);

// The screens' opening: the counter rises by one an update to 11, and the update after it shows
// the lists (the twelfth).
inline constexpr int opening_updates = 11;
void step_opening(int& timer, bool& running);

// The keys of a pocketed item list, each tested in this order in the same update: X when the
// chosen pocket holds items, Z, Right and Left through the pockets (the cursor reset), Down and Up.
template <class Screen>
void pocket_list_keys(Screen& s) {
  using nvl::input;
  if (input::scan_down_events(SDL_SCANCODE_X) && !s.check_empty(s._pocket)) s.button_a();
  if (input::scan_down_events(SDL_SCANCODE_Z)) s.button_b();
  if (input::scan_down_events(SDL_SCANCODE_RIGHT)) s.input_set_pocket(s._pocket + 1, true);
  if (input::scan_down_events(SDL_SCANCODE_LEFT)) s.input_set_pocket(s._pocket - 1, true);
  if (input::scan_down_events(SDL_SCANCODE_DOWN)) s.navigate_down();
  if (input::scan_down_events(SDL_SCANCODE_UP)) s.navigate_up();
}

// Moves the cursor row back inside rows rows, scrolling by what it overshot, and keeps the cursor on
// an entry of a list of size entries: past the end, the last rows show with the cursor on the last.
void fit_rows(int& target, int& scroll, int rows, int size);
