// The room's records read from the server's two texts, the template table and
// the housing messages the client sends, byte for byte.
#include "game/house/housing_data.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/net/exchange.h"
#include "norvane/os/fault_log.h"
#include "tests/kit/pixel_kit.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

// Whether a fault-log record made since record `from` holds the text.
bool recorded_since(int from, const char* text) {
  // The test is a substring match, so "housing_" counts wherever it stands in a description, and
  // records below `from` are skipped.
  for (int i = from; i < error_size; ++i)
    if (std::strstr(app_errors[i].description, text)) return true;
  return false;
}

// Each value is cut to one byte, so 136 and -120 give the same byte. Zeros are appended as
// characters like the rest, so they stay in the string and count towards its size.
std::string housing_bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// The length goes along with the pointer because the field holds zero bytes of its own, which
// would cut it short if it were read as a C string.
_housing_data_ housing_level(const std::string& field) {
  return parse_housing_level_str(field.data(), static_cast<int>(field.size()));
}

std::vector<housing_item> objects(const std::string& field) {
  return parse_housing_objects_str(field.data(), static_cast<int>(field.size()));
}

// w and h are what the parser should keep, not always what the field says: the 25 wide field is
// expected to read 20, and a height of -2 to read 0. `tiles` samples a few places, some of them
// outside the room, where 0 is expected.
struct level_case {
  const char* name;
  std::string field;
  int w, h, tileset, palette;
  std::vector<std::array<int, 3>> tiles;  // column, row, palette row
  bool error;
};

// The field is width, height, tileset and palette, one signed byte each, then one byte per tile. A
// size out of range or a bad palette row is reported and replaced, while missing tiles, or no
// field at all, pass without a record.
TEST(HousingData, TheLevelTextIsReadRowAfterRowWithinTheField) {
  std::string wide = housing_bytes({25, 2, 0, 0});
  // The values repeat every 3 tiles and 25 is no multiple of 3, so a wrong row step shows: tile
  // (19, 1) is byte 25 + 19 = 44, value 2, where a step of 20 would give 39, value 0.
  for (int i = 0; i < 50; ++i) wide += static_cast<char>(i % 3);
  const level_case cases[] = {
      // The byte at 4 + 1 * 3 + 2 = 9 is column 2 of row 1.
      {"3 x 2", housing_bytes({3, 2, 1, 4, 0, 1, 2, 1, 0, 2}), 3, 2, 1, 4,
       {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {0, 1, 1}, {2, 1, 2}, {3, 0, 0}, {0, 2, 0}}, false},
      // 25 wide: 20 are kept and the second row still starts 25 bytes after the first.
      {"width 25", wide, 20, 2, 0, 0, {{19, 0, 19 % 3}, {0, 1, 25 % 3}, {19, 1, 44 % 3}}, true},
      // A short field: the tiles it lacks read 0.
      {"short field", housing_bytes({4, 3, 1, 1, 2, 2}), 4, 3, 1, 1,
       {{0, 0, 2}, {1, 0, 2}, {2, 0, 0}, {3, 2, 0}}, false},
      {"tile row 7", housing_bytes({2, 1, 0, 0, 7, 2}), 2, 1, 0, 0, {{0, 0, 0}, {1, 0, 2}}, true},
      {"negative height", housing_bytes({2, -2, 0, 0}), 2, 0, 0, 0, {}, true},
      {"signed head", housing_bytes({1, 1, -3, -1, 1}), 1, 1, -3, -1, {{0, 0, 1}}, false},
      {"empty field", "", 0, 0, 0, 0, {}, false},
  };
  for (const level_case& c : cases) {
    fault_log_capture capture;  // records are kept while troubleshooting is on
    // Read after the capture is set up and before the parse, so only records made by this case's
    // parse are counted.
    const int records = error_size;
    const _housing_data_ d = housing_level(c.field);
    EXPECT_EQ(d._w, c.w) << c.name;
    EXPECT_EQ(d._h, c.h) << c.name;
    EXPECT_EQ(d._tileset, c.tileset) << c.name;
    EXPECT_EQ(d._palette, c.palette) << c.name;
    // The table is indexed column first, although the field runs row by row.
    for (const auto& [col, row, want] : c.tiles)
      EXPECT_EQ(d._tile_color_palette[col][row], want) << c.name << " " << col << ", " << row;
    EXPECT_EQ(recorded_since(records, "housing_"), c.error) << c.name;
  }
}

