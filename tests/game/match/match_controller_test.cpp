// The match controller: the portraits' places, hidden fighters, the start and its intermission,
// a start refused while a match is on, and the local allies of scripted battles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/screens/loading_screen.h"
#include "tests/game/match/match_scene.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace match_kit;

using MatchController = match_kit::scene;

// Builds n opponents with ids from 5001 up and names H0, H1 and so on. Only the one at index
// hidden_at gets hidden_bits: other_fighters(2, 1, 0x02) gives 5001 with bits 0 and 5002 with
// 0x02. The default of -1 matches no index, so nobody is hidden.
std::vector<fighter> other_fighters(int n, int hidden_at = -1, int hidden_bits = 0) {
  std::vector<fighter> list;
  for (int i = 0; i < n; ++i) {
    std::string name = "H";
    name += std::to_string(i);
    list.push_back({5001 + i, hedgehog, name, i == hidden_at ? hidden_bits : 0});
  }
  return list;
}

TEST_F(MatchController, PortraitsStandAtTheirPlacesByTheNumberOfOthers) {
  // Each place is the top left corner of a 56 x 56 portrait, so the probes at (x, y) and (x + 55,
  // y + 55) hit its first and last pixel.
  struct place_case {
    int count;
    std::vector<std::pair<int, int>> places;
  };
  const place_case cases[] = {
      {1, {{56, 24}}},
      {2, {{56, 24}, {104, 24}}},
      {3, {{8, 24}, {56, 24}, {104, 24}}},
      {5, {{8, 24}, {56, 24}, {104, 24}, {32, 0}, {80, 0}}},
  };
  for (const place_case& c : cases) {
    SCOPED_TRACE(c.count);
    cache._match = match_data();
    running_match({{own_usci, hero, "Hero", 0, 1}}, other_fighters(c.count));
    match->sync_icons();
    frame();
    for (auto [x, y] : c.places) {
      EXPECT_TRUE(white(x, y)) << x << "," << y;
      EXPECT_TRUE(white(x + 55, y + 55)) << x << "," << y;
    }
    // Only a lone portrait has bare picture on both sides. It covers 56 to 111 across and 24 to 79
    // down, so 55, 112 and row 80 lie just outside; with two, the second starts at 104 and
    // overlaps the first.
    if (c.count == 1) {
      EXPECT_FALSE(white(55, 24));
      EXPECT_FALSE(white(112, 24));
      EXPECT_FALSE(white(56, 80));
    }
  }
}

TEST_F(MatchController, HiddenFightersShowNothing) {
  for (int bits : {0x02, 0x10}) {
    SCOPED_TRACE(bits);
    cache._match = match_data();
    running_match({{own_usci, hero, "Hero", 0, 1}}, other_fighters(2, 1, bits));
    match->sync_icons();
    // Blackened first, so that white found afterwards was drawn by the next frame and is not left
    // from the pass before, which ended with the portrait shown.
    fill_picture(pixel_kit::black);
    frame();
    EXPECT_TRUE(white(56, 24));
    // The hidden portrait's place is 104 to 159 across, while its neighbour ends at 111. Both
    // probes lie right of that, where only the hidden one could turn them white.
    EXPECT_FALSE(white(115, 30));
    EXPECT_FALSE(white(130, 50));
    battle_controller.show_icon(1);
    frame();
    EXPECT_TRUE(white(130, 50)) << "show_icon gives the portrait its size back";
  }
}

TEST_F(MatchController, TheIntermissionEndsOnlyWhenTheLoadingScreenHolds) {
  deliver(start(0) + side(1, 2, other_fighters(1)));
  EXPECT_TRUE(battle_controller._intermission);
  EXPECT_FALSE(battle_controller.empty());
  int f = 0;
  // The limit of 400 keeps an intermission that never ends from hanging the test; the ASSERT after
  // the loop then reports it.
  while (battle_controller._intermission && f < 400) {
    frame();
    ++f;
    // The frame that ends the intermission also starts the match, so it is counted in f but must
    // skip the checks below, which hold only while the opening lasts.
    if (!battle_controller._intermission) break;
    EXPECT_FALSE(match->_running);
    EXPECT_FALSE(loading_screen->_running && loading_screen->holding()) << f;
  }
  ASSERT_FALSE(battle_controller._intermission);
  EXPECT_EQ(f, 61) << "the frame that starts the loading screen, then its 60 frames up to the hold";
  EXPECT_TRUE(match->_running);
  EXPECT_FALSE(loading_screen->_running);
  EXPECT_NE(core->_icon_controller.at(0), nullptr) << "the portraits are in place";
  EXPECT_TRUE(match->_mask & _match_::pending_dialog);
  ASSERT_TRUE(battle_controller._animated_bg);
  EXPECT_EQ(battle_controller._animated_bg->_id, 0);
}

