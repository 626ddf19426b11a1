/*
 * Runs the frame loop with a bare video session and no full GUI, and checks how a frame passes
 * control between its steps. Some tests push SDL events and poll them; others run a whole frame,
 * or input, update and draw by hand, and compare the trace codes captured on the way. Further
 * tests start the core controller, the fader or the room editor and check that it takes over its
 * part of the frame. The run flag, the socket hooks and the connection flag are globals, so they
 * are set before a run and put back after it.
 */
#include "program/frame_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/events/epq.h"
#include "game/house/housing.h"
#include "platform/input.h"
#include "gui/components/screen_fader.h"
#include "gui/toolkit.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/os/fault_log.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/pixel_kit.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

class FrameLoop : public ::testing::Test {
 protected:
  // Built with the fixture object, before SetUp, and destroyed after TearDown. When it is not ok,
  // the ASSERT in SetUp keeps the test's body from running.
  pixel_kit::video_session session{1};

  void SetUp() override {
    ASSERT_TRUE(session.ok);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    run_game = true;
  }
  // Also clears what a close request leaves behind, so a test that ends the program's run does not
  // affect the next one.
  void TearDown() override {
    run_game = false;
    window_closed = false;
    nvl::input::clear();
  }

  // Takes a copy because SDL_PushEvent wants a pointer to a non-const event; SDL copies it again
  // into its queue.
  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
  static SDL_Event key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
  }
};

TEST_F(FrameLoop, KeysReachTheInputLayer) {
  // Different keys go down and up, so each check can only be met by the set it asks.
  push(key(SDL_KEYDOWN, SDL_SCANCODE_Z));
  push(key(SDL_KEYUP, SDL_SCANCODE_X));
  SDL_Event buffer{};
  poll_api(buffer);
  EXPECT_TRUE(nvl::input::scan_down_events(SDL_SCANCODE_Z));
  EXPECT_TRUE(nvl::input::scan_up_events(SDL_SCANCODE_X));
  EXPECT_TRUE(run_game);
  // The next frame starts from empty down and up sets.
  poll_api(buffer);
  EXPECT_FALSE(nvl::input::scan_down_events(SDL_SCANCODE_Z));
}

TEST_F(FrameLoop, CloseRequestsClearTheRunningFlag) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_Event other{};
  other.type = SDL_WINDOWEVENT;
  other.window.event = SDL_WINDOWEVENT_MOVED;
  // A window event that must not close anything goes first, so the close request has to be found
  // behind it in the same poll. The third run, with the move alone, shows that not every window
  // event ends the program.
  for (const SDL_Event& e : {quit, close}) {
    run_game = true;
    push(other);
    push(e);
    SDL_Event buffer{};
    poll_api(buffer);
    EXPECT_FALSE(run_game) << e.type;
  }
  run_game = true;
  push(other);
  SDL_Event buffer{};
  poll_api(buffer);
  EXPECT_TRUE(run_game);
}

TEST_F(FrameLoop, AFrameTracesItsStepsInOrder) {
  fault_log_capture capture;
  // Nothing listens on port 1 of the loopback: the network step is refused at once and the frame goes on.
  sock_hooks.server_address = [] { return "127.0.0.1"; };
  sock_hooks.tcp_port = [] { return "1"; };
  sock_hooks.udp_port = [] { return "1"; };
  frame_loop loop;
  loop.frame();
  // The frame opened the network step's sockets, so they are cleaned up before the default hooks
  // return.
  tcp_socket::cleanup_listen_sock();
  udp_socket::cleanup_listen_sock();
  sock_hooks = default_socket_hooks;
  const std::vector<std::string> expected = {"000100", "000300", "000101", "000401", "000102", "000502", "000511",
                                             "000103", "000104", "000706", "000707", "000708"};
  const std::vector<std::string> lines = capture.trace_codes();
  // Looks for the expected codes in order and lets others stand between them. With 000100, 000300,
  // 000301, 000101 in the trace, found goes 1, 2, stays 2, then 3. A code that comes too early is
  // passed over, and found then ends short of the full count.
  size_t found = 0;
  for (const std::string& line : lines)
    if (found < expected.size() && line == expected[found]) ++found;
  EXPECT_EQ(found, expected.size()) << capture.log();
}

