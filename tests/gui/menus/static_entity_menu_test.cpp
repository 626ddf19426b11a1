// The object menu in the hub's slot: a bed, radios, an examined object, a trash can, a clock, an
// elevator and a message board one cell right of the player (and another player there, whose menu
// closes with the level as theirs do), keys one frame each through the input layer, and the bytes
// each choice appends to the outgoing packet.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/events/core_controller.h"
#include "game/world/level.h"
#include "gui/components/screen_fader.h"
#include "gui/player_free.h"
#include "gui/menus/static_entity_menu.h"
#include "gui/screens/mail_screen.h"
#include "tests/gui/menus/menu_scene.h"
#include "tests/gui/screens/mail_images.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

class ObjectMenu : public toolkit::menu_scene {
 public:
  std::shared_ptr<entity> object;

  void TearDown() override {
    object.reset();
    phaser = _phaser_();
    menu_scene::TearDown();
  }
  static static_entity_menu* menu() { return _gui_::d.as<static_entity_menu>(); }

  // Opens the menu of an object of this product one cell right of the player, as X facing it does.
  void open(int prod, int static_id = 0) {
    object = fixture->place(500, prod, 48, 32);
    object->_static_id = static_id;
    gui->start_static_entity_dialog(object.get());
    own->interact(object.get());
    settle();
    outgoing_packet().clear();
  }
  // The page the dialogue box shows once typed.
  std::string page() {
    settle();
    frame();
    return shown_page();
  }
};

TEST_F(ObjectMenu, BedAsksAndListsRestAndBackUnderItsQuestion) {
  open(15);
  ASSERT_TRUE(menu());
  EXPECT_EQ(_gui_::game_dialog::_id, 15);
  EXPECT_EQ(_gui_::game_dialog::_z, 0);
  EXPECT_EQ(menu()->_matrix.get_rect(), (__nvn_rect<int>{96, 64, 64, 32}));
  frame();
  EXPECT_EQ(shown_page(), "A cozy bed./");
  EXPECT_EQ(shown_rows(menu()->_matrix), (std::vector<std::string>{"REST", "BACK"}));
}

