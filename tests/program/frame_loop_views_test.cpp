// The chip card, the slot machine and the puzzle as the player would meet them, through the frame
// loop's own input, update and drawing: each opened by its starter, deferred behind the loading
// screen, played with keys through the input layer, and left for the world, where the arrows walk
// the player again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "program/frame_loop.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/screens/inspect_zav_chip_screen.h"
#include "gui/screens/loading_screen.h"
#include "gui/screens/puzzle_screen.h"
#include "gui/screens/slots_screen.h"
#include "gui/toolkit.h"
#include "norvane/core/nvl_math.h"
#include "tests/gui/components/toolkit_scene.h"
#include "tests/gui/screens/screen_hub.h"
#include "tests/gui/screens/view_images.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using drawing::colour_of;

class ViewsThroughTheLoop : public toolkit::scene {
 protected:
  std::unique_ptr<entity_kit::entity_world> fixture;
  std::unique_ptr<world_kit::lent_map> lent;
  std::unique_ptr<_core_controller_> core;
  std::shared_ptr<entity> own;
  world_kit::keyboard keys;
  unsigned rand_before = 0;

  void SetUp() override {
    toolkit::scene::SetUp();
    __FONT_ARCADE();
    view_images::write_chip_card_images();
    view_images::write_machine_images();
    view_images::write_puzzle_images();
    fixture = std::make_unique<entity_kit::entity_world>();
    lent = std::make_unique<world_kit::lent_map>(fixture->layout);
    own = fixture->place(1, 190, 32, 32);
    own->_mask[2] |= entity::M2_LOCAL;
    fixture->own._entity = own;
    core = std::make_unique<_core_controller_>();
    core_controller = core.get();
    screen_hub::create();
    _gui_::screen::_z = 2;  // as the log-in screen left it
    rand_before = nvl::math::_rand_state;
    nvl::math::_rand_state = 99;
    outgoing_packet().clear();
  }
  void TearDown() override {
    nvl::math::_rand_state = rand_before;
    destroy_gui();
    loading_screen->release();
    loading_screen->_running = false;
    clear_fader();
    events.clear();
    outgoing_packet().clear();
    core_controller = nullptr;
    core.reset();
    own.reset();
    fixture->own._entity.reset();
    lent.reset();
    fixture.reset();
    toolkit::scene::TearDown();
  }

  // One turn of the loop without its sleep and exchange: the keys go down for this frame (and come
  // up in the next), the input, the update and the drawing.
  std::vector<SDL_Scancode> held;
  void frame(std::initializer_list<SDL_Scancode> down = {}) {
    tick();
    for (SDL_Scancode k : held) release(k);
    held.assign(down);
    for (SDL_Scancode k : down) press(k);
    ::input();
    ::update(1);
    ::draw();
  }
  // Frames until the loading screen and the fader are done.
  void settle() {
    for (int f = 0; f < 200 && (loading_screen->_running || screen_fader->_running || !events.empty()); ++f) frame();
    ASSERT_FALSE(loading_screen->_running);
    ASSERT_FALSE(screen_fader->_running);
  }
  // The starter deferred, as the player's views open: the loading screen covers 14 frames.
  void open_deferred(void (*starter)(bool, char**), int id) {
    starter(true, cache._scratch_pad);
    frame();
    EXPECT_EQ(_gui_::screen::_id, id);
    EXPECT_TRUE(loading_screen->_running);
    settle();
  }
  // Right held for 80 frames of the timer's pulses, long enough for a held direction to walk.
  void walks_right() {
    const int x = own->_target_rect._x;
    world_kit::step_frames(frame_no, frame_no + 80, [&](int f) {
      nvl::input::clear();
      if (f == frame_no) press(SDL_SCANCODE_RIGHT);
      ::input();
      ::update(1);
    });
    release(SDL_SCANCODE_RIGHT);
    EXPECT_GT(own->_target_rect._x, x) << "the arrows walk the player";
  }
  // Leaving: the loading screen, then the fade-in.
  void leaves_for_the_world() {
    EXPECT_EQ(_gui_::screen::_id, 0);
    EXPECT_TRUE(loading_screen->_running);
    bool faded = false;
    for (int f = 0; f < 200 && (loading_screen->_running || screen_fader->_running); ++f) {
      frame();
      faded = faded || screen_fader->_running;
    }
    EXPECT_TRUE(faded) << "the world fades in";
    walks_right();
  }
};

