/*
 * Checks the trivia card from its staged opening through scrolling to closing, mostly by reading
 * pixels and tiles back. The fixture replaces the diploma sheet with cells that carry their own
 * number and the font with solid blocks, so a pixel tells which cell or text was drawn. A test
 * builds a card, runs its opening updates, sets keys in the global input state and calls input()
 * once per simulated frame. The view is 160 x 144 pixels, or 20 x 18 tiles, and one scroll step
 * moves it 16 pixels, or two tiles. Later tests check the tile mosaic on its own, then texts too
 * long for the card.
 */
#include "gui/trivia_card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fonts.h"
#include "norvane/hd_timer.h"
#include "platform/input.h"
#include "tests/game/draw/drawing_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::rgb;

constexpr int diploma_cells = 9;  // a side of "dialog/diploma.bmp", in 8 x 8 cells
rgb white_colour() { return drawing::colour_of(63999); }

// The diploma fixture: every cell's first row carries its number (cy * 9 + cx) in seven bits, bit 0
// leftmost, as white slot-4 pixels; every other pixel is slot 1, so a drawn cell also shows the
// first colour it was drawn in.
std::vector<unsigned char> diploma_sheet() {
  const int side = diploma_cells * 8;
  std::vector<unsigned char> pixels(side * side, 1);
  // Seven bits are enough for the 81 cells, numbered 0 to 80. Cell 40, in row 4 and column 4, is 8
  // + 32, so pixels 3 and 5 of its first row are white.
  for (int cy = 0; cy < diploma_cells; ++cy)
    for (int cx = 0; cx < diploma_cells; ++cx)
      for (int bit = 0; bit < 7; ++bit)
        if ((cy * diploma_cells + cx) >> bit & 1) pixels[(cy * 8) * side + cx * 8 + bit] = 4;
  return pixels;
}

// Takes a pixel position on the sheet, not on the picture: (48, 32) is column 6 of row 4, so 4 * 9
// + 6 = 42.
int cell_number(int x, int y) { return y / 8 * diploma_cells + x / 8; }

class TriviaCard : public drawing::scene {
 protected:
  void SetUp() override {
    scene::SetUp();
    __FONT_NORMAL();
    trivia_content::init_trivia();
    pixel_kit::write_image("dialog/diploma.bmp", 72, 72, diploma_sheet());
    // Every glyph of the standard sheet is a full block in the text's first colour.
    pixel_kit::write_image("font/standard.bmp", 248, 128, std::vector<unsigned char>(248 * 128, 1));
  }
  void TearDown() override {
    // The keys and the pulse are globals that outlive a test, so they are put back for the next
    // one.
    nvl::input::clear();
    syncronizer::_24 = 0;
    scene::TearDown();
  }

  static void clear_picture() { pixel_kit::fill(video::_color_surface, pixel_kit::black); }

  // The number of the diploma cell drawn at (x, y) of the picture.
  static int cell_at(int x, int y) {
    // Reverses the coding of diploma_sheet. Pixels that are not white count as 0 bits, so a place
    // without any white reads as 0, which is also the number of the first cell.
    int n = 0;
    for (int bit = 0; bit < 7; ++bit)
      if (at(x + bit, y) == white_colour()) n |= 1 << bit;
    return n;
  }

  // Replaces the whole set of held keys. They stay down until the next press or clear, and the
  // card acts on a held key at each input() call, so repeated calls work as repeated presses.
  static void press(std::initializer_list<SDL_Scancode> keys) {
    nvl::input::clear();
    for (SDL_Scancode k : keys) nvl::input::_keys_down[k] = true;
  }

  // Runs the updates during which the card refuses input; tests that scroll or close a card call
  // this first.
  static void open(trivia_card& card) {
    for (int i = 0; i < trivia_card::opening_frames; ++i) card.update(1);
  }

  // Counts the Down presses that still move the card and leaves it scrolled to its bottom, which
  // callers rely on. The guard ends the loop if the scroll never settles.
  static int scroll_steps(trivia_card& card) {
    int steps = 0;
    for (int guard = 0; guard < 40; ++guard) {
      const int before = card._scroll;
      press({SDL_SCANCODE_DOWN});
      card.input();
      if (card._scroll == before) break;
      ++steps;
    }
    nvl::input::clear();
    return steps;
  }
};

