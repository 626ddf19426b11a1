#include "game/entities/locomotion.h"

#include <gtest/gtest.h>

#include "game/entities/entity.h"
#include "norvane/core/nvl_math.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace entity_kit;

class Locomotion : public ::testing::Test {
 protected:
  entity_world fixture;
  int tick = 0;

  // Runs one step of e in dir with the pixels its operation gives, frame by frame from the next
  // tick, until it arrives or 100 frames pass; returns the frames it took (0 when it never arrived).
  int frames_to_arrive(entity& e, nvn_dir dir) {
    locomotion step(dir, locomotion::movement());
    int arrived = 0;
    world_kit::step_frames(tick, tick + 100, [&](int f) {
      if (!arrived && step.update(fixture.m(), &e, get_opr_frames(e._opr)) == locomotion::ARRIVED) arrived = f - tick + 1;
    });
    tick += arrived;
    return arrived;
  }
};

TEST_F(Locomotion, OneCellTakesTheFramesItsOperationsPulseGives) {
  struct pace {
    int opr;
    int frames;
  };
  // idle 1/4, walk 1/3, run 2/3, fast run 2-2-1, bike 1, car 1-1-2, fishing 1; 12 has no pace.
  for (const pace& p : {pace{1, 64}, pace{2, 48}, pace{3, 24}, pace{4, 10}, pace{6, 16}, pace{7, 12}, pace{10, 16},
                        pace{12, 0}}) {
    SCOPED_TRACE(p.opr);
    tick = 0;
    entity e(1, walker, 32, 32);
    e._opr = static_cast<signed char>(p.opr);
    // The first cell brings the pulses into their steady phase; the second is counted.
    frames_to_arrive(e, nvn_dir::RIGHT);
    EXPECT_EQ(frames_to_arrive(e, nvn_dir::RIGHT), p.frames);
    EXPECT_EQ(e._target_rect._x, p.frames ? 64 : 32);
  }
}

TEST_F(Locomotion, ArrivalRoundsTheOtherAxisToTheGridAndFacesTheStep) {
  for (int y : {31, 23}) {
    entity e(1, walker, 0, y);
    e._dir = nvn_dir::UP;
    e._opr = entity::OPR_BIKE;
    ASSERT_EQ(frames_to_arrive(e, nvn_dir::RIGHT), 16);
    EXPECT_EQ(e._target_rect._y, y == 31 ? 32 : 16);
    EXPECT_EQ(e._dir, nvn_dir::RIGHT);
  }
}

TEST_F(Locomotion, AStepLeftFromBetweenCellsStopsOnTheCellAtZero) {
  entity e(1, walker, 4, 32);
  e._opr = entity::OPR_BIKE;
  EXPECT_EQ(frames_to_arrive(e, nvn_dir::LEFT), 4);
  EXPECT_EQ(e._target_rect._x, 0);
}

// The answer of a step's first frame from (32, 32) on a 10 x 10-tile map (80 x 80 pixels).
struct decision {
  const char* what;
  int kind;  // map rectangle put on the map, 0 none
  __nvn_rect<int> rect;
  const char* text;
  int x, y;
  nvn_dir dir;
  int answer;
  __nvn_rect<int> dest;
};