TEST_F(ViewsThroughTheLoop, TheChipCardShowsItsSphereAndXClosesItIntoTheWorld) {
  std::snprintf(cache._scratch_pad[0], 32, "1");
  inspect_zav_chip_screen::_timer = inspect_zav_chip_screen::reveal_frames;
  open_deferred(_gui_::start_inspect_zav_chip_screen, inspect_zav_chip_screen::id);
  for (int f = 0; f < inspect_zav_chip_screen::reveal_frames; ++f) frame();
  EXPECT_EQ(at(16, 24), colour_of(5108)) << "the damp sphere";
  EXPECT_EQ(at(17, 24), colour_of(26478));
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(_gui_::screen::_id, 0);
  bool faded = false;
  for (int f = 0; f < 200 && (!events.empty() || screen_fader->_running); ++f) {
    frame();
    faded = faded || screen_fader->_running;
  }
  EXPECT_TRUE(faded) << "the world fades in";
  EXPECT_NE(at(16, 24), colour_of(5108));
  walks_right();
}

TEST_F(ViewsThroughTheLoop, TheMachinePlaysBetsSpinsStopsAndLeavesForTheWorld) {
  cache._data._gold = 10;
  open_deferred(_gui_::start_slots_screen, slots_screen::id);
  frame({SDL_SCANCODE_X});
  const std::string play{3, 9, 22, 0, 1, 1};
  EXPECT_EQ(std::string(outgoing_packet()._str, static_cast<size_t>(outgoing_packet()._len)), play);
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(cache._data._gold, 9);
  EXPECT_EQ(view_images::display(56), "09");
  std::vector<int> rows_before;
  for (int reel = 0; reel < 3; ++reel) rows_before.push_back(view_images::symbol_on(reel, 19));
  frame();
  for (int reel = 0; reel < 3; ++reel) {
    EXPECT_NE(view_images::symbol_on(reel, 22), -1) << "the reel ran on";
    EXPECT_EQ(view_images::symbol_on(reel, 22), rows_before[static_cast<size_t>(reel)]);
  }
  for (int i = 0; i < 3; ++i) frame({SDL_SCANCODE_X});
  const slots_screen& m = *_gui_::s.as<slots_screen>();
  for (int f = 0; f < 200 && m._running_reels > 0; ++f) frame();
  ASSERT_EQ(m._running_reels, 0);
  for (int reel = 0; reel < 3; ++reel)
    for (int row = 1; row < 4; ++row)
      EXPECT_EQ(view_images::symbol_at(reel, row), m._lineup[reel].result[3 - row]) << reel << ", " << row;
  EXPECT_EQ(std::string(outgoing_packet()._str, static_cast<size_t>(outgoing_packet()._len)), play);
  frame({SDL_SCANCODE_ESCAPE});
  leaves_for_the_world();
}

TEST_F(ViewsThroughTheLoop, ThePuzzleTakesPieceZeroToItsSquareAndEscapeLeaves) {
  open_deferred(_gui_::start_puzzle_screen, 3);
  EXPECT_EQ(view_images::tile_at(8, 0), 0);
  EXPECT_EQ(view_images::tile_at(32, 24), -1);
  for (SDL_Scancode k : {SDL_SCANCODE_X, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_X}) frame({k});
  frame();
  EXPECT_EQ(view_images::tile_at(32, 24), 0);
  EXPECT_EQ(view_images::tile_at(8, 0), -1);
  frame({SDL_SCANCODE_ESCAPE});
  leaves_for_the_world();
}

}  // namespace GLIMMERKIN_TEST_FILE
