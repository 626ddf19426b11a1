// The title screen through the hub's starter, its keys fed frame by frame.
#include "gui/screens/title_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/world/player.h"
#include "gui/gui.h"
#include "gui/screens/keycode_screen.h"
#include "gui/screens/loading_screen.h"
#include "gui/toolkit.h"
#include "platform/preferences.h"
#include "tests/gui/components/toolkit_scene.h"
#include "tests/gui/server_bytes.h"

namespace GLIMMERKIN_TEST_FILE {

using toolkit::sound;
using sounds_t = std::vector<sound>;

// Eight writable buffers and the char** table over them, which is the form a starter takes its
// arguments in. open() puts its byte into the first one.
char slots[8][32];
char* slot_table[8];

// What the client sends, written from the message tables.
using server_bytes::sent;
// The braces pick the string's list constructor, so the closing zero stays as a real fourth byte:
// sent_keyword(1, 5) is 03 01 05 00.
std::string sent_keyword(int group, int number) { return std::string{3, char(group), char(number), 0}; }

// The starters the title screen leads to, recorded with what had been sent by then.
std::vector<std::string> started;
// Noting the sent size beside the name records their order: "new player after 0" means the starter
// ran before a single byte was queued.
void record(const char* name) { started.push_back(std::string(name) + " after " + std::to_string(sent().size())); }

// Runs the title screen inside the hub, with the starters for a new player and the options
// replaced by recorders. The dialogs, the event queue and the outgoing packet outlive a test, so
// the fixture clears them between tests.
class TitleScreen : public toolkit::scene {
 protected:
  // The global player points here from SetUp to TearDown, and tests steer the screen through
  // _mask: 0x20 puts CONTINUE in the short menu, 0x08 makes the screen wait with its spinner.
  _player_ own;

  void SetUp() override {
    toolkit::scene::SetUp();
    pixel_kit::write_image("dialog/arrow_right_i.bmp", 8, 8, std::vector<unsigned char>(64, 4));
    pixel_kit::write_image("dialog/arrow_right_o.bmp", 8, 8, std::vector<unsigned char>(64, 3));
    // Eight spinner frames, frame i lighting column i of its cell.
    std::vector<unsigned char> spinner(64 * 8, 0);
    // The sheet is 64 pixels wide, so frame 3 starts at x 24 and its lit pixel is at 27, in the
    // top row only. A probe of that row tells which frame was drawn.
    for (int f = 0; f < 8; ++f) spinner[static_cast<size_t>(f * 8 + f)] = 4;
    pixel_kit::write_image("dialog/loading.bmp", 64, 8, spinner);
    for (int id : {16, 20}) write_file(audio_file_paths[id], wav_file(20));
    for (int i = 0; i < 8; ++i) slot_table[i] = slots[i];
    std::memset(slots, 0, sizeof slots);
    cache._scratch_pad = slot_table;
    player = &own;
    create_loading_screen_and_fader();
    connect_toolkit_hooks();
    create_gui();
    started.clear();
    _gui_::screens[static_cast<int>(screen_start::new_player)] = {[](char**) { record("new player"); }};
    _gui_::screens[static_cast<int>(screen_start::option)] = {[](char**) { record("options"); }};
    outgoing_packet().clear();
    events.clear();
  }
  void TearDown() override {
    title_screen::exit_screen();
    keycode_screen::exit_screen();
    destroy_gui();
    loading_screen->release();
    loading_screen->_running = false;
    player = nullptr;
    text_hooks = text_graphic_hooks();
    events.clear();
    outgoing_packet().clear();
    toolkit::scene::TearDown();
  }

  // A first byte of 1 opens the screen with its menu already on OPTION, 0 without a menu. Whatever
  // the opening played is dropped, so later sounds come from the frames alone.
  void open(char first_byte = 0) {
    slots[0][0] = first_byte;
    _gui_::start_title_screen_menu(false, slot_table);
    record_sounds();
    sounds.clear();
  }

