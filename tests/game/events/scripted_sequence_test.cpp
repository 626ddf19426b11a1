/*
 * Plays one script of speech, walk, sleep and sound through the core controller and records the
 * frame in which each stage is first seen. The waits hold the queue until the speech and the walk
 * are over, so the numbers show both the order and the length of the stages. In each frame the
 * entities step before the core controller.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/audio.h"
#include "game/events/epq.h"
#include "platform/globals.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"
#include "tests/platform/audio_fixtures.h"

namespace GLIMMERKIN_TEST_FILE {

using entity_kit::walker;
using event_kit::fakes;

// A short script through the real core controller after the world's entity step, frame f at tick f.
class ScriptedSequence : public ::testing::Test {
 protected:
  world_kit::program_folder folder;
  entity_kit::entity_world fixture;
  event_kit::event_session session;
  _core_controller_& core = *session.core;

  audio_session sound;

  void SetUp() override {
    ASSERT_TRUE(sound.ok) << SDL_GetError();
    write_file(audio_file_paths[27], wav_file(500));
  }
  void TearDown() override { cache = _cache_(); }
};

TEST_F(ScriptedSequence, SpeechWalkSleepAndSoundLandOnTheirFrames) {
  std::shared_ptr<entity> e = fixture.place(7, walker, 32, 32);
  epq::dialog_speech("HELLO");
  epq::wait_for_speech_to_close();
  epq::entity_movement_event_absolute(7, entity::OPR_WALK, 64, 32);
  epq::wait_for_entity_events();
  epq::sleep(30);
  epq::play_sound(1, 27, 0);

  std::map<std::string, int> first;
  // emplace leaves an existing key alone, so the first frame of a stage is the one kept.
  auto mark = [&first](const std::string& what, int f) { first.emplace(what, f); };
  world_kit::step_frames(1, 200, [&](int f) {
    if (f == 10) fakes::speech_state = 0;  // the player closed the box
    for (const std::shared_ptr<entity>& w : world->_entities) w->update(fixture.m(), 1);
    core.update(1);
    if (!fakes::log.empty()) mark("speech", f);
    if (!e->_locomotion.empty()) mark("walking", f);
    for (int x : {33, 48, 64})
      if (e->_target_rect._x == x) mark("x " + std::to_string(x), f);
    if (!core._entity_controller.empty()) mark("sequence", f);
    // The controller is empty before the walk too, so its end counts only once it has been seen
    // busy.
    if (first.count("sequence") && core._entity_controller.empty()) mark("sequence over", f);
    if (core._sleep > 0) mark("sleep", f);
    if (audio::_sound_id[1] == 27) mark("sound", f);
  });
  EXPECT_EQ(fakes::log, (event_kit::calls{"speech_open down HELLO 0"}));
  EXPECT_EQ(first["speech"], 1);
  // A stage that was not reached reads as 0, since [] adds the missing key. The walk takes 3
  // frames a pixel, so x 33 at frame 12 puts x 64 at 12 + 31 * 3 = 105.
  EXPECT_EQ(first["sequence"], 10);
  EXPECT_EQ(first["x 33"], 12);
  EXPECT_EQ(first["x 48"], 57);
  EXPECT_EQ(first["x 64"], 105);
  EXPECT_EQ(first["sequence over"], 106);
  EXPECT_EQ(first["sleep"], 106);
  // The sleep of 30 is first seen at 106, and 106 + 30 = 136.
  EXPECT_EQ(first["sound"], 136);
  EXPECT_TRUE(events.empty());
}

}  // namespace GLIMMERKIN_TEST_FILE
