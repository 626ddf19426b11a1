#pragma once
#include <cstddef>
#include <cstring>

#include "shared/item.h"

// The entry an open box belongs to, known by what identifies it in whatever list holds it: its kind
// (the code a list gives its entries, 0 where a list gives none), its id (an item's, a move's, a
// contact's friend code, a room item's), what it is where the list tells (an item's template id: a
// room item's id given to another piece is another entry) and, where those repeat, its place among
// the entries alike. Never by its shown text: two entries may read alike, the more so cut to a row's
// letters. The server sends a list again when it likes, reordered, shorter or another list
// altogether. Every list screen then looks its box's entry up in the new list: found, the cursor
// moves onto it and the box keeps its question; gone, the box closes. Nothing is ever acted on by
// the cursor's old place.
struct kept_entry {
  static constexpr int name_size = 32;
  // A box that stands on no entry (a question of the server's): no list holds it, so any list that
  // replaces the one under it closes it.
  static constexpr int no_entry = -1;

  int _kind = no_entry;
  long long _id = 0;
  int _template = 0;
  int _repeat = 0;  // the entries alike before it in its list
  char _name[name_size] = {};  // what a box names it by; no part of what it is known by

  kept_entry() = default;
  kept_entry(int kind, long long id) : _kind(kind), _id(id) {}
  // The name is read no further than `size` bytes, whether or not it ends there.
  kept_entry(int kind, long long id, const char* name, size_t size, int templ = 0)
      : _kind(kind), _id(id), _template(templ) {
    const size_t n = strnlen(name, size < name_size - 1 ? size : name_size - 1);
    std::memcpy(_name, name, n);
  }

  bool alike(const kept_entry& o) const { return _kind == o._kind && _id == o._id && _template == o._template; }
  bool operator==(const kept_entry& o) const { return alike(o) && _repeat == o._repeat; }
};

// An item of the player's or a shop's, known by its id; named by its name.
inline kept_entry kept_item(const item& it) { return kept_entry(0, it._usci, it._name, sizeof it._name); }

// Entry `index` of a list, entry_at(i) giving entry i by its kind and id, with its place among the
// entries alike before it.
template <class EntryAt>
kept_entry kept_at(int index, EntryAt entry_at) {
  kept_entry kept = entry_at(index);
  for (int i = 0; i < index; ++i)
    if (entry_at(i).alike(kept)) ++kept._repeat;
  return kept;
}

// The place of the kept entry among n entries, entry_at(i) giving entry i by its kind and id; -1
// when it has gone, or when the box stands on no entry.
template <class EntryAt>
int find_kept(const kept_entry& kept, int n, EntryAt entry_at) {
  if (kept._kind == kept_entry::no_entry) return -1;
  for (int i = 0, alike = 0; i < n; ++i)
    if (entry_at(i).alike(kept) && alike++ == kept._repeat) return i;
  return -1;
}
