/*
 * Calls the interface through the function tables gui_hooks and msg_hooks, then checks the prompt,
 * speech box, loading screen, fader and shakers that should have reacted. The fixture builds these
 * parts and connects the tables before each test. The tables, the shakers and the event queue are
 * shared state, so the fixture also puts them back afterwards. Nothing runs by itself here: a test
 * calls each update it needs.
 */
#include "gui/toolkit.h"

#include <gtest/gtest.h>

#include "game/events/event_packer.h"
#include "game/gui_hooks.h"
#include "game/message_hooks.h"
#include "game/messages/interface_messages.h"
#include "game/messages/message_openers.h"
#include "game/draw/text_graphic.h"
#include "gui/components/prompt_dialog.h"
#include "gui/components/screen_fader.h"
#include "game/draw/screen_shaker.h"
#include "gui/components/speech_dialog.h"
#include "gui/screens/loading_screen.h"
#include "tests/gui/components/toolkit_scene.h"

namespace GLIMMERKIN_TEST_FILE {

class Toolkit : public toolkit::scene {
 protected:
  void SetUp() override {
    toolkit::scene::SetUp();
    create_loading_screen_and_fader();
    prepare_prompt();
    connect_toolkit_hooks();
    // Cleared last, so the event count in a test starts from zero whatever the setup queued.
    events.clear();
  }
  void TearDown() override {
    prompt_dialog.exit();
    hub_speech_dialog().exit_speech_and_menu();
    for (screen_shaker& s : screen_offset) s.reset();
    text_hooks = text_graphic_hooks{};
    msg_hooks = default_message_hooks;
    gui_hooks = default_interface_hooks;
    events.clear();
    toolkit::scene::TearDown();
  }
};

TEST_F(Toolkit, ReceivedMessagesReachThePromptAndTheLoadingScreen) {
  gui_hooks.open_blinking_prompt("FROM\nSERVER");
  EXPECT_TRUE(prompt_dialog._running);
  EXPECT_TRUE(gui_hooks.prompt_running());
  gui_hooks.set_loading_screen(15, 0, -1);
  EXPECT_TRUE(loading_screen->_running);
  EXPECT_TRUE(gui_hooks.loading_running());
  msg_hooks.reward = open_reward_prompt;  // the interface's road once the player is free, here at once
  reward_prompt("");
  ASSERT_EQ(events.size(), 1);
  EXPECT_EQ(events.at(0)._group, event_packer::DIALOG);
  EXPECT_EQ(events.at(0)._id, 15);
  EXPECT_STREQ(events.at(0)._str, "\x13 ZAV: ATK+ 2\n       DEF+ 2");
}

TEST_F(Toolkit, TheEventPlayersCallsReachTheBoxTheFaderAndTheShakers) {
  gui_hooks.speech_open("HI", nvn_dir::UP, speech_dialog::flag_indicator);
  speech_dialog& box = hub_speech_dialog();
  EXPECT_TRUE(gui_hooks.speech_running());
  EXPECT_EQ(box._window_rect._rect, (__nvn_rect<int>{0, 96, 160, 48}));  // the bottom, whatever the type
  EXPECT_EQ(box._pause_timer, 20);
  EXPECT_EQ(gui_hooks.speech_z(), 2);
  EXPECT_EQ(gui_hooks.speech_state(), speech_dialog::PRINTING);
  // The bound of 60 frames makes a box that never finishes fail the check below instead of hanging
  // the test.
  for (int f = 0; f < 60 && gui_hooks.speech_state() != speech_dialog::END_OF_TEXT; ++f) {
    tick();
    box.update(1);
  }
  EXPECT_EQ(gui_hooks.speech_state(), speech_dialog::END_OF_TEXT);
  gui_hooks.speech_advance();
  EXPECT_FALSE(gui_hooks.speech_running());

  gui_hooks.open_blinking_prompt("NOTICE");
  EXPECT_TRUE(gui_hooks.prompt_running());
  EXPECT_TRUE(prompt_dialog._blink);

  gui_hooks.set_fade_out(0);
  EXPECT_TRUE(gui_hooks.fader_running());
  EXPECT_GT(gui_hooks.fader_velocity(), 0);
  clear_fader();
  EXPECT_FALSE(gui_hooks.fader_running());
  // The hold bit keeps the loading screen running through the update that follows; releasing the
  // hold then ends it without another update.
  set_loading_screen(1, _loading_screen_::hold_bit, -1);
  update_loading_screen_or_fader(1);
  EXPECT_TRUE(gui_hooks.loading_running());
  gui_hooks.loading_unhold();
  EXPECT_FALSE(loading_screen->_running);

  gui_hooks.set_shaker_offset(2, 3, -4);
  int x = 0, y = 0;
  gui_hooks.shaker_offset(2, &x, &y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, -4);
  // An index on either side of the range 0 to 2 must change no shaker.
  gui_hooks.set_shaker_offset(3, 9, 9);  // there are three shakers
  gui_hooks.set_shaker_offset(-1, 9, 9);
  for (const screen_shaker& s : screen_offset) EXPECT_NE(s._x, 9);
  // x still holds 3 from the earlier read, so 0 shows that a read out of range writes zero rather
  // than leaving the caller's value.
  gui_hooks.shaker_offset(3, &x, &y);
  EXPECT_EQ(x, 0);
}

TEST_F(Toolkit, ShakersMoveEveryFrame) {
  // The x offset is 1 after the first update and back at 0 after the third.
  screen_offset[0] = screen_shaker({dialog_animation(1, 1), dialog_animation(2), dialog_animation(0, 0)});
  update_screen_shakers(1);
  EXPECT_EQ(screen_offset[0]._x, 1);
  update_screen_shakers(1);
  update_screen_shakers(1);
  EXPECT_EQ(screen_offset[0]._x, 0);
}

}  // namespace GLIMMERKIN_TEST_FILE