TEST_F(Locomotion, StepDecisions) {
  const decision cases[] = {
      {"free cell", 0, {}, "", 32, 32, nvn_dir::RIGHT, locomotion::BEGUN, {48, 32, 16, 16}},
      {"collision rectangle", collision, {48, 32, 16, 16}, "", 32, 32, nvn_dir::RIGHT, locomotion::NO_STEP, {}},
      {"collision rectangle only touching", collision, {64, 32, 16, 16}, "", 32, 32, nvn_dir::RIGHT, locomotion::BEGUN,
       {48, 32, 16, 16}},
      {"ledge d jumped down", ledge, {32, 48, 16, 16}, "d", 32, 32, nvn_dir::DOWN, locomotion::BEGUN, {32, 64, 16, 16}},
      {"ledge d from below", ledge, {32, 16, 16, 16}, "d", 32, 32, nvn_dir::UP, locomotion::NO_STEP, {}},
      {"ledge d from the right", ledge, {16, 32, 16, 16}, "d", 32, 32, nvn_dir::LEFT, locomotion::NO_STEP, {}},
      {"ledge d from the left", ledge, {48, 32, 16, 16}, "d", 32, 32, nvn_dir::RIGHT, locomotion::NO_STEP, {}},
      {"last cell on the right", 0, {}, "", 48, 32, nvn_dir::RIGHT, locomotion::BEGUN, {64, 32, 16, 16}},
      {"cell at x = width x 8, off the map", 0, {}, "", 64, 32, nvn_dir::RIGHT, locomotion::NO_STEP, {}},
      {"last cell at the bottom", 0, {}, "", 32, 48, nvn_dir::DOWN, locomotion::BEGUN, {32, 64, 16, 16}},
      {"cell at y = height x 8, off the map", 0, {}, "", 32, 64, nvn_dir::DOWN, locomotion::NO_STEP, {}},
      {"cell at x = -16", 0, {}, "", 0, 32, nvn_dir::LEFT, locomotion::NO_STEP, {}},
      {"cell at y = -16", 0, {}, "", 32, 0, nvn_dir::UP, locomotion::NO_STEP, {}},
  };
  for (const decision& c : cases) {
    SCOPED_TRACE(c.what);
    entity_world small(10, 10);
    if (c.kind) small.rect(c.kind, c.rect, c.text);
    entity e(1, walker, c.x, c.y);
    locomotion step(c.dir, locomotion::movement());
    EXPECT_EQ(step.update(small.m(), &e, 0), c.answer);
    EXPECT_EQ(step._movement.isset(), c.answer == locomotion::BEGUN);
    if (step._movement.isset()) {
      EXPECT_EQ(step._movement._dest, c.dest);
    }
  }
}

TEST_F(Locomotion, ASolidEntityRefusesTheStepAndOthersDoNot) {
  std::shared_ptr<entity> other = fixture.place(2, walker, 48, 32);
  entity e(1, walker, 32, 32);
  locomotion step(nvn_dir::RIGHT, locomotion::movement());
  EXPECT_EQ(step.update(fixture.m(), &e, 0), locomotion::BEGUN);
  other->_mask[0] |= entity::M0_SOLID;
  locomotion blocked(nvn_dir::RIGHT, locomotion::movement());
  EXPECT_EQ(blocked.update(fixture.m(), &e, 0), locomotion::NO_STEP);
}

TEST_F(Locomotion, ALedgeJumpRisesOnTheFastCurveAndLandsAtZero) {
  fixture.rect(ledge, {32, 48, 16, 16}, "d");
  entity e(1, walker, 32, 32);
  locomotion step(nvn_dir::DOWN, locomotion::movement());
  ASSERT_EQ(step.update(fixture.m(), &e, 0), locomotion::BEGUN);
  EXPECT_EQ(step._movement._mask, locomotion::LEDGE_JUMP);
  for (int travelled = 1; travelled < 32; ++travelled) {
    ASSERT_EQ(step.update(fixture.m(), &e, 1), locomotion::MOVING);
    EXPECT_EQ(e._z, static_cast<int>(-16.0f * nvl::math::fast_curve(travelled / 32.0f))) << travelled;
    if (travelled == 16) {
      EXPECT_EQ(e._z, -12);
    }
  }
  EXPECT_EQ(step.update(fixture.m(), &e, 1), locomotion::ARRIVED);
  EXPECT_EQ(e._z, 0);
  EXPECT_EQ(e._target_rect._y, 64);
}

// A writer that sets the position beside the placing (one that ends the step) may put the walker
// off his step's line. The step then ends where he stands, on the ground, and the next starts from
// there. Before, a step that ends only on its own cell could never end, and held him for good.
TEST_F(Locomotion, AStepPutOffItsLineEndsWhereHeStands) {
  fixture.rect(ledge, {32, 48, 16, 16}, "d");
  const struct {
    const char* name;
    int from_x, from_y;
    nvn_dir dir;
    int x, y;  // where he is put, four pixels into the step
    nvn_dir next;
    int next_x, next_y;  // where the step after it ends, rounded to the grid as every arrival is
  } rows[] = {{"a step right, put two cells lower", 96, 32, nvn_dir::RIGHT, 100, 64, nvn_dir::DOWN, 96, 80},
              {"a step down, put two cells aside", 96, 96, nvn_dir::DOWN, 128, 100, nvn_dir::RIGHT, 144, 96},
              {"a ledge jump, put two cells aside", 32, 32, nvn_dir::DOWN, 64, 36, nvn_dir::UP, 64, 32}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    entity e(1, walker, r.from_x, r.from_y);
    locomotion step(r.dir, locomotion::movement());
    ASSERT_EQ(step.update(fixture.m(), &e, 4), locomotion::BEGUN);
    ASSERT_EQ(step._movement._mask == locomotion::LEDGE_JUMP, r.from_x == 32);
    if (r.from_x == 32) {
      ASSERT_NE(e._z, 0);
    }
    e.set_rect_xy(r.x, r.y);
    EXPECT_EQ(step.update(fixture.m(), &e, 1), locomotion::ARRIVED);
    EXPECT_FALSE(step._movement.isset());
    EXPECT_EQ(e._z, 0);
    EXPECT_EQ(e._target_rect._x, r.x);
    EXPECT_EQ(e._target_rect._y, r.y);
    locomotion next(r.next, locomotion::movement());
    for (int f = 0; f < 40 && next.update(fixture.m(), &e, 1) != locomotion::ARRIVED; ++f) {
    }
    EXPECT_EQ(e._target_rect._x, r.next_x);
    EXPECT_EQ(e._target_rect._y, r.next_y);
  }
}

