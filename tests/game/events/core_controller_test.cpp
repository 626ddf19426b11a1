#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "game/events/epq.h"
#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "game/world/camera.h"
#include "game/draw/icon.h"
#include "game/draw/post_processing.h"
#include "game/draw/video_effect.h"
#include "platform/globals.h"
#include "game/entities/entity_lookup.h"
#include "game/world/phaser.h"
#include "sequences/story_sequences.h"
#include "shared/map_profile.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/world_kit.h"
#include "tests/platform/audio_fixtures.h"

namespace GLIMMERKIN_TEST_FILE {

using event_kit::calls;
using event_kit::fakes;
using event_kit::press;
using event_kit::printed;

// A program folder with a level file for each map id (40 x 40 tiles of one painted tile set), a
// fresh world to load them into, and the music noted as the mixer would start it.
struct level_folder {
  world_kit::program_folder folder;
  world_kit::world_session session;

  explicit level_folder(std::initializer_list<int> ids) {
    for (int id : ids) {
      world_kit::test_map t(40, 40);
      world_kit::sheet s("kit_level_tiles", 1, 1);
      s.solid(0, 0, 3);
      t.add(s);
      t.fill(0, t.gid(0, 0));
      EXPECT_TRUE(t.write(std::string("tilemap/") + shared::get_map(id)->_filepath));
    }
    audio::_awaiting_mixer = true;
    audio::_music_id = -1;
  }
  ~level_folder() {
    audio::_awaiting_mixer = false;
    audio::_music_id = -1;
    phaser = _phaser_();
  }
  int loaded() const { return world->_map ? world->_map->_id : 0; }
};

class CoreController : public ::testing::Test {
 protected:
  event_kit::event_session session;
  _core_controller_& core = *session.core;

