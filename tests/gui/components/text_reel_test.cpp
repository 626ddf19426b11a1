#include "gui/components/text_reel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/components/speech_dialog.h"
#include "tests/gui/components/toolkit_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using toolkit::rgb;

constexpr unsigned short red = 62400, white_id = 63999, frame_grey = 31145, edge_id = 50752;
constexpr int reel_x = 32, reel_y = 128;  // 8 after "HP", the box's second line, typed at x 8

// A glyph row's code: the glyph's own code on its top row, else the row and the code's lowest two
// bits; the seventh bit stays clear, so a cell's last column is never lit.
int row_code(int row, unsigned char c) { return row == 0 ? (c & 0x7F) : (row | (c & 3) << 4); }

// Standard-font sheet whose every glyph row is lit at its left pixel and holds its row_code in the
// seven pixels after it.
void write_row_font() {
  constexpr int w = 248, h = 144;
  std::vector<unsigned char> pixels(w * h, 0);
  for (int c = 1; c < 256; ++c) {
    const int x = (c % 31) * 8, y = (c / 31) * 16;
    for (int r = 0; r < 9; ++r) {
      pixels[(y + r) * w + x] = 4;
      for (int bit = 0; bit < 7; ++bit)
        if (row_code(r, static_cast<unsigned char>(c)) & (1 << bit)) pixels[(y + r) * w + x + 1 + bit] = 4;
    }
  }
  pixel_kit::write_image("font/standard.bmp", w, h, pixels);
}

class TextReel : public toolkit::scene {
 protected:
  std::unique_ptr<speech_dialog> box;
  std::unique_ptr<text_reel> reel;
  int updates = 0;

  void SetUp() override {
    toolkit::scene::SetUp();
    write_row_font();
    // The frame style's bottom-edge middle tile in a colour of its own.
    std::vector<unsigned char> style(24 * 24, 2);
    for (int y = 16; y < 24; ++y)
      for (int x = 8; x < 16; ++x) style[y * 24 + x] = 3;
    pixel_kit::write_image("dialog/dialog_base.bmp", 24, 24, style);
    cache._text_speed = 2;
    box = std::make_unique<speech_dialog>();
    open_box("L1\nHP");
  }
  void TearDown() override {
    reel.reset();
    box.reset();
    toolkit::scene::TearDown();
  }

  // Opened as the dialogue controller opens a text, and typed to its last letter.
  void open_box(const char* text) {
    box->make_dialogue_rectangle(nvn_dir(2));
    box->set_string(text);
    box->_state = speech_dialog::PRINTING;
    box->clear_lines();
    box->reset_letter_num();
    box->start(2, speech_dialog::flag_indicator, 0, 20);
    for (int f = 0; f < 500 && !box->final_letter(); ++f) {
      tick();
      box->update(1);
    }
    ASSERT_TRUE(box->final_letter());
  }

  void start(int prev, int new_value, int max) {
    reel = std::make_unique<text_reel>(box.get(), prev, new_value, max);
    updates = 0;
  }

  // Reel updates up to n, the box and the reel drawn after each, as the event player draws them.
  void run_to(int n) {
    while (updates < n) {
      reel->update(1);
      ++updates;
      fill_picture({0, 0, 255});
      box->draw(0, 0);
      reel->draw(0, 0);
    }
  }

  // The row code of the glyph row drawn at (x, y) in the colour, or -1 when none is.
  static int row_at(int x, int y, unsigned short colour) {
    const rgb lit = drawing::colour_of(colour);
    if (!(at(x, y) == lit)) return -1;
    int code = 0;
    for (int bit = 0; bit < 7; ++bit)
      if (at(x + 1 + bit, y) == lit) code |= 1 << bit;
    return code;
  }

  // The letters whose top rows show in red at the reel's letter places.
  static std::string red_letters() {
    std::string shown;
    for (int i = 0; i < 6; ++i) {
      const int code = row_at(reel_x + 8 * i, reel_y, red);
      if (code < 0) break;
      shown += static_cast<char>(code);
    }
    return shown;
  }

  // The two digit places rolled by s pixels: the old digits' lowest rows from the top, the new
  // digits' top rows below them, in the box's colours; the ninth row lies under the bottom edge.
  static void expect_roll(int s, const char* old_digits, const char* new_digits) {
    SCOPED_TRACE(s);
    for (int i = 0; i < 2; ++i) {
      const int x = reel_x + 8 * i;
      for (int k = 0; k < 9 - s; ++k)
        EXPECT_EQ(row_at(x, reel_y + k, white_id), row_code(s + k, old_digits[i])) << i << " old row " << s + k;
      for (int k = 0; k < s && reel_y + 9 - s + k < 136; ++k)
        EXPECT_EQ(row_at(x, reel_y + 9 - s + k, white_id), row_code(k, new_digits[i])) << i << " new row " << k;
      EXPECT_EQ(at(x, 136), drawing::colour_of(edge_id));
    }
  }
};

TEST_F(TextReel, RevealsALetterEveryTenUpdatesOverAGrowingBackground) {
  start(7, 5, 45);
  EXPECT_TRUE(reel->_running);
  EXPECT_EQ(reel->_x, reel_x);
  EXPECT_EQ(reel->_y, reel_y);
  const std::string text = "07/45";
  for (int step = 1; step <= 7; ++step) {
    SCOPED_TRACE(step);
    run_to(10 * step - 1);
    EXPECT_EQ(red_letters(), text.substr(0, step - 1));
    run_to(10 * step);
    EXPECT_EQ(red_letters(), text.substr(0, std::min(step, 6)));
    // The background covers the revealed places (a glyph never lights a cell's last column).
    const int width = 8 * std::min(step, 6);
    EXPECT_EQ(at(reel_x + width - 1, reel_y + 4), rgb{});
    EXPECT_EQ(at(reel_x + width + 7, reel_y + 4), drawing::colour_of(frame_grey));
  }
  EXPECT_TRUE(reel->_running);
}

