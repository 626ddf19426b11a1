#pragma once
// World tests: a map made in a few lines, in memory (tile sets cut with the engine's own tile-set
// code) or written out as real content for the loaders; the world and camera for the life of a
// test; a frame stepper whose frame f has the tick count f; and pixel checks of drawn tiles.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "program/frame_loop.h"
#include "game/world/camera.h"
#include "game/world/player.h"
#include "game/map/source_tile.h"
#include "game/world/world.h"
#include "norvane/hd_timer.h"
#include "platform/input.h"
#include "platform/preferences.h"
#include "norvane/file_formats/ciphers.h"
#include "norvane/file_formats/iif.h"
#include "norvane/file_formats/nvq_file.h"
#include "norvane/file_formats/tileset.h"
#include "norvane/core/map.h"
#include "norvane/core/nvl_path.h"
#include "norvane/core/palette.h"
#include "norvane/os/storage.h"
#include "tests/tools/content_builder/built_content.h"
#include "tests/kit/pixel_kit.h"

namespace world_kit {

// A pixel of a tile-set image: a location-palette index, or clear.
inline constexpr int clear = -1;

// A tile-set image being painted, columns x rows tiles of 8 x 8 pixels.
struct sheet {
  std::string file;  // the name the map gives it, below the maps folder
  int columns = 1;
  int rows = 1;
  std::vector<int> pixels;  // index or clear, row by row over the whole image

  sheet(std::string f, int c, int r) : file(std::move(f)), columns(c), rows(r), pixels(c * 8 * r * 8, clear) {}

  int& at(int x, int y) { return pixels[y * columns * 8 + x]; }
  int at(int x, int y) const { return pixels[y * columns * 8 + x]; }
  // Tile (column, row): f(x, y) gives each pixel.
  void paint(int column, int row, const std::function<int(int, int)>& f) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) at(column * 8 + x, row * 8 + y) = f(x, y);
  }
  void solid(int column, int row, int index) {
    paint(column, row, [index](int, int) { return index; });
  }
  int tile_pixel(int column, int row, int x, int y) const { return at(column * 8 + x, row * 8 + y); }

  // The ".qif" bytes the loaders read: index + 1 a pixel, 127 (white) for clear.
  std::vector<unsigned char> qif() const {
    std::vector<unsigned char> bytes(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
      bytes[i] = pixels[i] == clear ? 127 : static_cast<unsigned char>(pixels[i] + 1);
    return pixel_kit::qif(columns * 8, rows * 8, bytes);
  }
};

// A map made in a few lines. Tile sets are shared by file name while maps hold them, so tests give
// each differently painted set its own name.
struct test_map {
  std::unique_ptr<map> m = std::make_unique<map>();
  std::vector<sheet> sheets;
  int next_id = 1;

  test_map(int w, int h, bool two_layers = false) {
    m->_w = w;
    m->_h = h;
    m->_mask = two_layers ? 5 : 1;
    nvl::nvq::alloc_tiles(m->_layers[0], w, h);
    if (two_layers) nvl::nvq::alloc_tiles(m->_layers[1], w, h);
  }

  // Adds a tile set; its index in the map.
  int add(sheet s) {
    nvl::nvq::add_tileset(m.get(), s.file.c_str(), s.columns, s.rows);
    sheets.push_back(std::move(s));
    return static_cast<int>(sheets.size()) - 1;
  }
  // The map-wide id of tile (column, row) of tile set s: ids count from 1 across the sets.
  int gid(int s, int column, int row = 0) const {
    int first = 1;
    for (int i = 0; i < s; ++i) first += sheets[i].columns * sheets[i].rows;
    return first + row * sheets[s].columns + column;
  }
  void put(int layer, int tx, int ty, int id) { m->_layers[layer][tx][ty]._id = id; }
  void fill(int layer, int tx, int ty, int tw, int th, int id) {
    for (int y = ty; y < ty + th; ++y)
      for (int x = tx; x < tx + tw; ++x) put(layer, x, y, id);
  }
  void fill(int layer, int id) { fill(layer, 0, 0, m->_w, m->_h, id); }
  // A rectangle element: kind 1 zone, 2 collision, 4 water, 6 ice, 7 ledge, 9 event.
  element* rect(int kind, int id, const char* text, int x, int y, int w, int h) {
    element* e = nvl::nvq::add_element(m.get(), next_id++, kind, text, __nvn_rect<int>(x, y, w, h));
    if (e) e->_id = id;
    return e;
  }