TEST_F(TriviaCard, OpensInThreeStagesAndHoldsInputMeanwhile) {
  trivia_card card(*trivia_content::_trivia[0]);
  const SDL_Scancode action[] = {SDL_SCANCODE_X, SDL_SCANCODE_Z, SDL_SCANCODE_ESCAPE};
  for (int updates = 0; updates <= trivia_card::opening_frames; ++updates) {
    // Drawing comes before the update, so pass n shows the card after exactly n updates.
    clear_picture();
    card.draw();
    EXPECT_EQ(cell_at(0, 0), cell_number(0, 0)) << updates;       // the diploma from the start
    EXPECT_EQ(at(19, 44) == white_colour(), updates >= 5) << updates;       // title
    EXPECT_EQ(at(149, 132) == white_colour(), updates >= 5) << updates;     // author, right-aligned at 152
    EXPECT_EQ(at(11, 68) == white_colour(), updates >= 10) << updates;      // first summary line
    if (updates < trivia_card::opening_frames) {
      // The three closing keys take turns. During the opening input() returns 1 and the mosaic
      // keeps its tiles, so none of them closes the card.
      press({action[updates % 3]});
      EXPECT_EQ(card.input(), 1) << updates;
      EXPECT_EQ(card._tile_mosaic._src_len, diploma::count) << updates;
    } else {
      // Without this, a closing key left from the previous pass would reach the card now that it
      // accepts input.
      nvl::input::clear();
      EXPECT_EQ(card.input(), 0);
    }
    card.update(1);
  }
}

TEST_F(TriviaCard, HeightFollowsTheSummaryAndBoundsTheScroll) {
  trivia placeholder = *trivia_content::_trivia[0];
  struct height_case {
    const trivia* card;
    int lines, height, steps;
  };
  // The height is 80 pixels plus 16 for each summary line, but at least 144: 7 lines give 80 + 112
  // = 192, while 1 line gives 96 and is raised to 144. The steps are the height beyond 144 divided
  // by 16, so 192 gives 3.
  const height_case cases[] = {
      {trivia_content::_trivia[5], 5, 160, 1},  // its summary ends with a newline
      {trivia_content::_trivia[1], 5, 160, 1},
      {trivia_content::_trivia[2], 7, 192, 3},
      {trivia_content::_trivia[4], 7, 192, 3},
      {&placeholder, 1, 144, 0},
  };
  for (const height_case& c : cases) {
    trivia_card card(*c.card);
    open(card);
    int lines = 0;
    while (lines < trivia_card::rows && card._text_row[lines]._len > 0) ++lines;
    if (c.card == trivia_content::_trivia[5]) ++lines;  // the empty last line draws nothing but counts
    EXPECT_EQ(lines, c.lines) << c.card->_id;
    EXPECT_EQ(card._height, c.height) << c.card->_id;
    EXPECT_EQ(scroll_steps(card), c.steps) << c.card->_id;
    // scroll_steps has left the card at its bottom, so this is the largest scroll.
    EXPECT_EQ(card._scroll, c.height - 144) << c.card->_id;
    // The author's rectangle is in card coordinates: it stays at the height less 16 although the
    // card is scrolled by now.
    EXPECT_EQ(card._text_author._rect._y, c.height - 16) << c.card->_id;
  }
}

TEST_F(TriviaCard, ScrollsBySixteenAndNeverPastTheBottom) {
  // This card is 160 pixels high, so a single step reaches the bottom and the second Down must
  // change nothing.
  trivia_card card(*trivia_content::_trivia[5]);
  open(card);
  press({SDL_SCANCODE_DOWN});
  EXPECT_EQ(card.input(), 0);
  EXPECT_EQ(card._scroll, 16);
  EXPECT_EQ(card.input(), 0);
  EXPECT_EQ(card._scroll, 16);
  // Down at the bottom ends the frame before Up is looked at.
  press({SDL_SCANCODE_DOWN, SDL_SCANCODE_UP});
  EXPECT_EQ(card.input(), 0);
  EXPECT_EQ(card._scroll, 16);
  press({SDL_SCANCODE_UP});
  card.input();
  EXPECT_EQ(card._scroll, 0);
  card.input();
  EXPECT_EQ(card._scroll, 0);
}

