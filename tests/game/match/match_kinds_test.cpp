// The speaking kinds, one row a kind: with two allies (the local player first) and three on the
// other side, the events each queues, its text byte for byte and its opener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/match/match_dialog.h"
#include "tests/game/match/match_scene.h"

namespace {

using namespace match_kit;
using lines = std::vector<std::string>;

lines speech(const std::string& text, int sleep) {
  lines l = {"dialog 2 \"" + text + "\"", "dialog 54"};
  if (sleep) l.push_back("general 105 [" + std::to_string(sleep) + "]");
  return l;
}
lines L(const std::string& text) { return speech(text, 60); }
lines LL(const std::string& text) { return speech(text, 120); }
lines then(lines a, const lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
const lines exit_sequence = {"general 50", "match 16", "general 105 [20]", "match 4"};
const std::string persona = "\x1b\n";

class MatchKinds : public match_kit::scene {
 protected:
  void SetUp() override {
    scene::SetUp();
    give_entity();
    deliver(side(1, 1, {{own_usci, hero, "Hero"}, {42, hero, "Pal"}}) +
            side(1, 2, {{5001, hedgehog, "Hedgehog"}, {5002, 12, "crab"}, {5003, 14, "Owl"}}));
  }
  static lines played(int kind, const std::vector<unsigned char>& values, const char* text) {
    const match_event e(1, static_cast<char>(kind), reinterpret_cast<const char*>(values.data()),
                        static_cast<char>(values.size()), text);
    return queue_record::alone([&] { match_event_executioner::read(e); });
  }
};

struct kind_row {
  int kind;
  std::vector<unsigned char> values;
  const char* text;
  lines queued;
};

TEST_F(MatchKinds, EachKindQueuesItsSpeech) {
  const kind_row rows[] = {
      {1, {0, 3}, "A WILD", L("A WILD HEDGEHOG(S)\nshowed up!")},
      {2, {}, "A WILD ONE!", L("A WILD ONE!")},
      {3, {}, "WELL", LL("WELL")},
      {4, {1}, nullptr, {}},
      {5, {}, "YOU WON!", LL("YOU WON!")},
      {6, {}, nullptr, {}},
      {8, {}, nullptr, exit_sequence},
      {9, {0, 0, 50}, nullptr, LL("You earned\n50$.")},
      {10, {}, "POTION", LL("You received a\nPOTION.")},
      {11, {0, 0, 120}, nullptr, LL("You received\n120 xp.")},
      {12, {1, 1}, "LEVEL UP", LL("LEVEL UP")},
      {12, {1, 2}, "LEVEL UP", {}},
      {13, {1, 1}, "LEARNED", LL("LEARNED")},
      {13, {1, 3}, "LEARNED", {}},
      {13, {1, 0}, "LEARNED", {}},
      {14, {1, 1}, "KICK", {"dialog 127 \"KICK\""}},
      {14, {1, 2}, "KICK", {}},
      {14, {1, 200}, "KICK", {}},
      {15, {2, 1}, nullptr, L("CRAB passed!")},
      {16, {1, 1}, nullptr, L("PAL tried\nto escape!")},
      {17, {2, 2}, "STRONG", then(L("OWL is\nbeing examined!"), L("STRONG"))},
      {18, {}, nullptr, LL("And was successful!")},
      {19, {}, nullptr, LL("But failed!")},
      {20, {}, nullptr, L("But missed!")},
      {21, {2, 0}, nullptr, L("HEDGEHOG\njumped in!")},
      {22, {1, 0}, nullptr, exit_sequence},
      {22, {1, 1}, nullptr, {}},
      {22, {2, 0}, nullptr, {}},
      {23, {2, 0}, "TACKLE", {"dialog 2 \"HEDGEHOG used TACKLE\""}},
      {25, {1}, nullptr, {}},
      {31, {2, 1, 12}, nullptr, LL("CRAB recovered \n12 SP!" + persona)},
      {32, {2, 1, 1, 3, 9},
       nullptr,
       then(then(LL("Type advantage!"), LL("Hit3time(s)!\n")), LL("CRAB drained \n9 SP!" + persona))},
      {32, {2, 1, 0, 1, 0xF0}, nullptr, then(LL("Hit1time(s)!\n"), LL("CRAB drained \n-16 SP!" + persona))},
      {35, {2, 0}, nullptr, LL("HEDGEHOG guarded\nthe attack!")},
      {36, {2, 0}, nullptr, LL("HEDGEHOG flinched!")},
      {37, {}, nullptr, LL("Escape was prevented!")},
      {38, {2, 0}, nullptr, LL("HEDGEHOG got bruised!")},
      {40, {2, 0}, nullptr, LL("HEDGEHOG's bruise faded!")},
      {41, {2, 0}, nullptr, LL("HEDGEHOG got burned!")},
      {43, {2, 0}, nullptr, LL("HEDGEHOG is\nno longer burned!")},
      {44, {2, 0}, nullptr, LL("HEDGEHOG became winded!")},
      {46, {2, 0}, nullptr, LL("HEDGEHOG is\nno longer winded!")},
      {47, {2, 0}, nullptr, LL("HEDGEHOG became soaked!")},
      {49, {2, 0}, nullptr, LL("HEDGEHOG dried up!")},
      {50, {1, 0}, nullptr, LL("HERO was toxified!")},
      {51, {1, 0}, nullptr, LL("HERO was\nhurt by toxin!")},
      {52, {1, 0}, nullptr, LL("HEROhas\nbeen cleansed!")},
      {53, {1, 0}, nullptr, LL("HEROwas\nparalyzed!")},
      {54, {1, 0}, nullptr, LL("HEROis\nparalyzed!")},
      {55, {1, 0}, nullptr, LL("HERO is\nno longer paralyzed!")},
      {56, {2, 2}, nullptr, LL("OWL froze!")},
      {57, {2, 2}, nullptr, LL("OWL is\nfrozen solid!")},
      {58, {2, 2}, nullptr, LL("OWL thawed out!")},
      {61, {2, 2}, nullptr, LL("OWL is\nbeyond reach!")},
      {62, {2, 2}, nullptr, LL("OWL braces!")},
      {63, {2, 2}, nullptr, LL("OWL is\nundermined!")},
      {66, {2, 1}, nullptr, LL("CRAB is charging up!")},
      {67, {2, 1}, nullptr, LL("CRAB took\nthe corner spot!")},
      {68, {2, 1}, nullptr, LL("CRAB throws up\nthe guard!")},
      {69, {2, 1}, nullptr, LL("CRAB focuses!")},
      {70, {2, 1}, nullptr, LL("CRAB is exposed!")},
      {71, {2, 1}, nullptr, LL("CRAB is celebrated!")},
      {72, {2, 1}, nullptr, LL("CRAB takes\na grapple hold!")},
      {73, {2, 1}, nullptr, LL("CRAB is\ngrappled!")},
      {74, {2, 1}, nullptr, LL("CRAB is\ngrappled!")},
      {75, {2, 1}, nullptr, LL("CRAB breaks\nfree!")},
      {76, {1, 1}, nullptr, LL("PAL fell asleep!")},
      {77, {1, 1}, nullptr, LL("PAL is\nfast asleep!")},
      {78, {1, 1}, nullptr, LL("PAL woke up!")},
      {79, {1, 1}, nullptr, LL("PAL became\nconfused!")},
      {80, {1, 1}, nullptr, LL("PAL is\nconfused!")},
      {81, {1, 1}, nullptr, LL("PAL is\nno longer confused!")},
      {96, {}, nullptr, LL("Sizzling heat engulfs!")},
      {97, {}, nullptr, LL("The heat lingers.")},
      {98, {}, nullptr, LL("Heat subsides.")},
      {99, {}, nullptr, LL("Rain clouds gather!")},
      {100, {}, nullptr, LL("Rain's coming down.")},
      {101, {}, nullptr, LL("The rain has\ncleared!")},
      {102, {}, nullptr, LL("Fog creeps in.")},
      {103, {}, nullptr, LL("The fogs hangs heavy.")},
      {104, {}, nullptr, LL("The fog clears.")},
      {105, {}, nullptr, LL("Snowfall begins!")},
      {106, {}, nullptr, LL("Snow is falling.")},
      {107, {}, nullptr, LL("Snowfall is clearing!")},
      {108, {}, nullptr, LL("Wind sweeps in!")},
      {109, {}, nullptr, LL("Wind whips around.")},
      {110, {}, nullptr, LL("The wind calms.")},
      {111, {2, 0}, "BERRY", LL("HEDGEHOG used\nBERRY!")},
  };
  for (const kind_row& r : rows)
    EXPECT_EQ(played(r.kind, r.values, r.text), r.queued) << "kind " << r.kind << " [" << r.values.size() << "]";
}

TEST_F(MatchKinds, EdgeCases) {
  struct edge {
    const char* name;
    int kind;
    std::vector<unsigned char> values;
    const char* text;
    lines queued;
  };
  const edge cases[] = {
      {"kind 9, a signed amount", 9, {0, 0, 200}, nullptr, LL("You earned\n-56$.")},
      {"kind 1, one of them", 1, {0, 1}, "A WILD", L("A WILD HEDGEHOG\nshowed up!")},
      {"kind 1, two of them", 1, {0, 2}, "A WILD", L("A WILD HEDGEHOG(S)\nshowed up!")},
      {"missing bytes read 0 and no text is empty", 1, {}, nullptr, L(" HEDGEHOG(S)\nshowed up!")},
      {"a name nobody has", 15, {2, 7}, nullptr, L(" passed!")},
      {"a side value other than 1 names the other side", 15, {9, 0}, nullptr, L("HEDGEHOG passed!")},
  };
  for (const edge& c : cases) EXPECT_EQ(played(c.kind, c.values, c.text), c.queued) << c.name;
}

TEST_F(MatchKinds, KindSevenEmptiesTheDollSlotAtOnce) {
  icon* doll = make_icon(portrait_path(hero).c_str(), 0, white_portrait, {0, 0, 56, 56}, {52, 44, 56, 56}, 0, false);
  core->_icon_controller.insert(5, doll);
  EXPECT_TRUE(played(7, {}, nullptr).empty());
  EXPECT_EQ(core->_icon_controller.at(5), nullptr);
}

// Kinds 4, 6 and 25 queue nothing, so the playback runs on to the speech behind them in one frame.
TEST_F(MatchKinds, KindsThatQueueNothingLetThePlaybackRunOn) {
  match->_running = true;
  for (int kind : {4, 6, 25}) {
    events.clear();
    box().clear();
    deliver(event(1, kind, {1}) + event(1, 2, {}, "ON") + event(1, 2, {}, "LATER"));
    frame();
    EXPECT_EQ(queue_record::match_events(), std::vector<std::string>{"1 2 \"LATER\""}) << kind;
    cache._match._queued_events.clear();
  }
}

TEST_F(MatchKinds, TheTextBuilders) {
  struct builder_case {
    const char* name;
    void (*build)();
    lines queued;
  };
  const builder_case cases[] = {
      {"lost, hit 1", [] { lost_stamina_dialog("BOB", 1, 5); }, LL("BOB lost \n5 SP!" + persona)},
      {"lost, hit 2", [] { lost_stamina_dialog("BOB", 2, -3); }, LL("BOB lost \na whooping -3 SP!" + persona)},
      {"lost, any other hit", [] { lost_stamina_dialog("BOB", 3, 5); }, {"dialog 2", "dialog 54", "general 105 [120]"}},
      {"recovered", [] { recover_stamina_dialog("BOB", 1, 5); }, LL("BOB recovered \n5 SP!" + persona)},
      {"times", [] { times_dialog(3); }, LL("Hit3time(s)!\n")},
      {"efficacy 0", [] { efficacy_dialog(0); }, {}},
      {"efficacy below 0", [] { efficacy_dialog(-4); }, LL("Type disadvantage!")},
      {"stat grew", [] { stat_grew_dialog(2, 1, 2, "attack", 957); }, LL("CRAB's attack\ngrew by 2\n")},
      {"stat dropped", [] { stat_dropped_dialog(1, 0, -1, "hit", 417); }, LL("HERO's hit\ndropped by -1\n")},
      {"players stat grew", [] { players_stats_grew_by_string("BOB", "dodge", 4); }, LL("BOB's dodge\ngrew by 4\n")},
      {"players stat dropped", [] { players_stats_dropped_by_string("BOB", "dodge", 4); },
       LL("BOB's dodge\ndropped by 4\n")},
      {"used move", [] { player_used_move_string("BOB", "KICK"); }, speech("BOB used\nKICK" + persona, 0)},
      {"status", [] { player_status_string("BOB", "IS OK"); }, L("BOB\nIS OK" + persona)},
      {"misses", [] { player_misses_string(); }, LL("But misses!" + persona)},
      {"nothing happened", [] { nothing_happened_string(); }, LL("Nothing happened" + persona)},
      {"fainted", [] { player_fainted_string("BOB"); }, LL("BOB was\nbeaten!" + persona)},
      {"joined", [] { player_joined_the_battle_string("BOB"); }, LL("BOB joined\nthe match!" + persona)},
  };
  for (const builder_case& c : cases) EXPECT_EQ(queue_record::alone(c.build), c.queued) << c.name;
}

TEST_F(MatchKinds, NamesAndTheLocalPlayer) {
  char name[11] = "unchanged";
  get_name(name, 2, 3);
  EXPECT_STREQ(name, "unchanged");
  get_name(name, 2, 1);
  EXPECT_STREQ(name, "CRAB");
  get_opponent_name(name, 2, 1);
  EXPECT_STREQ(name, "PAL");
  get_opponent_name(name, 1, 2);
  EXPECT_STREQ(name, "OWL");
  EXPECT_TRUE(is_this_client(1, 0));
  EXPECT_FALSE(is_this_client(1, 1));
  EXPECT_FALSE(is_this_client(2, 0));
  EXPECT_FALSE(is_this_client(0, 0));
  EXPECT_FALSE(is_this_client(1, -1));
}

}  // namespace
