#pragma once
// Server bytes for the screens' tests, written from the wire's layout (every field a length byte
// and its bytes), kept apart from the client's packet code, and walked through the real dispatcher.
#include <string>
#include <vector>

#include "game/net/receive_table.h"
#include "norvane/include/packet.h"

namespace wire_bytes {

inline std::string field(const std::string& payload) {
  return std::string(1, static_cast<char>(payload.size())) + payload;
}
inline std::string keyword(int group, int number, int sub = 0) {
  return field({static_cast<char>(group), static_cast<char>(number), static_cast<char>(sub)});
}
inline std::string i32(int v) {
  std::string b;
  for (int i = 0; i < 4; ++i) b += static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
  return field(b);
}
inline std::string text(const std::string& s) { return field(s + std::string(1, '\0')); }
inline std::string byte(int v) { return field(std::string(1, static_cast<char>(v))); }
// A quick message (14,2) with its sub-code and value field.
inline std::string quick(int sub, const std::string& value) { return keyword(14, 2, sub) + field(value); }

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

// Bytes from hex pairs, blanks ignored: "03 07 04 00".
inline std::string hex(const std::string& pairs) {
  std::string out;
  for (size_t i = 0; i + 1 < pairs.size();) {
    if (pairs[i] == ' ') {
      ++i;
      continue;
    }
    out += static_cast<char>(std::stoi(pairs.substr(i, 2), nullptr, 16));
    i += 2;
  }
  return out;
}

// Splits the bytes into fields and walks them through the receive table, as an exchange does.
inline void receive(const std::string& bytes) {
  static char* fields[NVN_MAX_FRAGMENTS];
  const int count = break_packet(fields, bytes.data(), static_cast<int>(bytes.size()));
  if (count > 0) tcp_dispatch::handle_packets(fields, count);
  free_packet(fields, count);
}

}  // namespace wire_bytes