TEST_F(TriviaCard, HintArrowsShowWhereTextLiesAndBlinkOnThe24FramePulse) {
  trivia_card card(*trivia_content::_trivia[2]);
  open(card);
  const int down_arrow = cell_number(48, 32), up_arrow = cell_number(48, 40);
  // Each call draws the card once, which matters because the blink advances with drawing. An arrow
  // counts as shown only if both its cell number and its black second colour are found.
  auto arrows = [&] {
    clear_picture();
    card.draw();
    // The arrows' second colour is black; the diploma's is its silver.
    return std::pair<bool, bool>{at(75, 3) == pixel_kit::black && cell_at(72, 0) == up_arrow,
                                 at(75, 139) == pixel_kit::black && cell_at(72, 136) == down_arrow};
  };
  EXPECT_EQ(arrows(), (std::pair<bool, bool>{false, true}));
  // While the pulse is nonzero each draw flips the arrows, so the first draw hides them and the
  // second brings them back. At 0 they keep the state they have.
  syncronizer::_24 = 1;
  EXPECT_EQ(arrows(), (std::pair<bool, bool>{false, false}));
  EXPECT_EQ(arrows(), (std::pair<bool, bool>{false, true}));
  syncronizer::_24 = 0;
  // One step down leaves text on both sides of the view, so both arrows show; two more reach the
  // bottom at 48, where only the upper one remains.
  press({SDL_SCANCODE_DOWN});
  card.input();
  EXPECT_EQ(arrows(), (std::pair<bool, bool>{true, true}));
  card.input();
  card.input();
  EXPECT_EQ(card._scroll, 48);
  EXPECT_EQ(arrows(), (std::pair<bool, bool>{true, false}));
  // The author sits below the last line and moves with the text.
  EXPECT_EQ(at(149, 192 - 16 - 48 + 4), white_colour());
}

TEST_F(TriviaCard, ACardThatFitsShowsNoArrowsAndEndsItsAuthorAt152) {
  trivia_card card(*trivia_content::_trivia[0]);
  open(card);
  // With the pulse at 0 nothing blinks, so a missing arrow can only mean that there is nothing to
  // scroll to.
  syncronizer::_24 = 0;
  clear_picture();
  card.draw();
  // Column 9 of both borders is hb3: no arrow over it.
  EXPECT_EQ(cell_at(72, 136), cell_number(24, 0));
  EXPECT_EQ(cell_at(72, 0), cell_number(24, 0));
  EXPECT_EQ(card._text_author._bounds._x + card._text_author._bounds._w, 152);
  EXPECT_EQ(card._text_author._rect._y, 128);
  // The right edge is exclusive: pixel 151 is the last one lit and 152 is already clear.
  EXPECT_EQ(at(151, 132), white_colour());
  EXPECT_EQ(at(152, 132) == white_colour(), false);
}

// A tile position in the mosaic, in columns and rows rather than pixels, with the tile id expected
// there.
struct tile_at {
  int x, y, id;
};

void expect_tiles(const tile_mosaic& m, const std::vector<tile_at>& tiles, const char* what) {
  for (const tile_at& t : tiles) EXPECT_EQ(m._tile[t.x][t.y], t.id) << what << " at " << t.x << "," << t.y;
}