TEST_F(MatchController, AStartWithoutAnEntityRunsAndASecondStartIsIgnored) {
  deliver(start(3));
  EXPECT_EQ(match->_special, 3);
  for (int i = 0; i < 100 && !match->_running; ++i) frame();
  ASSERT_TRUE(match->_running);
  ASSERT_TRUE(battle_controller._animated_bg);
  EXPECT_EQ(battle_controller._animated_bg->_id, 3);
  // Emptied here so that the check below sees only what the second start would queue.
  events.clear();
  const std::string out = event_kit::printed([&] { deliver(start(0)); });
  EXPECT_NE(out.find("ERROR\t"), std::string::npos);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(match->_special, 3);
  EXPECT_FALSE(battle_controller._intermission);
}

TEST_F(MatchController, AStartWithAnEntityQueuesTheTransitionInsideTheSnapshot) {
  give_entity();
  for (int special : {0, 1}) {
    SCOPED_TRACE(special);
    events.clear();
    // A fresh controller keeps the second pass from starting in the state that the first
    // start_battle left.
    battle_controller = match_controller();
    battle_controller.start_battle(special);
    const std::vector<std::string> q = queued();
    // Guards the indexing below, which reads the first two and the last two entries.
    ASSERT_GE(q.size(), 3u);
    EXPECT_EQ(q[0], "world 4");
    EXPECT_EQ(q[1], special ? "world 32 [7]" : "general 105 [20]");
    EXPECT_EQ(q[q.size() - 2], "world 5");
    EXPECT_EQ(q.back(), special ? "match 1 [1]" : "match 1");
    EXPECT_EQ(queue_record::only(q, "general 113"), std::vector<std::string>{"general 113 [60 2]"});
  }
}

TEST_F(MatchController, LocalAlliesAndTheSpecialBattle) {
  deliver(side(1, 1, {{own_usci, hero, "Hero"}}));
  create_local_allys(0);
  // The hero was delivered to the own side just before, so the call must leave none of that list
  // behind.
  EXPECT_TRUE(cache._match._allys.empty());
  // As a choice in the server's last match left them: a story's battle starts without them too.
  match->_timeout_timer = _match_::commit_lock - 10;
  match->_mask = _match_::pending_dialog;
  battle_start_special(5);
  EXPECT_TRUE(match->_running);
  EXPECT_EQ(match->_timeout_timer, 0);
  EXPECT_EQ(match->_mask, 0);
  ASSERT_TRUE(battle_controller._animated_bg);
  EXPECT_EQ(battle_controller._animated_bg->_id, 5);
  ASSERT_EQ(cache._match._allys.size(), 1u);
  const boxer_profile& b = cache._match._allys[0];
  EXPECT_EQ(b._usci, 1000);
  EXPECT_STREQ(b._name, "untitled");
  EXPECT_EQ(b._max_sp, 200);
  EXPECT_EQ(b._status._sp, 200);
  EXPECT_EQ(b._match._played, 1);
  EXPECT_EQ(b._prod, 0);
  // The pointers are compared, so get_boxer must return the entry in the cached list itself and
  // not a copy.
  EXPECT_EQ(get_boxer(1000), &cache._match._allys[0]);
  EXPECT_EQ(get_boxer(999), nullptr);
}

TEST_F(MatchController, TheCurrentBoxerAndThePlayedMark) {
  give_entity();
  running_match({{42, hero, "Pal", 0, 1}, {own_usci, hero, "Hero", 0, 0}}, {{5001, hedgehog, "H", 0, 0}});
  // Pal stands first but has played, so the turn passes to the next ally who has not. Once the own
  // side is done it goes to the others, and 0 means that everyone has played.
  EXPECT_EQ(match->get_current_boxer_usci(), own_usci);
  match->set_client_to_has_played();
  EXPECT_EQ(match->get_current_boxer_usci(), 5001);
  cache._match._others[0]._match._played = 1;
  EXPECT_EQ(match->get_current_boxer_usci(), 0);
}

// The local player's turn clears the pending frame for the choice only once the lock has run out and
// the server's options have come; until the choice menu exists, nothing else opens.
TEST_F(MatchController, ThePendingFrameWaitsForTheLockTheOptionsAndThePlayersTurn) {
  give_entity();
  struct turn_case {
    const char* name;
    int timer;
    bool options;
    long long first_unplayed;
    bool cleared;
  };
  // Each of the last three cases breaks a single condition of the first, so a wrong result points
  // to the condition that was ignored.
  const turn_case cases[] = {
      {"all there", 0, true, own_usci, true},
      {"the lock still runs", 5, true, own_usci, false},
      {"no options yet", 0, false, own_usci, false},
      {"another player's turn", 0, true, 42, false},
  };
  for (const turn_case& c : cases) {
    cache._match = match_data();
    // The first ally is the only fighter yet to play, so the turn is his. The second takes
    // whichever of own_usci and 42 is left: in the last case 42 is first and the local player has
    // already played.
    running_match({{c.first_unplayed, hero, "First", 0, 0}, {own_usci == c.first_unplayed ? 42 : own_usci, hero, "B", 0, 1}},
                  {{5001, hedgehog, "H", 0, 1}});
    cache._data._option.assign(c.options ? 1 : 0, dialog_item());
    match->_timeout_timer = c.timer;
    match->set_dialog_to_pending();
    frame();
    EXPECT_EQ(!(match->_mask & _match_::pending_dialog), c.cleared) << c.name;
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
