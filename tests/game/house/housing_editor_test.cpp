// The room editor's keys on the test server's room with a stored chair, carpet and wide shelf: what
// each sends, where the items go, and what the keys leave alone.
#include "tests/game/house/editor_scene.h"

#include "game/events/core_controller.h"
#include "game/messages/receive_table.h"
#include "gui/match_start.h"
#include "program/session.h"
#include "tests/game/messages/message_kit.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using editor_kit::BS;
using editor_kit::bytes;
using editor_kit::D;
using editor_kit::DN;
using editor_kit::key_row_items;
using editor_kit::L;
using editor_kit::R;
using editor_kit::U;
using editor_kit::X;
using editor_kit::Z;

class Editor : public editor_kit::editor_scene {
 protected:
  // The shelf placed and grown three steps, one short of its end.
  void grow_shelf_short_of_its_end() {
    start(key_row_items());
    frame({BS, L});
    frame({X});
    for (int i = 0; i < 3; ++i) frame({R});
    ASSERT_TRUE(editor->_constructing);
    ASSERT_EQ(item(7)->tile_count(), 16);
  }
  // The carpet placed at the floor's left edge, (0, 64), and grown to 40 x 16 on screen; the queue
  // emptied of its placing.
  void stretch_carpet() {
    start(key_row_items());
    frame({BS, L});
    frame({BS, L});
    for (int i = 0; i < 6; ++i) frame({L});
    frame({X});
    for (int i = 0; i < 3; ++i) frame({R});
    frame();
    ASSERT_TRUE(editor->_constructing);
    ASSERT_EQ(item(6)->_bounds, (__nvn_rect<int>{0, 64, 40, 16}));
    outgoing_packet().clear();
  }
};

TEST_F(Editor, StartsAtTheFloorsMiddleWithTheStoredEquippedItemsInTheBar) {
  start(key_row_items());
  EXPECT_EQ(cursor_x(), 48);
  EXPECT_EQ(cursor_y(), 64);
  EXPECT_EQ(editor->_item_icons, (std::vector<int>{1, 4, 5, 6, 7}));
  EXPECT_EQ(editor->_interface_cursor_index, 0);
  EXPECT_TRUE(editor->running());
}

TEST_F(Editor, PickingUpAndDroppingMovesTheItemToTheEndOfTheList) {
  start(key_row_items());
  frame({X});
  ASSERT_NE(editor->held_item(), nullptr);
  EXPECT_EQ(editor->held_item()->_temp_id, 3);
  EXPECT_EQ(editor->held_item()->_selected, 1);
  frame({R});
  frame({R});
  EXPECT_EQ(sent(), "");
  frame({X});
  EXPECT_EQ(sent(), bytes({3, 13, 4, 0, 6, 3, 0x40, 0x40, 0x10, 0x10, 0}));
  EXPECT_EQ(editor->held_item(), nullptr);
  EXPECT_EQ(meta._items.back()._temp_id, 3);
  EXPECT_EQ(meta._items.back()._bounds, (__nvn_rect<int>{64, 64, 16, 16}));
  EXPECT_EQ(meta._items.back()._selected, 0);
}

TEST_F(Editor, PlacingAChosenIconSendsItAndTakesItOutOfTheBarUnlessAtTheCorner) {
  start(key_row_items());
  frame({BS, R});
  EXPECT_EQ(editor->_interface_cursor_index, 1);
  EXPECT_EQ(editor->_cursor_rect[3], 32);  // the bed's size
  frame({X});
  EXPECT_EQ(sent(), bytes({3, 13, 4, 0, 6, 4, 0x30, 0x40, 0x10, 0x20, 0}));
  EXPECT_EQ(item(4)->_bounds, (__nvn_rect<int>{48, 64, 16, 32}));
  EXPECT_EQ(editor->_item_icons, (std::vector<int>{1, 5, 6, 7}));

  // The bed at the room's corner is sent at (1, 1) and still counts as stored.
  start(key_row_items());
  frame({BS, R});
  for (int i = 0; i < 8; ++i) frame({U});
  for (int i = 0; i < 6; ++i) frame({L});
  ASSERT_EQ(cursor_x(), 0);
  ASSERT_EQ(cursor_y(), 0);
  frame({X});
  EXPECT_EQ(sent(), bytes({3, 13, 4, 0, 6, 4, 1, 1, 0x10, 0x20, 0}));
  EXPECT_EQ(editor->_item_icons, (std::vector<int>{1, 4, 5, 6, 7}));
}

