// The match's kinds, one row a kind: with two allies (the local player first) and three on the
// other side, the events each queues, its text byte for byte and its opener, and for the fight's
// kinds the doll, the icon effects and the slots.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/events/epq.h"
#include "game/match/match_dialog.h"
#include "game/match/move_dispatch.h"
#include "tests/game/match/match_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace match_kit;
using lines = std::vector<std::string>;

// Builds the expected lines of one speech: the text, the line that follows it, and a wait when
// sleep is not 0. A sleep of 0 leaves the wait line out altogether rather than writing an empty
// one, as the "used move" builder case needs. The text goes between the quotes unescaped, so
// newlines and control bytes must match the recorded line exactly.
lines speech(const std::string& text, int sleep) {
  lines l = {"dialog 2 \"" + text + "\"", "dialog 54"};
  if (sleep) l.push_back("general 105 [" + std::to_string(sleep) + "]");
  return l;
}
// The short wait of 60 frames; said_long doubles it to 120. Which of the two a kind uses is part
// of what its row checks.
lines said(const std::string& text) { return speech(text, 60); }
lines said_long(const std::string& text) { return speech(text, 120); }
// Appends b to a copy of a, so shared constants such as doll can be joined again and again
// unchanged. The order of the arguments is the order the events must be queued in, since the
// vectors are compared element by element.
lines then(lines a, const lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Expected from kind 8, and from kind 22 when its values are side 1, index 0, which is the local
// player.
const lines exit_sequence = {"general 50", "match 16", "general 105 [20]", "match 4"};
// The two bytes that end some of the texts. They belong to the text itself, so they are added
// inside the quotes, before the closing one.
const std::string persona = "\x1b\n";
// The doll made and the portrait's wait; the doll's removals.
const lines doll = {"picture 21 [5] icon [52 44 56 56]", "general 105 [60]"};
// The opener when the slot already holds a portrait: the same wait as in doll, but without the
// picture line that makes the icon.
const lines portrait_wait = {"general 105 [60]"};
// Two removals close a sequence that had to make the doll, while a sequence on a standing portrait
// closes with the single one below.
const lines removals = {"match 7", "match 7"};
const lines removal = {"match 7"};
lines then(lines a, const lines& b, const lines& c) { return then(then(std::move(a), b), c); }

// An event's line: the values up to the last that is not 0, as the queue recorder writes them.
std::string ev(const std::string& head, std::vector<int> values, const std::string& tail = "") {
  while (!values.empty() && values.back() == 0) values.pop_back();
  // Zeros inside the list stay and only trailing ones are dropped: {5, 0} becomes " [5]", while
  // {0, 957, 0, -2} keeps its four values.
  std::string s = head;
  // The first value opens the bracket and later ones are parted by spaces.
  for (size_t i = 0; i < values.size(); ++i) s += (i ? " " : " [") + std::to_string(values[i]);
  // When every value was 0 no bracket was opened, so none is closed: slot 0 alone gives the bare
  // head. The tail comes after the bracket, which is where a quoted text or file name stands.
  return (values.empty() ? s : s + "]") + tail;
}
const std::string effect = "vfx 14";
std::string wait(int frames) { return ev("general 105", {frames}); }
// The status animations' events on a slot (placed: a portrait stands there, so effects are queued).
lines shake() {
  lines l;
  // Six shakes with a wait of 5 between neighbours, eleven lines in all. There is no wait before
  // the first or after the last, so the caller supplies whatever pause comes next.
  for (int i = 0; i < 6; ++i) {
    if (i) l.push_back(wait(5));
    l.push_back("general 119");
  }
  return l;
}
// The colour line, the shakes, then picture levels climbing 7, 8, 9 and going back 8, 7, 0. The
// "picture 12" line comes straight after level 9, before that step's wait. The last swap has level
// 0, which ev trims, so for slot 1 it reads "picture 4 [1]".
lines bruise(int slot) {
  auto swap = [slot](int level) { return ev("picture 4", {slot, level}); };
  return then(lines{ev("picture 16", {slot, 0, 62887, 63349, 63999})}, shake(),
              {swap(7), wait(5), swap(8), wait(5), swap(9), ev("picture 12", {slot}), wait(5), swap(8), wait(5), swap(7),
               wait(5), swap(0), wait(60)});
}
// A rise and a drop differ in two places that must change together: the fourth value (-2 for a
// rise, 2 for a drop) and the overlay's file. As that value is not 0, the 0 before it stays in the
// line, even for slot 0.
lines stat_overlay(int slot, int color, bool grew) {
  return {ev("picture 17", {slot, color, 0, grew ? -2 : 2},
             grew ? " \"portrait/overlay/positive.bmp\"" : " \"portrait/overlay/negative.bmp\""),
          wait(100), ev("picture 12", {slot})};
}
// Starts with its own wait of 60, which is why the row for kind 112 puts only doll[0] in front of
// it and not the whole doll with its wait.
lines stamina(int slot) {
  lines l = {wait(60)};
  for (int i = 0; i < 8; ++i) l.push_back(effect);
  // Two lines are added per level, the picture and a wait of 8. The level then returns to 0 in the
  // closing line, where ev leaves only the slot.
  for (int level : {10, 11, 10}) l.insert(l.end(), {ev("picture 4", {slot, level}), wait(8)});
  return then(l, {ev("picture 4", {slot}), "vfx 58"});
}

// Puts a known match in place for the tests and offers played, which hands one event straight to
// the executioner. No playback or frame lies between the event and the lines it queues.
class MatchKinds : public match_kit::scene {
 protected:
  void SetUp() override {
    scene::SetUp();
    give_entity();
    // The order within a side gives the index that events use: side 1 has Hero at 0 and Pal at 1,
    // side 2 has Hedgehog at 0, crab at 1 and Owl at 2. Many rows rely on this, so a new fighter
    // belongs at the end of its side. The names are given in mixed case, while the expected texts
    // have them in capitals.
    deliver(side(1, 1, {{own_usci, hero, "Hero"}, {42, hero, "Pal"}}) +
            side(1, 2, {{5001, hedgehog, "Hedgehog"}, {5002, 12, "crab"}, {5003, 14, "Owl"}}));
  }
  // Each kind plays in a match not yet ended: a match ends once, so an end played by an earlier
  // row would leave a later one queueing nothing.
  static lines played(int kind, const std::vector<unsigned char>& values, const char* text) {
    match->_ended = false;
    // The bytes are handed over as plain chars together with their count. An empty list gives a
    // count of 0, which the rows with no values rely on.
    const match_event e(1, static_cast<char>(kind), reinterpret_cast<const char*>(values.data()),
                        static_cast<char>(values.size()), text);
    return queue_record::alone([&] { match_event_executioner::read(e); });
  }
};

// One event and the exact lines it must queue. Values are unsigned so that bytes such as 0xF0 can
// be written directly, a null text means the event carries none, and an empty queued list demands
// that nothing at all is queued.
struct kind_row {
  int kind;
  std::vector<unsigned char> values;
  const char* text;
  lines queued;
};

TEST_F(MatchKinds, EachKindQueuesItsSpeech) {
  // For kinds that name a fighter, the first two values are the side and the index: {2, 1} is
  // CRAB. Kinds 12 to 14 speak here when the second value is 1 and are silent for the others
  // tried. Kind 32 adds the efficacy, the hit count and the amount: {2, 1, 1, 3, 9} gives the
  // advantage line, three hits and 9 SP. An efficacy of 0 adds no line, and the amount is signed,
  // so 0xF0 shows as 240 - 256 = -16.
  const kind_row rows[] = {
      {1, {0, 3}, "A WILD", said("A WILD HEDGEHOG(S)\nshowed up!")},
      {2, {}, "A WILD ONE!", said("A WILD ONE!")},
      {3, {}, "WELL", said_long("WELL")},
      {4, {1}, nullptr, {}},
      {5, {}, "YOU WON!", said_long("YOU WON!")},
      {6, {}, nullptr, {}},
      {8, {}, nullptr, exit_sequence},
      {9, {0, 0, 50}, nullptr, said_long("You earned\n50$.")},
      {10, {}, "POTION", said_long("You received a\nPOTION.")},
      {11, {0, 0, 120}, nullptr, said_long("You received\n120 xp.")},
      {12, {1, 1}, "LEVEL UP", said_long("LEVEL UP")},
      {12, {1, 2}, "LEVEL UP", {}},
      {13, {1, 1}, "LEARNED", said_long("LEARNED")},
      {13, {1, 3}, "LEARNED", {}},
      {13, {1, 0}, "LEARNED", {}},
      {14, {1, 1}, "KICK", {"dialog 127 \"KICK\""}},
      {14, {1, 2}, "KICK", {}},
      {14, {1, 200}, "KICK", {}},
      {15, {2, 1}, nullptr, said("CRAB passed!")},
      {16, {1, 1}, nullptr, said("PAL tried\nto escape!")},
      {17, {2, 2}, "STRONG", then(said("OWL is\nbeing examined!"), said("STRONG"))},
      {18, {}, nullptr, said_long("And was successful!")},
      {19, {}, nullptr, said_long("But failed!")},
      {20, {}, nullptr, said("But missed!")},
      {21, {2, 0}, nullptr, said("HEDGEHOG\njumped in!")},
      {22, {1, 0}, nullptr, exit_sequence},
      {22, {1, 1}, nullptr, {}},
      {22, {2, 0}, nullptr, {}},
      {23, {2, 0}, "TACKLE", {"dialog 2 \"HEDGEHOG used TACKLE\""}},
      {25, {1}, nullptr, {}},
      {31, {2, 1, 12}, nullptr, said_long("CRAB recovered \n12 SP!" + persona)},
      {32, {2, 1, 1, 3, 9},
       nullptr,
       then(then(said_long("Type advantage!"), said_long("Hit3time(s)!\n")),
            said_long("CRAB drained \n9 SP!" + persona))},
      {32, {2, 1, 0, 1, 0xF0}, nullptr,
       then(said_long("Hit1time(s)!\n"), said_long("CRAB drained \n-16 SP!" + persona))},
      {35, {2, 0}, nullptr, said_long("HEDGEHOG guarded\nthe attack!")},
      {36, {2, 0}, nullptr, said_long("HEDGEHOG flinched!")},
      {37, {}, nullptr, said_long("Escape was prevented!")},
      {38, {2, 0}, nullptr, said_long("HEDGEHOG got bruised!")},
      {40, {2, 0}, nullptr, said_long("HEDGEHOG's bruise faded!")},
      {41, {2, 0}, nullptr, said_long("HEDGEHOG got burned!")},
      {43, {2, 0}, nullptr, said_long("HEDGEHOG is\nno longer burned!")},
      {44, {2, 0}, nullptr, said_long("HEDGEHOG became winded!")},
      {46, {2, 0}, nullptr, said_long("HEDGEHOG is\nno longer winded!")},
      {47, {2, 0}, nullptr, said_long("HEDGEHOG became soaked!")},
      {49, {2, 0}, nullptr, said_long("HEDGEHOG dried up!")},
      {50, {1, 0}, nullptr, said_long("HERO was toxified!")},
      {51, {1, 0}, nullptr, said_long("HERO was\nhurt by toxin!")},
      {52, {1, 0}, nullptr, said_long("HEROhas\nbeen cleansed!")},
      {53, {1, 0}, nullptr, said_long("HEROwas\nparalyzed!")},
      {54, {1, 0}, nullptr, said_long("HEROis\nparalyzed!")},
      {55, {1, 0}, nullptr, said_long("HERO is\nno longer paralyzed!")},
      {56, {2, 2}, nullptr, said_long("OWL froze!")},
      {57, {2, 2}, nullptr, said_long("OWL is\nfrozen solid!")},
      {58, {2, 2}, nullptr, said_long("OWL thawed out!")},
      {61, {2, 2}, nullptr, said_long("OWL is\nbeyond reach!")},
      {62, {2, 2}, nullptr, said_long("OWL braces!")},
      {63, {2, 2}, nullptr, said_long("OWL is\nundermined!")},
      {66, {2, 1}, nullptr, said_long("CRAB is charging up!")},
      {67, {2, 1}, nullptr, said_long("CRAB took\nthe corner spot!")},
      {68, {2, 1}, nullptr, said_long("CRAB throws up\nthe guard!")},
      {69, {2, 1}, nullptr, said_long("CRAB focuses!")},
      {70, {2, 1}, nullptr, said_long("CRAB is exposed!")},
      {71, {2, 1}, nullptr, said_long("CRAB is celebrated!")},
      {72, {2, 1}, nullptr, said_long("CRAB takes\na grapple hold!")},
      {73, {2, 1}, nullptr, said_long("CRAB is\ngrappled!")},
      {74, {2, 1}, nullptr, said_long("CRAB is\ngrappled!")},
      {75, {2, 1}, nullptr, said_long("CRAB breaks\nfree!")},
      {76, {1, 1}, nullptr, said_long("PAL fell asleep!")},
      {77, {1, 1}, nullptr, said_long("PAL is\nfast asleep!")},
      {78, {1, 1}, nullptr, said_long("PAL woke up!")},
      {79, {1, 1}, nullptr, said_long("PAL became\nconfused!")},
      {80, {1, 1}, nullptr, said_long("PAL is\nconfused!")},
      {81, {1, 1}, nullptr, said_long("PAL is\nno longer confused!")},
      {96, {}, nullptr, said_long("Sizzling heat engulfs!")},
      {97, {}, nullptr, said_long("The heat lingers.")},
      {98, {}, nullptr, said_long("Heat subsides.")},
      {99, {}, nullptr, said_long("Rain clouds gather!")},
      {100, {}, nullptr, said_long("Rain's coming down.")},
      {101, {}, nullptr, said_long("The rain has\ncleared!")},
      {102, {}, nullptr, said_long("Fog creeps in.")},
      {103, {}, nullptr, said_long("The fogs hangs heavy.")},
      {104, {}, nullptr, said_long("The fog clears.")},
      {105, {}, nullptr, said_long("Snowfall begins!")},
      {106, {}, nullptr, said_long("Snow is falling.")},
      {107, {}, nullptr, said_long("Snowfall is clearing!")},
      {108, {}, nullptr, said_long("Wind sweeps in!")},
      {109, {}, nullptr, said_long("Wind whips around.")},
      {110, {}, nullptr, said_long("The wind calms.")},
      {111, {2, 0}, "BERRY", said_long("HEDGEHOG used\nBERRY!")},
  };
  // The rows share one scene and run in order. Several kinds have more than one row, so the
  // failure message adds the number of values to help tell them apart.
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
  // The amount of kind 9 is its third byte read as signed, so 200 becomes 200 - 256 = -56. For
  // kind 1 the second value is the count, and only 1 drops the "(S)"; with no bytes the count
  // reads 0 and takes the plural form. An index beyond the side gives an empty name but the
  // sentence is still spoken, here starting with its space.
  const edge cases[] = {
      {"kind 9, a signed amount", 9, {0, 0, 200}, nullptr, said_long("You earned\n-56$.")},
      {"kind 1, one of them", 1, {0, 1}, "A WILD", said("A WILD HEDGEHOG\nshowed up!")},
      {"kind 1, two of them", 1, {0, 2}, "A WILD", said("A WILD HEDGEHOG(S)\nshowed up!")},
      {"missing bytes read 0 and no text is empty", 1, {}, nullptr, said(" HEDGEHOG(S)\nshowed up!")},
      {"a name nobody has", 15, {2, 7}, nullptr, said(" passed!")},
      {"a side value other than 1 names the other side", 15, {9, 0}, nullptr, said("HEDGEHOG passed!")},
  };
  for (const edge& c : cases) EXPECT_EQ(played(c.kind, c.values, c.text), c.queued) << c.name;
}

TEST_F(MatchKinds, KindSevenEmptiesTheDollSlotAtOnce) {
  // The doll is put into slot 5 by hand, with the same rectangle as the expected doll line, so the
  // test does not depend on another kind to make it.
  icon* doll = make_icon(portrait_path(hero).c_str(), 0, white_portrait, {0, 0, 56, 56}, {52, 44, 56, 56}, 0, false);
  core->_icon_controller.insert(5, doll);
  // An empty recording shows that the removal is not queued as an event. The slot is then looked
  // at with no frame run in between, so it must have been emptied during the call itself.
  EXPECT_TRUE(played(7, {}, nullptr).empty());
  EXPECT_EQ(core->_icon_controller.at(5), nullptr);
}

// Kinds 4, 6 and 25 queue nothing, so the playback runs on to the speech behind them in one frame.
TEST_F(MatchKinds, KindsThatQueueNothingLetThePlaybackRunOn) {
  match->_running = true;
  for (int kind : {4, 6, 25}) {
    // Clears what the previous kind's round left behind, so that each round is judged on its own
    // events.
    events.clear();
    box().clear();
    // Unlike played, this goes through delivery and a frame, so the playback's own loop is tested.
    // Two speeches follow the kind: the first shows that the playback ran on, the second that it
    // stopped there.
    deliver(event(1, kind, {1}) + event(1, 2, {}, "ON") + event(1, 2, {}, "LATER"));
    frame();
    // Only "LATER" may remain. If the kind had held the playback up, "ON" would still be listed in
    // front of it.
    EXPECT_EQ(queue_record::match_events(), std::vector<std::string>{"1 2 \"LATER\""}) << kind;
    // Removes the waiting "LATER", which would otherwise stand ahead of the next kind's events.
    cache._match._queued_events.clear();
  }
}

TEST_F(MatchKinds, TheTextBuilders) {
  // The builders are plain function pointers, so the lambdas in the table cannot capture and carry
  // their arguments as literals.
  struct builder_case {
    const char* name;
    void (*build)();
    lines queued;
  };
  // The hit argument picks the wording of a loss: 1 is plain, 2 adds the longer phrase, and 3
  // queues the dialog with no text but keeps both lines behind it. The stat builders take a side
  // and an index and look up name and slot: (2, 1) is CRAB on slot 1, (1, 0) is HERO on slot 5.
  // The "by string" ones take the name as given and touch no picture.
  const builder_case cases[] = {
      {"lost, hit 1", [] { lost_stamina_dialog("BOB", 1, 5); }, said_long("BOB lost \n5 SP!" + persona)},
      {"lost, hit 2", [] { lost_stamina_dialog("BOB", 2, -3); }, said_long("BOB lost \na whooping -3 SP!" + persona)},
      {"lost, any other hit", [] { lost_stamina_dialog("BOB", 3, 5); }, {"dialog 2", "dialog 54", "general 105 [120]"}},
      {"recovered", [] { recover_stamina_dialog("BOB", 1, 5); }, said_long("BOB recovered \n5 SP!" + persona)},
      {"times", [] { times_dialog(3); }, said_long("Hit3time(s)!\n")},
      {"efficacy 0", [] { efficacy_dialog(0); }, {}},
      {"efficacy below 0", [] { efficacy_dialog(-4); }, said_long("Type disadvantage!")},
      {"stat grew, no portrait in the slot", [] { stat_grew_dialog(2, 1, 2, "attack", 957); },
       then(then(doll, stat_overlay(1, 957, true)), said_long("CRAB's attack\ngrew by 2\n"), removals)},
      {"stat dropped, the own side", [] { stat_dropped_dialog(1, 0, -1, "hit", 417); },
       then(then(doll, stat_overlay(5, 417, false)), said_long("HERO's hit\ndropped by -1\n"), removals)},
      {"players stat grew", [] { players_stats_grew_by_string("BOB", "dodge", 4); },
       said_long("BOB's dodge\ngrew by 4\n")},
      {"players stat dropped", [] { players_stats_dropped_by_string("BOB", "dodge", 4); },
       said_long("BOB's dodge\ndropped by 4\n")},
      {"used move", [] { player_used_move_string("BOB", "KICK"); }, speech("BOB used\nKICK" + persona, 0)},
      {"status", [] { player_status_string("BOB", "IS OK"); }, said("BOB\nIS OK" + persona)},
      {"misses", [] { player_misses_string(); }, said_long("But misses!" + persona)},
      {"nothing happened", [] { nothing_happened_string(); }, said_long("Nothing happened" + persona)},
      {"fainted", [] { player_fainted_string("BOB"); }, said_long("BOB was\nbeaten!" + persona)},
      {"joined", [] { player_joined_the_battle_string("BOB"); }, said_long("BOB joined\nthe match!" + persona)},
  };
  for (const builder_case& c : cases) {
    // Both the flag and slot 5 are reset before a case, because the two stat cases each expect to
    // make the doll themselves. A doll left from the first would change how the second opens.
    zav_doll_is_live = false;
    core->_icon_controller.take_out(5);
    EXPECT_EQ(queue_record::alone(c.build), c.queued) << c.name;
  }
}

TEST_F(MatchKinds, NamesAndTheLocalPlayer) {
  // Room for ten characters and the terminator. The starting text makes it visible whether a
  // lookup wrote anything.
  char name[11] = "unchanged";
  // Side 2 ends at index 2, so index 3 finds nobody and the buffer keeps its old content. A caller
  // that needs an empty name must clear the buffer first.
  get_name(name, 2, 3);
  EXPECT_STREQ(name, "unchanged");
  get_name(name, 2, 1);
  EXPECT_STREQ(name, "CRAB");
  // The side is swapped and the index kept: (2, 1) looks at side 1, index 1, which is PAL, and (1,
  // 2) looks at side 2, index 2, which is OWL.
  get_opponent_name(name, 2, 1);
  EXPECT_STREQ(name, "PAL");
  get_opponent_name(name, 1, 2);
  EXPECT_STREQ(name, "OWL");
  // Side and index must both match. The ally at index 1, the same index on the other side, side 0
  // and a negative index are all refused.
  EXPECT_TRUE(is_this_client(1, 0));
  EXPECT_FALSE(is_this_client(1, 1));
  EXPECT_FALSE(is_this_client(2, 0));
  EXPECT_FALSE(is_this_client(0, 0));
  EXPECT_FALSE(is_this_client(1, -1));
}

// The fight's kinds. A move's animation is a stub that marks the slot and second value it was given
// with icon effect 9 + range; the table's other rows stay empty.
class FightKinds : public MatchKinds {
 protected:
  // The second value is shifted by 9, so a range of 0 is recorded as 9. That is the number stub_on
  // expects, so the rows also check that the animation was given range 0.
  static void stub(int pos, int range) { epq::icon_effect(pos, 9 + range); }
  static std::string stub_on(int slot) { return "picture 20 [" + std::to_string(slot) + " 9]"; }
  void SetUp() override {
    MatchKinds::SetUp();
    // One byte a pixel, 56 by 56. The image is written before sync_icons and before any kind asks
    // for the doll.
    pixel_kit::write_image("portrait/character/doll.bmp", 56, 56, std::vector<unsigned char>(56 * 56, 2));
    // Ids 1 and 9 have a row too, so when kind 30 queues nothing for them, that comes from the
    // kind and not from an empty table.
    const move_row rows[] = {{1, stub}, {8, stub}, {9, stub}, {30, stub}, {81, stub}, {200, stub}};
    add_move_rows(rows, static_cast<int>(std::size(rows)));
    match->sync_icons();
  }
  void TearDown() override {
    // The table outlives the fixture, so the stubs are taken out again; otherwise they would still
    // be there for later tests.
    for (move_animation& m : move_animations) m = nullptr;
    MatchKinds::TearDown();
  }
};

TEST_F(FightKinds, EachKindQueuesItsPicturesAndSpeech) {
  // On side 2 the index is the slot; on side 1 any index means the doll in slot 5. Kind 26 holds
  // side, index, hit, efficacy and amount: hit 1 draws icon effect 2, hit 2 draws 3, and hit 3
  // draws none. So {1, 0, 2, 0xFF, 7} makes the doll, draws "[5 3]", reads 0xFF as -1 for the
  // disadvantage line, and takes 7 SP from HERO. Kind 24 has the move id first and side and index
  // in its fourth and fifth bytes, while kind 30 has them right behind the id.
  const kind_row rows[] = {
      {26, {2, 1, 1, 1, 5}, nullptr,
       then({"picture 20 [1 2]"}, said_long("Type advantage!"), said_long("CRAB lost \n5 SP!" + persona))},
      {26, {1, 0, 2, 0xFF, 7}, nullptr,
       then(then(doll, {"picture 20 [5 3]"}), said_long("Type disadvantage!"),
            said_long("HERO lost \n7 SP!" + persona))},
      {26, {2, 0, 3, 0, 4}, nullptr, said_long("HEDGEHOG lost \n4 SP!" + persona)},
      {26, {2, 7, 1, 0, 4}, nullptr, said_long(" lost \n4 SP!" + persona)},
      {27, {1, 1}, nullptr, doll},
      {27, {2, 1}, nullptr, {}},
      {28, {2, 2, 1, 2, 1}, nullptr,
       then(then({"picture 20 [2 2]"}, said_long("Type advantage!")), said_long("Hit2time(s)!\n"),
            said_long("OWL lost \n1 SP!" + persona))},
      {28, {1, 1, 0, 3, 2}, nullptr,
       then(then(doll, {"picture 20 [5 3]"}), said_long("Hit3time(s)!\n"), said_long("PAL lost \n2 SP!" + persona))},
      {28, {2, 0, 0, 1, 9}, nullptr, then(said_long("Hit1time(s)!\n"), said_long("HEDGEHOG lost \n9 SP!" + persona))},
      {29, {2, 0, 1, 1}, nullptr, then(doll, said_long("HEDGEHOG grappled\nPAL!"))},
      {29, {1, 0, 2, 2}, nullptr, said_long("HERO grappled\nOWL!")},
      {33, {1, 0}, nullptr, then({"picture 20 [5 4]"}, said_long("HERO fainted!"))},
      {33, {2, 2}, nullptr, then({"picture 20 [2 4]"}, said_long("OWL fainted!"))},
      {33, {2, 9}, nullptr, said_long(" fainted!")},
      {39, {2, 1}, nullptr, then(portrait_wait, bruise(1), removal)},
      {42, {1, 0}, nullptr, then(doll, {wait(60), effect, effect, "picture 20 [5 2]"}, removals)},
      // No portrait in slot 4: the leaves' own wait makes the doll again, and only the waits stay.
      {45, {2, 4}, nullptr, then(doll, doll, then(lines(5, wait(20)), removals))},
      {48, {2, 0}, nullptr, then(portrait_wait, {wait(60), "general 120", wait(90), "general 119"}, removal)},
      {59, {1, 1}, nullptr, then(doll, {wait(60), effect}, removals)},
      {60, {2, 2}, nullptr, then(portrait_wait, {wait(60), effect, "picture 20 [2 4]"}, removal)},
      {82, {2, 1, 2}, nullptr,
       then(then(portrait_wait, stat_overlay(1, 957, true)), said_long("CRAB's attack\ngrew by 2\n"), removal)},
      {89, {1, 0, 0xFE}, nullptr,
       then(then(doll, stat_overlay(5, 957, false)), said_long("HERO's attack\ndropped by -2\n"), removals)},
      {112, {1, 0}, nullptr, then(lines{doll[0]}, stamina(5))},
      {113, {2, 1}, nullptr, stamina(1)},
      {24, {1, 0, 0, 1, 3}, nullptr, {stub_on(5), "general 105 [60]"}},
      {24, {1, 0, 0, 1, 0xFF}, nullptr, {stub_on(5), "general 105 [60]"}},
      {24, {1, 0, 0, 2, 2}, nullptr, {stub_on(2), "general 105 [60]"}},
      {24, {1, 0, 0, 0, 0}, nullptr, {stub_on(0), "general 105 [60]"}},
      {24, {1, 0, 0, 2, 5}, nullptr, {"general 105 [60]"}},
      {24, {1, 0, 0, 2, 0xFF}, nullptr, {"general 105 [60]"}},
      {24, {200, 0, 0, 2, 1}, nullptr, {stub_on(1), "general 105 [60]"}},
      {24, {}, nullptr, {"general 105 [60]"}},
      {30, {8, 2, 2}, nullptr, {stub_on(2)}},
      {30, {81, 1, 3}, nullptr, {stub_on(5)}},
      {30, {8, 2, 6}, nullptr, {}},
      {30, {9, 2, 2}, nullptr, {}},
      {30, {1, 2, 2}, nullptr, {}},
      {64, {1, 0}, nullptr, then(then(doll, {stub_on(0)}), said_long("HERO drained \n1 SP!" + persona), removals)},
      {65, {2, 1}, nullptr,
       then(then(portrait_wait, {stub_on(1)}), said_long("CRAB drained \n2 SP!" + persona), removal)},
  };
  for (const kind_row& r : rows) {
    // Empties the doll's slot before every row, since the rows on the own side expect the doll to
    // be made afresh whatever ran before them.
    core->_icon_controller.take_out(5);
    // Kinds 24, 26 and 30 have many rows, so the message prints the values themselves.
    EXPECT_EQ(played(r.kind, r.values, r.text), r.queued) << "kind " << r.kind << " " << testing::PrintToString(r.values);
  }
}

// Every stat pair through its builder, on the other side's first portrait and on the doll.
TEST_F(FightKinds, TheStatPairsNameTheirStat) {
  // The order is that of the kinds: 82 to 88 raise these seven stats and 89 to 95 lower them in
  // the same order.
  const char* const stats[] = {"attack", "zav attack", "defense", "zav defense", "hit", "dodge", "control"};
  // The overlays' colours, kind by kind from 82: the stats' own, 110 for a dropped zav defense.
  const int colors[14] = {957, 208, 904, 208, 417, 899, 915, 957, 208, 904, 110, 417, 899, 915};
  // For i = 10 the kind is 92, i % 7 is 3 and grew is false, so the row expects "zav defense",
  // colour 110 and "dropped by 3".
  for (int i = 0; i < 14; ++i) {
    const bool grew = i < 7;
    const std::string change = std::string(stats[i % 7]) + (grew ? "\ngrew by 3\n" : "\ndropped by 3\n");
    core->_icon_controller.take_out(5);
    EXPECT_EQ(played(82 + i, {2, 0, 3}, nullptr),
              then(then(portrait_wait, stat_overlay(0, colors[i], grew)), said_long("HEDGEHOG's " + change), removal))
        << 82 + i;
    // Emptied a second time so that the own side's half starts without a doll, even if the half
    // above left something in the slot.
    core->_icon_controller.take_out(5);
    // PAL has index 1, yet the overlay goes to slot 5: the index picks the name on the own side,
    // not the slot.
    EXPECT_EQ(played(82 + i, {1, 1, 3}, nullptr),
              then(then(doll, stat_overlay(5, colors[i], grew)), said_long("PAL's " + change), removals))
        << 82 + i;
  }
}

// With a row at every id a move family fills, the other ids only sleep: the table is read by the
// unsigned id, with no id standing for another.
TEST_F(FightKinds, IdsWithoutARowOnlySleep) {
  // Covers 1 to 138 without 92, and 200 to 210. Ids the fixture already filled fall inside these
  // ranges, so filling them again changes nothing.
  const auto has_animation = [](int id) { return (id >= 1 && id <= 138 && id != 92) || (id >= 200 && id <= 210); };
  for (int id = 0; id < 256; ++id)
    if (has_animation(id)) {
      const move_row row = {static_cast<unsigned char>(id), stub};
      add_move_rows(&row, 1);
    }
  // Runs through all 256 byte values, including 0 and those above 127. The event names side 1, so
  // a stub that runs marks slot 5. The wait is expected with or without a row.
  for (int id = 0; id < 256; ++id) {
    const lines expected = has_animation(id) ? lines{stub_on(5), "general 105 [60]"} : lines{"general 105 [60]"};
    EXPECT_EQ(played(24, {static_cast<unsigned char>(id), 0, 0, 1, 0}, nullptr), expected) << id;
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
