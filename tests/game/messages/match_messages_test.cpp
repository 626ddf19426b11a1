#include "game/messages/match_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/events/event_packer.h"
#include "game/match/match_controller.h"
#include "platform/globals.h"
#include "tests/game/messages/message_kit.h"
#include "tests/kit/queue_record.h"
#include "tests/kit/world_kit.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;
using calls = std::vector<std::string>;

// A match is on unless a test ends it: only then are its events taken. A world is loaded, as a
// match start needs.
class MatchMessages : public MessageTest {
 protected:
  world_kit::world_session session;

  void SetUp() override {
    MessageTest::SetUp();
    world->_map = std::make_shared<map>();
    battle_controller._intermission = true;
    events.clear();
  }
  void TearDown() override {
    battle_controller._intermission = false;
    events.clear();
    MessageTest::TearDown();
  }
};

// The battle starts with the flag as its background's; a start while one is on is ignored.
TEST_F(MatchMessages, AStartMatchStartsTheBattleWithItsSignedFlag) {
  for (int flag : {1, -1}) {
    battle_controller._intermission = false;
    events.clear();
    receive(keyword(10, 1) + byte(flag) + keyword(10, 1) + byte(2) + marker(1));
    EXPECT_TRUE(battle_controller._intermission) << flag;
    EXPECT_EQ(queue_record::only(queue_record::recorded(), "match 1 "),
              (std::vector<std::string>{"match 1 " + queue_record::numbers({flag})}))
        << flag;
    EXPECT_EQ(marked(), 1) << flag;
  }
  battle_controller._intermission = false;
  events.clear();
  receive(marker(2) + keyword(10, 1));
  EXPECT_FALSE(battle_controller._intermission);
  EXPECT_EQ(events.size(), 0);
}

TEST_F(MatchMessages, MatchUpdatesQueueEventsThatOwnTheirValuesAndText) {
  struct update_case {
    const char* name;
    std::string body;
    std::vector<unsigned char> values;
    const char* text;  // null: no text
  };
  std::string many;
  std::vector<unsigned char> many_values;
  for (int i = 0; i < 200; ++i) {
    many += byte(i);
    many_values.push_back(static_cast<unsigned char>(i));
  }
  const update_case cases[] = {
      {"no values, no text: four value fields", byte(0) + byte(0), {}, nullptr},
      {"text cut to its length", byte(0) + byte(5) + text("ABCDEFG"), {}, "ABCDE"},
      {"text shorter than its length", byte(0) + byte(9) + text("ABC"), {}, "ABC"},
      {"values", byte(3) + byte(7) + byte(0xFE) + byte(0) + byte(0), {7, 0xFE, 0}, nullptr},
      {"a count above 127", byte(200) + many + byte(1) + text("XY"), many_values, "X"},
  };
  for (const update_case& c : cases) {
    SetUp();
    receive(keyword(10, 3) + i32(-70) + byte(0x85) + c.body + marker(1));
    ASSERT_EQ(cache._match._queued_events.size(), 1u) << c.name;
    const match_event& e = cache._match._queued_events[0];
    EXPECT_EQ(e._id, -70) << c.name;
    EXPECT_EQ(static_cast<unsigned char>(e._type), 0x85) << c.name;
    EXPECT_EQ(e._size, c.values.size()) << c.name;
    EXPECT_EQ(e._values, c.values) << c.name;
    ASSERT_EQ(e._str.has_value(), c.text != nullptr) << c.name;
    if (c.text) {
      EXPECT_EQ(*e._str, c.text) << c.name;
    }
    EXPECT_EQ(marked(), 1) << c.name;
  }
}

TEST_F(MatchMessages, AMatchUpdateShortOfFieldsQueuesNothing) {
  const std::string cases[] = {
      i32(1) + byte(2) + byte(0),                               // three fields
      i32(1) + byte(2) + byte(3) + byte(1) + byte(2) + byte(0),  // a value and the length missing
      i32(1) + byte(2) + byte(0) + byte(4),                     // the text missing
  };
  for (const std::string& body : cases) {
    receive(keyword(10, 3) + body);
    EXPECT_TRUE(cache._match._queued_events.empty());
  }
}

// An ended match's late events would play first in the next match: while none is on they are
// refused, with one line and one record a packet however many came.
TEST_F(MatchMessages, EventsWhileNoMatchIsOnAreRefusedWithALineAPacket) {
  fault_log_capture capture;
  battle_controller._intermission = false;
  std::string packet;
  for (int id = 7; id < 10; ++id) packet += keyword(10, 3) + i32(id) + byte(8) + byte(0) + byte(0);
  testing::internal::CaptureStdout();
  receive(packet + marker(1));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "ERROR\tMatch event while no match is on (7) (3 in one packet)\n");
  EXPECT_TRUE(fault_recorded("Match event while no match is on (7) (3 in one packet)"));
  EXPECT_TRUE(cache._match._queued_events.empty());
  EXPECT_EQ(marked(), 1) << "the walk goes on past them";
  battle_controller._intermission = true;
  receive(packet + marker(1));
  EXPECT_EQ(cache._match._queued_events.size(), 3u);
}

