/*
 * Checks the map model: size codes, cells, elements, and tilesets with the tile ids they hand out.
 * Cells store ids, and an id means something only through the map's tileset order, so deleting,
 * swapping or sorting tilesets must rewrite the cells too. Tileset records are shared between maps
 * through a global registry by name, while first ids and the graphics table belong to each map.
 * Call init_gids after adding tilesets, before relying on that numbering.
 */
#include "norvane/core/map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace GLIMMERKIN_TEST_FILE {

// Fills the size in by hand and allocates layer 0 only; further layers are up to the test.
std::unique_ptr<map> map_of(int w, int h) {
  auto m = std::make_unique<map>();
  m->_w = w;
  m->_h = h;
  nvl::nvq::alloc_tiles(m->_layers[0], w, h);
  return m;
}

// A code is 10 * a + b with b from 1 to 10, and the sides are 10 * a * a and 10 * b * b. So 23
// gives 40 by 90, and 20 is a = 1, b = 10, which gives 10 by 1000. A side of 0 makes the code
// invalid.
TEST(SizeCode, DecodesAndEncodesTheWorkedExamples) {
  struct {
    int code, w, h;
    bool ok;
  } cases[] = {{11, 10, 10, true}, {23, 40, 90, true}, {34, 90, 160, true}, {20, 10, 1000, true},
               {10, 0, 1000, false}, {0, 0, 0, false}, {255, 6250, 250, true}};
  for (const auto& c : cases) {
    int w = -1, h = -1;
    // 255 doesn't fit a signed char, so the decoder must read the code as unsigned to get a = 25,
    // b = 5. Both sides are written even when it returns false.
    EXPECT_EQ(nvl::sz::sztoi(&w, &h, static_cast<char>(c.code)), c.ok) << c.code;
    EXPECT_EQ(w, c.w) << c.code;
    EXPECT_EQ(h, c.h) << c.code;
  }
  char code = 0;
  nvl::sz::itosz(&code, 40, 90);
  EXPECT_EQ(code, 23);
  nvl::sz::itosz(&code, 10, 1000);
  EXPECT_EQ(code, 20);
}

TEST(SizeCode, IncrementStaysWithinItsSteps) {
  // The code is changed in place, so each call below goes on from the last result; a refused step
  // leaves it at 34.
  char code = 23;
  EXPECT_EQ(nvl::sz::increment_sz(&code, 1, 1), 34);
  EXPECT_EQ(nvl::sz::increment_sz(&code, 9, 0), 34);  // width step 3 + 9 is past 8
  EXPECT_EQ(nvl::sz::increment_sz(&code, 0, -3), 34);  // height step 4 - 3 is not above 1
  EXPECT_EQ(nvl::sz::increment_sz(&code, -1, -1), 23);
}

TEST(MapModel, SetTileGidStoresOnlyPositiveIds) {
  gid cell{9};
  EXPECT_EQ(nvl::nvq::set_tile_gid(&cell, 5), 0);
  EXPECT_EQ(cell._id, 5);
  // An id that is not positive returns 174 and also empties the cell, rather than keeping the old
  // tile.
  EXPECT_EQ(nvl::nvq::set_tile_gid(&cell, -3), 174);
  EXPECT_EQ(cell._id, 0);
  // The cell is already 0 here, so it gets a tile again to make the next clearing visible.
  cell._id = 7;
  EXPECT_EQ(nvl::nvq::set_tile_gid(&cell, 0), 174);
  EXPECT_EQ(cell._id, 0);
}

TEST(MapModel, BuiltMapHasItsDefaults) {
  map m;
  EXPECT_STREQ(m._name, "untitled");
  EXPECT_STREQ(m._path, "tilemap/");
  EXPECT_EQ(m._version, 1);
  EXPECT_EQ(m._mask, 1);
  // Id 0 is the empty cell, so the count of ids starts at 1 before any tileset is added.
  EXPECT_EQ(m._gid_size, 1);
  EXPECT_EQ(m._layers[0], nullptr);
  EXPECT_EQ(m._rect_size + m._point_size + m._entity_size, 0);
}

