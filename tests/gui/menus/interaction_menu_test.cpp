// The player menu in the hub's slot: the list on BERTHOLD1 one cell right of the player, its
// entries' messages, and the invitations of quick messages 10 and 14 through the real dispatcher,
// answered on the event player's confirm box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/menus/interaction_menu.h"
#include "gui/player_free.h"
#include "gui/screens/wallet_screen.h"
#include "tests/kit/pixel_kit.h"
#include "tests/gui/menus/menu_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

// The same id appears in two forms below: the text "55" in an invitation, and 37 00 00 00 (0x37 is
// 55, lowest byte first) in the wallet request.
constexpr int menu_other_usci = 55;

class PlayerMenu : public toolkit::menu_scene {
 public:
  // A reference held beside the world's own, so clearing the world's entities alone does not
  // destroy the entity; open() hands the menu its raw pointer.
  std::shared_ptr<entity> other;

  void SetUp() override {
    menu_scene::SetUp();
    other = world->add_entity(menu_other_usci, 190, "BERTHOLD1", 48, 32);
    // The trade screen's pictures, for the answers that open it.
    pixel_kit::write_image("dialog/legs_screen.bmp", 160, 136, std::vector<unsigned char>(160 * 136, 1));
    for (const char* mark : {"dialog/symbols/bowtie.bmp", "dialog/symbols/dot.bmp"})
      pixel_kit::write_image(mark, 8, 8, std::vector<unsigned char>(64, 1));
  }
  void TearDown() override {
    other.reset();
    menu_scene::TearDown();
  }
  // Null when the hub's slot holds no player menu, which the tests use to tell that nothing was
  // asked.
  static interaction_menu* menu() { return _gui_::d.as<interaction_menu>(); }

  // Needs other to be set. Opening sends a message of its own, which is checked and then cleared
  // so that a later sent() holds only what the test's keys caused. The closing frame draws the
  // list before a test reads it.
  void open() {
    gui->start_client_to_client_dialog(other.get(), true);
    EXPECT_EQ(sent(), hex("03 04 03 00"));
    outgoing_packet().clear();
    frame();
  }
  // What the frame printed.
  std::string printed(const std::vector<SDL_Scancode>& keys) {
    // Googletest allows one stdout capture at a time, so each capture has to be ended before the
    // next begins.
    testing::internal::CaptureStdout();
    frame(keys);
    return testing::internal::GetCapturedStdout();
  }
  static std::string not_built(const char* starter) {
    return std::string("ERROR\t(") + starter + ") nothing is registered to open.\n";
  }
  // Server bytes of an invitation naming this id.
  static std::string invitation(int sub, const std::string& id) { return keyword(14, 2, sub) + text(id); }
};

TEST_F(PlayerMenu, ListsTradeAndSparDarkThenTheNameCutAndBackWithTheCursorOnTheName) {
  open();
  ASSERT_TRUE(menu());
  EXPECT_EQ(_gui_::game_dialog::_id, 99);
  EXPECT_EQ(_gui_::game_dialog::_z, 0);
  EXPECT_EQ(menu()->_matrix.get_rect(), (__nvn_rect<int>{80, 0, 80, 80}));
  EXPECT_EQ(shown_rows(menu()->_matrix), (std::vector<std::string>{"", "", "BERTHOL", "BACK"}));
  // The two rows that read as empty are still drawn: the pixel at each title's corner must differ
  // from black.
  for (int row : {0, 1}) {
    const text_graphic& t = menu()->_matrix._rows[row]._title;
    EXPECT_FALSE(pixel_kit::picture_pixel(t._rect._x, t._rect._y) == pixel_kit::black) << "row " << row;
  }
  EXPECT_EQ(menu()->_matrix.get_cursor_pos(), 2);
}

TEST_F(PlayerMenu, UpAndDownReachOnlyTheNameAndBack) {
  open();
  struct nav_case {
    SDL_Scancode key;
    int cursor;
  };
  // One menu serves all four steps, each starting where the last left the cursor: from 2 down to
  // 3, down again past the dark rows 0 and 1 to 2, then up past them to 3, and up to 2.
  for (const nav_case& c : {nav_case{SDL_SCANCODE_DOWN, 3}, nav_case{SDL_SCANCODE_DOWN, 2},
                            nav_case{SDL_SCANCODE_UP, 3}, nav_case{SDL_SCANCODE_UP, 2}}) {
    frame({c.key});
    EXPECT_EQ(menu()->_matrix.get_cursor_pos(), c.cursor);
    EXPECT_EQ(_gui_::game_dialog::_id, 99);
  }
  EXPECT_EQ(sent(), "");
}

// The cursor starts on the name, so X alone picks it. The request carries the other player's id,
// and the list keeps running beneath the screen.
TEST_F(PlayerMenu, TheNameAsksForTheWalletAndStartsItsScreenWithTheMenuKept) {
  open();
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(_gui_::screen::_id, wallet_screen::id);
  EXPECT_EQ(sent(), hex("03 04 08 00 04 37 00 00 00"));
  EXPECT_EQ(_gui_::game_dialog::_id, 99);
  EXPECT_TRUE(menu()->_matrix.running());
}

