// The developer's panel: which function key starts which scene, keys pressed together, a scene
// queued behind a running one, and the "developer-keys" switch that lets the frame loop read it.
#include "showcase/developer_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animation/boot_sequence.h"
#include "program/frame_loop.h"
#include "game/events/epq.h"
#include "platform/globals.h"
#include "gui/gui.h"
#include "gui/player_free.h"
#include "platform/input.h"
#include "sequences/gramps.h"
#include "sequences/granny.h"
#include "sequences/prototype.h"
#include "sequences/story_sequences.h"
#include "sequences/truck.h"
#include "sequences/zav_lab.h"
#include "program/startup.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/pixel_kit.h"
#include "tests/kit/queue_record.h"

namespace GLIMMERKIN_TEST_FILE {

using lines = std::vector<std::string>;
using queue_record::alone;
using queue_record::recorded;

// Takes the left side by value and appends to that copy, so neither operand changes and a chain
// such as alone(x) + alone(y) + alone(z) reads as the queue would after the three ran in that
// order.
lines operator+(lines a, const lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A sequence already playing: the panel's scenes must queue behind it.
void running_sequence() {
  epq::dialog_speech("Already talking.", 58);
  epq::wait_for_speech_to_close();
}

constexpr int grandfather = 213, professor = 208;

// Members are built in the order declared: lent takes fixture.layout, so it must stay below
// fixture. The panel acts on globals (events, cache, world, developer_keys), which the tests set
// up directly and TearDown puts back.
struct DeveloperKeys : ::testing::Test {
  pixel_kit::video_session video{1};
  event_kit::event_session session;
  entity_kit::entity_world fixture;
  world_kit::lent_map lent{fixture.layout};

  void SetUp() override {
    ASSERT_TRUE(video.ok);
    // Drops whatever SDL has queued so far, so the first frame of a test polls only the keys that
    // test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    start_with({"glimmerkin", "developer-keys"});
  }
  void TearDown() override {
    _gui_::screen::_id = 0;
    developer_keys = false;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    fixture.own._entity.reset();
    cache = _cache_();
  }

  // Logged in, the player's figure standing on the map of that id.
  void in_the_world(int map_id) {
    // Only the map's id changes; the layout stays the one the fixture lent. The tests can
    // therefore move the player to map 3 or 9 without loading a map.
    cache._logged_in = true;
    fixture.own._entity = fixture.place(1, 190, 64, 64);
    world->_map->_id = map_id;
  }

  static void start_with(std::vector<const char*> args) {
    // Cleared first, so a true value afterwards can only come from these arguments and not from
    // the start in SetUp.
    developer_keys = false;
    read_arg(static_cast<int>(args.size()), const_cast<char**>(args.data()));
  }
  // One frame's polling and input step with these keys going down, pushed as SDL events.
  static void frame(std::initializer_list<SDL_Scancode> keys) {
    // All presses are pushed before the single poll, which is what makes them keys of one frame.
    // The event is zeroed, so its repeat field is 0 and each counts as a fresh press, not as a
    // held key.
    for (SDL_Scancode k : keys) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.state = SDL_PRESSED;
      e.key.keysym.scancode = k;
      ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    SDL_Event buffer{};
    poll_api(buffer);
    input();
  }
};

TEST_F(DeveloperKeys, KeysWithoutASceneStartNothing) {
  running_sequence();
  // Recorded with a sequence already queued: the comparison then catches a key that empties the
  // queue as well as one that adds to it.
  const lines before = recorded();
  frame({SDL_SCANCODE_F6, SDL_SCANCODE_F9, SDL_SCANCODE_F11, SDL_SCANCODE_F12});
  EXPECT_EQ(recorded(), before);
}

TEST_F(DeveloperKeys, AKeyDuringASequenceQueuesItsSceneBehindIt) {
  in_the_world(1);
  struct key_case {
    SDL_Scancode key;
    void (*scene)();
  };
  for (const key_case c : {key_case{SDL_SCANCODE_F4, event_sequence_truck}, {SDL_SCANCODE_F10, __ember_ending2}}) {
    // Worked out before the running sequence goes into the live queue, so the expectation is the
    // speech's lines followed by the scene's.
    const lines expected = alone(running_sequence) + alone(c.scene);
    running_sequence();
    frame({c.key});
    EXPECT_EQ(recorded(), expected) << c.key;
    // Without this the second case would find the first one's speech and truck scene still ahead
    // of its own events.
    events.clear();
  }
}

TEST_F(DeveloperKeys, KeysOfOneFrameStartTheirScenesInTheTablesOrder) {
  in_the_world(1);
  // The keys go down as F10, F4, F2, F1 but the scenes are expected as F1, F2, F4, F10, so the
  // order of arrival must not matter.
  const lines expected = alone(boot_sequence) + alone(start_title_screen) + alone(event_sequence_truck) +
                         alone(__ember_ending2);
  ASSERT_FALSE(expected.empty());
  frame({SDL_SCANCODE_F10, SDL_SCANCODE_F4, SDL_SCANCODE_F2, SDL_SCANCODE_F1});
  EXPECT_EQ(recorded(), expected);
}

TEST_F(DeveloperKeys, TheNewCharacterKeyStartsOverFromAnEmptyQueue) {
  cache._logged_in = true;
  running_sequence();
  frame({SDL_SCANCODE_F3});
  // Nothing of the speech is left: unlike the keys that queue behind a running sequence, this one
  // empties the queue before adding its own two events.
  EXPECT_EQ(recorded(), (lines{"general 11", "general 30"}));

  // Before the log-in it leaves the queue and the log-in screen alone.
  events.clear();
  cache._logged_in = false;
  running_sequence();
  const lines before = recorded();
  const std::string out = event_kit::printed([] { frame({SDL_SCANCODE_F3}); });
  EXPECT_EQ(recorded(), before);
  // The whole output is compared, so a second line or a missing line end fails too.
  EXPECT_EQ(out, "Developer key F3 (the new-character screen) does nothing here: it needs an accepted log-in "
                 "(the title screen follows it)\n");
}

// The battle prototype's ending leaves its closing card up, holding the event player; the title
// screen's key takes the program off it.
TEST_F(DeveloperKeys, TheTitleScreensKeyLeavesTheEndingsClosingCard) {
  in_the_world(1);
  frame({SDL_SCANCODE_F10});
  queue_record::play(*session.core, 5000);
  // The queue has run dry while the icon controller still runs: what holds the program now is the
  // card, not an event waiting its turn.
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(session.core->_icon_controller._running);
  EXPECT_TRUE(core_controller_running());
  frame({SDL_SCANCODE_F2});
  queue_record::play(*session.core, 100);
  EXPECT_FALSE(session.core->_icon_controller._running);
  const std::string title_menu = "start_screen " + std::to_string(int(hub_screen::TITLE_MENU));
  // Matches the start of the logged call, so whatever the log writes after the screen's number
  // does not matter.
  EXPECT_TRUE(std::any_of(event_kit::fakes::log.begin(), event_kit::fakes::log.end(),
                          [&](const std::string& call) { return call.rfind(title_menu, 0) == 0; }))
      << ::testing::PrintToString(event_kit::fakes::log);
}

// Where the player stands, each key plays its scene or leaves everything as it was with one line
// saying what the scene needs.
TEST_F(DeveloperKeys, AKeyPlaysItsSceneOnlyWhereTheSceneCanPlay) {
  // An authorization error brings the log-in screen back with the flag of the last log-in still set.
  enum place { log_in_screen, log_in_again, title_screen, map_1, map_3_grandfather, map_9_professor, place_count };
  const char* const place_names[] = {"log-in screen", "log-in screen after an authorization error", "title screen",
                                     "map 1", "map 3", "map 9"};
  // Null in the table below means that the scene plays; any other entry is the text the refusal
  // must contain.
  constexpr const char* plays = nullptr;
  const char* const log_in = "an accepted log-in";
  const char* const figure = "the player's figure in the world";
  const char* const road = "the world's map 1";
  const char* const gramps = "the grandfather in the world";
  const char* const prof = "the professor in the world";
  // The needs stand in the order of the place enum. F5's row, for example, plays on map 1 and asks
  // for the road on maps 3 and 9. Only one need is named when several are missing: F7 on the title
  // screen lacks both the figure and the grandfather, and the line asks for the figure.
  const struct {
    SDL_Scancode key;
    void (*scene)();
    const char* needs[place_count];
  } keys[] = {
      {SDL_SCANCODE_F1, boot_sequence, {log_in, log_in, plays, plays, plays, plays}},
      {SDL_SCANCODE_F2, start_title_screen, {log_in, log_in, plays, plays, plays, plays}},
      {SDL_SCANCODE_F3, play_new_char_1, {log_in, log_in, plays, plays, plays, plays}},
      {SDL_SCANCODE_F4, event_sequence_truck, {figure, figure, figure, plays, plays, plays}},
      {SDL_SCANCODE_F5, introduction_granny_part1_outdoor, {figure, figure, figure, plays, road, road}},
      {SDL_SCANCODE_F7, tutorial_gramps_pt1_talk_to, {figure, figure, figure, gramps, plays, gramps}},
      {SDL_SCANCODE_F8, tutorial_zav_lab_pt1, {figure, figure, figure, prof, prof, plays}},
      {SDL_SCANCODE_F10, __ember_ending2, {figure, figure, figure, plays, plays, plays}},
  };
  // Each place is built from nothing, then all eight keys are tried in it. Clearing the entities
  // matters: the grandfather placed for map 3 would otherwise still stand in the world at map 9,
  // where F7 must be refused for want of him.
  for (int p = 0; p < place_count; ++p) {
    cache = _cache_();
    fixture.own._entity.reset();
    world->_entities.clear();
    // The flag is set on the second log-in screen too; there only the screen's id tells the panel
    // that no log-in is in force.
    cache._logged_in = p != log_in_screen;
    _gui_::screen::_id = p == log_in_again ? _gui_::screen_id_of(screen_start::login) : 0;
    // Relies on the three maps coming last in the enum. The places before them leave the player
    // without a figure.
    if (p >= map_1) in_the_world(p == map_1 ? 1 : p == map_3_grandfather ? 3 : 9);
    if (p == map_3_grandfather) fixture.place(7, grandfather, 112, 64);
    if (p == map_9_professor) fixture.place(8, professor, 32, 32);
    for (const auto& k : keys) {
      const std::string where = std::string(place_names[p]) + ", key " + std::to_string(k.key);
      const char* needs = k.needs[p];
      if (needs == plays) {
        const lines expected = alone(k.scene);
        // The scene played alone left its notices unread; the key's play numbers them afresh.
        drop_waiting_questions();
        // An empty expectation would match a key that did nothing.
        ASSERT_FALSE(expected.empty()) << where;
        const std::string out = event_kit::printed([&] { frame({k.key}); });
        EXPECT_EQ(recorded(), expected) << where;
        EXPECT_EQ(out.find("Developer key"), std::string::npos) << where << ": " << out;
      } else {
        // Gives a refused key something to disturb: with an empty queue, a key that wrongly
        // cleared it would go unnoticed.
        running_sequence();
        const lines before = recorded();
        const std::string out = event_kit::printed([&] { frame({k.key}); });
        EXPECT_EQ(recorded(), before) << where;
        EXPECT_EQ(out.rfind("Developer key F", 0), 0u) << where << ": " << out;
        EXPECT_NE(out.find(std::string("does nothing here: it needs ") + needs), std::string::npos)
            << where << ": " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << where << ": " << out;
      }
      events.clear();
    }
  }
}

TEST_F(DeveloperKeys, WithoutTheSwitchTheFrameLoopNeverReadsThePanel) {
  for (auto args : {std::vector<const char*>{"glimmerkin"}, {"glimmerkin", "placeholder", "3"},
                    // The program's own name is no switch.
                    {"developer-keys"}}) {
    start_with(args);
    EXPECT_FALSE(developer_keys);
    running_sequence();
    const lines before = recorded();
    frame({SDL_SCANCODE_F4, SDL_SCANCODE_F10, SDL_SCANCODE_F1});
    EXPECT_EQ(recorded(), before);
    events.clear();
  }
  // The switch is found behind other arguments, not just directly after the program's name.
  start_with({"glimmerkin", "placeholder", "3", "developer-keys"});
  EXPECT_TRUE(developer_keys);
}

TEST_F(DeveloperKeys, WorldTokensStartTheTruckAndTheLabTheKeysReplay) {
  // The same functions stand beside F4 and F8 in the table of scenes above, so a key replays what
  // the story itself starts.
  EXPECT_EQ(default_story_sequences.play_truck_sequence_2, &event_sequence_truck);
  EXPECT_EQ(default_story_sequences.play_white_5, &tutorial_zav_lab_pt1);
}

// The notice queues its three prompts and then the learn-move menu (dialog 17).
TEST_F(DeveloperKeys, TheLevelUpShowcaseOpensTheGameMenuThenTheNotice) {
  // Static because a lambda without captures writes to it; cleared because a static outlives one
  // run of the test.
  static lines calls;
  calls.clear();
  const menu_builders saved = _gui_::builders;
  _gui_::builders.game_menu = [] {
    calls.push_back("game menu, " + std::to_string(events.size()) + " events queued");
  };
  _gui_ hub;
  // The cast gives both entries one type for the list. With a null hub the same seven events are
  // expected, but no game menu.
  for (_gui_* with : {&hub, static_cast<_gui_*>(nullptr)}) {
    const lines q = alone([&] { play_start_level_up(with); });
    ASSERT_EQ(q.size(), 7u);
    EXPECT_EQ(q.front().rfind("dialog 15 ", 0), 0u) << q.front();
    EXPECT_EQ(q.back(), "dialog 17");
  }
  // One entry for two calls shows that the null hub opened no menu, and the count of 0 shows that
  // the menu came before the notice queued anything.
  EXPECT_EQ(calls, lines{"game menu, 0 events queued"});
  _gui_::builders = saved;
}

}  // namespace GLIMMERKIN_TEST_FILE
