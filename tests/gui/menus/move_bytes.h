#pragma once
// The bytes of a move offered after a match: the offer, quick 18 with the move's name, and the
// player's known moves (4,3).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/gui/server_bytes.h"

namespace move_bytes {

using namespace server_bytes;

inline std::string offer(const std::string& name) { return field({14, 2, 18}) + text(name); }

// (4,3): a count, then eight fields a move.
// Each move with an id of its own wherever it stands, as the server knows it; a name outside the
// list has its place's.
inline int move_id(const std::string& name, size_t place) {
  const std::vector<std::string> known = {"tackle", "growl", "ember", "spark", "slam", "bite", "kick"};
  const auto at = std::find(known.begin(), known.end(), name);
  return at != known.end() ? static_cast<int>(at - known.begin()) + 1 : static_cast<int>(place) + 1;
}

inline std::string moves(const std::vector<std::pair<int, std::string>>& id_and_name) {
  std::string bytes = keyword(4, 3) + byte(static_cast<int>(id_and_name.size()));
  for (const auto& [id, name] : id_and_name)
    bytes += byte(id) + text(name) + text("") + byte('N') + byte(5) + byte(5) + byte(8) + byte(0);
  return bytes;
}

inline std::string moves(const std::vector<std::string>& names) {
  std::vector<std::pair<int, std::string>> named;
  for (size_t i = 0; i < names.size(); ++i) named.emplace_back(move_id(names[i], i), names[i]);
  return moves(named);
}

}  // namespace move_bytes
