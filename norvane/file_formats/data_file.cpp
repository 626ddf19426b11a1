/*
 * Moves tagged records between a flat byte buffer and data_entry objects. load_data_file fills the
 * entries it is handed in file order, without regard to id, while add_data_point files a value in
 * a data_tree by id and write_data_file walks that tree. Nothing here allocates: texts go into
 * buffers that the entries must already have.
 */
#include "norvane/file_formats/data_file.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int header_size = 5;  // id and type

int32_t read_le32(const char* p) {
  // Unsigned bytes prevent sign extension, which would turn a byte such as 0x80 into set upper
  // bits.
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  return static_cast<int32_t>(uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24);
}

void write_le32(char* p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(u >> (8 * i));
}

// Bytes taken by a record whose value is n bytes long.
int record_size(int n) { return header_size + 1 + n; }

data_entry* slot(data_tree* tree, int id) {
  // Id 0 is refused because it marks a free slot, which write_data_file skips.
  if (id <= 0 || id >= data_tree::capacity) {
    std::printf("ERROR\tadd_data_point(): id %d out of range\n", id);
    return nullptr;
  }
  data_entry* e = &tree->_entries[id];
  // Setting the id puts the slot in use; a second add with the same id overwrites the first value.
  e->_id = id;
  return e;
}

// Copies up to n bytes of text into the entry's own buffer, cut to its capacity.
void copy_text(data_entry* e, const char* text, int n) {
  // An entry without a buffer keeps its type but ends up with an empty text.
  if (!e->_str || e->_str_cap <= 0 || n <= 0) n = 0;
  if (n > e->_str_cap) n = e->_str_cap;
  if (n > 0) std::memcpy(e->_str, text, static_cast<size_t>(n));
  e->_str_len = n;
}

}  // namespace

int load_data_file(data_entry** entries, int max_count, int& count, const char* buffer, int size) {
  int pos = 0;
  while (count < max_count && entries[count] && size - pos >= record_size(0)) {
    const char* rec = buffer + pos;
    int32_t type = static_cast<unsigned char>(rec[4]);
    int avail = size - pos - header_size;
    int n = 0;
    if (type == DATA_CHAR)
      n = 1;
    else if (type == DATA_INT)
      n = 4;
    else if (type == DATA_STR) {
      // The search is bounded by the bytes left, so a text without its zero byte ends the reading.
      const void* end = std::memchr(rec + header_size, 0, static_cast<size_t>(avail));
      if (!end) break;
      n = static_cast<int>(static_cast<const char*>(end) - (rec + header_size));
    }
    // Checked before count advances, so an incomplete record uses up no entry and pos stays at its
    // start.
    if (record_size(n) > size - pos) break;
    data_entry* e = entries[count++];
    e->_id = read_le32(rec);
    e->_type = type;
    if (type == DATA_CHAR) e->_char = rec[header_size];
    if (type == DATA_INT) e->_int = read_le32(rec + header_size);
    if (type == DATA_STR) copy_text(e, rec + header_size, n);
    // The step follows the length in the buffer, even when copy_text kept less, so the next record
    // is still found.
    pos += record_size(n);
  }
  return pos;
}

void add_data_point(data_tree* tree, int id, char c) {
  if (data_entry* e = slot(tree, id)) {
    e->_type = DATA_CHAR;
    e->_char = c;
  }
}

void add_data_point(data_tree* tree, int id, int value) {
  if (data_entry* e = slot(tree, id)) {
    e->_type = DATA_INT;
    e->_int = value;
  }
}

void add_data_point(data_tree* tree, int id, const char* text, int length) {
  data_entry* e = slot(tree, id);
  if (!e) return;
  e->_type = DATA_STR;
  copy_text(e, text, length);
}

int write_data_file(char* buffer, int* size, const data_tree& tree) {
  int cap = *size, pos = 0;
  for (const data_entry& e : tree._entries) {
    if (e._id == 0) continue;
    // A text ends at its first zero byte, as the reader will see it.
    int n = e._type == DATA_CHAR ? 1 : e._type == DATA_INT ? 4 : 0;
    if (e._type == DATA_STR && e._str) {
      int len = e._str_len < e._str_cap ? e._str_len : e._str_cap;
      n = static_cast<int>(strnlen(e._str, static_cast<size_t>(len < 0 ? 0 : len)));
    }
    // record_size covers the header and the closing byte: an int needs 10 bytes, the text "abc" 9.
    if (record_size(n) > cap - pos) {
      *size = pos;
      return -1;
    }
    char* rec = buffer + pos;
    write_le32(rec, e._id);
    rec[4] = static_cast<char>(e._type);
    if (e._type == DATA_CHAR) rec[header_size] = e._char;
    if (e._type == DATA_INT) write_le32(rec + header_size, e._int);
    if (n > 0 && e._type == DATA_STR) std::memcpy(rec + header_size, e._str, static_cast<size_t>(n));
    // For a text this zero is the terminator the reader searches for; for other types it is the
    // closing byte the reader steps over.
    rec[header_size + n] = 0;
    pos += record_size(n);
  }
  *size = pos;
  return 0;
}
