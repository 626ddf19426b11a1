// The texts and pieces a screen draws over its generated background, at the places the screen's own
// layout gives them, with the longest texts it shows there: each stands inside one panel, the
// ground under its cells all one slot, so none crosses a panel's edge or the gap between panels.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>

#include "tests/tools/content_builder/built_content.h"

namespace {

struct drawn {
  const char* what;
  int x, y, w, h;
};

// The slots (stored as slot + 1) under a rectangle of the picture.
std::set<int> slots_under(const built_content::image& p, const drawn& d) {
  std::set<int> found;
  for (int j = d.y; j < d.y + d.h; ++j)
    for (int i = d.x; i < d.x + d.w; ++i) found.insert(static_cast<unsigned char>(p.px[static_cast<size_t>(j * p.w + i)]));
  return found;
}

void expect_on_one_ground(const char* path, std::initializer_list<drawn> texts) {
  const built_content::image p = built_content::read_image(path);
  ASSERT_GE(p.w, 160) << path;
  ASSERT_GE(p.h, 144) << path;
  for (const drawn& d : texts) {
    ASSERT_LE(d.x + d.w, 160) << path << ": " << d.what;
    ASSERT_LE(d.y + d.h, 144) << path << ": " << d.what;
    EXPECT_EQ(slots_under(p, d).size(), 1u) << path << ": " << d.what << " at (" << d.x << ", " << d.y << ", " << d.w
                                            << " x " << d.h << ") crosses a panel's edge";
  }
}

// Texts are 8 x 8 cells a letter (the level and experience 4 x 5, the friend code 6 x 7).
TEST(ContentScreenTexts, ThePlayerSheetsPagesStandInsideTheirPanels) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  expect_on_one_ground("dialog/player_screen.bmp",
                       {
                           {"LV", 80, 8, 16, 8},
                           {"a level of three digits", 88, 9, 12, 5},
                           {"EXP after a level of two digits", 104, 8, 16, 8},
                           {"five digits of experience", 119, 9, 20, 5},
                           {"NAME/", 64, 16, 40, 8},
                           {"a name of eleven letters", 64, 24, 88, 8},
                           {"chip square and item", 64, 40, 24, 16},
                           {"bow square and item", 96, 40, 24, 16},
                           // Page 1.
                           {"SP", 16, 72, 16, 8},
                           {" 7/120", 32, 72, 56, 8},
                           {"MP", 16, 88, 16, 8},
                           {" 30/ 30", 32, 88, 56, 8},
                           {"STATUS/", 16, 104, 56, 8},
                           {"OK", 16, 112, 16, 8},
                           {"type caption and two type labels", 104, 72, 32, 24},
                           // Page 2: labels of up to eight letters, values of up to three digits a line
                           // below, the right column's values of two.
                           {"ATTACK", 16, 72, 56, 8},
                           {"FÖRSVAR", 16, 88, 56, 8},
                           {"SP. ATK", 16, 104, 56, 8},
                           {"SP. DEF", 16, 120, 56, 8},
                           {"left values", 72, 80, 24, 8},
                           {"left values", 72, 96, 24, 8},
                           {"left values", 72, 112, 24, 8},
                           {"the last left value", 72, 128, 24, 8},
                           {"TRÄFF", 80, 72, 64, 8},
                           {"DUCKA", 80, 88, 64, 8},
                           {"KONTROLL", 80, 104, 64, 8},
                           {"right values", 136, 80, 16, 8},
                           {"right values", 136, 96, 16, 8},
                           {"right values", 136, 112, 16, 8},
                           // Page 3: four moves of up to ten letters, "MP" and three digits.
                           {"moves", 16, 72, 80, 8},
                           {"moves", 16, 120, 80, 8},
                           {"MP", 104, 72, 16, 8},
                           {"MP", 104, 120, 16, 8},
                           {"move MP", 128, 72, 24, 8},
                           {"move MP", 128, 120, 24, 8},
                       });
}

