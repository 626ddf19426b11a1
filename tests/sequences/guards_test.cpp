// The guards: the forest and road guards the world's event rectangles call, and the border without
// a ticket.
#include "sequences/guards.h"

#include "game/world/level.h"
#include "game/world/phaser.h"
#include "tests/sequences/story_stage.h"

namespace GLIMMERKIN_TEST_FILE {

using queue_record::recorded;

constexpr int event_rect = 9;
// The same number stands for the guard in the recorded script below, as in "entity 25 [70]".
constexpr int guard_id = 70;

// The forest's zone and the road's, apart on the map.
class Guards : public story_stage::stage {
 protected:
  // The base stage is set up first, then the rectangles are added. They span x 80 to 128 and 208
  // to 256, so a player standing in one is never in the other.
  void SetUp() override {
    stage::SetUp();
    fixture.rect(event_rect, {80, 80, 48, 48}, "forest restricted");
    fixture.rect(event_rect, {208, 144, 48, 48}, "restricted zone");
  }
};

TEST_F(Guards, AGuardWalksOverAndPushesThePlayerOutOfHisZone) {
  struct post {
    const char* zone;
    int prod;
    int2 player;
    int player_y_after;
    nvn_dir player_faces;
    const char* words;
    bool override_stays;
  };
  // The forest player goes up one 16-pixel step, from y 96 to 80, and ends facing down. The road
  // player goes down two, from 160 to 192, the lower edge of his rectangle (144 + 48), and ends
  // facing up.
  const post cases[] = {
      {"forest restricted", 270, {96, 96}, 80, nvn_dir::DOWN, "This zone is\noff-limits!", true},
      {"restricted zone", 280, {224, 160}, 192, nvn_dir::UP, "Sorry,\nroad's closed.", false},
  };
  for (const post& c : cases) {
    SCOPED_TRACE(c.zone);
    player_at(c.player._x, c.player._y);
    const std::shared_ptr<entity> guard = fixture.place(guard_id, c.prod, c.player._x + 48, c.player._y);
    event_kit::fakes::log.clear();

    check_local_event_regions();
    // Checked before playing, because the empty queue after play() would otherwise also pass when
    // no guard had answered.
    ASSERT_FALSE(events.empty());
    play(600);

    EXPECT_TRUE(events.empty());
    EXPECT_EQ(at(*own), (std::pair{c.player._x, c.player_y_after}));
    EXPECT_EQ(own->_dir, c.player_faces);
    EXPECT_TRUE(story_stage::logged(std::string(c.words) + " 58"));
    // The guard must be back on the cell he was placed on, 48 pixels right of where the player
    // started.
    EXPECT_EQ(at(*guard), (std::pair{c.player._x + 48, c.player._y}));
    EXPECT_EQ(guard->_dir, nvn_dir::RIGHT);
    // The bit 0x08 in the third mask byte stays set on the forest guard after his scene and is
    // clear on the road guard.
    EXPECT_EQ((guard->_mask[2] & 0x08) != 0, c.override_stays);
    // The next case places its own guard under the same id.
    erase_entity(guard_id);
  }
}

TEST_F(Guards, TheForestGuardsScript) {
  player_at(96, 96);
  fixture.place(guard_id, 270, 144, 96);
  check_local_event_regions();
  // The player's step of 0 -16 matches his move from y 96 to 80 in the test above. The guard's
  // last walk names a place instead of an offset: 144 96, the cell he started from.
  EXPECT_EQ(recorded(), (std::vector<std::string>{
                            "entity 25 [70]", "entity 1 step [1 1 3 4 0 0]", "entity 1 step [70 70 3 4 0 16]",
                            "entity 57", "entity 1 step [70 1 3 4 0 16]", "entity 57", "entity 1 step [1 1 3 4 0 -16]",
                            "entity 1 step [70 70 3 4 0 -16]", "entity 57", "entity 14 [1 2]",
                            "dialog 2 \"This zone is\noff-limits!\" 58", "dialog 53", "entity 1 step [70 0 3 2 144 96]",
                            "entity 57", "entity 14 [70 4]"}));
}

TEST_F(Guards, WithoutTheGuardNothingIsQueued) {
  for (const int2 p : {int2{96, 96}, int2{224, 160}}) {
    player_at(p._x, p._y);
    check_local_event_regions();
  }
  // The scenes are also called directly, so the missing guard has to be noticed by them and not
  // only by the rectangle check.
  forest_guard();
  zone_restricted();
  EXPECT_TRUE(events.empty());
  // A guard of the other post does not answer for this one.
  fixture.place(guard_id, 280, 144, 96);
  // Player and guard stand exactly as in the forest script above; only the guard's kind differs,
  // 280 instead of 270.
  player_at(96, 96);
  check_local_event_regions();
  EXPECT_TRUE(events.empty());
}

TEST_F(Guards, BorderControlRefusesAndTheDoorStaysUnclaimed) {
  player_at(64, 64);
  own->set_dest_coord(128, 64);
  // The player must really be walking here, or the empty locomotion after the token would not show
  // that he was stopped.
  ASSERT_FALSE(own->_locomotion.empty());
  tokens({12});

  // The token returns 0 although the refusal has been queued: a queued scene alone does not claim
  // the door.
  EXPECT_EQ(run_world_token(12), 0);
  EXPECT_TRUE(own->_locomotion.empty());
  EXPECT_EQ(recorded(), (std::vector<std::string>{"dialog 2 \"Sorry, \x1b.\x03No ticket,\nno passage.\" 58",
                                                  "dialog 53", "entity 1 step [1 1 3 4 0 16]", "entity 57"}));
  play(120);
  EXPECT_TRUE(events.empty());
  // The scripted step of 0 16 takes him from y 64 to 80, away from the destination at x 128 that
  // he was walking to.
  EXPECT_EQ(at(*own), (std::pair{64, 80}));
  // No passage follows the refusal: no snapshot, no other level.
  EXPECT_TRUE(queue_record::sent().empty());
  EXPECT_FALSE(phaser._map);
  EXPECT_EQ(world->_map.get(), fixture.m());
}

TEST_F(Guards, BorderControlWithoutThePlayerQueuesNothing) {
  // player_at() is not called in this test, so the scene has to cope with there being no player.
  border_control();
  EXPECT_TRUE(events.empty());
}

}  // namespace GLIMMERKIN_TEST_FILE