TEST(MapModel, ElementClassFollowsProduct) {
  map m;
  struct {
    // Products up to 10, negatives included, become rects, 11 a point, and 12 upward entities.
    int prod, type;
  } cases[] = {{10, 3}, {-4, 3}, {11, 4}, {12, 5}, {500, 5}};
  for (const auto& c : cases) {
    element* e = nvl::nvq::add_element(&m, 1, c.prod, "x", __nvn_rect<int>(1, 2, 3, 4));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->_type, c.type) << c.prod;
  }
  EXPECT_EQ(m._rect_size, 2);
  EXPECT_EQ(m._point_size, 1);
  EXPECT_EQ(m._entity_size, 2);
  // The object itself must be of the matching class; the type number alone would not prove that.
  EXPECT_NE(dynamic_cast<point_element*>(m._points[0]), nullptr);
  EXPECT_NE(dynamic_cast<entity_element*>(m._entities[1]), nullptr);
}

TEST(MapModel, ElementListsStopAtTheirCaps) {
  map m;
  for (int i = 0; i < map_max_points; ++i) ASSERT_NE(nvl::nvq::add_element(&m, i, 11, "", {}), nullptr);
  // A full list returns null and leaves its count as it was.
  EXPECT_EQ(nvl::nvq::add_element(&m, 0, 11, "", {}), nullptr);
  EXPECT_EQ(m._point_size, map_max_points);
  // The count goes in by address because clearing sets it to 0 along with the slots.
  nvl::nvq::clear_elements(m._points, &m._point_size);
  EXPECT_EQ(m._point_size, 0);
  EXPECT_EQ(m._points[0], nullptr);
}

TEST(MapElement, TextIsCutAndCopiesOwnTheirText) {
  std::string long_text(600, 'a');
  rect_element a(1, 5, long_text.c_str(), __nvn_rect<int>(0, 0, 8, 8));
  EXPECT_EQ(std::string(a._str).size(), 511u);
  EXPECT_EQ(a._colors[0], 64001);
  EXPECT_EQ(a._lumen_colors[2], 64001);
  EXPECT_EQ(a._lumen, 1);
  // On the heap so that it can be deleted while a and b are still in use; a shared text would be
  // freed under them.
  auto* copy = new rect_element(a);
  EXPECT_NE(copy->_str, a._str);
  EXPECT_STREQ(copy->_str, a._str);
  // A copy keeps the serial number, so serials tell apart elements built anew but not copies.
  EXPECT_EQ(copy->_usci, a._usci);
  rect_element b(2, 6, "other", {});
  b = *copy;
  delete copy;  // b and a keep valid texts
  EXPECT_EQ(std::string(b._str), std::string(a._str));
  EXPECT_EQ(b._id, 1);
  point_element none(3, 11, nullptr, {});
  EXPECT_STREQ(none._str, "");
}

TEST(MapElement, SerialNumbersAreUnique) {
  // The ids are equal on purpose: only the serial number separates these two.
  point_element a(1, 11, "", {}), b(1, 11, "", {});
  EXPECT_NE(a._usci, b._usci);
}

TEST(MapElement, EditorLumenTakesTheLevelsColour) {
  point_element e(1, 11, "", {});
  e.init_lumen(static_cast<nvn_color_id>(63999));
  EXPECT_EQ(e._lumen_colors[1], 63999);
  EXPECT_EQ(e._lumen_colors[2], 16);
  e._lumen_colors[0] = 5;
  e._lumen_colors[1] = 6;
  e.set_editor_lumen(2);
  EXPECT_EQ(e._lumen, 2);
  // Levels count from 1 and the colour slots from 0, so level 2 takes slot 1.
  EXPECT_EQ(e._colors[0], 6);
  e.set_editor_lumen(3);
  EXPECT_EQ(e._colors[0], 16);
  e.set_editor_lumen(9);
  // A level with no slot is still stored, but the colour stays at the one from level 3.
  EXPECT_EQ(e._lumen, 9);
  EXPECT_EQ(e._colors[0], 16);
}

TEST(MapModel, OrderElementsSwapsOnePairAStep) {
  map m;
  for (int id : {1, 3, 2}) nvl::nvq::add_element(&m, id, 11, "", {});
  // The return value says whether a pair was swapped, so a full sort repeats the call until it
  // gives 0.
  EXPECT_EQ(nvl::nvq::order_elements_numerically(m._points, m._point_size), 1);
  EXPECT_EQ(m._points[1]->_id, 2);
  EXPECT_EQ(m._points[2]->_id, 3);
  EXPECT_EQ(nvl::nvq::order_elements_numerically(m._points, m._point_size), 0);
}

