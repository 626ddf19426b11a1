// The match's playback through the frame loop: events played while the event player is free, side
// snapshots installed by event id, the learn-move menu holding the match, the wait for any key, the
// ignored kinds, the doll's round end and the input lock, the speech's typing pace, and a match that
// ends once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/draw/icon.h"
#include "game/events/epq.h"
#include "gui/gui.h"
#include "tests/game/match/match_scene.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace match_kit;

const std::vector<fighter> hero_alone = {{own_usci, hero, "Hero", 0, 1}};
const std::vector<fighter> hedgehog_alone = {{5001, hedgehog, "Hedgehog"}};

class MatchPlayback : public match_kit::scene {
 protected:
  void SetUp() override {
    scene::SetUp();
    give_entity();
  }
  // Frames until the exit's wait for any key stands at the front of the queue; whether it came.
  bool until_the_exit_waits() {
    for (int f = 0; f < 400; ++f) {
      if (events.size() > 0 && events._q.front()._group == event_packer::GENERAL &&
          events._q.front()._id == general_ev::wait_for_any_key)
        return true;
      frame();
    }
    return false;
  }
};

TEST_F(MatchPlayback, EventsThatQueueNothingPlayInOneFrameAndASpeechStopsThePlayback) {
  running_match(hero_alone, hedgehog_alone);
  deliver(event(1, 6, {}) + event(1, 6, {}) + event(1, 2, {}, "HI") + event(1, 2, {}, "NEXT"));
  frame();
  EXPECT_EQ(queue_record::match_events(), std::vector<std::string>{"1 2 \"NEXT\""});
  EXPECT_TRUE(box().running());
  int played = 1;
  while (!box().final_letter() && played < 300) {
    frame({SDL_SCANCODE_X});
    ++played;
  }
  ASSERT_TRUE(box().final_letter());
  EXPECT_EQ(match_events_left(), 1u) << "X does not close a speech while events wait behind it";
  int waited = 0;
  while (match_events_left() == 1 && waited < 200) {
    frame({SDL_SCANCODE_X});
    ++waited;
  }
  EXPECT_EQ(match_events_left(), 0u);
  // A frame for the wait to let go, the 60-frame sleep, and the frame whose playback finds the
  // event player free.
  EXPECT_EQ(waited, 62);
  while (!box().final_letter() && played < 600) {
    frame();
    ++played;
  }
  match->_timeout_timer = 5;
  frames(130);
  EXPECT_TRUE(box().running()) << "the last speech stays up";
  frame({SDL_SCANCODE_X});
  EXPECT_FALSE(box().running()) << "with nothing behind it, X closes the last speech";
  EXPECT_EQ(match->_timeout_timer, 0) << "reading a speech to its end lifts the lock";
}

TEST_F(MatchPlayback, SnapshotsAreInstalledByTheEventIdAndTheLastOfAnIdWins) {
  running_match(hero_alone, hedgehog_alone);
  // Three growing snapshots of id 2 (one, two, three fighters), as a sides message of three brings.
  deliver(side(2, 2, {{7, 12, "Crab"}, {8, 12, "Owl"}, {9, 14, "Eel"}}) + event(9, 6, {}));
  frame();
  ASSERT_EQ(cache._match._others.size(), 1u) << "an id with no snapshot keeps the lists";
  EXPECT_STREQ(cache._match._others[0]._name, "Hedgehog");
  ASSERT_EQ(cache._match._allys.size(), 1u);
  deliver(event(2, 6, {}));
  frame();
  ASSERT_EQ(cache._match._others.size(), 3u);
  EXPECT_STREQ(cache._match._others[2]._name, "Eel");
  EXPECT_EQ(cache._match._allys.size(), 1u) << "a side with no snapshot of the id keeps its list";
  for (int slot = 0; slot < 3; ++slot) EXPECT_NE(core->_icon_controller.at(slot), nullptr) << slot;
}

struct fake_menu {
  int inputs = 0, updates = 0, draws = 0;
  bool running = true;
};
fake_menu* menu_made = nullptr;
int menus_released = 0;

void register_fake_menu() {
  match_learn_move_menu = {
      .make = [](const char*) -> void* { return menu_made = new fake_menu; },
      .input = [](void* m) { ++static_cast<fake_menu*>(m)->inputs; },
      .update = [](void* m, int) { ++static_cast<fake_menu*>(m)->updates; },
      .draw = [](void* m) { ++static_cast<fake_menu*>(m)->draws; },
      .running = [](const void* m) { return static_cast<const fake_menu*>(m)->running; },
      .release = [](void* m) {
        ++menus_released;
        delete static_cast<fake_menu*>(m);
      },
  };
}

