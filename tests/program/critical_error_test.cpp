#include "program/critical_error.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/events/event_packer.h"
#include "game/message_hooks.h"
#include "game/messages/message_openers.h"
#include "gui/components/screen_fader.h"
#include "gui/k_for_kesto_screen.h"
#include "gui/toolkit.h"
#include "norvane/os/fault_log.h"
#include "norvane/os/storage.h"
#include "platform/globals.h"
#include "program/frame_loop.h"
#include "program/startup.h"
#include "platform/video.h"
#include "tests/gui/components/toolkit_scene.h"
#include "tests/kit/wire_bytes.h"
#include "tests/kit/pixel_kit.h"
#include "tests/platform/connection_lines.h"
#include "tests/norvane/temp_folder.h"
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

// Every road out of the program from inside a packet's walk, or from a frame whose later warnings
// wait: the fault log left behind holds what was held back, and a run the server ended never reads as
// a clean one.
void critical_error_log_on() {
  troubleshoot_enabled = 1;
  app_fault_filepath[0] = 0;
  error_size = error_it = input_records = 0;
  warning_rewrote_frame = records_waiting_for_frame = false;
  reset_troubleshooting_file_and_append_errors(true);  // the frame's start
  connect_engine_hooks();
  tcp_dispatch::init_dataset_ptrs();
}

void critical_error_push(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&event);
}

const std::string critical_error_server_end = wire_bytes::quick(5, "\x03");
constexpr char critical_error_walk_warning[] = "a field the walk found bad\n";

void critical_error_fatal_in_walk() {
  open_input_batch();
  log_input_warning(API, 9, 9, critical_error_walk_warning);
  log_app_event(APPLICATION_SHUTDOWN, API, 0, 0, "A fault that ends the program\n");
}

struct critical_error_road {
  const char* name;
  void (*end)();
  int exit_code;
  std::string record;  // what the log must hold
};

const critical_error_road critical_error_roads[] = {
    {"the server's end, the window closed",
     [] {
       critical_error_push(SDL_WINDOWEVENT);
       wire_bytes::receive(critical_error_server_end);
     },
     0, "Lost connection with server... (3)"},
    {"the server's end, SIGTERM",
     [] {
       std::raise(SIGTERM);
       wire_bytes::receive(critical_error_server_end);
     },
     0, "Lost connection with server... (3)"},
    {"the server's end without a window",
     [] {
       video::destroy();
       wire_bytes::receive(critical_error_server_end);
     },
     1, "Lost connection with server... (3)"},
    {"the server's end after a refused notice",
     [] {
       cache._logged_in = true;  // a notice comes in a session
       msg_hooks.open_instant_prompt = open_prompt;
       while (events.size() < event_packer::max_server_events) open_prompt("HELD");
       critical_error_push(SDL_WINDOWEVENT);
       wire_bytes::receive(wire_bytes::quick(4, "A NOTICE") + critical_error_server_end);
     },
     0, "Event queue full (1 refused)"},
    {"a critical error inside a walk",
     [] {
       critical_error_push(SDL_QUIT);
       open_input_batch();
       log_input_warning(API, 9, 9, critical_error_walk_warning);
       log_app_event(CRITICAL_ERROR, API, 0, 0, "A fault that stops the game\n");
     },
     0, "a field the walk found bad"},
    {"a fatal error inside a walk", critical_error_fatal_in_walk, 1, "a field the walk found bad"},
    {"a lost connection as the frame's second warning, without a window",
     [] {
       log_app_event(WARNING, API, 9, 8, "The frame's first warning\n");
       video::destroy();
       connection_termination_error(16);
     },
     1, "Lost connection with server... (16)"},
};

// The child's log is read as it exits, after the program's own steps: a log that lacks what it must
// hold turns the exit code into 4, with the log on the error output.
const critical_error_road* critical_error_exiting = nullptr;
void critical_error_check_log_at_exit() {
  const std::string log = read_whole(system_storage::get_program_directory() + std::string("App_Fault.log"));
  const std::string& record = critical_error_exiting->record;
  if (log.find(record) != std::string::npos && log.find("exited normally") == std::string::npos) return;
  std::fprintf(stderr, "the log lacks \"%s\" or reads as a clean run:\n%s\n", record.c_str(), log.c_str());
  std::_Exit(4);
}

TEST_F(CriticalErrorExit, EveryRoadOutWritesWhatWasHeldBack) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const critical_error_road& road : critical_error_roads) {
    SCOPED_TRACE(road.name);
    EXPECT_EXIT(
        {
          critical_error_exiting = &road;
          std::atexit(critical_error_check_log_at_exit);
          critical_error_log_on();
          road.end();
          std::exit(3);  // not reached: each road ends the program
        },
        ::testing::ExitedWithCode(road.exit_code), "");
  }
}

// A fatal error's record stays the newest, after what the walk held back: the log says the program
// was ended by it.
void critical_error_check_order_at_exit() {
  const std::string log = read_whole(system_storage::get_program_directory() + std::string("App_Fault.log"));
  const size_t held = log.find("a field the walk found bad"), fatal = log.find("A fault that ends the program");
  if (log.find("The application was terminated due to an unexpected error.") != std::string::npos &&
      held != std::string::npos && fatal != std::string::npos && held < fatal)
    return;
  std::fprintf(stderr, "the fatal record is not the last:\n%s\n", log.c_str());
  std::_Exit(4);
}

TEST_F(CriticalErrorExit, AFatalErrorInsideAWalkIsTheLogsLastRecord) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::atexit(critical_error_check_order_at_exit);
        critical_error_log_on();
        critical_error_fatal_in_walk();
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace GLIMMERKIN_TEST_FILE
