// The room on the picture: a 12 x 16 room under the camera at (-32, -16), drawn by the world with
// fixture pictures whose tiles show where they were cut from. Colours are those of preset 2, which
// entering loads: floor row k of palette 0 is ids 26 + 4k to 29 + 4k.
#include <gtest/gtest.h>

#include <functional>

#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "game/housing_hooks.h"
#include "norvane/hd_timer.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/game/house/editor_scene.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using editor_kit::floor_row;
using editor_kit::room_colour;
using editor_kit::write_picture;
using pixel_kit::rgb;

constexpr int person = 203;
constexpr unsigned short red[4] = {drawing::red_id, drawing::red_id, drawing::red_id, drawing::red_id};
constexpr int view_x = 32, view_y = 16;  // the camera at (-32, -16)

// The tileset's parts show their place: slot 1 + quadrant in the upper half, and the same with the
// left column clear in the lower half.
int tileset_slot(int x, int y) {
  if (y >= 16 && x % 8 == 0) return -1;
  return 1 + ((x / 8 + y / 8) % 3);
}

class RoomDrawing : public drawing::scene {
 protected:
  entity_kit::entity_world fixture{20, 20};
  rgb background;

  void SetUp() override {
    drawing::scene::SetUp();
    video::nuke_textures();
    housing_content::init_housing_items();
    connect_housing_hooks();
    world_kit::use_test_palette();
    pixel_kit::write_image("pixels.bmp", 1, 1, {1});
    write_picture("meta/tileset/tileset_1.bmp", 16, 32, tileset_slot);
    // The exit's mark: slot 3 with a clear pixel in each corner.
    write_picture("meta/other/exit.bmp", 32, 16, [](int x, int y) { return (x == 0 || x == 31) && (y == 0 || y == 15) ? -1 : 3; });
    // Furniture: each 8 x 8 tile in slot 1 + (column + row) % 3 of its place in the picture.
    for (const char* path : {"meta/chair/chair_1.bmp", "meta/bed_l/bed_l_1.bmp", "meta/carpet/carpet_1.bmp",
                             "meta/computer/computer_1.bmp"})
      write_picture(path, 32, 32, [](int x, int y) { return 1 + (x / 8 + y / 8) % 3; });
    // The stool's tiles are clear on their left half; the bed's left column is slot 3 on slot 1.
    write_picture("meta/stool/stool_1.bmp", 16, 16, [](int x, int) { return x % 8 < 4 ? -1 : 2; });
    write_picture("meta/bed_l/bed_l_1.bmp", 16, 32, [](int x, int) { return x == 0 ? 3 : 1; });
    // The hatch: a diagonal in white.
    write_picture("match/mask/diagonal_lines.bmp", 8, 8, [](int x, int y) { return x == y ? 3 : -1; });
    entity_kit::write_miniature(person);

    housing_data = _housing_data_();
    housing_data._w = 12;
    housing_data._h = 16;
    housing_data._tileset = 1;
    for (int c = 0; c < 12; ++c)
      for (int r = 0; r < 16; ++r) housing_data._tile_color_palette[c][r] = floor_row(c, r);
  }
  void TearDown() override {
    housing_hooks = default_house_hooks;
    housing_items.clear();
    housing_data = _housing_data_();
    meta = _meta_();
    fixture.own._entity.reset();
    drawing::scene::TearDown();
  }

  void enter(std::vector<housing_item> items) {
    housing_items = std::move(items);
    start_housing();
    background = world_kit::slot_colour(0);
  }
  void draw() {
    video::clear();
    world->draw(world->_map.get(), &world->_entities);
  }
  // Whether floor tile (c, r) shows at its place as the tileset's part for it says, in its row's
  // colours.
  ::testing::AssertionResult floor_shown(int c, int r) {
    const int sx = r == 1 ? 0 : 8, sy = r == 0 ? 0 : r == 1 ? 8 : r % 2 == 0 ? 16 : 24;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const int slot = tileset_slot(sx + x, sy + y);
        const rgb want = slot < 0 ? background : room_colour(floor_row(c, r), slot);
        const rgb got = at(view_x + 8 * c + x, view_y + 8 * r + y);
        if (!(got == want))
          return ::testing::AssertionFailure() << "floor tile " << c << ", " << r << " pixel " << x << ", " << y
                                               << " is " << got << ", not " << want;
      }
    return ::testing::AssertionSuccess();
  }
  // Whether the 8 x 8 tile of an item at room (rx, ry) shows slot(x, y) in the colours of the floor
  // beneath, and the floor where the slot is clear.
  ::testing::AssertionResult item_tile_shown(int rx, int ry, const std::function<int(int, int)>& slot) {
    const int c = rx / 8, r = ry / 8;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const int s = slot(x, y);
        const rgb got = at(view_x + rx + x, view_y + ry + y);
        if (s < 0) continue;
        const rgb want = room_colour(floor_row(c, r), s);
        if (!(got == want))
          return ::testing::AssertionFailure() << "item tile at " << rx << ", " << ry << " pixel " << x << ", " << y
                                               << " is " << got << ", not " << want;
      }
    return ::testing::AssertionSuccess();
  }
};

