// The player sheet through the hub's starter: the profile and moves as the server's bytes through
// the real dispatcher, keys one frame each, and the sheet read back from the picture and its parts.
#include "gui/screens/player_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/gui_hooks.h"
#include "tests/gui/screens/record_screen_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace profile_bytes;

// The sheet: clear but for its bottom row in the third colour; its pieces below y 144 in the first.
void write_sheet() {
  std::vector<unsigned char> px(160 * 152, 0);
  // Pixel values count colours from one, 0 being clear, so this 3 is palette entry 2. The
  // page-turn test reads row 143 back to see which page colour was swapped in there.
  for (int x = 0; x < 160; ++x) px[static_cast<size_t>(143 * 160 + x)] = 3;
  for (int y = 144; y < 152; ++y)
    for (int x = 0; x < 160; ++x) px[static_cast<size_t>(y * 160 + x)] = 1;
  pixel_kit::write_image("dialog/player_screen.bmp", 160, 152, px);
  // A label is 32 by 8, so 96 by 16 gives three columns and two rows; the status test tells the
  // rows apart by source y 0 or 8.
  pixel_kit::write_image("dialog/type_labels.bmp", 96, 16, std::vector<unsigned char>(96 * 16, 1));
  // Spark, portrait and glitter are solid 4, so one pixel inside each is enough for white() to
  // tell whether it is drawn. The item picture is solid 2 and cannot be mistaken for them.
  pixel_kit::write_image("dialog/symbols/divine_spark.bmp", 8, 8, std::vector<unsigned char>(64, 4));
  pixel_kit::write_image("portrait/player/mk.bmp", 56, 56, std::vector<unsigned char>(56 * 56, 4));
  pixel_kit::write_image("portrait/item/null.bmp", 16, 16, std::vector<unsigned char>(16 * 16, 2));
  pixel_kit::write_image("effects/item_glitter.bmp", 40, 40, std::vector<unsigned char>(40 * 40, 4));
}

// Ties the shared record scene to the sheet and its starter. Each test begins with a default
// profile and four moves received but the sheet not yet open, so it can send other records first.
class PlayerScreen : public record_screen_scene<player_screen, _gui_::start_player_screen> {
 protected:
  void SetUp() override {
    record_screen_scene::SetUp();
    // The page is static and outlives the sheet, so without this reset a test would open on the
    // page the one before it left.
    player_screen::_page = 0;
    receive(profile({}));
    // The 0 and the -3 are there for the moves page, which shows both as "--".
    receive(moves({5, 0, -3, 40}));
  }
  void write_images() override { write_sheet(); }

  static __nvn_rect<int> tab(int i) { return player_screen::_page_icons[i]._dst_rect; }
};

TEST_F(PlayerScreen, ExperienceFollowsTheLevelByItsDigits) {
  struct level_case {
    int level, caption_x;
  };
  // The caption starts at 100 and shifts 4 pixels for each character after the first: 123 has two
  // more, so 108. The minus sign counts as a character, which puts -5 at 104 like 10.
  for (const level_case c : {level_case{9, 100}, level_case{10, 104}, level_case{123, 108}, level_case{-5, 104}}) {
    profile_fields p;
    p.level = c.level;
    receive(profile(p));
    open();
    EXPECT_EQ(player_screen::_exp_label._dst_rect, (__nvn_rect<int>{c.caption_x, 8, 16, 8})) << c.level;
    // The experience value begins one pixel inside the 16-wide caption's right end, so for level 9
    // it stands at 115.
    EXPECT_EQ(player_screen::_base_content_chrsq[1]._rect._x, c.caption_x + 15) << c.level;
    EXPECT_EQ(shown(player_screen::_base_content_chrsq[0]), std::to_string(c.level));
    EXPECT_EQ(shown(player_screen::_base_content_chrsq[1]), "345");
    EXPECT_EQ(line_at(64, 16), "NAME/");
    EXPECT_EQ(line_at(64, 24), "KIM");
  }
}