  // Cuts every tile set from its painted image, as the map loader does, and numbers the ids.
  map* cut() {
    for (size_t i = 0; i < sheets.size(); ++i) {
      const auto bytes = sheets[i].qif();
      SDL_Surface* image = make_index_map_from_file_data(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
      tileset* ts = m->_tilesets[i];
      ts->_file_size = static_cast<int>(bytes.size());
      init_tileset_graphics(ts, image);
      SDL_FreeSurface(image);
    }
    nvl::nvq::init_gids(m.get());
    return m.get();
  }

  // Writes the tile-set images and the map file as content below the program folder: the map at
  // logical (such as "tilemap/test.nvq"), enciphered, with letter-shifted names. False when the
  // map cannot be stored.
  bool write(const std::string& logical) const {
    for (const sheet& s : sheets)
      pixel_kit::write_file(content_file(system_storage::get_maps_directory(), s.file.c_str(), ".qif"), s.qif());
    std::vector<char> bytes;
    if (nvl::nvq_file::serialize_nvq(m.get(), 0, bytes) != 0) return false;
    advanced_xor_encrypt_decrypt(bytes.data(), static_cast<int>(bytes.size()));
    pixel_kit::write_file(content_file(system_storage::get_content_directory(), logical.c_str(), ".nvq"),
                          std::vector<unsigned char>(bytes.begin(), bytes.end()));
    return true;
  }

  static std::string content_file(const char* dir, const char* path, const char* ext) {
    return built_content::content_file(dir, path, ext);
  }
};

// A program folder of the test's own (content below it in "base/"), removed at the end.
struct program_folder {
  std::string path;

  program_folder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path = std::string(GLIMMERKIN_BINARY_DIR "/world_kit/") + test->test_suite_name() + "." + test->name() + "/";
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    std::filesystem::create_directories(path + "base/", ec);
    system_storage::establish_program_filepath((path + "glimmerkin").c_str());
    system_storage::set_content_filepath("base/");
  }
  ~program_folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  program_folder(const program_folder&) = delete;
  program_folder& operator=(const program_folder&) = delete;
};

// The world and the camera as a test starts them: a fresh world, the camera at 0, 0 in mode 4 and
// the animation clocks at 0; the world pointer is cleared at the end. The world stands in a session,
// after the log-in's acceptance, so the server's messages to it apply; the session ends with it.
struct world_session {
  std::unique_ptr<_world_> owned = std::make_unique<_world_>();

  world_session() {
    world = owned.get();
    camera = _camera_();
    source_tile::src_tile_f = source_tile::_water_iterator = source_tile::src_tile_water_f = 0;
    cache._logged_in = true;
  }
  ~world_session() {
    world = nullptr;
    cache._logged_in = false;
  }
  world_session(const world_session&) = delete;
  world_session& operator=(const world_session&) = delete;
};

// A map the test owns, handed to a holder of shared maps that must not release it.
inline std::shared_ptr<map> borrowed(map* m) { return std::shared_ptr<map>(m, [](map*) {}); }

// The world's map for the length of a test is the test map itself: the world reads it, the test
// map keeps owning it.
struct lent_map {
  explicit lent_map(test_map& t) { world->_map = borrowed(t.m.get()); }
  ~lent_map() { world->_map.reset(); }
  lent_map(const lent_map&) = delete;
  lent_map& operator=(const lent_map&) = delete;
};

// The player's keys through the input layer, from a clean state to a clean state.
struct keyboard {
  keyboard() { reset(); }
  ~keyboard() { reset(); }
  keyboard(const keyboard&) = delete;
  keyboard& operator=(const keyboard&) = delete;

  static void reset() {
    nvl::input::clear();
    nvl::input::_keys_held.clear();
    nvl::input::clear_dpad();
  }
  static SDL_Event key_event(Uint32 type, SDL_Scancode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = key;
    return e;
  }
  // One frame of the loop as far as the world goes: this frame's presses and releases into the
  // input layer, the input to its owner, then the world step (world, entryway test, camera).
  static void frame(std::initializer_list<SDL_Scancode> down = {}, std::initializer_list<SDL_Scancode> up = {}) {
    nvl::input::clear();
    for (SDL_Scancode k : up) nvl::input::keyboard_up_event(key_event(SDL_KEYUP, k));
    for (SDL_Scancode k : down) nvl::input::keyboard_down_event(key_event(SDL_KEYDOWN, k));
    ::input();
    ::update_world(1);
  }
};

// Frame f runs the frame timer's pulses with the tick count f, then body(f), for f in [from, to).
inline void step_frames(int from, int to, const std::function<void(int)>& body) {
  hd_timer timer;
  hd_timer::_pulsed_ms = from - 1;  // one tick a frame from the first on
  for (int f = from; f < to; ++f) {
    hd_timer::_ms = f;
    timer.update_syncronizer(0);
    body(f);
  }
}