// The bed chosen on the bottom-right cell of the 96 x 128 floor: the cursor takes the bed's size
// within the floor and the bed is placed on it. Before, the cursor grew after it was held within the
// floor, and the bed went down at (88, 120), partly off it.
TEST_F(Editor, ALargerIconChosenAtTheFloorsEdgeIsPlacedOnTheFloor) {
  start(key_row_items());
  for (int i = 0; i < 8; ++i) frame({R});
  for (int i = 0; i < 10; ++i) frame({DN});
  ASSERT_EQ(cursor_x(), 88);
  ASSERT_EQ(cursor_y(), 120);
  frame({BS, R});
  ASSERT_EQ(editor->chosen_item()->_temp_id, 4);
  EXPECT_EQ(cursor_x(), 80);
  EXPECT_EQ(cursor_y(), 96);
  frame({X});
  EXPECT_EQ(item(4)->_bounds, (__nvn_rect<int>{80, 96, 16, 32}));
  EXPECT_EQ(sent(), bytes({3, 13, 4, 0, 6, 4, 0x50, 0x60, 0x10, 0x20, 0}));
}

TEST_F(Editor, TheVariationTravelsWithTheNextPlacementAndChangesThePicture) {
  start(key_row_items());
  frame({BS, R});
  frame({BS, R});
  ASSERT_EQ(editor->chosen_item()->_temp_id, 5);
  frame({BS, X});
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(item(5)->get_texture_path(), "meta/chair/chair_1x.bmp");
  frame({X});
  EXPECT_EQ(sent(), bytes({3, 13, 4, 0, 7, 5, 0x30, 0x40, 0x10, 0x10, 1, 0}));
}

TEST_F(Editor, BackspaceWithUpOrDownRecoloursTheTileUnderTheCursor) {
  // Tile (6, 8) is in row 1: up gives 2, sent as column + 1, row + 1 and the new row.
  start(key_row_items());
  frame({BS, U});
  EXPECT_EQ(sent(), bytes({3, 13, 3, 0, 4, 7, 9, 2, 0}));
  EXPECT_EQ(meta._surface._tiles[6][8]._palette_index, 2);
  EXPECT_EQ(housing_data._tile_color_palette[6][8], 1);  // the level data stays as sent

  // Down twice from row 1: 0, whose zero ends the text, then 2.
  start(key_row_items());
  frame({BS, DN});
  frame({BS, DN});
  EXPECT_EQ(sent(), bytes({3, 13, 3, 0, 3, 7, 9, 0}) + bytes({3, 13, 3, 0, 4, 7, 9, 2, 0}));
}

TEST_F(Editor, ACarpetDraggedRightGrowsUntilTwentyTilesAndEndsByItself) {
  start(key_row_items());
  frame({BS, L});
  frame({BS, L});
  ASSERT_EQ(editor->chosen_item()->_temp_id, 6);
  for (int i = 0; i < 6; ++i) frame({L});
  ASSERT_EQ(cursor_x(), 0);
  frame({X});
  EXPECT_EQ(sent(), bytes({3, 13, 4, 0, 6, 6, 1, 0x40, 0x10, 0x10, 0}));
  EXPECT_TRUE(editor->_constructing);
  outgoing_packet().clear();
  for (int i = 0; i < 3; ++i) frame({R});
  frame();
  EXPECT_EQ(item(6)->tile_count(), 10);
  EXPECT_EQ(item(6)->_bounds, (__nvn_rect<int>{0, 64, 40, 16}));
  for (int i = 0; i < 6; ++i) frame({R});
  EXPECT_EQ(item(6)->tile_count(), 20);
  EXPECT_EQ(item(6)->_bounds, (__nvn_rect<int>{0, 64, 80, 16}));
  EXPECT_TRUE(editor->_constructing);
  EXPECT_EQ(sent(), "");
  const int x = cursor_x(), y = cursor_y();
  frame();
  EXPECT_FALSE(editor->_constructing);
  EXPECT_EQ(cursor_x(), x + 8);
  EXPECT_EQ(cursor_y(), y + 8);
  EXPECT_EQ(sent(), bytes({3, 13, 4, 0, 6, 6, 1, 0x40, 0x50, 0x10, 0}));
  EXPECT_EQ(editor->_interface_cursor_index, 0);
  frame();
  frame({X});
  EXPECT_EQ(item(6)->tile_count(), 20);
}