std::string fighter(int usci, const std::string& name) {
  return i32(usci) + i32(14) + text(name) + i32(0x40) + byte(0x12) + byte(0xF6) + byte(200) + byte(1) + byte(2) +
         byte(3) + colors(0, 1000, 20000, 63999);
}

// A refused start's packet goes on with its match's sides, opening speech and options: they are that
// match's, and none reaches the match that runs (a state under the speech's id would hand the player
// a new turn, the speech would lift his choice's lock, the options would fill the turn). The start's
// one ERROR line stands for them. Before the start, and in the next packet, they are the running
// match's.
TEST_F(MatchMessages, ARefusedStartsOwnMessagesInItsPacketReachNoMatch) {
  struct refusal_case {
    const char* name;
    bool world_loaded;
    std::string line;
  };
  const refusal_case refusals[] = {
      {"a match is on", true, "ERROR\t(start_battle) a match is already on; the start is ignored.\n"},
      {"no world is loaded", false, "ERROR\t(start_battle) no world is loaded; the start is ignored.\n"},
  };
  const std::string own_side = keyword(10, 4) + i32(1) + byte(1) + byte(1) + fighter(41, "KIM");
  const std::string speech = keyword(10, 3) + i32(1) + byte(2) + byte(0) + byte(11) + text("A WILD ONE!");
  const std::string options = keyword(4, 9) + byte(1) + byte(1) + byte(0) + text("FIGHT") + text("") + byte(0);
  const std::string start = keyword(10, 1) + byte(0);
  const std::string messages[] = {own_side, speech, options, own_side + speech + options};
  // What of the messages reached the match: its states, its events, the turn's options.
  auto reached = [] {
    return cache._match._allys_states.size() + cache._match._queued_events.size() + cache._data._option.size();
  };
  auto fresh = [] {
    cache._match = match_data();
    cache._data._option.clear();
  };
  for (const refusal_case& r : refusals) {
    for (const std::string& message : messages) {
      SCOPED_TRACE(testing::Message() << r.name << ", message of " << message.size() << " bytes");
      fresh();
      if (!r.world_loaded) world->_map.reset();
      testing::internal::CaptureStdout();
      receive(start + message + marker(1));
      EXPECT_EQ(testing::internal::GetCapturedStdout(), r.line);
      EXPECT_EQ(reached(), 0u);
      EXPECT_EQ(marked(), 1) << "the walk goes on past them";
      world->_map = std::make_shared<map>();
      receive(message + marker(1));
      EXPECT_GT(reached(), 0u) << "the next packet's are the running match's";
      fresh();
      testing::internal::CaptureStdout();
      receive(message + start + marker(1));
      testing::internal::GetCapturedStdout();
      EXPECT_GT(reached(), 0u) << "those before the start are the running match's";
    }
  }
  fresh();
}

TEST_F(MatchMessages, TheFirstStateOfASideBecomesItsRosterAndEveryStateIsKept) {
  receive(keyword(10, 4) + i32(5) + byte(1) + byte(3) + fighter(11, "ONE") + fighter(12, "TWOTWOTWOTWO") +
          fighter(13, "THREE") + marker(1));
  const match_data& m = cache._match;
  ASSERT_EQ(m._allys.size(), 3u);
  ASSERT_EQ(m._allys_states.size(), 1u);
  EXPECT_EQ(m._allys_states[0]._id, 5);
  EXPECT_EQ(m._allys_states[0]._vec.size(), 3u);
  EXPECT_EQ(hook_calls::calls, (calls{"team_roster 1 3"}));
  const boxer_profile& b = m._allys[1];
  EXPECT_EQ(b._usci, 12);
  EXPECT_EQ(b._prod, 14);
  EXPECT_STREQ(b._name, "TWOTWOTWOT");
  EXPECT_EQ(b._status._effects1, 0x40);
  EXPECT_EQ(b._status._effects2, 0x12);
  EXPECT_EQ(b._max_sp, -10);
  EXPECT_EQ(b._status._sp, 200);
  EXPECT_EQ(b._match._played, 1);
  EXPECT_EQ(b._match._axn_index, 2);
  EXPECT_EQ(b._match._axn_target_pos, 3);
  EXPECT_EQ(b._colors[1], 1000);
  EXPECT_EQ(b._colors[2], 20000);
  EXPECT_EQ(b._colors[3], 63999);
  EXPECT_EQ(marked(), 1);

  // A later state of the same side waits for its event; the other side starts its own roster.
  receive(keyword(10, 4) + i32(6) + byte(1) + byte(1) + fighter(21, "NEW") + keyword(10, 4) + i32(6) + byte(2) +
          byte(2) + fighter(31, "A") + fighter(32, "B"));
  EXPECT_EQ(m._allys.size(), 3u);
  EXPECT_EQ(m._allys_states.size(), 2u);
  EXPECT_EQ(m._allys_states[1]._vec[0]._usci, 21);
  EXPECT_EQ(m._others.size(), 2u);
  EXPECT_EQ(m._others_states.size(), 1u);
  EXPECT_EQ(hook_calls::calls, (calls{"team_roster 1 3", "team_roster 2 2"}));
}