TEST(MapModel, AddTilesetOncePerName) {
  map m;
  EXPECT_EQ(nvl::nvq::add_tileset(&m, "grass.qif", 2, 3), 0);
  // The extension is dropped before names are compared, so these two count as "grass" again and
  // are refused with 171.
  EXPECT_EQ(nvl::nvq::add_tileset(&m, "grass.bmp", 4, 4), 171);
  EXPECT_EQ(nvl::nvq::add_tileset(&m, "grass", 4, 4), 171);
  EXPECT_EQ(m._tileset_size, 1);
  // 1 + 2 * 3 = 7; the refused calls added no ids.
  EXPECT_EQ(m._gid_size, 7);
  EXPECT_EQ(nvl::nvq::add_tileset(&m, "water", 1, 1), 0);
  EXPECT_EQ(m._gid_size, 8);
}

TEST(MapModel, InitGidsNumbersTilesetsInOrder) {
  map m;
  nvl::nvq::add_tileset(&m, "a", 2, 2);
  nvl::nvq::add_tileset(&m, "b", 3, 1);
  nvl::nvq::init_gids(&m);
  // "a" has 4 tiles and takes 1 to 4, so "b" starts at 5 and ends at 7. The size of 8 is one past
  // the last id.
  EXPECT_EQ(m._first_gids, (std::vector<int>{1, 5}));
  EXPECT_EQ(m._gid_size, 8);
  EXPECT_EQ(m.tile_graphic_size, 8);
  EXPECT_EQ(nvl::nvq::get_tileset(m._tilesets, 2, 4), m._tilesets[0]);
  EXPECT_EQ(nvl::nvq::get_tileset(m._tilesets, 2, 7), m._tilesets[1]);
  EXPECT_EQ(nvl::nvq::get_tileset(m._tilesets, 2, 8), nullptr);
  // Id 0 belongs to no tileset, and the position returned is then the number of tilesets.
  EXPECT_EQ(nvl::nvq::get_tileset_pos(m._tilesets, 2, 0), 2);
  for (int id = 1; id < 8; ++id) EXPECT_EQ(m._tile_graphics[id], nullptr);  // graphics not cut yet
}

TEST(MapModel, ReallocIgnoresSizesOutOfRange) {
  auto m = map_of(40, 40);
  gid** before = m->_layers[0];
  // Sides of 9 and 811 and an anchor of 10 are each refused. The unchanged pointer shows that the
  // grid was not even reallocated.
  nvl::nvq::realloc_tiles(m.get(), 0, 9, 40);
  nvl::nvq::realloc_tiles(m.get(), 0, 811, 40);
  nvl::nvq::realloc_tiles(m.get(), 10, 20, 20);
  EXPECT_EQ(m->_layers[0], before);
  EXPECT_EQ(m->_w, 40);
}

TEST(MapModel, ReallocPlacesTheOldGridByAnchor) {
  struct {
    // Anchor 0 keeps the top left corner, 4 the centre, 8 the bottom right, 9 the middle of the
    // top edge and 6 the bottom left. Going from 40 by 40 to 60 by 50 adds 20 and 10, so the
    // centre shifts by 10 and 5.
    int anchor, w, h, x, y;  // where old cell (0, 0) lands, or -1 when it is cut off
  } cases[] = {{4, 20, 20, -1, -1}, {0, 60, 50, 0, 0},   {4, 60, 50, 10, 5}, {8, 60, 50, 20, 10},
               {9, 60, 50, 10, 0},  {6, 60, 50, 0, 10}, {0, 20, 20, 0, 0}};
  for (const auto& c : cases) {
    auto m = map_of(40, 40);
    for (int x = 0; x < 40; ++x)
      for (int y = 0; y < 40; ++y) m->_layers[0][x][y]._id = 1 + x * 100 + y;
    nvl::nvq::realloc_tiles(m.get(), c.anchor, c.w, c.h);
    EXPECT_EQ(m->_w, c.w);
    EXPECT_EQ(m->_h, c.h);
    if (c.x >= 0) {
      EXPECT_EQ(m->_layers[0][c.x][c.y]._id, 1) << c.anchor;
    }
  }
  auto m = map_of(40, 40);
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 40; ++y) m->_layers[0][x][y]._id = 1 + x * 100 + y;
  nvl::nvq::realloc_tiles(m.get(), 4, 20, 20);
  // Cutting 40 down to 20 about the centre drops 10 cells on each side, so the new (0, 0) is the
  // old (10, 10).
  EXPECT_EQ(m->_layers[0][0][0]._id, 1 + 10 * 100 + 10);
  EXPECT_EQ(m->_layers[0][19][19]._id, 1 + 29 * 100 + 29);
}

