// The learn-move menu: quick 18 through the real dispatcher, once the player is free (the frame loop
// offers the waiting offer every frame), opens it in the hub's slot under id 71;
// its three pages, the yes/no boxes, the list of known moves from (4,3), the bytes each decision
// sends, and the same menu held on the heap by a stand-in match owner.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/gui_hooks.h"
#include "game/events/event_packer.h"
#include "gui/menus/menu_reward.h"
#include "gui/player_free.h"
#include "tests/gui/menus/game_menu_scene.h"
#include "tests/gui/menus/move_bytes.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

using namespace move_bytes;

const std::vector<std::string> six = {"tackle", "growl", "ember", "spark", "slam", "bite"};

class LearnMove : public toolkit::game_menu_scene {
 protected:
  void SetUp() override {
    game_menu_scene::SetUp();
    cache._text_speed = 2;
    open_hub();
  }
  static menu_reward* menu() { return _gui_::d.as<menu_reward>(); }
  // The server's bytes, and the waiting offer opened as the frame loop opens it for a free player.
  static void offered_by(const std::string& bytes) {
    receive(bytes);
    open_waiting_question();
  }
  static std::string line(const menu_reward& m, int i) {
    const text_graphic& t = m._speech->_chrsq[i];
    return std::string(t._symbols, t._len);
  }
  // Frames until the menu's box has typed up to a page's end or the text's end.
  void type_page() {
    for (int i = 0; i < 2000 && menu() && menu()->_speech->printing(); ++i) frame();
  }
  // The offer typed through its three pages, the yes/no box waiting.
  void offered(const std::string& name = "tackle", const std::vector<std::string>& known = six) {
    offered_by(moves(known) + offer(name));
    // X at each page's end; a long name runs on over more lines.
    for (int page = 0; page < 8 && menu()->_speech->busy(); ++page) {
      frame();
      type_page();
      if (menu()->_speech->busy()) frame({SDL_SCANCODE_X});
    }
    outgoing_packet().clear();
  }
  void keys(const std::vector<SDL_Scancode>& presses) {
    for (SDL_Scancode k : presses) {
      frame({k});
      type_page();
    }
  }
};

TEST_F(LearnMove, QuickEighteenTypesThreePagesWithTheListAndBoxHidden) {
  offered_by(offer("tackle"));
  ASSERT_TRUE(menu());
  EXPECT_EQ(_gui_::game_dialog::_id, 71);
  EXPECT_EQ(_gui_::game_dialog::_z, 0);
  EXPECT_EQ(sent(), hex("03 04 04 00"));
  EXPECT_STREQ(menu()->_reward_title, "TACKLE");
  const char* pages[][2] = {{"You are trying to", "learn TACKLE!"},
                            {"But you can only", "know four moves!"},
                            {"Do you want to", "delete a move?"}};
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    frame();
    EXPECT_TRUE(menu()->_speech->printing());
    EXPECT_EQ(at(112, 64), drawing::rgb({0, 0, 0}));  // the yes/no box waits for the last page
    type_page();
    EXPECT_EQ(line(*menu(), 0), pages[page][0]);
    EXPECT_EQ(line(*menu(), 1), pages[page][1]);
    if (page < 2) {
      EXPECT_EQ(menu()->_speech->_state, speech_dialog::PAGE_WAIT);
      frame({SDL_SCANCODE_X});
    }
  }
  frame();
  EXPECT_NE(at(112, 64), drawing::rgb({0, 0, 0}));
  ASSERT_TRUE(menu()->_cfm_box);
  EXPECT_EQ(menu()->_cfm_box->get_func(), menu_reward::LEARN_YES);
}

