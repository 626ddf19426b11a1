#include "program/critical_error.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gui/components/screen_fader.h"
#include "gui/k_for_kesto_screen.h"
#include "gui/toolkit.h"
#include "norvane/os/fault_log.h"
#include "program/frame_loop.h"
#include "program/startup.h"
#include "platform/video.h"
#include "tests/gui/components/toolkit_scene.h"
#include "tests/kit/pixel_kit.h"
#include "tests/platform/connection_lines.h"
#include "tests/platform/program_folder.h"

namespace GLIMMERKIN_TEST_FILE {

class CriticalErrorScreen : public ::testing::Test {
 protected:
  program_folder folder;
  pixel_kit::video_session session{1};

  void SetUp() override { ASSERT_TRUE(session.ok); }
  void TearDown() override { k_for_kesto_screen::clear(); }
};

TEST_F(CriticalErrorScreen, APassDrawsTheScreenAndEndsOnACloseRequest) {
  pixel_kit::write_image("animation/k_for_kesto_screen/logotype.bmp", 72, 16, std::vector<unsigned char>(72 * 16, 1));
  lines_of m(16);
  k_for_kesto_screen screen(m.lines);
  EXPECT_TRUE(critical_error_pass());
  // The logotype reaches the shown picture, not only the drawing surface.
  EXPECT_FALSE(pixel_kit::pixel(video::_post_fx_surface, 50, 60) == pixel_kit::black);
  for (Uint32 type : {Uint32(SDL_QUIT), Uint32(SDL_WINDOWEVENT)}) {
    SDL_Event event{};
    event.type = type;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_FALSE(critical_error_pass()) << type;
    EXPECT_TRUE(critical_error_pass());
  }
}

// The screen over a faded picture: whatever darkness the fader left, the box and its lines are
// drawn as over an undarkened one.
class CriticalErrorOverAFade : public toolkit::scene {
 protected:
  void SetUp() override {
    toolkit::scene::SetUp();
    pixel_kit::write_image("animation/k_for_kesto_screen/logotype.bmp", 72, 16, std::vector<unsigned char>(72 * 16, 3));
    create_loading_screen_and_fader();
    connect_toolkit_hooks();
  }
  void TearDown() override {
    k_for_kesto_screen::clear();
    clear_fader();
    text_hooks = text_graphic_hooks();
    toolkit::scene::TearDown();
  }
  // The box's rows of the picture after one pass of the screen opened at this darkness.
  static std::vector<drawing::rgb> box_after_darkness(int darkness) {
    screen_fader->_v = darkness;
    screen_fader->_running = darkness > 0 && darkness <= _screen_fader_::dark;
    _screen_fader_::set_darken(darkness);
    lines_of m(22);
    open_critical_error_screen(m.lines);
    critical_error_pass();
    std::vector<drawing::rgb> box;
    for (int y = k_for_kesto_screen::box_y; y < picture_height; ++y)
      for (int x = 0; x < picture_width; ++x) box.push_back(at(x, y));
    return box;
  }
};

TEST_F(CriticalErrorOverAFade, TheBoxAndItsLinesShowWhateverTheDarkness) {
  const std::vector<drawing::rgb> undarkened = box_after_darkness(0);
  // The box is not one flat colour: the box and the glyphs of "Connection dropped." on it.
  std::vector<drawing::rgb> colours;
  for (const drawing::rgb& c : undarkened)
    if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
  ASSERT_GE(colours.size(), 2u);
  for (int darkness : {8, 30, 64}) {
    EXPECT_TRUE(box_after_darkness(darkness) == undarkened) << darkness;
    EXPECT_EQ(screen_fader->_v, 0) << darkness;
  }
}

// The screen never returns: it ends the process, so these run in a child process.
using CriticalErrorExit = CriticalErrorScreen;

TEST_F(CriticalErrorExit, ClosingTheScreenExitsWithZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        connection_termination_error(22);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(CriticalErrorExit, ACloseRequestTakenBeforeTheLossEndsTheProgramAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        SDL_Event buffer{};
        poll_api(buffer);  // the frame takes the request, then its exchange finds the connection lost
        connection_termination_error(16);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(CriticalErrorExit, ACriticalFaultOpensTheScreenThroughTheEngineHooks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        connect_engine_hooks();
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&close);
        log_app_event(CRITICAL_ERROR, API, 0, 0, "A fault that stops the game\n");
        std::exit(3);  // not reached: the screen ends the program
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(CriticalErrorExit, WithoutAWindowTheLinesArePrintedAndTheExitIsAFailure) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        video::destroy();
        lines_of m(22);
        critical_error_recovery(m.lines);
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace GLIMMERKIN_TEST_FILE
