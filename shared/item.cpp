/*
 * Sorts items into pockets and keeps an inventory's count byte equal to its list's length.
 */
#include "shared/item.h"

int get_pocket_type(const item* it) {
  // Tested before the type, so a key item of type 4 goes to pocket 2.
  if (it->_mask & 0x02) return 2;
  if (it->_type == 4) return 3;
  return 1;
}

int inventory::add(const item* it) {
  if (!it || _size >= capacity) return 0;
  _item.push_back(*it);
  _size = static_cast<signed char>(_item.size());
  return 1;
}

int inventory::erase(char pos) {
  if (pos < 0 || pos >= _size) return 0;
  _item.erase(_item.begin() + pos);
  _item.shrink_to_fit();
  _size = static_cast<signed char>(_item.size());
  return 1;
}

void inventory::clear() {
  _item.clear();
  _item.shrink_to_fit();
  _size = 0;
}