TEST_F(LearnMove, YesListsTheMovesRightAlignedAsWideAsTheLongestName) {
  struct width_case {
    std::vector<std::string> names;
    int width;
  };
  const width_case cases[] = {
      {six, 72},
      {{"tackle", "ab", "fireballs", "", "x", "y"}, 96},
      {{"abcdefghijklmnopqrs", "ab", "", "", "", ""}, 160},
  };
  for (const width_case& c : cases) {
    SCOPED_TRACE(c.width);
    TearDown();
    SetUp();
    offered();
    receive(moves(c.names));
    keys({SDL_SCANCODE_X});
    EXPECT_STREQ(menu()->_speech->_str, "Choose move.");
    EXPECT_FALSE(menu()->_cfm_box);
    ASSERT_TRUE(menu()->_matrix.running());
    EXPECT_EQ(menu()->_matrix.item_count(), 7);  // six moves and BACK
    EXPECT_EQ(menu()->_matrix.get_rect(), (__nvn_rect<int>{160 - c.width, 24, c.width, 72}));
    frame();
    EXPECT_NE(at(160 - c.width, 24), drawing::rgb({0, 0, 0}));
    if (c.width < 160) {
      EXPECT_EQ(at(160 - c.width - 1, 40), drawing::rgb({0, 0, 0}));
    }
  }
}

TEST_F(LearnMove, DecisionsSendTheirAnswerAndSlot) {
  struct decision_case {
    const char* name;
    std::vector<SDL_Scancode> keys;
    std::string sent;
    std::string asked;  // the last question
  };
  const SDL_Scancode X = SDL_SCANCODE_X, Z = SDL_SCANCODE_Z, DOWN = SDL_SCANCODE_DOWN;
  const decision_case cases[] = {
      {"delete the second", {X, DOWN, X, X}, hex("03 03 04 00 03 02 02 00 04 00 00 00 00"), "Delete GROWL?"},
      {"delete the third", {X, DOWN, DOWN, X, X}, hex("03 03 04 00 03 02 03 00 04 00 00 00 00"), "Delete EMBER?"},
      {"no, then stop", {DOWN, X, X}, hex("03 03 04 00 03 01 01 00 04 00 00 00 00"), "Stop learning\nTACKLE?"},
      {"back on the list, then stop", {X, Z, X}, hex("03 03 04 00 03 01 01 00 04 00 00 00 00"),
       "Stop learning\nTACKLE?"},
  };
  for (const decision_case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    offered();
    for (size_t i = 0; i + 1 < c.keys.size(); ++i) keys({c.keys[i]});
    EXPECT_STREQ(menu()->_speech->_str, c.asked.c_str());
    EXPECT_EQ(_gui_::game_dialog::_id, 71);
    keys({c.keys.back()});
    EXPECT_EQ(sent(), c.sent);
    EXPECT_FALSE(menu()->_running);
    EXPECT_EQ(_gui_::game_dialog::_id, 0);
  }
}

// The moves sent again under the list or its "Delete" box: the cursor and the box stay on their move
// wherever it now stands, and YES sends its new place; once the move has gone the box closes and the
// list asks again.
TEST_F(LearnMove, MovesSentAgainKeepTheListAndItsBoxOnTheirMoveOrCloseTheBox) {
  const SDL_Scancode X = SDL_SCANCODE_X, DOWN = SDL_SCANCODE_DOWN;
  offered();
  keys({X, DOWN});  // the list, GROWL under the cursor
  receive(moves({"growl", "tackle", "ember", "spark", "slam", "bite"}));
  frame();
  EXPECT_EQ(menu()->_matrix.get_cursor_pos(), 0);
  keys({X});
  EXPECT_STREQ(menu()->_speech->_str, "Delete GROWL?");
  receive(moves({"tackle", "ember", "growl", "spark", "slam", "bite"}));
  frame();
  EXPECT_STREQ(menu()->_speech->_str, "Delete GROWL?");
  keys({X});
  EXPECT_EQ(sent(), hex("03 03 04 00 03 02 03 00 04 00 00 00 00"));

  TearDown();
  SetUp();
  offered();
  keys({X, DOWN, X});  // "Delete GROWL?"
  receive(moves({"tackle", "ember", "spark", "slam", "bite", "kick"}));
  frame();
  EXPECT_FALSE(menu()->_cfm_box);
  EXPECT_STREQ(menu()->_speech->_str, "Choose move.");
  ASSERT_TRUE(menu()->_matrix.running());
  EXPECT_EQ(sent(), "");
}

