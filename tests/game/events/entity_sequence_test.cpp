/*
 * Runs scripted walks, turns, waits and other entity events through the core controller and checks
 * where entities end up, what is printed and when the queue goes on. An epq call only queues an
 * event; core.update plays it and hands walks to the entity controller as sequences, whose steps
 * the entities then take in their own update. Tests therefore run whole frames when something must
 * walk, and a bare core.update when an event acts at once. Walks end on cells of 16 pixels. The
 * world, the player and the outgoing packet are shared, so tests clear what they leave there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/events/epq.h"
#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "norvane/core/packet.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using entity_kit::walker;
using event_kit::fakes;
using event_kit::printed;

class EntitySequence : public ::testing::Test {
 protected:
  entity_kit::entity_world fixture;
  event_kit::event_session session;
  _core_controller_& core = *session.core;
  int tick = 0;

  // One frame: the entities step, then the core controller, as the world step runs them.
  void frame() {
    world_kit::step_frames(tick, tick + 1, [&](int) {
      // Entities move before the controller looks, so an arrival can be noticed in its own frame.
      // Events that add or erase entities play in core.update, after this loop over _entities has
      // finished.
      for (const std::shared_ptr<entity>& e : world->_entities) e->update(fixture.m(), 1);
      core.update(1);
    });
    ++tick;
  }
  // Built by length, so a zero byte in the packet does not cut the text short.
  static std::string sent() { return std::string(outgoing_packet()._str, outgoing_packet()._len); }
  // The limit keeps a walk that never ends from hanging the run; the checks after the call then
  // show the failure.
  void frames_until_idle(int limit) {
    for (int f = 0; f < limit && core.running(); ++f) frame();
  }
  static std::pair<int, int> at(const entity& e) { return {e._target_rect._x, e._target_rect._y}; }
};

TEST_F(EntitySequence, AnAbsoluteWalkEndsOnTheCellBelowItsPoint) {
  std::shared_ptr<entity> e = fixture.place(7, walker, 64, 16);
  // The point is rounded down to its cell: 37 / 16 is 2, so x becomes 32, and 50 / 16 is 3, so y
  // becomes 48.
  epq::entity_movement_event_absolute(7, 2, 37, 50);
  frames_until_idle(600);
  EXPECT_EQ(at(*e), std::make_pair(32, 48));
  EXPECT_FALSE(core.running());
}

TEST_F(EntitySequence, ARelativeWalkReadsItsReferenceOnceWhenItStarts) {
  std::shared_ptr<entity> e = fixture.place(7, walker, 32, 32);
  std::shared_ptr<entity> reference = fixture.place(8, walker, 64, 32);
  epq::entity_movement_event_relative(7, 8, 3, 16, 0);
  // This frame starts the walk and fixes its goal at 64 + 16, 32 + 0. Read again later, the moved
  // reference would give 144, 96 instead.
  frame();
  reference->_target_rect._x = 128;
  reference->_target_rect._y = 96;
  frames_until_idle(600);
  EXPECT_EQ(at(*e), std::make_pair(80, 32));
}

TEST_F(EntitySequence, AWalkToTheOwnCellEndsInThePlayThatStartsIt) {
  std::shared_ptr<entity> e = fixture.place(7, walker, 32, 32);
  epq::entity_movement_event_absolute(7, 3, 32, 32);
  core.update(1);
  ASSERT_EQ(core._entity_controller._sequences.size(), 1u);
  // The sequence has finished but stays listed until the next update removes it, so the controller
  // is not yet empty here.
  EXPECT_TRUE(core._entity_controller._sequences[0].empty());
  EXPECT_TRUE(e->_locomotion.empty());
  core.update(1);
  EXPECT_TRUE(core._entity_controller.empty());
}

TEST_F(EntitySequence, AnEntityAtTheOriginWalksLikeAnyOther) {
  std::shared_ptr<entity> e = fixture.place(7, walker, 0, 0);
  epq::entity_movement_event_absolute(7, 3, 32, 0);
  frames_until_idle(600);
  EXPECT_EQ(at(*e), std::make_pair(32, 0));
}

TEST_F(EntitySequence, EntityFiftySevenHoldsTheQueueUntilBothWalkersArrive) {
  std::shared_ptr<entity> near = fixture.place(7, walker, 32, 32);
  std::shared_ptr<entity> far = fixture.place(8, walker, 32, 64);
  epq::entity_movement_event_absolute(7, 3, 48, 32);
  epq::entity_movement_event_absolute(8, 3, 96, 64);
  epq::wait_for_entity_events();
  events.dialog(15, "both");
  int near_arrived = 0, far_arrived = 0, released = 0;
  for (int f = 1; f <= 600 && !released; ++f) {
    frame();
    if (!near_arrived && at(*near) == std::make_pair(48, 32)) near_arrived = f;
    if (!far_arrived && at(*far) == std::make_pair(96, 64)) far_arrived = f;
    if (!fakes::log.empty()) released = f;
  }
  ASSERT_GT(near_arrived, 0);
  // The near walker has 16 pixels to go and the far one 64. A wait that let go early would end the
  // loop with far_arrived still 0, and this check would fail.
  ASSERT_GT(far_arrived, near_arrived) << "both walk in the same frames, the far one longer";
  EXPECT_GT(released, far_arrived - 1);
  EXPECT_LE(released, far_arrived + 2);
}

TEST_F(EntitySequence, AWalkThatCannotReachItsCellEndsWithOneWarningAndFreesTheQueue) {
  constexpr int cart = 69, bag = 51, gravel = 67;
  const struct {
    const char* name;
    int prod;  // of the walker
    bool wall, blocker;
  } rows[] = {{"a wall", walker, true, false},
              {"a solid entity that never moves", walker, false, true},
              {"a static walker", bag, false, false},
              {"a trap as walker", gravel, false, false}};
  // Serves as both the column and the walker's id (32, 64, 96, 128), with x + 1 for a blocker, so
  // the ids never meet either.
  int x = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    x += 32;  // each row in its own column
    std::shared_ptr<entity> e = fixture.place(x, r.prod, x, 32);
    // This is the cell right below the walker, so the first step towards y 96 is already barred
    // and he must end where he began.
    if (r.wall) fixture.rect(entity_kit::collision, {x, 48, 16, 16});
    if (r.blocker) fixture.place(x + 1, cart, x, 48);
    fakes::log.clear();
    epq::entity_movement_event_absolute(x, 3, x, 96);
    epq::wait_for_entity_events();
    events.dialog(15, "after the walk");
    const std::string said = printed([&] {
      for (int f = 0; f < 600 && fakes::log.empty(); ++f) frame();
    });
    EXPECT_FALSE(fakes::log.empty()) << "the queue went on past the wait";
    EXPECT_TRUE(core._entity_controller.empty());
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("ERROR\t", 0), 0u) << said;
    EXPECT_EQ(at(*e), std::make_pair(x, 32));
    core._entity_controller.clear();
    events.clear();
  }
}

// A scripted walk waits while its walker has steps queued. Steps that never end (here one the server
// gave a walker whose operation has no pace) are dropped once he has stood still 120 frames, with
// the one line of a walk given up, and the walk plays. Before, it waited for good, and every event
// behind it: the step off a door held the passage's report, and the doors stayed blocked.
TEST_F(EntitySequence, AWalkWaitingOnStepsThatNeverEndDropsThemWithOneWarningAndPlays) {
  const struct {
    const char* name;
    bool off_a_door;
    std::pair<int, int> end;
  } rows[] = {{"a story's walk", false, {64, 96}}, {"the step off a door", true, {64, 48}}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Both rows use id 5, so the walker of the row before has to go first.
    world->_entities.clear();
    std::shared_ptr<entity> e = fixture.place(5, walker, 64, 32);
    e->_opr = 12;
    e->set_dest_coord(64, 64);
    frame();
    // The step from set_dest_coord has to be pending still, or the scripted walk would have
    // nothing to wait for.
    ASSERT_FALSE(e->_locomotion.empty());
    fakes::log.clear();
    outgoing_packet().clear();
    if (r.off_a_door) {
      player->_entity = e;
      e->_dir = nvn_dir::DOWN;
      // Raised by hand, so that finding it false at the end shows the report was played.
      world->_block_entryway = true;
      player->walk_away_from_door();
    } else {
      epq::entity_movement_event_absolute(5, 3, 64, 96);
      epq::wait_for_entity_events();
    }
    events.dialog(15, "after the walk");
    int dropped = 0;
    const std::string said = printed([&] {
      for (int f = 1; f <= 600 && core.running(); ++f) {
        frame();
        // Keeps the first frame with no steps queued; the scripted walk queues and empties steps
        // of its own afterwards.
        if (!dropped && e->_locomotion.empty()) dropped = f;
      }
    });
    EXPECT_GE(dropped, 120);
    EXPECT_LE(dropped, 122);
    EXPECT_FALSE(core.running());
    EXPECT_FALSE(fakes::log.empty()) << "the queue went on past the wait";
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("ERROR\t", 0), 0u) << said;
    // From 64, 32 the story's walk goes to its own goal at y 96, while the step off the door goes
    // one cell down, the way he faces, to y 48.
    EXPECT_EQ(at(*e), r.end);
    if (r.off_a_door) {
      EXPECT_FALSE(world->_block_entryway) << "the passage reported";
      player->_entity.reset();
    }
    events.clear();
    core._entity_controller.clear();
  }
  outgoing_packet().clear();
}

// A walk given up leaves the walker standing where it is, with nothing queued, so its next walk
// starts at once instead of waiting on a step towards the cell it could not reach.
TEST_F(EntitySequence, AWalkerWhoseWalkWasGivenUpTakesItsNextWalk) {
  const struct {
    const char* name;
    bool wall;
  } rows[] = {{"a wall", true}, {"a solid entity", false}};
  int x = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The second walk goes 32 to the right: the first row's walker ends at 96, short of the next
    // column at 128.
    x += 64;  // each row in its own column
    std::shared_ptr<entity> e = fixture.place(x, walker, x, 32);
    if (r.wall)
      fixture.rect(entity_kit::collision, {x, 48, 16, 16});
    else
      fixture.place(x + 1, 69, x, 48);
    epq::entity_movement_event_absolute(x, 3, x, 96);
    printed([&] { frames_until_idle(600); });
    ASSERT_FALSE(core.running()) << "the first walk was given up";
    frame();
    EXPECT_TRUE(e->_locomotion.empty());
    EXPECT_EQ(std::make_pair(e->svr._coord._x, e->svr._coord._y), std::make_pair(x, 32));
    epq::entity_movement_event_absolute(x, 3, x + 32, 32);
    frames_until_idle(1200);
    EXPECT_FALSE(core.running());
    EXPECT_EQ(at(*e), std::make_pair(x + 32, 32));
  }
}

TEST_F(EntitySequence, AWalkerHeldUpForAWhileWalksOnOnceTheWayClears) {
  std::shared_ptr<entity> e = fixture.place(7, walker, 32, 32);
  std::shared_ptr<entity> blocker = fixture.place(8, 69, 32, 48);
  epq::entity_movement_event_absolute(7, 3, 32, 96);
  const std::string said = printed([&] {
    // A hold-up of 90 frames is one the walk must sit out: it is not given up and prints nothing.
    for (int f = 0; f < 90; ++f) frame();
    blocker->set_rect_xy(160, 160);
    frames_until_idle(600);
  });
  EXPECT_EQ(said, "");
  EXPECT_EQ(at(*e), std::make_pair(32, 96));
  EXPECT_FALSE(core.running());
}

TEST_F(EntitySequence, AMissingEntityPrintsItsLineOnceAndItsSequenceGoes) {
  epq::entity_movement_event_absolute(99, 3, 48, 32);
  EXPECT_EQ(printed([&] { core.update(1); }), "ERROR\tcould not get entity for event!\n");
  EXPECT_EQ(printed([&] { core.update(1); }), "");
  EXPECT_TRUE(core._entity_controller.empty());
}

TEST_F(EntitySequence, TurnsWaitsExpressionsAndFruitStepsPlayInOrder) {
  std::shared_ptr<entity> e = fixture.place(7, walker, 32, 32);
  entity_event turn;
  turn._this_temp_id = 7;
  turn._opr = entity_event::DIRECTION;
  turn._dir = nvn_dir::LEFT;
  entity_sequence s(turn);
  entity_event wait = turn;
  wait._opr = entity_event::DELAY;
  wait._value = 3;
  entity_event fruit = turn;
  fruit._opr = 56;
  entity_event other = turn;
  other._opr = 100;
  s._events = {turn, wait, fruit, other};
  core._entity_controller.add_sequence(s);
  // The turn has been played by add_sequence itself, before any update.
  EXPECT_EQ(e->_dir, nvn_dir::LEFT);
  // The wait of 3 frames ends on the third update; the fruit step plays on the next.
  for (int f = 0; f < 4; ++f) {
    EXPECT_NE(e->_opr, 56) << f;
    core._entity_controller.update(1);
  }
  EXPECT_EQ(e->_opr, 56);
  // This update plays kind 100 and leaves the sequence empty but listed; the one after it removes
  // the sequence.
  core._entity_controller.update(1);
  EXPECT_TRUE(core._entity_controller._sequences.at(0).empty()) << "an unknown kind ends at once";
  core._entity_controller.update(1);
  EXPECT_TRUE(core._entity_controller.empty());
}

TEST_F(EntitySequence, EntityEventsChangeTheWorldsEntitiesByTemporaryId) {
  std::shared_ptr<entity> e = fixture.place(7, walker, 32, 32);
  epq::add_computer_entity(9, walker, 70, 18);
  epq::set_entity_expr(7, entity::EXPR_HEART);
  epq::set_entity_dir(7, nvn_dir::UP);
  // Events play in the order queued, so 9 exists by the time it is erased, and 10 is placed from
  // where 7 stands: 32 + 16, 32 + 0.
  epq::erase_entity(9);
  epq::add_computer_entity_relative(10, walker, 16, 0, 7);
  core.update(1);
  EXPECT_EQ(e->_expr, entity::EXPR_HEART);
  EXPECT_EQ(e->_dir, nvn_dir::UP);
  EXPECT_EQ(get_entity(9), nullptr);
  ASSERT_NE(get_entity(10), nullptr);
  EXPECT_EQ(at(*get_entity(10)), std::make_pair(48, 32));
}

TEST_F(EntitySequence, TheEntrywayMoveFindsTheEntrywayUnderThePlayer) {
  std::shared_ptr<entity> own = fixture.place(5, walker, 32, 32);
  player->_entity = own;
  epq::client_to_entryway(0, 0);
  core.update(1);
  EXPECT_EQ(at(*own), std::make_pair(0, 0)) << "no entryway: the origin";
  // The first move left the player at the origin; he has to stand at 32, 32 again for the entryway
  // placed there to be found.
  own->set_rect_xy(32, 32);
  // The target x of 40 is off the grid, which shows that an entryway's target is taken as it is,
  // while a position given in the call is rounded to its cell.
  fixture.place(40, 12, 32, 32)->_target_rect._x = 40;
  epq::client_to_entryway(0, 0);
  core.update(1);
  EXPECT_EQ(at(*own), std::make_pair(40, 32)) << "the entryway's target";
  epq::client_to_entryway(37, 50);
  core.update(1);
  EXPECT_EQ(at(*own), std::make_pair(32, 48)) << "the cell of the position given";
  EXPECT_TRUE(fakes::log.empty());
  // The player outlives this test and would keep the entity alive.
  player->_entity.reset();
}

TEST_F(EntitySequence, WalkingAwayFromTheDoorStepsTheWayThePlayerFacesThenReports) {
  std::shared_ptr<entity> own = fixture.place(5, walker, 64, 64);
  player->_entity = own;
  // The rows build on each other: the first starts at 64, 64 and the others where the last one
  // ended, so DOWN brings him back from 64, 48.
  const struct {
    nvn_dir dir;
    std::pair<int, int> end;
  } rows[] = {{nvn_dir::UP, {64, 48}}, {nvn_dir::DOWN, {64, 64}}, {nvn_dir::LEFT, {48, 64}}, {nvn_dir::RIGHT, {64, 64}}};
  for (const auto& r : rows) {
    SCOPED_TRACE(int(r.dir));
    fakes::log.clear();
    outgoing_packet().clear();
    world->_block_entryway = true;
    own->_dir = r.dir;
    player->walk_away_from_door();
    ASSERT_EQ(events.size(), 3);
    frames_until_idle(600);
    EXPECT_EQ(at(*own), r.end);
    EXPECT_TRUE(fakes::log.empty());
    // The report: the passage token with the cell reached, and entryways work again.
    nvn_packet report;
    // For UP this makes the token, the byte 2, then 64 and 48. The numbers go in through the
    // packet's own +=, so the test need not know how they are coded.
    report += NETMSG_I_ACTION_TOKEN;
    report += "\x02";
    report += r.end.first;
    report += r.end.second;
    EXPECT_EQ(sent(), std::string(report._str, report._len));
    EXPECT_FALSE(world->_block_entryway);
  }
  own->_dir = nvn_dir::NONE;
  player->walk_away_from_door();
  EXPECT_EQ(events.size(), 2) << "without a facing only the wait and the report";
  player->_entity.reset();
  outgoing_packet().clear();
}

}  // namespace GLIMMERKIN_TEST_FILE
