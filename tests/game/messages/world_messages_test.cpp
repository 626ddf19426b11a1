// The messages that reach the world: the clock, and the client-entity message that creates the
// player's own entity.
#include <gtest/gtest.h>

#include "game/entities/entity.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "tests/game/messages/message_kit.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

// Each test feeds hand-built message bytes through receive and then reads the results from the
// shared world and from fixture.own, the player's side of the link to the entity.
class WorldMessages : public MessageTest {
 protected:
  entity_kit::entity_world fixture;

  // The fields stand in the order the handler reads them. The closing marker(1) shows through
  // marked() that the walk got past the entity message.
  std::string client_entity(int usci, int dir, int x, int y, const std::string& name, int product) {
    return keyword(3, 1) + i32(usci) + byte(dir) + i32(x) + i32(y) + text(name) + i32(product) + byte(0) +
           colors(1560, 39, 62400, 63999) + marker(1);
  }
};

TEST_F(WorldMessages, TheClientEntityMakesThePlayersOwnEntityOnTheGrid) {
  receive(client_entity(41, 3, 37, 70, "KIM", 203));
  EXPECT_EQ(marked(), 1);
  // An assertion that stops the test, since the next line indexes element 0.
  ASSERT_EQ(world->_entities.size(), 1u);
  const std::shared_ptr<entity>& own = world->_entities[0];
  EXPECT_EQ(fixture.own._entity, own);
  EXPECT_EQ(own->_usci, 41);
  EXPECT_EQ(own->_prod, 203);
  EXPECT_STREQ(own->_name, "KIM");
  // The entity's corner is snapped down, 37 to 32 and 70 to 64, while _remote_x and _remote_y
  // below keep the position as sent.
  EXPECT_EQ(own->get_rect()._x, 32);
  EXPECT_EQ(own->get_rect()._y, 64);
  EXPECT_EQ(own->_dir, nvn_dir::LEFT);
  EXPECT_TRUE(own->_mask[2] & entity::M2_LOCAL);
  // Unsigned, because 62400 and 63999 exceed 32767 and would compare as negative numbers in a
  // signed short.
  const unsigned short want[4] = {1560, 39, 62400, 63999};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(own->_sprite._root_colors[i], want[i]) << "colour " << i;
  EXPECT_EQ(world->_remote_x, 37);
  EXPECT_EQ(world->_remote_y, 70);

  // It survives a snapshot that does not name it.
  world->unping();
  // Nothing arrives between the two calls to mark the entity as present again, so only an
  // exemption for the player's own entity keeps it.
  world->remove_unpinged();
  EXPECT_EQ(world->_entities.size(), 1u);
}

TEST_F(WorldMessages, ProductZeroCreatesNoEntityButKeepsThePosition) {
  receive(client_entity(41, 2, 100, 120, "KIM", 0));
  EXPECT_EQ(marked(), 1);
  EXPECT_TRUE(world->_entities.empty());
  EXPECT_EQ(fixture.own._entity, nullptr);
  EXPECT_EQ(world->_remote_x, 100);
  EXPECT_EQ(world->_remote_y, 120);
}

TEST_F(WorldMessages, TheQuickClockMessageSetsTheWorldClock) {
  // Quick message sub-code 1: year, month, day, hour and minute.
  receive(keyword(14, 2, 1) + text(std::string("\x05\x02\x03\x13\x2a", 5)) + marker(1));
  // The last two bytes sent are 0x13 and 0x2a: 19 and 42.
  EXPECT_EQ(world->_clock.get_hour(), 19);
  EXPECT_EQ(world->_clock.get_minute(), 42);
  EXPECT_EQ(world->get_tod(), 2);
}

TEST_F(WorldMessages, TheQuickPlayerMaskIsStoredWhole) {
  // The zero in the middle catches a handler that merges bits: after 0x28, an OR would leave 0x28
  // instead of 0.
  for (int mask : {0x28, 0x00, 0xA0}) {
    receive(keyword(14, 2, 8) + byte(mask) + marker(mask));
    EXPECT_EQ(marked(), mask);
    EXPECT_EQ(static_cast<unsigned char>(fixture.own._mask), mask);
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