TEST_F(PlayerScreen, StatusPageShowsPointsAndOneLabelATypeOnce) {
  struct type_case {
    int first, second;
    bool two;
    int first_cell_y;
  };
  // Equal types give one label, different types two. The 200 takes its label from the second row
  // of the label picture, at y 8.
  for (const type_case c : {type_case{5, 5, false, 0}, type_case{5, 6, true, 0}, type_case{200, 5, true, 8}}) {
    profile_fields p;
    p.type0 = c.first;
    p.type1 = c.second;
    receive(profile(p));
    open();
    EXPECT_EQ(text_at(32, 72, 6), " 7/120");
    // These come from the fixed bytes 30 and 12 in profile(), sent maximum first, just as max_sp
    // goes before sp.
    EXPECT_EQ(line_at(32, 88), " 12/ 30");
    EXPECT_EQ(line_at(16, 104), "STATUS/");
    EXPECT_EQ(line_at(16, 112), "OK");
    const zav_type_label& one = player_screen::_zav_type_label_1;
    const zav_type_label& two = player_screen::_zav_type_label_2;
    EXPECT_TRUE(one._draw);
    EXPECT_EQ(one._sprite._dst_rect, (__nvn_rect<int>{102, 80, 32, 8}));
    EXPECT_EQ(one._sprite._src_rect._y, c.first_cell_y) << c.first;
    EXPECT_EQ(two._draw, c.two) << c.first << " " << c.second;
    // The second label's place is checked only when it is drawn; it then sits 8 pixels below the
    // first.
    if (c.two) {
      EXPECT_EQ(two._sprite._dst_rect, (__nvn_rect<int>{102, 88, 32, 8}));
    }
  }
}

TEST_F(PlayerScreen, LeftAndRightTurnThePagesRoundWithTheirTabs) {
  struct turn_case {
    SDL_Scancode key;
    int page;
    int tab_x[3], tab_w[3], cursor_x;
    unsigned short color;
  };
  // Each row starts from the page the row before it reached. From page 0, LEFT wraps to 2 and goes
  // on to 1, then RIGHT goes to 2 and wraps to 0, so both ends are crossed.
  const turn_case turns[] = {
      {SDL_SCANCODE_LEFT, 2, {136, 140, 144}, {4, 4, 8}, 144, 25116},
      {SDL_SCANCODE_LEFT, 1, {136, 140, 148}, {4, 8, 4}, 140, 25253},
      {SDL_SCANCODE_RIGHT, 2, {136, 140, 144}, {4, 4, 8}, 144, 25116},
      {SDL_SCANCODE_RIGHT, 0, {136, 144, 148}, {8, 4, 4}, 136, 63285},
  };
  open();
  for (const turn_case& t : turns) {
    frame({t.key});
    // Asserted, not expected: once a page is wrong, all later rows would fail for the same reason.
    ASSERT_EQ(player_screen::_page, t.page);
    for (int i = 0; i < 3; ++i) {
      // The open page's tab is 8 wide and the other two 4, so the row always fills x 136 to 152.
      // On page 1 that is 136 + 4 = 140, then 140 + 8 = 148.
      EXPECT_EQ(tab(i), (__nvn_rect<int>{t.tab_x[i], 128, t.tab_w[i], 8})) << t.page << " tab " << i;
      // A tab's full picture starts at source x 40. Narrow tabs left of the open one show its left
      // half, from 40, and those right of it the right half, from 44; on page 1 the sources are
      // 40, 40, 44.
      EXPECT_EQ(player_screen::_page_icons[i]._src_rect._x, t.tab_w[i] == 8 || i < t.page ? 40 : 44);
    }
    EXPECT_EQ(player_screen::_page_cursor._dst_rect._x, t.cursor_x);
    EXPECT_EQ(player_screen::_background_graphics._swapped_colors[2], t.color);
    EXPECT_EQ(at(80, 143), drawing::colour_of(t.color));
    EXPECT_EQ(at(t.cursor_x + 7, 128), drawing::colour_of(t.color));
  }
  EXPECT_EQ(sent(), "");
}

