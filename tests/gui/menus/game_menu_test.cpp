// The game menu in the hub's slot: Escape in the world, its entries with and without the trivia
// album, the cursor kept on OPTION as the options screen closes, the keys that close it, the bytes
// each choice sends and the views it starts deferred; and the group menu's party boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/events/dialog_controller.h"
#include "gui/components/screen_fader.h"
#include "gui/menus/game_menu.h"
#include "gui/screens/item_screen.h"
#include "tests/gui/menus/game_menu_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

// What the recording screens were opened with, one line each: the screen and its first argument.
std::vector<std::string> opened;

// The open slot takes a plain function, so the screen number is built in as a template argument
// and each screen gets its own recorder. Null arguments, or a null first one, are written as "-":
// the player's view opened with "7" leaves "4 7", trivia opened without arguments "5 -".
template <int which>
void record_open(char** args) {
  opened.push_back(std::to_string(which) + " " + (args && args[0] ? args[0] : "-"));
}

class GameMenu : public toolkit::game_menu_scene {
 protected:
  void SetUp() override {
    game_menu_scene::SetUp();
    // The list is global and outlives a fixture, so it is emptied for each set-up.
    opened.clear();
    // This name is the title the menu shows between ITEM and OPTION.
    std::snprintf(cache._data._client_prof._name, sizeof cache._data._client_prof._name, "%s", "ROBIN");
    open_hub();
  }
  // Every view the menu starts opens a recorder.
  static void record_views() {
    register_view<static_cast<int>(screen_start::trivia)>();
    register_view<static_cast<int>(screen_start::item)>();
    register_view<static_cast<int>(screen_start::contact)>();
    register_view<static_cast<int>(screen_start::option)>();
    register_view<static_cast<int>(screen_start::player)>();
    register_view<static_cast<int>(screen_start::wallet)>();
  }
  template <int which>
  static void register_view() {
    // Replaces whatever the slot held. The other three functions are empty rather than null, so
    // calling them does nothing and the recorder leaves only its line.
    _gui_::screens[which] = {record_open<which>, [] {}, [](int) {}, [] {}};
  }
  // Item 76 in the player's items is what adds TRIVIA at the top, moving every other entry down by
  // one. The tests give it before the menu opens.
  static void give_album() {
    item album;
    album._id = 76;
    cache._data._client_items.push_back(album);
  }
  static game_menu* menu() { return _gui_::d.as<game_menu>(); }
  static std::vector<std::string> titles() {
    std::vector<std::string> out;
    for (int i = 0; i < menu()->_dmtx.item_count(); ++i) {
      char t[dialog_matrix_item::title_capacity + 1];
      menu()->_dmtx._items[i].shown_title(t, sizeof t);
      out.push_back(t);
    }
    return out;
  }
  void open_menu() {
    frame({SDL_SCANCODE_ESCAPE});
    // Drops the opening sound, so a test sees only what follows.
    sounds.clear();
  }
  // Down to the entry, then X.
  void choose(int downs) {
    // One press per frame, each released before the next, so every press moves the cursor by one
    // entry from the top.
    for (int i = 0; i < downs; ++i) frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_X});
  }
};

TEST_F(GameMenu, EscapeOpensItWithOrWithoutTrivia) {
  struct entries_case {
    bool album;
    std::vector<std::string> titles;
    __nvn_rect<int> box;
  };
  // Each entry adds 16 to the height over a fixed 16: five give 96, six give 112.
  const entries_case cases[] = {
      {false, {"CONTACT", "ITEM", "ROBIN", "OPTION", "BACK"}, {80, 0, 80, 96}},
      {true, {"TRIVIA", "CONTACT", "ITEM", "ROBIN", "OPTION", "BACK"}, {80, 0, 80, 112}},
  };
  for (const entries_case& c : cases) {
    SCOPED_TRACE(c.album);
    // gtest sets the fixture up once per test, so each row rebuilds it by hand to start from a
    // fresh world with no album, menu or sent bytes left over.
    TearDown();
    SetUp();
    if (c.album) give_album();
    frame({SDL_SCANCODE_ESCAPE});
    ASSERT_TRUE(menu());
    EXPECT_EQ(_gui_::game_dialog::_id, 3);
    EXPECT_EQ(_gui_::game_dialog::_z, 0);
    EXPECT_EQ(sounds, (std::vector<toolkit::sound>{{0, 20, 8}}));
    EXPECT_EQ(titles(), c.titles);
    EXPECT_EQ(menu()->_dmtx.get_cursor_pos(), 0);
    frame();
    EXPECT_EQ(drawing::lit_box(), c.box);
  }
}