TEST_F(TriviaCard, MosaicAtTheTopHasBorderBannerAndDivider) {
  // The arguments are the scroll and the card's height, both in tiles: 24 rows are a card of 192
  // pixels. The mosaic itself covers just the 20 x 18 tiles in view.
  const tile_mosaic m = make_trivia_mosaic2(0, 24);
  EXPECT_EQ(m._width, 20);
  EXPECT_EQ(m._height, 18);
  EXPECT_EQ(m._src_len, diploma::count);
  EXPECT_EQ(m._tile[0][0], diploma::tcl);
  // The horizontal border repeats every three tiles from column 1, so columns 1, 2, 3 and 4 take
  // hb1, hb1 + 1, hb1 + 2 and hb1 again.
  for (int x = 1; x <= 18; ++x) EXPECT_EQ(m._tile[x][0], diploma::hb1 + (x - 1) % 3) << x;
  EXPECT_EQ(m._tile[19][0], diploma::tcr);
  // The sides run down to row 17 without a bottom corner, since the last row of a 24-row card is
  // still out of view.
  for (int r = 1; r <= 17; ++r) {
    EXPECT_EQ(m._tile[0][r], diploma::vb1 + r % 3) << r;
    EXPECT_EQ(m._tile[19][r], diploma::vb1 + r % 3) << r;
  }
  for (int x = 2; x <= 17; ++x) EXPECT_EQ(m._tile[x][6], diploma::l1 + (x - 2) % 3) << x;
  // The banner is two rows of eight tiles with consecutive ids, centred in columns 6 to 13.
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(m._tile[6 + k][2], diploma::t1 + k);
    EXPECT_EQ(m._tile[6 + k][3], diploma::t9 + k);
  }
  expect_tiles(m,
               {{3, 2, diploma::lm1}, {4, 2, diploma::lm2}, {3, 3, diploma::lm3}, {4, 3, diploma::lm4},
                {15, 2, diploma::rm1}, {16, 2, diploma::rm2}, {15, 3, diploma::rm3}, {16, 3, diploma::rm4},
                {5, 2, diploma::g}, {14, 3, diploma::g}, {1, 1, diploma::e}, {18, 17, diploma::e},
                {1, 6, diploma::e}, {18, 6, diploma::e}},
               "top");
}

TEST_F(TriviaCard, MosaicScrollsWithItsBorderPhaseTakenFromTheOffset) {
  // A card row appears at its own number less the scroll: the divider moves from row 6 to 4 and
  // the banner from rows 2 and 3 to 0 and 1. The side border does not follow this rule, as row 2
  // of the unscrolled card is vb1 + 2 but the top row here is vb1.
  const tile_mosaic two = make_trivia_mosaic2(2, 24);
  expect_tiles(two,
               {{0, 0, diploma::vb1}, {19, 0, diploma::vb1}, {6, 0, diploma::t1}, {6, 1, diploma::t9},
                {2, 4, diploma::l1}, {3, 0, diploma::lm1}, {1, 2, diploma::e}, {0, 17, diploma::vb1 + 17 % 3}},
               "sc 2 of 24 rows");
  // A 160-pixel card is at its bottom after one step.
  expect_tiles(make_trivia_mosaic2(2, 20), {{0, 16, diploma::vb1 + 16 % 3}, {0, 17, diploma::bcl}, {19, 17, diploma::bcr}},
               "sc 2 of 20 rows");
  const tile_mosaic four = make_trivia_mosaic2(4, 24);
  expect_tiles(four, {{0, 0, diploma::vb3}, {2, 2, diploma::l1}, {6, 0, diploma::e}}, "sc 4");
  // Six is the last scroll of a 24-row card, because 24 - 18 = 6, so the bottom border fills row
  // 17.
  const tile_mosaic six = make_trivia_mosaic2(6, 24);
  expect_tiles(six, {{0, 0, diploma::vb1}, {2, 0, diploma::l1}, {0, 16, diploma::vb1 + 16 % 3}}, "sc 6");
  for (int x = 1; x <= 18; ++x) EXPECT_EQ(six._tile[x][17], diploma::hb1 + (x - 1) % 3) << x;

  // The card rebuilds it at each step.
  trivia_card card(*trivia_content::_trivia[2]);
  open(card);
  press({SDL_SCANCODE_DOWN});
  // Each Down scrolls 16 pixels, so this matches the mosaic for a scroll of 2, and the third step
  // below matches the one for 6.
  card.input();
  EXPECT_EQ(card._tile_mosaic._tile[2][4], diploma::l1);
  card.input();
  card.input();
  EXPECT_EQ(card._tile_mosaic._tile[0][17], diploma::bcl);
}

