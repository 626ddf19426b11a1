#pragma once
// What the server sends, as the menus' and screens' tests write it: every field a length byte and
// its bytes, and a packet handed to the real dispatcher.
#include <string>

#include "game/net/exchange.h"
#include "game/messages/receive_table.h"
#include "norvane/core/packet.h"

namespace server_bytes {

inline std::string field(const std::string& payload) {
  return std::string(1, static_cast<char>(payload.size())) + payload;
}
inline std::string keyword(int group, int number, int sub = 0) {
  return field({static_cast<char>(group), static_cast<char>(number), static_cast<char>(sub)});
}
inline std::string i32(int v) {  // four bytes, little-endian
  std::string b;
  for (int i = 0; i < 4; ++i) b += static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
  return field(b);
}
inline std::string i64(long long v) {  // eight bytes, little-endian
  std::string b;
  for (int i = 0; i < 8; ++i) b += static_cast<char>((static_cast<unsigned long long>(v) >> (8 * i)) & 0xFF);
  return field(b);
}
inline std::string text(const std::string& s) { return field(s + std::string(1, '\0')); }
inline std::string byte(int v) { return field(std::string(1, static_cast<char>(v))); }

// Bytes written as hexadecimal pairs, blanks between them ignored.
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

// A received packet, split into its fields and walked by the receive table.
inline void receive(const std::string& bytes) {
  static char* fields[NVN_MAX_FRAGMENTS];
  const int count = break_packet(fields, bytes.data(), static_cast<int>(bytes.size()));
  if (count > 0) tcp_dispatch::handle_packets(fields, count);
  free_packet(fields, count);
}

// What the client has queued to send.
inline std::string sent() { return std::string(outgoing_packet()._str, outgoing_packet()._len); }

}  // namespace server_bytes
