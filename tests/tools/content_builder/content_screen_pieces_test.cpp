// The character sheet's, wallet card's and radio's pictures as the builder paints them: each piece a
// sprite cuts is drawn where it is cut, in the slots the sprite colours, and the glyphs differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/tools/content_builder/built_content.h"

namespace GLIMMERKIN_TEST_FILE {

using built_content::cell;

// The slots (stored as slot + 1) used inside a rectangle of the picture.
std::set<int> slots_in(const built_content::image& p, int x, int y, int w, int h) {
  std::set<int> used;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      const int v = static_cast<unsigned char>(p.px[static_cast<size_t>(j * p.w + i)]);
      if (v >= 1 && v <= 4) used.insert(v - 1);
    }
  return used;
}

TEST(ContentScreenPieces, EachPieceIsPaintedInTheSlotsItsSpriteShows) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  struct piece {
    const char* path;
    int x, y, w, h;
    int slot;  // a slot the piece must use
  };
  const piece pieces[] = {
      {"dialog/player_screen.bmp", 0, 144, 8, 8, 2},    {"dialog/player_screen.bmp", 16, 144, 24, 8, 1},
      {"dialog/player_screen.bmp", 40, 144, 8, 8, 2},   {"dialog/player_screen.bmp", 48, 144, 8, 8, 0},
      {"dialog/player_screen.bmp", 56, 144, 16, 8, 3},  {"dialog/player_screen.bmp", 88, 144, 16, 8, 3},
      {"dialog/wallet_screen.bmp", 80, 144, 24, 8, 3},  {"dialog/wallet_screen.bmp", 128, 160, 24, 8, 3},
      {"dialog/wallet_screen.bmp", 104, 144, 8, 8, 3},  {"dialog/wallet_screen.bmp", 112, 152, 16, 16, 3},
      {"dialog/tickets.bmp", 48, 16, 16, 16, 1},        {"dialog/radio/digits.bmp", 64, 16, 8, 15, 3},
      {"dialog/radio/digits.bmp", 72, 32, 8, 8, 3},     {"dialog/radio/digits.bmp", 32, 40, 16, 8, 3},
      {"dialog/radio/radio.bmp", 64, 8, 88, 56, 1},     {"dialog/radio/knob.bmp", 0, 0, 8, 8, 0},
  };
  for (const piece& p : pieces) {
    const built_content::image image = built_content::read_image(p.path);
    ASSERT_GE(image.w, p.x + p.w) << p.path;
    ASSERT_GE(image.h, p.y + p.h) << p.path;
    EXPECT_TRUE(slots_in(image, p.x, p.y, p.w, p.h).count(p.slot)) << p.path << " at " << p.x << "," << p.y;
  }
}

TEST(ContentScreenPieces, RadioDigitsAndTicketsDifferFromEachOther) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const built_content::image digits = built_content::read_image("dialog/radio/digits.bmp");
  const built_content::image tickets = built_content::read_image("dialog/tickets.bmp");
  std::set<std::string> frequency, station, ticket;
  for (int d = 0; d <= 9; ++d) {
    const int c = d == 0 ? 9 : d - 1;
    frequency.insert(cell(digits, c % 5 * 16, c / 5 * 16, 8, 15));
    station.insert(cell(digits, 8 * d, 32, 8, 8));
  }
  for (int k = 0; k < 8; ++k) ticket.insert(cell(tickets, k % 4 * 16, k / 4 * 16, 16, 16));
  EXPECT_EQ(frequency.size(), 10u);
  EXPECT_EQ(station.size(), 10u);
  EXPECT_EQ(ticket.size(), 8u);
}

// The hint bar's lower-case "e" (the cell at (20, 0), 4 x 8) has a bar across the whole letter, so it
// does not read as a double angle quote.
TEST(ContentScreenPieces, TheHintFontsLowerCaseEHasABarAcross) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const built_content::image font = built_content::read_image("font/inst.bmp");
  ASSERT_GE(font.w, 24);
  int longest = 0;
  for (int y = 0; y < 8; ++y) {
    int run = 0;
    for (int x = 20; x < 24; ++x) {
      run = font.px[static_cast<size_t>(y * font.w + x)] == 1 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  EXPECT_GE(longest, 3);
}

// The introduction's background is a stage for the portraits, with no caption across its top.
TEST(ContentScreenPieces, TheIntroductionsBackgroundCarriesNoCaption) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const built_content::image stage = built_content::read_image("dialog/introduction_bg.bmp");
  ASSERT_EQ(stage.w, 160);
  ASSERT_EQ(stage.h, 144);
  EXPECT_EQ(slots_in(stage, 0, 0, 160, 88).size(), 1u);
}