TEST_F(MatchMessages, ASidesUpdateForAnotherSideStoresNothing) {
  fault_log_capture capture;
  testing::internal::CaptureStdout();
  receive(keyword(10, 4) + i32(5) + byte(3) + byte(1) + fighter(11, "ONE") + marker(1));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR\t(add_team_stats) invalid side (3)"), std::string::npos) << out;
  EXPECT_TRUE(fault_recorded("invalid side (3)"));
  EXPECT_TRUE(cache._match._allys.empty() && cache._match._others.empty());
  EXPECT_TRUE(cache._match._allys_states.empty() && cache._match._others_states.empty());
  EXPECT_TRUE(hook_calls::calls.empty());
  EXPECT_EQ(marked(), 1);
}

TEST_F(MatchMessages, ASidesUpdateIsTakenWholeOrNotAtAll) {
  // No fighters: three fields are the whole message, and the one after it is handled.
  receive(keyword(10, 4) + i32(5) + byte(2) + byte(0) + marker(1));
  EXPECT_EQ(cache._match._others_states.size(), 1u);
  EXPECT_EQ(marked(), 1);
  // Two fighters announced, one and a half sent.
  std::string half = fighter(12, "B");
  half.resize(half.size() - 20);
  receive(keyword(10, 4) + i32(6) + byte(1) + byte(2) + fighter(11, "A") + half);
  EXPECT_TRUE(cache._match._allys_states.empty());
}

// A server may send any number of fighters, states and events; what the match keeps stays bounded.
TEST_F(MatchMessages, ASideKeepsAtMostItsFightersAndTheWalkGoesOn) {
  fault_log_capture capture;
  std::string fighters;
  for (int i = 0; i < max_side_fighters + 3; ++i) fighters += fighter(100 + i, "F");
  testing::internal::CaptureStdout();
  receive(keyword(10, 4) + i32(5) + byte(2) + byte(max_side_fighters + 3) + fighters + marker(1));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR\t(unpack_sides_update)"), std::string::npos) << out;
  EXPECT_TRUE(fault_recorded("8 fighters in a side"));
  const match_data& m = cache._match;
  ASSERT_EQ(m._others_states.size(), 1u);
  ASSERT_EQ(m._others_states[0]._vec.size(), static_cast<size_t>(max_side_fighters));
  EXPECT_EQ(m._others_states[0]._vec.back()._usci, 100 + max_side_fighters - 1);
  EXPECT_EQ(m._others.size(), static_cast<size_t>(max_side_fighters));
  EXPECT_EQ(marked(), 1);
}

TEST_F(MatchMessages, AFullListOfStatesDropsItsOldest) {
  std::string packet;
  const int sent = max_side_states + 3;
  for (int id = 1; id <= sent; ++id) packet += keyword(10, 4) + i32(id) + byte(1) + byte(1) + fighter(id, "A");
  receive(packet + marker(1));
  const match_data& m = cache._match;
  ASSERT_EQ(m._allys_states.size(), static_cast<size_t>(max_side_states));
  EXPECT_EQ(m._allys_states.front()._id, 4);  // states 1 to 3 went
  EXPECT_EQ(m._allys_states.back()._id, sent);
  EXPECT_EQ(m._allys[0]._usci, 1);  // the roster is still the first state's
  EXPECT_EQ(marked(), 1);
}

TEST_F(MatchMessages, AFullEventQueueRefusesTheNewest) {
  fault_log_capture capture;
  std::string packet;
  const int sent = max_queued_events + 2;
  for (int id = 1; id <= sent; ++id) packet += keyword(10, 3) + i32(id) + byte(5) + byte(0) + byte(0);
  testing::internal::CaptureStdout();
  receive(packet + marker(1));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR\t(unpack_match_update) match event queue full"), std::string::npos) << out;
  EXPECT_TRUE(fault_recorded("event 1025 refused. (2 in one packet)"));
  const std::vector<match_event>& q = cache._match._queued_events;
  ASSERT_EQ(q.size(), static_cast<size_t>(max_queued_events));
  EXPECT_EQ(q.front()._id, 1);
  EXPECT_EQ(q.back()._id, max_queued_events);
  EXPECT_EQ(marked(), 1);
}

}  // namespace GLIMMERKIN_TEST_FILE