TEST_F(MatchPlayback, NothingPlaysWhileTheLearnMoveMenuExists) {
  running_match(hero_alone, hedgehog_alone);
  const std::string unregistered = event_kit::printed([&] { match->open_start_learn_new_move_dialog("KICK"); });
  EXPECT_NE(unregistered.find("ERROR\t"), std::string::npos);
  EXPECT_EQ(match->_reward_menu, nullptr);

  register_fake_menu();
  menus_released = 0;
  // Kind 14 for the local player (ally 1, counted from 1) opens the menu through dialog event 127.
  deliver(event(1, 14, {1, 1}, "KICK") + event(1, 6, {}));
  frame();
  ASSERT_NE(match->_reward_menu, nullptr);
  frames(5);
  EXPECT_EQ(match_events_left(), 1u);
  EXPECT_EQ(menu_made->inputs, 5);
  EXPECT_EQ(menu_made->updates, 5);
  EXPECT_EQ(menu_made->draws, 6) << "drawn from the frame that opened it";
  menu_made->running = false;
  frame();
  EXPECT_EQ(match->_reward_menu, nullptr);
  EXPECT_EQ(menus_released, 1);
  frame();
  EXPECT_EQ(match_events_left(), 0u);
}

TEST_F(MatchPlayback, AGameKeyReleasesTheWaitForAnyKeyAndTheMatchEndsTellingTheServerTwice) {
  running_match(hero_alone, hedgehog_alone);
  deliver(event(4, 5, {}, "YOU WON!") + event(4, 8, {}));
  ASSERT_TRUE(until_the_exit_waits());
  frames(3);
  EXPECT_EQ(events._q.front()._id, 50) << "the wait holds without a key";
  frame({SDL_SCANCODE_Z});
  EXPECT_NE(events.empty() ? 0 : events._q.front()._id, 50);
  for (int i = 0; i < 120 && match->_running; ++i) frame();
  EXPECT_FALSE(match->_running);
  const std::string concluded("\x03\x0A\x02\x00", 4);
  EXPECT_EQ(queue_record::count(queue_record::sent(), concluded), 2);
  EXPECT_TRUE(cache._match._others.empty());
  EXPECT_TRUE(cache._match._others_states.empty());
  EXPECT_TRUE(battle_controller.empty());
}

// The match's progress does not hang on its drawing: the frame's update takes the key that ends the
// wait, so a frame that draws nothing still ends it.
TEST_F(MatchPlayback, TheWaitForAnyKeyEndsInTheFramesUpdateWithoutItsDrawing) {
  running_match(hero_alone, hedgehog_alone);
  deliver(event(4, 8, {}));
  ASSERT_TRUE(until_the_exit_waits());
  tick();
  press(SDL_SCANCODE_Z);
  ::input();
  ::update(1);
  release(SDL_SCANCODE_Z);
  EXPECT_NE(events.empty() ? 0 : events._q.front()._id, int(general_ev::wait_for_any_key));
}

// The match's events go on playing while its exit sleeps: a second end arriving then (the server's
// exit sent again, or the player's own leaving) queued a second wait for a key behind the first
// exit's clear, where only the match's drawing, gone by then, takes a key.
struct second_end {
  const char* name;
  std::string bytes;
  friend void PrintTo(const second_end& e, std::ostream* os) { *os << e.name; }
};
class MatchSecondEnd : public MatchPlayback, public ::testing::WithParamInterface<second_end> {};

TEST_P(MatchSecondEnd, ASecondEndWhileTheExitPlaysLeavesNoWaitBehindTheMatch) {
  running_match(hero_alone, hedgehog_alone);
  deliver(event(4, 8, {}));
  ASSERT_TRUE(until_the_exit_waits());
  deliver(GetParam().bytes);
  frame({SDL_SCANCODE_Z});
  for (int i = 0; i < 120 && match->_running; ++i) frame();
  ASSERT_FALSE(match->_running);
  frames(60);
  std::string left;
  for (const __event& e : events._q) left += std::to_string(e._group) + ":" + std::to_string(e._id) + " ";
  EXPECT_TRUE(events.empty()) << "left in the event player's queue: " << left;
  EXPECT_FALSE(core_controller_running());
  EXPECT_TRUE(battle_controller.empty());
}

INSTANTIATE_TEST_SUITE_P(Ends, MatchSecondEnd,
                         ::testing::Values(second_end{"TheExitSentAgain", event(5, 8, {})},
                                           second_end{"ThePlayerLeaving", event(5, 22, {1, 0})}),
                         [](const ::testing::TestParamInfo<second_end>& i) { return std::string(i.param.name); });

TEST_F(MatchPlayback, KindsWithoutAHandlerDoNothing) {
  running_match(hero_alone, hedgehog_alone);
  std::string bytes;
  std::vector<int> kinds = {0, 34};
  for (int k = 114; k <= 255; ++k) kinds.push_back(k);
  for (int k : kinds) bytes += event(1, k, {2, 0, 1, 1, 20}, "TEXT");
  deliver(bytes);
  frame();
  EXPECT_EQ(match_events_left(), 0u);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(box().running());
  EXPECT_TRUE(match->_running);
}