TEST_F(Editor, AWideShelfStopsAtSixteenTilesAndXEndsAConstruction) {
  start(key_row_items());
  frame({BS, L});
  frame({X});
  ASSERT_TRUE(editor->_constructing);
  for (int i = 0; i < 6; ++i) frame({R});
  EXPECT_EQ(item(7)->tile_count(), 16);
  EXPECT_EQ(item(7)->_bounds, (__nvn_rect<int>{48, 64, 32, 32}));
  EXPECT_FALSE(editor->_constructing);

  // A construction that ends by itself in the frame of an X is sent once, not again for the icon
  // chosen after it.
  grow_shelf_short_of_its_end();
  if (HasFatalFailure()) return;
  outgoing_packet().clear();
  frame({X});
  EXPECT_FALSE(editor->_constructing);
  EXPECT_EQ(sent(), bytes({3, 13, 4, 0, 6, 7, 0x30, 0x40, 0x20, 0x20, 0}));

  // X in the frame after placing ends the construction once, for the shelf.
  start(key_row_items());
  frame({BS, L});
  frame({X});
  outgoing_packet().clear();
  frame({X});
  EXPECT_FALSE(editor->_constructing);
  EXPECT_EQ(sent(), bytes({3, 13, 4, 0, 6, 7, 0x30, 0x40, 0x10, 0x20, 0}));
}

TEST_F(Editor, TheKeyOfTheFrameAConstructionEndsByItselfOnlyEndsIt) {
  for (SDL_Scancode key : {X, Z, BS}) {
    SCOPED_TRACE(SDL_GetScancodeName(key));
    grow_shelf_short_of_its_end();
    if (HasFatalFailure()) return;
    // The chair waits where the construction's end moves the cursor.
    item(3)->_bounds._x = cursor_x() + 8;
    item(3)->_bounds._y = cursor_y() + 8;
    outgoing_packet().clear();
    frame({key});
    EXPECT_FALSE(editor->_constructing);
    EXPECT_EQ(sent(), bytes({3, 13, 4, 0, 6, 7, 0x30, 0x40, 0x20, 0x20, 0}));
    EXPECT_TRUE(editor->running()) << "Z does not stop the editor";
    EXPECT_EQ(editor->held_item(), nullptr) << "X picks up nothing under the moved cursor";
    EXPECT_EQ(editor->_interface_cursor_index, 0);
  }
}

TEST_F(Editor, ZAndEscapeStopTheEditorAsTheyShould) {
  // Z with nothing held stops and deselects in the same frame.
  start(key_row_items());
  frame({BS, R});
  frame({Z});
  EXPECT_FALSE(editor->running());
  EXPECT_EQ(editor->_interface_cursor_index, 0);

  // Z while holding puts the item back in the bar, unsent, and the editor runs on.
  start(key_row_items());
  frame({X});
  item(3)->_variation = 1;
  frame({Z});
  EXPECT_TRUE(editor->running());
  EXPECT_EQ(editor->held_item(), nullptr);
  EXPECT_EQ(item(3)->_bounds, (__nvn_rect<int>{0, 0, 16, 16}));
  EXPECT_EQ(item(3)->_variation, 0);
  EXPECT_EQ(item(3)->_selected, 0);
  EXPECT_EQ(editor->_item_icons, (std::vector<int>{1, 3, 4, 5, 6, 7}));
  EXPECT_EQ(sent(), "");

  // Escape while holding stops the editor with the item still held after a restart.
  start(key_row_items());
  frame({X});
  frame({SDL_SCANCODE_ESCAPE});
  EXPECT_FALSE(editor->running());
  editor->start();
  ASSERT_NE(editor->held_item(), nullptr);
  EXPECT_EQ(editor->held_item()->_temp_id, 3);
  EXPECT_EQ(editor->held_item()->_selected, 1);
}

// Escape mid-construction ends it as X does: the server hears the grown size, and the next Escape
// stops the editor with nothing more to send.
TEST_F(Editor, EscapeWhileStretchingSendsTheGrownSize) {
  stretch_carpet();
  if (HasFatalFailure()) return;
  frame({SDL_SCANCODE_ESCAPE});
  EXPECT_FALSE(editor->_constructing);
  EXPECT_EQ(sent(), bytes({3, 13, 4, 0, 6, 6, 1, 0x40, 0x28, 0x10, 0}));
  EXPECT_TRUE(editor->running());
  outgoing_packet().clear();
  frame({SDL_SCANCODE_ESCAPE});
  EXPECT_FALSE(editor->running());
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(item(6)->_bounds, (__nvn_rect<int>{0, 64, 40, 16}));
}

