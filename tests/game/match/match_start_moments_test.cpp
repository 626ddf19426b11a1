// When the server's match start arrives, and what follows: a start during a running match is refused
// and the match goes on; one after the running match's exit waits for its clear and then plays;
// one before any world is loaded is refused and leaves the screen as it was; one over another's
// held loading screen (a door's, or a door's with its level change in the same packet or a frame
// after it) plays through its own. A start that plays reaches the player: its loading screen goes, its portraits
// show and its first speech types.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "animation/intro_animation_sequence.h"
#include "game/events/core_controller.h"
#include "game/world/level.h"
#include "game/world/world.h"
#include "gui/components/screen_fader.h"
#include "gui/gui.h"
#include "gui/menus/match_menu.h"
#include "gui/screens/loading_screen.h"
#include "tests/game/match/match_scene.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace match_kit;

enum class start_moment {
  mid_match,
  after_exit,
  after_first_conclusion,
  after_clear,
  on_login,
  on_show,
  on_title,
  on_new_character,
  door_holds,
  with_level_change,
  level_change_after,
  no_entity,
};
enum class start_outcome { refused_match_on, refused_no_world, plays };

struct moment_row {
  const char* name;
  start_moment when;
  start_outcome then;
};
void PrintTo(const moment_row& r, std::ostream* out) { *out << r.name; }

const moment_row rows[] = {
    {"mid_match", start_moment::mid_match, start_outcome::refused_match_on},
    {"after_the_exit_event", start_moment::after_exit, start_outcome::plays},
    {"after_the_first_conclusion", start_moment::after_first_conclusion, start_outcome::plays},
    {"after_the_clear", start_moment::after_clear, start_outcome::plays},
    {"on_the_log_in", start_moment::on_login, start_outcome::refused_no_world},
    {"during_the_show", start_moment::on_show, start_outcome::refused_no_world},
    {"on_the_title", start_moment::on_title, start_outcome::refused_no_world},
    {"on_the_new_character_screen", start_moment::on_new_character, start_outcome::refused_no_world},
    {"while_a_doors_loading_screen_holds", start_moment::door_holds, start_outcome::plays},
    {"with_a_level_change_in_its_packet", start_moment::with_level_change, start_outcome::plays},
    {"with_a_level_change_a_frame_after_it", start_moment::level_change_after, start_outcome::plays},
    {"with_no_entity", start_moment::no_entity, start_outcome::plays},
};

const std::vector<fighter> first_others = {{5001, hedgehog, "H"}};
// Two portraits: the next match's sides are told from the first one's.
const std::vector<fighter> next_others = {{6001, hedgehog, "N0"}, {6002, 12, "N1"}};
constexpr int level = 2;
const std::string conclusion = "\x03\x0a\x02";

std::string level_order() { return keyword(11, 1) + byte(0) + i32(level); }

std::string next_match() {
  return start(0) + side(1, 1, own_side) + side(1, 2, next_others) + event(1, 2, {}, "NEXT ONE");
}

// A match over the hub, started and ended by the server.
class start_scene : public match_kit::scene {
 protected:
  char slots[8][32] = {};
  char* slot_table[8] = {};

  void SetUp() override {
    scene::SetUp();
    for (int i = 0; i < 8; ++i) slot_table[i] = slots[i];
    cache._scratch_pad = slot_table;
    create_gui();
  }
  void TearDown() override {
    destroy_gui();
    clear_fader();
    scene::TearDown();
  }

  static size_t conclusions() { return count_of(sent(), conclusion); }

  // Frames until the condition holds, at most limit; whether it held.
  bool frames_until(const std::function<bool()>& done, int limit = 1500) {
    for (int i = 0; i < limit && !done(); ++i) frame();
    return done();
  }

  // The first match, started by the server and past its intermission.
  void first_match() {
    deliver(start(0) + side(1, 1, own_side) + side(1, 2, first_others));
    ASSERT_TRUE(frames_until([] { return match->_running && !loading_screen->_running; }));
  }

  // The server ends the first match; its exit event is played and waits for a key.
  void exit_played() {
    first_match();
    deliver(event(2, 8, {}));
    frame();
    ASSERT_TRUE(match->_ended);
  }
};

