// The arrival: the ride in the box truck, started by token 1 on map 5.
#include <gtest/gtest.h>

#include <cstdio>

#include "content/world_tokens_content.h"
#include "game/world/level.h"
#include "platform/globals.h"
#include "game/world/world_tokens.h"
#include "game/world/story_table.h"
#include "sequences/story_sequences.h"
#include "sequences/truck.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/queue_record.h"

namespace GLIMMERKIN_TEST_FILE {

using queue_record::bytes;
using queue_record::only;
using queue_record::recorded;
using strings = std::vector<std::string>;

constexpr int rider = 1;

class Truck : public ::testing::Test {
 protected:
  entity_kit::entity_world fixture;
  std::unique_ptr<world_kit::lent_map> lent = std::make_unique<world_kit::lent_map>(fixture.layout);
  event_kit::event_session session;

  void SetUp() override {
    register_stories();  // the token plays the ride through the world's story table
    fixture.own._entity = fixture.place(rider, 190, 96, 96);
  }
  void TearDown() override {
    story_sequences = story_table();
    fixture.own._entity.reset();
    outgoing_packet().clear();
    cache = _cache_();
  }
};

// The ride as the road shakes it: "x,y" for each shake, "sound id" for each sound, "wait n" for
// waits other than a shake's five frames.
strings ride(const strings& lines) {
  strings found;
  for (const std::string& l : lines) {
    if (l.rfind("general 18", 0) == 0) {
      int x = 0, y = 0;
      std::sscanf(l.c_str(), "general 18 [%d %d", &x, &y);
      found.push_back(std::to_string(x) + "," + std::to_string(y));
    } else if (l.rfind("general 9 ", 0) == 0) {
      found.push_back(l);
    } else if (l.rfind("general 105", 0) == 0 && l != "general 105 [5]") {
      found.push_back(l);
    }
  }
  return found;
}

strings rounds(int x, int n) {
  strings r;
  for (int i = 0; i < n; ++i) {
    r.push_back(std::to_string(x) + ",1");
    r.push_back(std::to_string(x) + ",0");
  }
  return r;
}

TEST_F(Truck, TheRideShakesBrakesAndEndsInTheTruckWithTheTokenDone) {
  event_sequence_truck();
  EXPECT_EQ(world->_remote_level, 5);
  const strings lines = recorded();

  // Before the ride: the player placed in the back facing down, the camera on the cargo hold.
  const strings start(lines.begin(), lines.begin() + 5);
  EXPECT_EQ(start, (strings{"general 41 [128 128]", "entity 25 [1]", "entity 15 [1 192 64]", "entity 14 [1 2]",
                            "camera 6 [3 128 0 128 0]"}));

  strings want = rounds(0, 35);
  for (const strings& part : {rounds(1, 2), strings{"general 9 [1 32 8]"}, rounds(0, 2), rounds(1, 2),
                              strings{"general 9 [1 32 8]"}, rounds(0, 2),
                              strings{"general 9 [1 34 8]", "1,0", "3,0", "1,0", "0,0", "general 105 [200]",
                                      "general 9 [1 33]"}})
    want.insert(want.end(), part.begin(), part.end());
  EXPECT_EQ(ride(lines), want);

  // After it: the player at the truck's door, the usual view, the token and the passage reported.
  const strings end(lines.end() - 6, lines.end());
  EXPECT_EQ(end, (strings{"entity 26 [1 4]", "entity 15 [1 64 64]", "camera 6 [3 0 0 0 0]", "general 9 [1 33]",
                          "general 33 [1]", "general 32"}));
}

TEST_F(Truck, PlayedFromTheTokenThePlayerArrivesAndTheServerHearsOfItOnce) {
  world_tokens_content::init_tokens();
  cache._data._token_triggers.clear();
  add_world_token_for_testing(1);
  event_kit::fakes::log.clear();
  outgoing_packet().clear();

  EXPECT_EQ(activate_map_world_token(5), 1);
  EXPECT_FALSE(events.empty());
  int at_192 = 0;
  hd_timer timer;
  for (int f = 0; f < 2000 && !events.empty(); ++f) {
    hd_timer::_ms += 1;
    timer.update_syncronizer(0);
    session.core->update(1);
    const entity* own = fixture.own._entity.get();
    if (own->_target_rect._x == 192 && own->_target_rect._y == 64) ++at_192;
  }
  EXPECT_TRUE(events.empty());
  EXPECT_GT(at_192, 300) << "the player rides at (192, 64)";
  EXPECT_EQ(fixture.own._entity->_target_rect._x, 64);
  EXPECT_EQ(fixture.own._entity->_target_rect._y, 64);
  EXPECT_EQ(queue_record::count(queue_record::sent(), bytes({3, 3, 9, 0, 4, 1, 0, 0, 0})), 1);
  // The passage through the truck's door, reported where the player now stands.
  EXPECT_EQ(queue_record::count(queue_record::sent(), bytes({3, 14, 3, 0, 2, 2, 0, 4, 64, 0, 0, 0, 4, 64, 0, 0, 0})), 1);
  EXPECT_TRUE(cache._data._token_triggers.empty()) << "the completion removes the trigger";
  for (auto& t : world_tokens_content::_tokens) t->_status = 0;
}

}  // namespace GLIMMERKIN_TEST_FILE
