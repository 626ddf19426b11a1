#pragma once
// Server bytes for the interface's tests, written from the wire tables apart from the client's packet
// code: every field is a length byte and its bytes.
#include <string>

namespace server_bytes {

inline std::string field(const std::string& payload) {
  return std::string(1, static_cast<char>(payload.size())) + payload;
}
inline std::string keyword(int group, int number) {
  return field({static_cast<char>(group), static_cast<char>(number), 0});
}
inline std::string i32(int v) {  // four bytes, little-endian
  std::string b;
  for (int i = 0; i < 4; ++i) b += static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
  return field(b);
}
inline std::string text(const std::string& s) { return field(s + std::string(1, '\0')); }  // with its zero byte
inline std::string byte(int v) { return field(std::string(1, static_cast<char>(v))); }

// Bytes from hex pairs, blanks ignored: "03 0C 02 00".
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

}  // namespace server_bytes
