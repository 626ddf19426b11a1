/*
 * Cuts index maps into 8 x 8 tiles, groups them into cached tilesets and draws a map's first layer
 * from them. A tile gives its palette indexes slot numbers in order of appearance, up to four, and
 * masks are lit by slot number. Tilesets are cached by path and counted, so a make_tileset call
 * needs a matching release_tileset. Tiles are found by a gid relative to the first gid that a map
 * gives the tileset. The source image belongs to the caller and can be freed once the tiles are
 * cut.
 */
#include "norvane/file_formats/tileset.h"

#include <gtest/gtest.h>

#include <vector>

#include "norvane/file_formats/surface_format.h"
#include "norvane/file_formats/texture_sheet.h"
#include "norvane/core/map.h"

namespace GLIMMERKIN_TEST_FILE {

Uint32 tile_pixel(SDL_Surface* s, int x, int y) { return nvl::surface::row(s, y)[x]; }

int lit(SDL_Surface* s) {
  int n = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) n += tile_pixel(s, x, y) == nvl::surface::white;
  return n;
}

// An index map of w x h pixels from ".qif" pixel bytes, the rest of it byte 127 (white).
SDL_Surface* index_map(int w, int h, std::vector<int> bytes) {
  std::vector<char> data = {static_cast<char>(w), static_cast<char>(h)};
  for (int b : bytes) data.push_back(static_cast<char>(b));
  data.resize(2 + w * h, 127);
  return make_index_map_from_file_data(data.data(), static_cast<int>(data.size()));
}

TEST(TileGraphic, SlotsInOrderOfAppearance) {
  SDL_Surface* image = index_map(8, 8, {3, 3, 1, 127});
  tile_graphic tile(image, 0);
  SDL_FreeSurface(image);
  // Bytes 3, 3, 1 are indexes 2, 2, 0: index 2 is seen first and takes slot 0, index 0 takes slot
  // 1, and the white pixels take none.
  ASSERT_EQ(tile._color_size, 2);
  EXPECT_EQ(tile._colors[0], 2);
  EXPECT_EQ(tile._colors[1], 0);
  EXPECT_EQ(lit(tile._iif._surface[0]), 2);
  EXPECT_EQ(lit(tile._iif._surface[1]), 1);
  EXPECT_EQ(lit(tile._iif._surface[2]) + lit(tile._iif._surface[3]), 0);
  EXPECT_EQ(tile_pixel(tile._iif._surface[1], 2, 0), nvl::surface::white);
  // _raw_texture keeps the palette indexes in red, while _texture holds the slot numbers.
  EXPECT_EQ(tile_pixel(tile._raw_texture, 0, 0), nvl::surface::rgb(2, 0, 0));
  EXPECT_EQ(tile_pixel(tile._texture, 0, 0), nvl::surface::rgb(0, 0, 0));
  EXPECT_EQ(tile_pixel(tile._texture, 2, 0), nvl::surface::rgb(1, 0, 0));
  EXPECT_EQ(tile._iif._w, 8);
  EXPECT_EQ(tile._iif._h, 8);
}

TEST(TileGraphic, AFifthIndexIsKeptButNotASlot) {
  SDL_Surface* image = index_map(8, 8, {11, 12, 13, 14, 2});
  tile_graphic tile(image, 0);
  SDL_FreeSurface(image);
  ASSERT_EQ(tile._color_size, 4);
  EXPECT_EQ(std::vector<int>(tile._colors, tile._colors + 5), (std::vector<int>{10, 11, 12, 13, 1}));
  // Index-1 pixels keep red 1 and so show in mask 1 beside the index-11 pixels.
  EXPECT_EQ(lit(tile._iif._surface[1]), 2);
  EXPECT_EQ(lit(tile._iif._surface[0]), 1);
}

TEST(TileGraphic, EachPixelIsRewrittenOnce) {
  // Slots 2, 0, 1: rewriting pixel by pixel keeps index-2 pixels in mask 0 only.
  SDL_Surface* image = index_map(8, 8, {3, 1, 2});
  tile_graphic tile(image, 0);
  SDL_FreeSurface(image);
  // Replacing index by index over the whole tile would turn 2 into 0 and then, together with the
  // real zeros, into 1, leaving mask 0 empty.
  EXPECT_EQ(lit(tile._iif._surface[0]), 1);
  EXPECT_EQ(lit(tile._iif._surface[1]), 1);
  EXPECT_EQ(lit(tile._iif._surface[2]), 1);
}

TEST(TileGraphic, CellsPastTheImageStayBlack) {
  SDL_Surface* image = index_map(12, 8, {});
  tile_graphic tile(image, 3);  // row 3 of a one-column image: wholly outside
  SDL_FreeSurface(image);
  EXPECT_EQ(lit(tile._raw_texture), 0);
  EXPECT_EQ(tile._color_size, 1);
  // Black has red 0, so a cell outside the image counts as one filled with index 0.
  EXPECT_EQ(tile._colors[0], 0);
  tile.free();
  EXPECT_EQ(tile._texture, nullptr);
}

