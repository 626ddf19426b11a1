// The side conversations: the radio man's question and its answers, the kid's speeches over the
// buffered item list, the scientist's question, the characters they need, and the wording rules.
#include "sequences/side_conversations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/messages/dataset_messages.h"
#include "gui/questions.h"
#include "platform/globals.h"
#include "game/world/world_tokens.h"
#include "norvane/core/packet_explorer.h"
#include "sequences/prototype.h"
#include "sequences/story_sequences.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/queue_record.h"

namespace GLIMMERKIN_TEST_FILE {

using lines = std::vector<std::string>;
using queue_record::recorded;
using queue_record::speeches;

constexpr int own_id = 1;

struct SideConversations : ::testing::Test {
  entity_kit::entity_world fixture;
  event_kit::event_session session;

  void SetUp() override {
    story_sequences = default_story_sequences;
    radio_guy_first = false;
    fixture.own._entity = fixture.place(own_id, 203, 64, 80);
  }
  void TearDown() override {
    radio_guy_first = false;
    _do_once = 0;
    cache = _cache_();
    events.clear();
  }
  entity* character(int usci, int prod) { return fixture.place(usci, prod, 64, 64).get(); }
};

TEST_F(SideConversations, TheRadioManExplainsWhicheverAnswerIsGiven) {
  entity* radio_man = character(40, 312312);
  EXPECT_EQ(check_entity_triggers(radio_man), 1);
  EXPECT_TRUE(radio_guy_first);
  const lines asked = recorded();
  ASSERT_GE(asked.size(), 3u);
  EXPECT_EQ(asked.front(), "entity 14 [40 2]");  // he turns down, to the player
  EXPECT_EQ(asked[asked.size() - 3], "dialog 2 \"Have you heard of\nthe new radios?\" 62");
  EXPECT_EQ(asked.back(), "dialog 11 [8 9 " + std::to_string(static_cast<int>(question::heard_of_radios)) + "]");

  lines explained[2];
  for (int code : {8, 9}) {
    events.clear();
    run_menu_conditions(code);
    explained[code - 8] = recorded();
    EXPECT_EQ(speeches(), lines{"The frequency you\ntune decides\x03who you meet.\x03" "Every guest room\nhas such a radio."})
        << code;
  }
  EXPECT_EQ(explained[0], explained[1]);

  // Later talks ask nothing.
  events.clear();
  EXPECT_EQ(check_entity_triggers(radio_man), 1);
  EXPECT_EQ(speeches(), lines{"Have you tried\nyour room's radio?\x03You never know\nwho you'll meet!"});
  for (const std::string& l : recorded()) EXPECT_NE(l.rfind("dialog 11", 0), 0u) << l;
}

TEST_F(SideConversations, TheKidPraisesEachShirtOrAsksAboutHisOwn) {
  auto shirt = [](const char* name, char type) {
    item it;
    std::strncpy(it._name, name, sizeof it._name - 1);
    it._type = type;
    return it;
  };
  struct kid_case {
    const char* name;
    std::vector<item> items;
    lines said;
  };
  const kid_case cases[] = {
      {"no items", {}, {"Do you like my\nnew shirt?"}},
      {"no shirts", {shirt("rock", 0), shirt("cap", 7)}, {"Do you like my\nnew shirt?"}},
      {"two shirts among others",
       {shirt("cap", 6), shirt("rock", 0), shirt("Tee 2", 6)},
       {"Wow. That's a cool\nCAP!", "Wow. That's a cool\nTEE 2!"}},
  };
  entity* kid = character(41, 216);
  for (const kid_case& c : cases) {
    events.clear();
    cache._data._buffer_items = c.items;
    EXPECT_EQ(check_entity_triggers(kid), 1) << c.name;
    EXPECT_EQ(speeches(), c.said) << c.name;
    const lines q = recorded();
    ASSERT_GE(q.size(), 2u);
    // The box is closed, then the kid's talk flag cleared.
    EXPECT_EQ(q[q.size() - 2], "dialog 3") << c.name;
    EXPECT_EQ(q.back(), "entity 26 [41 4]") << c.name;
  }
}

// One field of a received packet as the packet reader sees it: length, payload, a zero.
struct fragments {
  std::vector<std::string> store;
  std::vector<char*> at;

