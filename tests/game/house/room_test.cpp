// Entering and leaving the room with the world, the player and the event player: the room's order
// makes the room the level, the camera stands over the floor, and the entryway leads out.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "game/entities/entity_hold.h"
#include "game/entities/entity_lookup.h"
#include "game/events/core_controller.h"
#include "game/events/epq.h"
#include "game/house/housing.h"
#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "game/housing_hooks.h"
#include "game/net/exchange.h"
#include "game/messages/receive_table.h"
#include "game/world/level.h"
#include "game/world/phaser.h"
#include "tests/tools/content_builder/built_content.h"
#include "tests/game/messages/message_kit.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

constexpr int look = 190;

_housing_data_ room(int w, int h) {
  _housing_data_ d;
  d._w = w;
  d._h = h;
  d._tileset = 1;
  for (int c = 0; c < w; ++c)
    for (int r = 0; r < h; ++r) d._tile_color_palette[c][r] = (c + 2 * r) % 3;
  return d;
}

std::string sent() {
  const nvn_packet& out = outgoing_packet();
  return std::string(out._str, out._len);
}

class Room : public ::testing::Test {
 protected:
  entity_kit::entity_world fixture{40, 40};
  std::unique_ptr<world_kit::lent_map> lent;
  event_kit::event_session events_played;
  _housing_ editor;

  void SetUp() override {
    fixture.m()->_id = 5;
    lent = std::make_unique<world_kit::lent_map>(fixture.layout);
    housing_content::init_housing_items();
    connect_housing_hooks();
    housing = &editor;
    housing_data = room(12, 16);
    housing_items = {housing_item(1, 9, 2, 0, 16, 16, 16), housing_item(2, 7, 2, 48, 64, 16, 16)};
    outgoing_packet().clear();
  }
  void TearDown() override {
    housing = nullptr;
    housing_hooks = default_house_hooks;
    housing_items.clear();
    housing_data = _housing_data_();
    meta = _meta_();
    outgoing_packet().clear();
    fixture.own._entity.reset();
    lent.reset();
  }

  std::shared_ptr<entity> local(int x, int y) {
    fixture.own._entity = fixture.place(1, look, x, y);
    return fixture.own._entity;
  }
  // The room's order as the event player and the frame loop carry it out.
  void enter() {
    events.clear();
    epq::queue_world(level_order::of_room());
    core_controller->event_loop(1);
    core_controller->queue_world();
    core_controller->event_loop(1);
  }
};

// Opening the house at start-up fills the furniture table and makes the one editor, which runs only
// once started.
TEST_F(Room, OpeningTheHouseFillsTheFurnitureTableAndMakesTheEditor) {
  std::fill(std::begin(housing_content::housing_items), std::end(housing_content::housing_items),
            meta_struct_template{});
  housing = nullptr;
  open_house();
  ASSERT_NE(housing, nullptr);
  const std::unique_ptr<_housing_> made(housing);
  ASSERT_NE(housing_content::find(9), nullptr);
  EXPECT_STREQ(housing_content::find(9)->_filepath, "meta/computer/computer_1");
  EXPECT_FALSE(room_editor_running());
  housing->start();
  EXPECT_TRUE(room_editor_running());
  housing->exit();
  housing = nullptr;
}

TEST_F(Room, TheRoomsOrderMakesTheRoomTheLevel) {
  const std::shared_ptr<entity> own = local(64, 48);
  fixture.place(7, look, 96, 48);
  start_entryway_transition(0, 0);
  ASSERT_TRUE(phaser._map);
  ASSERT_TRUE(world->_entities.empty());
  event_kit::fakes::log.clear();
  enter();
  // The transition's held loading screen lets go, and the room fades in.
  EXPECT_EQ(event_kit::fakes::log, (event_kit::calls{"loading_unhold", "fade_in 0"}));

  EXPECT_TRUE(meta._set);
  EXPECT_EQ(meta._surface._w, 12);
  EXPECT_EQ(meta._items.size(), 2u);
  EXPECT_EQ(meta._entryway, __nvn_rect<int>(48, 112, 32, 16));
  // An empty interior around the room, reaching past the entryway.
  ASSERT_TRUE(world->_map);
  EXPECT_NE(world->_map.get(), fixture.m());
  EXPECT_EQ(world->_map->_id, 0);
  EXPECT_EQ(world->_map->_w, 12);
  EXPECT_EQ(world->_map->_h, 16);
  EXPECT_EQ(world->_map->_layers[0], nullptr);
  EXPECT_EQ(world->_map->_rect_size, 0);
  // The snapshot is over and the player walks alone at the room's corner, facing up.
  EXPECT_FALSE(phaser._map);
  EXPECT_TRUE(phaser._entities.empty());
  ASSERT_EQ(world->_entities.size(), 1u);
  EXPECT_EQ(world->_entities[0], own);
  EXPECT_EQ(own->get_rect(), __nvn_rect<int>(0, 0, 16, 16));
  EXPECT_EQ(own->_dir, nvn_dir::UP);
  EXPECT_EQ(world->_color_palette, 2);
  EXPECT_EQ(camera._mode, 2);
  EXPECT_EQ(camera.get_x(), -32);
  EXPECT_EQ(camera.get_y(), -16);
}

