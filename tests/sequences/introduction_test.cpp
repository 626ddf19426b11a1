// Character creation: the portrait colours of every look, the professor's introduction up to the
// name screen, and the farewell that reports the finished character.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/globals.h"
#include "sequences/introduction.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/world_kit.h"
#include "tests/kit/queue_record.h"

namespace GLIMMERKIN_TEST_FILE {

using queue_record::bytes;
using queue_record::only;
using queue_record::recorded;

// A value found in none of the expected colours, so an entry that get_player_color left alone can
// be told from one it wrote.
constexpr unsigned short untouched = 4242;
using colors = std::array<unsigned short, 4>;

// The new-character screen's choice in scratch slot 0: figure, then skin.
struct scratch_look {
  char slots[8][32] = {};
  char* table[8] = {};
  char** previous = cache._scratch_pad;

  scratch_look() {
    // The cache wants a pointer to row pointers, which a two-dimensional array does not turn into,
    // so each row's address is stored in a table of its own.
    for (int i = 0; i < 8; ++i) table[i] = slots[i];
    cache._scratch_pad = table;
  }
  // Puts the earlier pad back; otherwise the cache would keep a pointer into a destroyed object.
  ~scratch_look() { cache._scratch_pad = previous; }
  void choose(int figure, int skin) {
    // The figure is squeezed into one char: where char is signed, 200 is stored as -56. It lies
    // outside 0 to 6 either way, which is what the out-of-range cases need.
    slots[0][0] = static_cast<char>(figure);
    slots[0][1] = static_cast<char>(skin);
  }
};

colors player_color() {
  colors c{untouched, untouched, untouched, untouched};
  get_player_color(c.data());
  return c;
}

// look is declared last and so destroyed first: the cache gets its former scratch pad back before
// the session and the folder go.
class Introduction : public ::testing::Test {
 protected:
  world_kit::program_folder folder;
  event_kit::event_session session;
  scratch_look look;

  // The outgoing packet is shared by all tests, and bytes left in it would show up in the next
  // one's record.
  void TearDown() override { outgoing_packet().clear(); }
};

TEST_F(Introduction, EveryLookGivesItsHairAndSkin) {
  // Hair by figure (rows 0 to 6) for skins 1, 2 and 3.
  constexpr unsigned short hair[7][3] = {
      {37620, 37620, 32818}, {37620, 37620, 32818}, {37622, 37622, 37622}, {32818, 32818, 37622},
      {32742, 32742, 32742}, {31138, 31138, 31138}, {39262, 39262, 31138},
  };
  constexpr unsigned short skin[3] = {63223, 63338, 47086};
  for (int a = 0; a <= 6; ++a)
    for (int b = 1; b <= 3; ++b) {
      SCOPED_TRACE(testing::Message() << "figure " << a << " skin " << b);
      look.choose(a, b);
      // Skins count from 1 but the columns from 0. Figure 3 with skin 3 reads hair[3][2] = 37622
      // and skin[2] = 47086, giving {0, 37622, 47086, 63999}.
      EXPECT_EQ(player_color(), (colors{0, hair[a][b - 1], skin[b - 1], 63999}));
    }
}

TEST_F(Introduction, AFigurePastTheLastCountsAsTheFirstAndAnUnknownSkinWritesNothing) {
  // Figures 7, 200 and -1 all take row 0 of the hair table above: 200 with skin 3 gives 32818, as
  // figure 0 does. The skin decides whether anything is written at all, so figure 9 with skin -3
  // leaves all four entries alone.
  const struct {
    int figure, skin;
    colors want;
  } cases[] = {
      {7, 1, {0, 37620, 63223, 63999}},   {200, 3, {0, 32818, 47086, 63999}}, {-1, 2, {0, 37620, 63338, 63999}},
      {2, 0, {untouched, untouched, untouched, untouched}}, {2, 4, {untouched, untouched, untouched, untouched}},
      {9, -3, {untouched, untouched, untouched, untouched}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "figure " << c.figure << " skin " << c.skin);
    look.choose(c.figure, c.skin);
    EXPECT_EQ(player_color(), c.want);
  }
  // The fixture's look restores the earlier pointer when it is destroyed, so the null does not
  // outlast this test.
  cache._scratch_pad = nullptr;
  EXPECT_EQ(player_color(), (colors{untouched, untouched, untouched, untouched})) << "no scratch pad yet";
}

TEST_F(Introduction, TheProfessorAsksTheNameAndTheNameScreenOpens) {
  look.choose(4, 2);
  evt_sequence_introduction();
  const std::vector<std::string> lines = recorded();
  // Needed before indexing: on an empty list the unsigned size() - 2 would wrap to a huge index.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "general 11");
  EXPECT_EQ(lines.back(), "general 31");
  EXPECT_EQ(only(lines, "general 101"), (std::vector<std::string>{"general 101 [6 4]"}));
  const std::vector<std::string> texts = queue_record::speeches();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "Hey there, \x1b!\x03Thrilled to see\nyou here!\x03I'm PROF. VARNEL,\x03" "but you can call\nme PROF.VARNI!\x03");
  EXPECT_EQ(texts.back(), "what's your name,\n\x1a?\n");
  // The professor slides 56 pixels left and goes; the chip has gone before him.
  EXPECT_EQ(only(lines, "picture 10 [1 ").back(), "picture 10 [1 -8 32 56 56]");
  EXPECT_EQ(only(lines, "picture 2 "), (std::vector<std::string>{"picture 2 [2]", "picture 2 [1]"}));