// Two moves of one name, each its own id: the list followed its entry by its name, so the box on the
// second SLAM stood on the first once the moves came again, and YES sent the first's place. The two
// come again in their order and in the other.
TEST_F(LearnMove, TwoMovesOfOneNameAreKnownByTheirIdsWhenTheMovesComeAgain) {
  const SDL_Scancode X = SDL_SCANCODE_X, DOWN = SDL_SCANCODE_DOWN;
  struct again_case {
    const char* name;
    std::vector<std::pair<int, std::string>> again;
    int place;  // the second SLAM's
  };
  const again_case cases[] = {
      {"in their order", {{5, "slam"}, {1, "tackle"}, {9, "slam"}, {3, "ember"}, {6, "bite"}, {7, "kick"}}, 2},
      {"the second first", {{9, "slam"}, {1, "tackle"}, {5, "slam"}, {3, "ember"}, {6, "bite"}, {7, "kick"}}, 0},
  };
  for (const again_case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    offered("tackle", {});
    receive(moves({{1, "tackle"}, {5, "slam"}, {3, "ember"}, {9, "slam"}, {6, "bite"}, {7, "kick"}}));
    frame();
    keys({X, DOWN, DOWN, DOWN, X});  // the list, the second SLAM, "Delete SLAM?"
    EXPECT_STREQ(menu()->_speech->_str, "Delete SLAM?");
    receive(moves(c.again));
    frame();
    EXPECT_EQ(menu()->_matrix.get_cursor_pos(), c.place);
    keys({X});
    EXPECT_EQ(sent(), hex("03 03 04 00 03 02 0" + std::to_string(c.place + 1) + " 00 04 00 00 00 00"));
  }
}

TEST_F(LearnMove, ZOnAnyBoxReturnsToTheList) {
  const SDL_Scancode X = SDL_SCANCODE_X, Z = SDL_SCANCODE_Z, DOWN = SDL_SCANCODE_DOWN;
  for (const std::vector<SDL_Scancode>& to_box :
       {std::vector<SDL_Scancode>{}, {X, X}, {X, Z}, {DOWN, X}, {X, DOWN, X, DOWN}}) {
    SCOPED_TRACE(to_box.size());
    TearDown();
    SetUp();
    offered();
    keys(to_box);
    ASSERT_TRUE(menu()->_cfm_box);
    keys({Z});
    EXPECT_FALSE(menu()->_cfm_box);
    EXPECT_TRUE(menu()->_matrix.running());
    EXPECT_STREQ(menu()->_speech->_str, "Choose move.");
    EXPECT_EQ(sent(), "");
  }
}

TEST_F(LearnMove, OfferedNamesAreBoundedAndMoveNamesMayBeEmptyOrLong) {
  struct name_case {
    std::string name, title;
  };
  const name_case cases[] = {
      {"", ""},
      {std::string(100, 'a'), std::string(31, 'A')},
      {std::string(300, 'b'), std::string(31, 'B')},
      {std::string(30, 'c') + "\xC3\xA5", std::string(30, 'C')},  // a letter cut in two is left out
      {"\xFF\xFE\x80tackle", "\xFF\xFE\x80TACKLE"},
  };
  for (const name_case& c : cases) {
    TearDown();
    SetUp();
    offered(c.name, {"", std::string(19, 'z'), "", "", "", ""});
    ASSERT_TRUE(menu());
    EXPECT_EQ(std::string(menu()->_reward_title), c.title);
    keys({SDL_SCANCODE_X, SDL_SCANCODE_DOWN, SDL_SCANCODE_X});
    EXPECT_EQ(std::string(menu()->_speech->_str), "Delete " + std::string(19, 'Z') + "?");
  }
}