  // One frame of the screen: the keys go down (and stay held until released), input, update, draw.
  void frame(std::vector<SDL_Scancode> keys = {}, bool keep_held = false) {
    tick();
    for (SDL_Scancode k : keys) press(k);
    if (_gui_::screen::_id == title_screen::id) _gui_::screen::input();
    // Keys go up between input and update, so a tap is down for input only. A hold has to last
    // through the update as well.
    if (!keep_held)
      for (SDL_Scancode k : keys) release(k);
    // The id is asked again before each step because input may have left the screen, as CONTINUE
    // does by setting it to 0, and a closed screen must not be updated or drawn.
    if (_gui_::screen::_id == title_screen::id) _gui_::screen::update(1);
    fill_picture({0, 0, 0});
    if (_gui_::screen::_id == title_screen::id) _gui_::screen::draw();
    record_sounds();
  }
  void hold_extended_keys(int frames) {
    // This first frame counts too: 121 means this one and 120 from the loop. The frame after the
    // release lets the screen see the keys up, which restarts its count.
    frame({SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE}, true);
    for (int i = 1; i < frames; ++i) frame();
    release(SDL_SCANCODE_ESCAPE);
    release(SDL_SCANCODE_BACKSPACE);
    frame();
  }
  void open_extended_menu() {
    frame({SDL_SCANCODE_X});
    hold_extended_keys(121);
    // A failed assertion here leaves only this helper; the calling test runs on.
    ASSERT_EQ(title_screen::_matrix_dialog->item_count(), 4);
  }
  // Walks down one line per frame until the cursor stands on index, so index must be a line of the
  // open menu. If it stands there already, X alone is pressed.
  void choose(int index) {
    while (title_screen::_matrix_dialog->get_cursor_pos() != index) frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_X});
  }
  static std::vector<int> entries() {
    std::vector<int> ids;
    for (int i = 0; i < title_screen::_matrix_dialog->item_count(); ++i)
      ids.push_back(title_screen::_matrix_dialog->_items[i]._id);
    return ids;
  }
};

// The opening queues the scene behind the menu: its three pictures, and its effects after them.
TEST_F(TitleScreen, OpeningQueuesTheSceneBehindTheMenu) {
  epq::sleep(30);  // whatever was queued stays in front
  open();
  std::vector<int> picture_slots;
  int effects = 0;
  for (const __event& e : events._q) {
    if (e._group == event_packer::PICTURE && e._id == 21) picture_slots.push_back(static_cast<int>(e._value[0]));
    if (e._group == event_packer::VFX && e._id == 14) ++effects;
  }
  EXPECT_EQ(picture_slots, (std::vector<int>{15, 19, 14}));
  EXPECT_EQ(effects, 120 + 3 + 4 + 1 + 6 + 3) << "gradient, stars, clouds, saucer, rings, shooting stars";
  // This is the id of the sleep queued above: the opening appends to the queue, while CONTINUE
  // empties it.
  EXPECT_EQ(events._q.front()._id, 105);
}

TEST_F(TitleScreen, AnyActionKeyOpensTheShortMenuByTheCharacterBit) {
  struct open_case {
    char mask;
    SDL_Scancode key;
    std::vector<int> entries;
  };
  // The third case adds the waiting bit 0x08, which leaves the choice of entries alone: 102 still
  // comes from 0x20.
  const open_case cases[] = {
      {0x20, SDL_SCANCODE_X, {102, 104}},
      {0x00, SDL_SCANCODE_Z, {101, 104}},
      {0x08 | 0x20, SDL_SCANCODE_ESCAPE, {102, 104}},
  };
  for (const open_case& c : cases) {
    // gtest has already set up the first scene and will tear down the last, so each case closes
    // the one before it. The mask is set anew because own is not rebuilt.
    TearDown();
    SetUp();
    own._mask = c.mask;
    open();
    EXPECT_EQ(_gui_::screen::_z, 2);
    for (SDL_Scancode arrow : {SDL_SCANCODE_DOWN, SDL_SCANCODE_UP, SDL_SCANCODE_BACKSPACE}) frame({arrow});
    EXPECT_FALSE(title_screen::_matrix_dialog);
    frame({c.key});
    ASSERT_TRUE(title_screen::_matrix_dialog);
    EXPECT_EQ(entries(), c.entries);
    // Two entries make a height of 32 and the extended menu's four make 48: 8 for each entry on
    // top of 16.
    EXPECT_EQ(title_screen::_matrix_dialog->get_rect(), (__nvn_rect<int>{0, 0, 104, 32}));
    EXPECT_EQ(_gui_::game_dialog::_id, 1);
    EXPECT_EQ(_gui_::game_dialog::_z, 2);
    EXPECT_EQ(sounds, (sounds_t{{0, 20, 8}}));
  }
}

TEST_F(TitleScreen, ContinueAsksForTheWorldBehindAHeldLoadingScreen) {
  own._mask = 0x20;
  open();
  frame({SDL_SCANCODE_X});
  // An event is left waiting, so the empty queue below shows that CONTINUE cleared it.
  epq::sleep(50);
  sounds.clear();
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sounds, (sounds_t{{0, 10, 8}}));
  EXPECT_EQ(sent(), sent_keyword(1, 5) + std::string("\x01\x01"));
  EXPECT_EQ(loading_screen->_timer, 100);
  EXPECT_EQ(loading_screen->_mask, 6);
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
  EXPECT_TRUE(events._q.empty());
  EXPECT_FALSE(title_screen::_matrix_dialog);
}