TEST_F(Locomotion, AJumperSetFarOffItsJumpStaysWithinTheJumpsHeight) {
  // A one-pixel jump with the entity placed far before or beyond it: the share of the way
  // travelled is huge, and the height must still be one the jump can have.
  const struct {
    int start_y, dest_y, at_y;
  } cases[] = {{0, 1, 30000}, {30000, 29999, 0}, {0, 1, -30000}, {100, 132, 116}};
  for (const auto& c : cases) {
    entity e(1, walker, 32, c.at_y);
    const locomotion step(nvn_dir::DOWN, locomotion::movement({32, c.start_y, 16, 16}, {32, c.dest_y, 16, 16}, nvn_dir::DOWN, 1, locomotion::LEDGE_JUMP));
    step.update_z(&e);
    EXPECT_GE(e._z, -16) << c.at_y;
    EXPECT_LE(e._z, 0) << c.at_y;
  }
}

TEST_F(Locomotion, TwoDirectionsHeldSlideAlongAWallAndTwoOppositeGiveUp) {
  fixture.rect(collision, {32, 16, 16, 16});  // above
  entity e(1, walker, 32, 32);
  const nvn_dir up_then_right[] = {nvn_dir::RIGHT, nvn_dir::UP};  // the last is tried first
  locomotion slide(up_then_right, 2, locomotion::movement());
  EXPECT_EQ(slide.update(fixture.m(), &e, 0), locomotion::BEGUN);
  EXPECT_EQ(slide._movement._dir, nvn_dir::RIGHT);

  fixture.rect(collision, {16, 32, 16, 16});  // left
  fixture.rect(collision, {48, 32, 16, 16});  // right
  const nvn_dir opposite[] = {nvn_dir::LEFT, nvn_dir::RIGHT};
  locomotion stuck(opposite, 2, locomotion::movement());
  EXPECT_EQ(stuck.update(fixture.m(), &e, 0), locomotion::GIVE_UP);
  EXPECT_EQ(stuck._size, 0);
}

TEST_F(Locomotion, BacktrackTurnsAStepUnderWayAndComplainsWithoutOne) {
  locomotion idle(nvn_dir::RIGHT, locomotion::movement());
  testing::internal::CaptureStdout();
  EXPECT_EQ(idle.backtrack(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR\tMovement reversal failed!\n");

  entity e(1, walker, 32, 32);
  locomotion step(nvn_dir::RIGHT, locomotion::movement());
  step.update(fixture.m(), &e, 5);
  ASSERT_EQ(e._target_rect._x, 37);
  EXPECT_EQ(step.backtrack(), 1);
  EXPECT_EQ(step._movement._dir, nvn_dir::LEFT);
  EXPECT_EQ(step._movement._dest._x, 32);
  EXPECT_EQ(step.update(fixture.m(), &e, 10), locomotion::ARRIVED);
  EXPECT_EQ(e._target_rect._x, 32);
}

TEST_F(Locomotion, HaltTurnsBackOnlyForACellBehindTheStepsEnd) {
  entity e(1, walker, 32, 32);
  locomotion step(nvn_dir::RIGHT, locomotion::movement());
  step.update(fixture.m(), &e, 3);
  EXPECT_EQ(step.halt({48, 32, 16, 16}), 0);
  EXPECT_EQ(step._movement._dir, nvn_dir::RIGHT);
  EXPECT_EQ(step.halt({32, 32, 16, 16}), 1);
  EXPECT_EQ(step._movement._dir, nvn_dir::LEFT);
}

}  // namespace GLIMMERKIN_TEST_FILE