// Location-palette colours that tell every index apart: index i is (i * 2, 255 - i, 40 + i).
inline void use_test_palette() {
  for (int i = 0; i < 256; ++i) palettes[1].set_color(i, nvn_color(i * 2 % 256, 255 - i, (40 + i) % 256, 255));
}

// The colour a location-palette index shows on the picture.
inline pixel_kit::rgb slot_colour(int index) {
  const nvn_color c = palettes[1].get_color(index);
  return {c.r(), c.g(), c.b()};
}

// Whether the 8 x 8 cell at screen (sx, sy) shows tile (column, row) of s: its painted pixels in
// their colours, its clear pixels as `behind`. Pixels off the picture are not compared.
inline ::testing::AssertionResult cell_shows(int sx, int sy, const sheet& s, int column, int row,
                                             pixel_kit::rgb behind = pixel_kit::black) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const int px = sx + x, py = sy + y;
      if (px < 0 || py < 0 || px >= picture_width || py >= picture_height) continue;
      const int index = s.tile_pixel(column, row, x, y);
      const pixel_kit::rgb want = index == clear ? behind : slot_colour(index);
      const pixel_kit::rgb got = pixel_kit::picture_pixel(px, py);
      if (!(got == want))
        return ::testing::AssertionFailure() << "pixel (" << px << ", " << py << ") of the cell at (" << sx << ", "
                                             << sy << ") is " << got << ", tile " << column << ", " << row << " of "
                                             << s.file << " shows " << want;
    }
  return ::testing::AssertionSuccess();
}

// The tile set and its column and row of a map-wide id; false for 0, negative ids and ids past the
// last set.
inline bool locate(const test_map& t, int id, int& s, int& column, int& row) {
  if (id <= 0) return false;
  int first = 1;
  for (s = 0; s < static_cast<int>(t.sheets.size()); ++s) {
    const int count = t.sheets[s].columns * t.sheets[s].rows;
    if (id < first + count) {
      column = (id - first) % t.sheets[s].columns;
      row = (id - first) / t.sheets[s].columns;
      return true;
    }
    first += count;
  }
  return false;
}

// What pixel (x, y) of map cell (column, row) shows when the map is drawn over `behind`: layer 1
// over layer 0, clear pixels showing what is below; kind 0 draws every tile set, another kind
// only the sets of that kind.
inline pixel_kit::rgb map_pixel(const test_map& t, int column, int row, int x, int y, pixel_kit::rgb behind,
                                int kind = 0) {
  pixel_kit::rgb shown = behind;
  if (column < 0 || row < 0 || column >= t.m->_w || row >= t.m->_h) return shown;
  for (int layer = 0; layer < (t.m->has_second_layer() ? 2 : 1); ++layer) {
    int s = 0, c = 0, r = 0;
    if (!locate(t, t.m->_layers[layer][column][row]._id, s, c, r)) continue;
    int set_kind = 0, logic = 0;
    source_tile_rule(t.sheets[s].file.c_str(), set_kind, logic);
    if (kind != 0 && set_kind != kind) continue;
    const int index = t.sheets[s].tile_pixel(c, r, x, y);
    if (index != clear) shown = slot_colour(index);
  }
  return shown;
}

// Whether the picture shows map cell (column, row) as map_pixel says, for a view at (view_x,
// view_y); pixels off the picture are not compared.
inline ::testing::AssertionResult map_cell_shown(const test_map& t, int column, int row, int view_x, int view_y,
                                                 pixel_kit::rgb behind, int kind = 0) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const int px = column * 8 + x - view_x, py = row * 8 + y - view_y;
      if (px < 0 || py < 0 || px >= picture_width || py >= picture_height) continue;
      const pixel_kit::rgb want = map_pixel(t, column, row, x, y, behind, kind);
      const pixel_kit::rgb got = pixel_kit::picture_pixel(px, py);
      if (!(got == want))
        return ::testing::AssertionFailure() << "cell " << column << ", " << row << ": pixel (" << px << ", " << py
                                             << ") is " << got << ", want " << want;
    }
  return ::testing::AssertionSuccess();
}

// Whether the 8 x 8 cell at screen (sx, sy) is all one colour.
inline ::testing::AssertionResult cell_is(int sx, int sy, pixel_kit::rgb colour) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const int px = sx + x, py = sy + y;
      if (px < 0 || py < 0 || px >= picture_width || py >= picture_height) continue;
      if (!(pixel_kit::picture_pixel(px, py) == colour))
        return ::testing::AssertionFailure() << "pixel (" << px << ", " << py << ") is "
                                             << pixel_kit::picture_pixel(px, py) << ", not " << colour;
    }
  return ::testing::AssertionSuccess();
}

}  // namespace world_kit
