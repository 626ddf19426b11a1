#pragma once
// What the screens' tests add to the interface's server bytes: quick messages and inventories of
// named entries.
#include <string>
#include <vector>

#include "tests/gui/server_bytes.h"

namespace wire_bytes {

using server_bytes::byte;
using server_bytes::field;
using server_bytes::hex;
using server_bytes::i32;
using server_bytes::keyword;
using server_bytes::receive;
using server_bytes::sent;
using server_bytes::text;

// A quick message (14,2), its sub-code in the keyword's third byte, and its value field.
inline std::string quick(int sub, const std::string& value) {
  return field({14, 2, static_cast<char>(sub)}) + field(value);
}

// One inventory entry of a (4,2) or (3,11) list: seven fields.
struct entry {
  std::string name;
  int type = 0, stack = 0, mask = 0;
  std::string summary;
  int id = 0;
};
inline std::string item_list(int group, int number, const std::vector<entry>& items) {
  std::string bytes = keyword(group, number) + byte(static_cast<int>(items.size()));
  for (const entry& e : items) {
    const char tail[5] = {static_cast<char>(e.type), 99, static_cast<char>(e.stack), static_cast<char>(e.mask), 0};
    bytes += i32(9000 + e.id) + i32(e.id) + text(e.name) + text(e.summary) + i32(0) + i32(0) +
             field(std::string(tail, 5));
  }
  return bytes;
}

}  // namespace wire_bytes