TEST_F(GameMenu, BuiltAsTheOptionsScreenClosesItStandsOnOption) {
  for (bool album : {false, true}) {
    TearDown();
    SetUp();
    if (album) give_album();
    // Only the id is set, with no options screen opened: the menu reads it as it is built. The
    // entry's id is compared because OPTION stands at 3 without the album and at 4 with it.
    _gui_::screen::_id = game_menu::options_screen_id;
    gui->open_game_menu_dialog();
    EXPECT_EQ(menu()->_dmtx.get_item_id(), game_menu::OPTION) << album;
    // With the id back at 0 a new menu starts at the top, so the place is not carried over from
    // the menu before.
    _gui_::screen::_id = 0;
    gui->open_game_menu_dialog();
    EXPECT_EQ(menu()->_dmtx.get_cursor_pos(), 0) << album;
  }
}

TEST_F(GameMenu, EscapeBackspaceZAndBackCloseIt) {
  struct close_case {
    int downs;
    SDL_Scancode key;
  };
  // Without the album two downs reach ROBIN, where Z still closes the menu and sends nothing, and
  // four reach BACK, which X chooses.
  for (const close_case c : {close_case{0, SDL_SCANCODE_ESCAPE}, close_case{0, SDL_SCANCODE_BACKSPACE},
                             close_case{2, SDL_SCANCODE_Z}, close_case{4, SDL_SCANCODE_X}}) {
    SCOPED_TRACE(c.key);
    TearDown();
    SetUp();
    open_menu();
    for (int i = 0; i < c.downs; ++i) frame({SDL_SCANCODE_DOWN});
    frame({c.key});
    EXPECT_EQ(_gui_::game_dialog::_id, 0);
    EXPECT_EQ(sounds.back(), (toolkit::sound{0, 16, 8}));
    EXPECT_EQ(sent(), "");
    EXPECT_FALSE(gui->running());
  }
}

