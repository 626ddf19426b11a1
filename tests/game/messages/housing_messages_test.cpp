// The room's two answers as byte fixtures through the receive table: the level data with its
// queued entry and passage report, and the furniture list on the 8-pixel grid with its variations.
#include <gtest/gtest.h>

#include "game/events/event_packer.h"
#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "game/world/world.h"
#include "tests/game/messages/message_kit.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/queue_record.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

class HousingMessages : public MessageTest {
 protected:
  entity_kit::entity_world fixture{20, 20};
  std::unique_ptr<world_kit::lent_map> lent;

  void SetUp() override {
    MessageTest::SetUp();
    housing_content::init_housing_items();
    events.clear();
    housing_data = _housing_data_();
    housing_items.clear();
    meta = _meta_();
    fixture.m()->_id = 5;
    lent = std::make_unique<world_kit::lent_map>(fixture.layout);
  }
  void TearDown() override {
    events.clear();
    housing_items.clear();
    meta = _meta_();
    lent.reset();
    MessageTest::TearDown();
  }
};

TEST_F(HousingMessages, WithoutAFieldNeitherAnswerAppliesAnything) {
  for (int number : {7, 2}) {
    receive(marker(number) + keyword(13, number));
    EXPECT_EQ(marked(), number);
    EXPECT_EQ(world->_map->_id, 5) << number;
    EXPECT_TRUE(events.empty()) << number;
    EXPECT_EQ(housing_data._w, 0) << number;
    EXPECT_TRUE(housing_items.empty()) << number;
  }
}

TEST_F(HousingMessages, TheLevelDataOrdersTheRoom) {
  receive(hex("03 0D 07 00 | 11 04 03 01 01 01 01 01 01 01 01 01 01 01 01 01 01 00") + marker(1));
  EXPECT_EQ(marked(), 1);
  EXPECT_EQ(world->_map->_id, 0);
  EXPECT_EQ(housing_data._w, 4);
  EXPECT_EQ(housing_data._h, 3);
  EXPECT_EQ(housing_data._tileset, 1);
  EXPECT_EQ(housing_data._palette, 1);
  for (int c = 0; c < 20; ++c)
    for (int r = 0; r < 20; ++r) ASSERT_EQ(housing_data._tile_color_palette[c][r], c < 4 && r < 3 ? 1 : 0);
  // The level event naming the room (target 2); its passage report comes once it is carried out.
  EXPECT_EQ(queue_record::recorded(), (std::vector<std::string>{"world 6 [0 2]"}));
}

