// Who takes the keys, and the rule it keeps: nothing waits for a key that no one can press. A match
// start over a story's speech or walk, or over the learn-move menu with a notice queued, opens the
// match with the player pressing X and Z, and at no frame does a box wait where no key reaches it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/events/epq.h"
#include "game/house/housing.h"
#include "game/house/meta.h"
#include "gui/components/prompt_dialog.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/key_owner.h"
#include "gui/menus/menu_reward.h"
#include "gui/player_free.h"
#include "gui/questions.h"
#include "tests/game/match/match_scene.h"
#include "tests/kit/key_rule.h"

namespace {

using namespace match_kit;

constexpr int walker_usci = 7, walker_prod = 203;

std::string received_item(const std::string& name) {
  return keyword(12, 1) + text(name) + field(std::string{static_cast<char>(1), static_cast<char>(0)});
}

class KeyOwner : public match_kit::interface_scene {
 protected:
  std::string broken;  // the first frame's breach of the rule

  void SetUp() override {
    interface_scene::SetUp();
    world->_entities.push_back(own._entity);
  }
  void TearDown() override {
    drop_waiting_questions();
    world->_entities.clear();
    interface_scene::TearDown();
  }

  // Frames, X and Z in turn in every other one, until the condition holds (at most limit), the rule
  // checked at each; whether it held.
  bool hurry_until(const std::function<bool()>& done, int limit) {
    return scene::hurry_until(done, limit, [this] {
      if (broken.empty()) broken = key_rule::unreachable();
    });
  }
  bool plain_frames_until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) frame();
    return done();
  }
  static bool match_on() { return match->_running && !loading_screen->_running; }
  static std::string match_start() { return start(0) + side(1, 1, own_side) + side(1, 2, others); }
};

TEST_F(KeyOwner, EachStateNamesTheOneOwnerOfTheKeys) {
  struct state {
    const char* name;
    std::function<void()> make;
    key_owner owner;
    std::function<void()> undo;
  };
  const state states[] = {
      {"free in the world", [] {}, key_owner::player, [] {}},
      {"the chat input box", [] { gui->_chat_input_dialog.start("HI"); }, key_owner::chat_input,
       [] { gui->_chat_input_dialog.exit(); }},
      {"a fade", [] { set_fade_out(0); }, key_owner::fade_or_loading, [] { clear_fader(); }},
      {"the loading screen", [] { set_loading_screen(30, 0, -1); }, key_owner::fade_or_loading,
       [] { loading_screen->_running = false; }},
      {"the running match", [] { match->_running = true; }, key_owner::match, [] { match->_running = false; }},
      {"a match's opening", [] { battle_controller._intermission = true; }, key_owner::opening,
       [] { battle_controller._intermission = false; }},
      {"the top prompt", [] { prompt_dialog.open_instant_prompt("WELL DONE"); }, key_owner::top_prompt,
       [] { prompt_dialog.exit(); }},
      {"a screen", [] { _gui_::start_item_screen(false, nullptr); }, key_owner::event_player,
       [] { _gui_::screen::_id = 0; }},
      {"a story's speech", [] { epq::dialog_speech("HELLO"); }, key_owner::event_player, [] {
         events.clear();
         box().clear();
       }},
      {"the room editor", [] { housing->start(); }, key_owner::room_editor, [] { stop_editing(); }},
      // The story's question alone: its event has played and left the queue empty.
      {"the confirm box",
       [] {
         queue_question_box(question::have_fruit, 7, 6);
         core_controller->update(1);
         ASSERT_TRUE(core_controller->_cfm_dialog && events.empty());
       },
       key_owner::event_player, [] { core_controller->reset(); }},
      {"a menu", [] { gui->start_learn_move_menu("TACKLE"); }, key_owner::event_player,
       [] { _gui_::game_dialog::close_gui(); }},
      {"the confirm box over a menu",
       [] {
         gui->start_learn_move_menu("TACKLE");
         queue_question_box(question::have_fruit, 7, 6);
         core_controller->update(1);
       },
       key_owner::event_player,
       [] {
         core_controller->reset();
         _gui_::game_dialog::close_gui();
       }},
      {"no entity", [this] { own._entity.reset(); }, key_owner::nobody, [this] { give_entity(); }},
  };
  for (const state& s : states) {
    SCOPED_TRACE(s.name);
    s.make();
    EXPECT_EQ(key_rule::name(keys_owner()), std::string(key_rule::name(s.owner)));
    s.undo();
    EXPECT_EQ(keys_owner(), key_owner::player) << "undone";
  }
  EXPECT_EQ(keys_owner_under_prompt(), key_owner::player);
}

