// World tokens: which trigger fires on a map, a zone, a door or a character, what a story that
// queues nothing claims, the confirmation menu's answers and the maps' fixed events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/world_tokens_content.h"
#include "game/events/core_controller.h"
#include "game/entities/entity.h"
#include "game/events/event_packer.h"
#include "game/world/level.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "game/world/world_tokens.h"
#include "sequences/story_sequences.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

// The stories that ran, in order; each queues one speech unless quiet.
std::vector<std::string> stories;
// When set, a story is recorded but queues nothing, which is how the tests stand for a story that
// declines to play.
bool quiet = false;

// Records first and queues second, so a quiet story still shows that its trigger was reached.
void told(const std::string& name) {
  stories.push_back(name);
  if (!quiet) events.dialog(15, name.c_str());
}

// Recording stories in every slot of the table.
story_table recording() {
  story_table t = default_story_sequences;
  t.play_truck_sequence_2 = [] { told("truck"); };
  t.introduction_granny_part1_outdoor = [] { told("granny 1"); };
  t.introduction_granny_part2_indoor = [] { told("granny 2"); };
  t.gramps_switch = [] { told("gramps"); };
  t.play_white_5 = [] { told("lab"); };
  t.border_control = [] { told("border"); };
  // Stories that take an argument put it in the recorded name, so a test sees which chip or token
  // was passed.
  t.tutorial_zav_lab_pt2_yes = [](int chip) { told("chip " + std::to_string(chip)); };
  t.tutorial_zav_lab_pt2_no = [] { told("lab no"); };
  t.granny_explains_stamina_sequence = [] { told("stamina"); };
  t.introduction_granny_part3_ending = [] { told("granny 3"); };
  t.event_sequence_radio_guy_did_you_know_no = [] { told("radio no"); };
  t.talk_to_scientist1_back_yes = [] { told("scientist yes"); };
  t.talk_to_scientist1_back_no = [] { told("scientist no"); };
  t.hide_zav_chip_at_varnels_lab = [](int token) { told("hide " + std::to_string(token)); };
  t.forest_guard = [] { told("forest guard"); };
  t.zone_restricted = [] { told("zone guard"); };
  return t;
}

struct WorldTokens : ::testing::Test {
  entity_kit::entity_world fixture;
  event_kit::event_session session;
  std::shared_ptr<entity> own;

  void SetUp() override {
    world_tokens_content::init_tokens();
    // The table is global, so TearDown has to put the default back.
    story_sequences = recording();
    stories.clear();
    quiet = false;
    own = fixture.place(1, 203, 32, 32);
    fixture.own._entity = own;
  }
  void TearDown() override {
    story_sequences = default_story_sequences;
    // Statuses are kept on the shared tokens, not in the cache; without this a status of 1 would
    // carry over into later tests.
    for (const auto& t : world_tokens_content::_tokens) t->_status = 0;
    cache = _cache_();
  }
  // The server's list: every condition of each token, at its status.
  void tokens(std::initializer_list<std::pair<int, int>> list) {
    // Replaces the list, so a second call in one test starts over.
    cache._data._token_triggers.clear();
    for (auto [id, status] : list) {
      // Several conditions may share an id, so the loop does not stop at the first match.
      for (const auto& t : world_tokens_content::_tokens)
        if (t->_id == id) t->_status = static_cast<char>(status);
      add_world_token_for_testing(id);
    }
  }
};

TEST_F(WorldTokens, AMapTokenAtZeroStartsItsStoryAndPlaysItAtOnce) {
  tokens({{1, 0}});
  EXPECT_EQ(activate_map_world_token(5), 1);
  EXPECT_EQ(stories, std::vector<std::string>{"truck"});
  // One update ran: what the story queued is playing already.
  EXPECT_EQ(event_kit::fakes::log, std::vector<std::string>{"prompt truck"});

  stories.clear();
  event_kit::fakes::log.clear();
  // At status 1 the trigger still claims the map, returning 1, but starts no story and queues
  // nothing.
  tokens({{1, 1}});
  EXPECT_EQ(activate_map_world_token(5), 1);
  EXPECT_TRUE(stories.empty());
  EXPECT_TRUE(event_kit::fakes::log.empty());
  // No listed token has a trigger for map 7, so nothing is claimed.
  EXPECT_EQ(activate_map_world_token(7), 0);
}

