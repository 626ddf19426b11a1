#pragma once
#include <cstdint>

// A small tagged record format, records back to back: int32 id (little-endian), one type byte, then the
// value: type 1 one byte, type 2 an int32 (little-endian), type 3 a text and its zero byte. Every record
// but a text ends with one further byte after its value; other types carry no value.

enum data_type : int32_t { DATA_CHAR = 1, DATA_INT = 2, DATA_STR = 3 };

struct data_entry {
  int32_t _id = 0;  // 0 marks a free slot
  int32_t _type = 0;
  char _char = 0;
  int32_t _int = 0;
  char* _str = nullptr;  // caller's buffer of _str_cap bytes; texts are kept unterminated
  int32_t _str_cap = 0;
  int32_t _str_len = 0;
};

struct data_tree {
  static constexpr int capacity = 2048;
  data_entry _entries[capacity];  // indexed by id
};

// Reads records from buffer (size bytes) into entries[count], entries[count + 1], ... up to max_count
// entries; count advances. A text longer than its entry's buffer is cut to it. Reading stops at the first
// incomplete record. Returns the number of bytes consumed.
int load_data_file(data_entry** entries, int max_count, int& count, const char* buffer, int size);

// Set the record of id (1..2047); other ids are refused with an error line.
void add_data_point(data_tree* tree, int id, char c);
void add_data_point(data_tree* tree, int id, int value);
void add_data_point(data_tree* tree, int id, const char* text, int length);

// Writes every record whose id is not 0, in id order. *size holds the buffer's capacity on entry and the
// bytes written on return. Returns 0, or -1 when the records do not fit (only whole records are written).
int write_data_file(char* buffer, int* size, const data_tree& tree);