  // Played through, the name screen opens once.
  queue_record::play(*session.core, 20000);
  EXPECT_TRUE(events.empty());
  int opened = 0;
  // Each comparison adds 0 or 1. Counting, rather than looking for one match, also catches a
  // screen that opens twice.
  for (const std::string& l : event_kit::fakes::log) opened += l == "start_screen 2";
  EXPECT_EQ(opened, 1);
}

TEST_F(Introduction, PartTwoShowsTheMiniatureInTheChosenSkinAndReportsTheFinishedCharacter) {
  const struct {
    int skin;
    colors want;  // the miniature's colours
  } cases[] = {
      {1, {0, 33021, 63306, 64001}},
      {2, {0, 34622, 63292, 64001}},
      {3, {0, 31097, 47000, 64001}},
      {0, {0, 62480, 63217, 0}},  // an unknown skin keeps the look's own colours
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skin);
    // The previous round only queued its scene and never played it, so its events must go before
    // the next record is taken.
    events.clear();
    look.choose(1, c.skin);
    event_sequence_part_two();
    const std::vector<std::string> lines = recorded();
    // The portrait, the two transformation pictures and the miniature take slot 3 in turn.
    const std::vector<std::string> slot_3 = only(lines, "picture 21 [3]");
    // Portrait, two transformation pictures, miniature: four entries, with the miniature at index
    // 3.
    ASSERT_EQ(slot_3.size(), 4u);
    EXPECT_EQ(slot_3[3], "picture 21 [3] icon [64 60 16 16]");
    const icon* miniature = nullptr;
    // Each match overwrites the one before, so the pointer ends on the last picture 21 event,
    // which is the miniature. It is examined while the queue still holds that event.
    for (const __event& e : events._q)
      if (e._group == event_packer::PICTURE && e._id == 21) miniature = e.attached<icon>();
    ASSERT_TRUE(miniature && miniature->_sprite);
    // to_array copies the sprite's plain array into a std::array, so that all four colours are
    // compared at once.
    EXPECT_EQ(colors(std::to_array(miniature->_sprite->_root_colors)), c.want);

    EXPECT_EQ(only(lines, "general 41"), (std::vector<std::string>{"general 41 [-1]"}));
    EXPECT_EQ(only(lines, "general 21"), (std::vector<std::string>{"general 21 [4]"}));
    EXPECT_EQ(only(lines, "general 111"),
              (std::vector<std::string>{"general 111 \"effects/character_transform_1.bmp\"",
                                        "general 111 \"effects/character_transform_2.bmp\""}));
  }
  events.clear();
  look.choose(5, 2);
  event_sequence_part_two();
  // Emptied after the scene is queued and before it is played, so only bytes sent during playback
  // are compared.
  outgoing_packet().clear();
  queue_record::play(*session.core, 5000);
  EXPECT_TRUE(events.empty());
  // The whole buffer is compared, so a report sent twice or another packet beside it would fail as
  // well.
  EXPECT_EQ(queue_record::sent(), bytes({3, 14, 3, 0, 4, 4, 0, 0, 0, 1, 0}));
}

}  // namespace GLIMMERKIN_TEST_FILE
