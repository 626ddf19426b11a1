// Another player's invitation while the player is busy, through the frame loop as it runs: the
// server's quick message through the real receive table, keys through the loop's own input owners
// (the match, or the event player handing them to the hub and its screen), the loop's update and
// drawing, the picture read back and the bytes queued for the server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/events/epq.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "game/match_hooks.h"
#include "gui/menus/interaction_menu.h"
#include "gui/screens/contact_screen.h"
#include "gui/screens/item_screen.h"
#include "gui/screens/recycle_screen.h"
#include "gui/screens/trade_screen.h"
#include "gui/screens/wallet_screen.h"
#include "tests/gui/components/keyboard_images.h"
#include "tests/gui/menus/menu_scene.h"
#include "tests/kit/item_screen_images.h"
#include "tests/kit/pixel_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

constexpr int other_usci = 55, own_usci = 1, hero = 190, hedgehog = 106;
constexpr SDL_Scancode X = SDL_SCANCODE_X, Z = SDL_SCANCODE_Z, UP = SDL_SCANCODE_UP, DOWN = SDL_SCANCODE_DOWN;

const std::string trade_question = "BERTHOLD1 invited/you to trade!";
// YES to a trade: the invitation with the player's own id, then the trade screen asks for the items.
const std::string trade_accepted = hex("03 07 01 00 04 01 00 00 00 03 04 02 00");

std::string invitation(int sub) { return keyword(14, 2, sub) + text(std::to_string(other_usci)); }

// An item list, (3,11) or (4,2): the count, then seven fields an item.
struct thing {
  int usci;
  std::string name;
  int type, mask;
};
std::string item_list(int group, int number, const std::vector<thing>& items) {
  std::string bytes = keyword(group, number) + byte(static_cast<int>(items.size()));
  for (const thing& t : items)
    bytes += i32(t.usci) + i32(t.usci + 1000) + text(t.name) + text(t.name) + i32(10) + i32(0) +
             field({static_cast<char>(t.type), 9, 1, static_cast<char>(t.mask), 0});
  return bytes;
}
// POTION (general), CAP (worn), SCARF: the recycle screen lists CAP and SCARF, the item screen's
// general pocket all three.
const std::vector<thing> inventory = {{100, "POTION", 2, 0}, {101, "CAP", 6, 0x08}, {102, "SCARF", 7, 0}};

// (4,10): two contacts, each its id, friend code, name and mask.
std::string contacts() {
  std::string bytes = keyword(4, 10) + byte(2);
  for (int i = 0; i < 2; ++i) bytes += i32(12 + i) + i64(40 + i) + text(i ? "dee" : "bob") + byte(0);
  return bytes;
}

// A match with the player on its one side against a hedgehog, the options of his turn and no moves.
std::string match_sides() {
  std::string bytes;
  const std::pair<int, int> fighters[] = {{own_usci, hero}, {5001, hedgehog}};
  for (int side = 1; side <= 2; ++side) {
    const auto [usci, prod] = fighters[side - 1];
    bytes += keyword(10, 4) + i32(1) + byte(side) + byte(1) + i32(usci) + i32(prod) + text("A") + i32(0) + byte(0) +
             byte(100) + byte(100) + byte(0) + byte(0) + byte(0) + field(std::string{0, 0, 0, 0, 0, 0, 1, 1});
  }
  return bytes;
}
std::string match_options() {
  std::string bytes = keyword(4, 9) + byte(3);
  int id = 0;
  for (const char* name : {"FIGHT", "ITEM", "PASS"}) bytes += byte(++id) + byte(0) + text(name) + text("") + byte(0);
  return bytes;
}
// PASS, the third option, on no target.
const std::string pass_chosen = hex("03 0A 03 00 01 02 01 00");

class InvitationThroughTheLoop : public toolkit::menu_scene {
 public:
  std::shared_ptr<entity> other;
  std::unique_ptr<_match_> the_match;

