// The frame loop's draw on the log-in screen: a frame that changes nothing draws nothing and presents
// nothing, while the letter's blink, a key and a picture over the screen are drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "program/frame_loop.h"
#include "game/draw/icon.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/messages/receive_table.h"
#include "game/world/player.h"
#include "gui/gui.h"
#include "gui/screens/keycode_screen.h"
#include "tests/gui/components/toolkit_scene.h"
#include "tests/gui/key_image.h"
#include "tests/kit/box_images.h"
#include "tests/kit/world_kit.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

char still_slots[8][32];
char* still_slot_table[8];

const pixel_kit::rgb marker{255, 0, 255};  // drawn by nobody: where it survives, the frame drew nothing

class StillFrame : public toolkit::scene {
 protected:
  // As in the program, the world and the player exist before the world is entered: the world step
  // gives the hub its update.
  world_kit::world_session world_running;
  _player_ own;
  std::unique_ptr<_core_controller_> core;

  void SetUp() override {
    toolkit::scene::SetUp();
    pixel_kit::write_box_images();
    key_image::write();
    for (int i = 0; i < 8; ++i) still_slot_table[i] = still_slots[i];
    cache._scratch_pad = still_slot_table;
    tcp_dispatch::init_dataset_ptrs();
    core = std::make_unique<_core_controller_>();
    core_controller = core.get();
    player = &own;
    create_gui();
    _gui_::start_login(false, nullptr);
    cache._cid = 7;  // connected: the letter blinks
  }
  void TearDown() override {
    destroy_gui();
    keycode_screen::exit_screen();
    events.clear();
    core_controller = nullptr;
    core.reset();
    player = nullptr;
    toolkit::scene::TearDown();
  }

  // One frame of the loop without its sleep, the key (if any) down for it; true when it drew, seen
  // by the marker left on the picture before it.
  bool frame(SDL_Scancode key = SDL_SCANCODE_UNKNOWN) {
    tick();
    if (key != SDL_SCANCODE_UNKNOWN) press(key);
    input();
    if (key != SDL_SCANCODE_UNKNOWN) release(key);
    update(1);
    pixel_kit::put(video::_color_surface, 0, 0, marker);
    draw();
    return pixel_kit::pixel(video::_color_surface, 0, 0) != marker;
  }
  static pixel_kit::rgb window_pixel(int x, int y) {
    return pixel_kit::pixel(SDL_GetWindowSurface(video::_window), x, y);
  }
};

TEST_F(StillFrame, OnlyTheFramesThatChangeTheScreenDrawIt) {
  ASSERT_TRUE(frame()) << "the first frame of the screen";
  const int first_timer = keycode_screen::_timer;
  for (int i = 0; i < 12; ++i) {
    const bool blink_step = keycode_screen::_timer % 3 == 2;  // the update about to come blinks the letter
    EXPECT_EQ(frame(), blink_step) << "frame " << i << ", timer " << keycode_screen::_timer;
  }
  EXPECT_EQ(keycode_screen::_timer, first_timer + 12) << "the screen is updated every frame";

  // A still frame leaves the window as it is: a pixel painted into it stays until the window asks for a
  // redraw, which the next present gives whole.
  // It still reaches the present, the frame's last trace point, by which a frame is seen from outside.
  while (keycode_screen::_timer % 3 == 2) frame();
  {
    fault_log_capture capture;
    ASSERT_FALSE(frame());
    const std::string log = capture.log();
    const size_t still = log.find("\t000709\n"), presented = log.find("\t000708\n");
    ASSERT_NE(still, std::string::npos) << log;
    EXPECT_NE(presented, std::string::npos) << log;
    EXPECT_GT(presented, still) << log;
    EXPECT_EQ(log.find("\t000706\n"), std::string::npos) << "no overlay step: " << log;
  }

  while (keycode_screen::_timer % 3 == 2) frame();
  const pixel_kit::rgb shown = window_pixel(0, 0);
  pixel_kit::put(SDL_GetWindowSurface(video::_window), 0, 0, marker);
  ASSERT_FALSE(frame());
  EXPECT_EQ(window_pixel(0, 0), marker);
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(video::_window);
  while (keycode_screen::_timer % 3 == 2) frame();
  EXPECT_EQ(window_pixel(0, 0), marker) << "a blink presents only the letter";
  ASSERT_EQ(SDL_PushEvent(&exposed), 1);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  ASSERT_FALSE(frame());
  EXPECT_EQ(window_pixel(0, 0), shown);
}

TEST_F(StillFrame, AKeyOrAPictureOverTheScreenIsDrawnAndSoIsTheFrameAfterIt) {
  frame();
  while (keycode_screen::_timer % 3 == 2) frame();
  EXPECT_TRUE(frame(SDL_SCANCODE_RIGHT)) << "the keypad's cursor moved";
  while (keycode_screen::_timer % 3 == 2) frame();
  EXPECT_FALSE(frame());

  core_controller->_icon_controller.insert(3, new icon());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(frame()) << "under a picture, frame " << i;
  while (keycode_screen::_timer % 3 == 2) frame();
  core_controller->_icon_controller.erase(3);
  EXPECT_TRUE(frame()) << "the picture that went away must not linger";
  while (keycode_screen::_timer % 3 == 2) frame();
  EXPECT_FALSE(frame());
}

}  // namespace GLIMMERKIN_TEST_FILE
