/*
 * Builds a timeline event; a size of -56 counts as 200 values, null values as none.
 */
#include "shared/match_records.h"

match_event::match_event(int id, char type, const char* values, char size, const char* str)
    : _id(id), _type(type), _size(values ? static_cast<unsigned char>(size) : 0) {
  if (_size) _values.assign(values, values + _size);
  if (str) _str.emplace(str);
}
