// The event player's confirm box and text reel, reached through the interface hooks the toolkit
// fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gui_hooks.h"
#include "gui/components/speech_dialog.h"
#include "gui/questions.h"
#include "gui/toolkit.h"
#include "tests/gui/components/toolkit_scene.h"

namespace GLIMMERKIN_TEST_FILE {

// Drives the box and the reel through the function table gui_hooks, as the event player does, and
// reads them back from the picture. The table is filled once the base scene is set up, and the
// hub's speech box is closed before that scene is torn down, since the reel's test opens it.
class ToolkitBoxHooks : public toolkit::scene {
 protected:
  void SetUp() override {
    toolkit::scene::SetUp();
    pixel_kit::write_image("dialog/arrow_right_i.bmp", 8, 8, std::vector<unsigned char>(64, 4));
    connect_toolkit_hooks();
  }
  void TearDown() override {
    hub_speech_dialog().exit_speech_and_menu();
    toolkit::scene::TearDown();
  }
};

// 7 and 8 are the values the two answers return. Down picks the second, Left leaves it alone and
// Up returns to the first. In a box at (112, 64) the labels start 16 right and 8 down, at (128,
// 72), with the arrow 8 to their left.
TEST_F(ToolkitBoxHooks, TheConfirmBoxAnswersMovesDrawsAndIsDeleted) {
  cfm_dialog* box = gui_hooks.make_question_box(static_cast<int>(question::trade_invitation), 7, 8, {112, 64, 48, 32});
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(gui_hooks.cfm_get_func(box), 7);
  gui_hooks.cfm_nav(box, nvn_dir::DOWN);
  EXPECT_EQ(gui_hooks.cfm_get_func(box), 8);
  gui_hooks.cfm_nav(box, nvn_dir::LEFT);
  EXPECT_EQ(gui_hooks.cfm_get_func(box), 8);
  gui_hooks.cfm_nav(box, nvn_dir::UP);
  EXPECT_EQ(gui_hooks.cfm_get_func(box), 7);
  // A plain dark picture first, so whatever is read afterwards was drawn by the box.
  fill_picture({0, 0, 0});
  gui_hooks.cfm_draw(box);
  EXPECT_EQ(line_at(128, 72), "YES");
  EXPECT_EQ(line_at(128, 80), "NO");
  EXPECT_TRUE(white(120, 72));
  gui_hooks.delete_cfm_dialog(box);
}

// The event player's box is its question's: the labels of the question the event names, in the
// player's language; a number that names no question makes no box.
TEST_F(ToolkitBoxHooks, TheEventPlayersBoxHasTheLabelsOfItsQuestion) {
  struct label_case {
    int asked;
    int language;
    const char* first;
    const char* second;
  };
  // A null first label means no box is expected. count is tried as the number just past the last
  // question, with -1 and 1000 further outside the range.
  const label_case cases[] = {
      {static_cast<int>(question::spar_invitation), 0, "YES", "NO"},
      {static_cast<int>(question::spar_invitation), 1, "JA", "NEJ"},
      {static_cast<int>(question::heard_of_radios), 1, "JA", "NEJ"},
      {static_cast<int>(question::sign_note), 0, "SIGN", "BACK"},
      {static_cast<int>(question::count), 0, nullptr, nullptr},
      {-1, 0, nullptr, nullptr},
      {1000, 0, nullptr, nullptr},
  };
  for (const label_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.asked) + " in language " + std::to_string(c.language));
    cache._language = c.language;
    cfm_dialog* box = gui_hooks.make_question_box(c.asked, 3, 4, {96, 64, 64, 32});
    EXPECT_EQ(box != nullptr, c.first != nullptr);
    // Without a box there is nothing to draw or delete.
    if (!box) continue;
    fill_picture({0, 0, 0});
    gui_hooks.cfm_draw(box);
    EXPECT_EQ(line_at(112, 72), c.first);
    EXPECT_EQ(line_at(112, 80), c.second);
    gui_hooks.delete_cfm_dialog(box);
  }
  // The language is shared by all tests and this fixture does not restore it itself.
  cache._language = 0;
}

TEST_F(ToolkitBoxHooks, TheReelRunsOverTheHubsBoxFor140Updates) {
  cache._text_speed = 2;
  gui_hooks.speech_open("L1\nHP", nvn_dir::DOWN, speech_dialog::flag_indicator);
  // The reel needs a box whose text has been fully shown. The limit of 500 ends the loop even if
  // the text never gets there.
  for (int f = 0; f < 500 && gui_hooks.speech_state() != speech_dialog::END_OF_TEXT; ++f) {
    tick();
    hub_speech_dialog().update(1);
  }
  text_reel* reel = gui_hooks.make_text_reel(7, 5, 45);
  ASSERT_NE(reel, nullptr);
  // This makes 139 updates, after which the reel must still run; the next one is the 140th and
  // stops it.
  for (int u = 1; u < 140; ++u) gui_hooks.update_text_reel(reel, 1);
  EXPECT_TRUE(gui_hooks.text_reel_running(reel));
  gui_hooks.update_text_reel(reel, 1);
  EXPECT_FALSE(gui_hooks.text_reel_running(reel));
  fill_picture({0, 0, 0});
  gui_hooks.draw_text_reel(reel, 0, -1);
  EXPECT_EQ(line_at(32, 127), "05");  // the new digits whole, in the box's colours
  gui_hooks.destroy_text_reel(reel);

  // A reel whose box has closed stops at its next update.
  reel = gui_hooks.make_text_reel(1, 2, 3);
  EXPECT_TRUE(gui_hooks.text_reel_running(reel));
  hub_speech_dialog().clear();
  // Closing the box does not notify the reel, which finds out in its own update. It still has to
  // be destroyed by its holder.
  gui_hooks.update_text_reel(reel, 1);
  EXPECT_FALSE(gui_hooks.text_reel_running(reel));
  gui_hooks.destroy_text_reel(reel);
}

}  // namespace GLIMMERKIN_TEST_FILE