// The pattern differs when the axes are swapped: tile (1, 0) is 1 but tile (0, 1) is 2. The whole
// 20 x 20 table is compared, so a tile written outside the 12 x 8 room also fails.
TEST(HousingData, ANonSquareRoomCarriesEveryTileItsRowAndNothingOutside) {
  std::string field = housing_bytes({12, 8, 0, 0});
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 12; ++c) field += static_cast<char>((c + 2 * r) % 3);
  const _housing_data_ d = housing_level(field);
  for (int c = 0; c < 20; ++c)
    for (int r = 0; r < 20; ++r)
      ASSERT_EQ(d._tile_color_palette[c][r], c < 12 && r < 8 ? (c + 2 * r) % 3 : 0) << c << ", " << r;
}

struct record_case {
  const char* name;
  std::string field;
  std::vector<std::array<int, 8>> items;  // temp id, template, x, y, w, h, variation, equipped
  bool error;
};

// A record is nine bytes: temporary id, two for the template, x, y, w, h, variation and equipped.
// Reading stops at a temporary id of 0 or at the field's end. A record cut short is dropped and
// reported, and those before it are kept.
TEST(HousingData, TheFurnitureListIsReadRecordByRecord) {
  const std::string computer = housing_bytes({1, 9, 0, 16, 16, 16, 16, 0, 2});
  const std::string chair = housing_bytes({2, 7, 0, 48, 64, 16, 16, 0, 2});
  const record_case cases[] = {
      {"empty list", housing_bytes({0}), {}, false},
      {"no bytes", "", {}, false},
      {"one computer", computer + housing_bytes({0}), {{1, 9, 16, 16, 16, 16, 0, 2}}, false},
      // Unsigned places: 136 stays 136 and does not come back at -120.
      {"byte 136", housing_bytes({3, 7, 0, 136, 200, 16, 16, 1, 1, 0}), {{3, 7, 136, 200, 16, 16, 1, 1}}, false},
      {"template 300", housing_bytes({4, 46, 1, 8, 8, 8, 8, 0, 2, 0}), {{4, 300, 8, 8, 8, 8, 0, 2}}, false},
      {"signed flags", housing_bytes({5, 2, 0, 8, 8, 16, 32, -1, -2, 0}), {{5, 2, 8, 8, 16, 32, -1, -2}}, false},
      {"cut record", computer + housing_bytes({2, 7, 0, 8}), {{1, 9, 16, 16, 16, 16, 0, 2}}, true},
      {"temporary id 0 ends the list",
       computer + housing_bytes({0, 7, 0, 8, 8, 8, 8, 0, 2}) + computer,
       {{1, 9, 16, 16, 16, 16, 0, 2}},
       false},
      {"no terminator", computer + chair, {{1, 9, 16, 16, 16, 16, 0, 2}, {2, 7, 48, 64, 16, 16, 0, 2}}, false},
      // The first of a temporary id stays: the room and the editor name items by it.
      {"repeated temporary id",
       computer + housing_bytes({1, 7, 0, 8, 8, 8, 8, 0, 2}) + chair + computer + housing_bytes({0}),
       {{1, 9, 16, 16, 16, 16, 0, 2}, {2, 7, 48, 64, 16, 16, 0, 2}},
       true},
  };
  for (const record_case& c : cases) {
    fault_log_capture capture;  // records are kept while troubleshooting is on
    const int records = error_size;
    const std::vector<housing_item> got = objects(c.field);
    // A fatal check, because the loop below indexes c.items by the parsed list's size.
    ASSERT_EQ(got.size(), c.items.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      const housing_item& g = got[i];
      const std::array<int, 8> read = {g._temp_id,   g._id,        g._bounds._x, g._bounds._y,
                                       g._bounds._w, g._bounds._h, g._variation, g._equipped};
      EXPECT_EQ(read, c.items[i]) << c.name << " record " << i;
      // The record carries no tiles, so a parsed item starts with none whatever its size.
      EXPECT_EQ(g.tile_count(), 0) << c.name;
    }
    EXPECT_EQ(recorded_since(records, "housing_"), c.error) << c.name;
  }
}