  // Frames from 1: each clears the frame's keys, runs the body and updates the core controller as
  // the frame loop does; returns the first frame on which the log holds line, or 0.
  int frame_of(const std::string& line, int frames) {
    for (int f = 1; f <= frames; ++f) {
      core.update(1);
      for (const std::string& l : fakes::log)
        if (l == line) return f;
    }
    return 0;
  }
  void marker(const char* text) { events.dialog(15, text); }
  calls prompts() const {
    calls found;
    for (const std::string& l : fakes::log)
      if (l.rfind("prompt ", 0) == 0) found.push_back(l.substr(7));
    return found;
  }
};

TEST_F(CoreController, ASleepHoldsTheQueueForItsFramesAndBlocksInputMeanwhile) {
  for (int duration : {60, 0, 1}) {
    SCOPED_TRACE(duration);
    fakes::log.clear();
    epq::sleep(duration);
    marker("after");
    // The sleep is reached on frame 1; the event behind it plays duration frames later, and a sleep
    // of 0 still holds it until the next frame.
    EXPECT_EQ(frame_of("prompt after", 100), 1 + std::max(duration, 1));
    EXPECT_TRUE(events.empty());
  }
  epq::sleep(5);
  core.update(1);
  EXPECT_TRUE(core.disable_input());
  fakes::hub_running = true;
  core.input();
  EXPECT_EQ(fakes::log, (calls{"prompt after"})) << "the hub gets no input";
  core.clear_delays();
  core.input();
  EXPECT_EQ(fakes::log.back(), "hub_input");
}

TEST_F(CoreController, ASleepLeftBehindByAnEmptiedQueueStillRunsDown) {
  epq::sleep(3);
  core.update(1);
  events.clear();
  EXPECT_TRUE(core.running());
  core.update(1);
  core.update(1);
  EXPECT_TRUE(core.disable_input());
  core.update(1);
  EXPECT_FALSE(core.disable_input());
  EXPECT_FALSE(core.running());
}

TEST_F(CoreController, EventLoopReturnsTwoOnAnEmptyQueueAndOneOnAHeldFront) {
  EXPECT_EQ(core.event_loop(0), 2);
  epq::wait_for_speech_to_close();
  fakes::speech_state = 1;
  EXPECT_EQ(core.event_loop(0), 1);
  fakes::speech_state = 0;
  EXPECT_EQ(core.event_loop(0), 2);
  EXPECT_TRUE(events.empty());
}

TEST_F(CoreController, WaitHoldsOnFifty54_57And58OfAnyGroupAndOnASleep) {
  EXPECT_FALSE(core.wait());
  for (int group = 0; group <= 8; ++group)
    for (int id : {50, 54, 57, 58, 53}) {
      events.clear();
      events._q.emplace_back(group, id);
      EXPECT_EQ(core.wait(), id != 53) << group << " " << id;
    }
  events.clear();
  epq::sleep(2);
  core.update(1);
  events.clear();
  EXPECT_TRUE(core.wait());
}

TEST_F(CoreController, RunningStaysTrueWhileALevelIsPendingEvenWithAnEmptyQueue) {
  level_folder levels({3});
  world_kit::test_map frozen(10, 10);
  phaser._map = world_kit::borrowed(frozen.m.get());
  EXPECT_FALSE(core.running());
  core._queue_world = level_order::of_level(3);
  EXPECT_TRUE(core.running());
  fakes::loading_held = true;
  core.queue_world();
  // The snapshot is released and the level loaded.
  EXPECT_FALSE(phaser._map);
  EXPECT_EQ(levels.loaded(), 3);
  const int palette = shared::get_map(3)->_palette;
  EXPECT_EQ(world->_color_palette, palette);
  EXPECT_EQ(fakes::log, (calls{"loading_unhold", "fade_in 0"}));
  EXPECT_FALSE(core._queue_world);
  // The player has no entity yet: the passage report is queued all the same, and nothing else runs.
  ASSERT_EQ(events.size(), 1);
  EXPECT_EQ(events.front()._group, event_packer::GENERAL);
  EXPECT_EQ(events.front()._id, 32);
  events.clear();
  EXPECT_FALSE(core.running());
  // The level already there is not read again, and every other step runs: its profile's palette
  // applies and the passage report is queued.
  fakes::log.clear();
  world->_color_palette = palette + 1;
  const std::shared_ptr<map> loaded = world->_map;
  core._queue_world = level_order::of_level(3);
  fakes::loading_held = true;
  EXPECT_EQ(printed([&] { core.queue_world(); }), "\tMap already loaded.\n");
  EXPECT_EQ(world->_map, loaded);
  EXPECT_EQ(world->_color_palette, palette);
  EXPECT_EQ(fakes::log, (calls{"loading_unhold", "fade_in 0"}));
  ASSERT_EQ(events.size(), 1);
  EXPECT_EQ(events.front()._id, 32);
  events.clear();
  // A level without a map profile loads nothing and goes without the palette step.
  fakes::log.clear();
  phaser._map = world_kit::borrowed(frozen.m.get());
  core._queue_world = level_order::of_level(99);
  fakes::loading_held = true;
  EXPECT_EQ(printed([&] { core.queue_world(); }), "\tMap not found.\n\tMap table failed.\n");
  EXPECT_FALSE(phaser._map);
  EXPECT_EQ(levels.loaded(), 3);
  EXPECT_EQ(fakes::log, (calls{"loading_unhold", "fade_in 0"}));
  fakes::log.clear();
  phaser._map = world_kit::borrowed(frozen.m.get());
  core.queue_world();
  EXPECT_TRUE(fakes::log.empty()) << "without a pending level nothing loads";
  EXPECT_TRUE(phaser._map);
}

// Before the world (no level loaded, no loading screen held for one) an order is kept pending
// whatever the fader, until CONTINUE's held loading screen asks for it. In the world an order loads
// at once after a fade from dark began, else becomes pending.
TEST_F(CoreController, WorldSixLoadsAtOnceAfterAFadeInBeganElseBecomesPending) {
  level_folder levels({5, 6});
  fakes::fader_velocity = -4;
  epq::queue_world(level_order::of_level(5));
  core.update(1);
  EXPECT_EQ(levels.loaded(), 0);
  EXPECT_EQ(core._queue_world, level_order::of_level(5));
  core.queue_world();
  EXPECT_EQ(levels.loaded(), 0) << "kept until the world is asked for";
  fakes::loading_held = true;
  core.queue_world();
  EXPECT_EQ(levels.loaded(), 5);
  // The held loading screen lets go; the fade from dark already runs.
  EXPECT_EQ(fakes::log, calls{"loading_unhold"});
  EXPECT_FALSE(core._queue_world);
  fakes::log.clear();
  epq::queue_world(level_order::of_level(6));
  core.update(1);
  EXPECT_EQ(levels.loaded(), 6);
  EXPECT_TRUE(fakes::log.empty());
  EXPECT_FALSE(core._queue_world);
  for (int velocity : {0, 4}) {
    fakes::fader_velocity = velocity;
    epq::queue_world(level_order::of_level(5));
    core.update(1);
    EXPECT_TRUE(fakes::log.empty());
    EXPECT_EQ(levels.loaded(), 6);
    EXPECT_EQ(core._queue_world, level_order::of_level(5));
  }
}

TEST_F(CoreController, DialogTenAndWorld44PassAndAnIdWithoutACaseGoesWithItsLine) {
  events.dialog(10);
  const float answer = 44;
  events.dialog(10, &answer, 1);
  epq::set_world_palette(3);
  events.general(28);
  marker("through");
  core.update(1);
  EXPECT_EQ(fakes::log, (calls{"game_dialog 48", "game_dialog 44", "prompt through"}));
  EXPECT_TRUE(events.empty());

  const struct {
    int group, id;
    const char* line;
  } strays[] = {
      {1, 127, "ERROR\tevent_player::loop_general(event *): case not found (127)\n"},
      {2, 100, "ERROR\tdialogue_event(): case not found (100)\n"},
      {3, 8, "ERROR\tevent_player::loop_battle(): case not found (8)\n"},
      {4, 1, "ERROR\tevent_player::loop_icon(event *): case not found (1)\n"},
      {5, 9, "ERROR\tvfx_event(): case not found (9)\n"},
      {6, 3, "ERROR\tevent_player::switch_world_event(event *): case not found (3)\n"},
      {7, 3, "ERROR\tevent_player::loop_camera(event *evt): case not found (3)\n"},
      {8, 90, "ERROR\tswitching to entity event (90) failed!\n"},
      {9, 1, "ERROR\tevent_loop(): group id not found (9)\n"},
      {-1, 1, "ERROR\tevent_loop(): group id not found (-1)\n"},
  };
  for (const auto& s : strays) {
    events._q.emplace_back(s.group, s.id);
    EXPECT_EQ(printed([&] { core.update(1); }), s.line);
    EXPECT_TRUE(events.empty()) << s.line;
  }
}

TEST_F(CoreController, GeneralFiftyStaysUntilTheMatchTakesIt) {
  epq::wait_for_any_key();
  marker("after");
  for (int f = 0; f < 5; ++f) EXPECT_EQ(printed([&] { core.update(1); }), "");
  EXPECT_EQ(events.size(), 2);
  events.pop_front();
  core.update(1);
  EXPECT_EQ(prompts(), (calls{"after"}));
}

TEST_F(CoreController, TheConfirmBoxAnswersThroughTheMenuConditionsAndIsDeleted) {
  // The stories of answers 7 and 4.
  story_sequences.introduction_granny_part3_ending = [] { fakes::note("granny ending"); };
  story_sequences.tutorial_zav_lab_pt2_yes = [](int chip) { fakes::note("lab chip " + std::to_string(chip)); };
  epq::confirmation_dialog(7, 8, 20);
  core.update(1);
  ASSERT_NE(core._cfm_dialog, nullptr);
  EXPECT_EQ(fakes::log, (calls{"cfm question 20 7 8 112 64 48 32"}));
  EXPECT_TRUE(core.running());
  // X and UP in one frame: the box answers and nothing moves.
  press(SDL_SCANCODE_X);
  press(SDL_SCANCODE_UP);
  core.input();
  EXPECT_EQ(fakes::log, (calls{"cfm question 20 7 8 112 64 48 32", "granny ending"}));
  EXPECT_EQ(core._cfm_dialog, nullptr);
  EXPECT_EQ(fakes::boxes, 0);

  // DOWN moves the selection; a second box releases the first and asks its own question.
  epq::confirmation_dialog(1, 2, 34);
  epq::confirmation_dialog(3, 4, 35);
  core.update(1);
  EXPECT_EQ(fakes::boxes, 1);
  EXPECT_EQ(fakes::log.back(), "cfm question 35 3 4 112 64 48 32");
  nvl::input::clear();
  press(SDL_SCANCODE_DOWN);
  core.input();
  nvl::input::clear();
  press(SDL_SCANCODE_X);
  core.input();
  EXPECT_EQ(fakes::log.back(), "lab chip 3");
  story_sequences = default_story_sequences;
}

// A menu, a screen or a text under the box would otherwise act on the key that answered it.
TEST_F(CoreController, AKeyTheConfirmBoxTakesReachesNothingUnderIt) {
  struct key_case {
    SDL_Scancode key;
    calls input;  // what the frame's input did
    bool box_after;
  };
  const key_case cases[] = {
      {SDL_SCANCODE_X, {}, false},
      {SDL_SCANCODE_UP, {"cfm_nav up"}, true},
      {SDL_SCANCODE_DOWN, {"cfm_nav down"}, true},
      {SDL_SCANCODE_Z, {"hub_input"}, true},
      {SDL_SCANCODE_LEFT, {"hub_input"}, true},
  };
  fakes::hub_running = true;
  for (const key_case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    epq::confirmation_dialog(200, 201, 20);  // answers no story takes
    core.update(1);
    ASSERT_NE(core._cfm_dialog, nullptr);
    fakes::log.clear();
    nvl::input::clear();
    press(c.key);
    core.input();
    EXPECT_EQ(fakes::log, c.input);
    EXPECT_EQ(core._cfm_dialog != nullptr, c.box_after);
  }
  nvl::input::clear();
}

TEST_F(CoreController, DrawingGoesByDepthThenTheReelTheBoxAndThePrompt) {
  fakes::speech_state = 1;
  fakes::speech_z = 1;
  fakes::prompt_running = true;
  core._dialog_controller.open_text_reel(1, 2, 3);
  epq::confirmation_dialog(1, 2, 20);
  core.update(1);
  fakes::log.clear();
  core.draw(3, 4);
  EXPECT_EQ(fakes::log, (calls{"speech_draw 3 4", "draw_text_reel 3 4", "cfm_draw", "draw_prompt"}));
}

class CoreAudio : public CoreController {
 protected:
  world_kit::program_folder folder;

