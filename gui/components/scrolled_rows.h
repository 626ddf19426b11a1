#pragma once

// The selection of a list shown a few rows at a time: the cursor's row on the screen and the scroll,
// the list index of the top row. A step moves the cursor, or at the edge of the rows scrolls the list.
namespace scrolled_rows {

// False, and nothing moves, at the top of the list.
inline bool step_up(int& cursor, int& scroll) {
  if (cursor == 0 && scroll == 0) return false;
  if (cursor > 0)
    --cursor;
  else
    --scroll;
  return true;
}

// The caller stops it at the list's last entry.
inline void step_down(int& cursor, int& scroll, int rows) {
  if (cursor < rows - 1)
    ++cursor;
  else
    ++scroll;
}

// The cursor onto the list's entry `index`, the list scrolled as little as it must to show it.
inline void show(int index, int& cursor, int& scroll, int rows) {
  if (index < scroll)
    scroll = index;
  else if (index > scroll + rows - 1)
    scroll = index - (rows - 1);
  cursor = index - scroll;
}

}  // namespace scrolled_rows