// Of the offers that arrive while one waits, the last is asked; one that arrives while the menu is
// open waits for it to end.
TEST_F(LearnMove, TheLastOfferWaitingIsAskedAndEventTenWithSixtySixKeepsSeventyOne) {
  receive(offer("tackle"));
  offered_by(offer("ember"));
  ASSERT_TRUE(menu());
  EXPECT_STREQ(menu()->_reward_title, "EMBER");
  EXPECT_EQ(sent(), hex("03 04 04 00"));
  const menu_reward* first = menu();
  offered_by(offer("spark"));
  EXPECT_EQ(menu(), first);
  EXPECT_STREQ(menu()->_reward_title, "EMBER");
  EXPECT_EQ(sent(), hex("03 04 04 00"));
  gui_hooks.game_dialog(66);
  EXPECT_EQ(_gui_::game_dialog::_id, 71);
}

TEST_F(LearnMove, DialogueEventsSeventeenAndNineteenOfferTheirMoves) {
  struct event_case {
    int id;
    const char* title;
  };
  for (const event_case c : {event_case{17, "UNTITLED"}, event_case{19, "FIREBALL"}}) {
    events.clear();
    events.dialog(c.id);
    frame();
    ASSERT_TRUE(menu()) << c.id;
    EXPECT_STREQ(menu()->_reward_title, c.title);
  }
}

TEST_F(LearnMove, YouLearnedMoveNamesTheMoveAndClearsTheOffer) {
  offered_by(offer("tackle"));
  menu()->you_learned_move("ember");
  EXPECT_STREQ(menu()->_reward_title, "");
  frame();
  type_page();
  EXPECT_EQ(line(*menu(), 0), "You learned");
  EXPECT_EQ(line(*menu(), 1), "EMBER!");
}

TEST_F(LearnMove, AMatchOwnerOnTheHeapSendsTheSameBytesAndDeletesItOnce) {
  receive(moves(six));
  auto owned = std::make_unique<menu_reward>(player);
  owned->start_learn_move("tackle");
  outgoing_packet().clear();
  // The match passes its frames to the menu alone.
  auto step = [&](std::vector<SDL_Scancode> presses) {
    tick();
    for (SDL_Scancode k : presses) press(k);
    owned->input();
    for (SDL_Scancode k : presses) release(k);
    if (!owned->_running) return owned.reset();
    owned->update(1);
    fill_picture({0, 0, 0});
    owned->draw();
  };
  auto typed = [&] {
    for (int i = 0; i < 2000 && owned && owned->_speech->printing(); ++i) step({});
  };
  for (int page = 0; page < 3; ++page) {
    step({});
    typed();
    if (page < 2) step({SDL_SCANCODE_X});
  }
  for (SDL_Scancode k : {SDL_SCANCODE_X, SDL_SCANCODE_DOWN, SDL_SCANCODE_X, SDL_SCANCODE_X}) {
    ASSERT_TRUE(owned);
    step({k});
    typed();
  }
  EXPECT_FALSE(owned);
  EXPECT_EQ(sent(), hex("03 03 04 00 03 02 02 00 04 00 00 00 00"));
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
}

TEST_F(LearnMove, WithoutAPlayerTheMenuHasNoDialogueBoxYetTakesItsKeys) {
  menu_reward bare;
  bare.start_learn_move("tackle");
  EXPECT_FALSE(bare._speech);
  tick();
  bare.update(1);
  fill_picture({0, 0, 0});
  bare.draw();
  EXPECT_NE(at(0, 96), drawing::rgb({0, 0, 0}));
  press(SDL_SCANCODE_X);
  bare.input();
  release(SDL_SCANCODE_X);
  EXPECT_TRUE(bare._matrix.running());
  EXPECT_FALSE(bare._cfm_box);
}

// The replace-move prompt ends in dialog 10 with 66, which no menu takes: the game-dialogue id stays
// as it was, with the slot empty or holding the learn-move menu.
TEST_F(LearnMove, DialogTenWithSixtySixFromTheQueueChangesNoGameDialogueId) {
  const float replace_move = 66;
  for (int held : {0, 71}) {
    if (held) offered_by(offer("tackle"));
    ASSERT_EQ(_gui_::game_dialog::_id, held);
    events.clear();
    events.dialog(10, &replace_move, 1);
    frame();
    EXPECT_TRUE(events.empty()) << held;
    EXPECT_EQ(_gui_::game_dialog::_id, held);
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
