// The player is free when his arrow keys reach the world, and what the server opens on its own waits
// for that: through the frame loop as it runs, the server's quick messages through the real receive
// table, keys through the loop's own input owners, the picture read back and the bytes queued for the
// server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/entities/entity_lookup.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/world/story_table.h"
#include "game/world/world.h"
#include "gui/components/prompt_dialog.h"
#include "gui/match_start.h"
#include "gui/menus/cpu_entity_menu.h"
#include "gui/menus/interaction_menu.h"
#include "gui/menus/menu_reward.h"
#include "gui/player_free.h"
#include "gui/screens/item_screen.h"
#include "gui/screens/mail_screen.h"
#include "gui/screens/options_screen.h"
#include "gui/questions.h"
#include "sequences/gramps.h"
#include "tests/gui/menus/menu_scene.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/item_screen_images.h"
#include "tests/kit/pixel_kit.h"
#include "tests/kit/world_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

constexpr int other_usci = 55, hero = 190, shopkeeper = 222, keeper_usci = 1001, cat_usci = 500, cat = 196,
              grandfather = 213, gramps_usci = 1002;
constexpr SDL_Scancode X = SDL_SCANCODE_X, Z = SDL_SCANCODE_Z, LEFT = SDL_SCANCODE_LEFT;

const std::string trade_question = "BERTHOLD1 invited/you to trade!";
const std::string offer_page = "You are trying to/learn TACKLE!";
// YES to a trade: the invitation with the player's own id, then the trade screen asks for the items.
const std::string trade_accepted = hex("03 07 01 00 04 01 00 00 00 03 04 02 00");
const std::string moves_asked = hex("03 04 04 00");     // (4,4), as the learn-move menu opens
const std::string move_answered = hex("03 03 04 00");   // (3,4), the player's decision

std::string invitation_message() { return keyword(14, 2, 10) + text(std::to_string(other_usci)); }
std::string move_offer() { return keyword(14, 2, 18) + text("tackle"); }
std::string banner_message() { return keyword(14, 2, 4) + text("NOTICE\nFROM THE SERVER"); }
std::string item_notice() { return keyword(12, 1) + text("item0") + field(std::string("\x01\x00", 2)); }
std::string level_up() { return keyword(14, 2, 17) + text(""); }
std::string reward_message() { return keyword(14, 2, 19) + text(""); }

bool has(const std::string& bytes, const std::string& part) { return bytes.find(part) != std::string::npos; }

int story_answers = 0;

class PlayerFree : public toolkit::menu_scene {
 public:
  using menu_scene::line_at;  // the roads' first pages read it
  std::shared_ptr<entity> other;

  void SetUp() override {
    menu_scene::SetUp();
    pixel_kit::write_item_screen_images();
    for (const char* path : {"dialog/arrow_right_i.bmp", "dialog/arrow_right_o.bmp"})
      pixel_kit::write_image(path, 8, 8, std::vector<unsigned char>(64, 1));
    other = world->add_entity(other_usci, hero, "BERTHOLD1", 48, 32);
    _gui_::screen::_z = 2;  // as the log-in screen leaves it
    story_answers = 0;
    // The story goes on as hers does: its next step clears the box.
    story_sequences.introduction_granny_part3_ending = [] {
      ++story_answers;
      epq::clear_dialog();
    };
    settle_loop();
    outgoing_packet().clear();
  }
  void TearDown() override {
    item_screen::close_cfm_dialog();
    item_screen::close_menu_dialog();
    story_sequences = story_table();
    prompt_dialog.exit();
    for (auto& line : prompt_dialog._line) line.reset();  // they draw with this test's font
    events.clear();
    other.reset();
    menu_scene::TearDown();
  }

  // Frames until the learn-move menu's own box has typed its page.
  void settle_offer() {
    settle_loop();
    for (int f = 0; f < 900; ++f) {
      const menu_reward* offer = _gui_::d.as<menu_reward>();
      if (!offer || !offer->_speech || !offer->_speech->printing()) break;
      loop_frame();
    }
  }
  // X a frame, the boxes typing out between, until the learn-move menu has sent its decision.
  void answer_the_offer() {
    for (int i = 0; i < 40 && !has(sent(), move_answered); ++i) {
      settle_offer();
      for (int f = 0; f < 30; ++f) loop_frame();
      loop_frame({X});
    }
  }
  // The question's confirm box shows its YES line.
  static bool box_shown() { return line_at(128, 72) == "YES"; }
  // An arrow reaches the world: the player turns to it.
  bool arrow_reaches_the_world() {
    own->update_dir(nvn_dir::RIGHT);
    loop_frame({LEFT});
    for (int f = 0; f < 20; ++f) loop_frame();
    return own->_dir == nvn_dir::LEFT;
  }