TEST(ContentScreenTexts, TheWalletCardsTextsStandInsideTheirPanels) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  expect_on_one_ground("dialog/wallet_screen.bmp",
                       {
                           {"NAME/BERTHOLD1", 16, 16, 112, 8},
                           {"PENGAR/  $500", 16, 32, 104, 8},
                           {"hashtag and friend code", 16, 48, 92, 8},
                           {"page caption", 21, 74, 40, 8},
                           {"chip mark, item and name", 16, 88, 112, 24},
                           {"bow mark, item and name", 16, 112, 112, 24},
                           {"tickets", 16, 88, 120, 48},
                       });
}

// The card draws the player's portrait at (104, 8) over the right end of the friend code (to x 108)
// and of a name of up to seven letters (to x 112): the portraits leave their first eight columns
// clear, and the last eight so that they stay centred where they are drawn whole.
TEST(ContentScreenTexts, PlayerPortraitsLeaveTheWalletCardsLinesToBeRead) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  for (const char* look : {"mk", "ma", "ms", "fk", "fa", "fs"}) {
    const std::string path = std::string("portrait/player/") + look + ".bmp";
    const built_content::image p = built_content::read_image(path.c_str());
    ASSERT_EQ(p.w, 56) << path;
    ASSERT_EQ(p.h, 56) << path;
    int beside = 0, inside = 0;
    for (int y = 0; y < 56; ++y)
      for (int x = 0; x < 56; ++x) {
        const char v = p.px[static_cast<size_t>(y * 56 + x)];
        ((x < 8 || x >= 48) ? beside : inside) += v >= 1 && v <= 4;
      }
    EXPECT_EQ(beside, 0) << path;
    EXPECT_GT(inside, 40 * 50) << path;
  }
}

TEST(ContentScreenTexts, TheMailRowsAndMessageStandInsideTheirPanels) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  expect_on_one_ground("dialog/mail_screen.bmp", {
                                                     {"the option hint", 120, 8, 34, 8},
                                                     {"cursor and ----------:", 8, 16, 96, 8},
                                                     {"----------:", 16, 32, 88, 8},
                                                     {"----------:", 16, 48, 88, 8},
                                                     {"----------:", 16, 64, 88, 8},
                                                     {"----------:", 16, 80, 88, 8},
                                                     {"a message line of 18 letters", 8, 112, 144, 8},
                                                     {"a message line of 18 letters", 8, 128, 144, 8},
                                                 });
}

// The title's menu box opens at (0, 0, 104, 32) over the sign at (8, 8): the name's letters (slot 0)
// stand below it, where the box leaves them to be read.
TEST(ContentScreenTexts, TheTitlesNameStandsClearOfItsMenuBox) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const built_content::image sign = built_content::read_image("animation/title_screen/main_title_logo.bmp");
  ASSERT_EQ(sign.w, 152);
  ASSERT_EQ(sign.h, 48);
  int covered = 0, shown = 0;
  for (int y = 0; y < sign.h; ++y)
    for (int x = 0; x < sign.w; ++x)
      if (sign.px[static_cast<size_t>(y * sign.w + x)] == 1) (x < 104 - 8 && y < 32 - 8 ? covered : shown) += 1;
  EXPECT_EQ(covered, 0);
  EXPECT_GT(shown, 100);
}

// The marks drawn at a row's end, the trade list's at x 152 inside its box's edge piece (frame lines
// at 157 and 159), keep to their cell's left five columns and upper seven rows, so they show whole
// inside the box.
TEST(ContentScreenTexts, RowMarksKeepInsideTheBoxAtTheRowsEnd) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  for (const char* path : {"dialog/symbols/bowtie.bmp", "dialog/symbols/dot.bmp", "dialog/symbols/zav_chip.bmp"}) {
    const built_content::image mark = built_content::read_image(path);
    ASSERT_EQ(mark.w, 8) << path;
    ASSERT_EQ(mark.h, 8) << path;
    int painted = 0, edge = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const char v = mark.px[static_cast<size_t>(y * 8 + x)];
        const bool on = v >= 1 && v <= 4;
        painted += on;
        edge += on && (x >= 5 || y == 7);
      }
    EXPECT_EQ(edge, 0) << path;
    EXPECT_GE(painted, 16) << path;
  }
}

}  // namespace