// Before any level the player stands on the log-in, the show or the title, which no room replaces.
TEST_F(HousingMessages, TheLevelDataBeforeAnyWorldIsRefusedWithOneLine) {
  world->_map.reset();
  const std::string printed = event_kit::printed(
      [] { receive(hex("03 0D 07 00 | 11 04 03 01 01 01 01 01 01 01 01 01 01 01 01 01 01 00") + marker(1)); });
  EXPECT_EQ(marked(), 1);
  EXPECT_NE(printed.find("ERROR\t(unpack_init_housing) no world is loaded; the room is ignored.\n"), std::string::npos)
      << printed;
  EXPECT_FALSE(world->_map);
  EXPECT_EQ(housing_data._w, 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(HousingMessages, TheFurnitureListBuildsItemsOnTheGrid) {
  receive(hex("03 0D 02 00 | 0A 01 09 00 10 10 10 10 00 02 00") + marker(1));
  EXPECT_EQ(marked(), 1);
  ASSERT_EQ(housing_items.size(), 1u);
  const housing_item& computer = housing_items[0];
  EXPECT_EQ(computer._temp_id, 1);
  EXPECT_EQ(computer._id, 9);
  EXPECT_EQ(computer._bounds, __nvn_rect<int>(16, 16, 16, 16));
  EXPECT_EQ(computer._equipped, 2);
  EXPECT_EQ(computer.tile_count(), 4);
  EXPECT_EQ(computer._path, "meta/computer/computer_1");
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(meta._set) << "only the room's own level data makes the room";
}

TEST_F(HousingMessages, PlacesAreRoundedAndVariationsApplied) {
  const std::string list = hex(
      "2E"                           // 46 bytes: five records and the end
      "01 07 00 03 03 10 10 00 02"   // a chair at 3, 3
      "02 07 00 04 0C 10 10 01 02"   // a chair at 4, 12 with its second image
      "03 03 00 0C 10 10 20 01 01"   // a left bed at 12, 16, mirrored
      "04 09 00 88 C8 10 10 00 02"   // a computer at 136, 200
      "05 1C 00 08 08 10 10 00 02"   // template 28: nothing to draw
      "00");
  meta._set = false;
  receive(keyword(13, 2) + list + marker(1));
  EXPECT_EQ(marked(), 1);
  ASSERT_EQ(housing_items.size(), 5u);
  EXPECT_EQ(housing_items[0]._bounds, __nvn_rect<int>(0, 0, 16, 16));
  EXPECT_EQ(housing_items[1]._bounds, __nvn_rect<int>(8, 16, 16, 16));
  EXPECT_EQ(housing_items[2]._bounds, __nvn_rect<int>(16, 16, 16, 32));
  EXPECT_EQ(housing_items[3]._bounds, __nvn_rect<int>(136, 200, 16, 16));
  EXPECT_EQ(housing_items[0].get_texture_path(), "meta/chair/chair_1.bmp");
  EXPECT_EQ(housing_items[1].get_texture_path(), "meta/chair/chair_1x.bmp");
  EXPECT_EQ(housing_items[1]._variation, 1);
  const housing_item& bed = housing_items[2];
  EXPECT_EQ(bed._variation, 1);
  for (int i = 0; i < bed.tile_count(); ++i) {
    EXPECT_EQ(bed._tiles[i]._transform, 1) << i;
    EXPECT_EQ(bed._tiles[i]._target_rect._x, i % 2 == 0 ? 8 : 0) << i;
  }
  EXPECT_EQ(housing_items[4].tile_count(), 0);
  EXPECT_EQ(housing_items[4]._bounds, __nvn_rect<int>(8, 8, 16, 16));
  EXPECT_EQ(meta._entryway, __nvn_rect<int>(48, 112, 32, 16));
  // Only entering sets the room.
  EXPECT_FALSE(meta._set);

  // A later list replaces the whole list.
  receive(keyword(13, 2) + hex("01 00") + marker(2));
  EXPECT_EQ(marked(), 2);
  EXPECT_TRUE(housing_items.empty());
}

// Each list replaces the last, so of a packet's lists only the last is built: the ones before it,
// cut short here, are never read.
TEST_F(HousingMessages, OfAPacketsFurnitureListsOnlyTheLastIsBuilt) {
  const std::string cut = keyword(13, 2) + hex("0C 01 07 00 03 03 10 10 00 02 02 07 00");
  const std::string computer = keyword(13, 2) + hex("0A 01 09 00 10 10 10 10 00 02 00");
  std::string packet;
  for (int i = 0; i < 500; ++i) packet += cut;
  fault_log_capture capture;
  receive(packet + computer + marker(1));
  EXPECT_EQ(marked(), 1);
  ASSERT_EQ(housing_items.size(), 1u);
  EXPECT_EQ(housing_items[0]._id, 9);
  EXPECT_EQ(capture.log().find("cut short"), std::string::npos) << capture.log();

  receive(computer + cut + marker(2));
  EXPECT_EQ(marked(), 2);
  EXPECT_EQ(housing_items.size(), 1u);
  EXPECT_EQ(housing_items[0]._id, 7);
  EXPECT_NE(capture.log().find("cut short"), std::string::npos);
}

}  // namespace GLIMMERKIN_TEST_FILE