  // What holds the keys, and the way out of it.
  void no_entity_yet() { fixture->own._entity = nullptr; }
  void entity_given() { fixture->own._entity = own; }
  void story_question() {
    epq::dialog_speech("Are you familiar\nwith SP?\x03", 0x3A);
    epq::wait_for_final_speech_letter();
    queue_question_box(question::have_fruit, 7, 6);
    settle_loop();
    ASSERT_TRUE(core->_cfm_dialog);
  }
  void story_answered() {
    loop_frame({X});
    EXPECT_EQ(story_answers, 1) << "the X was the story's";
  }
  void pet_portrait() {
    world->add_entity(cat_usci, cat, "CAT", 32, 16);
    gui->start_pet_dialog(get_entity(cat_usci), 0);
    loop_frame();
    ASSERT_TRUE(gui->_pet_dialog.get());
  }
  void portrait_closed() {
    loop_frame({X});
    EXPECT_FALSE(gui->_pet_dialog.get());
  }
  void item_screen_open() {
    _gui_::start_item_screen(false, cache._scratch_pad);
    settle_loop();
    for (int i = 0; i < item_screen::opening_updates; ++i) loop_frame();
  }
  void z_once() { loop_frame({Z}); }
  void mail_screen_open() {
    _gui_::start_mail_screen(false, nullptr);
    settle_loop();
  }

  // The roads to the waiting place.
  template <std::string (*message)()>
  void sent_alone() {
    receive(message());
  }
  // The shopkeeper's text with an item passage (8,1): his words, then the notice in their place.
  void talk_with_an_item_passage() {
    const std::shared_ptr<entity> keeper = world->add_entity(keeper_usci, shopkeeper, "SHOP", 48, 48);
    gui->start_cpu_entity_dialog(keeper.get());
    settle_loop();
    receive(keyword(8, 1) + byte(0) + text("Here!\x07\x01POTION\x03" "Enjoy!"));
    read_up_to_the_item_page();
  }
  // The grandfather beside him hands him the trivia log in his story.
  void story_with_a_gift() {
    world->add_entity(gramps_usci, grandfather, "GRAMPS", 32, 48);
    gramps_switch();
    read_up_to_the_item_page();
  }
  // X every few frames until the received-item page shows.
  void read_up_to_the_item_page() {
    for (int f = 0; f < 1200 && !std::strstr(gui->_speech_dialog._str, " received\n"); ++f)
      loop_frame(f % 8 == 0 ? std::vector<SDL_Scancode>{X} : std::vector<SDL_Scancode>{});
  }
  // Frames, one at least, until the page shows, the prompts' blinking included.
  bool shows_within(bool (*page)(), int frames) {
    for (int f = 0; f < frames; ++f) {
      loop_frame();
      if (page()) return true;
    }
    return false;
  }
};

using fixture = PlayerFree;

