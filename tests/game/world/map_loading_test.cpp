// Reading map files from the content folder: the generated levels and world map, drawn through the
// world and the map graphic, and maps whose files or tile images are missing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "game/world/camera.h"
#include "game/world/map_reader.h"
#include "game/world/tilemap_graphic.h"
#include "game/world/world.h"
#include "tests/tools/content_builder/built_content.h"
#include "tests/kit/world_kit.h"

namespace GLIMMERKIN_TEST_FILE {

// Painted over the picture before a draw, so a pixel that still has this colour was not drawn on.
constexpr pixel_kit::rgb loading_background{1, 2, 3};

// The letter-shifted file of a path below the maps folder, as the level loader opens it.
std::string level_file(const std::string& file) {
  // Callers give the name without its ending: "green" stands for a level file with .nvq added
  // here.
  return world_kit::test_map::content_file(system_storage::get_maps_directory(), file.c_str(), ".nvq");
}

// The index each pixel of a map's tile sets shows, read from the tile-set images themselves; clear
// where the image is white.
struct tile_images {
  // Keyed by the map's own tile-set pointers, so the map must outlive this object. The surfaces
  // are freed in the destructor, so a copy of the object would free them twice.
  std::map<const tileset*, SDL_Surface*> images;
  explicit tile_images(const map* m) {
    for (int i = 0; i < m->_tileset_size; ++i) {
      const std::string file =
          world_kit::test_map::content_file(system_storage::get_maps_directory(), m->_tilesets[i]->_filepath, ".qif");
      images[m->_tilesets[i]] = load_index_map_file(file.c_str());
    }
  }
  ~tile_images() {
    for (auto& [ts, s] : images) SDL_FreeSurface(s);
  }
  // What pixel (x, y) of cell (column, row) of the layer shows over `behind`.
  pixel_kit::rgb shown(const map* m, int layer, int column, int row, int x, int y, pixel_kit::rgb behind) const {
    // Cell ids count on through the sets in order, from 1. With sets of 4 and 6 tiles, id 7 is
    // past the first set, leaves 7 - 4 = 3, and is the third tile of the second set.
    int id = m->_layers[layer][column][row]._id;
    for (int i = 0; i < m->_tileset_size && id > 0; ++i) {
      const tileset* ts = m->_tilesets[i];
      if (id > ts->_gid_size) {
        id -= ts->_gid_size;
        continue;
      }
      SDL_Surface* s = images.at(ts);
      // The id is 1-based, the image 0-based. Id 3 in a set two tiles wide gives column 2 % 2 = 0
      // and row 2 / 2 = 1, so its pixels begin at 0, 8.
      const int px = (id - 1) % ts->_w * 8 + x, py = (id - 1) / ts->_w * 8 + y;
      const pixel_kit::rgb raw = pixel_kit::pixel(s, px, py);
      // The image holds palette slots as grey values, so the red part is the slot. White is tested
      // first, because there the pixel below shows through.
      return raw == pixel_kit::rgb{255, 255, 255} ? behind : world_kit::slot_colour(raw.r);
    }
    // Reached for an empty cell with id 0, and for an id past the last set.
    return behind;
  }
};

// Whether the picture shows the layers of cells [0, columns) x [0, rows) of m at x, y.
::testing::AssertionResult layers_shown(const map* m, const tile_images& images, int layers_from, int layers_to, int x,
                                        int y, int columns, int rows) {
  // Walks the whole map, not just the window, so cells outside columns x rows are checked too:
  // they must still show the background. Picture pixels the map does not cover are not looked at.
  for (int row = 0; row < m->_h; ++row)
    for (int column = 0; column < m->_w; ++column)
      for (int py = 0; py < 8; ++py)
        for (int px = 0; px < 8; ++px) {
          const int sx = x + column * 8 + px, sy = y + row * 8 + py;
          // Offsets may be negative or push the map past the right and bottom edges, and those
          // pixels have no counterpart in the picture.
          if (sx < 0 || sy < 0 || sx >= picture_width || sy >= picture_height) continue;
          pixel_kit::rgb want = loading_background;
          if (column < columns && row < rows)
            for (int layer = layers_from; layer <= layers_to; ++layer)
              want = images.shown(m, layer, column, row, px, py, want);
          const pixel_kit::rgb got = pixel_kit::picture_pixel(sx, sy);
          if (!(got == want))
            return ::testing::AssertionFailure()
                   << "cell " << column << ", " << row << " pixel (" << sx << ", " << sy << ") is " << got << ", want " << want;
        }
  return ::testing::AssertionSuccess();
}

// The map is 40 tiles wide but 32 are drawn, so the tiles beyond must leave the background alone.
// The expected pixels come from the tile images, not from the drawing code.
TEST(MapLoading, TheWorldMapGraphicDrawsItsLayersInA32TileWindow) {
  ASSERT_FALSE(built_content::program_folder().empty());
  pixel_kit::video_session video;
  ASSERT_TRUE(video.ok);
  world_kit::use_test_palette();
  testing::internal::CaptureStdout();
  tilemap_graphic graphic("base/tilemap/map.nvq");
  // A clean load prints nothing; a missing file or tile image would show up here.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const map* m = graphic._map.get();
  ASSERT_EQ(m->_w, 40);
  ASSERT_TRUE(m->has_second_layer());
  // One source tile for each id the map's sets provide.
  ASSERT_EQ(graphic._source_tiles._all.size(), static_cast<size_t>(m->_gid_size));
  const tile_images images(m);

  struct row {
    const char* what;
    int op;  // 0 draw, 1 draw_1, 2 draw_2
    int x, y;
    int from, to, at_x, at_y;
  };
  // Column 32 begins at 32 * 8 = 256 map pixels. At offset -150 that is x 106, inside the picture,
  // so the last two rows catch a window that is too wide.
  const row rows[] = {
      {"draw at 0, 0 whatever it is given", 0, -77, -99, 0, 1, 0, 0},
      {"draw_1 at its offset", 1, -24, -16, 0, 0, -24, -16},
      {"draw_2 at its offset", 2, -40, -56, 1, 1, -40, -56},
      {"draw_1 showing the window's last columns and rows", 1, -150, -130, 0, 0, -150, -130},
      {"draw_2 showing the window's last columns and rows", 2, -150, -130, 1, 1, -150, -130},
  };
  for (const row& r : rows) {
    // Painted again for each row, or tiles from the draw before would pass for this one's.
    pixel_kit::fill(video::_color_surface, loading_background);
    if (r.op == 0) graphic.draw(r.x, r.y);
    if (r.op == 1) graphic.draw_1(r.x, r.y);
    if (r.op == 2) graphic.draw_2(r.x, r.y);
    EXPECT_TRUE(layers_shown(m, images, r.from, r.to, r.at_x, r.at_y, 32, 32)) << r.what;
  }
}

TEST(MapLoading, AMissingMapFileLeavesAGraphicThatDrawsNothing) {
  world_kit::program_folder folder;
  pixel_kit::video_session video;
  ASSERT_TRUE(video.ok);
  testing::internal::CaptureStdout();
  tilemap_graphic graphic("base/tilemap/nowhere.nvq");
  // Only the end is compared, as the failed read may print lines of its own first.
  EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::EndsWith("ERROR\terror update_intermission stuff."));
  // With no source tiles there is nothing to draw from, and the three calls below must cope with
  // that.
  EXPECT_TRUE(graphic._source_tiles._all.empty());
  pixel_kit::fill(video::_color_surface, loading_background);
  graphic.draw(0, 0);
  graphic.draw_1(0, 0);
  graphic.draw_2(0, 0);
  // One cell in the top left corner and one far down to the right stand for the whole picture.
  EXPECT_TRUE(world_kit::cell_is(0, 0, loading_background));
  EXPECT_TRUE(world_kit::cell_is(152, 136, loading_background));
}