TEST_F(PlayerScreen, StatisticsAndMovesPages) {
  open();
  frame({SDL_SCANCODE_RIGHT});
  // Each value on its label's line, ending at x 128.
  const char* stats[7] = {"ATTACK", "DEFENSE", "SP. ATK", "SP. DEF", "HIT", "DODGE", "CONTROL"};
  // profile() sends the seven stats as 11 to 17, so every row has its own value and a swapped pair
  // would show.
  for (int i = 0; i < 7; ++i) {
    const int y = 72 + 8 * i;
    EXPECT_EQ(text_at(16, y, static_cast<int>(std::strlen(stats[i]))), stats[i]) << i;
    EXPECT_EQ(line_at(112, y), std::to_string(11 + i)) << i;
    // Two digits fill the cells at 112 and 120; the cell before them must be empty, or the number
    // would be longer than it should be.
    EXPECT_EQ(glyph_at(104, y), 0) << i;
  }
  frame({SDL_SCANCODE_RIGHT});
  const char* mp_shown[4] = {"5", "--", "--", "40"};  // a lone digit leaves its next cell empty
  for (int m = 0; m < 4; ++m) {
    const int y = 72 + 16 * m;
    EXPECT_EQ(line_at(16, y), "MOVE" + std::to_string(m));
    EXPECT_EQ(line_at(104, y), "MP");
    // text_at gives an empty cell as a zero character, so the lone "5" is compared with a zero
    // appended to it.
    EXPECT_EQ(text_at(128, y, 2), std::string(mp_shown[m]) + (m == 0 ? std::string(1, 0) : "")) << m;
  }
}

TEST_F(PlayerScreen, BuildsUpInThreeStages) {
  struct stage_case {
    int mask, frames;
    bool texts, spark, portrait, glitter;
  };
  cache._data._client_prof._chip_item->_mask = 0x40;
  // Nothing shows after 9 frames. Texts and spark come at 10, portrait and item at 15, glitter at
  // 16. The row with mask 0 shows that the spark depends on bit 2 of the profile's mask while the
  // texts do not.
  for (const stage_case c : {stage_case{2, 9, false, false, false, false}, stage_case{2, 10, true, true, false, false},
                             stage_case{0, 10, true, false, false, false}, stage_case{2, 14, true, true, false, false},
                             stage_case{2, 15, true, true, true, false}, stage_case{2, 16, true, true, true, true}}) {
    cache._data._client_prof._mask = static_cast<char>(c.mask);
    cache._data._client_prof._chip_item->_mask = 0x40;
    // Started directly, because open() returns with the sheet already built and the frames could
    // not be counted from the start.
    _gui_::start_player_screen(false, nullptr);
    frames(c.frames);
    EXPECT_EQ(text_at(16, 72, 2) == "SP", c.texts) << c.frames;
    EXPECT_EQ(white(152, 0), c.spark) << c.frames << " mask " << c.mask;
    EXPECT_EQ(white(8, 8), c.portrait) << c.frames;
    EXPECT_EQ(at(104, 48) == drawing::colour_of(24533), c.portrait) << c.frames;
    EXPECT_EQ(white(70, 38), c.glitter) << c.frames;
  }
}

// The sheet asks for a portrait only where the profile names a player look, as the wallet card does:
// a profile not yet come (product 0) or naming another product shows none and prints no line.
TEST_F(PlayerScreen, APortraitOnlyForAPlayersLook) {
  struct look_case {
    int product;
    bool drawn;
  };
  for (const look_case c : {look_case{0, false}, look_case{12, false}, look_case{196, false}, look_case{190, true}}) {
    SCOPED_TRACE(c.product);
    profile_fields p;
    p.product = c.product;
    receive(profile(p));
    // Output is captured around the opening, so that a portrait path printed for a look that has
    // no picture is caught as well as a wrong sprite.
    testing::internal::CaptureStdout();
    open();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("(portrait/player/"), std::string::npos) << out;
    EXPECT_EQ(player_screen::_portrait_sprite._sprite._iif != nullptr, c.drawn);
    EXPECT_EQ(white(8, 8), c.drawn);
  }
}