// Each question waits through what holds the keys, and opens whole once that has ended by its own
// way out: nothing of it shows or is sent before, and the key that ends the busy state is not its.
TEST_F(PlayerFree, ServerQuestionsWaitForWhatHoldsTheKeysAndOpenWholeAfter) {
  struct busy_case {
    const char* state;
    void (fixture::*enter)();
    void (fixture::*leave)();
  };
  const busy_case states[] = {
      {"no entity yet (the start-up show, the title)", &fixture::no_entity_yet, &fixture::entity_given},
      {"a story's question", &fixture::story_question, &fixture::story_answered},
      {"the pet's portrait", &fixture::pet_portrait, &fixture::portrait_closed},
      {"a screen", &fixture::item_screen_open, &fixture::z_once},
  };
  struct question_case {
    const char* kind;
    std::string (*message)();
    std::string page;  // its text once it opens
    std::string sent;  // what its opening sends
  };
  const question_case questions[] = {
      {"a trade invitation", invitation_message, trade_question, ""},
      {"a move offer", move_offer, offer_page, moves_asked},
  };
  for (const busy_case& s : states) {
    for (const question_case& q : questions) {
      SCOPED_TRACE(std::string(s.state) + ", " + q.kind);
      TearDown();
      SetUp();
      (this->*s.enter)();
      const std::string page_before = shown_page();
      outgoing_packet().clear();
      receive(q.message());
      for (int f = 0; f < 30; ++f) loop_frame();
      EXPECT_EQ(sent(), "") << "nothing of the question went out";
      EXPECT_NE(shown_page(), q.page);
      EXPECT_NE(_gui_::game_dialog::_id, interaction_menu::menu_id);
      EXPECT_NE(_gui_::game_dialog::_id, menu_reward::id);
      (this->*s.leave)();
      settle_loop();
      for (int f = 0; f < 30; ++f) loop_frame();
      settle_offer();
      EXPECT_EQ(sent(), q.sent);
      EXPECT_EQ(shown_page(), q.page);
    }
  }
}

// A move offer over the shop's first list waited for nothing: it took the menu's place, the shop's
// balloon stayed, and once the offer was answered no arrow reached the world again.
TEST_F(PlayerFree, AMoveOfferOverTheShopWaitsAndLeavesThePlayerFreeOnceAnswered) {
  const std::shared_ptr<entity> keeper = world->add_entity(keeper_usci, shopkeeper, "SHOP", 48, 48);
  gui->start_cpu_entity_dialog(keeper.get());
  settle_loop();
  receive(keyword(8, 3));
  settle_loop();
  ASSERT_TRUE(_gui_::d.as<cpu_entity_menu>());
  outgoing_packet().clear();
  receive(move_offer());
  for (int f = 0; f < 30; ++f) loop_frame();
  EXPECT_FALSE(has(sent(), moves_asked));
  EXPECT_TRUE(_gui_::d.as<cpu_entity_menu>()) << "the shop's menu is still the player's";
  // Z through the shop's own ways out until the talk has ended.
  for (int i = 0; i < 6 && _gui_::d.as<cpu_entity_menu>() && _gui_::game_dialog::_id != 0; ++i) {
    loop_frame({Z});
    settle_loop();
  }
  for (int f = 0; f < 30; ++f) loop_frame();
  EXPECT_TRUE(has(sent(), moves_asked));
  answer_the_offer();
  EXPECT_TRUE(has(sent(), move_answered));
  settle_loop();
  EXPECT_TRUE(arrow_reaches_the_world());
}

// Z on the options screen put the game menu over an offer that had opened behind it: (4,4) went
// out, (3,4) never.
TEST_F(PlayerFree, AMoveOfferBehindTheOptionsScreenOpensOnceThePlayerLeavesIt) {
  _gui_::start_option_screen(false, nullptr);
  settle_loop();
  ASSERT_EQ(_gui_::screen::_id, options_screen::id);
  outgoing_packet().clear();
  receive(move_offer());
  loop_frame();
  EXPECT_EQ(sent(), "");
  loop_frame({Z});  // the options screen closes onto the game menu
  settle_loop();
  EXPECT_EQ(sent(), "");
  loop_frame({Z});  // and the game menu closes
  settle_offer();
  EXPECT_EQ(sent(), moves_asked);
  EXPECT_EQ(shown_page(), offer_page);
  answer_the_offer();
  EXPECT_TRUE(has(sent(), move_answered));
}

// An offer that arrived while the invitation's question showed took the player menu's place, and
// the YES that followed reached nothing.
TEST_F(PlayerFree, AnOfferDuringAnInvitationsQuestionLeavesItsAnswerToThePlayer) {
  receive(invitation_message());
  settle_loop();
  ASSERT_EQ(shown_page(), trade_question);
  receive(move_offer());
  loop_frame();
  loop_frame({X});
  EXPECT_EQ(sent(), trade_accepted);
}

// The X pressed to hurry the question's text answered it.
TEST_F(PlayerFree, AQuestionsYesNoTakesNoAnswerWhileItsTextTypes) {
  receive(invitation_message());
  loop_frame();
  ASSERT_TRUE(gui->_speech_dialog.printing());
  loop_frame({X});
  EXPECT_EQ(sent(), "");
  EXPECT_TRUE(core->_cfm_dialog);
  settle_loop();
  EXPECT_TRUE(box_shown());
  EXPECT_EQ(shown_page(), trade_question);
  loop_frame({X});
  EXPECT_EQ(sent(), trade_accepted);
}