// One of two tile sets loses its image. The load must still succeed, with the map's size, its
// rectangle and the other set intact.
TEST(MapLoading, AMapWhoseTileImageIsMissingStillLoads) {
  world_kit::program_folder folder;
  pixel_kit::video_session video;
  ASSERT_TRUE(video.ok);
  world_kit::use_test_palette();
  world_kit::test_map t(40, 40);
  world_kit::sheet kept("kit_load_kept.bmp", 2, 1), lost("kit_load_lost.bmp", 2, 1);
  kept.solid(0, 0, 5);
  kept.solid(1, 0, 6);
  lost.solid(0, 0, 7);
  lost.solid(1, 0, 8);
  const int a = t.add(kept), b = t.add(lost);
  // The whole layer gets the second tile of the kept set, slot 6. Then the 2 x 2 cells at the top
  // left get a tile of the lost set.
  t.fill(0, t.gid(a, 1));
  t.fill(0, 0, 0, 2, 2, t.gid(b, 0));
  t.rect(1, 121, "zone", 0, 0, 320, 320);
  ASSERT_TRUE(t.write("tilemap/kit_missing.nvq"));
  // Removed after the write, so the map file still names a set whose image is gone.
  std::filesystem::remove(world_kit::test_map::content_file(system_storage::get_maps_directory(), lost.file.c_str(), ".qif"));
  t.m.reset();  // the sets are read afresh from the files

  world_kit::world_session session;
  auto m = std::make_unique<map>();
  testing::internal::CaptureStdout();
  // A missing tile image is reported but does not fail the read, unlike a missing map file.
  EXPECT_EQ(open_xor_map(m.get(), level_file("kit_missing").c_str()), 0);
  EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::EndsWith("ERROR\tFailed loading tileset!"));
  EXPECT_EQ(m->_w, 40);
  EXPECT_EQ(m->_rect_size, 1);
  ASSERT_EQ(m->_tileset_size, 2);
  EXPECT_GT(m->_tilesets[0]->_file_size, 0);
  // A size of 0 is what marks the set whose image was not loaded.
  EXPECT_EQ(m->_tilesets[1]->_file_size, 0);
  // Must come before the draw, which takes its tiles from the list built here.
  build_source_tiles(m.get());
  pixel_kit::fill(video::_color_surface, loading_background);
  world->draw_map(m.get(), 0, 0, 0);
  EXPECT_TRUE(world_kit::cell_is(0, 0, loading_background));
  // Cells 0 and 1 cover x 0 to 15, so x 16 is the first cell of the kept set in this row.
  EXPECT_TRUE(world_kit::cell_is(16, 0, world_kit::slot_colour(6)));
}

