// The tagged record reader on arbitrary bytes, then the writer on what it read.
#include <cstdint>
#include <memory>

#include "norvane/file_formats/data_file.h"

// Loads up to 16 records into stack entries, copies those with usable ids into a reused tree and
// writes it out, trapping when a returned size or count leaves its bounds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int slots = 16;
  data_entry entries[slots];
  char texts[slots][8];
  data_entry* ptrs[slots];
  for (int i = 0; i < slots; ++i) {
    entries[i]._str = texts[i];
    entries[i]._str_cap = sizeof texts[i];
    ptrs[i] = &entries[i];
  }
  int count = 0;
  int used = load_data_file(ptrs, slots, count, reinterpret_cast<const char*>(data), static_cast<int>(size));
  if (used < 0 || static_cast<size_t>(used) > size || count > slots) __builtin_trap();

  static auto tree = std::make_unique<data_tree>();
  for (int i = 0; i < count; ++i) {
    int id = entries[i]._id;
    // The id indexes the tree's entries directly, so zero, negatives and anything from capacity up
    // must be skipped.
    if (id <= 0 || id >= data_tree::capacity) continue;
    if (entries[i]._type == DATA_STR) {
      // The static tree borrows this stack buffer, so it must be reset before returning.
      tree->_entries[id]._str = texts[i];
      tree->_entries[id]._str_cap = sizeof texts[i];
      add_data_point(tree.get(), id, texts[i], entries[i]._str_len);
    } else {
      add_data_point(tree.get(), id, entries[i]._int);
    }
  }
  char out[256];
  // Passed in as the room available, then checked as the length written.
  int out_size = sizeof out;
  write_data_file(out, &out_size, *tree);
  if (out_size < 0 || out_size > static_cast<int>(sizeof out)) __builtin_trap();
  *tree = data_tree{};
  return 0;
}
