/*
 * Drives entities frame by frame and checks where their queued steps take them: to a destination,
 * back again, into water, up to another entity or against a wall. The tests fill _locomotion
 * directly or through set_dest_coord, run an update, then read position, queue and operation. The
 * packet in cache, the network break counter and the sound slots are global, so the tests that use
 * them clear them around their checks.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio.h"
#include "game/net/netmsg.h"
#include "platform/globals.h"
#include "norvane/net/udp_socket.h"
#include "tests/kit/entity_kit.h"
#include "tests/platform/audio_fixtures.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace entity_kit;

class EntityMovement : public ::testing::Test {
 protected:
  entity_world fixture;

  // Updates e once a frame from tick 0 and records the frame at which x first reaches each value.
  std::vector<int> frames_reaching(entity& e, const std::vector<int>& xs, int frames) {
    // 0 stands for a value never reached, which is why frames count from 1. With no values to
    // watch, the helper just runs the frames.
    std::vector<int> reached(xs.size(), 0);
    world_kit::step_frames(0, frames, [&](int f) {
      e.update(fixture.m(), 1);
      for (size_t i = 0; i < xs.size(); ++i)
        if (!reached[i] && e._target_rect._x == xs[i]) reached[i] = f + 1;
    });
    return reached;
  }
};

TEST_F(EntityMovement, ADestinationThreeCellsRightIsWalkedCellByCellAndStopsOnIt) {
  std::shared_ptr<entity> e = fixture.place(1, walker, 16, 16);
  e->set_dest_coord(64, 16);
  ASSERT_EQ(e->_locomotion.size(), 1u);
  // Each cell takes 24 frames for 16 pixels, so 32, 48 and 64 come at 24, 48 and 72. The 0 for 80
  // shows that the walk does not overshoot in the 78 frames left.
  EXPECT_EQ(frames_reaching(*e, {32, 48, 64, 80}, 150), (std::vector<int>{24, 48, 72, 0}));
  EXPECT_EQ(e->_target_rect._x, 64);
  EXPECT_TRUE(e->_locomotion.empty());
  EXPECT_EQ(e->_dir, nvn_dir::RIGHT);
}

TEST_F(EntityMovement, AnOppositeDestinationTurnsTheStepBackAtOnceASidewaysOneWaits) {
  for (bool opposite : {true, false}) {
    SCOPED_TRACE(opposite);
    std::shared_ptr<entity> e = fixture.place(1, walker, 32, 32);
    e->set_dest_coord(48, 32);
    e->update_locomotion(fixture.m(), 4);
    ASSERT_EQ(e->_target_rect._x, 36);
    // Four pixels into the step to 48 the entity stands at 36. A destination at x 0 lies behind it
    // and reverses the step; one straight below leaves the step running right.
    e->set_dest_coord(opposite ? 0 : 36, opposite ? 32 : 96);
    EXPECT_EQ(e->_locomotion.front()._movement._dir, opposite ? nvn_dir::LEFT : nvn_dir::RIGHT);
    EXPECT_EQ(e->_locomotion.size(), 1u);
  }
}

TEST_F(EntityMovement, AHeldEntityFinishesItsStepButNeverChasesTheServersPosition) {
  std::shared_ptr<entity> e = fixture.place(1, walker, 16, 16);
  // The hold does not keep set_dest_coord from queueing the first step, so the entity goes from 16
  // to 32, but no further step towards 64 follows.
  e->_mask[2] |= entity::M2_HELD;
  e->set_dest_coord(64, 16);
  frames_reaching(*e, {}, 150);
  EXPECT_EQ(e->_target_rect._x, 32);
  EXPECT_TRUE(e->_locomotion.empty());
}

TEST_F(EntityMovement, EnteringWaterSwimsWithItsQueuedStepsAndLeavingItRuns) {
  fixture.rect(water, {48, 32, 16, 16});
  std::shared_ptr<entity> e = fixture.place(1, walker, 41, 32);
  e->_locomotion.emplace_back(nvn_dir::RIGHT, locomotion::movement({41, 32, 16, 16}, {48, 32, 16, 16}, 3, 1));
  e->_locomotion.emplace_back(nvn_dir::RIGHT, locomotion::movement());
  e->check_for_water(fixture.m());
  EXPECT_EQ(e->_opr, entity::OPR_RUN) << "(48, 40) is the water's edge, not inside it";
  // The tested point is 7 pixels right of and 8 below the entity's corner: 42 gives 49, just
  // inside water that starts at 48, and 60 gives 67, past its end at 64.
  e->_target_rect._x = 42;
  e->check_for_water(fixture.m());
  EXPECT_EQ(e->_opr, entity::OPR_SWIM);
  for (const locomotion& step : e->_locomotion) EXPECT_EQ(step._movement._opr, entity::OPR_SWIM);
  e->_target_rect._x = 60;
  e->check_for_water(fixture.m());
  EXPECT_EQ(e->_opr, entity::OPR_RUN);
  for (const locomotion& step : e->_locomotion) EXPECT_EQ(step._movement._opr, entity::OPR_RUN);
}

TEST_F(EntityMovement, AWalkingStepShowsFrameOneFiveToElevenPixelsFromItsCell) {
  std::shared_ptr<entity> e = fixture.place(1, walker, 32, 32);
  e->_locomotion.emplace_back(nvn_dir::RIGHT, locomotion::movement({32, 32, 16, 16}, {48, 32, 16, 16}, 3, 1));
  std::vector<int> frame_one;
  for (int x = 32; x < 48; ++x) {
    e->_target_rect._x = x;
    e->update_animation(1);
    if (e->_frame_index == 1) frame_one.push_back(x);
  }
  EXPECT_EQ(frame_one, (std::vector<int>{37, 38, 39, 40, 41, 42, 43}));
}

// The step under way leads towards the other: it ends in its own end cell, and the server hears of
// that cell once. Before, the stop was the cell next to the other, 16 pixels past the step's end,
// reached in one frame without a wall test.
TEST_F(EntityMovement, InteractStopsThePlayersEntityInFrontAndTellsTheServerOnce) {
  std::shared_ptr<entity> own = fixture.place(5, walker, 32, 32);
  std::shared_ptr<entity> other = fixture.place(6, walker, 80, 32);
  player->_entity = own;
  own->_mask[2] |= entity::M2_LOCAL;
  cache._data._packet.clear();
  udp_socket::_break = 0;
  own->_locomotion.emplace_back(nvn_dir::RIGHT, locomotion::movement());
  own->_locomotion.emplace_back(nvn_dir::RIGHT, locomotion::movement());
  own->update_locomotion(fixture.m(), 3);
  own->interact(other.get());

  EXPECT_EQ(own->get_other(), other.get());
  EXPECT_EQ(own->_locomotion.size(), 2u);
  EXPECT_EQ(own->_locomotion.back()._movement._dest, __nvn_rect<int>(48, 32, 16, 16));
  nvn_packet expected;
  expected += NETMSG_I_OVERRIDE_ENTITY_XY;
  expected += static_cast<char>(nvn_dir::RIGHT);
  expected += 48;
  expected += 32;
  // The length is asserted first so that memcmp cannot read past the shorter packet.
  ASSERT_EQ(cache._data._packet._len, expected._len);
  EXPECT_EQ(std::memcmp(cache._data._packet._str, expected._str, expected._len), 0);
  EXPECT_EQ(udp_socket::_break, 30);
  cache = _cache_();
  udp_socket::_break = 0;
}

class EntityBump : public EntityMovement {
 protected:
  // Declared before sound, so it is built first and destroyed last: the folder object outlives the
  // audio session.
  world_kit::program_folder folder;
  audio_session sound;

  void SetUp() override {
    ASSERT_TRUE(sound.ok) << SDL_GetError();
    write_file(audio_file_paths[35], wav_file(500));
  }
  void TearDown() override { cache = _cache_(); }
};

TEST_F(EntityBump, TheLocallySteeredEntityPlaysTheBumpOnEveryBlockedFrame) {
  fixture.rect(collision, {48, 32, 16, 16});
  std::shared_ptr<entity> own = fixture.place(5, walker, 32, 32);
  own->_mask[2] |= entity::M2_LOCAL;
  // RIGHT runs into the wall at 48 and DOWN is free. Clearing the sound before each pass ties the
  // id to that one frame, so the second RIGHT shows that the bump repeats rather than lingers.
  for (nvn_dir dir : {nvn_dir::RIGHT, nvn_dir::RIGHT, nvn_dir::DOWN, nvn_dir::RIGHT}) {
    SCOPED_TRACE(int(dir));
    audio::clear_sound();
    own->_locomotion.emplace_back(dir, locomotion::movement());
    own->update_locomotion(fixture.m(), 1);
    EXPECT_EQ(audio::_sound_id[1], dir == nvn_dir::RIGHT ? 35 : 0);
    own->_locomotion.clear();
    own->_target_rect._y = 32;
  }
  audio::clear_sound();
  // Blocked by the same wall but without M2_LOCAL, this entity must stay silent.
  std::shared_ptr<entity> remote = fixture.place(6, walker, 32, 32);
  remote->_locomotion.emplace_back(nvn_dir::RIGHT, locomotion::movement());
  remote->update_locomotion(fixture.m(), 1);
  EXPECT_EQ(audio::_sound_id[1], 0);
}

}  // namespace GLIMMERKIN_TEST_FILE
