// The grandfather and the trivia log: face to face he talks, at the rest home's doors he stops the
// player first; without him nothing starts.
#include "sequences/gramps.h"

#include "tests/sequences/story_stage.h"

namespace GLIMMERKIN_TEST_FILE {

using queue_record::recorded;

constexpr int grandfather = 213, gramps_id = 30;
constexpr int door = 12;

class Gramps : public story_stage::stage {
 protected:
  std::shared_ptr<entity> gramps;
  void SetUp() override {
    stage::SetUp();
    fixture.m()->_id = 3;
    gramps = fixture.place(gramps_id, grandfather, 64, 64);
  }
  // The speeches the fakes opened, in order.
  static std::vector<std::string> speeches() {
    std::vector<std::string> out;
    for (const std::string& l : event_kit::fakes::log)
      if (l.rfind("speech_open", 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(Gramps, TouchingHimPlaysTheTalkOtherwiseTheDoorVersion) {
  struct meeting {
    int2 player;
    const char* first_speech;
  };
  const meeting cases[] = {
      {{64, 80}, "You know,\nback in my day,"},  // below, edge to edge
      {{80, 80}, "You know,\nback in my day,"},  // corners touch
      {{48, 64}, "You know,\nback in my day,"},
      {{64, 112}, "Hold up,\n\x1b!"},
      {{16, 64}, "Hold up,\n\x1b!"},
  };
  for (const meeting& c : cases) {
    SCOPED_TRACE(std::to_string(c.player._x) + "," + std::to_string(c.player._y));
    events.clear();
    player_at(c.player._x, c.player._y);
    gramps_switch();
    bool found = false;
    for (const std::string& l : recorded())
      if (l.rfind("dialog 2 ", 0) == 0) {
        EXPECT_EQ(l, std::string("dialog 2 \"") + c.first_speech + "\" 58");
        found = true;
        break;
      }
    EXPECT_TRUE(found);
  }
}

TEST_F(Gramps, WithoutTheGrandfatherNothingStartsAndTheDoorWorks) {
  player_at(64, 112);
  erase_entity(gramps_id);
  gramps_switch();
  tutorial_gramps_pt1_talk_to();
  tutorial_gramps_trivia_entryway();
  gramps_pt2();
  EXPECT_TRUE(events.empty());
  tokens({4});
  EXPECT_EQ(run_world_token(4), 0);
}

TEST_F(Gramps, FaceToFaceHeTurnsTalksAndHandsOverTheLog) {
  player_at(64, 80);
  gramps->_dir = nvn_dir::UP;
  tokens({4});
  const std::shared_ptr<entity> talked_to = gramps;
  EXPECT_EQ(check_entity_world_token(talked_to.get()), 1);
  play(600);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(queue_record::count(queue_record::sent(), story_stage::action_token(7, "")), 1);
  const std::vector<std::string> said = speeches();
  ASSERT_GE(said.size(), 3u);
  EXPECT_NE(said[0].find("You know,\nback in my day,"), std::string::npos);
  // The player's name goes in before the box opens; these tests have none.
  EXPECT_TRUE(story_stage::logged(" received\nTRIVIA LOG.\x03 put the\nTRIVIA LOG in\nthe KEY POCKET. 122"));
  EXPECT_EQ(gramps->_dir, nvn_dir::RIGHT);
  EXPECT_EQ(gramps->_mask[2] & 0x08, 0);
  EXPECT_EQ(at(*own), (std::pair{64, 80}));
}

// Entryway 1 or 2 of map 3: the player is stopped, called and brought before him.
TEST_F(Gramps, AtTheDoorHeCallsThePlayerOver) {
  struct arrival {
    int door_number;
    int2 player;
    int2 player_after;
    nvn_dir player_faces;
  };
  const arrival cases[] = {
      {1, {64, 128}, {64, 80}, nvn_dir::UP},
      {2, {16, 112}, {48, 64}, nvn_dir::RIGHT},
  };
  for (const arrival& c : cases) {
    SCOPED_TRACE(c.door_number);
    cache._data._token_triggers.clear();
    outgoing_packet().clear();
    event_kit::fakes::log.clear();
    player_at(c.player._x, c.player._y);
    own->set_dest_coord(c.player._x + 32, c.player._y);
    const std::shared_ptr<entity> entryway = fixture.place(60, door, c.player._x, c.player._y);
    entryway->set_friend_code(c.door_number);
    tokens({4});

    EXPECT_EQ(activate_entryway_world_token(3, entryway.get()), 1);
    EXPECT_TRUE(own->_locomotion.empty());
    erase_entity(60);
    play(800);

    EXPECT_TRUE(events.empty());
    EXPECT_EQ(at(*own), (std::pair{c.player_after._x, c.player_after._y}));
    EXPECT_EQ(own->_dir, c.player_faces);
    EXPECT_EQ(gramps->_dir, nvn_dir::RIGHT);
    EXPECT_EQ(queue_record::count(queue_record::sent(), story_stage::action_token(7, "")), 1);
    const std::vector<std::string> said = speeches();
    ASSERT_GE(said.size(), 1u);
    EXPECT_NE(said[0].find("Hold up,\n\x1b!"), std::string::npos);
  }
}

// From below him or above, in his column the player is brought to the cell below him, and the
// grandfather hands over the log facing him there: down.
TEST_F(Gramps, TheDoorVersionsScriptBeforeTheLog) {
  for (const int y : {128, 16}) {
    SCOPED_TRACE(y);
    events.clear();
    player_at(64, y);
    tutorial_gramps_trivia_entryway();
    std::vector<std::string> q = recorded();
    q.resize(11);
    EXPECT_EQ(q, (std::vector<std::string>{"entity 25 [30]", "entity 14 [30 2]", "entity 16 [30 4]",
                                           "general 105 [120]", "dialog 2 \"Hold up,\n\x1b!\" 58", "dialog 53",
                                           "entity 1 step [1 30 3 4 0 16]", "entity 57", "entity 14 [1 1]",
                                           "entity 14 [30 2]", "entity 14 [30 2]"}));
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