// The question shows as it types, its list once it has been typed; from then on the keys act
// whether or not the box still runs.
TEST_F(ObjectMenu, TheQuestionShowsAsItTypesAndTheKeysActOnceItIsTyped) {
  object = fixture->place(500, 15, 48, 32);
  gui->start_static_entity_dialog(object.get());
  own->interact(object.get());
  for (int i = 0; i < 30 && line_at(8, 112).empty(); ++i) frame({SDL_SCANCODE_Z});
  ASSERT_TRUE(gui->_speech_dialog.printing());
  EXPECT_NE(line_at(8, 112), "") << "the letters typed so far";
  EXPECT_EQ(shown_rows(menu()->_matrix), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(_gui_::game_dialog::_id, 15) << "Z while it types";
  settle();
  gui->_speech_dialog.clear();
  frame({SDL_SCANCODE_Z});
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
}

TEST_F(ObjectMenu, RestPutsThePlayerToSleepInTheBedAndZOrBackLeavesHimUp) {
  struct bed_case {
    std::vector<std::vector<SDL_Scancode>> keys;
    bool asleep;
  };
  const bed_case cases[] = {
      {{{SDL_SCANCODE_X}}, true},
      {{{SDL_SCANCODE_Z}}, false},
      {{{SDL_SCANCODE_DOWN}, {SDL_SCANCODE_X}}, false},
  };
  for (const bed_case& c : cases) {
    TearDown();
    SetUp();
    open(15);
    for (const auto& keys : c.keys) frame(keys);
    EXPECT_EQ(_gui_::game_dialog::_id, 0);
    EXPECT_FALSE(gui->_speech_dialog.running());
    EXPECT_FALSE(menu()->_matrix.running());
    EXPECT_EQ(own->_opr == entity::OPR_ASLEEP, c.asleep);
    EXPECT_EQ(own->_bed_sheet != nullptr, c.asleep);
    EXPECT_EQ(sent(), "");
  }
}

TEST_F(ObjectMenu, ABedGoneFromTheWorldTakesNobody) {
  open(15);
  world->_entities.clear();
  object.reset();
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
  EXPECT_NE(own->_opr, entity::OPR_ASLEEP);
  EXPECT_FALSE(own->_bed_sheet);
}

TEST_F(ObjectMenu, RadioAsksForChannelsFadesAndStartsTheRadioScreenWithTheMenuKept) {
  for (int prod : {16, 19, 22, 25}) {
    SCOPED_TRACE(prod);
    TearDown();
    SetUp();
    open(prod);
    EXPECT_EQ(menu()->_matrix.get_rect(), (__nvn_rect<int>{96, 56, 64, 40}));
    frame();
    EXPECT_EQ(shown_page(), "A high tech radio./");
    EXPECT_EQ(shown_rows(menu()->_matrix), (std::vector<std::string>{"RADIO", "MAIL", "BACK"}));
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(sent(), hex("03 04 11 00"));
    EXPECT_TRUE(screen_fader->_running);
    EXPECT_EQ(_gui_::pending_screen, &_gui_::start_radio_screen);
    EXPECT_EQ(_gui_::game_dialog::_id, 15);
    EXPECT_TRUE(menu());
  }
}

// Without a fade-out the deferred start runs in the same frame's update; the menu stays under the page.
TEST_F(ObjectMenu, MailStartsTheMailScreenDeferredAndSendsNothing) {
  pixel_kit::write_mail_images();
  open(19);
  frame({SDL_SCANCODE_DOWN});
  testing::internal::CaptureStdout();
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(_gui_::screen::_id, mail_screen::id);
  EXPECT_EQ(_gui_::game_dialog::_id, 15);
  EXPECT_TRUE(menu());
  EXPECT_EQ(sent(), "");
}

TEST_F(ObjectMenu, ExamineShowsTheElementTextWithItsBreaksOrNull) {
  struct examine_case {
    const char* element_text;  // null: no element with the object's id
    std::string first, second;
  };
  const examine_case cases[] = {
      {"AB\\nC\\003D", "AB/C", "D/"},
      {nullptr, "null/", ""},
      {"A\\N\\03B\\", "A\\N\\03B\\/", ""},  // only whole escapes count; a lone backslash stays
  };
  for (const examine_case& c : cases) {
    SCOPED_TRACE(c.first);
    TearDown();
    SetUp();
    if (c.element_text) nvl::nvq::add_element(fixture->m(), 77, 20, c.element_text, {0, 0, 16, 16});
    open(20, 77);
    EXPECT_EQ(_gui_::game_dialog::_id, 0);  // a plain line: no id
    EXPECT_EQ(page(), c.first);
    if (c.second.empty()) continue;
    frame({SDL_SCANCODE_X});
    EXPECT_EQ(page(), c.second);
  }
}

TEST_F(ObjectMenu, ExamineTextsAreCutAt511Bytes) {
  char out[512];
  for (const std::string& written : {std::string(600, 'A'), std::string(509, 'A') + "\\n", std::string(510, 'A') + "\\"}) {
    TearDown();
    SetUp();
    nvl::nvq::add_element(fixture->m(), 77, 20, written.c_str(), {0, 0, 16, 16});
    get_exam_str(77, out);
    EXPECT_LE(std::string(out).size(), 511u);
    EXPECT_EQ(std::string(out, 509), std::string(509, 'A'));
  }
  get_exam_str(78, out);
  EXPECT_STREQ(out, "null");
  world->_map.reset();
  get_exam_str(77, out);
  EXPECT_STREQ(out, "null");
}

TEST_F(ObjectMenu, ClockTellsTheGameTime) {
  world->_clock._ymdhm[ymdhm::HOUR] = 14;
  world->_clock._ymdhm[ymdhm::MINUTE] = 5;
  open(26);
  EXPECT_STREQ(gui->_speech_dialog._str, "The time is\n14 hr, 5 min.");
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
}

TEST_F(ObjectMenu, TrashCanSaysItIsEmptyToThePlayer) {
  open(23);
  EXPECT_EQ(std::string(gui->_speech_dialog._str).rfind("check_empty.", 0), 0u);
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
}

TEST_F(ObjectMenu, ElevatorGoesUpWithTheTwoHousingRequestsOrBack) {
  struct elevator_case {
    std::vector<std::vector<SDL_Scancode>> keys;
    std::string sent;
    bool passage;
  };
  const elevator_case cases[] = {
      {{{SDL_SCANCODE_X}}, hex("03 0D 01 00 03 0D 02 00"), true},
      {{{SDL_SCANCODE_DOWN}, {SDL_SCANCODE_X}}, "", false},
      {{{SDL_SCANCODE_Z}}, "", false},
  };
  for (const elevator_case& c : cases) {
    TearDown();
    SetUp();
    open(28);
    ASSERT_TRUE(menu()->_cfm_box);
    EXPECT_EQ(menu()->_cfm_box->_rect._rect, (__nvn_rect<int>{96, 64, 64, 32}));
    frame();
    EXPECT_EQ(shown_page(), "Use elevator?/");
    for (const auto& keys : c.keys) frame(keys);
    EXPECT_EQ(sent(), c.sent);
    EXPECT_EQ(phaser._map != nullptr, c.passage);
    EXPECT_EQ(_gui_::game_dialog::_id, 0);
    EXPECT_FALSE(menu()->_cfm_box);
  }
}

TEST_F(ObjectMenu, MessageBoardNoClosesEverythingAndYesStartsTheNoteScreenUnderTheMenu) {
  open(29);
  ASSERT_TRUE(menu()->_cfm_box);
  EXPECT_EQ(menu()->_cfm_box->_rect._rect, (__nvn_rect<int>{112, 64, 48, 32}));
  frame();
  EXPECT_EQ(shown_page(), "Leave a message?/");
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(_gui_::pending_screen, &_gui_::start_note_screen);
  EXPECT_TRUE(screen_fader->_running);
  EXPECT_EQ(_gui_::game_dialog::_id, 15);
  EXPECT_TRUE(menu()->_cfm_box);

  TearDown();
  SetUp();
  open(29);
  frame({SDL_SCANCODE_DOWN});
  frame({SDL_SCANCODE_X});
  EXPECT_EQ(_gui_::game_dialog::_id, 0);
  EXPECT_FALSE(menu()->_cfm_box);
  EXPECT_FALSE(gui->_speech_dialog.running());
  EXPECT_FALSE(_gui_::pending_screen);
}

// What belongs to the level closes unanswered with it when the room or another level replaces it:
// an object's question (the elevator's, the board's) and another player's menu on him, with the
// question of his invitation, so X on GO UP, YES or the player's name never answers from the new
// level.
TEST_F(ObjectMenu, WhatBelongsToTheLevelClosesUnansweredWithIt) {
  const std::pair<const char*, std::string> replacing[] = {
      {"the room", keyword(13, 7) + field(std::string{4, 3, 1, 0} + std::string(12, 1))},
      {"a level order", keyword(11, 1) + byte(0) + i32(1)},
  };
  // Another player one cell right of him, as the object stands.
  const auto other_player = [this] {
    object = fixture->place(55, 190, 48, 32);
    return object.get();
  };
  // Another player's invitation, asked once he is free: its text and its YES/NO.
  const auto invitation = [this, other_player](int sub) {
    other_player();
    receive(keyword(14, 2, sub) + text("55"));
    open_waiting_question();
    settle();
  };
  struct of_the_level {
    const char* name;
    std::function<void()> open;
    std::string answer;  // what X on its first choice sends (empty: it opens a screen)
  };
  const of_the_level opened[] = {
      {"the elevator's question", [this] { open(28); }, hex("03 0D 01 00")},
      {"the board's question", [this] { open(29); }, ""},
      {"a trade invitation", [&] { invitation(10); }, hex("03 07 01 00")},
      {"a spar invitation", [&] { invitation(14); }, hex("03 07 05 00")},
      {"the player menu", [&] { gui->start_client_to_client_dialog(other_player(), false); }, hex("03 04 08 00")},
  };
  for (const of_the_level& what : opened)
    for (const auto& [name, bytes] : replacing) {
      SCOPED_TRACE(std::string(name) + " over " + what.name);
      TearDown();
      SetUp();
      what.open();
      frame();
      ASSERT_NE(_gui_::game_dialog::_id, 0);
      receive(bytes);
      for (int i = 0; i < 10; ++i) {
        frame();
        if (core->_queue_world) core->queue_world();
      }
      EXPECT_FALSE(level_order_waiting()) << "the change was carried out";
      EXPECT_EQ(_gui_::game_dialog::_id, 0) << "it stayed open over what replaced its level";
      EXPECT_FALSE(gui->_speech_dialog.running());
      EXPECT_FALSE(core->_cfm_dialog) << "its YES/NO stayed open over what replaced its level";
      outgoing_packet().clear();
      frame({SDL_SCANCODE_X});
      frame();
      if (!what.answer.empty()) {
        EXPECT_EQ(sent().find(what.answer), std::string::npos) << "answered from the new level";
      }
      EXPECT_FALSE(_gui_::pending_screen) << "a screen opened from the new level";
    }
}

TEST_F(ObjectMenu, ProductsWithoutAnObjectMenuOpenNothing) {
  for (int prod : {18, 21, 24, 27}) {
    TearDown();
    SetUp();
    open(prod);
    EXPECT_EQ(_gui_::game_dialog::_id, 0) << prod;
    EXPECT_FALSE(gui->running()) << prod;
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
