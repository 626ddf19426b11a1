// The battle prototype's scenes: the stranger's arrival and the closing card, the scripted battle
// finish through the match, the onlookers and the travel intermissions.
#include "sequences/prototype.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/match_hooks.h"
#include "platform/globals.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/queue_record.h"

namespace {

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

// The match's calls, each with the number of events queued before it.
lines match_calls;
void note(const std::string& what) { match_calls.push_back(what + " after " + std::to_string(events.size())); }

TEST_F(Prototype, TheBattleFinishCallsTheMatchBetweenItsOwnEvents) {
  match_calls.clear();
  match_hooks.create_zav_doll = [] { note("doll"); };
  match_hooks.match_effect_hyperblaster = [](int pos, int range) {
    note("pillar " + std::to_string(pos) + " " + std::to_string(range));
  };
  match_hooks.picture_crit = [](int slot) { note("crit " + std::to_string(slot)); };
  match_hooks.picture_defeated = [](int slot) { note("defeated " + std::to_string(slot)); };
  match_hooks.lost_stamina_dialog = [](const char* name, char hit, char n) {
    note(std::string("stamina ") + name + " " + std::to_string(hit) + " " + std::to_string(n));
  };
  match_hooks.health_counter_event = [](int a, int b, int c) {
    note("counter " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  };
  // The opponent's name fills its field to the last byte.
  boxer_profile opponent;
  std::memset(opponent._name, 'K', sizeof opponent._name);
  cache._match._others.push_back(opponent);

  __ember_battle_ending();
  EXPECT_EQ(match_calls, (lines{"doll after 2", "pillar 1 1 after 2", "crit 5 after 2", "defeated 5 after 4",
                          "stamina KKKKKKKKKKK 1 20 after 6", "counter 20 0 20 after 6"}));
  const lines q = recorded();
  ASSERT_EQ(q.size(), 10u);
  EXPECT_EQ(q[1], "dialog 54");  // the finishing move waits for the speech's last letter
  EXPECT_EQ(lines(q.begin() + 2, q.begin() + 6),
            (lines{"general 9 [1 38]", "general 105 [120]", "general 9 [1 39]", "general 105 [120]"}));
  EXPECT_EQ(q[6], "dialog 54");  // the counter has rolled before the closing speech
  EXPECT_EQ(q[7], "dialog 2 \"The battle is\nover!\" 58");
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

}  // namespace