  void add(const std::string& payload) { store.push_back(std::string(1, char(payload.size())) + payload + '\0'); }
  void i32(int v) { add(std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); }
  packet_explorer explorer() {
    at.clear();
    for (std::string& f : store) at.push_back(f.data() + 1);
    return packet_explorer(at.data(), static_cast<int>(at.size()));
  }
};

TEST_F(SideConversations, TheLargestShirtListKeepsEverySpeechWithinItsEvent) {
  // The most the server's item list can hold: 127 entries, each name longer than its field.
  constexpr int most = 127;
  fragments f;
  f.add(std::string(1, char(most)));
  for (int i = 0; i < most; ++i) {
    f.i32(i);
    f.i32(i);
    f.add(std::string(30, 'w') + '\0');
    f.add(std::string("SUMMARY") + '\0');
    f.i32(0);
    f.i32(0);
    f.add(std::string{6, 1, 1, 0, 0});
  }
  packet_explorer pe = f.explorer();
  unpack_buffer_items(&pe);
  ASSERT_EQ(cache._data._buffer_items.size(), static_cast<size_t>(most));

  event_sequence_event_kid();
  const lines said = speeches();
  ASSERT_EQ(said.size(), static_cast<size_t>(most));
  for (const std::string& s : said) {
    EXPECT_LT(s.size(), static_cast<size_t>(__event::str_size));
    EXPECT_EQ(s, "Wow. That's a cool\nWWWWWWWWWW!");
  }

  // A list built in the client may fill a name field to its last byte.
  item full;
  std::memset(full._name, 'z', sizeof full._name);
  std::memset(full._summary, 'q', sizeof full._summary);
  full._type = 6;
  cache._data._buffer_items = {full};
  events.clear();
  event_sequence_event_kid();
  EXPECT_EQ(speeches(), lines{"Wow. That's a cool\nZZZZZZZZZZZ!"});
}

TEST_F(SideConversations, TheScientistsQuestionAnswersThroughTheMenu) {
  entity* scientist = character(42, 209);
  struct step_case {
    int step;
    bool asks;
  };
  for (const step_case c : {step_case{0, false}, {1, false}, {2, true}, {7, true}}) {
    events.clear();
    _do_once = c.step;
    EXPECT_EQ(check_entity_triggers(scientist), 0) << c.step;
    ASSERT_FALSE(recorded().empty()) << c.step;
    EXPECT_EQ(recorded().back() == "dialog 11 [32 33 " + std::to_string(static_cast<int>(question::have_fruit)) + "]", c.asks) << c.step;
  }
  EXPECT_EQ(speeches(), lines{"You have fruit for\nme?"});
  const std::pair<int, const char*> answers[] = {{32, "Good!"}, {33, "Too bad!"}};
  for (auto [code, said] : answers) {
    events.clear();
    run_menu_conditions(code);
    EXPECT_EQ(speeches(), lines{said}) << code;
  }
}

TEST_F(SideConversations, ScenesThatNameACharacterQueueNothingForAMissingOne) {
  // The dog scene opens the pet box on the professor's entity.
  event_sequence_dog();
  EXPECT_TRUE(recorded().empty());
  character(43, 208);
  event_sequence_dog();
  EXPECT_EQ(recorded(), lines{"dialog 66 [43]"});

  // The grandmother's reminder turns the grandfather left when he is there.
  events.clear();
  event_sequence_event_granny_1();
  for (const std::string& l : recorded()) EXPECT_EQ(l.find("entity 14"), std::string::npos) << l;
  events.clear();
  fixture.place(44, 213, 96, 96);
  event_sequence_event_granny_1();
  EXPECT_EQ(recorded().back(), "entity 14 [44 3]");
}

// A speech page fits the box: two lines at most, each at most 18 letters once the persona word
// (at most 5 letters) is put in. A line holds letters: a line break that ends the page (the match's
// stamina text ends so) opens none.
void expect_fits_the_box(const std::string& speech) {
  std::string page;
  auto check = [&speech](const std::string& p) {
    int lines_on_page = 1, letters = 0;
    bool broken = false;
    for (char c : p) {
      if (c == '\n') {
        broken = true;
        letters = 0;
        continue;
      }
      if (broken) ++lines_on_page;
      broken = false;
      letters += c == '\x1a' || c == '\x1b' ? 5 : 1;
      EXPECT_LE(letters, 18) << speech;
    }
    EXPECT_LE(lines_on_page, 2) << speech;
  };
  for (char c : speech) {
    if (c == '\x02' || c == '\x03') {
      check(page);
      page.clear();
    } else {
      page += c;
    }
  }
  if (!page.empty()) check(page);
}

TEST_F(SideConversations, EverySpeechFitsTheBox) {
  for (int prod : {209, 210, 212, 213, 216, 208, 123123, 312312, 321312, 1231233, 123123123})
    fixture.place(100 + prod % 1000, prod, 96, 96);
  std::strcpy(cache._data._client_prof._name, "ROBIN");
  cache._data._buffer_items = {item()};
  cache._data._buffer_items[0]._type = 6;
  std::strcpy(cache._data._buffer_items[0]._name, "SWEATER");
  void (*const scenes[])() = {
      event_sequence_event_granny_1, talk_to_scientist1, talk_to_scientist1_2, talk_to_scientist1_back,
      talk_to_scientist1_back_yes, talk_to_scientist1_back_no, talk_to_scientist2, event_sequence_event_kid,
      event_sequence_radio_guy_did_you_know, event_sequence_radio_guy_did_you_know_no,
      event_sequence_radio_guy_you_never, event_sequence_event_picnic_lady_1, event_sequence_green_fruit,
      event_sequence_trucker, event_sequence_other, event_sequence_neighbor, event_sequence_neighbor2,
      __ember_arrives, __fade_out, __ember_battle_ending, about_to_leave};
  // Pages quoted as they stand, a received item's three lines among them.
  const std::string quoted = "ROBIN put the\nPOTION x5 in\nthe ITEM POCKET.\x02";
  int spoken = 0;
  for (auto scene : scenes) {
    events.clear();
    scene();
    for (const std::string& s : speeches()) {
      ++spoken;
      if (s != quoted) expect_fits_the_box(s);
    }
  }
  EXPECT_GT(spoken, 25);
}

}  // namespace GLIMMERKIN_TEST_FILE