TEST_F(GameMenu, WithAScreenOpenEscapeDoesNothing) {
  open_menu();
  _gui_::screen::_id = 13;
  tick();
  press(SDL_SCANCODE_ESCAPE);
  // The menu's input is called directly, so the hub cannot steer the key elsewhere; the tick,
  // press, release and sound recording that frame() would do are therefore done by hand.
  menu()->input();
  release(SDL_SCANCODE_ESCAPE);
  record_sounds();
  EXPECT_EQ(_gui_::game_dialog::_id, 3);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(GameMenu, EachChoiceSendsItsRequest) {
  struct bytes_case {
    bool album, with_entity;
    int downs;
    std::string sent;
    int sound;  // the last on channel 0: the choice's, or BACK's closing one
  };
  // In the first four bytes only the third differs by choice. The player's entry adds 08 and the
  // player's id in eight bytes, low byte first: 7, or 0 without an entity. OPTION and BACK send
  // nothing.
  const bytes_case cases[] = {
      {true, true, 0, hex("03 04 07 00"), 10},
      {false, true, 1, hex("03 04 02 00"), 10},
      {false, true, 0, hex("03 04 03 00"), 10},
      {false, true, 2, hex("03 04 06 00 08 07 00 00 00 00 00 00 00"), 10},
      {false, false, 2, hex("03 04 06 00 08 00 00 00 00 00 00 00 00"), 10},
      {false, true, 3, "", 10},
      {false, true, 4, "", 16},
  };
  for (const bytes_case& c : cases) {
    SCOPED_TRACE(c.downs);
    TearDown();
    SetUp();
    record_views();
    if (c.album) give_album();
    open_menu();
    // Dropped after the menu is open, so the zero id shows that the entity is looked up when the
    // choice is made.
    if (!c.with_entity) fixture->own._entity.reset();
    choose(c.downs);
    EXPECT_EQ(sent(), c.sent);
    EXPECT_EQ(sounds, (std::vector<toolkit::sound>{{0, c.sound, 8}}));
  }
}

TEST_F(GameMenu, ViewsOpenDeferredBehindAFadeWithThePlayersIdAsText) {
  struct view_case {
    bool album;
    int downs;
    void (*starter)(bool, char**);
    std::string opened;
  };
  const view_case cases[] = {
      {true, 0, _gui_::start_trivia_screen, "5 -"},
      {false, 0, _gui_::start_contact_screen, "16 -"},
      {false, 1, _gui_::start_item_screen, "13 -"},
      {false, 2, _gui_::start_player_screen, "4 7"},
      {false, 3, _gui_::start_option_screen, "14 -"},
  };
  for (const view_case& c : cases) {
    SCOPED_TRACE(c.opened);
    TearDown();
    SetUp();
    record_views();
    if (c.album) give_album();
    open_menu();
    choose(c.downs);
    // Right after the choice the view is only pending and the fade has begun; no recorder has run
    // yet.
    EXPECT_TRUE(screen_fader->_running);
    EXPECT_EQ(_gui_::pending_screen, c.starter);
    EXPECT_TRUE(opened.empty());
    // The pending starter is cleared once the view opens. The limit of 200 frames makes a stuck
    // fade fail the test instead of hanging it.
    for (int i = 0; i < 200 && _gui_::pending_screen; ++i) frame();
    EXPECT_EQ(opened, std::vector<std::string>{c.opened});
    // The menu waits under the view.
    EXPECT_EQ(_gui_::game_dialog::_id, 3);
  }
}

TEST_F(GameMenu, WalletOpensWithThePlayersIdAndAnUnregisteredViewOnlyReports) {
  record_views();
  open_menu();
  // Called directly, since none of the menu's entries leads to the wallet.
  menu()->open_wallet_screen();
  EXPECT_EQ(_gui_::pending_screen, _gui_::start_wallet_screen);
  for (int i = 0; i < 200 && _gui_::pending_screen; ++i) frame();
  EXPECT_EQ(opened, std::vector<std::string>{"12 7"});

  TearDown();
  SetUp();
  _gui_::screens[static_cast<int>(screen_start::item)] = {};  // as if the item screen were not built
  open_menu();
  testing::internal::CaptureStdout();
  choose(1);
  std::fflush(stdout);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR\t(start_item_screen) nothing is registered to open."), std::string::npos) << out;
  EXPECT_FALSE(screen_fader->_running);
  EXPECT_EQ(_gui_::pending_screen, nullptr);
  // The request still goes out although no view can open.
  EXPECT_EQ(sent(), hex("03 04 02 00"));
}

TEST_F(GameMenu, ScriptedMenuFunctionOpensTheItemScreenOnlyThroughTheGameMenu) {
  record_views();
  gui_hooks.game_menu_open_item_screen();
  EXPECT_EQ(_gui_::pending_screen, nullptr);
  open_menu();
  gui_hooks.game_menu_open_item_screen();
  EXPECT_EQ(_gui_::pending_screen, _gui_::start_item_screen);
  // The pending view and its fade are cancelled by hand: frame() passes no keys on while a fade
  // runs, so Escape would be lost, and a leftover starter would spoil the last check.
  _gui_::pending_screen = nullptr;
  screen_fader->_running = false;
  frame({SDL_SCANCODE_ESCAPE});
  ASSERT_EQ(_gui_::game_dialog::_id, 0);
  gui_hooks.game_menu_open_item_screen();
  EXPECT_EQ(_gui_::pending_screen, nullptr);
}

TEST_F(GameMenu, ScriptedBackClosesTheItemScreenAndThenTheMenuUnderIt) {
  open_menu();
  dialog_controller controller;
  dialog_event choose{dialog_controller::PRESS_A}, back{dialog_controller::PRESS_B};
  // The cursor is still on CONTACT, yet the item screen opens: the scripted press does not choose
  // the entry under the cursor. No recorders are registered here, as the test needs the screen's
  // id to be set.
  controller.event_switch(choose);
  for (int i = 0; i < 200 && _gui_::screen::_id != item_screen::id; ++i) frame();
  ASSERT_EQ(_gui_::screen::_id, item_screen::id);
  controller.event_switch(back);
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_EQ(_gui_::game_dialog::_id, game_menu::id);
  controller.event_switch(back);
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
  // The menu was closed outside a frame, so the hub gets one step before it is asked whether it
  // still runs.
  frame();
  EXPECT_FALSE(gui->running());
}

TEST_F(GameMenu, GroupMenuDrawsABoxForEachOfAtMostFourMembers) {
  struct party_case {
    int members, boxes;
  };
  // No members, fewer than the limit, and more than the limit.
  for (const party_case c : {party_case{0, 0}, party_case{2, 2}, party_case{6, 4}}) {
    cache._data._party.assign(c.members, contact());
    group_menu g;
    fill_picture({0, 0, 0});
    g.Draw();
    // Boxes of 32 by 32 are stacked from the top left corner, so six members give four boxes and a
    // height of 128. With nothing lit the box is all zeros, not 32 wide and 0 high, hence the
    // separate case.
    const __nvn_rect<int> expected = c.boxes ? __nvn_rect<int>{0, 0, 32, 32 * c.boxes} : __nvn_rect<int>{0, 0, 0, 0};
    EXPECT_EQ(drawing::lit_box(), expected) << c.members;
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
