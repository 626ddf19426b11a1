/*
 * Keeps one table of trigger conditions and looks them up by token id. init_tokens fills it
 * through one small helper per kind of condition, each ending in add_token. get_token hands out
 * pointers into the table itself, so a status written through one is what later lookups see, until
 * reset_statuses zeroes it. Before init_tokens has run, a lookup finds nothing.
 */
#include "content/world_tokens_content.h"

#include <cstdio>

std::vector<std::unique_ptr<world_token_condition>> world_tokens_content::_tokens;
int world_tokens_content::_size = 0;

namespace {

void add_token(const world_token_condition& wt) {
  // Each record has its own allocation, so pointers from get_token stay valid when the vector
  // grows.
  world_tokens_content::_tokens.push_back(std::make_unique<world_token_condition>(wt));
  world_tokens_content::_size = static_cast<int>(world_tokens_content::_tokens.size());
}

void world_token_map(int id, int map) { add_token({._id = id, ._map = map}); }

void world_token_entity(int id, int entity_id) { add_token({._id = id, ._entity_id = entity_id}); }

void world_token_entryway(int id, int map, __TEMPLATE_O2<int> entryways) {
  add_token({._id = id, ._map = map, ._entryway_id = entryways});
}

void world_token_region(int id, int region_id) { add_token({._id = id, ._region_id = region_id}); }

// A map that is never loaded: these tokens are known but never fire.
constexpr int no_map = -1;

}  // namespace

void world_tokens_content::init_tokens() {
  // A repeated call must add nothing: a second set of rows would give token 4 four conditions,
  // past max_conditions.
  if (!_tokens.empty()) return;
  world_token_map(17, no_map);
  world_token_map(18, no_map);
  world_token_map(19, no_map);
  world_token_map(7, no_map);
  world_token_entity(4, 213);                             // the grandfather
  world_token_entryway(4, 3, __TEMPLATE_O2<int>(1, 2));   // the grandfather
  world_token_entryway(12, 2, __TEMPLATE_O2<int>(3, 4));  // border control
  world_token_map(1, 5);                                  // the box-truck introduction
  world_token_map(3, 3);                                  // the grandmother, indoors
  world_token_map(6, 9);                                  // the zav lab
  world_token_map(2, 1);                                  // the grandmother, outdoors
  world_token_region(10, 500);
}

// With *size 0 and capacity 2, token 4 yields its entity row, then its entryway row, and *size
// ends at 2. An unknown id leaves *size unchanged.
void world_tokens_content::get_token(world_token_condition** out, int* size, int capacity, int id) {
  for (const auto& condition : _tokens) {
    if (condition->_id != id) continue;
    if (*size >= capacity) {
      std::printf("ERROR\t(get_token) no room for the conditions of token %d past %d; the rest are cut.\n", id,
                  capacity);
      return;
    }
    out[(*size)++] = condition.get();
  }
}

void world_tokens_content::reset_statuses() {
  for (const std::unique_ptr<world_token_condition>& t : _tokens) t->_status = 0;
}
