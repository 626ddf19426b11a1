/*
 * Keeps the furniture templates by id, turns the server's room and furniture strings into
 * structures, and sends the player's edits back. init_housing_items() has to run before find() can
 * return a template. The two parsers do not fail on bad input: they cut, replace or drop what does
 * not fit and log a warning. Edits leave through send_bytes() as zero-terminated text, which is
 * why positions and tile numbers are kept from being 0.
 */
#include "game/house/housing_data.h"

#include <algorithm>

#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "norvane/core/c2val.h"
#include "norvane/os/fault_log.h"

_housing_data_ housing_data;
// Not to be confused with housing_content::housing_items below, which holds the templates.
std::vector<housing_item> housing_items;

namespace housing_content {

meta_struct_template housing_items[template_count];

void init_housing_items() {
  static constexpr meta_struct_template table[] = {
      {1, 4, 16, 16, "meta/other/grid_1", false, false},
      {2, 4, 16, 32, "meta/bed_u/bed_u_1", false, false},
      {3, 4, 16, 32, "meta/bed_l/bed_l_1", false, false},
      {4, 4, 32, 32, "meta/bed_dbl/bed_dbl_1", false, false},
      {5, 4, 32, 32, "meta/bed_bb/bed_bb_1", false, false},
      {6, 3, 16, 16, "meta/carpet/carpet_1", false, false},
      {7, 4, 16, 16, "meta/chair/chair_1", false, false},
      {8, 4, 16, 16, "meta/clock/clock_1", false, false},
      {9, 4, 16, 16, "meta/computer/computer_1", false, true},
      {10, 4, 32, 16, "meta/couch/couch_1", false, false},
      {12, 4, 32, 16, "meta/mat/mat_1", false, false},
      {13, 4, 16, 16, "meta/picture/picture_1", false, false},
      {14, 4, 16, 16, "meta/plant_2x2/plant_2x2_1", false, true},
      {15, 4, 16, 32, "meta/plant_2x4/plant_2x4_1", false, false},
      {16, 4, 8, 8, "meta/prop_1x1/prop_1x1_1", false, true},
      {17, 4, 16, 8, "meta/prop_2x1/prop_2x1_1", false, true},
      {18, 4, 16, 16, "meta/prop_2x2/prop_2x2_1", false, true},
      {19, 4, 16, 32, "meta/prop_u/prop_u_1", false, false},
      {20, 4, 32, 16, "meta/prop_l/prop_l_1", false, false},
      {21, 4, 16, 32, "meta/shelf_narrow/shelf_narrow_1", false, false},
      {22, 3, 16, 32, "meta/shelf_wide/shelf_wide_1", false, false},
      {23, 5, 16, 16, "meta/stair_f/stair_f_1", false, false},
      {24, 6, 16, 16, "meta/stair_w/stair_w_1", false, false},
      {25, 4, 16, 16, "meta/stool/stool_1", false, false},
      {26, 3, 16, 16, "meta/table/table_1", true, false},
  };
  // Cleared first, so that ids the table lacks, such as 0 and 11, have no path and find() answers
  // null for them.
  for (meta_struct_template& slot : housing_items) slot = {};
  // The slot is the server's id; the wall in slot 27 carries id 2, which nothing reads.
  for (const meta_struct_template& t : table) housing_items[t._id] = t;
  housing_items[27] = {2, 6, 16, 16, "meta/wall/wall_1", false, false};
}

// Null for an id out of range or a slot without a path. The pointer leads into the table itself,
// so it is not the caller's to free.
const meta_struct_template* find(int id) {
  if (id < 0 || id >= template_count || !housing_items[id]._filepath) return nullptr;
  return &housing_items[id];
}

}  // namespace housing_content

namespace {

// Width, height, tileset and palette, one byte each, before the tiles.
constexpr int level_head = 4;
// Temporary id 1 byte, item id 2, position and size 4, variation 1, equipped 1.
constexpr int record_size = 9;

// Byte i of the field read signed; 0 past its end.
int signed_at(const char* text, int n, long long i) { return i >= 0 && i < n ? static_cast<signed char>(text[i]) : 0; }

// Keeps the sides within the tile array that parse_housing_level_str() fills. A byte of 25 becomes
// 20; one of 200 reads as -56 and becomes 0. The text in what is the log's format and has to take
// one integer.
int cut_side(int sent, const char* what) {
  const int kept = std::clamp(sent, 0, _housing_data_::max_side);
  if (kept != sent) log_input_warning(STREAM_SOCKET, 9, 1, what, sent);
  return kept;
}

int tile_row(int sent) {
  if (sent >= 0 && sent <= 2) return sent;
  log_input_warning(STREAM_SOCKET, 9, 2, "parse_housing_level_str: tile row %i read as 0\n", sent);
  return 0;
}

// The payload as a zero-terminated text of the low bytes of the values.
void send_bytes(const netmsg_keyword& keyword, std::initializer_list<int> values) {
  // Room for seven values and the closing zero; the longest message here has six. A value whose
  // low byte is 0 ends the text early, so it is harmless only in last place.
  char text[8] = {};
  int i = 0;
  for (int v : values) text[i++] = static_cast<char>(v & 0xFF);
  nvn_packet& out = outgoing_packet();
  out += keyword;
  out += text;
}

}  // namespace