TEST(MapModel, ReallocResizesTheSecondLayer) {
  auto m = map_of(10, 10);
  // alloc_tiles gets only the layer and its size, so the mask has to be set separately.
  m->_mask = 0x4;
  nvl::nvq::alloc_tiles(m->_layers[1], 10, 10);
  m->_layers[1][3][4]._id = 9;
  nvl::nvq::realloc_tiles(m.get(), 0, 20, 30);
  ASSERT_NE(m->_layers[1], nullptr);
  EXPECT_EQ(m->_layers[1][3][4]._id, 9);
  // Cells that the larger grid adds start out empty.
  EXPECT_EQ(m->_layers[1][19][29]._id, 0);
}

// Three tilesets a (2 tiles), b (3), c (1) laid in layer 0 as ids 1..6.
std::unique_ptr<map> three_tilesets(const char* a, const char* b, const char* c) {
  auto m = map_of(10, 10);
  nvl::nvq::add_tileset(m.get(), a, 2, 1);
  nvl::nvq::add_tileset(m.get(), b, 3, 1);
  nvl::nvq::add_tileset(m.get(), c, 1, 1);
  nvl::nvq::init_gids(m.get());
  // Column and starting id are the same number, so row0 lists the new ids in order of the old
  // ones.
  for (int id = 1; id <= 6; ++id) m->_layers[0][id][0]._id = id;
  return m;
}

std::vector<int> row0(map* m) {
  std::vector<int> ids;
  for (int x = 1; x <= 6; ++x) ids.push_back(m->_layers[0][x][0]._id);
  return ids;
}

TEST(MapModel, DeleteTilesetEmptiesItsCellsAndMovesLaterIds) {
  auto m = three_tilesets("a", "b", "c");
  EXPECT_EQ(nvl::nvq::delete_tileset(m.get(), 1), 0);
  EXPECT_EQ(m->_tileset_size, 2);
  // "b" held 3 to 5, which become 0, and the one tile of "c" moves down from 6 to 3.
  EXPECT_EQ(row0(m.get()), (std::vector<int>{1, 2, 0, 0, 0, 3}));
  EXPECT_EQ(m->_gid_size, 4);
  EXPECT_EQ(nvl::nvq::delete_tileset(m.get(), 0), 0);
  // The last tileset can't be deleted; the call returns 173.
  EXPECT_EQ(nvl::nvq::delete_tileset(m.get(), 0), 173);
}

TEST(MapModel, SwappingTilesetsKeepsEachCellsTile) {
  auto m = three_tilesets("a", "b", "c");
  increment_tileset_pos(m.get(), 0);
  EXPECT_STREQ(m->_tilesets[0]->_filepath, "b");
  // "b" now takes 1 to 3 and "a" 4 and 5, so the cells of "a" change from 1, 2 to 4, 5. "c" keeps
  // 6, as the two before it still hold five tiles together.
  EXPECT_EQ(row0(m.get()), (std::vector<int>{4, 5, 1, 2, 3, 6}));
}

TEST(MapModel, AlphabetizeSortsByName) {
  auto m = three_tilesets("c", "b", "a");
  nvl::nvq::alphabetize_tilesets(m.get());
  EXPECT_STREQ(m->_tilesets[0]->_filepath, "a");
  EXPECT_STREQ(m->_tilesets[1]->_filepath, "b");
  EXPECT_STREQ(m->_tilesets[2]->_filepath, "c");
  // Tile "c" #1 was id 1; it is now the last tileset's first tile: 1 + 1 + 3 = 5.
  EXPECT_EQ(row0(m.get()), (std::vector<int>{5, 6, 2, 3, 4, 1}));
}

TEST(MapModel, ClearMapReleasesEverything) {
  auto m = three_tilesets("a", "b", "c");
  nvl::nvq::add_element(m.get(), 1, 3, "", {});
  nvl::nvq::clear_map(m.get());
  EXPECT_EQ(m->_layers[0], nullptr);
  EXPECT_EQ(m->_tilesets, nullptr);
  EXPECT_EQ(m->_tileset_size, 0);
  EXPECT_EQ(m->_rect_size, 0);
  // Clearing leaves the mask at 0, not at the 1 of a newly built map.
  EXPECT_EQ(m->_mask, 0);
  // No other map lists these tilesets, so the registry must drop them as well.
  EXPECT_TRUE(tilesets.empty());
}