// A story plays as the server starts a match: its speech typing, its page waiting for a key, or its
// walk under way. The match opens, nothing of the story is left to open in it or after it, and no
// box waits where no key reaches it.
TEST_F(KeyOwner, AMatchStartDuringAStorysSpeechOrWalkOpensTheMatch) {
  struct moment {
    const char* name;
    std::function<void()> story;
    std::function<bool()> under_way;
  };
  const auto speech = [] {
    epq::dialog_speech("ONCE UPON\nA TIME\x02THERE WAS\nA MATCH");
    epq::wait_for_speech_to_close();
    epq::dialog_speech("THE END");
    epq::wait_for_speech_to_close();
  };
  const moment moments[] = {
      {"its speech typing", speech,
       [] { return box().running() && box()._state == speech_dialog::PRINTING; }},
      {"its page waiting for a key", speech, [] { return box()._state == speech_dialog::PAGE_WAIT; }},
      {"its walk under way",
       [] {
         world->add_entity(walker_usci, walker_prod, "W", 32, 32);
         epq::entity_movement_event_absolute(walker_usci, entity::OPR_WALK, 128, 32);
         epq::wait_for_entity_events();
         epq::dialog_speech("THE END");
         epq::wait_for_speech_to_close();
       },
       [] { return core_controller && !core_controller->_entity_controller.empty(); }},
  };
  for (const moment& m : moments) {
    SCOPED_TRACE(m.name);
    broken.clear();
    m.story();
    ASSERT_TRUE(plain_frames_until(m.under_way, 300)) << "the story is under way";
    deliver(match_start());
    EXPECT_TRUE(hurry_until(match_on, 1500)) << "the match never opened: intermission "
                                             << battle_controller._intermission << ", front "
                                             << (events.empty() ? std::string("none") : queue_record::line(events.front()));
    EXPECT_EQ(broken, "");
    EXPECT_EQ(std::string(box()._str).find("THE END"), std::string::npos) << "the story went on in the match";
    // The server ends the match; nothing of the story opens after it.
    deliver(event(2, 8, {}));
    EXPECT_TRUE(hurry_until([] { return !match->_running; }, 600));
    plain_frames_until([] { return false; }, 200);
    EXPECT_EQ(std::string(box()._str).find("THE END"), std::string::npos) << "the story came back after the match";
    EXPECT_EQ(broken, "");
    start_over();
  }
}

// The learn-move menu open, then a notice and a match start in one packet: the menu takes no key in
// the match and holds none of the opening's; its offer waits for the player to be free again.
TEST_F(KeyOwner, TheLearnMoveMenuOpenAsANoticeAndAMatchStartComeHoldsNoKeyOfTheOpening) {
  gui->start_learn_move_menu("TACKLE");
  const menu_reward* offer = _gui_::d.as<menu_reward>();
  ASSERT_TRUE(offer && offer->_speech);
  ASSERT_TRUE(plain_frames_until([&] { return offer->_speech->_state == speech_dialog::PAGE_WAIT; }, 600));
  deliver(received_item("GIFT BOX") + match_start());
  EXPECT_TRUE(hurry_until(match_on, 1500)) << "the opening never ended: intermission "
                                           << battle_controller._intermission << ", front "
                                           << (events.empty() ? std::string("none") : queue_record::line(events.front()));
  EXPECT_EQ(broken, "");
  EXPECT_EQ(_gui_::game_dialog::_id, 0) << "no menu stands under the match";
  EXPECT_TRUE(question_waiting()) << "the offer waits for him to be free";
}

}  // namespace
