// A story or the bed's rest cut by the server's match start, and the match ended by the server with
// no new level: the story ends as its start cuts it, and what its remaining events would have
// given back comes back with its end. He is free: no hold or stand-in mark left on him, the
// server's (2,20) moves him, the camera follows him, the music's volume target is the setting, and
// what the story owed the server (its tokens) is sent once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/entities/loaded_world.h"
#include "game/world/camera.h"
#include "platform/audio.h"
#include "sequences/truck.h"
#include "tests/game/match/match_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace match_kit;

constexpr int bed_x = 64, bed_y = 80;
constexpr int setting = 100;

std::string moved_to(int x, int y) { return keyword(2, 20) + i32(x) + i32(y); }
std::string rest_token() { return keyword(14, 3) + i32(3) + text(""); }
std::string completed(int token) { return keyword(3, 9) + i32(token); }

class StoryCut : public match_kit::interface_scene {
 protected:
  void SetUp() override {
    interface_scene::SetUp();
    own._entity->_prod = hero;
    world->_entities.push_back(own._entity);
    cache._volume = setting;
    audio::set_volume(setting, setting);
  }
  void TearDown() override {
    world->_entities.clear();
    cache._volume = _cache_()._volume;
    audio::set_volume(0, 0);
    interface_scene::TearDown();
  }

  // The server starts a match, and ends it once it runs; then frames, keys pressed, until nothing
  // plays.
  void match_over_it() {
    deliver(start(0) + side(1, 1, own_side) + side(1, 2, others));
    ASSERT_TRUE(hurry_until([] { return match->_running && !loading_screen->_running; }, 1500));
    deliver(event(2, 8, {}));
    ASSERT_TRUE(hurry_until([] { return !match->_running && !core_controller_running(); }, 900));
    frames(60);
  }

  // He is free where the world stands: no mark, the server places him, the camera is the world's.
  void expect_free() {
    const entity& e = *own._entity;
    EXPECT_EQ(e._mask[2] & (entity::M2_HELD | entity::M2_STAND_IN), 0) << "mask[2] " << int(e._mask[2]);
    EXPECT_EQ(e._bed_sheet, nullptr) << "still asleep";
    EXPECT_EQ(e.get_master(), nullptr);
    EXPECT_EQ(camera._mask & _camera_::OVERRIDE, 0);
    deliver(moved_to(112, 144));
    EXPECT_EQ(e._target_rect._x, 112);
    EXPECT_EQ(e._target_rect._y, 144);
  }
};

// The truck ride marks him held and stand-in at its start and lets him go at its end; the start cuts
// it among its bumps.
TEST_F(StoryCut, TheTruckRideCutByAMatchLetsHimGoAndSendsItsTokens) {
  event_sequence_truck();
  frames(60);
  ASSERT_TRUE(own._entity->_mask[2] & entity::M2_HELD) << "the ride holds him";
  outgoing_packet().clear();
  match_over_it();
  expect_free();
  EXPECT_EQ(count_of(sent(), completed(1)), 1u);
}

// The bed's rest, cut before it is queued (frame 20), in its silent frames (frame 50) and under its
// lullaby (frame 150): he wakes beside the bed, the volume target is the setting again and the rest's
// token goes once.
TEST_F(StoryCut, TheBedsRestCutByAMatchWakesHimAndGivesBackItsVolumeAndToken) {
  for (int at : {20, 50, 150}) {
    SCOPED_TRACE(at);
    const std::shared_ptr<entity> bed = world->add_entity(bed_usci, bed_product, "bed", bed_x, bed_y);
    own._entity->start_sleep(bed.get());
    frames(at);
    if (at == 50) {
      ASSERT_EQ(audio::_target_volume, 0) << "the silent frames";
    }
    outgoing_packet().clear();
    match_over_it();
    expect_free();
    EXPECT_EQ(audio::_target_volume, setting);
    EXPECT_EQ(count_of(sent(), rest_token()), 1u);
    start_over();
    own._entity->_mask[2] = 1;
    audio::set_volume(setting, setting);
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
