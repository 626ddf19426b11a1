/*
 * Reads and writes tile maps in the .nvq format, mostly by building a file in memory from header
 * bytes and tagged records. The header is a version, a size code and a mask; tilesets, elements
 * and layers follow. The reader returns 0 even for damaged or cut records and keeps what it could
 * read, while the writer refuses a map that would not read back. Maps can also come from a
 * plain-text description. Tileset records sit in a cache shared by loaded maps, so some tests
 * depend on which map is still alive.
 */
#include "norvane/file_formats/nvq_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "norvane/file_formats/ciphers.h"
#include "norvane/file_formats/map_description.h"
#include "norvane/os/storage.h"
#include "tests/norvane/temp_folder.h"

namespace GLIMMERKIN_TEST_FILE {

using bytes = std::vector<char>;

// Takes the left side by value, so test data can be extended without changing its source. A
// literal is cut at its first zero byte on the way to std::string, which is why zeros are added as
// counted or braced strings.
bytes operator+(bytes a, const std::string& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::unique_ptr<map> read(const bytes& data, const char* path = "tilemap/test.nvq") {
  auto m = std::make_unique<map>();
  EXPECT_EQ(nvl::nvq_file::read_nvq_file(m.get(), data.data(), static_cast<int>(data.size()), path), 0);
  return m;
}

TEST(NvqRead, HeaderOnlyIsAnEmptyMap) {
  auto m = read({1, 23, 1});
  EXPECT_EQ(m->_version, 1);
  // Size code 23 stands for 40 x 90 tiles; code 11, used in the tests below, stands for 10 x 10.
  EXPECT_EQ(m->_w, 40);
  EXPECT_EQ(m->_h, 90);
  EXPECT_EQ(m->_mask, 1);
  ASSERT_NE(m->_layers[0], nullptr);
  // Layer 0 is allocated at full size even with no layer record, and tiles are indexed by column,
  // then row.
  EXPECT_EQ(m->_layers[0][39][89]._id, 0);
  EXPECT_EQ(m->_layers[1], nullptr);
  EXPECT_EQ(m->_tileset_size, 0);
  EXPECT_EQ(m->_rect_size + m->_point_size + m->_entity_size, 0);
  EXPECT_STREQ(m->_name, "test.nvq");
  EXPECT_STREQ(m->_path, "tilemap/");
}

TEST(NvqRead, PathNeedsNameAndFolder) {
  map m;
  bytes data{1, 11, 1};
  for (const char* path : {"", "alone.nvq"}) {
    EXPECT_EQ(nvl::nvq_file::read_nvq_file(&m, data.data(), 3, path), 1) << path;
    EXPECT_STREQ(m._name, "untitled");
  }
}

TEST(NvqRead, TilesetSizesAreOptional) {
  // std::string{3, 2} is two characters with the values 3 and 2, the width and height bytes, not
  // three copies of one character.
  auto m = read(bytes{1, 11, 1} + "<t>\"plain\"<t>" + std::string{3, 2} + "\"sized.qif\"");
  ASSERT_EQ(m->_tileset_size, 2);
  EXPECT_STREQ(m->_tilesets[0]->_filepath, "plain");
  EXPECT_EQ(m->_tilesets[0]->_gid_size, 0);
  EXPECT_STREQ(m->_tilesets[1]->_filepath, "sized.qif");
  EXPECT_EQ(m->_tilesets[1]->_w, 3);
  EXPECT_EQ(m->_tilesets[1]->_h, 2);
}

// Bytes between records are passed over, a zero byte among them too: the record after it is read.
TEST(NvqRead, AZeroByteBetweenRecordsIsPassedOver) {
  auto m = read(bytes{1, 11, 1} + "<t>\"first\"" + std::string(2, '\0') + "<t>\"second\"\n" + std::string(1, '\0') +
                "<e>8,11,\"door\",5,6");
  ASSERT_EQ(m->_tileset_size, 2);
  EXPECT_STREQ(m->_tilesets[1]->_filepath, "second");
  ASSERT_EQ(m->_point_size, 1);
  EXPECT_STREQ(m->_points[0]->_str, "door");
}

TEST(NvqRead, ElementClassFollowsProductAndSignsAreRead) {
  auto m = read(bytes{1, 11, 1} + "<p>7,3,\"a,b\",-8,24\n<e>8,11,\"door\",5,6\n<r>9,2,\"\",1,2,30,40");
  // The second number picks the list, not the tag: the p record with 3 lands among the rectangles
  // beside the r record with 2. It carries no size of its own and gets 16 x 16.
  ASSERT_EQ(m->_rect_size, 2);
  EXPECT_EQ(m->_rects[0]->_id, 7);
  EXPECT_EQ(m->_rects[0]->_type, 3);
  EXPECT_STREQ(m->_rects[0]->_str, "a,b");
  EXPECT_EQ(m->_rects[0]->_rect._x, -8);
  EXPECT_EQ(m->_rects[0]->_rect._y, 24);
  EXPECT_EQ(m->_rects[0]->_rect._w, 16);
  EXPECT_EQ(m->_rects[0]->_rect._h, 16);
  EXPECT_EQ(m->_rects[1]->_rect._w, 30);
  EXPECT_EQ(m->_rects[1]->_rect._h, 40);
  ASSERT_EQ(m->_point_size, 1);
  EXPECT_EQ(m->_points[0]->_type, 4);
  EXPECT_STREQ(m->_points[0]->_str, "door");
}

TEST(NvqRead, GidBytesAreBase254) {
  struct {
    unsigned char lo, hi;
    int id;
  } cases[] = {{0, 1, 254}, {253, 0, 253}, {0, 0, 0}, {253, 255, 65023}, {255, 255, 65025}};
  for (const auto& c : cases) {
    bytes data = bytes{1, 11, 1} + "<l>";
    data.push_back(static_cast<char>(c.lo));
    data.push_back(static_cast<char>(c.hi));
    auto m = read(data);
    // The id is lo + 254 * hi: 253 + 254 * 255 is 65023, and the pair 255, 255 gives 65025.
    EXPECT_EQ(m->_layers[0][0][0]._id, c.id);
  }
}

TEST(NvqRead, LayersFillRowsAndSecondLayerNeedsTheFlag) {
  bytes layer0 = bytes{1, 11, 4} + "<l>";
  layer0.resize(layer0.size() + 200, 0);
  // The offset skips three header bytes and the three-byte tag, then counts two bytes per tile,
  // row by row.
  layer0[3 + 3 + 2 * (1 * 10 + 2)] = 5;  // x 2, y 1
  bytes both = layer0 + "<l>" + std::string{7, 0};
  auto m = read(both);
  EXPECT_EQ(m->_layers[0][2][1]._id, 5);
  ASSERT_NE(m->_layers[1], nullptr);
  EXPECT_EQ(m->_layers[1][0][0]._id, 7);

  both[2] = 1;  // no second layer: reading stops at the second <l>
  m = read(both + "<p>1,11,\"\",0,0");
  EXPECT_EQ(m->_layers[1], nullptr);
  EXPECT_EQ(m->_point_size, 0);
}

// A record missing its closing quote or a number is dropped whole, yet the reader still returns 0.
TEST(NvqRead, TruncatedFieldsLeaveTheRecordOut) {
  auto m = read(bytes{1, 11, 1} + "<p>1,11,\"unterminated");
  EXPECT_EQ(m->_point_size, 0);
  m = read(bytes{1, 11, 1} + "<r>1,2,\"x\",3");
  EXPECT_EQ(m->_rect_size, 0);
  m = read(bytes{1, 11, 1} + "<t>\"never closed");
  EXPECT_EQ(m->_tileset_size, 0);
}

TEST(NvqRead, DamagedTilesetsAreRefused) {
  bytes data = bytes{1, 11, 1} + "<t>" + std::string{33, 1} + "\"wide\"<t>" + std::string{32, 32} + "\"full\"";
  auto m = read(data);
  ASSERT_EQ(m->_tileset_size, 1);
  EXPECT_STREQ(m->_tilesets[0]->_filepath, "full");
  for (int i = 0; i < 70; ++i) data = data + "<t>" + std::string{32, 32} + "\"n" + std::to_string(i) + "\"";
  m = read(data);
  EXPECT_LE(m->_gid_size - 1, nvl::nvq_max_gid);
  // The 71 tilesets of 1024 gids would need 72704, so the ones past nvq_max_gid are left out and
  // the rest stay usable.
  EXPECT_EQ(m->_tileset_size, nvl::nvq_max_gid / 1024);
}

TEST(NvqRead, LongTextsAreCut) {
  std::string name(400, 'n'), text(700, 't');
  auto m = read(bytes{1, 11, 1} + "<t>\"" + name + "\"<p>1,11,\"" + text + "\",1,2");
  ASSERT_EQ(m->_tileset_size, 1);
  EXPECT_EQ(std::string(m->_tilesets[0]->_filepath).size(), 259u);
  ASSERT_EQ(m->_point_size, 1);
  EXPECT_EQ(std::string(m->_points[0]->_str).size(), 511u);
  EXPECT_EQ(m->_points[0]->_rect._y, 2);
}

// Builds a map that uses both layers, an element of each list, negative coordinates and gids that
// need both bytes. The mask 0x5 includes 4, without which the second layer could not be read back.
// Tilesets come from the shared cache, so a second sample made while the first lives holds the
// same records.
std::unique_ptr<map> sample_map() {
  auto m = std::make_unique<map>();
  m->_version = 3;
  m->_mask = 0x5;
  m->_w = 40;
  m->_h = 10;
  nvl::nvq::alloc_tiles(m->_layers[0], 40, 10);
  nvl::nvq::alloc_tiles(m->_layers[1], 40, 10);
  nvl::nvq::add_tileset(m.get(), "outdoor/grass.qif", 4, 3);
  nvl::nvq::add_tileset(m.get(), "house", 2, 0);
  nvl::nvq::add_element(m.get(), 4, 9, "restricted zone, north", __nvn_rect<int>(-16, 32, 48, 64));
  nvl::nvq::add_element(m.get(), 2, 11, "spawn", __nvn_rect<int>(8, -24, 16, 16));
  nvl::nvq::add_element(m.get(), 3, 12, "du", __nvn_rect<int>(160, 0, 16, 16));
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 10; ++y) {
      // The largest id is 39 * 7 + 9 = 282, written as low 28 and high 1.
      m->_layers[0][x][y]._id = (x * 7 + y) % 300;
      m->_layers[1][x][y]._id = x == y ? 65023 : 0;
    }
  return m;
}

// Compares two maps by value. Its ASSERT lines leave this helper and not the calling test, and the
// sizes are asserted ahead of the loops that index both sides by them.
void expect_same(map* a, map* b) {
  EXPECT_EQ(a->_version, b->_version);
  EXPECT_EQ(a->_mask, b->_mask);
  ASSERT_EQ(a->_w, b->_w);
  ASSERT_EQ(a->_h, b->_h);
  ASSERT_EQ(a->_tileset_size, b->_tileset_size);
  for (int i = 0; i < a->_tileset_size; ++i) {
    EXPECT_STREQ(a->_tilesets[i]->_filepath, b->_tilesets[i]->_filepath);
    EXPECT_EQ(a->_tilesets[i]->_w, b->_tilesets[i]->_w);
    EXPECT_EQ(a->_tilesets[i]->_h, b->_tilesets[i]->_h);
  }
  const struct {
    element* const* x;
    element* const* y;
    int n, m;
  } lists[] = {{a->_rects, b->_rects, a->_rect_size, b->_rect_size},
               {a->_points, b->_points, a->_point_size, b->_point_size},
               {a->_entities, b->_entities, a->_entity_size, b->_entity_size}};
  for (const auto& l : lists) {
    ASSERT_EQ(l.n, l.m);
    for (int i = 0; i < l.n; ++i) {
      EXPECT_EQ(l.x[i]->_id, l.y[i]->_id);
      EXPECT_EQ(l.x[i]->_prod, l.y[i]->_prod);
      EXPECT_STREQ(l.x[i]->_str, l.y[i]->_str);
      EXPECT_TRUE(l.x[i]->_rect == l.y[i]->_rect);
      // _usci is an exception: it has to differ even between otherwise equal elements.
      EXPECT_NE(l.x[i]->_usci, l.y[i]->_usci);
    }
  }
  for (int layer = 0; layer < 2; ++layer)
    for (int x = 0; x < a->_w; ++x)
      for (int y = 0; y < a->_h; ++y) ASSERT_EQ(a->_layers[layer][x][y]._id, b->_layers[layer][x][y]._id);
}

TEST(NvqWrite, RoundTripsWithAndWithoutLineBreaks) {
  for (char compression : {0, 2}) {
    auto m = sample_map();
    bytes out;
    ASSERT_EQ(nvl::nvq_file::serialize_nvq(m.get(), compression, out), 0);
    EXPECT_EQ(out[3] == '\n', compression == 2);
    auto back = read(out);
    expect_same(m.get(), back.get());
  }
}

TEST(NvqWrite, RefusesWhatCannotBeReadBack) {
  bytes out;
  map empty;
  // The codes are 1 for a freshly constructed map, 2 for too many tilesets and 3 for a value the
  // format cannot hold.
  EXPECT_EQ(nvl::nvq_file::serialize_nvq(&empty, 0, out), 1);
  auto m = sample_map();
  // A width of 34 is the byte of the double quote that opens the path when a tileset has no sizes.
  m->_tilesets[1]->_w = '"';
  EXPECT_EQ(nvl::nvq_file::serialize_nvq(m.get(), 0, out), 3);
  m->_tilesets[1]->_w = 2;  // the record is shared with the next map
  m = sample_map();
  nvl::nvq::add_element(m.get(), 1, 3, "say \"hi\"", {});
  EXPECT_EQ(nvl::nvq_file::serialize_nvq(m.get(), 0, out), 3);
  m = sample_map();
  m->_w = 41;
  EXPECT_EQ(nvl::nvq_file::serialize_nvq(m.get(), 0, out), 3);
  // Back to 40, so that the next refusal can come from the gid alone. 65024 is 254 * 256, whose
  // high part does not fit a byte.
  m->_w = 40;
  m->_layers[0][0][0]._id = 65024;
  EXPECT_EQ(nvl::nvq_file::serialize_nvq(m.get(), 0, out), 3);
  EXPECT_TRUE(out.empty());
}

TEST(NvqWrite, RefusesMoreThan400Tilesets) {
  auto m = sample_map();
  for (int i = 0; i < 400; ++i) {
    std::string name = std::to_string(i);
    nvl::nvq::add_tileset(m.get(), name.c_str(), 0, 0);
  }
  bytes out;
  EXPECT_EQ(nvl::nvq_file::serialize_nvq(m.get(), 0, out), 2);
}

TEST(NvqRead, EveryTruncationReadsSafely) {
  auto m = sample_map();
  bytes full;
  ASSERT_EQ(nvl::nvq_file::serialize_nvq(m.get(), 2, full), 0);
  for (size_t n = 0; n <= full.size(); ++n) {
    bytes cut(full.begin(), full.begin() + n);
    // Asks for a buffer with no spare room, so that a memory checker can notice a read past the
    // cut.
    cut.shrink_to_fit();
    map back;
    ASSERT_EQ(nvl::nvq_file::read_nvq_file(&back, cut.data(), static_cast<int>(n), "m/x.nvq"), 0);
    EXPECT_LE(back._rect_size, 1);
  }
}

TEST(NvqWrite, EncipheredFileInTheMapsFolderReadsBack) {
  temp_folder dir;
  ASSERT_FALSE(dir.path.empty());
  system_storage::establish_program_filepath((dir / "program").c_str());
  system_storage::set_content_filepath("base/");
  for (char compression : {0, 2}) {
    auto m = sample_map();
    ASSERT_EQ(nvl::nvq_file::write_nvq_file(m.get(), compression, "ignored", "town.tmx"), 0);
    // The map keeps the name it was given, .tmx ending included, while the file on disk ends in
    // .nvq.
    EXPECT_STREQ(m->_name, "town.tmx");
    std::string file = read_whole(dir / "base/tilemap/town.nvq");
    ASSERT_FALSE(file.empty());
    advanced_xor_encrypt_decrypt(file.data(), static_cast<int>(file.size()));  // as stored in content
    advanced_xor_encrypt_decrypt(file.data(), static_cast<int>(file.size()));  // as the loader reads it
    auto back = read(bytes(file.begin(), file.end()));
    expect_same(m.get(), back.get());
  }
}

TEST(MapDescription, BuildsTheMapItDescribes) {
  std::string description =
      "# comment\n"
      "version 2\nmask 5\nsize 10 40\n"
      "tileset 2 2 town/tiles\n"
      "rect 1 9 -8 0 32 48 restricted zone\n"
      "place 2 12 16 24 du\n"
      "place 3 11 0 0\n"
      "layer 1\n";
  // One text line per map row: the 4 ends row 39, so it lands in column 9 of that row.
  for (int y = 0; y < 40; ++y) description += y == 39 ? "0 0 0 0 0 0 0 0 0 4\n" : "0 0 0 0 0 0 0 0 0 0\n";
  map m;
  std::string error;
  ASSERT_EQ(nvl::map_description::parse(&m, description, error), 0) << error;
  EXPECT_EQ(m._version, 2);
  EXPECT_EQ(m._w, 10);
  EXPECT_EQ(m._h, 40);
  ASSERT_EQ(m._tileset_size, 1);
  EXPECT_STREQ(m._tilesets[0]->_filepath, "town/tiles");
  ASSERT_EQ(m._rect_size, 1);
  EXPECT_STREQ(m._rects[0]->_str, "restricted zone");
  EXPECT_EQ(m._rects[0]->_rect._x, -8);
  EXPECT_EQ(m._entity_size, 1);
  EXPECT_EQ(m._entities[0]->_rect._w, 16);
  EXPECT_EQ(m._point_size, 1);
  EXPECT_STREQ(m._points[0]->_str, "");
  EXPECT_EQ(m._layers[1][9][39]._id, 4);
}

TEST(MapDescription, ReportsTheFaultyLine) {
  struct {
    const char* text;
    int line;
  } cases[] = {{"size 11 10\n", 1},
               {"\nlayer 0\n", 2},
               {"size 10 10\nbogus 1\n", 2},
               {"size 10 10\nlayer 0\n1 2 3\n", 2},
               {"size 10 10\nlayer 1\n", 2},
               {"tileset 1 1 a\ntileset 1 1 a.qif\n", 2},
               {"rect 1 2 3\n", 1}};
  // The result is the line of the fault, counted from 1 with blank lines included. A row that is
  // too short is reported at its layer line, 2 and not 3, and a.qif counts as a repeat of tileset
  // a.
  for (const auto& c : cases) {
    map m;
    std::string error;
    EXPECT_EQ(nvl::map_description::parse(&m, c.text, error), c.line) << c.text;
    EXPECT_FALSE(error.empty());
  }
}

TEST(NvqRead, TwoLoadedMapsShareATilesetInEitherOrder) {
  bytes world = bytes{1, 11, 1} + "<t>" + std::string{2, 1} + "\"common\"<l>" + std::string{2, 0};
  bytes match = bytes{1, 11, 1} + "<t>" + std::string{1, 1} + "\"own\"<t>" + std::string{2, 1} + "\"common\"";
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_XRGB8888);
  for (bool world_first : {true, false}) {
    auto a = read(world);
    auto b = read(match);
    ASSERT_EQ(b->_tileset_size, 2);
    // Both maps hold one record for common, though its gids are 1 and 2 in the first map and 2 and
    // 3 in the second.
    EXPECT_EQ(a->_tilesets[0], b->_tilesets[1]);
    for (map* m : {a.get(), b.get()}) {
      for (int i = 0; i < m->_tileset_size; ++i) init_tileset_graphics(m->_tilesets[i], image);
      nvl::nvq::init_gids(m);
    }
    EXPECT_EQ(a->_tile_graphics[a->_layers[0][0][0]._id], a->_tilesets[0]->_tg[1][0]);
    (world_first ? a : b).reset();
    map* left = world_first ? b.get() : a.get();
    // The remaining map still uses these tiles, so releasing the other one must not free their
    // surfaces.
    for (int id = 1; id < left->tile_graphic_size; ++id) EXPECT_EQ(left->_tile_graphics[id]->_iif._w, 8);
    (world_first ? b : a).reset();
    // With both maps gone the cache must be empty, or the next round would start with tiles
    // already cut.
    EXPECT_TRUE(tilesets.empty());
  }
  SDL_FreeSurface(image);
}

}  // namespace GLIMMERKIN_TEST_FILE