_housing_data_ parse_housing_level_str(const char* text, int n) {
  _housing_data_ d;
  // Rows are found by the width as sent, not as cut, so a cut room still reads the right tiles:
  // with 25 sent, row 2, column 3 is at byte 4 + 2 * 25 + 3 = 57. A negative width gives no
  // columns, and the loop reads nothing.
  const int stride = signed_at(text, n, 0);
  d._w = cut_side(stride, "parse_housing_level_str: room width %i cut to 0-20\n");
  d._h = cut_side(signed_at(text, n, 1), "parse_housing_level_str: room height %i cut to 0-20\n");
  d._tileset = signed_at(text, n, 2);
  d._palette = signed_at(text, n, 3);
  for (int r = 0; r < d._h; ++r)
    for (int c = 0; c < d._w; ++c)
      d._tile_color_palette[c][r] = tile_row(signed_at(text, n, level_head + static_cast<long long>(r) * stride + c));
  return d;
}

std::vector<housing_item> parse_housing_objects_str(const char* text, int n) {
  std::vector<housing_item> out;
  out.reserve(n > 0 ? n / record_size + 1 : 0);
  bool seen[256] = {};  // by the temporary id's byte
  // A zero where a temporary id should stand ends the list, so no item read here has the id 0.
  for (int at = 0; at < n && text[at] != 0; at += record_size) {
    if (n - at < record_size) {
      log_input_warning(STREAM_SOCKET, 9, 3, "parse_housing_objects_str: record cut short at byte %i dropped\n", at);
      break;
    }
    const char* r = text + at;
    const auto id_byte = static_cast<unsigned char>(r[0]);
    // The first record with an id wins. The editor finds items by this id, and a second one could
    // never be reached.
    if (seen[id_byte]) {
      log_input_warning(STREAM_SOCKET, 9, 5, "parse_housing_objects_str: temporary id %i repeated, record dropped\n",
                        static_cast<signed char>(r[0]));
      continue;
    }
    seen[id_byte] = true;
    housing_item& item = out.emplace_back();
    // Read signed, a byte of 200 is kept as -56; send_bytes() masks it back to 200, so the server
    // sees its own id again.
    item._temp_id = static_cast<signed char>(r[0]);
    item._id = c2val(static_cast<unsigned char>(r[1]), static_cast<unsigned char>(r[2])).get_value();
    // Unsigned, so that an item placed at 136 comes back there and not off the floor.
    const auto* place = reinterpret_cast<const unsigned char*>(r + 3);
    item._bounds = {place[0], place[1], place[2], place[3]};
    item._variation = static_cast<signed char>(r[7]);
    item._equipped = static_cast<signed char>(r[8]);
  }
  return out;
}

void send_updated_housing_item_to_server(const housing_item& item) {
  const __nvn_rect<int>& b = item._bounds;
  // A position of 0 would end the text; the furniture handler's rounding turns 1 back into 0.
  send_bytes(NETMSG_I_HOUSING_MOVE_OBJECT,
             {item._temp_id, std::max(b._x, 1), std::max(b._y, 1), b._w, b._h, item._variation});
}

void send_housing_tile_color(int column, int row, int palette_row) {
  // Counted from 1 for the same reason: column 0, row 4 and palette row 2 go out as 1, 5, 2. The
  // palette row may be 0, being last.
  send_bytes(NETMSG_I_HOUSING_CHANGE_COLOR, {column + 1, row + 1, palette_row});
}

// The keyword alone, with no text after it.
void send_exit_housing() { outgoing_packet() += NETMSG_I_EXIT_HOUSING; }

void send_housing_equip(int temp_id, int equipped) { send_bytes(NETMSG_I_SET_EQUIP, {temp_id, equipped}); }