class MatchStart : public start_scene, public ::testing::WithParamInterface<moment_row> {
 protected:
  // A door's passage: the fade to dark, then its loading screen holding for the next level.
  void door_holding() {
    give_entity();
    __entryway__transition(nvn_dir(), 32, 32);
    ASSERT_TRUE(frames_until([] { return loading_screen->_running && loading_screen->holding(); }, 300));
  }

  // Brings the moment about; the packet that brings the start then.
  std::string prepare(start_moment when) {
    std::string packet = next_match();
    switch (when) {
      case start_moment::mid_match:
        give_entity();
        first_match();
        packet = start(0);
        break;
      case start_moment::after_exit:
        give_entity();
        exit_played();
        break;
      case start_moment::after_first_conclusion:
        give_entity();
        exit_played();
        frame({SDL_SCANCODE_X});
        frames_until([] { return conclusions() >= 1; });
        EXPECT_EQ(conclusions(), 1u);
        EXPECT_TRUE(match->_running);
        break;
      case start_moment::after_clear:
        give_entity();
        exit_played();
        frame({SDL_SCANCODE_X});
        frames_until([] { return !match->_running; });
        EXPECT_EQ(conclusions(), 2u);
        EXPECT_TRUE(loading_screen->_running);
        break;
      case start_moment::on_login:
        world->_map.reset();
        _gui_::start_login(false, slot_table);
        break;
      case start_moment::on_show:
        world->_map.reset();
        boot_sequence();
        break;
      case start_moment::on_title:
        world->_map.reset();
        _gui_::start_title_screen_menu(false, slot_table);
        break;
      case start_moment::on_new_character:
        world->_map.reset();
        _gui_::start_new_player_screen(false, slot_table);
        break;
      case start_moment::door_holds:
        door_holding();
        break;
      case start_moment::with_level_change:
        door_holding();
        packet = level_order() + packet;
        break;
      case start_moment::level_change_after:
        door_holding();
        break;
      case start_moment::no_entity:
        break;
    }
    return packet;
  }
};

TEST_P(MatchStart, WhenTheStartArrivesAndWhatFollows) {
  const moment_row& r = GetParam();
  const std::string packet = prepare(r.when);
  if (HasFatalFailure()) return;
  const int screen = gui_hooks.screen_id();
  const bool loading = loading_screen->_running;
  const int queued_before = events.size();
  const size_t concluded_before = conclusions();
  const std::string printed = event_kit::printed([&] {
    deliver(packet);
    // The door's level, ordered once the start's opening has begun.
    if (r.when == start_moment::level_change_after) {
      frame();
      deliver(level_order());
    }
  });

  switch (r.then) {
    case start_outcome::refused_match_on:
      EXPECT_EQ(count_of(printed, "ERROR\t(start_battle) a match is already on; the start is ignored.\n"), 1u);
      EXPECT_EQ(events.size(), queued_before);
      EXPECT_FALSE(battle_controller._intermission);
      EXPECT_FALSE(battle_controller._start_kept);
      frames(30);
      EXPECT_TRUE(match->_running);
      EXPECT_FALSE(loading_screen->_running);
      EXPECT_EQ(cache._match._others.size(), first_others.size());
      break;
    case start_outcome::refused_no_world:
      EXPECT_EQ(count_of(printed, "ERROR\t(start_battle) no world is loaded; the start is ignored.\n"), 1u);
      EXPECT_EQ(gui_hooks.screen_id(), screen);
      EXPECT_EQ(loading_screen->_running, loading);
      EXPECT_EQ(events.size(), queued_before) << "nothing queued behind what the screen or the show plays";
      EXPECT_FALSE(battle_controller._intermission);
      EXPECT_FALSE(battle_controller._start_kept);
      EXPECT_FALSE(match->_running);
      EXPECT_TRUE(cache._match._queued_events.empty());
      break;
    case start_outcome::plays:
      EXPECT_EQ(printed.find("ERROR\t(start_battle)"), std::string::npos) << printed;
      if (r.when == start_moment::after_exit || r.when == start_moment::after_first_conclusion) {
        EXPECT_TRUE(battle_controller._start_kept) << "kept until the ended match is cleared";
        EXPECT_TRUE(match->_running);
        if (r.when == start_moment::after_exit) frame({SDL_SCANCODE_X});
      }
      EXPECT_TRUE(frames_until([] {
        return match->_running && !battle_controller._intermission && !loading_screen->_running && box().running() &&
               std::string(box()._str) == "NEXT ONE";
      })) << "the match still behind a loading screen: "
          << loading_screen->_running << ", intermission " << battle_controller._intermission;
      EXPECT_EQ(cache._match._others.size(), next_others.size());
      EXPECT_TRUE(white(56, 24));
      EXPECT_TRUE(white(104, 24));
      if (concluded_before > 0 || r.when == start_moment::after_exit) {
        EXPECT_EQ(conclusions(), 2u) << "the first match's two";
      }
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, MatchStart, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<moment_row>& info) { return std::string(info.param.name); });