TEST_F(TitleScreen, WhileWaitingTheSpinnerTurnsAndNoEntryIsChosen) {
  own._mask = 0x08 | 0x20;
  open();
  frame({SDL_SCANCODE_X});
  // The step is read and not taken as 0, so the checks hold from whichever step the spinner is on;
  // after 7 comes 0.
  const int it = title_screen::_it;
  for (int i = 1; i < 5; ++i) frame();
  EXPECT_EQ(title_screen::_it, it);  // the opening frame and four more: the sixth update turns it
  frame();
  EXPECT_EQ(title_screen::_it, (it + 1) % 8);
  EXPECT_EQ(title_screen::_loading._src_rect, (__nvn_rect<int>{(it + 1) % 8 * 8, 0, 8, 8}));
  EXPECT_EQ(cache._color_swap, 7);
  // The spinner's frame shows at (88, 16): frame i lights column i.
  EXPECT_TRUE(white(88 + (it + 1) % 8, 16));
  EXPECT_FALSE(white(88 + it, 16));
  sounds.clear();
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), "");
  EXPECT_TRUE(title_screen::_matrix_dialog);
  EXPECT_EQ(sounds, sounds_t{});
  frame({SDL_SCANCODE_Z});
  EXPECT_FALSE(title_screen::_matrix_dialog);
  EXPECT_EQ(sounds, (sounds_t{{0, 16, 8}}));
  frame();
  EXPECT_FALSE(white(88 + (it + 2) % 8, 16));  // no menu, no spinner
}

// Z while waiting closes the menu and the confirmation in it: a menu opened after the wait holds
// no confirmation, so Up and X there log nobody out.
TEST_F(TitleScreen, ClosingTheMenuWhileWaitingClosesItsConfirmation) {
  cache._logged_in = true;
  own._mask = 0x20;
  open();
  open_extended_menu();
  choose(3);
  ASSERT_TRUE(title_screen::_cfm_dialog);
  // The waiting bit is set only now, since during the wait X would not have opened the
  // confirmation.
  own._mask = 0x08 | 0x20;
  frame({SDL_SCANCODE_Z});
  EXPECT_FALSE(title_screen::_matrix_dialog);
  EXPECT_FALSE(title_screen::_cfm_dialog);
  EXPECT_FALSE(title_screen::_qck_dialog);
  own._mask = 0x20;
  frame({SDL_SCANCODE_X});
  // On a confirmation left open, Up and X would answer yes. In the short menu Up goes from
  // CONTINUE round to OPTION, whose X sends nothing and keeps the title screen.
  frame({SDL_SCANCODE_UP});
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), "");
  EXPECT_TRUE(cache._logged_in);
  EXPECT_EQ(_gui_::screen::_id, title_screen::id);
}

// The wait dims the menu's colours; its end brings them back once, and a later level is left alone.
TEST_F(TitleScreen, TheDialogueColoursComeBackOnceWhenTheWaitEnds) {
  own._mask = 0x20;
  open();
  frame({SDL_SCANCODE_X});
  const drawing::rgb undimmed = at(100, 1);
  own._mask = 0x08 | 0x20;
  frame();
  EXPECT_EQ(cache._color_swap, 7);
  EXPECT_FALSE(at(100, 1) == undimmed);
  own._mask = 0x20;
  frame();
  EXPECT_EQ(cache._color_swap, 0);
  EXPECT_EQ(at(100, 1), undimmed);
  // A level set from elsewhere must survive the next frame: the return to 0 belongs to the end of
  // the wait, not to each frame without one.
  color_swap_dialog(3);
  frame();
  EXPECT_EQ(cache._color_swap, 3);
}

TEST_F(TitleScreen, HoldingEscapeAndBackspaceOpensTheExtendedMenuOnThe121stFrame) {
  own._mask = 0;
  open();
  frame({SDL_SCANCODE_X});
  frame({SDL_SCANCODE_DOWN});  // the cursor on OPTION
  // Two holds of 100 would pass 121 if the count ran on across the gap.
  hold_extended_keys(100);
  hold_extended_keys(100);  // released in between: the count starts again
  EXPECT_EQ(title_screen::_matrix_dialog->item_count(), 2);
  hold_extended_keys(120);
  EXPECT_EQ(title_screen::_matrix_dialog->item_count(), 2);
  hold_extended_keys(121);
  EXPECT_EQ(entries(), (std::vector<int>{102, 104, 103, 105}));  // CONTINUE whatever the character bit
  EXPECT_EQ(title_screen::_matrix_dialog->get_cursor_pos(), 1);
  EXPECT_EQ(title_screen::_matrix_dialog->get_rect(), (__nvn_rect<int>{0, 0, 104, 48}));
  hold_extended_keys(300);
  EXPECT_EQ(title_screen::_matrix_dialog->item_count(), 4);
}