// Ids 0 to 27 are in range, and 0 and 11 among them are empty; 28 and -1 lie just outside. All
// four give null, so callers must check the result of find.
TEST(HousingData, TheTemplateTableHas28SlotsAndTwoEmptyOnes) {
  housing_content::init_housing_items();
  EXPECT_EQ(housing_content::find(0), nullptr);
  EXPECT_EQ(housing_content::find(11), nullptr);
  EXPECT_EQ(housing_content::find(28), nullptr);
  EXPECT_EQ(housing_content::find(-1), nullptr);
  // `slot` is the number handed to find and `id` the one stored in the template; they can differ,
  // as in slot 27, whose template has id 2.
  struct row {
    int slot, id, form, w, h;
    const char* path;
    bool table, tableware;
  };
  const row rows[] = {{1, 1, 4, 16, 16, "meta/other/grid_1", false, false},
                      {6, 6, 3, 16, 16, "meta/carpet/carpet_1", false, false},
                      {9, 9, 4, 16, 16, "meta/computer/computer_1", false, true},
                      {16, 16, 4, 8, 8, "meta/prop_1x1/prop_1x1_1", false, true},
                      {22, 22, 3, 16, 32, "meta/shelf_wide/shelf_wide_1", false, false},
                      {26, 26, 3, 16, 16, "meta/table/table_1", true, false},
                      {27, 2, 6, 16, 16, "meta/wall/wall_1", false, false}};
  for (const row& r : rows) {
    const meta_struct_template* t = housing_content::find(r.slot);
    ASSERT_NE(t, nullptr) << r.slot;
    EXPECT_EQ(t->_id, r.id) << r.slot;
    EXPECT_EQ(t->_formfactor, r.form) << r.slot;
    EXPECT_EQ(t->_w, r.w) << r.slot;
    EXPECT_EQ(t->_h, r.h) << r.slot;
    EXPECT_STREQ(t->_filepath, r.path) << r.slot;
    EXPECT_EQ(t->_table, r.table) << r.slot;
    EXPECT_EQ(t->_tableware, r.tableware) << r.slot;
  }
  // Each slot that is not null adds 1: 28 slots less the two empty ones make 26.
  int filled = 0;
  for (int id = 0; id < housing_content::template_count; ++id) filled += housing_content::find(id) != nullptr;
  EXPECT_EQ(filled, 26);
}

// Built from the length, since messages hold zero bytes. It returns everything queued since the
// last clear, not just the latest message.
std::string sent() {
  const nvn_packet& out = outgoing_packet();
  return std::string(out._str, out._len);
}

// After 3, 13, the message's number and a 0 comes a length that counts the closing zero, then the
// text; exit has no text and stops after the first four bytes. A tile's column and row go one
// higher, so (0, 19) is sent as 1, 20. A last value of 0 doubles as the closing zero: equip 5, 2
// has length 3, but 5, 0 has length 2.
TEST(HousingData, EverySenderAppendsItsExactBytes) {
  pixel_kit::video_session session{1};
  housing_content::init_housing_items();
  // The move cases share this item by reference and set its bounds and variation themselves when
  // they run, so neither depends on the other.
  housing_item item;
  item._temp_id = 5;
  item._variation = 1;
  struct send_case {
    const char* name;
    std::function<void()> send;
    std::string bytes;
  };
  const send_case cases[] = {
      // x 0 goes as 1; the variation 0 ends the text.
      {"move at 0, 8",
       [&] {
         item._bounds = {0, 8, 16, 32}, item._variation = 0;
         send_updated_housing_item_to_server(item);
       },
       housing_bytes({3, 13, 4, 0, 6, 5, 1, 8, 16, 32, 0})},
      {"move at 136, 40 mirrored",
       [&] {
         // 136 goes out as one byte, written -120 in the expected list (136 - 256). The variation
         // 1 needs its own byte before the closing zero, so the length is 7 instead of 6.
         item._bounds = {136, 40, 32, 16}, item._variation = 1;
         send_updated_housing_item_to_server(item);
       },
       housing_bytes({3, 13, 4, 0, 7, 5, -120, 40, 32, 16, 1, 0})},
      {"tile colour", [] { send_housing_tile_color(2, 3, 1); }, housing_bytes({3, 13, 3, 0, 4, 3, 4, 1, 0})},
      {"tile colour row 0", [] { send_housing_tile_color(0, 19, 0); }, housing_bytes({3, 13, 3, 0, 3, 1, 20, 0})},
      {"exit", [] { send_exit_housing(); }, housing_bytes({3, 13, 5, 0})},
      {"equip", [] { send_housing_equip(5, 2); }, housing_bytes({3, 13, 6, 0, 3, 5, 2, 0})},
      {"unequipped 0", [] { send_housing_equip(5, 0); }, housing_bytes({3, 13, 6, 0, 2, 5, 0})},
  };
  for (const send_case& c : cases) {
    // The queue is shared and senders append to it, so without this a case would also see the
    // bytes of the one before.
    outgoing_packet().clear();
    c.send();
    EXPECT_EQ(sent(), c.bytes) << c.name;
  }
  // Leaves nothing queued for a test that runs later in the same process.
  outgoing_packet().clear();
}

}  // namespace GLIMMERKIN_TEST_FILE
