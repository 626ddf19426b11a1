// The professor's lab: the errand and the devices, the question about the chip looked at, the
// answers, the player's new colour and the chips hidden on the lab's table.
#include "sequences/zav_lab.h"

#include <algorithm>

#include "gui/questions.h"
#include "tests/sequences/story_stage.h"

namespace GLIMMERKIN_TEST_FILE {

using queue_record::recorded;
using queue_record::sent;

// Product numbers of the professor and of a chip, and the entity id the professor is placed under.
// The chips take ids 50, 51 and 52, so a test can look each one up again after a story has run.
constexpr int professor = 208, chip = 53, prof_id = 40;
// The one colour in which the three chips differ. The red value is also the second mini colour
// that the catalogue gives product 53.
constexpr unsigned short red = 62480, green = 9080, blue = 18078;

// Stage on which the professor and three chips stand before each test begins. The array order is
// red, green, blue, and the tables of taken and hidden chips below index it in that order.
class ZavLab : public story_stage::stage {
 protected:
  std::shared_ptr<entity> prof;
  std::shared_ptr<entity> chips[3];

  void SetUp() override {
    stage::SetUp();
    set_the_lab();
  }
  // Kept apart from SetUp so that a test can call it again: a played answer removes one chip and
  // moves the professor, and placing the same ids anew restores the starting lab.
  void set_the_lab() {
    prof = fixture.place(prof_id, professor, 96, 96);
    const unsigned short colours[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i) {
      chips[i] = fixture.place(50 + i, chip, 32 + 16 * i, 32);
      const unsigned short c[4] = {0, colours[i], 63217, 63999};
      chips[i]->set_color(c);
    }
  }
  // The third colour is the caller's choice because the colour a chip gives the player depends on
  // it; the other three stay fixed.
  std::shared_ptr<entity> player_with_third_colour(unsigned short third) {
    player_at(128, 112);
    own->_sprite.set_colors(0, 33021, third, 64001);
    return own;
  }
};

// Chip 1 is blue, 2 is red and 3 is green, while the YES codes are 3, 2 and 4. Numbers that match
// no chip, here 0 and -1, ask about the red one.
TEST_F(ZavLab, TheChipLookedAtNamesItsKindColourAndAnswer) {
  struct asked {
    char chip;
    const char* text;
    int yes;
  };
  const asked cases[] = {
      {1, "You'll take\nDAMP,\x02the blue\nZAV CHIP?", 3},
      {3, "You'll take\nSOUND,\x02the green\nZAV CHIP?", 4},
      {2, "You'll take\nHEAT,\x02the red\nZAV CHIP?", 2},
      {0, "You'll take\nHEAT,\x02the red\nZAV CHIP?", 2},
      {-1, "You'll take\nHEAT,\x02the red\nZAV CHIP?", 2},
  };
  for (const asked& c : cases) {
    SCOPED_TRACE(int(c.chip));
    events.clear();
    tutorial_zav_lab_pt2(c.chip);
    // The whole queue is compared, so an extra event or a changed order fails too. For chip 3 the
    // last event starts with 4, the code that the next test feeds to the menu.
    EXPECT_EQ(recorded(), (std::vector<std::string>{"dialog 2 \"" + std::string(c.text) + "\" 62", "dialog 54",
                                                    "dialog 11 [" + std::to_string(c.yes) + " 5 " + std::to_string(static_cast<int>(question::take_zav_chip)) + "]"}));
  }
}

// Each answer code through the confirmation menu's dispatcher, played to the end.
TEST_F(ZavLab, YesTakesTheChipColoursThePlayerAndCompletesBothTokens) {
  // One answer code and its outcome: the letter sent with token 6, the chip that goes, the
  // player's new colour and the text shown.
  struct answer {
    int code;
    char byte;
    int taken;  // index into chips
    unsigned short player_colour;
    const char* item;
  };
  // The blue text is split after \x03 because B is a hexadecimal digit and would be read as part
  // of the escape. G and R are not, so the other two need no split.
  const answer cases[] = {
      {4, 'g', 1, 9080, " received\nGREEN ZAV CHIP.\x03GREEN ZAV CHIP\nis now implanted\nin ."},
      {3, 'b', 2, 21278, " received\nBLUE ZAV CHIP.\x03" "BLUE ZAV CHIP\nis now implanted\nin ."},
      {2, 'r', 0, 62761, " received\nRED ZAV CHIP.\x03RED ZAV CHIP\nis now implanted\nin ."},
  };
  for (const answer& c : cases) {
    SCOPED_TRACE(c.code);
    // Each answer starts from the same state. The lab needs its taken chip back, the player needs
    // the third colour 63306 again, and old tokens, packets and log lines would upset the counts
    // below.
    set_the_lab();
    player_with_third_colour(63306);
    cache._data._token_triggers.clear();
    outgoing_packet().clear();
    event_kit::fakes::log.clear();
    tokens({6, 7});
    run_menu_conditions(c.code);
    EXPECT_EQ(recorded().front(), "dialog 3");  // the question's box goes first
    play(1500);

    EXPECT_TRUE(events.empty());
    const std::string out = sent();
    // A count of exactly one also catches an action or a completion that is sent twice.
    EXPECT_EQ(queue_record::count(out, story_stage::action_token(6, std::string(1, c.byte))), 1);
    EXPECT_EQ(queue_record::count(out, story_stage::token_completed(6)), 1);
    EXPECT_EQ(queue_record::count(out, story_stage::token_completed(7)), 1);
    EXPECT_EQ(get_player_world_token(6), nullptr);
    EXPECT_EQ(get_player_world_token(7), nullptr);
    // The new colour goes into the second slot. The three values are those that the colour table
    // further down gives for third colour 63306 with types 7, 6 and 5.
    EXPECT_EQ(own->_sprite._root_colors[1], c.player_colour);
    EXPECT_EQ(own->_opr, entity::OPR_RUN);
    // Exactly the chosen chip must be gone: for code 4 entity 51 is missing, while 50 and 52 still
    // stand.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(get_entity(50 + i) == nullptr, i == c.taken) << i;
    const entity* back = get_entity(prof_id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(at(*back), (std::pair{64, 64}));
    // The player's name goes in before the box opens; these tests have none.
    EXPECT_TRUE(story_stage::logged(std::string(c.item) + " 122"));
    EXPECT_TRUE(story_stage::logged("Great choice!\x02 58"));
  }
}

// The direct call takes the chip's number, not the menu's answer code: 3 means green here and
// sends 0x67, the letter g, whereas code 3 from the menu means blue. The length 12 is given
// explicitly because the bytes contain zeros.
TEST_F(ZavLab, TheAnswerPacketIsByteForByte) {
  player_with_third_colour(63306);
  tutorial_zav_lab_pt2_yes(3);
  play(5);
  const std::string expected("\x03\x0E\x03\x00\x04\x06\x00\x00\x00\x02\x67\x00", 12);
  EXPECT_EQ(sent().substr(0, 12), expected);
}

// Answering NO closes the question's box before the speech opens, and no further event is queued.
TEST_F(ZavLab, NoAsksTheQuestionToBeThoughtOver) {
  tutorial_zav_lab_pt2_no();
  EXPECT_EQ(recorded(), (std::vector<std::string>{
                            "dialog 3", "dialog 2 \"Consider it\nthoroughly.\x02Your ZAV CHIP is\nimportant.\x02\" 58",
                            "dialog 53"}));
}

// YES to the question with the professor or the player gone: only the question's box closes, so the
// keys are the player's again.
TEST_F(ZavLab, WithoutTheProfessorOrThePlayerOnlyTheQuestionsBoxCloses) {
  player_with_third_colour(63306);
  // The entity stays in the world, but with another product number it no longer counts as the
  // professor.
  prof->_prod = 1;  // no professor in the lab
  tutorial_zav_lab_pt1();
  EXPECT_TRUE(events.empty());
  tutorial_zav_lab_pt2_yes(3);
  EXPECT_EQ(recorded(), std::vector<std::string>{"dialog 3"});
  events.clear();
  tokens({6});
  // Token 6 reports 0 when there is no professor to play the errand with.
  EXPECT_EQ(run_world_token(6), 0);

  // The professor is restored first, so that the second half fails for want of the player alone.
  prof->_prod = professor;
  // The player is dropped from both places, the player's own pointer and the world's entity 1.
  fixture.own._entity.reset();
  erase_entity(1);
  tutorial_zav_lab_pt1();
  EXPECT_TRUE(events.empty());
  tutorial_zav_lab_pt2_yes(3);
  EXPECT_EQ(recorded(), std::vector<std::string>{"dialog 3"});
}

// Professor and player are both present, so the empty queue is due to the number alone. Unlike the
// case with someone missing, not even the question's box is closed.
TEST_F(ZavLab, AnUnknownChoiceQueuesNothing) {
  player_with_third_colour(63306);
  for (int choice : {0, 4, -1}) tutorial_zav_lab_pt2_yes(choice);
  EXPECT_TRUE(events.empty());
}

// A colour of 0 in the table means that no new colour exists for the pair, and the first event
// then carries just the entity number. Third colour 63306 with type 5 gives "entity 21 [1 62761]",
// while 47000 with type 8 gives "entity 21 [1]". The other four events are queued either way.
TEST_F(ZavLab, TheNewColourFollowsTheThirdColourAndTheType) {
  struct shade {
    unsigned short third;
    int type;
    int colour;
  };
  const shade cases[] = {
      {63306, 5, 62761}, {63306, 7, 9080}, {63306, 6, 21278}, {63292, 5, 62561}, {63292, 7, 9080},
      {63292, 6, 11718}, {47000, 5, 49640}, {47000, 7, 2841},  {47000, 6, 11718}, {63223, 7, 0},
      {63306, 4, 0},     {47000, 8, 0},
  };
  player_at(64, 64);
  for (const shade& c : cases) {
    SCOPED_TRACE(std::to_string(c.third) + " " + std::to_string(c.type));
    events.clear();
    own->_sprite.set_colors(0, 33021, c.third, 64001);
    __player__changes__color(0, c.type);
    EXPECT_EQ(recorded(),
              (std::vector<std::string>{"entity 21 [1" + (c.colour ? " " + std::to_string(c.colour) : "") + "]",
                                        "general 9 [1 30 8]", "general 105 [120]", "entity 17 [1 3]", "dialog 71"}));
  }
}

// Token 18 hides the green chip, 17 and 19 together hide red and blue, and 6 and 20 hide none.
// Hiding sets bit 0x02 in the second mask byte and clears 0x04 in the first, leaving the other
// bits alone.
TEST_F(ZavLab, LoadingTheLabHidesTheChipsAlreadyChosen) {
  fixture.m()->_id = 9;
  struct hidden {
    std::vector<int> tokens;
    std::vector<bool> hides;  // red, green, blue
  };
  const hidden cases[] = {
      {{18}, {false, true, false}},
      {{17, 19}, {true, false, true}},
      {{6, 20}, {false, false, false}},
  };
  for (const hidden& c : cases) {
    SCOPED_TRACE(c.tokens.front());
    // Hiding changes the masks in place, so they are set back before each case.
    for (auto& e : chips) e->_mask[0] = 0x05, e->_mask[1] = 0x01;
    cache._data._token_triggers.clear();
    for (int t : c.tokens) tokens({t});
    check_local_event_map(fixture.m());
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(chips[i]->_mask[1], c.hides[i] ? 0x03 : 0x01) << i;
      EXPECT_EQ(chips[i]->_mask[0], c.hides[i] ? 0x01 : 0x05) << i;
    }
  }
  // Another map hides nothing.
  for (auto& e : chips) e->_mask[1] = 0x01;
  fixture.m()->_id = 8;
  cache._data._token_triggers.clear();
  tokens({18});
  check_local_event_map(fixture.m());
  EXPECT_EQ(chips[1]->_mask[1], 0x01);
}

// Token 6 is held before map token 9 is activated, and that activation starts the errand, which
// ends by completing token 6.
TEST_F(ZavLab, TheErrandPlaysToTheEndAndCompletesTheLabToken) {
  player_at(128, 160);
  tokens({6});
  EXPECT_EQ(activate_map_world_token(9), 1);
  // The story began at once: the professor is back at his desk.
  ASSERT_FALSE(events.empty());
  ASSERT_NE(get_entity(prof_id), nullptr);
  EXPECT_EQ(at(*get_entity(prof_id)), (std::pair{64, 64}));
  // The speech about the CD-ROM is read before he walks on, as each of his others is.
  const std::vector<std::string> queued = recorded();
  // Finding the text at position 0 means the line starts with it, so the rest of the speech can
  // change without breaking the search.
  const auto cd_rom = std::find_if(queued.begin(), queued.end(), [](const std::string& l) {
    return l.rfind("dialog 2 \"He needs this\nCD-ROM,", 0) == 0;
  });
  ASSERT_NE(cd_rom, queued.end());
  // Guards the read of the following entry, which would lie past the end if the speech were queued
  // last.
  ASSERT_NE(cd_rom + 1, queued.end());
  EXPECT_EQ(cd_rom[1], "dialog 53");
  play(8000);
  EXPECT_TRUE(events.empty());
  const std::string out = sent();
  EXPECT_EQ(queue_record::count(out, story_stage::action_token(2, "")), 1);
  EXPECT_EQ(queue_record::count(out, story_stage::token_completed(6)), 1);
  EXPECT_EQ(get_player_world_token(6), nullptr);
  const entity* back = get_entity(prof_id);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(at(*back), (std::pair{64, 64}));
  EXPECT_EQ(back->_dir, nvn_dir::DOWN);
  EXPECT_EQ(own->_dir, nvn_dir::UP);
  EXPECT_EQ(own->_mask[2] & 0x08, 0);
  EXPECT_TRUE(story_stage::logged(" received\nCD-ROM.\x03 put the\nCD-ROM in\nthe KEY POCKET. 122"));
  EXPECT_TRUE(story_stage::logged(", go\nselect one!\x02 58"));
}

}  // namespace GLIMMERKIN_TEST_FILE