  audio_session sound;

  void SetUp() override {
    ASSERT_TRUE(sound.ok) << SDL_GetError();
    write_file(audio_file_paths[27], wav_file(2000));
    write_music(5);
    write_music(0);  // music 0 is the silence clearing plays
  }
  void TearDown() override { cache = _cache_(); }
};

TEST_F(CoreAudio, SkippingRemovesUpToTheCheckpointAndClearsWhatTheStretchStarted) {
  // An unskippable checkpoint first, or no skippable one: nothing happens.
  epq::unskippable_checkpoint();
  epq::dialog_speech("A");
  epq::skippable_checkpoint();
  EXPECT_FALSE(core.try_skip());
  EXPECT_EQ(events.size(), 3);
  events.clear();
  epq::dialog_speech("A");
  EXPECT_FALSE(core.try_skip());
  events.clear();
  // The checkpoint at the front: skipped, nothing removed.
  epq::skippable_checkpoint();
  EXPECT_TRUE(core.try_skip());
  EXPECT_EQ(events.size(), 1);
  events.clear();

  // Everything a stretch starts, then [dialog 53, general 105, general 117, dialog 2].
  audio::play_sound(1, 27, 0);
  audio::play_music(5, 0);
  ASSERT_EQ(audio::_sound_id[1], 27);
  ASSERT_EQ(audio::_music_id, 5);
  core._icon_controller.insert(3, new icon());
  core._effect_controller.add(new video_effect());
  core._dialog_controller.open_text_reel(5, 4, 10);
  epq::cam_pos(16, 16);
  epq::sleep(30);
  core.update(1);
  events.clear();
  core._entity_controller._sequences.emplace_back(entity_event{});
  fakes::speech_state = 1;
  epq::wait_for_speech_to_close();
  epq::sleep(10);
  epq::skippable_checkpoint();
  epq::dialog_speech("NEXT");
  fakes::log.clear();
  press(SDL_SCANCODE_Z);
  core.input();
  ASSERT_EQ(events.size(), 2);
  EXPECT_EQ(events.front()._id, 117);
  EXPECT_FALSE(core._icon_controller._running);
  EXPECT_TRUE(core._effect_controller.empty());
  EXPECT_EQ(fakes::speech_state, 0);
  EXPECT_EQ(core._dialog_controller._text_reel, nullptr);
  EXPECT_EQ(fakes::reels, 0);
  EXPECT_TRUE(core._camera_controller.empty());
  EXPECT_TRUE(core._entity_controller.empty());
  EXPECT_EQ(core._sleep, 0);
  EXPECT_EQ(audio::_sound_id[1], 0);
  EXPECT_EQ(audio::_music_id, 0);
  core.update(1);
  EXPECT_EQ(fakes::log.back(), "speech_open down NEXT 0");
  EXPECT_TRUE(events.empty());
}

TEST_F(CoreAudio, SoundMusicAndVolumeEventsReachTheAudioLayer) {
  epq::play_sound(1, 27, 0);
  epq::play_music(5, music_loop);
  core.update(1);
  EXPECT_EQ(audio::_sound_id[1], 27);
  EXPECT_EQ(audio::_music_id, 5);
  epq::pause_music();
  core.update(1);
  EXPECT_EQ(paused_music, 5);
  events.general(126);
  core.update(1);
  EXPECT_EQ(audio::_music_id, 0);
}

TEST_F(CoreController, AHandlerThatEmptiesTheQueueAndAppendsLosesNothing) {
  gui_hooks.start_screen = [](hub_screen, char**) {
    events.clear();
    for (const char* t : {"one", "two", "three"}) events.dialog(15, t);
  };
  epq::go_to_character_selection_screen();
  marker("dropped");
  core.update(1);
  EXPECT_EQ(prompts(), (calls{"one", "two", "three"}));
  EXPECT_TRUE(events.empty());
}

TEST_F(CoreController, AnUpdateInsideTheLoopNeitherReplaysNorDropsTheFront) {
  gui_hooks.start_screen = [](hub_screen, char**) {
    fakes::note("start_screen");
    EXPECT_EQ(core_controller->event_loop(0), 1);
    core_controller->update(0);
    events.dialog(15, "late");
  };
  epq::go_to_character_selection_screen();
  marker("queued");
  core.update(1);
  EXPECT_EQ(fakes::log, (calls{"start_screen", "prompt queued", "prompt late"}));
  EXPECT_TRUE(events.empty());
}

// Appends past the queue's bound outside a packet (a story's, behind a full queue) are reported by
// the event player's frame, once, with their count.
TEST_F(CoreController, AFramesUpdateReportsWhatTheFullQueueRefused) {
  epq::wait_for_speech_to_close();
  fakes::speech_state = 1;
  for (int i = 0; i < event_packer::max_events + 3; ++i) marker("story");
  EXPECT_EQ(printed([&] { core.update(1); }), "ERROR\tevent_packer: queue full; events refused: 4.\n");
  EXPECT_EQ(events.size(), event_packer::max_events);
  EXPECT_EQ(printed([&] { core.update(1); }), "");
}

TEST_F(CoreController, AnEventAppendedBehindAHeldOneWaitsForIt) {
  gui_hooks.start_screen = [](hub_screen, char**) { events.dialog(15, "late"); };
  epq::go_to_character_selection_screen();
  epq::wait_for_speech_to_close();
  fakes::speech_state = 1;
  core.update(1);
  EXPECT_TRUE(prompts().empty());
  fakes::speech_state = 0;
  core.update(1);
  EXPECT_EQ(prompts(), (calls{"late"}));
}

// The outgoing packet's bytes: a keyword field, then the fields after it.
std::string out_bytes() { return std::string(outgoing_packet()._str, outgoing_packet()._len); }
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

TEST_F(CoreController, GeneralTwentyOneSendsTheTokenAndTheBytesUpToTheFirstZero) {
  outgoing_packet().clear();
  epq::send_action_token("\x02", "AB\0C", 4);
  epq::send_action_token("\x07", nullptr, 0);
  core.update(1);
  EXPECT_EQ(out_bytes(), bytes({3, 14, 3, 0, 4, 2, 0, 0, 0, 3, 'A', 'B', 0,  //
                                3, 14, 3, 0, 4, 7, 0, 0, 0, 1, 0}));
  outgoing_packet().clear();
}

TEST_F(CoreController, GeneralThirtyThreeSendsTheTokenAndRemovesEveryConditionOfIt) {
  world_token_condition a{._id = 5}, b{._id = 12}, c{._id = 12}, d{._id = 7};
  cache._data._token_triggers = {&a, &b, &c, &d};
  outgoing_packet().clear();
  epq::tell_server_world_token_was_completed(12);
  core.update(1);
  EXPECT_EQ(out_bytes(), bytes({3, 3, 9, 0, 4, 12, 0, 0, 0}));
  EXPECT_EQ(cache._data._token_triggers, (std::vector<world_token_condition*>{&a, &d}));
  cache._data._token_triggers.clear();
  outgoing_packet().clear();
}

TEST_F(CoreController, TheMatchConclusionsFadeAndReport) {
  outgoing_packet().clear();
  epq::battle_fade_out();
  epq::out_of_battle();
  core.update(1);
  EXPECT_EQ(fakes::log, (calls{"fade_out 14"}));
  EXPECT_EQ(out_bytes(), bytes({3, 10, 2, 0, 3, 10, 2, 0}));
  outgoing_packet().clear();
}

TEST_F(CoreController, SkippingAndEmptyingReleaseEveryAttachedObjectOnce) {
  for (bool skip : {true, false}) {
    SCOPED_TRACE(skip);
    epq::add_icon(2, new icon());
    epq::add_video_effect(new video_effect());
    epq::cam_pos(1, 2);
    epq::open_menu(3);
    epq::entity_movement_event_absolute(7, 2, 32, 32);
    epq::add_computer_entity(9, 203, 0, 0);
    epq::add_computer_entity_relative(9, 203, 0, 0, 4);
    events.vfx(1, video_effect());
    events.void1(1, 119, attachment(new int(2)));
    events.void1(1, 120, attachment(new int(3)));
    epq::post_proc({0, 0, 160, 144}, {1, 0, 160, 144});
    epq::post_proc_animation(post_processing_animation());
    epq::skippable_checkpoint();
    if (skip) {
      EXPECT_TRUE(core.try_skip());
      EXPECT_EQ(events.size(), 1);
    }
    events.clear();
  }
  // The sanitizer build reports whatever was not released.
}

TEST_F(CoreController, PlayedObjectsGoToTheirReceivers) {
  epq::add_icon(2, new icon());
  epq::add_video_effect(new video_effect());
  events.vfx(2, video_effect());
  epq::cam_pos(40, 16);
  epq::post_proc({0, 0, 160, 144}, {3, 0, 160, 144});
  core.update(1);
  EXPECT_NE(core._icon_controller.at(2), nullptr);
  EXPECT_TRUE(core._icon_controller._running);
  ASSERT_EQ(core._effect_controller._video_effects.size(), 2u);
  EXPECT_EQ(core._effect_controller._video_effects[1]->_z_depth, 1);
  EXPECT_EQ(camera.get_x(), 40);
  EXPECT_EQ(camera.get_y(), 16);
  EXPECT_EQ(core._post_fx._split._dst[0].x, 3);
  // The doll leaves slot 5 and lives on with the match, which keeps it.
  auto doll = std::make_shared<icon>();
  core._icon_controller.insert(5, doll);
  epq::remove_doll();
  fakes::doll_shows = true;
  core.update(1);
  EXPECT_EQ(core._icon_controller.at(5), doll.get());
  fakes::doll_shows = false;
  core.update(1);
  EXPECT_EQ(core._icon_controller.at(5), nullptr);
  EXPECT_EQ(doll.use_count(), 1);
}

TEST_F(CoreController, AnObjectAttachedAsAnotherTypeIsReleasedNotMisread) {
  int released = 0;
  const float slot = 2;
  events.void1(4, 21, &slot, 1, attachment(&released, [](void* p) { ++*static_cast<int*>(p); }));
  events.void1(5, 14, attachment(&released, [](void* p) { ++*static_cast<int*>(p); }));
  core.update(1);
  EXPECT_EQ(released, 2);
  EXPECT_EQ(core._icon_controller.at(2), nullptr);
  EXPECT_TRUE(core._effect_controller.empty());
  EXPECT_EQ(printed([] { events.general(23, attachment(new int(1))); }),
            "ERROR\tevent_packer::general(char func, screen_shaker *ctrl): wrong event func (23)\n");
  EXPECT_TRUE(events.empty());
}

TEST_F(CoreController, EventsThatCallOutReachTheirHooks) {
  const auto values = [](std::initializer_list<float> v) { return std::vector<float>(v); };
  const struct {
    int group, id;
    std::vector<float> v;
    const char* text;
    calls expected;
  } rows[] = {
      {1, 12, values({21}), nullptr, {"set_screen_id 21"}},
      {1, 18, values({3, -2}), nullptr, {"shaker 2 3 -2"}},
      {1, 30, {}, nullptr, {"start_screen 1"}},
      {1, 31, {}, nullptr, {"start_screen 2"}},
      {1, 66, {}, nullptr, {"start_screen 3"}},
      {1, 73, {}, nullptr, {"start_screen 9"}},
      {1, 102, values({14}), nullptr, {"fade_out 14"}},
      {1, 103, values({2}), nullptr, {"fade_in 2"}},
      {2, 15, {}, "TOP", {"prompt TOP"}},
      {2, 17, {}, nullptr, {"learn_move_menu untitled"}},
      {2, 19, {}, nullptr, {"learn_move_menu fireball"}},
      {2, 18, {}, nullptr, {"replace_move_prompt"}},
      {2, 127, {}, "SPARK", {"start_learn_move SPARK"}},
      {2, 52, {}, nullptr, {"chat_clear"}},
      {2, 77, {}, nullptr, {"speech_advance"}},
      {3, 1, values({6}), nullptr, {"set_background 6"}},
      {3, 2, {}, nullptr, {"stop_background"}},
      {3, 4, {}, nullptr, {"match_clear"}},
      {3, 5, values({2}), nullptr, {"color_swap_background 2"}},
      {3, 9, values({1}), nullptr, {"battle_start_special 1"}},
      {3, 32, values({2}), nullptr, {"create_local_allys 2"}},
      // The room's order, as the level event carries it (no level, the room's target), kept pending
      // with the fader at rest.
      {6, 6, values({0, level_order::room}), nullptr, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.group) + " " + std::to_string(r.id));
    fakes::log.clear();
    events._q.emplace_back(static_cast<signed char>(r.group), static_cast<signed char>(r.id));
    events._q.back().set_values(r.v.data(), static_cast<int>(r.v.size()));
    events._q.back().set_text(r.text);
    EXPECT_EQ(printed([&] { core.update(1); }), "");
    EXPECT_EQ(fakes::log, r.expected);
    EXPECT_TRUE(events.empty());
  }
  EXPECT_EQ(core._queue_world, level_order::of_room());
  core._queue_world = {};
}

