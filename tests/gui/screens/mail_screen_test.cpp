// The mail screen through the hub: the page read back by pixels as it builds up, and Z, the one key
// it answers, closing it from the first frame.
#include "gui/screens/mail_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui/components/speech_dialog.h"
#include "tests/gui/screens/mail_images.h"
#include "tests/gui/screens/screen_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using toolkit::sound;

class MailScreen : public toolkit::screen_scene {
 protected:
  void SetUp() override {
    screen_scene::SetUp();
    pixel_kit::write_mail_images();
    // Gives sound 25 a file; it is the sound that Z plays when it closes the page.
    write_file(audio_file_paths[25], wav_file(20));
    start_hub();
    _gui_::start_mail_screen(false, slot_table);
  }
  void frame(std::vector<SDL_Scancode> keys = {}) { screen_frame(mail_screen::id, keys); }
  // The text "No mail." at (8, 112) stands for the whole page: it is absent while the screen
  // builds up.
  static bool page_shown() { return line_at(8, 112) == "No mail."; }
};

TEST_F(MailScreen, ShowsAnEmptyPageOnceTheCountdownIsAtFive) {
  EXPECT_EQ(_gui_::screen::_z, 2);
  EXPECT_EQ(gui->_speech_dialog._z, 1);
  // Nine updates show the background and the hint alone; the tenth, after the loop, brings the
  // page and its cursor.
  for (int update = 1; update < 10; ++update) {
    frame();
    EXPECT_FALSE(page_shown()) << update;
    EXPECT_FALSE(white(8, 16)) << update;
    EXPECT_EQ(at(100, 130), drawing::colour_of(5600)) << "the background, update " << update;
    EXPECT_TRUE(white(120, 8)) << "the hint, update " << update;
  }
  frame();
  EXPECT_TRUE(page_shown());
  // Rows lie 16 pixels apart from y 16, so row 4 is at y 80 and a sixth would be at y 96, which
  // must be empty.
  for (int r = 0; r < mail_screen::row_count; ++r) EXPECT_EQ(line_at(16, 16 * (r + 1)), "----------:") << r;
  EXPECT_EQ(line_at(16, 96), "") << "five rows";
  EXPECT_TRUE(white(8, 16)) << "the cursor";
  EXPECT_FALSE(white(8, 32));
}

TEST_F(MailScreen, OnlyZClosesItEvenInTheFirstFrame) {
  // One frame for each key; the screen must stay open, silent and send nothing.
  for (SDL_Scancode k : {SDL_SCANCODE_X, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_BACKSPACE,
                         SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN})
    frame({k});
  EXPECT_EQ(_gui_::screen::_id, mail_screen::id);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(outgoing_packet()._len, 0);

  // Started afresh so that Z falls in the very first frame, before the page is shown.
  _gui_::start_mail_screen(false, slot_table);
  // Stopped by hand, so that a running fader after the key can only come from the closing.
  screen_fader->_running = false;
  frame({SDL_SCANCODE_Z});
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_EQ(sounds, (std::vector<sound>{{0, 25, 8}}));
  EXPECT_TRUE(loading_screen->_running);
  EXPECT_EQ(loading_screen->_timer, 14);
  EXPECT_EQ(loading_screen->_mask, _loading_screen_::fade_in_bit);
  EXPECT_TRUE(screen_fader->_running);
  EXPECT_GT(screen_fader->_velocity, 0) << "a fade-out, which the loading screen's release turns round";
  EXPECT_EQ(outgoing_packet()._len, 0);
}

}  // namespace GLIMMERKIN_TEST_FILE
