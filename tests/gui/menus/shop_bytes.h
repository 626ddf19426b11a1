#pragma once
// The bytes of a shop's talk as the server sends them: an item list and the player's money.
#include <string>
#include <vector>

#include "tests/gui/server_bytes.h"

namespace shop_bytes {

using namespace server_bytes;

// An item list, (4,2) or (3,11): the count, then seven fields an item; names ITEM0, ITEM1, ...,
// each of the given type and stack (none by default).
inline std::string item_list(int group, int number, const std::vector<int>& prices, char type = 0, char stack = 0) {
  std::string bytes = keyword(group, number) + byte(static_cast<int>(prices.size()));
  for (size_t i = 0; i < prices.size(); ++i)
    bytes += i32(500 + static_cast<int>(i)) + i32(7) + text("ITEM" + std::to_string(i)) + text("") +
             i32(prices[i]) + i32(0) + field({type, stack, stack, 0, 0});
  return bytes;
}
inline std::string goods(const std::vector<int>& prices) { return item_list(4, 2, prices); }
inline std::string money(int amount) { return keyword(3, 10) + i32(amount) + i32(5) + i32(120); }

}  // namespace shop_bytes
