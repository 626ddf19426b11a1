/*
 * Drives a two-line confirm box with key presses and judges it by its answers and by the pixels it
 * paints. The fixture's frame plays the owner: get_input reports, nav moves the arrow, draw
 * paints, in that order, so the picture shows the state after the keys. arrow_line and line_at
 * then read that picture back.
 */
#include "gui/components/cfm_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/gui/components/toolkit_scene.h"

namespace GLIMMERKIN_TEST_FILE {

// With 8 pixels of frame the arrow stands at x 120 and the letters at x 128, on lines at y 72 and
// 80.
const __nvn_rect<int> yes_no_box{112, 64, 48, 32};

class ConfirmBox : public toolkit::scene {
 protected:
  std::unique_ptr<cfm_dialog> box;

  void SetUp() override {
    toolkit::scene::SetUp();
    pixel_kit::write_image("dialog/arrow_right_i.bmp", 8, 8, std::vector<unsigned char>(64, 4));
    box = std::make_unique<cfm_dialog>(yes_no_box, "YES", "NO", 117, 118);
  }
  void TearDown() override {
    // The box goes before the scene it was drawn in is torn down.
    box.reset();
    toolkit::scene::TearDown();
  }

  // The owner's frame: the keys go down together, the box answers, a direction moves it, and it is
  // drawn. Returns the answer.
  int frame(const std::vector<SDL_Scancode>& keys) {
    tick();
    for (SDL_Scancode k : keys) press(k);
    const int answer = box->get_input();
    for (SDL_Scancode k : keys) release(k);
    if (answer == 1 || answer == 2) box->nav(nvn_dir(static_cast<char>(answer)));
    fill_picture({0, 0, 0});
    box->draw();
    return answer;
  }

  // The line the arrow is on: 0 or 1, or -1 when it is on neither or both.
  static int arrow_line() {
    // Opposite corners of the 8 by 8 arrow must both be white, so a shifted arrow counts for
    // neither line.
    const bool upper = white(120, 72) && white(127, 79), lower = white(120, 80) && white(127, 87);
    return upper == lower ? -1 : upper ? 0 : 1;
  }
};

TEST_F(ConfirmBox, XAnswersTheChosenLinesCode) {
  struct answer_case {
    std::vector<std::vector<SDL_Scancode>> before;
    bool to_bottom;
    int line;
  };
  const answer_case cases[] = {
      {{}, false, 0},
      {{{SDL_SCANCODE_DOWN}}, false, 1},
      {{{SDL_SCANCODE_UP}}, false, 1},
      {{{SDL_SCANCODE_DOWN}, {SDL_SCANCODE_DOWN}}, false, 0},
      {{{SDL_SCANCODE_DOWN}, {SDL_SCANCODE_UP}}, false, 0},
      {{}, true, 1},
      {{{SDL_SCANCODE_LEFT}, {SDL_SCANCODE_RIGHT}}, true, 1},
  };
  for (const answer_case& c : cases) {
    box = std::make_unique<cfm_dialog>(yes_no_box, "YES", "NO", 117, 118);
    if (c.to_bottom) box->to_bottom();
    for (const auto& keys : c.before) frame(keys);
    // The empty frame draws the box, so arrow_line has a picture to read even when no keys came
    // before.
    EXPECT_EQ(frame({}), 0);
    EXPECT_EQ(arrow_line(), c.line);
    EXPECT_EQ(frame({SDL_SCANCODE_Z}), 113);
    EXPECT_EQ(frame({SDL_SCANCODE_X}), c.line == 0 ? 117 : 118);
  }
}

TEST_F(ConfirmBox, ADirectionWinsOverXInTheSameFrame) {
  EXPECT_EQ(frame({SDL_SCANCODE_UP, SDL_SCANCODE_X}), 1);
  EXPECT_EQ(frame({SDL_SCANCODE_DOWN, SDL_SCANCODE_Z}), 2);
  EXPECT_EQ(arrow_line(), 0);
  // Left and right are no directions here: X and Z still count.
  EXPECT_EQ(frame({SDL_SCANCODE_RIGHT, SDL_SCANCODE_X}), 117);
  EXPECT_EQ(frame({SDL_SCANCODE_LEFT, SDL_SCANCODE_Z}), 113);
  EXPECT_EQ(arrow_line(), 0);
}

TEST_F(ConfirmBox, TheLinesAndTheArrowSitEightPixelsApart) {
  frame({});
  EXPECT_EQ(line_at(128, 72), "YES");
  EXPECT_EQ(line_at(128, 80), "NO");
  EXPECT_EQ(at(112, 64), drawing::colour_of(31145));
  EXPECT_EQ(at(159, 95), drawing::colour_of(31145));
  EXPECT_EQ(at(111, 64), toolkit::rgb{});
  EXPECT_EQ(arrow_line(), 0);
  box->nav(nvn_dir::DOWN);
  box->draw();
  // The picture was not cleared before this draw, so the lower place is probed alone: arrow_line
  // would give -1 if the old arrow still showed.
  EXPECT_TRUE(white(120, 80) && white(127, 87));
}

TEST_F(ConfirmBox, HeapBoxesRoundTrip) {
  // Each code follows its own title here and the rectangle comes last, unlike in the constructor.
  cfm_dialog* made = make_cfm_dialog("SIGN", 1, "BACK", 2, {0, 0, 64, 32});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->get_func(), 1);
  made->to_bottom();
  EXPECT_EQ(made->get_func(), 2);
  fill_picture({0, 0, 0});
  made->draw();
  EXPECT_EQ(line_at(16, 8), "SIGN");
  EXPECT_EQ(line_at(16, 16), "BACK");
  EXPECT_TRUE(white(8, 16));
  EXPECT_EQ(delete_cfm_dialog(made), nullptr);
}

}  // namespace GLIMMERKIN_TEST_FILE
