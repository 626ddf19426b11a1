#pragma once
#include <vector>

#include "content/world_tokens_content.h"

// A trivia card. Texts point at the table's constant strings, so records copy by value freely.
struct trivia {
  int _id = 0;
  const char* _title = "";
  unsigned short _colors1[4] = {};
  unsigned short _colors2[4] = {};
  char _status = 0;
  const char* _author = "";
  const char* _summary = "";   // lines separated by "\n"
  const char* _filepath = "";  // the picture's file name
};

// The fixed trivia cards; which ones the player owns follows from the world tokens.
struct trivia_content {
  static constexpr int slots = 200;
  static constexpr int cards = 100;  // entries 0..99 are filled, the rest stay null

  static trivia* _trivia[slots];

  static void init_trivia();
  // The card a world token unlocks, or null.
  static trivia* get_trivia(int token);
};

// The colour id of chart-0 layout nearest to a 0xRRGGBB colour. Works on a palette of its own,
// so asking changes nothing on screen.
unsigned short get_color(int rgb);

// The player's cards: for each token of the server's list at status 1, in list order, the card
// it unlocks (a card may come more than once).
std::vector<trivia*> get_trivia_entries(const std::vector<world_token>& tokens);