// Every end of a stretch under way: the player's four keys, and the server's orders that stop the
// editor or give it another room, send the size he sees, before anything the order itself sends;
// only a session's end, after which the server hears nothing more of the session, sends nothing.
// Whatever ends it, nothing is left stretching or held.
TEST_F(Editor, EveryEndOfAStretchButASessionsSendsTheGrownSize) {
  const std::string grown = bytes({3, 13, 4, 0, 6, 6, 1, 0x40, 0x28, 0x10, 0});
  const std::string exit_room = bytes({3, 13, 5, 0});
  struct end_row {
    const char* what;
    std::function<void()> end;
    std::string sent;
    bool running;  // the editor after it
  };
  const end_row rows[] = {
      {"X", [this] { frame({X}); }, grown, true},
      {"Z", [this] { frame({Z}); }, grown, true},
      {"Backspace", [this] { frame({BS}); }, grown, true},
      {"Escape", [this] { frame({SDL_SCANCODE_ESCAPE}); }, grown, true},
      {"a match start", [] { close_for_match(); }, grown, false},
      // His entity put on the entryway, as an override puts it, and the world's step.
      {"the room's exit",
       [this] {
         fixture.own._entity = fixture.place(1, 190, 48, 100);
         world->update(world->_map.get(), &world->_entities, 1);
       },
       grown + exit_room, false},
      {"a new level", [] { housing_hooks.leave_room(); }, grown, false},
      {"the room sent again", [] { start_housing(); }, grown, true},
      {"a session's end", [] { end_session(); }, "", false},
  };
  for (const end_row& r : rows) {
    SCOPED_TRACE(r.what);
    stretch_carpet();
    if (HasFatalFailure()) return;
    r.end();
    EXPECT_EQ(sent(), r.sent);
    EXPECT_FALSE(editor->_constructing);
    EXPECT_EQ(editor->held_item(), nullptr);
    EXPECT_EQ(editor->running(), r.running);
    fixture.own._entity.reset();
  }
}

TEST_F(Editor, DRemovesAnItemLocallyButNeverTheHeldOne) {
  start(key_row_items());
  frame({D});
  EXPECT_EQ(item(3), nullptr);
  EXPECT_EQ(meta._items.size(), 6u);
  EXPECT_EQ(sent(), "");
  frame({D});  // nothing under the cursor any more
  EXPECT_EQ(meta._items.size(), 6u);

  start(key_row_items());
  frame({X});
  frame({D});
  EXPECT_NE(item(3), nullptr);
  EXPECT_EQ(editor->held_item(), item(3));
}

TEST_F(Editor, NineAndZeroCycleTheFloorWithoutAWord) {
  start(key_row_items());
  meta._surface.set_tileset(4);
  meta._surface.set_palettes(4);
  frame({SDL_SCANCODE_9});
  frame({SDL_SCANCODE_0});
  EXPECT_EQ(meta._surface._tileset, 0);
  EXPECT_EQ(meta._surface._palette, 0);
  EXPECT_EQ(sent(), "");
}

TEST_F(Editor, BackspaceMasksTheOtherKeys) {
  start(key_row_items());
  frame({X});  // holding the chair
  const std::vector<housing_item> before = meta._items;
  const int tileset = meta._surface._tileset, palette = meta._surface._palette;
  for (SDL_Scancode k : {X, SDL_SCANCODE_9, SDL_SCANCODE_0, D, SDL_SCANCODE_ESCAPE, Z}) frame({BS, k});
  EXPECT_TRUE(editor->running());
  ASSERT_NE(editor->held_item(), nullptr);
  EXPECT_EQ(meta._items.size(), before.size());
  EXPECT_EQ(meta._surface._tileset, tileset);
  EXPECT_EQ(meta._surface._palette, palette);
  EXPECT_EQ(cursor_x(), 48);
  // Backspace with X cycled the held chair.
  EXPECT_EQ(editor->held_item()->_variation, 1);
  EXPECT_EQ(sent(), "");

  // Held down from an earlier frame it still masks the plain arrows.
  start(key_row_items());
  release_all();
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = BS;
  SDL_PushEvent(&e);
  SDL_Event polled;
  poll_api(polled);
  frame({R});
  EXPECT_EQ(cursor_x(), 48);
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
  frame({R});
  EXPECT_EQ(cursor_x(), 56);
}

TEST_F(Editor, TheCursorStaysOnTheFloorOfAFullRoom) {
  housing_data._w = housing_data._h = 20;
  start({housing_item(1, editor_kit::grid_item, 2, 0, 0, 16, 16), housing_item(2, editor_kit::bed, 2, 80, 80, 16, 32)});
  frame({X});
  ASSERT_NE(editor->held_item(), nullptr);
  for (int i = 0; i < 30; ++i) frame({R});
  for (int i = 0; i < 30; ++i) frame({DN});
  EXPECT_EQ(cursor_x(), 144);
  EXPECT_EQ(cursor_y(), 128);
  for (int i = 0; i < 30; ++i) frame({L});
  for (int i = 0; i < 30; ++i) frame({U});
  EXPECT_EQ(cursor_x(), 0);
  EXPECT_EQ(cursor_y(), 0);
}