TEST_F(WorldTokens, OnMapThreeOnlyTheMapTriggerFires) {
  // Token 4 belongs to this map too, through its door, as the next test shows. Its story must not
  // run just because the map is entered.
  tokens({{3, 0}, {4, 0}});
  EXPECT_EQ(activate_map_world_token(3), 1);
  EXPECT_EQ(stories, std::vector<std::string>{"granny 2"});
}

TEST_F(WorldTokens, DoorsAreClaimedOnlyByAStoryThatQueued) {
  world_kit::test_map m(20, 20);
  world_kit::lent_map lent(m);
  m.m->_id = 3;
  const auto door = fixture.place(60, 12, 32, 32);
  door->set_name("xd");
  // The friend code is the number by which the entryway trigger tells doors apart.
  door->set_friend_code(2);
  tokens({{4, 0}});

  // The story queued a speech, so it claims the door: no passage starts and the entryway is not
  // blocked.
  world->check_entryway_collision(m.m.get(), own.get());
  EXPECT_EQ(stories, std::vector<std::string>{"gramps"});
  EXPECT_FALSE(world->_block_entryway);

  // Without the grandfather the story queues nothing: the door works.
  events.clear();
  stories.clear();
  // Same door and same token; only the empty queue differs, and it decides whether the passage
  // goes ahead.
  quiet = true;
  world->check_entryway_collision(m.m.get(), own.get());
  EXPECT_EQ(stories, std::vector<std::string>{"gramps"});
  EXPECT_TRUE(world->_block_entryway);
  // The six events are the passage's own, since the quiet story added none.
  EXPECT_EQ(events._q.size(), 6u);

  // An entryway without a number matches no trigger.
  events.clear();
  stories.clear();
  // The passage above set this flag, so it is put back before the next check.
  world->_block_entryway = false;
  door->set_friend_code(0);
  EXPECT_EQ(activate_entryway_world_token(3, door.get()), 0);
  EXPECT_TRUE(stories.empty());
}

TEST_F(WorldTokens, BorderControlRefusesWithoutClaimingAndNoPassageFollows) {
  world_kit::test_map m(20, 20);
  world_kit::lent_map lent(m);
  m.m->_id = 2;
  const auto door = fixture.place(60, 12, 32, 32);
  door->set_friend_code(3);
  tokens({{12, 0}});
  // Returns 0 although the story ran and queued its speech, unlike the door of the test above,
  // where a queued speech means a claim.
  EXPECT_EQ(activate_entryway_world_token(2, door.get()), 0);
  EXPECT_EQ(stories, std::vector<std::string>{"border"});
  events.clear();
  world->check_entryway_collision(m.m.get(), own.get());
  // A passage would have added its six events to this one, so the count shows that the zero above
  // did not open the way.
  EXPECT_EQ(events._q.size(), 1u);  // the refusal alone
  EXPECT_FALSE(world->_block_entryway);
}

TEST_F(WorldTokens, CharactersAndRegions) {
  tokens({{4, 0}, {10, 0}});
  const auto gramps = fixture.place(61, 213, 64, 64);
  // The token that guards the door on map 3 also answers to this character, and the same rule
  // about queued events applies.
  EXPECT_EQ(check_entity_world_token(gramps.get()), 1);
  quiet = true;
  EXPECT_EQ(check_entity_world_token(gramps.get()), 0);  // nothing queued: the menu opens
  const auto nobody = fixture.place(62, 191, 64, 64);
  // Product 0 must match no trigger; region 0 below is treated alike.
  nobody->_prod = 0;
  EXPECT_EQ(check_entity_world_token(nobody.get()), 0);
  EXPECT_EQ(activate_region_world_token(0), 0);
  // Stories are still quiet here, so a region's claim does not depend on something being queued.
  EXPECT_EQ(activate_region_world_token(500), 1);
  EXPECT_EQ(get_player_world_token(10)->_region_id, 500);
  EXPECT_EQ(get_player_world_token(99), nullptr);
}