bool pieces_inked(const built_content::image& p, int x, int y) {
  const int v = static_cast<unsigned char>(p.px[static_cast<size_t>(y * p.w + x)]);
  return v >= 1 && v <= 4;
}

// Which pixels of a w x h rectangle are inked, row by row.
std::string pieces_ink(const built_content::image& p, int x, int y, int w, int h) {
  std::string s;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) s += pieces_inked(p, i, j) ? '#' : '.';
  return s;
}

// A list's rows stand 8 pixels apart: every glyph of the standard font a list shows (all but the
// lower-case letters, which lists show in capitals) keeps to the first eight of its cell's nine rows,
// or it would stand on the letter below; the underscore of a label such as "mat_1" shows on the foot
// of its own row's letters (the last row of "L"), two rows clear of the next row's.
TEST(ContentScreenPieces, TheStandardFontsListGlyphsKeepToEightRows) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const built_content::image font = built_content::read_image("font/standard.bmp");
  ASSERT_GE(font.w, 31 * 8);
  ASSERT_GE(font.h, 8 * 16 + 9);
  for (int code = 33; code < 256; ++code) {
    if (code >= 'a' && code <= 'z') continue;
    const int x = code % 31 * 8, y = code / 31 * 16;
    EXPECT_EQ(pieces_ink(font, x, y + 8, 8, 1), "........") << code;
  }
  for (const char code : {'_', ',', ';', '$'}) {
    const int x = code % 31 * 8, y = code / 31 * 16;
    EXPECT_NE(pieces_ink(font, x, y, 8, 8).find('#'), std::string::npos) << code << " still shows";
  }
  int foot = 8;
  while (foot > 0 && pieces_ink(font, 'L' % 31 * 8, 'L' / 31 * 16 + foot, 8, 1) == "........") --foot;
  EXPECT_NE(pieces_ink(font, '_' % 31 * 8, '_' / 31 * 16 + foot, 8, 1), "........") << "the underscore on the foot";
  EXPECT_EQ(pieces_ink(font, '_' % 31 * 8, '_' / 31 * 16 + foot + 1, 8, 2), std::string(16, '.'));
  EXPECT_EQ(pieces_ink(font, 16, 168 + 8, 8, 1), "........") << "the program's dollar cell";
}

// The level's digits start 8 pixels into its 16-pixel caption (caption at x 80, digits at 88): the
// caption's letters keep to its first eight columns.
TEST(ContentScreenPieces, TheLevelCaptionLeavesItsSecondHalfToTheDigits) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const built_content::image sheet = built_content::read_image("dialog/player_screen.bmp");
  ASSERT_GE(sheet.h, 152);
  EXPECT_NE(pieces_ink(sheet, 88, 144, 8, 8).find('#'), std::string::npos);
  EXPECT_EQ(pieces_ink(sheet, 96, 144, 8, 8), std::string(64, '.'));
}

// The room editor's top bar names its keys, each letter as the narrow font draws it, in its two
// halves of 64 pixels at (8, 0) and (72, 0).
TEST(ContentScreenPieces, TheRoomEditorsHotkeysReadInTheNarrowFontsLetters) {
  ASSERT_FALSE(built_content::program_folder().empty()) << "the content builder failed";
  const built_content::image strip = built_content::read_image("dialog/meta_hotkeys.bmp");
  const built_content::image narrow = built_content::read_image("font/narrow.bmp");
  ASSERT_GE(strip.w, 136);
  // The narrow font's cell of a capital or digit, 4 x 6 from its glyph's first row.
  auto letter = [&](char c) {
    if (c >= '0' && c <= '9') return pieces_ink(narrow, c == '9' ? 70 : (c - '0') * 8, 17, 4, 6);
    const int k = c - 'A' + 1;
    return pieces_ink(narrow, k % 8 * 8, 32 + k / 8 * 8 + 1, 4, 6);
  };
  struct half {
    int x;
    std::string text;
  };
  for (const half& h : {half{8, "9 FLOOR 0 COLOUR"}, half{72, "D DELETE Z BACK"}}) {
    for (size_t i = 0; i < h.text.size(); ++i) {
      const int x = h.x + 4 * static_cast<int>(i);
      const std::string want = h.text[i] == ' ' ? std::string(24, '.') : letter(h.text[i]);
      EXPECT_EQ(pieces_ink(strip, x, 1, 4, 6), want) << h.text << " letter " << i;
    }
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