  void SetUp() override {
    menu_scene::SetUp();
    pixel_kit::write_item_screen_images();
    toolkit::write_keyboard_images();
    for (const char* path : {"dialog/arrow_right_i.bmp", "dialog/arrow_right_o.bmp", "dialog/coin_symbol.bmp",
                             "dialog/symbols/dot.bmp", "dialog/symbols/speaker.bmp", "dialog/tickets.bmp"})
      pixel_kit::write_image(path, 8, 8, std::vector<unsigned char>(64, 1));
    pixel_kit::write_image("dialog/coin_mask.bmp", 24, 128, std::vector<unsigned char>(24 * 128, 2));
    pixel_kit::write_image("dialog/wallet_screen.bmp", 160, 176, std::vector<unsigned char>(160 * 176, 1));
    other = world->add_entity(other_usci, hero, "BERTHOLD1", 48, 32);
    the_match = std::make_unique<_match_>();
    match = the_match.get();
    connect_match_hooks();
    _gui_::screen::_z = 2;  // as the log-in screen leaves it
    settle_loop();
  }
  void TearDown() override {
    item_screen::close_cfm_dialog();
    item_screen::close_menu_dialog();
    recycle_screen::delete_cfm_menu();
    contact_screen::close_screen();
    cache._data._contacts.clear();
    events.clear();
    battle_controller = match_controller();
    match = nullptr;
    the_match.reset();
    match_hooks = default_match_hooks;
    other.reset();
    menu_scene::TearDown();
  }

  // The question's confirm box shows its YES line.
  static bool box_shown() { return line_at(128, 72) == "YES"; }

  // The states the invitation meets.
  void world_only() {}
  void recycle_list() {
    _gui_::start_recycle_screen(false, nullptr);
    receive(item_list(4, 2, inventory) + item_list(3, 11, inventory));
    settle_loop();
  }
  void recycle_box() {
    recycle_list();
    loop_frame({X});  // the box on CAP
    ASSERT_TRUE(recycle_screen::_cfm_box);
  }
  void item_screen_list() {
    receive(item_list(3, 11, inventory));
    _gui_::start_item_screen(false, cache._scratch_pad);
    settle_loop();
    for (int i = 0; i < item_screen::opening_updates; ++i) loop_frame();
  }
  void item_toss_box() {
    item_screen_list();
    keys({DOWN, X, DOWN, X});  // CAP: SPORT, TOSS, BACK; TOSS asks
    ASSERT_TRUE(item_screen::_cfm_dialog);
  }
  void contacts_erase_box() {
    receive(contacts());
    _gui_::start_contact_screen(false, cache._scratch_pad);
    settle_loop();
    for (int i = 0; i < 15; ++i) loop_frame();
    keys({X, DOWN, DOWN, X});  // bob: CHAT, GROUP, MUTE, ERASE, BACK
    ASSERT_TRUE(contact_screen::_cfm_dialog);
  }
  void wallet_card() {
    _gui_::start_wallet_screen(false, nullptr);
    settle_loop();
    for (int i = 0; i < wallet_screen::open_frames; ++i) loop_frame();
  }
  void players_turn() {
    receive(match_sides() + match_options());
    match->_running = true;
    loop_frame();
    ASSERT_TRUE(gui->_battle_dialog._options_dialog);
  }
  void player_menu() {
    gui->start_client_to_client_dialog(other.get(), true);
    loop_frame();
  }
  void wallet_over_player_menu() {
    player_menu();
    loop_frame({X});  // the name: his wallet card over the menu
    settle_loop();
    ASSERT_EQ(_gui_::screen::_id, wallet_screen::id);
  }
  void chat_box() { gui->toggle_chat_keyboard_dialog(""); }  // opens it