TEST(MapModel, MapsShareTilesetsAndReleaseInEitherOrder) {
  // Runs both orders, since the shared record must survive whichever map goes first and disappear
  // with the second.
  for (bool first_goes_first : {true, false}) {
    auto a = std::make_unique<map>();
    auto b = std::make_unique<map>();
    nvl::nvq::add_tileset(a.get(), "shared", 2, 2);
    nvl::nvq::add_tileset(b.get(), "shared", 2, 2);
    nvl::nvq::add_tileset(b.get(), "own", 1, 1);
    ASSERT_EQ(a->_tilesets[0], b->_tilesets[0]);
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_XRGB8888);
    init_tileset_graphics(a->_tilesets[0], image);
    init_tileset_graphics(b->_tilesets[0], image);
    init_tileset_graphics(b->_tilesets[1], image);
    // The image is freed before the graphics are used, so they must not depend on the surface.
    SDL_FreeSurface(image);
    nvl::nvq::init_gids(a.get());
    nvl::nvq::init_gids(b.get());
    (first_goes_first ? a : b).reset();
    // Picks the map that was not just released.
    map* left = first_goes_first ? b.get() : a.get();
    ASSERT_NE(left->_tile_graphics[1], nullptr);
    EXPECT_EQ(left->_tile_graphics[4]->_color_size, 1);  // still readable
    // Still registered, because the remaining map lists it.
    EXPECT_EQ(tilesets.count("shared"), 1u);
    (first_goes_first ? b : a).reset();
    EXPECT_TRUE(tilesets.empty());
  }
}

// One tileset record serves maps that list it at different places; each map numbers it its own way,
// whichever map was numbered last.
TEST(MapModel, MapsSharingATilesetKeepTheirOwnNumbering) {
  auto a = std::make_unique<map>();
  auto b = std::make_unique<map>();
  nvl::nvq::add_tileset(a.get(), "shared", 2, 2);
  nvl::nvq::add_tileset(b.get(), "own", 1, 1);
  nvl::nvq::add_tileset(b.get(), "shared", 2, 2);
  tileset* shared = a->_tilesets[0];
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_XRGB8888);
  init_tileset_graphics(shared, image);
  init_tileset_graphics(b->_tilesets[0], image);
  SDL_FreeSurface(image);
  nvl::nvq::init_gids(a.get());
  nvl::nvq::init_gids(b.get());
  // The first ids are kept in each map and not in the shared record, which sits at 1 in one map
  // and at 2 in the other.
  EXPECT_EQ(a->_first_gids, (std::vector<int>{1}));
  EXPECT_EQ(b->_first_gids, (std::vector<int>{1, 2}));
  EXPECT_EQ(nvl::nvq::get_tileset(a->_tilesets, 1, 1), shared);
  // This map has only the 4 shared tiles, so id 5 is past its end, while the same id is the last
  // shared tile in the other map.
  EXPECT_EQ(nvl::nvq::get_tileset(a->_tilesets, 1, 5), nullptr);
  EXPECT_EQ(nvl::nvq::get_tileset(b->_tilesets, 2, 5), shared);
  EXPECT_EQ(nvl::nvq::get_tileset_pos(b->_tilesets, 2, 1), 0);

  // Editing one map renumbers that map only.
  a->_w = a->_h = 1;
  nvl::nvq::alloc_tiles(a->_layers[0], 1, 1);
  a->_layers[0][0][0]._id = 4;
  nvl::nvq::add_tileset(a.get(), "later", 2, 1);
  nvl::nvq::init_gids(a.get());
  increment_tileset_pos(a.get(), 0);  // "later" first: the shared tile 4 becomes 6
  EXPECT_EQ(a->_layers[0][0][0]._id, 6);
  // "later" takes 1 and 2, so the shared tiles now start at 3.
  EXPECT_EQ(a->_first_gids, (std::vector<int>{1, 3}));
  EXPECT_EQ(b->_first_gids, (std::vector<int>{1, 2}));
  EXPECT_EQ(nvl::nvq::get_tileset(b->_tilesets, 2, 2), shared);
  // The other map's table still points at the shared tiles from its own first id: 2 is the first
  // tile and 5 the last of the four.
  EXPECT_EQ(b->_tile_graphics[2], shared->_tg[0][0]);
  EXPECT_EQ(b->_tile_graphics[5], shared->_tg[1][1]);
  EXPECT_EQ(nvl::nvq::get_tileset(b->_tilesets, 2, 1), b->_tilesets[0]);
}

}  // namespace GLIMMERKIN_TEST_FILE
