// Who takes the keys, and the rule it keeps: nothing waits for a key that no one can press. A match
// start over a story's speech or walk, or over the learn-move menu with a notice queued, opens the
// match with the player pressing X and Z, and at no frame does a box wait where no key reaches it.
// Whoever drives the speech box, its bell's lock, its pauses and its waits end as they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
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
#include "sequences/scene_script.h"
#include "tests/game/match/match_scene.h"
#include "tests/kit/key_rule.h"

namespace GLIMMERKIN_TEST_FILE {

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

// What a reader saw of one speech, pressing X on every frame from its opening, but not on its end
// before the end mark has shown: X hurries the typing, turns each page and line at once, and closes
// the text once its end mark shows.
struct speech_seen {
  int lock = -1;          // frames from the text's bell until its key lock ended
  int comma = -1;         // frames from the comma shown until the next letter
  int longest_wait = 0;   // frames a page or line waited with X pressed, the longest
  int mark_late = -1;     // frames the end mark came after the last letter and the bell's lock
  bool closed = false;    // the X after the end mark closed the box

  bool operator==(const speech_seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const speech_seen& s) {
  return out << "{lock " << s.lock << ", comma " << s.comma << ", longest wait " << s.longest_wait
             << ", mark late " << s.mark_late << ", closed " << s.closed << "}";
}

// Every way the speech box is driven: the event player and the hub in the world, a talk's menu (which
// steps the box besides the hub), the match (which turns its pages itself and never calls the box's
// input), a story, and a text opened while another's bell lock still runs. Each text carries one
// byte that starts a timer or a wait: the bell locks the keys for 60 frames from its ring, the comma
// holds the box 30 frames (X held types the next letter on the frame after), a page or a line waits
// until X; then the end mark shows at once, and X closes the text.
TEST_F(KeyOwner, EveryWayTheSpeechBoxIsDrivenEndsItsTimersAndWaits) {
  constexpr char server_words = 0x3A;  // indicator, lower audio, start and advance sounds
  constexpr int keeper_usci = 9, shopkeeper = 222;
  struct road {
    const char* name;
    std::function<void(const std::string&)> open;
  };
  const road roads[] = {
      {"a speech in the world",
       [](const std::string& t) {
         epq::dialog_speech(t.c_str(), server_words);
         epq::wait_for_speech_to_close();
       }},
      {"a talk",
       [this](const std::string& t) {
         const std::shared_ptr<entity> keeper = world->add_entity(keeper_usci, shopkeeper, "SHOP", 16, 0);
         gui->start_cpu_entity_dialog(keeper.get());
         _gui_::game_dialog::_z = 2;  // the talk keeps the layer of the menu before it: the title's
         plain_frames_until([] { return events.empty(); }, 120);
         // The talk's words, as it queues the server's.
         epq::dialog_speech(t.c_str(), server_words);
       }},
      {"a match speech",
       [this](const std::string& t) {
         running_match({{own_usci, hero, "Hero", 0, 1}}, {{5001, hedgehog, "H"}});
         deliver(event(1, 23, {2, 0}, t.c_str()));
       }},
      {"a story's speech", [](const std::string& t) { ::scene::say(t.c_str()); }},
      {"a new text opened while a lock runs",
       [](const std::string& t) {
         epq::dialog_speech("\x07OLD", server_words);
         epq::sleep(30);
         epq::dialog_speech(t.c_str(), server_words);
         epq::wait_for_speech_to_close();
       }},
  };
  struct byte_case {
    const char* name;
    std::string text;
    speech_seen seen;
  };
  const byte_case bytes[] = {
      {"the bell", "\x07HI", {60, -1, 0, 0, true}},
      {"the comma", "AB,CD", {-1, 31, 0, 0, true}},
      {"a page", "AB\x03" "CD", {-1, -1, 1, 0, true}},
      {"a line", "AB\nCD\nEF", {-1, -1, 1, 0, true}},
  };
  const int speed = cache._text_speed;
  cache._text_speed = 2;
  for (const road& r : roads) {
    for (const byte_case& b : bytes) {
      SCOPED_TRACE(std::string(r.name) + " x " + b.name);
      r.open(b.text);
      speech_seen s;
      bool opened = false, mark = false;
      int bell_at = -1, lock_end = -1, comma_at = -1, last_letter = -1, wait = 0, lock_before = 0;
      for (int f = 0; f < 600 && !s.closed; ++f) {
        const speech_dialog& box = hub_speech_dialog();
        if (!opened && !(box.running() && std::string(box._str).find(b.text) != std::string::npos)) {
          frame();
          continue;
        }
        if (opened && !box.running()) {
          s.closed = mark;
          break;
        }
        if (!opened) lock_before = box._disable_input;
        opened = true;
        if (box._state == speech_dialog::END_OF_TEXT && !mark)
          frame();
        else
          frame({SDL_SCANCODE_X});
        if (broken.empty()) broken = key_rule::unreachable();
        // The bell sets the full lock in the frame it rings.
        if (box._disable_input == speech_dialog::bell_lock && lock_before != speech_dialog::bell_lock) bell_at = f;
        lock_before = box._disable_input;
        if (bell_at >= 0 && lock_end < 0 && box._disable_input == 0) lock_end = f;
        const std::string upper = line_at(8, 112);
        if (comma_at < 0 && !upper.empty() && upper.back() == ',') comma_at = f;
        if (comma_at >= 0 && s.comma < 0 && !upper.empty() && upper.back() != ',') s.comma = f - comma_at;
        wait = box._state == speech_dialog::PAGE_WAIT || box._state == speech_dialog::LINE_WAIT ? wait + 1 : 0;
        s.longest_wait = std::max(s.longest_wait, wait);
        if (last_letter < 0 && box.final_letter()) last_letter = f;
        if (last_letter >= 0 && !mark && white(144, 136)) {
          mark = true;
          s.mark_late = f - std::max(last_letter, lock_end);
        }
      }
      if (bell_at >= 0) s.lock = lock_end < 0 ? -1 : lock_end - bell_at;
      EXPECT_EQ(s, b.seen);
      EXPECT_EQ(broken, "");
      match->_running = false;
      hub_speech_dialog().clear();
      _gui_::close_gui();
      cache._match = match_data();
      start_over();
    }
  }
  cache._text_speed = speed;
}

}  // namespace GLIMMERKIN_TEST_FILE
