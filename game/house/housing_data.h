#pragma once
#include <vector>

#include "game/house/housing_item.h"

// The room's level data as the server sends it: its size in 8 x 8 tiles, the floor's tileset and
// palette numbers, and each tile's row of the floor palette, indexed [column][row].
struct _housing_data_ {
  static constexpr int max_side = 20;
  int _w = 0;
  int _h = 0;
  int _palette = 0;
  int _tileset = 0;
  int _tile_color_palette[max_side][max_side] = {};
};

// One furniture template. An item takes only the path, the form and the two flags; its position
// and size come from the server.
struct meta_struct_template {
  int _id = 0;
  int _formfactor = 0;  // 3 stretches from border tiles; 4, 5 and 6 are plain
  int _w = 0;
  int _h = 0;
  const char* _filepath = nullptr;  // without ".bmp"
  bool _table = false;
  bool _tableware = false;
};

namespace housing_content {

inline constexpr int template_count = 28;
extern meta_struct_template housing_items[template_count];

// Fills the table once at start-up; slots 0 and 11 stay empty.
void init_housing_items();
// The template of a server id; null for 0, 11 and ids outside the table.
const meta_struct_template* find(int id);

}  // namespace housing_content

// The last level data and furniture list the server sent. Entering the room copies both.
extern _housing_data_ housing_data;
extern std::vector<housing_item> housing_items;

// The readers of the two received texts take the field's bytes and read none past n. A width or
// height outside 0-20 is cut (the sent width stays the row stride), tile bytes the field lacks read
// 0 and a tile row outside 0-2 reads 0, each cut with an "ERROR" line.
_housing_data_ parse_housing_level_str(const char* text, int n);
// Nine-byte records up to the first whose temporary id is 0; a record the field cuts short is
// dropped with an "ERROR" line, and so is a later record of a temporary id already read, since the
// room and the editor find items by it. The items have no tiles yet: x, y, w and h are read unsigned, the
// other bytes signed.
std::vector<housing_item> parse_housing_objects_str(const char* text, int n);

// The housing messages the room, the editor and the housing menu send. Each payload is one text of
// single bytes, so a 0 ends it early.
void send_updated_housing_item_to_server(const housing_item& item);      // (13,4)
void send_housing_tile_color(int column, int row, int palette_row);      // (13,3)
void send_exit_housing();                                                // (13,5)
void send_housing_equip(int temp_id, int equipped);                      // (13,6)