TEST_F(CoreController, TheLevelEventsReachTheSnapshotTheServerAndTheMusic) {
  entity_kit::entity_world fixture;
  world_kit::lent_map lent(fixture.layout);
  fixture.own._entity = fixture.place(1, 190, 48, 64);
  fixture.place(2, 203, 96, 96);

  // General 92 turns the player; entity 15 places an entity.
  const float right = 3;
  events.general(92, &right, 1);
  const float place[] = {2, 32, 48};
  events.fentity(15, place, 3);
  core.update(1);
  EXPECT_EQ(fixture.own._entity->_dir, nvn_dir(3));
  const entity* placed = get_entity(2);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->_target_rect._x, 32);
  EXPECT_EQ(placed->_target_rect._y, 48);

  // World 4 takes the snapshot of the map and its entities, world 5 releases it.
  epq::start_phaser();
  core.update(1);
  EXPECT_EQ(phaser._map.get(), fixture.m());
  EXPECT_EQ(phaser._entities.size(), 2u);
  ASSERT_TRUE(phaser._entity);
  EXPECT_EQ(phaser._entity->_usci, 1);
  EXPECT_TRUE(world->_entities.empty());
  events.world(5);
  core.update(1);
  EXPECT_FALSE(phaser._map);
  EXPECT_TRUE(phaser._entities.empty());
  EXPECT_FALSE(phaser._entity);

  // General 32 reports the passage with the player's cell and lets entryways work again.
  outgoing_packet().clear();
  world->_block_entryway = true;
  epq::send_entryway_completed();
  core.update(1);
  nvn_packet report;
  report += NETMSG_I_ACTION_TOKEN;
  report += "\x02";
  report += 48;
  report += 64;
  EXPECT_EQ(std::string(outgoing_packet()._str, outgoing_packet()._len), std::string(report._str, report._len));
  EXPECT_FALSE(world->_block_entryway);
  outgoing_packet().clear();

  // General 100 plays the music of the level the server ordered.
  audio::_awaiting_mixer = true;
  audio::_music_id = -1;
  world->_remote_level = 3;
  events.general(100);
  core.update(1);
  EXPECT_EQ(audio::_music_id, shared::get_map(3)->_soundtrack);
  audio::_awaiting_mixer = false;
  audio::_music_id = -1;
  EXPECT_TRUE(fakes::log.empty());
  EXPECT_TRUE(events.empty());
}

