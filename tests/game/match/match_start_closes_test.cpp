// What a match start closes, through the receive table, the frame loop and keys pressed every frame
// of the opening wipe and the match: the trade screen ends with its cancel, the room editor stops, a
// story's YES/NO closes unanswered, the open screens and menus and the banner close with nothing
// sent, and the server's move offer closes unanswered, untouched by every key, and waits to open
// again once the player is free.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/events/epq.h"
#include "game/house/housing.h"
#include "game/house/meta.h"
#include "gui/components/prompt_dialog.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/menus/menu_reward.h"
#include "gui/player_free.h"
#include "gui/screens/trade_screen.h"
#include "gui/questions.h"
#include "tests/game/match/match_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace match_kit;

const std::string trade_cancel = hex("03 07 03 00");
const std::string trade_offer = hex("03 07 04 00");

class MatchStartCloses : public match_kit::interface_scene {
 protected:

  // Frames with the keys pressed in each, until the condition holds (at most limit); whether it held.
  bool frames_until(const std::function<bool()>& done, std::initializer_list<SDL_Scancode> keys, int limit = 1500) {
    for (int i = 0; i < limit && !done(); ++i) frame(keys);
    return done();
  }

  // The server starts a match; the key goes down every frame of the opening, X and Z in turn in the
  // match's first frames.
  void match_with_keys(SDL_Scancode key) {
    deliver(start(0) + side(1, 1, own_side) + side(1, 2, others));
    ASSERT_TRUE(frames_until([] { return match->_running && !loading_screen->_running; }, {key}));
    for (int i = 0; i < 10; ++i) frame({i % 2 ? SDL_SCANCODE_X : SDL_SCANCODE_Z});
  }

  // The server ends the match; a key takes its exit, and the match is cleared.
  void match_ended() {
    deliver(event(2, 8, {}));
    ASSERT_TRUE(frames_until([] { return !match->_running; }, {SDL_SCANCODE_Z}, 600));
  }
};

// What stands open as the start arrives, how the player got there, and what the start leaves.
struct row {
  const char* name;
  std::function<void()> open;
  std::function<bool()> is_open;
  std::string cancel;  // the cancel sent as it ends; empty when it sends none
  bool stays;          // it stays through the match, open or waiting to open
  SDL_Scancode key;    // pressed through the opening: what would act on it
};

TEST_F(MatchStartCloses, EachThingOpenEndsAsTheMatchBeginsOrStaysUntouched) {
  const row rows[] = {
      {"the trade screen", [] { _gui_::start_trade_screen(false, nullptr); },
       [] { return _gui_::screen::_id == trade_screen::id; }, trade_cancel, false, SDL_SCANCODE_X},
      {"a trade screen waiting for its fade", [] { _gui_::start_trade_screen(true, nullptr); },
       [] { return _gui_::pending_screen != nullptr || _gui_::screen::_id == trade_screen::id; }, trade_cancel,
       false, SDL_SCANCODE_X},
      {"the room editor", [] { housing->start(); }, [] { return room_editor_running(); }, "", false, SDL_SCANCODE_X},
      {"the item screen", [] { _gui_::start_item_screen(false, nullptr); },
       [] { return _gui_::screen::_id == 13; }, "", false, SDL_SCANCODE_DOWN},
      {"the contacts", [] { _gui_::start_contact_screen(false, nullptr); },
       [] { return _gui_::screen::_id == 16; }, "", false, SDL_SCANCODE_DOWN},
      {"the recycle screen", [] { _gui_::start_recycle_screen(false, nullptr); },
       [] { return _gui_::screen::_id == 21; }, "", false, SDL_SCANCODE_DOWN},
      {"a screen waiting for its fade", [] { _gui_::start_item_screen(true, nullptr); },
       [] { return _gui_::pending_screen != nullptr; }, "", false, SDL_SCANCODE_DOWN},
      {"the game menu", [] { gui->open_game_menu_dialog(); }, [] { return _gui_::game_dialog::_id != 0; }, "",
       false, SDL_SCANCODE_DOWN},
      {"the server's banner", [] { prompt_dialog.open_instant_prompt("WELL DONE"); },
       [] { return prompt_dialog._running; }, "", false, SDL_SCANCODE_X},
      {"the chat input box", [] { gui->_chat_input_dialog.start("HELLO"); },
       [] { return gui->_chat_input_dialog.running(); }, "", false, SDL_SCANCODE_DOWN},
      {"a story's YES/NO",
       [] {
         epq::dialog_speech("Are you familiar\nwith SP?", 0);
         epq::wait_for_final_speech_letter();
         queue_question_box(question::have_fruit, 6, 7);
       },
       [] { return core_controller->_cfm_dialog != nullptr; }, "", false, SDL_SCANCODE_DOWN},
      // Open, or waiting to open again: the server still waits for its answer.
      {"the server's move offer", [] { gui->start_learn_move_menu("TACKLE"); },
       [] {
         return (_gui_::game_dialog::_id == menu_reward::id && _gui_::d.holds(typeid(menu_reward))) ||
                question_waiting();
       },
       "", true, SDL_SCANCODE_X},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    r.open();
    ASSERT_TRUE(frames_until(r.is_open, {}, 300)) << "it opens";
    // The offer's first page typed out, waiting for the X that would turn it.
    if (const menu_reward* offer = _gui_::d.as<menu_reward>()) {
      ASSERT_TRUE(offer->_speech);
      ASSERT_TRUE(frames_until([&] { return offer->_speech->_state == speech_dialog::PAGE_WAIT; }, {}, 600));
    }
    outgoing_packet().clear();
    match_with_keys(r.key);
    EXPECT_EQ(r.is_open(), r.stays);
    EXPECT_EQ(_gui_::game_dialog::_id, 0) << "no menu stands under the match to take its keys";
    EXPECT_EQ(sent(), r.cancel) << "only its own cancel is sent, and no key chose anything";
    match_ended();
    frames(130);
    EXPECT_EQ(r.is_open(), r.stays) << "nothing it closed comes back after the match";
    EXPECT_EQ(core_controller->_cfm_dialog, nullptr) << "no YES/NO stands for the next X";
    EXPECT_EQ(count_of(sent(), trade_offer), 0u);
    // The next case starts from nothing.
    drop_waiting_questions();
    _gui_::game_dialog::close_gui();
    _gui_::d.reset();
    events.clear();
    battle_controller = match_controller();
    create_loading_screen_and_fader();
    outgoing_packet().clear();
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
