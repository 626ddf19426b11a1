#pragma once
#include <cstddef>
#include <cstring>

#include "shared/item.h"

// The entry an open box belongs to, known by what names it in whatever list holds it: its kind (the
// code a list gives its entries, 0 where a list gives none), an id and a name. The server sends a
// list again when it likes, reordered, shorter or another list altogether. Every list screen then
// looks its box's entry up in the new list: found, the cursor moves onto it and the box keeps its
// question; gone, the box closes. Nothing is ever acted on by the cursor's old place.
struct kept_entry {
  static constexpr int name_size = 32;
  // A box that stands on no entry (a question of the server's): no list holds it, so any list that
  // replaces the one under it closes it.
  static constexpr int no_entry = -1;

  int _kind = no_entry;
  long long _id = 0;
  char _name[name_size] = {};

  kept_entry() = default;
  // The name is read no further than `size` bytes, whether or not it ends there.
  kept_entry(int kind, long long id, const char* name, size_t size) : _kind(kind), _id(id) {
    const size_t n = strnlen(name, size < name_size - 1 ? size : name_size - 1);
    std::memcpy(_name, name, n);
  }

  bool operator==(const kept_entry&) const = default;
};

// An item of the player's or a shop's, known by its id and its name.
inline kept_entry kept_item(const item& it) { return kept_entry(0, it._usci, it._name, sizeof it._name); }

// The place of the kept entry among n entries, entry_at(i) naming entry i; -1 when it has gone.
template <class EntryAt>
int find_kept(const kept_entry& kept, int n, EntryAt entry_at) {
  for (int i = 0; i < n; ++i)
    if (entry_at(i) == kept) return i;
  return -1;
}
