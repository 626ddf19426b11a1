/*
 * Checks the table of trivia cards, the step from RGB colours to palette ids, and the way world
 * tokens lead to cards. init_trivia fills the table once for the whole suite, and the tests then
 * read the same static cards. Tokens are looked up singly with get_trivia and as a list with
 * get_trivia_entries, whose result card_ids reduces to ids in the order returned.
 */
#include "content/trivia_content.h"

#include <gtest/gtest.h>

#include <string>

#include "norvane/core/palette.h"

namespace GLIMMERKIN_TEST_FILE {

class Trivia : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { trivia_content::init_trivia(); }

  static std::vector<int> card_ids(const std::vector<world_token>& tokens) {
    std::vector<int> ids;
    for (const trivia* card : get_trivia_entries(tokens)) ids.push_back(card->_id);
    return ids;
  }
};

// The sampled ids lie between and after the real cards 1, 2, 4 and 5. Such a place holds a
// filled-in card rather than null, while the places from cards up to slots are null.
TEST_F(Trivia, BlankCardsFillTheFirstHundred) {
  for (int id : {0, 3, 6, 99}) {
    const trivia* card = trivia_content::_trivia[id];
    ASSERT_NE(card, nullptr) << id;
    EXPECT_EQ(card->_id, id);
    EXPECT_STREQ(card->_filepath, "null.bmp");
    EXPECT_STREQ(card->_title, "----");
    EXPECT_STREQ(card->_author, "----");
    EXPECT_STREQ(card->_summary, "----");
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(card->_colors1[i], 1);
      EXPECT_EQ(card->_colors2[i], 1);
    }
  }
  for (int id = trivia_content::cards; id < trivia_content::slots; ++id) EXPECT_EQ(trivia_content::_trivia[id], nullptr);
}

TEST_F(Trivia, RealCards) {
  struct row {
    int id;
    const char* file;
    const char* title;
  };
  const row rows[] = {{1, "trivia_log.bmp", "TRIVIA!"},
                      {2, "zav_chip.bmp", "ZAV CHIP"},
                      {4, "ion_water.bmp", "ION WATER"},
                      {5, "magazine.bmp", "fire_bad"}};
  for (const row& r : rows) {
    const trivia* card = trivia_content::_trivia[r.id];
    EXPECT_EQ(card->_id, r.id);
    EXPECT_STREQ(card->_filepath, r.file);
    EXPECT_STREQ(card->_title, r.title);
    EXPECT_EQ(card->_status, 0);
    // The card shows at most seven lines of at most 18 letters.
    int lines = 1, width = 0;
    // Counting starts at one line and each line feed adds another, so seven lines of text with a
    // closing line feed count as 8. The width is checked at each letter: a line of 20 letters
    // would fail twice, at letters 19 and 20.
    for (const char* c = card->_summary; *c; ++c) {
      if (*c == '\n') {
        ++lines;
        width = 0;
      } else {
        EXPECT_LE(++width, 18) << r.id;
      }
    }
    EXPECT_LE(lines, 8) << r.id;  // card 5 ends in a line feed
  }
  EXPECT_STREQ(trivia_content::_trivia[2]->_author, "VARNEL");
  EXPECT_STREQ(trivia_content::_trivia[5]->_author, "FIRE_BAD");
  const unsigned short fire2[4] = {195, 183, 220, 168};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(trivia_content::_trivia[5]->_colors2[i], fire2[i]);
  EXPECT_EQ(trivia_content::_trivia[5]->_colors1[0], 5);
}

TEST_F(Trivia, RgbColoursBecomeNearestIds) {
  EXPECT_EQ(get_color(0x000000), 0);
  EXPECT_EQ(get_color(0xFFFFFF), 63958);
  // The cards hold palette ids, not RGB values, so the ids found for black and white above turn up
  // again in their colour lists.
  const trivia* log = trivia_content::_trivia[1];
  EXPECT_EQ(log->_colors1[0], 0);
  EXPECT_EQ(log->_colors2[3], 63958);
  EXPECT_EQ(trivia_content::_trivia[4]->_colors2[3], 0);
}

TEST_F(Trivia, LookingUpAColourLeavesTheChartsAlone) {
  for (nvn_palette& chart : palettes) {
    chart.set_color(5, nvn_color(1, 2, 3, 4));
    chart.set_color(63958, nvn_color(8, 8, 8, 255));
  }
  EXPECT_EQ(get_color(0x123456), get_color(0x123456));
  for (nvn_palette& chart : palettes) {
    EXPECT_EQ(chart.get_color(5).r(), 1);
    EXPECT_EQ(chart.get_color(63958).r(), 8);
  }
}

TEST_F(Trivia, TokensUnlockCards) {
  struct row {
    int token;
    int card;  // 0: none
  };
  // Tokens 11, 17, 18 and 19 share card 2. A 0 in the second column expects a null pointer, not
  // the blank card with id 0, and that includes a negative token and the largest int.
  const row rows[] = {{4, 1}, {9, 4}, {11, 2}, {17, 2}, {18, 2}, {19, 2}, {14, 5},
                      {3, 0}, {20, 0}, {0, 0}, {-4, 0}, {1, 0}, {INT32_MAX, 0}};
  for (const row& r : rows) {
    const trivia* card = trivia_content::get_trivia(r.token);
    if (r.card == 0) {
      EXPECT_EQ(card, nullptr) << r.token;
    } else {
      ASSERT_NE(card, nullptr) << r.token;
      EXPECT_EQ(card->_id, r.card) << r.token;
    }
  }
}

TEST_F(Trivia, EntriesFollowTheTokenList) {
  // Token 9 would give card 4, but its second value of 0 keeps it out of the list.
  EXPECT_EQ(card_ids({{4, 1}, {9, 0}}), std::vector<int>{1});
  EXPECT_EQ(card_ids({{11, 1}, {17, 1}}), (std::vector<int>{2, 2}));
  // Only a second value of 1 counts: token 4 comes with 2, so card 1 is missing. Tokens 3 and 12
  // have no card and are skipped without leaving a gap.
  EXPECT_EQ(card_ids({{14, 1}, {3, 1}, {9, 1}, {4, 2}, {12, 1}}), (std::vector<int>{5, 4}));
  EXPECT_TRUE(card_ids({}).empty());
}

}  // namespace GLIMMERKIN_TEST_FILE