TEST_F(MatchPlayback, TheRoundEndDollAndTheInputLock) {
  running_match(hero_alone, hedgehog_alone);
  struct lock_case {
    const char* name;
    bool doll, doll_effect;
    int front_kind;  // -1: no match event queued
    int front_event;  // dialog event at the event player's front; 0 none
    bool final_letter;
    bool round_end, blocked;
  };
  const lock_case cases[] = {
      {"nothing at all", false, false, -1, 0, false, false, false},
      {"a match event waits", false, false, 2, 0, false, false, true},
      {"an event plays", false, false, -1, 77, false, false, true},
      {"the speech box is waited for", false, false, -1, 53, false, false, false},
      {"doll, nothing queued, speech read", true, false, -1, 0, true, true, false},
      {"doll before the next round", true, false, 6, 0, true, true, true},
      {"doll before the next turn", true, false, 7, 0, false, true, true},
      {"doll before another kind", true, false, 2, 0, false, false, true},
      {"doll struck, speech read", true, true, -1, 0, true, true, false},
      {"doll struck, still typing", true, true, -1, 0, false, true, true},
  };
  for (const lock_case& c : cases) {
    events.clear();
    cache._match._queued_events.clear();
    core->_icon_controller.erase(5);
    box().clear();
    if (c.doll) {
      icon* doll = make_icon(portrait_path(hero).c_str(), 0, white_portrait, {0, 0, 56, 56}, {52, 44, 56, 56}, 0, false);
      if (c.doll_effect) doll->add_image_effect(icon::STRUCK);
      core->_icon_controller.insert(5, doll);
    }
    if (c.front_kind >= 0) cache._match._queued_events.emplace_back(1, static_cast<char>(c.front_kind), nullptr, 0, nullptr);
    if (c.front_event) events.dialog(static_cast<char>(c.front_event));
    if (c.final_letter) box()._state = speech_dialog::END_OF_TEXT;
    EXPECT_EQ(end_of_round_doll(), c.round_end) << c.name;
    EXPECT_EQ(match->block_input(), c.blocked) << c.name;
  }
}

// X held types a letter a frame once the line's first letter shows, where the box alone types one
// every fourth frame at text speed 1: the speech box's own pace, which the match's input lock, held
// while an event waits behind the speech, does not touch. Neither pace skips the speech.
TEST_F(MatchPlayback, AHeldXHurriesTheTypingWhileEventsWaitBehindTheSpeech) {
  const int speed = cache._text_speed;
  cache._text_speed = 1;
  struct pace_case {
    bool x_held;
    // From the first letter to the end of the 31-letter text, which runs on from its 18th letter to
    // the lower line: each line's last step included, and with X held the lower line's first letter
    // at the box's own pace.
    int frames;
  };
  for (const pace_case c : {pace_case{false, 30 * 4 + 2 * 4}, pace_case{true, 30 + 3}}) {
    SCOPED_TRACE(c.x_held);
    events.clear();
    box().clear();
    cache._match = match_data();
    running_match(hero_alone, hedgehog_alone);
    deliver(event(1, 2, {}, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE") + event(1, 2, {}, "NEXT"));
    for (int i = 0; i < 100 && box()._letter_it == 0; ++i) frame();
    ASSERT_EQ(box()._letter_it, 1);
    int typing = 0;
    while (!box().final_letter() && typing < 300) {
      EXPECT_TRUE(match->block_input());
      if (c.x_held)
        frame({SDL_SCANCODE_X});
      else
        frame();
      ++typing;
    }
    EXPECT_EQ(typing, c.frames);
    EXPECT_EQ(box()._len, 31) << "the first speech still shows";
    EXPECT_EQ(match_events_left(), 1u);
  }
  cache._text_speed = speed;
}

// The hub types its speech once a frame in the world; the match types the same box at that pace,
// whether or not the chat log runs beside it.
TEST_F(MatchPlayback, TheSpeechTypesAtTheWorldsPaceWithOrWithoutAChatLine) {
  const auto letters_after = [](int n) {
    speech_dialog alone;
    alone.make_dialogue_rectangle(nvn_dir(2));
    alone.set_string("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE");
    alone._state = speech_dialog::PRINTING;
    alone.start(2, 0, 0, 20);
    for (int i = 0; i < n; ++i) alone.update(1);
    return alone._letter_it;
  };
  create_gui();
  for (bool chat_line : {false, true}) {
    SCOPED_TRACE(chat_line);
    events.clear();
    box().clear();
    cache._match = match_data();
    running_match(hero_alone, hedgehog_alone);
    if (chat_line) gui->_chat_dialog.add_message("BOB", "hi", 63999);
    deliver(event(1, 2, {}, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE"));
    frame();
    frames(12);
    EXPECT_EQ(box()._letter_it, letters_after(12));
  }
  destroy_gui();
}

}  // namespace GLIMMERKIN_TEST_FILE