bool on_exit(int c, int r) { return c >= 6 && c < 10 && r >= 14; }

TEST_F(RoomDrawing, TheFloorShowsEachTileInItsRowsColoursWithTheWallRowsFromTheUpperHalf) {
  enter({});
  draw();
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 12; ++c) {
      if (on_exit(c, r)) continue;
      ASSERT_TRUE(floor_shown(c, r));
    }
  // Left of the floor, right of it and above it, the background; the floor reaches the picture's foot.
  EXPECT_TRUE(world_kit::cell_is(view_x - 8, view_y + 40, background));
  EXPECT_TRUE(world_kit::cell_is(view_x + 96, view_y + 40, background));
  EXPECT_TRUE(world_kit::cell_is(view_x, view_y - 8, background));
}

// The exit (48, 112, 32 x 16) shows its mark over the floor, in the colours of the floor beneath its
// first tile, and the floor through the mark's clear pixels.
TEST_F(RoomDrawing, TheExitIsMarkedOverTheFloor) {
  enter({});
  draw();
  const rgb mark = room_colour(floor_row(6, 14), 3);
  int marked = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) marked += at(view_x + 48 + x, view_y + 112 + y) == mark;
  EXPECT_EQ(marked, 32 * 16 - 4);
  EXPECT_FALSE(at(view_x + 48 + 31, view_y + 112 + 15) == mark) << "the mark's clear corner";
  EXPECT_TRUE(floor_shown(5, 14));
  EXPECT_TRUE(floor_shown(10, 15));
}

TEST_F(RoomDrawing, FurnitureTakesTheColoursOfTheFloorBeneathEachTile) {
  enter({housing_item(1, 7, 2, 48, 64, 16, 16)});
  draw();
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i)
      EXPECT_TRUE(item_tile_shown(48 + 8 * i, 64 + 8 * j, [&](int, int) { return 1 + (i + j) % 3; })) << i << ", " << j;
  EXPECT_TRUE(floor_shown(5, 8));
  EXPECT_TRUE(floor_shown(8, 9));
}

TEST_F(RoomDrawing, ALaterItemCoversAnEarlierOneAndTheFloorShowsThroughItsClearPixels) {
  // The earlier item all in slot 3, which no floor tile of the lower half shows.
  write_picture("meta/computer/computer_1.bmp", 16, 16, [](int, int) { return 3; });
  enter({housing_item(1, 9, 2, 48, 64, 16, 16), housing_item(2, 25, 2, 48, 64, 16, 16)});
  draw();
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const int c = 6 + i, r = 8 + j;
      EXPECT_TRUE(item_tile_shown(8 * c, 8 * r, [](int x, int) { return x < 4 ? -1 : 2; })) << c << ", " << r;
      // The left halves show the floor tile, not the computer under the stool (the floor's own clear
      // column shows what was drawn before it).
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) {
          const int slot = tileset_slot(8 + x, (r % 2 == 0 ? 16 : 24) + y);
          if (slot < 0) continue;
          ASSERT_EQ(at(view_x + 8 * c + x, view_y + 8 * r + y), room_colour(floor_row(c, r), slot))
              << c << ", " << r << " pixel " << x << ", " << y;
        }
    }
}