TEST_F(TitleScreen, ConfirmationsStartOnNoAndZOrNoCloseThem) {
  open();
  open_extended_menu();
  for (SDL_Scancode closer : {SDL_SCANCODE_Z, SDL_SCANCODE_X}) {
    choose(2);
    ASSERT_TRUE(title_screen::_cfm_dialog);
    EXPECT_EQ(title_screen::_cfm_dialog->_pos, 1);
    EXPECT_EQ(title_screen::_cfm_dialog->_rect._rect, (__nvn_rect<int>{112, 64, 48, 32}));
    ASSERT_TRUE(title_screen::_qck_dialog);
    EXPECT_EQ(title_screen::_qck_dialog->_rect._rect, (__nvn_rect<int>{0, 96, 160, 48}));
    // Up and Down together end on NO again, so the X round closes the dialog by that answer.
    frame({SDL_SCANCODE_UP});
    frame({SDL_SCANCODE_DOWN});
    frame({closer});
    EXPECT_FALSE(title_screen::_cfm_dialog);
    EXPECT_FALSE(title_screen::_qck_dialog);
    EXPECT_EQ(title_screen::_matrix_dialog->item_count(), 4);
    EXPECT_EQ(title_screen::_matrix_dialog->get_cursor_pos(), 2);
  }
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(started, std::vector<std::string>{});
}

TEST_F(TitleScreen, StartOverStartsTheNewCharacterThenSendsTokenFive) {
  own._mask = 0x20 | 0x41;
  open();
  open_extended_menu();
  choose(2);
  frame({SDL_SCANCODE_UP});
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(started, std::vector<std::string>{"new player after 0"});
  // The length 3 is given because the literal ends in a zero byte that would otherwise be lost.
  EXPECT_EQ(sent(), sent_keyword(14, 3) + std::string("\x02\x05\x00", 3));
  // Only 0x20 is dropped from 0x61; the character's other bits stay.
  EXPECT_EQ(own._mask, 0x41);
  EXPECT_EQ(_gui_::screen::_id, 9);
  EXPECT_EQ(loading_screen->_timer, 100);
  EXPECT_EQ(loading_screen->_mask, 0);
  EXPECT_EQ(loading_screen->_load_midi, 0);
  EXPECT_FALSE(title_screen::_matrix_dialog);
  EXPECT_FALSE(title_screen::_cfm_dialog);
}

TEST_F(TitleScreen, LogoutSendsItsAnswerAndTheLogInScreenFollowsTheLoadingScreen) {
  cache._logged_in = true;
  open();
  open_extended_menu();
  choose(3);
  frame({SDL_SCANCODE_UP});
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), sent_keyword(1, 3));
  EXPECT_FALSE(cache._logged_in);
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_EQ(loading_screen->_timer, 15);
  EXPECT_EQ(_gui_::pending_screen, &_gui_::start_login);
  int frames = 0;
  // The loading screen's timer and the hub are stepped together, as the pending login starter
  // needs both. The limit of 40 turns a screen that fails to come into a failed check instead of
  // an endless loop.
  for (; _gui_::screen::_id != keycode_screen::id && frames < 40; ++frames) {
    update_loading_screen_or_fader(1);
    gui->update(1);
  }
  EXPECT_EQ(_gui_::screen::_id, keycode_screen::id);
  EXPECT_GE(frames, 15);
}

TEST_F(TitleScreen, OptionLeavesTheTitleScreenToTheHub) {
  open();
  frame({SDL_SCANCODE_X});
  sounds.clear();
  choose(1);
  EXPECT_EQ(sounds, (sounds_t{{0, 10, 8}}));
  // frame() does not run gui->update(), so the starter stays pending here and the title screen is
  // still open with its menu.
  EXPECT_EQ(_gui_::pending_screen, &_gui_::start_option_screen);
  EXPECT_EQ(loading_screen->_timer, 15);
  EXPECT_EQ(_gui_::screen::_id, title_screen::id);
  EXPECT_TRUE(title_screen::_matrix_dialog);
}

TEST_F(TitleScreen, BackFromTheOptionsTheMenuStandsOnOptionWithoutItsSound) {
  open(1);
  ASSERT_TRUE(title_screen::_matrix_dialog);
  EXPECT_EQ(title_screen::_matrix_dialog->get_cursor_pos(), 1);
  EXPECT_EQ(loading_screen->_timer, 30);
  EXPECT_EQ(loading_screen->_mask, 0);
  frame();
  EXPECT_EQ(sounds, sounds_t{});
  // Opening again starts with no menu.
  open(0);
  EXPECT_FALSE(title_screen::_matrix_dialog);
}

}  // namespace GLIMMERKIN_TEST_FILE