TEST_F(TextReel, TheDigitsRollInThreeStepsAndTheReelStopsAt140) {
  start(7, 5, 45);
  run_to(109);
  EXPECT_EQ(red_letters(), "07/45");
  for (int k = 1; k < 8; ++k) EXPECT_EQ(row_at(reel_x + 8, reel_y + k, red), row_code(k, '7')) << k;
  const int steps[][3] = {{110, 3, 0}, {120, 5, 3}, {130, 7, 5}};
  for (const auto& [update, s, before] : steps) {
    run_to(update - 1);
    if (before == 0)
      EXPECT_EQ(row_at(reel_x, reel_y, red), '0');
    else
      expect_roll(before, "07", "05");
    run_to(update);
    expect_roll(s, "07", "05");
    EXPECT_EQ(red_letters(), "");  // the rolling digits take the box's colours; "/45" stays red
    EXPECT_EQ(row_at(reel_x + 16, reel_y, red), '/');
  }
  run_to(139);
  EXPECT_TRUE(reel->_running);
  run_to(140);
  EXPECT_FALSE(reel->_running);
  expect_roll(9, "07", "05");
  run_to(300);
  expect_roll(9, "07", "05");
}

// However the frames fall into updates, the reel ends with all its letters and the new digits: an
// update that carries the timer past the reveal shows every letter at once.
TEST_F(TextReel, LongUpdatesStillRevealEveryLetter) {
  const struct {
    const char* name;
    std::vector<int> frames;  // of each update, the box and the reel drawn after each
    int roll;                 // the digits' roll after them: 0 still in the hold, 9 done
  } rows[] = {
      {"one update a frame", std::vector<int>(140, 1), 9},
      {"21 frames an update", std::vector<int>(7, 21), 9},
      {"a long update early", {45, 30}, 0},
      {"a long update in the reveal, then frames", {1, 40, 35, 1, 1}, 0},
      {"nothing, then into the roll", {0, 0, 110}, 3},
      {"one update past the end", {500}, 9},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    start(7, 5, 45);
    for (int frames : row.frames) {
      reel->update(frames);
      fill_picture({0, 0, 255});
      box->draw(0, 0);
      reel->draw(0, 0);
    }
    EXPECT_EQ(reel->_running, row.roll < 9);
    if (row.roll == 0)
      EXPECT_EQ(red_letters(), "07/45");
    else
      expect_roll(row.roll, "07", "05");
    for (int i = 2; i < 5; ++i) EXPECT_EQ(row_at(reel_x + 8 * i, reel_y, red), "07/45"[i]) << "letter " << i;
  }
}

TEST_F(TextReel, AThreeDigitMaximumShowsItsFirstFiveLetters) {
  start(12, 3, 100);
  run_to(60);
  EXPECT_EQ(red_letters(), "12/10");
  EXPECT_EQ(row_at(reel_x + 40, reel_y, red), -1);
  run_to(140);
  expect_roll(9, "12", "03");
  EXPECT_EQ(row_at(reel_x + 24, reel_y, red), '1');
  EXPECT_EQ(row_at(reel_x + 32, reel_y, red), '0');
}

TEST_F(TextReel, OddValuesGiveTheRulesTextCutToFiveLetters) {
  struct value_case {
    int prev, new_value, max;
    const char* old_text;
    const char* new_text;
  };
  const value_case cases[] = {
      {100, 250, 999, "100/9", "250/9"},
      {-5, -2147483647 - 1, -1, "0-5/-", "0-214"},
      {2147483647, 0, 2147483647, "21474", "00/21"},
  };
  for (const value_case& c : cases) {
    SCOPED_TRACE(c.old_text);
    start(c.prev, c.new_value, c.max);
    run_to(60);
    EXPECT_EQ(red_letters(), c.old_text);
    run_to(140);
    expect_roll(9, c.old_text, c.new_text);
  }
}

TEST_F(TextReel, ClosingTheBoxStopsTheReelAndKeepsItsPicture) {
  start(7, 5, 45);
  run_to(60);
  box->clear();
  run_to(61);
  EXPECT_FALSE(reel->_running);
  EXPECT_EQ(red_letters(), "07/45");
}

TEST_F(TextReel, ABoxThatTypesAgainStopsTheReelWhenDrawn) {
  start(7, 5, 45);
  run_to(20);
  box->set_string("MORE");
  box->start(2, 0, 0, 20);
  reel->update(1);
  EXPECT_TRUE(reel->_running);  // the box still runs
  reel->draw(0, 0);
  EXPECT_FALSE(reel->_running);
}

TEST_F(TextReel, TheBottomEdgeIsDrawnAgainUnderTheDigitsAtTheOffsetGiven) {
  start(7, 5, 45);
  run_to(10);
  fill_picture({0, 0, 255});
  reel->draw(3, 4);
  const rgb edge = drawing::colour_of(edge_id), blue{0, 0, 255};
  EXPECT_EQ(at(reel_x + 3, 140), edge);
  EXPECT_EQ(at(reel_x + 18, 143), edge);
  EXPECT_EQ(at(reel_x + 19, 140), blue);
  EXPECT_EQ(at(reel_x + 2, 140), blue);
  EXPECT_EQ(row_at(reel_x + 3, reel_y + 4, red), '0');
  EXPECT_EQ(at(reel_x + 3 + 7, reel_y + 4 + 3), rgb{});  // the background
}

}  // namespace GLIMMERKIN_TEST_FILE