TEST(Tileset, MakeTilesetReturnsTheCachedRecord) {
  tileset* a = make_tileset("cached", 2, 3);
  tileset* b = make_tileset("cached", 9, 9);
  EXPECT_EQ(a, b);
  // The path alone is the key: the sizes 9 x 9 are ignored for a cached record, which keeps 2 x 3
  // and its 6 gids.
  EXPECT_EQ(b->_w, 2);
  EXPECT_EQ(b->_gid_size, 6);
  release_tileset(a);
  EXPECT_EQ(tilesets.count("cached"), 1u);
  // Two calls to make_tileset took two holds, so the entry goes at the second release.
  release_tileset(b);
  EXPECT_EQ(tilesets.count("cached"), 0u);
}

TEST(Tileset, ClearedCacheLeavesRecordsToTheirHolders) {
  tileset* a = make_tileset("held", 1, 1);
  clear_tileset_files();
  tileset* b = make_tileset("held", 1, 1);
  EXPECT_NE(a, b);
  release_tileset(a);  // must not drop b from the cache
  EXPECT_EQ(tilesets.at("held"), b);
  release_tileset(b);
}

TEST(Tileset, GraphicsByGidWithinRangeOnly) {
  tileset* ts = make_tileset("grid", 2, 2);
  SDL_Surface* image = index_map(16, 16, {});
  nvl::surface::row(image, 8)[8] = nvl::surface::rgb(7, 0, 0);  // tile 3 (x 1, y 1)
  init_tileset_graphics(ts, image);
  tile_graphic* first = ts->_tg[0][0];
  init_tileset_graphics(ts, image);  // already cut: kept
  EXPECT_EQ(ts->_tg[0][0], first);
  SDL_FreeSurface(image);
  // The first gid is 5, so 8 is offset 3 in a grid two wide: 3 % 2 = 1 and 3 / 2 = 1.
  EXPECT_EQ(ts->get_gid(5, 8)->_x, 1);
  EXPECT_EQ(ts->get_gid(5, 8)->_y, 1);
  EXPECT_EQ(get_tile_graphic(ts, 5, 8)->_colors[0], 7);
  EXPECT_EQ(get_tile_graphic(ts, 5, 5), first);
  EXPECT_EQ(get_tile_graphic(ts, 1, 1), first);  // the same record, numbered by another map
  for (int out : {0, 4, 9, -1}) {
    EXPECT_EQ(get_tile_graphic(ts, 5, out), nullptr) << out;
    EXPECT_EQ(ts->get_gid(5, out), nullptr) << out;
  }
  EXPECT_EQ(get_tile_graphic(nullptr, 1, 1), nullptr);
  release_tileset(ts);
}

TEST(TextureSheet, EmptyLayerGivesNoMaskPixel) {
  map m;
  m._w = m._h = 10;
  nvl::nvq::alloc_tiles(m._layers[0], 10, 10);
  texture_sheet sheet(&m);
  ASSERT_NE(sheet._full_rgb_surface, nullptr);
  EXPECT_EQ(sheet._full_rgb_surface->w, 80);
  // Tiles without a graphic leave the sheet white, 80 being 10 tiles of 8 pixels, and white
  // belongs to no mask.
  EXPECT_EQ(lit(sheet._full_rgb_surface), 80 * 80);
  for (SDL_Surface* mask : sheet._masked_surfaces) {
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(lit(mask), 0);
  }
  texture_sheet none;
  EXPECT_EQ(none._full_rgb_surface, nullptr);
}

TEST(TextureSheet, TilesComeFromTheFirstTilesetByLevel) {
  map m;
  m._w = m._h = 10;
  nvl::nvq::alloc_tiles(m._layers[0], 10, 10);
  nvl::nvq::add_tileset(&m, "sheet_tiles", 2, 1);
  nvl::nvq::add_tileset(&m, "sheet_other", 1, 1);
  SDL_Surface* image = index_map(16, 8, {1, 2, 3, 21, 22});  // indexes 0, 1, 2, 20, 21 in tile 1
  for (int i = 0; i < 2; ++i) init_tileset_graphics(m._tilesets[i], image);
  SDL_FreeSurface(image);
  nvl::nvq::init_gids(&m);
  m._layers[0][2][3]._id = 1;
  m._layers[0][4][4]._id = 3;   // the second tileset's: not in the first, drawn as nothing
  m._layers[0][5][5]._id = 999;
  texture_sheet sheet(&m);
  // Tile (2, 3) starts at pixel (16, 24), and mask v is lit where the red there is v.
  EXPECT_EQ(tile_pixel(sheet._full_rgb_surface, 16, 24), nvl::surface::rgb(0, 0, 0));
  EXPECT_EQ(tile_pixel(sheet._full_rgb_surface, 19, 24), nvl::surface::rgb(20, 0, 0));
  // A count of 1 also shows that gids 3 and 999 drew nothing. Index 20 reaches the full surface
  // but lights none of the masks 0 to 19.
  for (int v = 0; v < 3; ++v) EXPECT_EQ(lit(sheet._masked_surfaces[v]), 1) << v;
  for (int v = 3; v < 20; ++v) EXPECT_EQ(lit(sheet._masked_surfaces[v]), 0) << v;
  EXPECT_EQ(tile_pixel(sheet._masked_surfaces[2], 18, 24), nvl::surface::white);
}

}  // namespace GLIMMERKIN_TEST_FILE
