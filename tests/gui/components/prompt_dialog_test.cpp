/*
 * Drives a prompt frame by frame and reads its lines and banner from the picture. The fixture's
 * frame() asks input() only while the prompt is running, then updates, paints the surface red and
 * draws if the prompt is still up, so red at the top means it was closed. input() answers true for
 * the key that closes it. A text starting with byte 17 blinks and refuses keys for 200 frames,
 * while a plain one can be closed in its first frame.
 */
#include "gui/components/prompt_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/gui/components/toolkit_scene.h"

namespace GLIMMERKIN_TEST_FILE {

class PromptDialog : public toolkit::scene {
 protected:
  _ppromt_ prompt;

  void SetUp() override {
    toolkit::scene::SetUp();
    prompt.init();
  }

  // One frame as the hub and the core controller give it: input, update, then drawn over red.
  bool frame(SDL_Scancode key = SDL_SCANCODE_UNKNOWN) {
    tick();
    if (key != SDL_SCANCODE_UNKNOWN) press(key);
    const bool taken = prompt._running && prompt.input();
    prompt.update(1);
    fill_picture({255, 0, 0});
    if (prompt._running) prompt.draw();
    if (key != SDL_SCANCODE_UNKNOWN) release(key);
    return taken;
  }
};

TEST_F(PromptDialog, TwoLinesInTheDialogueColoursOnABannerAtTheTop) {
  prompt.open_instant_prompt("LINE ONE\nLINE TWO");
  frame();
  EXPECT_EQ(line_at(8, 8), "LINE ONE");
  EXPECT_EQ(line_at(8, 16), "LINE TWO");
  const toolkit::rgb frame_colour = drawing::colour_of(toolkit::dialog_colors[1]);
  for (auto [x, y] : {std::pair{0, 0}, {159, 0}, {0, 31}, {159, 31}, {100, 20}}) EXPECT_EQ(at(x, y), frame_colour) << x << "," << y;
  EXPECT_EQ(at(0, 32), (toolkit::rgb{255, 0, 0}));
  EXPECT_TRUE(frame(SDL_SCANCODE_X));
  EXPECT_FALSE(prompt._running);
  EXPECT_EQ(at(8, 8), (toolkit::rgb{255, 0, 0}));

  prompt.open_instant_prompt("ONLY ONE");
  frame();
  EXPECT_EQ(line_at(8, 8), "ONLY ONE");
  EXPECT_EQ(line_at(8, 16), "");
  EXPECT_TRUE(frame(SDL_SCANCODE_Z));
  EXPECT_FALSE(prompt._running);

  // The second line ends at its own line break, so the C does not run into it.
  prompt.open_instant_prompt("A\nB\nC");
  frame();
  EXPECT_EQ(line_at(8, 16), "B");
}

TEST_F(PromptDialog, ALeadingByte17BlinksInFortyFramePhasesAndTakesNoKeyFor200Frames) {
  prompt.open_instant_prompt("\x11" "HI\nTHERE");
  std::string phases;
  for (int f = 1; f <= 200; ++f) {
    EXPECT_FALSE(frame(SDL_SCANCODE_X)) << f;
    // Samples the middle of each 40-frame phase, at frames 20, 60, 100, 140 and 180. The text
    // starts hidden and is showing again once the 200 frames are over.
    if (f % 40 == 20) phases += line_at(8, 8).empty() ? '-' : '#';
  }
  EXPECT_EQ(phases, "-#-#-");
  EXPECT_EQ(line_at(8, 8), "\x11" "HI");
  EXPECT_EQ(line_at(8, 16), "THERE");
  EXPECT_TRUE(frame(SDL_SCANCODE_X));
  EXPECT_FALSE(prompt._running);
}

TEST_F(PromptDialog, ABlinkingPromptStopsAtOnceAndKeepsShowing) {
  prompt.open_instant_prompt("\x11" "HI");
  for (int f = 1; f <= 199; ++f) EXPECT_FALSE(frame(SDL_SCANCODE_Z)) << f;
  EXPECT_FALSE(frame());  // frame 200 ends the blinking
  EXPECT_FALSE(prompt._blink);
  EXPECT_EQ(line_at(8, 8), "\x11" "HI");
  EXPECT_TRUE(frame(SDL_SCANCODE_X));
}

TEST_F(PromptDialog, APlainPromptOverABlinkingOneTakesAKeyAtOnce) {
  // The literal is split because F is a hexadecimal digit and would otherwise be read as part of
  // the escape before it.
  prompt.open_instant_prompt("\x11" "FIRST");
  for (int f = 0; f < 50; ++f) frame();
  // Opening again has to end the blinking left from the first text, or the key would be refused
  // for another 150 frames.
  prompt.open_instant_prompt("SECOND");
  EXPECT_TRUE(frame(SDL_SCANCODE_X));
  EXPECT_FALSE(prompt._running);
}

TEST_F(PromptDialog, LongLinesAreCutAndNullIsEmpty) {
  testing::internal::CaptureStdout();
  prompt.open_instant_prompt((std::string(300, 'L') + "\n" + std::string(300, 'M')).c_str());
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(prompt._line[0]->_len, text_graphic::capacity);
  EXPECT_EQ(prompt._line[1]->_len, text_graphic::capacity);
  prompt.open_instant_prompt(nullptr);
  // A null text still opens the prompt, with an empty first line.
  EXPECT_TRUE(prompt._running);
  EXPECT_EQ(prompt._line[0]->_len, 0);
}

}  // namespace GLIMMERKIN_TEST_FILE