TEST_F(FrameLoop, ATerminatedConnectionIsNotPolled) {
  fault_log_capture capture;
  // The frame reads this flag to decide on its network step, whose trace code 000103 must then be
  // missing. It is reset before the checks, as it is global.
  cache._connection_terminated = true;
  frame_loop loop;
  loop.frame();
  cache._connection_terminated = false;
  for (const std::string& line : capture.trace_codes()) EXPECT_NE(line, "000103");
}

TEST_F(FrameLoop, ARunningCoreControllerTakesTheInputUpdatesAndDraws) {
  event_kit::event_session events_running;
  epq::wait_for_speech_to_close();
  event_kit::fakes::speech_state = 1;
  fault_log_capture capture;
  // Leaves out the network step, so this frame needs no socket hooks.
  cache._connection_terminated = true;
  frame_loop loop;
  loop.frame();
  cache._connection_terminated = false;
  // In this order: the core controller takes the input, then updates its interface and plays its
  // queue, then draws its interface.
  const std::vector<std::string> expected = {"000404", "00050E", "070006", "000705"};
  const std::vector<std::string> lines = capture.trace_codes();
  size_t found = 0;
  for (const std::string& line : lines)
    if (found < expected.size() && line == expected[found]) ++found;
  EXPECT_EQ(found, expected.size()) << capture.log();
  // The speech box's draw is the last call the fakes logged, which confirms that drawing comes
  // after the queue has played.
  EXPECT_EQ(event_kit::fakes::log.back(), "speech_draw 0 0");

  // While the fader runs nobody gets the input.
  create_loading_screen_and_fader();
  set_fade_out(0);
  // A second capture, so that the 000404 traced by the frame above does not count against this
  // input step.
  fault_log_capture faded;
  input();
  clear_fader();
  const std::vector<std::string> traced = faded.trace_codes();
  EXPECT_NE(std::find(traced.begin(), traced.end(), "000402"), traced.end()) << faded.log();
  EXPECT_EQ(std::find(traced.begin(), traced.end(), "000404"), traced.end()) << faded.log();
}

TEST_F(FrameLoop, TheRunningRoomEditorTakesTheFrame) {
  _housing_ editor;
  housing = &editor;
  editor.start();
  fault_log_capture capture;
  input();
  update(3);
  draw();
  // The same three steps run again with the editor stopped. Each code must be counted exactly
  // once: 0 would mean the editor never got the step, 2 that it kept it after its exit.
  editor.exit();
  input();
  update(1);
  draw();
  // The editor is a local, so the global pointer is cleared before it goes away.
  housing = nullptr;
  const std::vector<std::string> traced = capture.trace_codes();
  for (const char* code : {"000405", "00050F", "000704"})
    EXPECT_EQ(std::count(traced.begin(), traced.end(), code), 1) << code << "\n" << capture.log();
}

TEST_F(FrameLoop, TheShownPictureComesThroughThePostProcessingOrAPlainCopyWithoutTheCore) {
  const pixel_kit::rgb lit{255, 0, 0};
  // Reads the top row of the surface that holds the finished picture, not the one the layers draw
  // on.
  const auto shown = [](int x) { return pixel_kit::pixel(video::_post_fx_surface, x, 0); };
  {
    event_kit::event_session events_running;
    // The prompt is drawn last of the core controller's layers, which draw while the hub runs: a lit
    // pixel at the top left.
    event_kit::fakes::hub_running = true;
    event_kit::fakes::prompt_running = true;
    gui_hooks.draw_prompt = [] { pixel_kit::put(video::_color_surface, 0, 0, {255, 0, 0}); };
    draw();
    EXPECT_EQ(shown(0), lit) << "the identity pair shows the picture as it is";
    // Moves the picture two pixels to the right: the pixel lit at column 0 comes out at column 2,
    // and column 0, which the moved picture no longer covers, is black.
    epq::post_proc({0, 0, 160, 144}, {2, 0, 160, 144});
    update(1);
    draw();
    EXPECT_EQ(shown(2), lit);
    EXPECT_EQ(shown(0), pixel_kit::black);
  }
  pixel_kit::fill(video::_post_fx_surface, pixel_kit::black);
  // The picture starts out all red, so red at column 5 would mean that it was copied without the
  // frame's clear.
  pixel_kit::fill(video::_color_surface, lit);
  // The event session ended with the block above, so the draw below has no core controller to do
  // the post-processing.
  ASSERT_EQ(core_controller, nullptr);
  draw();
  EXPECT_EQ(shown(5), pixel_kit::black) << "the frame's own clear, copied as it is";
}

}  // namespace GLIMMERKIN_TEST_FILE
