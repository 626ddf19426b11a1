// The battle prototype's scenes: the stranger's arrival and the closing card, the scripted battle
// finish through the match, the onlookers and the travel intermissions.
#include "sequences/prototype.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/match/match.h"
#include "platform/globals.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/queue_record.h"

namespace GLIMMERKIN_TEST_FILE {

using lines = std::vector<std::string>;
using queue_record::recorded;

struct Prototype : ::testing::Test {
  entity_kit::entity_world fixture;
  event_kit::event_session session;

  void TearDown() override {
    cache = _cache_();
    events.clear();
  }
  void own_entity_at(int x, int y) { fixture.own._entity = fixture.place(1, 203, x, y); }
};

// Where each line stands in the queue; the test fails on a missing one.
size_t position(const lines& q, const std::string& line) {
  const auto at = std::find(q.begin(), q.end(), line);
  EXPECT_NE(at, q.end()) << line;
  return static_cast<size_t>(at - q.begin());
}

TEST_F(Prototype, TheStrangerHandsOverPotionsThenTheCardCloses) {
  own_entity_at(64, 80);
  std::strcpy(cache._data._client_prof._name, "ROBIN");
  __ember_ending2();
  const lines q = recorded();
  ASSERT_GT(q.size(), 10u);
  EXPECT_EQ(lines(q.begin(), q.begin() + 3), (lines{"general 105 [10]", "general 105 [120]", "general 41 [0 2]"}));

  const size_t bell = position(q, "general 9 [1 14]");
  const size_t received = position(q, "dialog 2 \"ROBIN received\nPOTION x5.\x02\" 42");
  const size_t pocketed = position(q, "dialog 2 \"ROBIN put the\nPOTION x5 in\nthe ITEM POCKET.\x02\" 42");
  const size_t menu = position(q, "dialog 49 action [6 0 3]");
  const size_t recoloured = position(q, "entity 12 [1 63306 21278]");
  EXPECT_LT(bell, received);
  EXPECT_LT(received, pocketed);
  EXPECT_LT(pocketed, menu);
  EXPECT_LT(menu, recoloured);
  EXPECT_LT(position(q, "entity 16 [1 7]"), bell);
  EXPECT_LT(position(q, "entity 16 [1004 6]"), bell);
  EXPECT_EQ(q[recoloured - 1], "entity 17 [1 3]");

  const lines card = {"general 105 [30]",
                      "general 9 [1 42]",
                      "picture 21 icon [0 0 160 144]",
                      "picture 21 [1] icon [0 0 160 144]",
                      "general 105 [200]",
                      "dialog 2 \"Thanks for\nplaying!\x02\" 58"};
  EXPECT_EQ(lines(q.end() - card.size(), q.end()), card);
}

// The first line holding text, by its place in the queue; the test fails when none does.
size_t holding(const lines& q, const std::string& text) {
  const auto at = std::find_if(q.begin(), q.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  EXPECT_NE(at, q.end()) << text;
  return static_cast<size_t>(at - q.begin());
}

// The finish calls the match itself: what it queues lands between the scene's own events.
TEST_F(Prototype, TheBattleFinishQueuesTheMatchsPicturesBetweenItsOwnEvents) {
  connect_match_hooks();
  // The opponent's name fills its field to the last byte.
  boxer_profile opponent;
  std::memset(opponent._name, 'K', sizeof opponent._name);
  cache._match._others.push_back(opponent);

  __ember_battle_ending();
  const lines q = recorded();
  ASSERT_GT(q.size(), 12u);
  EXPECT_EQ(q[1], "dialog 54");  // the finishing move waits for the speech's last letter
  const size_t doll = position(q, "picture 21 [5] icon [52 44 56 56]");
  const size_t crit = position(q, "picture 13 [5]");
  const size_t crit_sound = position(q, "general 9 [1 38]");
  const size_t defeated = position(q, "picture 15 [5]");
  const size_t tumble = position(q, "general 9 [1 39]");
  const size_t stamina = holding(q, "KKKKKKKKKKK");
  const size_t counter = position(q, "dialog 7 [20 0 20]");
  EXPECT_LT(1u, doll);
  EXPECT_LT(doll + 1, crit) << "the laser pillar plays between the doll and the crit";
  EXPECT_LT(crit, crit_sound);
  EXPECT_EQ(q[crit_sound + 1], "general 105 [120]");
  EXPECT_LT(crit_sound, defeated);
  EXPECT_LT(defeated, tumble);
  EXPECT_EQ(q[tumble + 1], "general 105 [120]");
  EXPECT_LT(tumble, stamina);
  EXPECT_LT(stamina, counter);
  // The counter has rolled before the closing speech, and the battle ends last.
  EXPECT_LT(counter, position(q, "dialog 2 \"The battle is\nover!\" 58"));
  EXPECT_EQ(q.back(), "match 4");
}

TEST_F(Prototype, TheOnlookersStandOneTileLeftOfThePlayer) {
  __pre_spawn();
  EXPECT_TRUE(recorded().empty());
  own_entity_at(64, 80);
  __pre_spawn();
  EXPECT_EQ(recorded(), (lines{"entity 5 add [1002 206 48 64]", "entity 5 add [1003 206 48 80]",
                               "entity 14 [1002 2]", "entity 14 [1003 2]", "entity 4"}));
}

TEST_F(Prototype, TheIntermissionsNameTheirSceneAndWaitTheirTime) {
  __event_train_intermission(90);
  lines q = recorded();
  ASSERT_EQ(q.size(), 7u);
  EXPECT_EQ(q[2], "general 1 \"base/update_intermission/train.tmx\"");
  EXPECT_EQ(q[3], "general 3 [-48]");
  EXPECT_EQ(q[4], "general 4 [-160]");
  EXPECT_EQ(q.back(), "general 105 [90]");
  events.clear();
  __event_airplane_intermission();
  q = recorded();
  ASSERT_EQ(q.size(), 7u);
  EXPECT_EQ(q[2], "general 1 \"base/update_intermission/plane.tmx\"");
  EXPECT_EQ(q.back().rfind("general 105 [", 0), 0u);
}

}  // namespace GLIMMERKIN_TEST_FILE