TEST(MapLoading, MapFilesTooLargeOrMissingFailTheRead) {
  world_kit::program_folder folder;
  auto m = std::make_unique<map>();
  // The map object is used again by the reads below, and most of them are meant to fail.
  EXPECT_NE(open_xor_map(m.get(), level_file("absent").c_str()), 0);
  // One byte more than the buffer leaves room for.
  const std::string big = level_file("big");
  pixel_kit::write_file(big, std::vector<unsigned char>(nvl::nvq_buffer_size, 0));
  testing::internal::CaptureStdout();
  EXPECT_NE(open_xor_map(m.get(), big.c_str()), 0);
  // The buffer size less one: the file above has exactly one byte too many.
  EXPECT_NE(testing::internal::GetCapturedStdout().find("room for 8388607"), std::string::npos);
  // The buffer holds only the file, but the limit stays: one byte less is read.
  pixel_kit::write_file(big, std::vector<unsigned char>(nvl::nvq_buffer_size - 1, 0));
  testing::internal::CaptureStdout();
  // The result is ignored: the content is all zeros and no real map, and just the missing size
  // message matters.
  open_xor_map(m.get(), big.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("too large"), std::string::npos);
  EXPECT_NE(open_xor_map(m.get(), ""), 0);
  // A tile-set name longer than a path holds fails like a missing image.
  world_kit::test_map t(8, 8);
  t.add(world_kit::sheet(std::string(5000, 'a') + ".bmp", 1, 1));
  testing::internal::CaptureStdout();
  // Called directly, without a map file, because the name alone makes it fail.
  load_tileset_graphics(t.m->_tilesets[0]);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR\tFailed loading tileset!"), std::string::npos);
  EXPECT_EQ(t.m->_tilesets[0]->_file_size, 0);
  // initialize_map names the map after its file and folder.
  char buffer[1] = {};
  // The path is split after the slash, which stays with the folder: "tilemap/" and "one.nvq".
  EXPECT_EQ(initialize_map(m.get(), buffer, "tilemap/one.nvq", 0), 0);
  EXPECT_STREQ(m->_name, "one.nvq");
  EXPECT_STREQ(m->_path, "tilemap/");
  testing::internal::CaptureStdout();
  // Without a slash there is no folder to split off, so the call reports an error and returns 1.
  EXPECT_EQ(initialize_map(m.get(), buffer, "one.nvq", 0), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR\tinitialize_map: file directory error!\n");
}

// Goes through the generated levels by their manifest: the third field is the file name, the
// fourth and fifth the spawn cell.
TEST(MapLoading, EveryLevelLoadsBuildsAndDrawsOnItsSpawnCell) {
  ASSERT_FALSE(built_content::program_folder().empty());
  pixel_kit::video_session video;
  ASSERT_TRUE(video.ok);
  world_kit::use_test_palette();
  const auto levels = built_content::manifest("level");
  ASSERT_EQ(levels.size(), 16u);
  for (const auto& level : levels) {
    SCOPED_TRACE(level[2]);
    // Made anew for each level, so that it starts with a world of its own.
    world_kit::world_session session;
    auto m = std::make_unique<map>();
    testing::internal::CaptureStdout();
    ASSERT_EQ(open_xor_map(m.get(), level_file(level[2]).c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    build_source_tiles(m.get());
    // Cell ids index this list directly, so an id equal to its size would already be out of range.
    const size_t listed = loaded_source_tiles._all.size();
    for (int layer = 0; layer < (m->has_second_layer() ? 2 : 1); ++layer)
      for (int x = 0; x < m->_w; ++x)
        for (int y = 0; y < m->_h; ++y) ASSERT_LT(static_cast<size_t>(m->_layers[layer][x][y]._id), listed);
    // Spawn cells are 16 pixels wide, two tiles of 8. Spawn cell 10 begins at pixel 160, which is
    // tile 20.
    const int sx = std::stoi(level[3]) * 16, sy = std::stoi(level[4]) * 16;
    camera.set_pos(sx - 72, sy - 64);
    pixel_kit::fill(video::_color_surface, loading_background);
    // The camera stands 72 left of and 64 above the spawn cell, so the cell lands at sx - (sx -
    // 72) = 72 and likewise at 64. That is the pixel checked next.
    world->draw_map(m.get(), -camera.get_x(), -camera.get_y(), 0);
    EXPECT_NE(pixel_kit::picture_pixel(72, 64), loading_background);
  }
}

// An animated tile is followed in two ways: the column its source tile points to, and the pixels
// drawn. The first shows that the animation advances, the second that the picture follows it.
TEST(MapLoading, TheOutdoorPatchesAnimate) {
  ASSERT_FALSE(built_content::program_folder().empty());
  pixel_kit::video_session video;
  ASSERT_TRUE(video.ok);
  world_kit::use_test_palette();
  world_kit::world_session session;
  auto m = std::make_unique<map>();
  ASSERT_EQ(open_xor_map(m.get(), level_file("green").c_str()), 0);
  build_source_tiles(m.get());
  struct patch {
    // Part of the tile set's path, searched for below to make sure that the cell really holds this
    // patch.
    const char* set;
    int column, row;
  };
  const patch patches[] = {{"water_column.bmp", 300, 180}, {"fountain.bmp", 304, 180}, {"flower_2.bmp", 308, 180},
                           {"ice_sparkle.bmp", 314, 180}};
  const int spawn_x = 2464, spawn_y = 1504;
  camera.set_pos(spawn_x - 72, spawn_y - 64);
  for (const patch& p : patches) {
    SCOPED_TRACE(p.set);
    // A reference into the global list, so tile._x shows what update_source_tiles changes. The
    // list must not be rebuilt while it is in use.
    const source_tile& tile = loaded_source_tiles._all[m->_layers[0][p.column][p.row]._id];
    ASSERT_NE(tile._ts, nullptr);
    EXPECT_NE(std::string(tile._ts->_filepath).find(p.set), std::string::npos);
    // In the first view of the spawn cell, and showing more than one picture over 200 frames.
    const int at_x = p.column * 8 - camera.get_x(), at_y = p.row * 8 - camera.get_y();
    ASSERT_GE(at_x, 0);
    ASSERT_LT(at_x, picture_width);
    ASSERT_GE(at_y, 0);
    std::set<int> columns;
    std::set<std::vector<int>> pictures;
    world_kit::step_frames(0, 200, [&](int) {
      update_source_tiles(1);
      columns.insert(tile._x);
      // Without this a frame that draws nothing would still show the tile of the frame before.
      pixel_kit::fill(video::_color_surface, loading_background);
      world->draw_map(m.get(), -camera.get_x(), -camera.get_y(), 0);
      // The red values of the 64 pixels stand for one picture; the set keeps equal pictures once,
      // so its size is the number of different ones.
      std::vector<int> cell;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) cell.push_back(pixel_kit::picture_pixel(at_x + x, at_y + y).r);
      pictures.insert(cell);
    });
    EXPECT_GE(columns.size(), 2u);
    EXPECT_GE(pictures.size(), 2u);
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