TEST_F(TriviaCard, OrnamentsAloneTakeTheOrangeFirstColour) {
  const tile_mosaic m = make_trivia_mosaic2(0, 18);
  for (int id = 0; id < diploma::count; ++id) {
    // The test relies on the ids of the left and right ornaments forming one unbroken run from lm1
    // to rm4.
    const bool ornament = id >= diploma::lm1 && id <= diploma::rm4;
    EXPECT_EQ(m._src_tile[id]._swapped_colors[0], ornament ? 63200 : 45868) << id;
    EXPECT_EQ(m._src_tile[id]._swapped_colors[1], 47511) << id;
  }
  clear_picture();
  m.draw(0, 0);
  EXPECT_EQ(cell_at(0, 0), cell_number(0, 0));
  EXPECT_EQ(cell_at(8, 0), cell_number(8, 0));
  EXPECT_EQ(cell_at(0, 8), cell_number(0, 16));   // row 1: vb2
  EXPECT_EQ(cell_at(24, 16), cell_number(8, 32));  // lm1
  // This pixel lies in the fourth row of its cell, below the number row, where the fixture has
  // only slot 1, so it shows the tile's first colour.
  EXPECT_EQ(at(27, 19), drawing::colour_of(63200));
  EXPECT_EQ(cell_at(48, 16), cell_number(8, 16));  // t1
  EXPECT_EQ(at(51, 19), drawing::colour_of(45868));
  EXPECT_EQ(cell_at(0, 136), cell_number(0, 64));
}

TEST_F(TriviaCard, AnActionButtonClosesTheOpenCard) {
  for (SDL_Scancode key : {SDL_SCANCODE_X, SDL_SCANCODE_Z, SDL_SCANCODE_ESCAPE}) {
    trivia_card card(*trivia_content::_trivia[2]);
    open(card);
    // One step of the three possible leaves room to scroll, so the unchanged 16 below proves that
    // the Down held with the closing key was not acted on.
    press({SDL_SCANCODE_DOWN});
    card.input();
    press({key, SDL_SCANCODE_DOWN});
    EXPECT_EQ(card.input(), 0);
    EXPECT_EQ(card._tile_mosaic._src_len, 0);
    EXPECT_EQ(card._scroll, 16);  // closing ends the frame
    // The mosaic is already released at this point; releasing the card again must leave it empty.
    card.free_and_exit();
    EXPECT_EQ(card._tile_mosaic._src_len, 0);
    clear_picture();
    card._tile_mosaic.draw(0, 0);  // a released mosaic draws nothing
    EXPECT_TRUE(drawing::lit_pixels(video::_color_surface).empty());
  }
}

TEST_F(TriviaCard, HostileTextsStayWithinTheCard) {
  std::string summary;
  for (int i = 0; i < 14; ++i) summary += "line " + std::to_string(i) + "\n";
  // A trailing newline would count as one more, empty line.
  summary.pop_back();
  const std::string long_line(250, 'w'), forty(40, 'q');
  struct hostile_case {
    std::string title, author, summary;
    int height;
  };
  // Fourteen lines are cut to twelve, giving 80 + 192 = 272 pixels. The two overlong lines stay
  // within 144, which has room for four.
  const hostile_case cases[] = {
      {"T", "A", summary, 80 + 12 * 16},
      {"T", "A", long_line + "\n" + long_line, 144},
      {forty, forty, "x", 144},
  };
  for (const hostile_case& c : cases) {
    trivia t;
    t._id = 7;
    t._title = c.title.c_str();
    t._author = c.author.c_str();
    t._summary = c.summary.c_str();
    // The card reports a summary it has to cut while it is being constructed, so only the
    // constructor is captured. The forty-letter title and author must cause no such report.
    testing::internal::CaptureStdout();
    trivia_card card(t);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(card._height, c.height) << c.summary;
    EXPECT_EQ(card._text_title._len, static_cast<char>(c.title.size())) << c.title;
    EXPECT_EQ(card._text_author._len, static_cast<char>(c.author.size()));
    EXPECT_EQ(out.find("ERROR\t") != std::string::npos, c.summary != "x") << out;
    open(card);
    press({SDL_SCANCODE_DOWN});
    // Twelve presses are more than the eight steps of the tallest case, (272 - 144) / 16, so the
    // scroll must stop at its limit.
    for (int i = 0; i < 12; ++i) card.input();
    EXPECT_EQ(card._scroll, c.height - 144);
    clear_picture();
    card.draw();
  }
  // The twelve kept lines are the first twelve.
  trivia t;
  t._summary = summary.c_str();
  testing::internal::CaptureStdout();
  trivia_card card(t);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::string(card._text_row[11]._symbols, card._text_row[11]._len), "line 11");
}

}  // namespace GLIMMERKIN_TEST_FILE
