/*
 * Turns item records into the text of list rows and keeps a list's cursor and scroll within its
 * bounds.
 */
#include "gui/screens/item_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "norvane/core/nvl_str.h"

void upper_item_name(item_name& dst, const item& it) {
  std::memset(dst, 0, sizeof dst);
  for (size_t i = 0; i < sizeof it._name && it._name[i]; ++i) dst[i] = nvl::str::to_upper(it._name[i]);
}

void show_item_name(text_graphic& name, const item& it, int letters) {
  item_name upper;
  upper_item_name(upper, it);
  // The clamp's top, sizeof item::_name, is the array's last index, so this write stays inside it.
  upper[std::clamp<int>(letters, 0, sizeof item::_name)] = 0;
  name.set_str(upper);
}

void show_item_count(text_graphic& count, const item& it) {
  count.clear();
  if (it._stack < 1 || it._stack > 99) return;
  char text[8];
  std::snprintf(text, sizeof text, "x%d", it._stack);
  count.set_str(text);
}

void step_opening(int& timer, bool& running) {
  if (running) return;
  if (timer < opening_updates)
    ++timer;
  else
    running = true;
}

void fit_rows(int& target, int& scroll, int rows, int size) {
  if (target > rows - 1) scroll += target - (rows - 1), target = rows - 1;
  if (target < 0) scroll += target, target = 0;
  scroll = std::max(scroll, 0);
  // With 6 rows and 4 entries, target 4 becomes 5 with scroll -2, then 3 and 0; an empty list ends
  // at 0 and 0.
  if (scroll + target >= size) {
    target = rows - 1;
    scroll = size - rows;
    target = std::max(std::min(target, size - 1), 0);
    scroll = std::max(scroll, 0);
  }
}