TEST_F(CoreController, TheTitleMenuOpensWithItsArgumentBlockAndTheHashSlotEmptied) {
  char slot0[scratch_slot_size] = "remembered hash";
  char* pad[] = {slot0};
  cache._scratch_pad = pad;
  epq::start_title_screen(0.0f);
  core.update(1);
  EXPECT_EQ(fakes::log, (calls{"start_screen 0 args"}));
  EXPECT_EQ(std::string(slot0, sizeof slot0), std::string(sizeof slot0, '\0'));
  cache._scratch_pad = nullptr;
}

TEST_F(CoreController, TestClearEmptiesTheQueueAndQueuesAClearGraphics) {
  epq::sleep(5);
  core.update(1);
  epq::dialog_speech("x");
  core._icon_controller.insert(1, new icon());
  TEST_CLEAR();
  EXPECT_EQ(core._sleep, 0);
  EXPECT_FALSE(core._icon_controller._running);
  ASSERT_EQ(events.size(), 1);
  EXPECT_EQ(events.front()._id, 11);
}

// A story ended by a match start: of what it still had queued, what outlasts it plays at once in
// its order (the hold let go, the volume target, the token owed the server) and what only shows,
// sounds, fades or waits goes unplayed.
TEST_F(CoreController, AnEndedStoryPlaysAtOnceWhatOutlastsItAndDropsTheRest) {
  entity_kit::entity_world fixture;
  const std::shared_ptr<entity> figure = fixture.place(7, 203, 16, 16);
  outgoing_packet().clear();
  const unsigned char before = figure->_mask[2];
  epq::set_entity_local_override_on(7);
  epq::dialog_speech("HELLO");
  epq::wait_for_speech_to_close();
  epq::master_volume(-1, 77);
  epq::play_sound(1, 30, 8);
  epq::fade_out(2);
  epq::sleep(30);
  epq::send_action_token("\x05", nullptr, 0);
  epq::set_entity_local_override_off(7);
  core.update(1);
  ASSERT_TRUE(figure->_mask[2] & entity::M2_HELD) << "the story holds him while its speech waits";
  fakes::log.clear();
  core.end_story();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(figure->_mask[2], before) << "let go as the hold found him: no local bit, the look's 0x02 kept";
  EXPECT_EQ(audio::_target_volume, 77);
  EXPECT_EQ(core._sleep, 0);
  const std::string token("\x03\x0e\x03\x00\x04\x05\x00\x00\x00", 9);
  EXPECT_NE(std::string(outgoing_packet()._str, outgoing_packet()._len).find(token), std::string::npos);
  EXPECT_EQ(fakes::log, (calls{"speech_clear"})) << "nothing shows, fades or opens";
  audio::set_volume(0, 0);
  outgoing_packet().clear();
}

