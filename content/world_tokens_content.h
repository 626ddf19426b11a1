#pragma once
#include <memory>
#include <vector>

#include "norvane/core/geometry.h"

// Where a story token is triggered: on entering a map, touching one of two entryways, talking
// to a character or entering a zone. Fields not used by the condition's kind are 0.
struct world_token_condition {
  int _id = 0;
  char _status = 0;  // as last sent by the server; 0 lets the trigger fire
  int _map = 0;
  int _entity_id = 0;  // product number of the character
  int _region_id = 0;  // id of the zone rectangle
  __TEMPLATE_O2<int> _entryway_id{0, 0};
};

// An entry of the server's token list.
struct world_token {
  int _id = 0;
  int _status = 0;
};

// The fixed table of trigger conditions. Records live for the whole run; only their status
// changes, written in place when a token list arrives.
struct world_tokens_content {
  // No token has more conditions than this.
  static constexpr int max_conditions = 2;

  static std::vector<std::unique_ptr<world_token_condition>> _tokens;
  static int _size;

  static void init_tokens();
  // Every condition back to status 0, as init_tokens makes it: the statuses are a session's.
  static void reset_statuses();
  // Appends at out[*size] onwards, in table order, every condition of token id, and adds their
  // number to *size; out holds capacity entries, and conditions beyond it are cut with an error line.
  static void get_token(world_token_condition** out, int* size, int capacity, int id);
};
