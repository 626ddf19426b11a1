/*
 * Checks the line a product speaks for a given mood and time of day. Most tests go through at(),
 * which turns an hour of the clock into one of four times of day and asks get_dialog for the text.
 * A product without lines of its own gets the greeting for that time, and so do numbers outside
 * the table. The later tests walk the whole table to count the products that have their own lines,
 * to compare the moods and to measure the width of the text.
 */
#include "content/fallback_dialog_content.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace GLIMMERKIN_TEST_FILE {

// The time of day of an hour of the game clock.
int tod_of_hour(int hour) {
  if (hour >= 6 && hour <= 8) return 0;
  if (hour >= 9 && hour <= 17) return 1;
  if (hour >= 18 && hour <= 20) return 2;
  // The night band runs over midnight, so 21 to 23 and 0 to 5 both end here: hours 22 and 3 give
  // 3.
  return 3;
}

class FallbackDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fallback_dialog_content::init_dialogs(); }
  static std::string at(int prod, int hour, int mood = 0) {
    // Returned as a string so that the tests compare the text, not the addresses.
    return fallback_dialog_content::get_dialog(prod, mood, tod_of_hour(hour));
  }
};

TEST_F(FallbackDialog, GreetingsByTimeOfDay) {
  EXPECT_EQ(at(100, 7), "Good morning!");
  EXPECT_EQ(at(100, 12), "Good afternoon!");
  EXPECT_EQ(at(100, 19), "Good evening!");
  EXPECT_EQ(at(100, 22), "Good night!");
  EXPECT_EQ(at(0, 3), "Good night!");
  // Hour 9 is the first of the afternoon band, so the greeting changes here and not at noon.
  EXPECT_EQ(at(284, 9), "Good afternoon!");
}

TEST_F(FallbackDialog, RoutinesSwitchAtTheirHour) {
  // The literal is split after \x03 because a hex escape takes in every hex digit that follows:
  // joined to "but", it would read as \x03b, a different character.
  EXPECT_EQ(at(262, 20), "I'm here for the\nbats,\x03" "but they only fly\nat night.\x03");
  EXPECT_EQ(at(262, 21), "Bats come out\nat night.\x03" "That's why I'm\nhere!\x03");
  // Hours 7 and 12 lie in different bands but share a line, as do 19 and 2, so this product
  // changes its text only between afternoon and evening.
  EXPECT_EQ(at(206, 12), at(206, 7));
  EXPECT_EQ(at(206, 19), at(206, 2));
  EXPECT_NE(at(206, 12), at(206, 19));
}

TEST_F(FallbackDialog, LinesGivenWordForWord) {
  EXPECT_EQ(at(228, 7), "Only those with\nYELLOW TICKET\ncan enter.");
  EXPECT_EQ(at(228, 12), "I need to see your\npass.\x03" "No pass, no entry.\x03");
  EXPECT_EQ(at(228, 19), at(228, 12));
  EXPECT_EQ(at(228, 23), "If you don't have\na pass,\x03" "I can't let you\nthrough.");
  EXPECT_EQ(at(207, 1), "Woof woof!");
  EXPECT_EQ(at(273, 13), "Woof woof!");
  EXPECT_EQ(at(213, 13), "");
  EXPECT_EQ(at(208, 13), "text1");
  EXPECT_EQ(at(210, 23), "");
  // Six characters reach exactly through the first page byte: O, h, a space, the persona byte, a
  // comma and \x03.
  EXPECT_EQ(at(212, 8).substr(0, 6), "Oh \x1b,\x03");
  for (int prod : {251, 252, 240, 255, 279})
    EXPECT_EQ(at(prod, 10), "Nice day,\nright?\x03" "I'm just taking it\neasy and soaking\x03" "up the sun!");
}

TEST_F(FallbackDialog, ThirtyEightProductsHaveLinesOfTheirOwn) {
  const char* greetings[] = {"Good morning!", "Good afternoon!", "Good evening!", "Good night!"};
  int own = 0;
  for (int prod = 0; prod < fallback_dialog_content::products; ++prod) {
    bool differs = false;
    for (int tod = 0; tod < 4; ++tod)
      differs |= std::string(fallback_dialog_content::get_dialog(prod, 0, tod)) != greetings[tod];
    // A product counts once however many of its four lines differ from the greetings.
    own += differs;
  }
  EXPECT_EQ(own, 38);
}

TEST_F(FallbackDialog, BothMoodsSayTheSame) {
  for (int prod = 0; prod < fallback_dialog_content::products; ++prod) {
    EXPECT_EQ(fallback_dialog_content::_dialogs[prod][0], fallback_dialog_content::_dialogs[prod][1]) << prod;
    for (int tod = 0; tod < 4; ++tod)
      EXPECT_STREQ(fallback_dialog_content::get_dialog(prod, 1, tod), fallback_dialog_content::get_dialog(prod, 0, tod));
  }
}

TEST_F(FallbackDialog, OutOfRangeGivesTheGreeting) {
  struct row {
    int prod, mood, tod;
    const char* text;
  };
  // A bad product or mood still keeps the greeting of its time of day, but a bad time of day gives
  // the afternoon one, even for product 228, which has lines of its own.
  const row rows[] = {
      {285, 0, 0, "Good morning!"}, {-1, 0, 3, "Good night!"},      {212, 2, 2, "Good evening!"},
      {212, -1, 1, "Good afternoon!"}, {228, 0, 4, "Good afternoon!"}, {228, 0, -1, "Good afternoon!"},
      {INT32_MAX, INT32_MIN, INT32_MAX, "Good afternoon!"},
  };
  for (const row& r : rows)
    EXPECT_STREQ(fallback_dialog_content::get_dialog(r.prod, r.mood, r.tod), r.text) << r.prod << " " << r.mood;
}

// Every line fits the speech box: at most 18 letters a line once the persona word (up to five
// letters) is in, and only the page and persona markup bytes.
TEST_F(FallbackDialog, LinesFitTheSpeechBox) {
  for (int prod = 0; prod < fallback_dialog_content::products; ++prod) {
    for (int tod = 0; tod < 4; ++tod) {
      const char* text = fallback_dialog_content::get_dialog(prod, 0, tod);
      int width = 0;
      for (const char* c = text; *c; ++c) {
        // A page byte starts a new line just as a newline does, so the width is counted afresh
        // after either.
        if (*c == '\n' || *c == '\x03') {
          width = 0;
          continue;
        }
        EXPECT_TRUE(*c == '\x1b' || (*c >= ' ' && *c <= '~')) << prod << " byte " << int(*c);
        width += *c == '\x1b' ? 5 : 1;
        EXPECT_LE(width, 18) << prod << " tod " << tod << ": " << text;
      }
    }
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