// The room's order queued, a passage report behind it, cut by a match start: the room stays pending,
// and the report is not given back at the cut, since the room's arrival sends its own and it would
// go twice.
TEST_F(CoreController, APassageReportBehindALevelOrderKeptPendingIsNotGivenBackAtTheCut) {
  entity_kit::entity_world fixture;
  world_kit::lent_map lent{fixture.layout};
  fixture.own._entity = fixture.place(1, 190, 32, 32);
  outgoing_packet().clear();
  order_level(level_order::of_room());
  ASSERT_FALSE(events.empty()) << "the room's order is queued";
  epq::send_entryway_completed();
  core.end_story();
  EXPECT_EQ(level_order_waiting(), level_order::of_room());
  const std::string report("\x03\x0e\x03\x00\x02\x02\x00", 7);
  EXPECT_EQ(std::string(outgoing_packet()._str, outgoing_packet()._len).find(report), std::string::npos);
  core._queue_world = {};
  fixture.own._entity.reset();
}

TEST_F(CoreController, ClearingTheEntityControllerAndResettingTheEventPlayer) {
  core._entity_controller._sequences.emplace_back(entity_event{});
  clear_entity_controller();
  EXPECT_TRUE(core._entity_controller.empty());
  epq::sleep(9);
  core.update(1);
  reset_event_player();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(core._sleep, 0);
}

}  // namespace GLIMMERKIN_TEST_FILE