TEST_F(PlayerMenu, BackAndZCloseTheMenu) {
  // BACK lies one row below the starting cursor, hence DOWN and then X; Z closes from wherever the
  // cursor is.
  for (const std::vector<std::vector<SDL_Scancode>>& keys :
       {std::vector<std::vector<SDL_Scancode>>{{SDL_SCANCODE_DOWN}, {SDL_SCANCODE_X}},
        std::vector<std::vector<SDL_Scancode>>{{SDL_SCANCODE_Z}}}) {
    // Rebuilding the scene gives each case a fresh menu. The pair stays balanced with googletest's
    // own SetUp before the body and TearDown after it.
    TearDown();
    SetUp();
    open();
    for (const auto& k : keys) frame(k);
    EXPECT_EQ(_gui_::game_dialog::_id, 0);
    EXPECT_FALSE(gui->running());
    EXPECT_EQ(sent(), "");
  }
}

TEST_F(PlayerMenu, TradeAndSparEnabledSendThePlayersOwnId) {
  struct entry_case {
    int row;
    std::string sent;
    int screen_after;
    bool asked = true;
  };
  // TRADE opens the trade screen, which asks for the inventory.
  const entry_case cases[] = {
      {0, hex("03 07 01 00 04 01 00 00 00 03 04 02 00"), 20},
      {1, hex("03 07 05 00 04 01 00 00 00"), 0},
  };
  for (const entry_case& c : cases) {
    TearDown();
    SetUp();
    open();
    // The keys skip disabled rows, so the test enables the entry and places the cursor on it
    // directly. Both messages then carry 01 00 00 00, the player's own id, and not the 55 of the
    // player the menu is on.
    menu()->_matrix._items[c.row]._disabled = false;
    menu()->_matrix.set_cursor_pos(c.row);
    EXPECT_EQ(printed({SDL_SCANCODE_X}), "");
    EXPECT_EQ(sent(), c.sent);
    EXPECT_EQ(_gui_::game_dialog::_id, 99);
    EXPECT_EQ(_gui_::screen::_id, c.screen_after);
  }
}

TEST_F(PlayerMenu, InvitationsAskAndYesAnswersAsTheEntryWould) {
  struct invitation_case {
    int sub;
    std::string id;
    std::string page;
    // Pressed together in one frame before the answering X; DOWN moves the box off YES, so X then
    // refuses and nothing is sent.
    std::vector<SDL_Scancode> before_x;
    std::string sent;
    int screen_after;
    // False where the id matches nobody: the slot must stay empty with nothing sent, and the rest
    // of the checks are skipped.
    bool asked = true;
  };
  // The question names the inviter as his entity does.
  const std::string trade = "BERTHOLD1 invited/you to trade!", spar = "BERTHOLD1 invited/you to spar!";
  const std::string trade_opened = hex("03 07 01 00 04 01 00 00 00 03 04 02 00");
  const invitation_case cases[] = {
      {10, "55", trade, {}, trade_opened, 20},
      {10, "55", trade, {SDL_SCANCODE_DOWN}, "", 0},
      {14, "55", spar, {}, hex("03 07 05 00 04 01 00 00 00"), 0},
      {14, "55", spar, {SDL_SCANCODE_DOWN}, "", 0},
      // Ids of nobody in the world: nothing is asked.
      {10, "9999", trade, {}, "", 0, false},
      {14, "-1", spar, {}, "", 0, false},
      {10, "", trade, {SDL_SCANCODE_DOWN}, "", 0, false},
  };
  for (const invitation_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "quick " << c.sub << " naming \"" << c.id << "\"");
    TearDown();
    SetUp();
    receive(invitation(c.sub, c.id));
    open_waiting_question();  // as the frame loop offers it to a free player
    if (!c.asked) {
      EXPECT_FALSE(menu());
      EXPECT_EQ(_gui_::game_dialog::_id, 0);
      EXPECT_EQ(sent(), "");
      continue;
    }
    ASSERT_TRUE(menu());
    EXPECT_EQ(_gui_::game_dialog::_id, 99);
    // An invitation takes the slot under the same id 99 as the list does, but the list stays off
    // and the question's confirm box takes the keys.
    EXPECT_FALSE(menu()->_matrix.running());
    EXPECT_EQ(sent(), "");
    // The question has to finish typing before its page can be read back and its box answered.
    settle();
    frame();
    EXPECT_EQ(shown_page(), c.page);
    ASSERT_TRUE(core->_cfm_dialog);
    if (!c.before_x.empty()) frame(c.before_x);
    EXPECT_EQ(printed({SDL_SCANCODE_X}), "");
    EXPECT_EQ(sent(), c.sent);
    EXPECT_EQ(_gui_::screen::_id, c.screen_after);
    // Either answer empties the slot, unlike TRADE and SPAR picked from the list, which leave the
    // menu open.
    EXPECT_EQ(_gui_::game_dialog::_id, 0);
    EXPECT_FALSE(gui->_speech_dialog.running());
    EXPECT_FALSE(core->_cfm_dialog);
    // No story answers for the invitation.
    EXPECT_TRUE(events.empty());
  }
}

TEST_F(PlayerMenu, AnInvitationAnswerReachesNoOtherMenu) {
  open();
  // A YES that arrives while the menu shows its list, with no invitation asked, must neither close
  // it nor send a trade or spar message; the second call checks the same with the slot empty.
  gui_hooks.invitation_answer(true);
  EXPECT_EQ(_gui_::game_dialog::_id, 99);
  EXPECT_EQ(sent(), "");
  _gui_::d.reset();
  gui_hooks.invitation_answer(true);
  EXPECT_EQ(sent(), "");
}

TEST_F(PlayerMenu, TheOtherPlayerGoneAsksForNoWallet) {
  open();
  // The world and the fixture both hold references, so both are dropped while the menu is still
  // open. X on the name must then send no request and leave the menu in place.
  world->_entities.clear();
  other.reset();
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(_gui_::game_dialog::_id, 99);
}

}  // namespace GLIMMERKIN_TEST_FILE