  // What ends them.
  void nothing() {}
  void z_once() { keys({Z}); }
  void z_twice() { keys({Z, Z}); }
  // Z, and Z again once what the first opened has settled.
  void z_then_z() {
    keys({Z});
    settle_loop();
    keys({Z});
  }
  void match_ends() {
    epq::exit_battle();
    for (int f = 0; f < 300 && match->_running; ++f) loop_frame();
    ASSERT_FALSE(match->_running);
    // The level the server sends after a match releases the held loading screen; loading its map is
    // not this test's matter.
    loading_screen->unhold();
  }
  void chat_closes() { gui->toggle_chat_keyboard_dialog(""); }  // closes it
};

using fixture = InvitationThroughTheLoop;

TEST_F(InvitationThroughTheLoop, WaitsWhileThePlayerIsBusyAndIsAskedWithItsTextOnceHeIsFree) {
  struct busy_case {
    const char* state;
    void (fixture::*enter)();
    std::vector<SDL_Scancode> keys;  // pressed while the invitation waits, a frame each
    std::string sent;                // what they send: the open screen's or match's own doing alone
    int screen;                      // the screen open after them
    void (fixture::*leave)();
  };
  const busy_case cases[] = {
      {"the recycle box open on CAP", &fixture::recycle_box, {X}, hex("03 09 0E 00 01 01 03 04 02 00 03 09 0F 00"),
       recycle_screen::id, &fixture::z_twice},
      {"the recycle list", &fixture::recycle_list, {DOWN, UP, DOWN}, "", recycle_screen::id, &fixture::z_twice},
      {"the item screen's TOSS box", &fixture::item_toss_box, {X}, hex("03 0C 01 00 01 01"), item_screen::id,
       &fixture::z_twice},
      {"the contacts' ERASE box", &fixture::contacts_erase_box, {X}, hex("03 06 0A 00 01 00"), contact_screen::id,
       &fixture::z_twice},
      {"the wallet card", &fixture::wallet_card, {X, DOWN}, "", wallet_screen::id, &fixture::z_twice},
      {"a match on the player's turn", &fixture::players_turn, {DOWN, DOWN, X}, pass_chosen, 0, &fixture::match_ends},
      {"the chat box", &fixture::chat_box, {X, DOWN}, "", 0, &fixture::chat_closes},
      {"a screen the player then closes", &fixture::item_screen_list, {Z}, "", 0, &fixture::nothing},
      // The card closes onto the player menu, whose list holds the keys as any menu's does.
      {"his wallet card over the player menu", &fixture::wallet_over_player_menu, {X, DOWN}, "", wallet_screen::id,
       &fixture::z_then_z},
      {"the player menu's list", &fixture::player_menu, {}, "", 0, &fixture::z_once},
      // Nothing open: the question at once, as always.
      {"the world", &fixture::world_only, {}, "", 0, nullptr},
  };
  for (const busy_case& c : cases) {
    SCOPED_TRACE(c.state);
    TearDown();
    SetUp();
    (this->*c.enter)();
    outgoing_packet().clear();
    receive(invitation(10));
    loop_frame();
    if (c.leave) {
      EXPECT_FALSE(core->_cfm_dialog);
      EXPECT_FALSE(box_shown());
      EXPECT_NE(shown_page(), trade_question);
      keys(c.keys);
      EXPECT_EQ(sent(), c.sent);
      EXPECT_EQ(_gui_::screen::_id, c.screen);
      if (c.leave != &fixture::nothing) {
        EXPECT_FALSE(core->_cfm_dialog) << "the question still waits";
      }
      (this->*c.leave)();
    }
    settle_loop();
    if (_gui_::screen::_id != 0) {
      ADD_FAILURE() << "screen " << _gui_::screen::_id << " is still open";
      continue;
    }
    outgoing_packet().clear();
    EXPECT_EQ(_gui_::game_dialog::_id, interaction_menu::menu_id);
    EXPECT_EQ(shown_page(), trade_question);
    EXPECT_TRUE(box_shown());
    loop_frame({X});
    EXPECT_EQ(sent(), trade_accepted) << "answered once";
    EXPECT_FALSE(core->_cfm_dialog);
    EXPECT_EQ(_gui_::game_dialog::_id, 0);
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
