// The grandmother of the rest home: her walk with the player to the door on map 1, and inside on
// map 3 her question about stamina, whose two answers both end in the completed token 3.
#include <gtest/gtest.h>

#include <vector>

#include "content/world_tokens_content.h"
#include "game/entities/entity_lookup.h"
#include "game/world/level.h"
#include "game/world/world.h"
#include "gui/questions.h"
#include "platform/globals.h"
#include "game/world/world_tokens.h"
#include "sequences/granny.h"
#include "sequences/story_sequences.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/queue_record.h"

namespace GLIMMERKIN_TEST_FILE {

using event_kit::fakes;
using queue_record::bytes;
using queue_record::recorded;
using strings = std::vector<std::string>;

constexpr int me = 1, granny = 100022;
const char* const question = "Are you familiar\nwith SP?\x03";
const char* const stamina =
    "SP stand for\nstamina points.\x03If your stamina\npoints hits zero,\x03you'll tumble.\x03" "After a tumble,\x03you will "
    "wake up\nat the nearest\nREST HOME.\x03Just a heads-up,\x03you'll lose some\nof your funds.\n";
const char* const ending = "Rest upstairs\nwhenever you like.\x03PROF.VARNI waits\nacross the street.\x03";

class Granny : public ::testing::Test {
 protected:
  entity_kit::entity_world fixture{330, 200};
  std::unique_ptr<world_kit::lent_map> lent = std::make_unique<world_kit::lent_map>(fixture.layout);
  event_kit::event_session session;
  _core_controller_& core = *session.core;

  void SetUp() override {
    register_stories();  // her tokens start her parts through the world's story table
    world_tokens_content::init_tokens();
    fixture.own._entity = fixture.place(me, 190, 32, 128);
    outgoing_packet().clear();
  }
  void TearDown() override {
    story_sequences = story_table();
    fixture.own._entity.reset();
    for (auto& t : world_tokens_content::_tokens) t->_status = 0;
    outgoing_packet().clear();
    cache = _cache_();
  }
  // The speech texts the event player opened, in order.
  static strings opened() {
    strings texts;
    for (const std::string& l : fakes::log)
      if (l.rfind("speech_open ", 0) == 0) texts.push_back(l.substr(std::string("speech_open down ").size()));
    return texts;
  }
  static void press(SDL_Scancode key, _core_controller_& core) {
    event_kit::press(key);
    core.input();
    nvl::input::clear();
  }
};

TEST_F(Granny, IndoorsSheAsksAboutStaminaAndEitherAnswerCompletesTheTokenOnce) {
  const struct {
    const char* name;
    std::vector<SDL_Scancode> keys;  // how the player answers the box
    strings speeches;                // what is said after the answer
  } cases[] = {
      {"no: the stamina pages, then the ending", {SDL_SCANCODE_DOWN, SDL_SCANCODE_X},
       {std::string(stamina) + " 58", std::string(ending) + " 58"}},
      {"yes: only the ending", {SDL_SCANCODE_X}, {std::string(ending) + " 58"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cache._data._token_triggers.clear();
    add_world_token_for_testing(3);
    std::erase_if(world->_entities, [](const std::shared_ptr<entity>& e) { return e->_usci == granny; });
    position(me, 32, 128);
    outgoing_packet().clear();

    ASSERT_EQ(activate_map_world_token(3), 1);
    const strings lines = recorded();
    ASSERT_GE(lines.size(), 4u);
    // The question, then the player let go.
    EXPECT_EQ(strings(lines.end() - 4, lines.end()),
              (strings{"dialog 2 \"" + std::string(question) + "\" 62", "dialog 54", "dialog 11 [7 6 " + std::to_string(static_cast<int>(question::familiar_with_stamina)) + "]",
                       "entity 26 [1 4]"}));

    fakes::log.clear();
    queue_record::play(core, 5000);
    ASSERT_NE(core._cfm_dialog, nullptr) << "the question waits for its answer";
    EXPECT_EQ(opened().back(), std::string(question) + " 62");
    const entity* her = get_entity(granny);
    ASSERT_NE(her, nullptr);
    EXPECT_EQ(her->_target_rect._x, 112);
    EXPECT_EQ(her->_target_rect._y, 16);

    fakes::log.clear();
    for (SDL_Scancode key : c.keys) press(key, core);
    EXPECT_EQ(core._cfm_dialog, nullptr);
    queue_record::play(core, 5000);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(opened(), c.speeches);
    EXPECT_EQ(queue_record::count(queue_record::sent(), bytes({3, 3, 9, 0, 4, 3, 0, 0, 0})), 1);
    EXPECT_EQ(fixture.own._entity->_opr, entity::OPR_RUN);
    EXPECT_TRUE(cache._data._token_triggers.empty());
  }
}

TEST_F(Granny, OutdoorsSheLeadsThePlayerToTheRestHomeDoor) {
  position(me, 2464, 1520);
  introduction_granny_part1_outdoor();
  const strings lines = recorded();
  EXPECT_EQ(lines.front(), "dialog 52");
  EXPECT_EQ(queue_record::only(lines, "entity 5 "), (strings{"entity 5 add [100022 212 2512 1520]"}));
  const strings texts = queue_record::speeches();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_TRUE(texts[0].ends_with("\x03You'll find\nsimilar places\nscattered around.\n"));
  EXPECT_EQ(texts[1], "Please follow me,\n\x1a.");
  // The passage inside, with the sound of a door that is not below.
  EXPECT_EQ(strings(lines.end() - 6, lines.end()),
            (strings{"world 4", "entity 91 [2512 1520]", "general 102 [14]", "general 105 [12]", "general 9 [1 28]",
                     "general 105 [60]"}));

  fakes::log.clear();
  const entity* own = fixture.own._entity.get();
  queue_record::play(core, 10000);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(get_entity(granny), nullptr) << "she has gone in";
  EXPECT_EQ(own->_target_rect._x, 2512);
  EXPECT_EQ(own->_target_rect._y, 1520);
  EXPECT_EQ(opened().size(), 2u);
}

// Each of her scenes lets the player go at its end, as every other scene does: outdoors once he
// stands at the door, indoors once her question is up; no hold or stand-in mark stays on him.
TEST_F(Granny, EachOfHerScenesLetsThePlayerGoAtItsEnd) {
  const entity* own = fixture.own._entity.get();
  const unsigned char marks = entity::M2_HELD | entity::M2_STAND_IN;
  position(me, 2464, 1520);
  introduction_granny_part1_outdoor();
  queue_record::play(core, 10000);
  ASSERT_TRUE(events.empty());
  EXPECT_EQ(own->_mask[2] & marks, 0) << "outdoors, mask[2] " << int(own->_mask[2]);

  position(me, 32, 128);
  introduction_granny_part2_indoor();
  queue_record::play(core, 5000);
  ASSERT_NE(core._cfm_dialog, nullptr) << "the question waits for its answer";
  EXPECT_EQ(own->_mask[2] & marks, 0) << "indoors, mask[2] " << int(own->_mask[2]);
}

}  // namespace GLIMMERKIN_TEST_FILE