// The floor's middle under the picture's, rounded to the nearest multiple of 16 on either side of
// zero: a 12 x 16 room shows whole with the player's head at (0, 0), 4 pixels above his cell.
TEST_F(Room, TheCameraStandsOverTheFloorsMiddleOnThe16PixelGrid) {
  struct view {
    int w, h, x, y;
  };
  for (const view v : {view{20, 20, 0, 0}, view{12, 16, -32, -16}, view{4, 3, -64, -64}, view{0, 0, -80, -80},
                       view{10, 14, -32, -16}}) {
    housing_data = room(v.w, v.h);
    start_housing();
    EXPECT_EQ(camera._mode, 2) << v.w << " x " << v.h;
    EXPECT_EQ(camera.get_x(), v.x) << v.w << " x " << v.h;
    EXPECT_EQ(camera.get_y(), v.y) << v.w << " x " << v.h;
    EXPECT_GE(world->_map->_w, 10);
    EXPECT_GE(world->_map->_h, 16);
  }
}

// A step under way on the level would end on a cell of the level, which the room's corner never
// reaches: he stands there still, free to walk.
TEST_F(Room, AStepUnderWayEndsAsTheRoomStarts) {
  const std::shared_ptr<entity> own = local(64, 48);
  own->set_dest_coord(32, 48);
  own->_z = 4;
  ASSERT_FALSE(own->_locomotion.empty());
  start_housing();
  EXPECT_TRUE(own->_locomotion.empty());
  EXPECT_EQ(own->_z, 0);
  EXPECT_EQ(own->get_rect(), __nvn_rect<int>(0, 0, 16, 16));
  EXPECT_EQ(own->_dir, nvn_dir::UP);
}

// Whatever held him on the level lets him go as he is stood in the room, through his one holder:
// a secret door's or a hole's machine mid-fade, a flight, his bed, a story's hold and a story's
// lead. His marks are as before it. Before, the door's and the hole's machine stayed,
// and he stood in the room hidden and held, unable to walk.
TEST_F(Room, StandingHimInTheRoomLetsGoOfWhateverHeldHim) {
  enum road { door, hole, flight, bed, story_hold, story_lead };
  const char* const names[] = {"a secret door", "a hole", "a flight", "his bed", "a story's hold", "a story's lead"};
  for (const road r : {door, hole, flight, bed, story_hold, story_lead}) {
    SCOPED_TRACE(names[r]);
    world->_entities.clear();
    const std::shared_ptr<entity> own = local(64, 48);
    own->_mask[2] |= entity::M2_LOCAL;
    const std::shared_ptr<entity> other = fixture.place(2, r == bed ? 15 : 12, 96, 96);
    const unsigned char mask1 = own->_mask[1], mask2 = own->_mask[2];
    switch (r) {
      case door: case hole: case flight: {
        const std::shared_ptr<entity> trap = fixture.place(3, r == door ? 65 : r == hole ? 62 : 72, 64, 48);
        ASSERT_EQ(check_entity_machine(fixture.m(), own.get(), trap.get()), 1);
        erase_entity(3);
        break;
      }
      case bed: own->start_sleep(other.get()); break;
      case story_hold: hold_entity(1); break;
      case story_lead: set_entity_master(1, 2); break;
    }
    for (int i = 0; i < 130; ++i) own->update(fixture.m(), 1);
    start_housing();
    EXPECT_EQ(own->_machine, nullptr);
    EXPECT_EQ(own->_bed_sheet, nullptr);
    EXPECT_EQ(own->get_master(), nullptr);
    EXPECT_EQ(own->_mask[1], mask1);
    EXPECT_EQ(own->_mask[2], mask2);
    EXPECT_EQ(own->_sprite._swap_state, 0);
    EXPECT_EQ(own->get_rect(), __nvn_rect<int>(0, 0, 16, 16));
    meta = _meta_();
  }
}

