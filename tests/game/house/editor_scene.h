#pragma once
// The room editor on the test server's room: 12 x 16 tiles under the camera at (-32, -16), tile (c, r)
// in floor row (c + 2r) % 3, with a grid cursor, a computer at (0, 16), a chair at (48, 64) and a
// bed, all equipped; the stored ones rest at (0, 0). Keys go through SDL's queue, one frame each, as
// the loop takes them: a key pressed in a frame is released before the next one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "program/frame_loop.h"
#include "game/house/housing.h"
#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "game/housing_hooks.h"
#include "game/net/exchange.h"
#include "game/world/camera.h"
#include "norvane/hd_timer.h"
#include "platform/input.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/kit/entity_kit.h"

namespace editor_kit {

using pixel_kit::rgb;

constexpr int grid_item = 1, computer = 9, chair = 7, bed = 2, carpet = 6, wide_shelf = 22;

// The editor's keys.
inline constexpr SDL_Scancode X = SDL_SCANCODE_X, Z = SDL_SCANCODE_Z, BS = SDL_SCANCODE_BACKSPACE, D = SDL_SCANCODE_D;
inline constexpr SDL_Scancode L = SDL_SCANCODE_LEFT, R = SDL_SCANCODE_RIGHT, U = SDL_SCANCODE_UP, DN = SDL_SCANCODE_DOWN;

inline int floor_row(int c, int r) { return (c + 2 * r) % 3; }
inline rgb room_colour(int row, int slot) { return world_kit::slot_colour(26 + 4 * row + slot); }

// A picture whose pixel(x, y) is a colour slot, or -1 for clear.
inline void write_picture(const char* path, int w, int h, const std::function<int(int, int)>& slot) {
  std::vector<unsigned char> px(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[y * w + x] = static_cast<unsigned char>(slot(x, y) + 1);
  pixel_kit::write_image(path, w, h, px);
}

// The server's four pieces, the stored ones at (0, 0).
inline std::vector<housing_item> server_items() {
  return {housing_item(1, grid_item, 2, 0, 0, 16, 16), housing_item(2, computer, 2, 0, 16, 16, 16),
          housing_item(3, chair, 2, 48, 64, 16, 16), housing_item(4, bed, 2, 0, 0, 16, 32)};
}

// The key rows' room: a stored chair, carpet and wide shelf besides.
inline std::vector<housing_item> key_row_items() {
  std::vector<housing_item> items = server_items();
  items.emplace_back(5, chair, 2, 0, 0, 16, 16);
  items.emplace_back(6, carpet, 2, 0, 0, 16, 16);
  items.emplace_back(7, wide_shelf, 2, 0, 0, 16, 32);
  return items;
}

inline std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

class editor_scene : public drawing::scene {
 protected:
  entity_kit::entity_world fixture{20, 20};
  std::unique_ptr<_housing_> editor;
  std::vector<SDL_Scancode> down;

  void SetUp() override {
    drawing::scene::SetUp();
    video::nuke_textures();
    housing_content::init_housing_items();
    connect_housing_hooks();
    world_kit::use_test_palette();
    // The bars' picture in slot 1: the top bar in id 13, the bottom one in id 0.
    pixel_kit::write_image("pixels.bmp", 1, 1, {2});
    write_picture("meta/tileset/tileset_1.bmp", 16, 32, [](int, int) { return 1; });
    // Furniture tiles all in slot 2, the chair's second image in slot 3.
    for (const char* path : {"meta/other/grid_1.bmp", "meta/chair/chair_1.bmp", "meta/bed_u/bed_u_1.bmp",
                             "meta/carpet/carpet_1.bmp", "meta/computer/computer_1.bmp",
                             "meta/shelf_wide/shelf_wide_1.bmp"})
      write_picture(path, 32, 32, [](int, int) { return 2; });
    write_picture("meta/chair/chair_1x.bmp", 16, 16, [](int, int) { return 3; });
    write_picture("match/mask/diagonal_lines.bmp", 8, 8, [](int x, int y) { return x == y ? 3 : -1; });
    write_picture("dialog/meta_cursor.bmp", 16, 16, [](int x, int y) { return x < 2 && y < 2 ? 3 : -1; });
    write_picture("dialog/meta_hotkeys.bmp", 136, 8, [](int x, int) { return x % 2 == 0 ? 1 : -1; });
    write_picture("dialog/meta/meta_selector.bmp", 8, 8, [](int, int) { return 3; });
    entity_kit::write_miniature(190);
    housing_data = _housing_data_();
    housing_data._w = 12;
    housing_data._h = 16;
    housing_data._tileset = 1;
    for (int c = 0; c < 12; ++c)
      for (int r = 0; r < 16; ++r) housing_data._tile_color_palette[c][r] = floor_row(c, r);
    editor = std::make_unique<_housing_>();
    housing = editor.get();
    outgoing_packet().clear();
    syncronizer::_02 = syncronizer::_08 = 0;
  }
  void TearDown() override {
    release_all();
    housing = nullptr;
    editor.reset();
    housing_hooks = default_house_hooks;
    housing_items.clear();
    housing_data = _housing_data_();
    meta = _meta_();
    outgoing_packet().clear();
    fixture.own._entity.reset();
    drawing::scene::TearDown();
  }

  // Enters the room with the items and starts the editor, the cursor at the floor's middle.
  void start(std::vector<housing_item> items) {
    housing_items = std::move(items);
    start_housing();
    editor->start();
    editor->update(1);
    outgoing_packet().clear();
  }
  // Keys still down from the last frame come up.
  void release_all() {
    for (SDL_Scancode k : down) {
      SDL_Event e{};
      e.type = SDL_KEYUP;
      e.key.keysym.scancode = k;
      SDL_PushEvent(&e);
    }
    down.clear();
    SDL_Event event;
    poll_api(event);
  }
  // One frame: the keys go down together, the editor reads and steps; they come up before the next.
  void frame(std::initializer_list<SDL_Scancode> keys = {}) {
    release_all();
    for (SDL_Scancode k : keys) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.scancode = k;
      SDL_PushEvent(&e);
      down.push_back(k);
    }
    SDL_Event event;
    poll_api(event);
    editor->input();
    editor->update(1);
  }
  static std::string sent() { return std::string(outgoing_packet()._str, outgoing_packet()._len); }
  static housing_item* item(int temp_id) {
    for (housing_item& i : meta._items)
      if (i._temp_id == temp_id) return &i;
    return nullptr;
  }
  int cursor_x() const { return editor->_cursor_rect[0]; }
  int cursor_y() const { return editor->_cursor_rect[1]; }
  // Where room pixel (x, y) shows on the picture.
  static int screen_x(int x) { return x - camera.get_x(); }
  static int screen_y(int y) { return y - camera.get_y(); }
};

}  // namespace editor_kit