// --- What a match leaves to the next one -------------------------------------------------------------

// How the match in which the player chose ended; each ending comes well inside the choice's lock.
enum class match_end { no_speech, speech_read, player_left, session_ended };
struct next_row {
  const char* name;
  match_end end;
  bool opening_speech;  // the next match opens with a speech
};
void PrintTo(const next_row& r, std::ostream* out) { *out << r.name; }

const next_row next_rows[] = {
    {"ended_without_a_speech_next_opens_with_one", match_end::no_speech, true},
    {"ended_without_a_speech_next_opens_without", match_end::no_speech, false},
    {"ended_with_a_speech_read_next_opens_with_one", match_end::speech_read, true},
    {"ended_with_a_speech_read_next_opens_without", match_end::speech_read, false},
    {"the_player_left_next_opens_with_a_speech", match_end::player_left, true},
    {"the_player_left_next_opens_without", match_end::player_left, false},
    {"the_session_ended_next_opens_with_a_speech", match_end::session_ended, true},
    {"the_session_ended_next_opens_without", match_end::session_ended, false},
};

class MatchAfterMatch : public start_scene, public ::testing::WithParamInterface<next_row> {
 protected:
  static bool options_open() { return gui->_battle_dialog._options_dialog != nullptr; }

  // The first match up to the player's choice, which the server has taken.
  void choose_in_first_match() {
    give_entity();
    first_match();
    deliver(options_message(five_options));
    ASSERT_TRUE(frames_until(options_open, 60));
    frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_DOWN});
    frame({SDL_SCANCODE_X});  // PASS
    ASSERT_EQ(count_of(sent(), choice(3, 2, 0)), 1u);
  }

  // The server's end of the first match, X pressed as a player reads what it shows, until it is over.
  void end_first_match(match_end end) {
    switch (end) {
      case match_end::no_speech: deliver(event(2, 8, {})); break;
      case match_end::speech_read: deliver(event(2, 5, {}, "YOU WON!") + event(3, 8, {})); break;
      case match_end::player_left: deliver(event(2, 22, {1, 0})); break;
      case match_end::session_ended:
        // As the session's end drops the match: nothing queued or played is left of it.
        match->drop();
        battle_controller = match_controller();
        cache._match = match_data();
        events.clear();
        core_controller->clear();
        return;
    }
    ASSERT_TRUE(hurry_until([] { return !match->_running; }, 900));
  }
};

TEST_P(MatchAfterMatch, TheNextMatchAnswersItsPlayerInItsFirstFrame) {
  const next_row& r = GetParam();
  choose_in_first_match();
  if (HasFatalFailure()) return;
  end_first_match(r.end);
  if (HasFatalFailure()) return;
  deliver(start(0) + side(1, 1, own_side) + side(1, 2, next_others) +
          (r.opening_speech ? event(1, 2, {}, "NEXT ONE") : std::string()));
  ASSERT_TRUE(frames_until([] { return match->_running && !battle_controller._intermission; }));
  if (r.opening_speech) {
    // The speech takes X once it has typed and the event player waits no more.
    ASSERT_TRUE(frames_until([] { return box().final_letter() && !match->block_input(); }, 600));
    frame({SDL_SCANCODE_X});
    EXPECT_FALSE(box().running()) << "the opening speech did not take the first X it could";
  }
  deliver(options_message(five_options));
  int frames_to_menu = 0;
  while (frames_to_menu < 1200 && !options_open()) {
    frame();
    ++frames_to_menu;
  }
  EXPECT_EQ(frames_to_menu, 1) << "frames until the options opened on the player's first turn";
}

INSTANTIATE_TEST_SUITE_P(Endings, MatchAfterMatch, ::testing::ValuesIn(next_rows),
                         [](const ::testing::TestParamInfo<next_row>& info) { return std::string(info.param.name); });

}  // namespace GLIMMERKIN_TEST_FILE