// A kept invitation named an inviter who had gone, or was asked on another level.
TEST_F(PlayerFree, AKeptInvitationIsDroppedWhenItsInviterOrItsLevelHasGone) {
  const struct {
    const char* change;
    void (*meanwhile)(PlayerFree&);
  } cases[] = {
      {"the inviter leaves the world",
       [](PlayerFree& t) {
         std::erase(world->_entities, t.other);
         t.other.reset();
       }},
      {"the level changes", [](PlayerFree&) { world->_map = world_kit::borrowed(world->_map.get()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    TearDown();
    SetUp();
    item_screen_open();
    receive(invitation_message());
    loop_frame();
    c.meanwhile(*this);
    z_once();
    settle_loop();
    for (int f = 0; f < 30; ++f) loop_frame();
    EXPECT_EQ(_gui_::game_dialog::_id, 0);
    EXPECT_FALSE(core->_cfm_dialog);
    EXPECT_NE(shown_page(), trade_question);
    EXPECT_TRUE(arrow_reaches_the_world());
  }
}

// An invitation the server sends after a level order, before that level has loaded, belongs to the
// ordered level: it waits there for the player, and one sent before the order does not.
TEST_F(PlayerFree, AnInvitationSentWhileALevelOrderWaitsOpensOnTheOrderedLevel) {
  const struct {
    const char* when;
    bool ordered_first;
    bool asked;
  } cases[] = {{"sent after the order", true, true}, {"sent before the order", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    TearDown();
    SetUp();
    const int here = world->_map->_id, ordered = here + 1;
    item_screen_open();
    if (c.ordered_first) epq::queue_world(level_order::of_level(ordered));
    receive(invitation_message());
    loop_frame();
    if (!c.ordered_first) epq::queue_world(level_order::of_level(ordered));
    // The ordered level loads (its event taken from the queue), the inviter named on it.
    std::erase_if(events._q, [](const __event& e) { return e._group == event_packer::WORLD; });
    world->_map = world_kit::borrowed(world->_map.get());
    world->_map->_id = ordered;
    z_once();
    settle_loop();
    for (int f = 0; f < 30; ++f) loop_frame();
    EXPECT_EQ(shown_page() == trade_question, c.asked) << shown_page();
    world->_map->_id = here;
  }
}

// The server's banner opened over an open screen at once; it waits behind it now, and once the
// player has left the screen it opens and takes X or Z first.
TEST_F(PlayerFree, TheServersBannerWaitsBehindAnOpenScreenAndThenTakesXOrZ) {
  for (SDL_Scancode key : {X, Z}) {
    SCOPED_TRACE(key);
    TearDown();
    SetUp();
    prompt_dialog.init();
    item_screen_open();
    receive(banner_message());
    loop_frame();
    EXPECT_FALSE(prompt_dialog._running) << "it waits behind the screen";
    z_once();
    EXPECT_EQ(_gui_::screen::_id, 0) << "the Z was the screen's";
    for (int f = 0; f < 60 && !prompt_dialog._running; ++f) loop_frame();
    ASSERT_TRUE(prompt_dialog._running);
    EXPECT_EQ(line_at(8, 8), "NOTICE");
    loop_frame({key});
    EXPECT_FALSE(prompt_dialog._running);
    EXPECT_TRUE(arrow_reaches_the_world());
  }
}

// A prompt over what is open takes its X or Z whole: the mail screen under it, which reads Z in its
// update, and the pet's portrait, which any key closes, both stay. A blinking prompt over them runs
// out its blink, over a screen too, and then takes the key.
TEST_F(PlayerFree, APromptOverTheMailScreenOrThePortraitUsesUpItsKeyOnceItsBlinkHasRunOut) {
  struct under_row {
    const char* what;
    void (PlayerFree::*open)();
    bool (*open_still)();
  };
  const under_row rows[] = {
      {"the mail screen", &PlayerFree::mail_screen_open, [] { return _gui_::screen::_id == mail_screen::id; }},
      {"the pet's portrait", &PlayerFree::pet_portrait, [] { return gui->_pet_dialog.get() != nullptr; }},
  };
  for (const under_row& r : rows)
    for (SDL_Scancode key : {X, Z})
      for (const char* text : {"HI", "\x11HI"}) {
        SCOPED_TRACE(testing::Message() << r.what << ", key " << key << (text[0] == 'H' ? "" : ", blinking"));
        TearDown();
        SetUp();
        prompt_dialog.init();
        (this->*r.open)();
        ASSERT_TRUE(r.open_still());
        prompt_dialog.open_instant_prompt(text);
        for (int f = 0; f < 400 && prompt_dialog._blink; ++f) loop_frame();
        EXPECT_FALSE(prompt_dialog._blink) << "the blink runs out";
        loop_frame({key});
        EXPECT_FALSE(prompt_dialog._running) << "the key was the prompt's";
        EXPECT_TRUE(r.open_still()) << "nothing under the prompt took its key";
      }
}

// Received-item notices wait in the order they came, up to the bound: each opens once the one before
// it has closed, the one past the bound is refused with its line, and a session's end drops what
// waits of every kind.
TEST_F(PlayerFree, NoticesWaitBoundedInTheOrderTheyCameAndASessionsEndDropsThem) {
  const auto notice = [](int i) {
    return keyword(12, 1) + text("item" + std::to_string(i)) + field(std::string("\x01\x00", 2));
  };
  item_screen_open();
  std::string flood;
  for (int i = 0; i <= notices_kept; ++i) flood += notice(i);
  const std::string out = event_kit::printed([&] { receive(flood); });
  EXPECT_NE(out.find("ERROR\t"), std::string::npos) << out;
  EXPECT_NE(out.find("received-item notices already wait"), std::string::npos) << out;
  loop_frame();
  EXPECT_TRUE(events.empty()) << "nothing plays behind the screen";
  z_once();
  // Each notice's first page names its item on its second line; X every 20 frames reads on, until
  // the last kept has closed; then nothing more opens.
  std::vector<std::string> shown;
  const auto read = [&](int frames, bool x) {
    for (int f = 0; f < frames; ++f) {
      const std::string line = line_at(8, 128);
      const bool names_an_item = line.size() == 6 && line.rfind("ITEM", 0) == 0 && line.back() == '.';
      if (names_an_item && (shown.empty() || shown.back() != line)) shown.push_back(line);
      if (x && shown.size() == notices_kept && events.empty() && !gui->_speech_dialog.running()) return;
      loop_frame(x && f % 20 == 0 ? std::vector<SDL_Scancode>{X} : std::vector<SDL_Scancode>{});
    }
  };
  read(notices_kept * 600, true);
  read(120, false);
  std::vector<std::string> in_order;
  for (int i = 0; i < notices_kept; ++i) in_order.push_back("ITEM" + std::to_string(i) + ".");
  EXPECT_EQ(shown, in_order);
  EXPECT_TRUE(arrow_reaches_the_world());

  item_screen_open();
  receive(notice(1) + keyword(14, 2, 17) + text("") + keyword(14, 2, 19) + text("") + banner_message());
  drop_waiting_questions();
  z_once();
  for (int f = 0; f < 60; ++f) loop_frame();
  EXPECT_FALSE(prompt_dialog._running);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(gui->_speech_dialog.running());
  EXPECT_TRUE(arrow_reaches_the_world());
}

// A talk's item passage sent when the queue is near the server's bound: its pages and the event that
// tells them read go in together or not at all, whatever room is left. Pages without that event
// would be read and then given back by the next match start, as if unread.
TEST_F(PlayerFree, AnItemPassagesPagesAndTheirReadingGoInTogetherAtTheQueuesBound) {
  const std::shared_ptr<entity> keeper = world->add_entity(keeper_usci, shopkeeper, "SHOP", 48, 48);
  bool went_in = false, refused = false;
  for (int room = 0; room <= 6; ++room) {
    SCOPED_TRACE("room for " + std::to_string(room) + " events");
    drop_waiting_questions();
    gui->start_cpu_entity_dialog(keeper.get());
    settle_loop();
    events.clear();
    while (events.size() < event_packer::max_server_events - room) events.dialog(dialog_ev::clear_chat);
    event_kit::printed([] { receive(keyword(8, 1) + byte(0) + text("Here!\x07\x01POTION\x03" "Enjoy!")); });
    int pages = 0, read = 0;
    for (int i = 0; i < events.size(); ++i) {
      pages += std::strstr(events.at(i)._str, " received\nPOTION.") != nullptr;
      read += events.at(i)._group == event_packer::DIALOG && events.at(i)._id == dialog_ev::notice_read;
    }
    EXPECT_EQ(pages, read) << "the pages went in " << pages << " time(s), the event that tells them read " << read;
    went_in |= pages == 1;
    refused |= pages == 0;
    events.clear();
    gui->_speech_dialog.clear();
    _gui_::game_dialog::close_gui();
  }
  EXPECT_TRUE(went_in && refused) << "the rooms tried hold a passage whole and refuse one";
  drop_waiting_questions();
}

// Every road by which a waiting kind reaches the screen: each kind's own message, which the waiting
// place opens once he is free, and the received-item passages a talk and a story queue in their place.
struct road {
  const char* name;
  waiting_kind kind;
  void (PlayerFree::*reach)();  // until its first page shows
  bool (*first_page)();
};
const road roads[] = {
    {"a trade invitation", waiting_kind::invitation, &fixture::sent_alone<invitation_message>,
     [] { return fixture::shown_page() == trade_question; }},
    {"a move offer", waiting_kind::move_offer, &fixture::sent_alone<move_offer>,
     [] { return fixture::shown_page() == offer_page; }},
    {"a received-item notice", waiting_kind::item_notice, &fixture::sent_alone<item_notice>, [] { return fixture::line_at(8, 128) == "ITEM0."; }},
    {"a level-up", waiting_kind::level_up, &fixture::sent_alone<level_up>,
     [] { return prompt_dialog._running && fixture::line_at(8, 16).find("LEVEL 7.") != std::string::npos; }},
    {"a reward prompt", waiting_kind::reward, &fixture::sent_alone<reward_message>,
     [] { return prompt_dialog._running && fixture::line_at(8, 8).find("ZAV: ATK+ 2") != std::string::npos; }},
    {"a banner", waiting_kind::banner, &fixture::sent_alone<banner_message>,
     [] { return prompt_dialog._running && fixture::line_at(8, 8) == "NOTICE"; }},
    {"a talk's item passage", waiting_kind::item_notice, &fixture::talk_with_an_item_passage, [] { return fixture::line_at(8, 128) == "POTION."; }},
    {"a story's gift", waiting_kind::item_notice, &fixture::story_with_a_gift, [] { return fixture::line_at(8, 128) == "TRIVIA LOG."; }},
};

// What a match start cuts as it shows goes back to wait, whole, and opens again from its first page
// once the player is free, by every road: the match's side of the start (the interface closed, the
// story's queue emptied) in either order, the player then free on the same level, so the
// invitation's inviter still stands beside him.
TEST_F(PlayerFree, WhatAMatchStartCutsAsItShowsWaitsAgainAndOpensFromItsFirstPage) {
  for (waiting_kind kind : waiting_kinds)
    EXPECT_TRUE(std::any_of(std::begin(roads), std::end(roads), [&](const road& r) { return r.kind == kind; }))
        << "no road for kind " << static_cast<int>(kind);
  for (const road& r : roads) {
    for (const bool story_first : {false, true}) {
      SCOPED_TRACE(std::string(r.name) + (story_first ? ", the story ended first" : ", the interface closed first"));
      TearDown();
      SetUp();
      prompt_dialog.init();
      (this->*r.reach)();
      ASSERT_TRUE(shows_within(r.first_page, 400)) << "it opens";
      for (int f = 0; f < 45; ++f) loop_frame();  // well into its first page
      ASSERT_TRUE(r.first_page()) << "its first page still shows";
      if (story_first) core->end_story();
      close_for_match();
      if (!story_first) core->end_story();
      EXPECT_TRUE(question_waiting(r.kind));
      EXPECT_FALSE(prompt_dialog._running || gui->_speech_dialog.running() || _gui_::game_dialog::_id != 0)
          << "it closed";
      EXPECT_TRUE(events.empty()) << "nothing of it plays on";
      EXPECT_TRUE(shows_within(r.first_page, 400)) << "it opens again from its first page";
    }
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