TEST_F(Room, EnteringAgainRebuildsTheRoomFromTheServersLists) {
  local(64, 48);
  start_housing();
  meta._items[1]._bounds._x = 96;
  meta._items.pop_back();
  meta._surface._tiles[3][3]._palette_index = 2;
  start_housing();
  ASSERT_EQ(meta._items.size(), 2u);
  EXPECT_EQ(meta._items[1]._bounds, __nvn_rect<int>(48, 64, 16, 16));
  EXPECT_EQ(meta._surface._tiles[3][3]._palette_index, (3 + 6) % 3);

  // A 12 x 8 room: every tile of it carries the row the server sent.
  housing_data = room(12, 8);
  start_housing();
  for (int c = 0; c < 12; ++c)
    for (int r = 0; r < 8; ++r) ASSERT_EQ(meta._surface._tiles[c][r]._palette_index, (c + 2 * r) % 3) << c << ", " << r;
}

TEST_F(Room, OnlyAnOverlapWithTheEntrywayLeavesTheRoom) {
  ASSERT_FALSE(built_content::program_folder().empty());
  const std::shared_ptr<entity> own = local(64, 48);
  start_housing();
  // Standing on the entryway's upper edge does not leave.
  player->set_pos(48, 96);
  world->update(world->_map.get(), &world->_entities, 1);
  EXPECT_TRUE(meta._set);
  EXPECT_EQ(sent(), "");

  player->set_pos(48, 100);
  world->update(world->_map.get(), &world->_entities, 1);
  EXPECT_FALSE(meta._set);
  EXPECT_EQ(sent(), std::string("\x03\x0D\x05\x00", 4));
  EXPECT_EQ(own->_dir, nvn_dir::DOWN);
  EXPECT_EQ(world->_map->_id, 0);
  EXPECT_TRUE(phaser._map);
  // Unset, the entryway is not tested again; the room still shows through the transition.
  world->update(world->_map.get(), &world->_entities, 1);
  EXPECT_EQ(sent(), std::string("\x03\x0D\x05\x00", 4));
  EXPECT_TRUE(housing_hooks.shown());

  // The next level empties it.
  clear_phaser();
  ASSERT_TRUE(world->load_new_map(1));
  EXPECT_FALSE(housing_hooks.shown());
  EXPECT_EQ(meta._surface._w, 0);
  EXPECT_TRUE(meta._items.empty());
}

TEST_F(Room, TheHomeTerminalIsAPlacedComputerInFront) {
  start_housing();
  housing_items.clear();
  EXPECT_TRUE(housing_hooks.home_terminal_at({0, 16, 16, 16}));
  EXPECT_TRUE(housing_hooks.home_terminal_at({8, 24, 16, 16}));
  EXPECT_FALSE(housing_hooks.home_terminal_at({16, 16, 16, 16}));  // an edge only
  EXPECT_FALSE(housing_hooks.home_terminal_at({48, 64, 16, 16}));  // a chair
  // Stored furniture at (0, 0) is not in the room.
  meta._items.emplace_back(3, 9, 2, 0, 0, 16, 16);
  EXPECT_FALSE(housing_hooks.home_terminal_at({0, 0, 8, 8}));
  EXPECT_EQ(meta.get_meta_struct_collision(meta._items[1]).size(), 0u);
  meta._items.emplace_back(4, 7, 2, 56, 64, 16, 16);
  ASSERT_EQ(meta.get_meta_struct_collision(meta._items[1]).size(), 1u);
  EXPECT_EQ(meta.get_meta_struct_collision(meta._items[1])[0]->_temp_id, 4);
}

TEST_F(Room, WithoutThePlayersEntityTheAnswersApplyWhatNeedsNone) {
  tcp_dispatch::init_dataset_ptrs();
  events.clear();
  std::string level = server_bytes::hex("03 0D 07 00 | 0E 02 03 01 00 01 02 00 01 02 00 01 02 00 00");
  receive(level + server_bytes::hex("03 0D 02 00 | 0A 01 09 00 10 10 10 10 00 02 00"));
  EXPECT_EQ(world->_map->_id, 0);
  core_controller->event_loop(1);
  core_controller->queue_world();
  core_controller->event_loop(1);
  EXPECT_TRUE(meta._set);
  EXPECT_EQ(meta._surface._w, 2);
  EXPECT_EQ(meta._items.size(), 1u);
  EXPECT_EQ(world->_map->_id, 0);
  EXPECT_TRUE(world->_entities.empty());
  EXPECT_EQ(camera._mode, 2);
  // With nobody standing in it the room is never left, and no passage is reported.
  world->update(world->_map.get(), &world->_entities, 1);
  EXPECT_TRUE(meta._set);
  EXPECT_EQ(sent(), "");
}

}  // namespace GLIMMERKIN_TEST_FILE