TEST_F(PlayerScreen, ProfileArrivingWhileOpenRebuildsTheSamePageAndReopeningKeepsIt) {
  open();
  // LEFT from page 0 wraps to the moves page, so a rebuild that fell back to the first page would
  // be noticed.
  frame({SDL_SCANCODE_LEFT});
  profile_fields p;
  p.sp = 99;
  p.name = "ada";
  receive(profile(p));
  frame();
  EXPECT_EQ(player_screen::_page, 2);
  EXPECT_EQ(line_at(64, 24), "ADA");
  EXPECT_EQ(line_at(104, 72), "MP");
  frame({SDL_SCANCODE_Z});
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_TRUE(loading_screen->_running);
  EXPECT_EQ(loading_screen->_timer, 14);
  EXPECT_EQ(loading_screen->_mask, _loading_screen_::fade_in_bit);
  EXPECT_EQ(sent(), "");
  // The loading screen and the fader started by leaving are put away first, so that the sheet
  // opens again on a clear picture.
  loading_screen->release();
  clear_fader();
  open();
  EXPECT_EQ(player_screen::_page, 2);
  EXPECT_EQ(tab(2), (__nvn_rect<int>{144, 128, 8, 8}));
  // RIGHT wraps from page 2 to the status page, where the sp of 99 received earlier can be read.
  frame({SDL_SCANCODE_RIGHT});
  EXPECT_EQ(text_at(32, 72, 7), " 99/120");
}

TEST_F(PlayerScreen, SendsNothingOnAnyKey) {
  open();
  // Z stands last because it closes the sheet; the id of 0 below confirms that it did.
  for (SDL_Scancode k : {SDL_SCANCODE_X, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
                         SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_Z})
    frame({k});
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(_gui_::screen::_id, 0);
}

// General event 12 may set the id by hand: a profile then refreshes a sheet that never opened.
TEST_F(PlayerScreen, ProfileForAnIdSetByHandBuildsFromTheRecord) {
  // Only the id is set and the starter never runs, so everything the sheet shows must come from
  // the profile's arrival.
  gui_hooks.set_screen_id(player_screen::id);
  profile_fields p;
  // The smallest int, written as a subtraction because 2147483648 does not fit an int. Divided by
  // a thousand million it is cut to -2, hence "-2G".
  p.level = -2147483647 - 1;
  p.name = std::string(40, 'z');
  p.mask = 0xFF;
  receive(profile(p));
  EXPECT_EQ(shown(player_screen::_base_content_chrsq[0]), "-2G");  // three letters, in thousands or more
  // Of the forty letters sent, the sheet keeps ten.
  EXPECT_EQ(shown(player_screen::_base_content_chrsq[3]), "ZZZZZZZZZZ");
  EXPECT_EQ(player_screen::_page, 0);
}

TEST_F(PlayerScreen, GlitterFollowsTheProfileThatReplacesTheItems) {
  cache._data._client_prof._chip_item->_mask = 0x40;
  open();
  EXPECT_TRUE(player_screen::_chip_item_shiny_graphics.running());
  // The new items have 0 for a mask, so bit 0x40 set by hand above is gone and the running glitter
  // has to stop.
  receive(profile({}));  // its items carry no glitter bit
  EXPECT_FALSE(player_screen::_chip_item_shiny_graphics.running());
  EXPECT_FALSE(player_screen::_bow_item_shiny_graphics.running());
  // No expectation follows: these frames only have to draw without trouble after the items were
  // replaced.
  frames(30);
}

}  // namespace GLIMMERKIN_TEST_FILE
