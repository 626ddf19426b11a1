#pragma once
// Server bytes of the player's records as the sheet, the wallet card and the radio receive them,
// written from the wire tables apart from the client's packet code.
#include <string>
#include <vector>

#include "tests/gui/server_bytes.h"

namespace profile_bytes {

using namespace server_bytes;

struct profile_fields {
  std::string name = "kim";
  int mask = 0;
  int level = 9, xp = 345;
  int max_sp = 120, sp = 7;
  int type0 = 5, type1 = 6;
  int product = 190;
};

// (4,1): the player's own profile.
inline std::string profile(const profile_fields& p) {
  std::string b = keyword(4, 1) + i64(42) + text(p.name) + byte(p.mask) + byte(0) + text("") + byte(0) + text("") +
                  i32(p.product) + i32(31118) + i32(45825) + i32(0) + i32(p.level) + i32(p.xp) + byte(p.max_sp) +
                  byte(p.sp) + byte(30) + byte(12);
  for (int stat = 11; stat <= 17; ++stat) b += byte(stat);
  return b + byte(p.type0) + byte(p.type1);
}

// (4,3): the moves, named MOVE0, MOVE1, ..., each with its MP.
inline std::string moves(const std::vector<int>& mps) {
  std::string b = keyword(4, 3) + byte(static_cast<int>(mps.size()));
  for (size_t i = 0; i < mps.size(); ++i)
    b += byte(static_cast<int>(i) + 1) + text("move" + std::to_string(i)) + text("") + byte('N') + byte(20) +
         byte(mps[i]) + byte(8) + byte(0);
  return b;
}

struct wallet_fields {
  long long code = 123456789012;
  std::string nickname = "BERTHOLD1";
  int mask = 0;
  int money = 5;
  int product = 190;
};

// (4,15): a wallet card.
inline std::string wallet(const wallet_fields& w) {
  std::string b = keyword(4, 15) + i64(w.code) + text(w.nickname) + byte(w.mask) + i32(w.money) + i32(w.product) +
                  i32(31118) + i32(45825) + i32(203) + i32(4);
  for (int t = 0; t < 8; ++t) b += i32(0);
  return b;
}

struct station {
  int hz, population;
};

// (4,16): the radio's stations.
inline std::string channels(const std::vector<station>& list) {
  std::string b = keyword(4, 16) + byte(static_cast<int>(list.size()));
  for (size_t i = 0; i < list.size(); ++i)
    b += field({static_cast<char>(i + 1), static_cast<char>(list[i].hz), static_cast<char>(list[i].population)});
  return b;
}

// Quick message 0: the selected station.
inline std::string quick_channel(int index) { return keyword(14, 2, 0) + byte(index); }

}  // namespace profile_bytes