TEST_F(WorldTokens, TheCompletionEventRemovesTheTokensTriggers) {
  tokens({{4, 0}, {1, 0}});
  // The event carries the token's id as its one float, here 4. Nothing is removed until the core
  // plays it in the update below.
  events.general(33, std::vector<float>{4}.data(), 1);
  core_controller->update(0);
  EXPECT_EQ(get_player_world_token(4), nullptr);
  EXPECT_NE(get_player_world_token(1), nullptr);
}

TEST_F(WorldTokens, ConfirmationAnswers) {
  // Codes 2, 3 and 4 map to chips 2, 1 and 3, not in rising order, and codes 8 and 9 share one
  // story.
  const std::pair<int, const char*> rows[] = {{2, "chip 2"},   {3, "chip 1"},   {4, "chip 3"},
                                              {5, "lab no"},   {6, "stamina"},  {7, "granny 3"},
                                              {8, "radio no"}, {9, "radio no"}, {32, "scientist yes"},
                                              {33, "scientist no"}};
  for (auto [code, story] : rows) {
    stories.clear();
    run_menu_conditions(code);
    EXPECT_EQ(stories, std::vector<std::string>{story}) << code;
  }
  stories.clear();
  // Codes next to the handled ranges, 2 to 9 and 32 to 33, where a wrong bound would show first.
  for (int code : {0, 1, 10, 31, 34}) run_menu_conditions(code);
  EXPECT_TRUE(stories.empty());
}

TEST_F(WorldTokens, TheLabHidesOnlyTheChipsOfItsTokens) {
  // Tokens 7 and 6 are listed but hide nothing. Token 18 at status 1 is hidden like those at 0, so
  // the status does not matter here.
  tokens({{17, 0}, {18, 1}, {7, 0}, {19, 0}, {6, 1}});
  world_kit::test_map m(4, 4);
  m.m->_id = 9;
  check_local_event_map(m.m.get());
  EXPECT_EQ(stories, (std::vector<std::string>{"hide 17", "hide 18", "hide 19"}));
  stories.clear();
  // The same tokens on another map: the map's id alone switches the hiding off.
  m.m->_id = 8;
  check_local_event_map(m.m.get());
  EXPECT_TRUE(stories.empty());
}

TEST_F(WorldTokens, EventRectanglesCallTheGuardsWhileTheCoreIsIdle) {
  fixture.layout.rect(9, 1, "forest restricted", 0, 0, 64, 64);
  fixture.layout.rect(9, 2, "restricted zone", 128, 0, 64, 64);
  fixture.layout.rect(9, 3, "somewhere", 256, 0, 64, 64);
  world_kit::lent_map lent(fixture.layout);
  // A guard that queued a speech would leave the core busy, and the next rectangle would then call
  // nobody.
  quiet = true;
  // One position inside each rectangle: 0 to 63, 128 to 191 and 256 to 319. The third has a name
  // that no guard answers to.
  for (int x : {32, 160, 288}) {
    own->set_rect_xy(x, 32);
    world->update(world->_map.get(), &world->_entities, 1);
  }
  EXPECT_EQ(stories, (std::vector<std::string>{"forest guard", "zone guard"}));
  stories.clear();
  // A waiting speech makes the core busy, so the rectangle that called the forest guard before now
  // stays silent.
  events.dialog(15, "busy");
  own->set_rect_xy(32, 32);
  world->update(world->_map.get(), &world->_entities, 1);
  EXPECT_TRUE(stories.empty());
}

}  // namespace GLIMMERKIN_TEST_FILE
