// The room editor on the picture, over the world's room: furniture pictures are all slot 2, so the
// colours say how each piece was drawn; the floor is slot 1 in its row's colours.
#include "tests/game/house/editor_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using editor_kit::BS;
using editor_kit::R;
using editor_kit::room_colour;
using editor_kit::X;
using pixel_kit::rgb;

// Furniture draws with the room's chart; the editor's pointer, bars, icons and selector with chart 0.
rgb id_colour(int id) { return world_kit::slot_colour(id); }
rgb chart0(int id) { return drawing::colour_of(id); }

class EditorDrawing : public editor_kit::editor_scene {
 protected:
  void draw() {
    video::clear();
    world->draw(world->_map.get(), &world->_entities);
    editor->draw(0, 0);
    video::draw_overlay_surface(*video::_color_surface, *video::_post_fx_mask_surface, *video::_post_fx_color_surface);
  }
  // Whether every pixel of the 8 x 8 block at screen (x, y) is c.
  ::testing::AssertionResult block_is(int x, int y, rgb c, int w = 8, int h = 8) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if (!(at(x + i, y + j) == c))
          return ::testing::AssertionFailure() << "pixel " << x + i << ", " << y + j << " is " << at(x + i, y + j)
                                               << ", not " << c;
    return ::testing::AssertionSuccess();
  }
};

TEST_F(EditorDrawing, ThePointerSitsAtTheCursorsBottomRightWhereTheRoomShows) {
  start(editor_kit::server_items());
  draw();
  // The pointer's corner mark is slot 3 in id 19; the cursor is 8 x 8 at (48, 64).
  const int x = screen_x(56), y = screen_y(72);
  EXPECT_TRUE(block_is(x, y, chart0(19), 2, 2));
  EXPECT_FALSE(at(x + 2, y + 2) == chart0(19));
  // The bare cursor over the chair: the grid item's top-left 8 x 8 in meta_void.
  EXPECT_TRUE(block_is(screen_x(48), screen_y(64), id_colour(34)));
  // A shake moves what follows the cursor, not the bars.
  draw();
  video::clear();
  world->draw(world->_map.get(), &world->_entities);
  editor->draw(4, 2);
  EXPECT_TRUE(block_is(x - 4, y - 2, chart0(19), 2, 2));
  EXPECT_TRUE(block_is(0, 0, chart0(13), 8, 8));
}

TEST_F(EditorDrawing, TheBareCursorOverTheFloorShowsTheFirstIconInTheFloorsColours) {
  start(editor_kit::server_items());
  frame({SDL_SCANCODE_UP});
  draw();
  const int c = 6, r = 7;
  EXPECT_TRUE(block_is(screen_x(48), screen_y(56), room_colour(editor_kit::floor_row(c, r), 2)));
}

TEST_F(EditorDrawing, AChosenLowItemLeavesItsWallRowTilesOut) {
  start(editor_kit::key_row_items());
  frame({BS, R});
  frame({BS, R});  // the stored chair, 16 x 16
  for (int i = 0; i < 7; ++i) frame({SDL_SCANCODE_UP});
  ASSERT_EQ(cursor_y(), 8);
  draw();
  // Row 1 shows the floor, row 2 the chair in the colours of the floor beneath each tile.
  for (int c : {6, 7}) {
    EXPECT_TRUE(block_is(screen_x(8 * c), screen_y(8), room_colour(editor_kit::floor_row(c, 1), 1))) << c;
    EXPECT_TRUE(block_is(screen_x(8 * c), screen_y(16), room_colour(editor_kit::floor_row(c, 2), 2))) << c;
  }
}

TEST_F(EditorDrawing, ACollidingItemIsHatchedAndItsOldPlaceShowsInTheEditorsColours) {
  start(editor_kit::key_row_items());
  frame({BS, R});
  frame({BS, R});  // the stored chair over the placed one
  draw();
  const rgb white = drawing::colour_of(NVN_COLOR_WHITE);
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) {
      const rgb want = (i % 8) == (j % 8) ? white : id_colour(12);
      ASSERT_EQ(at(screen_x(48) + i, screen_y(64) + j), want) << i << ", " << j;
    }

  // Holding the placed chair: the world shows it at its place in meta_interface.
  start(editor_kit::key_row_items());
  frame({X});
  frame({R});
  frame({R});
  draw();
  EXPECT_TRUE(block_is(screen_x(48), screen_y(64), id_colour(18), 16, 16));
  EXPECT_TRUE(block_is(screen_x(64), screen_y(64), room_colour(editor_kit::floor_row(8, 8), 2)));
}

TEST_F(EditorDrawing, TheBarsStayAtTheTopAndBottomWithTheIconsInTheEditorsColours) {
  start(editor_kit::key_row_items());
  draw();
  EXPECT_TRUE(block_is(0, 0, chart0(13)));
  EXPECT_TRUE(at(8, 0) == chart0(13) && at(9, 0) == chart0(13));
  EXPECT_TRUE(at(72, 0) == chart0(10) && at(73, 0) == chart0(13));
  // Five icons from x 32, each 16 x 16 in id 18 (slot 2 of meta_interface); id 0 beside them.
  ASSERT_EQ(editor->_hand_x, 32);
  EXPECT_TRUE(block_is(0, 128, chart0(0), 32, 16));
  // The selector's corners sit on the first two icons' left halves.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(block_is(40 + 16 * i, 128, chart0(18), 8, 16)) << i;
  EXPECT_TRUE(block_is(112, 128, chart0(0), 48, 16));
}

TEST_F(EditorDrawing, TheSelectorBreathesEveryEighthFrame) {
  start(editor_kit::key_row_items());
  frame({BS, R});
  const int x = editor->_hand_x + 16;
  auto corner_at = [&](int offset) {
    draw();
    return at(x + offset, 128 + offset) == chart0(19) && !(at(x + offset - 1, 128 + offset) == chart0(19));
  };
  // Built at the outer place; the next eighth frame moves it in, the one after out again.
  EXPECT_TRUE(corner_at(0));
  frame();
  EXPECT_TRUE(corner_at(0));
  syncronizer::_08 = 1;
  frame();
  syncronizer::_08 = 0;
  EXPECT_TRUE(corner_at(1));
  for (int i = 0; i < 7; ++i) frame();
  EXPECT_TRUE(corner_at(1));
  syncronizer::_08 = 1;
  frame();
  syncronizer::_08 = 0;
  EXPECT_TRUE(corner_at(0));
}

}  // namespace GLIMMERKIN_TEST_FILE