TEST_F(RoomDrawing, ThePlayerStandsOverTheRoomAndStoredOrUnknownItemsAreAbsent) {
  fixture.own._entity = fixture.place(1, person, 64, 48);
  fixture.own._entity->set_color(red);
  enter({housing_item(1, 7, 2, 0, 0, 16, 16), housing_item(2, 40, 2, 80, 8, 16, 16)});
  player->set_pos(32, 96);
  draw();
  int red_inside = 0, red_outside = 0;
  for (int y = 0; y < 144; ++y)
    for (int x = 0; x < 160; ++x) {
      if (!(at(x, y) == drawing::colour_of(drawing::red_id))) continue;
      const bool on_cell = x >= view_x + 32 && x < view_x + 48 && y >= view_y + 96 - 4 && y < view_y + 112;
      (on_cell ? red_inside : red_outside) += 1;
    }
  EXPECT_GT(red_inside, 0);
  EXPECT_EQ(red_outside, 0);
  // The stored chair at (0, 0) and the template-40 item at (80, 8) leave the floor as it is.
  for (int c : {0, 1, 10, 11})
    for (int r : {0, 1, 2}) EXPECT_TRUE(floor_shown(c, r)) << c << ", " << r;
}

// Entering puts the player at the room's corner (0, 0); his figure stands 4 pixels above his cell,
// and the camera leaves room for it, so his head is in the picture.
TEST_F(RoomDrawing, ThePlayerEntersAtTheCornerWithHisHeadInThePicture) {
  fixture.own._entity = fixture.place(1, person, 64, 48);
  fixture.own._entity->set_color(red);
  enter({});
  draw();
  int head = 0;
  for (int y = view_y - 4; y < view_y; ++y)
    for (int x = view_x; x < view_x + 16; ++x) head += at(x, y) == drawing::colour_of(drawing::red_id);
  EXPECT_GT(head, 0);
}

TEST_F(RoomDrawing, AMirroredBedAndACarpetNineSlice) {
  housing_item bed(1, 3, 2, 16, 80, 16, 32);
  bed._variation = 1;
  bed.update_variations();
  enter({bed, housing_item(2, 6, 2, 48, 96, 32, 24)});
  draw();
  // The bed's marked left column is now its right column.
  for (int y = 80; y < 112; ++y) {
    const int r = y / 8;
    ASSERT_EQ(at(view_x + 31, view_y + y), room_colour(floor_row(3, r), 3)) << y;
    ASSERT_EQ(at(view_x + 16, view_y + y), room_colour(floor_row(2, r), 1)) << y;
  }
  // The carpet's 4 x 3 tiles come from the nine-slice's first, middle and last columns and rows.
  const int part[4] = {0, 1, 1, 2};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(item_tile_shown(48 + 8 * i, 96 + 8 * j, [&](int, int) { return 1 + (part[i] + j) % 3; }))
          << i << ", " << j;
}

TEST_F(RoomDrawing, OverlappingTilesAreHatchedAfterTheOverlayStepAndTheHatchDrifts) {
  enter({housing_item(1, 7, 2, 48, 64, 16, 16)});
  housing_item held(2, 25, 2, 48, 64, 16, 16);
  auto draw_held = [&] {
    draw();
    const std::vector<housing_item*> others = meta.get_meta_struct_collision(held);
    held.freedraw_collision(view_x, view_y, 48, 64, 6, 8, others, &meta._surface);
    video::draw_overlay_surface(*video::_color_surface, *video::_post_fx_mask_surface, *video::_post_fx_color_surface);
  };
  const rgb white = drawing::colour_of(NVN_COLOR_WHITE);
  auto hatched_at = [&](int drift) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool line = x % 8 == (y - drift + 8) % 8;
        // Only the held tiles' drawn pixels (their right halves) are masked.
        if (x % 8 >= 4 && line && !(at(view_x + 48 + x, view_y + 64 + y) == white)) return false;
        if (x % 8 < 4 && at(view_x + 48 + x, view_y + 64 + y) == white) return false;
      }
    return true;
  };
  draw_held();
  EXPECT_TRUE(hatched_at(0));
  for (int f = 0; f < 2; ++f) {
    syncronizer::_02 = f % 2 == 0 ? 0 : 1;
    held.update(1);
  }
  syncronizer::_02 = 0;
  draw_held();
  EXPECT_TRUE(hatched_at(1));

  // Alone the held item is not hatched, not even in the wall rows.
  meta._items.clear();
  held._bounds = {48, 0, 16, 16};
  draw();
  held.freedraw_collision(view_x, view_y, 48, 0, 6, 0, {}, &meta._surface);
  video::draw_overlay_surface(*video::_color_surface, *video::_post_fx_mask_surface, *video::_post_fx_color_surface);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_FALSE(at(view_x + 48 + x, view_y + y) == white) << x << ", " << y;
}

}  // namespace GLIMMERKIN_TEST_FILE