TEST_F(Editor, TheHandSitsSoThatTenIconsFillTheScreen) {
  for (auto [n, hand] : std::vector<std::pair<int, int>>{{0, 80}, {1, 64}, {3, 48}, {10, 0}, {12, -16}}) {
    std::vector<housing_item> items;
    for (int i = 0; i < n; ++i) items.emplace_back(i + 1, editor_kit::chair, 2, 0, 0, 16, 16);
    start(items);
    EXPECT_EQ(editor->_hand_x, hand) << n << " icons";
  }
  // With an empty bar X and Backspace with X do nothing.
  start({housing_item(3, editor_kit::chair, 1, 48, 64, 16, 16)});
  frame({X});
  frame({BS, X});
  EXPECT_EQ(editor->held_item(), nullptr);
  EXPECT_EQ(item(3)->_variation, 0);
  EXPECT_EQ(editor->_interface_cursor_index, 0);
}

TEST_F(Editor, EnteringAgainLetsGoOfTheHeldItem) {
  start(key_row_items());
  frame({X});
  frame({SDL_SCANCODE_ESCAPE});
  start(key_row_items());
  EXPECT_EQ(editor->held_item(), nullptr);
  EXPECT_EQ(item(3)->_selected, 0);

  frame({BS, R});
  frame({SDL_SCANCODE_ESCAPE});
  start(key_row_items());
  EXPECT_EQ(editor->_interface_cursor_index, 0);
}

TEST_F(Editor, FurnitureWithoutATemplateTakesNoIconSlot) {
  std::vector<housing_item> items = key_row_items();
  items.emplace_back(8, 300, 2, 0, 0, 16, 16);
  items.emplace_back(9, 11, 2, 0, 0, 16, 16);
  items.emplace_back(10, 0, 2, 0, 0, 16, 16);
  start(items);
  EXPECT_EQ(editor->_item_icons, (std::vector<int>{1, 4, 5, 6, 7}));
  EXPECT_EQ(editor->_hand_x, 32);
}

// The room sent again through the receive table while the editor runs: the bar holds the new room's
// stored pieces, so an icon never names a piece that stands in the room.
TEST_F(Editor, TheRoomSentAgainWhileItRunsGivesTheBarTheNewRoomsStoredPieces) {
  start(key_row_items());
  ASSERT_EQ(editor->_item_icons, (std::vector<int>{1, 4, 5, 6, 7}));
  event_kit::event_session session;
  connect_housing_hooks();  // over the session's stand-ins
  tcp_dispatch::init_dataset_ptrs();
  std::string rows;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 12; ++c) rows += static_cast<char>(editor_kit::floor_row(c, r));
  // The same pieces, the bed and the second chair now standing, the first chair moved aside.
  const int pieces[][5] = {{1, editor_kit::grid_item, 0, 0, 16},   {2, editor_kit::computer, 0, 16, 16},
                           {3, editor_kit::chair, 80, 64, 16},     {4, editor_kit::bed, 96, 16, 32},
                           {5, editor_kit::chair, 16, 64, 16},     {6, editor_kit::carpet, 0, 0, 16},
                           {7, editor_kit::wide_shelf, 0, 0, 32}};
  std::string records;
  for (const auto& p : pieces) records += bytes({p[0], p[1], 0, p[2], p[3], 16, p[4], 0, 2});
  using server_bytes::field, server_bytes::keyword;
  receive(keyword(13, 7) + field(bytes({12, 16, 1, 0}) + rows) + keyword(13, 2) + field(records + '\0'));
  // The room's order as the event player and the frame loop carry it out.
  for (int i = 0; i < 10 && (!events.empty() || core_controller->_queue_world); ++i) {
    core_controller->event_loop(1);
    core_controller->queue_world();
  }
  ASSERT_EQ(item(5)->_bounds, (__nvn_rect<int>{16, 64, 16, 16}));
  EXPECT_EQ(editor->_item_icons, (std::vector<int>{1, 6, 7}));
  frame({BS, R});
  frame({BS, R});
  frame({X});
  EXPECT_EQ(item(5)->_bounds, (__nvn_rect<int>{16, 64, 16, 16})) << "the standing chair stays";
  EXPECT_TRUE(item(7)->placed()) << "the third icon is the shelf";
}

}  // namespace GLIMMERKIN_TEST_FILE
