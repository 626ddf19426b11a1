// The developer's panel: which function key starts which scene, keys pressed together, a scene
// queued behind a running one, and the "developer-keys" switch that lets the frame loop read it.
#include "showcase/developer_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/boot_sequence.h"
#include "frame_loop.h"
#include "game/events/epq.h"
#include "game/match_hooks.h"
#include "gui/gui.h"
#include "input.h"
#include "sequences/prototype.h"
#include "sequences/story_sequences.h"
#include "sequences/truck.h"
#include "sequences/zav_lab.h"
#include "shell.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/pixel_kit.h"
#include "tests/sequences/queue_record.h"

namespace {

using lines = std::vector<std::string>;
using queue_record::alone;
using queue_record::recorded;

// The left operand is taken by value, so joining records builds a new list and leaves both
// operands unchanged.
lines operator+(lines a, const lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A sequence already playing: the panel's scenes must queue behind it.
void running_sequence() {
  epq::dialog_speech("Already talking.", 58);
  epq::wait_for_speech_to_close();
}

// video is declared before session, so it is built first and destroyed last. The fixture also owns
// two things that outlive a test: the developer_keys flag and SDL's event queue. Both are reset on
// the way in and on the way out.
struct DeveloperKeys : ::testing::Test {
  pixel_kit::video_session video{1};
  event_kit::event_session session;

  void SetUp() override {
    ASSERT_TRUE(video.ok);
    // Key events left over from earlier would otherwise be polled by the first frame() of this
    // test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    start_with({"glimmerkin", "developer-keys"});
  }
  void TearDown() override {
    developer_keys = false;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  static void start_with(std::vector<const char*> args) {
    // Cleared first, so that afterwards the flag shows only what these arguments switched on, not
    // an earlier call's result.
    developer_keys = false;
    read_arg(static_cast<int>(args.size()), const_cast<char**>(args.data()));
  }
  // One frame's polling and input step with these keys going down, pushed as SDL events.
  static void frame(std::initializer_list<SDL_Scancode> keys) {
    for (SDL_Scancode k : keys) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.state = SDL_PRESSED;
      e.key.keysym.scancode = k;
      // A pushed event returns 1; 0 means filtered out and a negative value an error. A failure
      // here leaves frame() only, and the calling test runs on.
      ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    SDL_Event buffer{};
    // Polling has to come before input(), which acts on the keys taken from SDL's queue.
    poll_api(buffer);
    input();
  }
};

TEST_F(DeveloperKeys, KeysWithoutASceneStartNothing) {
  running_sequence();
  // Compared with the record before the keys rather than with an empty one, so a key that wiped
  // the running sequence would fail too.
  const lines before = recorded();
  frame({SDL_SCANCODE_F6, SDL_SCANCODE_F9, SDL_SCANCODE_F11, SDL_SCANCODE_F12});
  EXPECT_EQ(recorded(), before);
}

TEST_F(DeveloperKeys, AKeyDuringASequenceQueuesItsSceneBehindIt) {
  struct key_case {
    SDL_Scancode key;
    void (*scene)();
  };
  for (const key_case c : {key_case{SDL_SCANCODE_F4, event_sequence_truck}, {SDL_SCANCODE_F10, __ember_ending2}}) {
    // The running sequence's record comes first and the scene's own follows it whole, so a scene
    // that cut in front or cleared the queue would not match.
    const lines expected = alone(running_sequence) + alone(c.scene);
    running_sequence();
    frame({c.key});
    EXPECT_EQ(recorded(), expected) << c.key;
    // Without this the second key would find the first key's events still queued.
    events.clear();
  }
}

TEST_F(DeveloperKeys, KeysOfOneFrameStartTheirScenesInTheTablesOrder) {
  const lines expected = alone(boot_sequence) + alone(start_title_screen) + alone(event_sequence_truck) +
                         alone(__ember_ending2);
  // If the scenes recorded nothing, the comparison below would hold without proving anything.
  ASSERT_FALSE(expected.empty());
  // Pushed in the reverse of the expected order, so the order of the events cannot produce the
  // result by itself.
  frame({SDL_SCANCODE_F10, SDL_SCANCODE_F4, SDL_SCANCODE_F2, SDL_SCANCODE_F1});
  EXPECT_EQ(recorded(), expected);
}

TEST_F(DeveloperKeys, TheNewCharacterKeyStartsOverFromAnEmptyQueue) {
  running_sequence();
  frame({SDL_SCANCODE_F3});
  // Nothing of the running sequence is left: unlike the scene keys above, this one drops what was
  // queued before adding its own two events.
  EXPECT_EQ(recorded(), (lines{"general 11", "general 30"}));
}

TEST_F(DeveloperKeys, WithoutTheSwitchTheFrameLoopNeverReadsThePanel) {
  for (auto args : {std::vector<const char*>{"glimmerkin"}, {"glimmerkin", "placeholder", "3"},
                    // The program's own name is no switch.
                    {"developer-keys"}}) {
    start_with(args);
    EXPECT_FALSE(developer_keys);
    running_sequence();
    const lines before = recorded();
    // F4 and F10 do start scenes when the switch is on, so an unchanged record here comes from the
    // missing switch.
    frame({SDL_SCANCODE_F4, SDL_SCANCODE_F10, SDL_SCANCODE_F1});
    EXPECT_EQ(recorded(), before);
    events.clear();
  }
  // The switch also counts when it stands behind other arguments.
  start_with({"glimmerkin", "placeholder", "3", "developer-keys"});
  EXPECT_TRUE(developer_keys);
}

TEST_F(DeveloperKeys, WorldTokensStartTheTruckAndTheLabTheKeysReplay) {
  EXPECT_EQ(default_story_sequences.play_truck_sequence_2, &event_sequence_truck);
  EXPECT_EQ(default_story_sequences.play_white_5, &tutorial_zav_lab_pt1);
}

TEST_F(DeveloperKeys, TheLevelUpShowcaseOpensTheGameMenuThenTheNotice) {
  // Lambdas without captures can still reach a static local. It keeps its contents when the test
  // is repeated in one process, hence the clear.
  static lines calls;
  calls.clear();
  const menu_builders saved = _gui_::builders;
  _gui_::builders.game_menu = [] { calls.push_back("game menu"); };
  match_hooks.level_up_with_move_prompt = [] { calls.push_back("level up"); };
  _gui_ hub;
  play_start_level_up(&hub);
  EXPECT_EQ(calls, (lines{"game menu", "level up"}));
  calls.clear();
  // Without a hub the menu step is left out, but the notice still comes.
  play_start_level_up(nullptr);
  EXPECT_EQ(calls, lines{"level up"});
  _gui_::builders = saved;
}

}  // namespace
