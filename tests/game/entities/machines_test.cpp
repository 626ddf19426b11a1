// Machines: flights up and down, the ice slide, the secret door's fade, the whirlpool spin, the
// repel flight to a wall or a mousetrap, the knock and push across a fence, the quick items.
#include "game/entities/entity_machine.h"

#include <gtest/gtest.h>

#include <string>

#include "game/entities/entity_trap.h"
#include "game/entities/player_entity.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace entity_kit;
using world_kit::step_frames;

constexpr int machine_walker = 12;

class Machines : public local_player_test {
 protected:
  // Frames of e's own update while its machine holds it, up to limit; the frames run.
  int held(const std::shared_ptr<entity>& e, int limit, const std::function<void(int)>& each = {}) {
    int frames = 0;
    step_frames(0, limit, [&](int) {
      if (!e->_machine) return;
      e->update(fixture.m(), 1);
      ++frames;
      if (each) each(frames);
    });
    return frames;
  }
};

TEST_F(Machines, APropelledEntityLeavesAfter417FramesAndLandsAfter145FacingDown) {
  const std::shared_ptr<entity> e = fixture.place(2, machine_walker, 32, 32);
  entity_propel(2, nvn_dir::UP);
  ASSERT_NE(e->_machine, nullptr);
  EXPECT_EQ(e->_opr, entity::OPR_PROPELLED);
  // The intervals between turns by stage, read from the turns themselves.
  std::vector<int> intervals;
  int last_turn = 0;
  nvn_dir facing = e->_dir;
  const int up = held(e, 1000, [&](int f) {
    if (e->_dir == facing) return;
    facing = e->_dir;
    if (intervals.empty() || intervals.back() != f - last_turn) intervals.push_back(f - last_turn);
    last_turn = f;
  });
  EXPECT_EQ(intervals, (std::vector<int>{20, 10, 4, 1}));
  EXPECT_EQ(up, 417);
  EXPECT_EQ(e->_z, -144);
  EXPECT_EQ(e->_machine, nullptr);
  EXPECT_EQ(e->_opr, entity::OPR_RUN);

  entity_propel(2, nvn_dir::DOWN);
  EXPECT_EQ(e->_z, -144);
  EXPECT_EQ(held(e, 1000), 145);
  EXPECT_EQ(e->_z, 0);
  EXPECT_EQ(e->_dir, nvn_dir::DOWN);
  EXPECT_EQ(e->get_rect(), __nvn_rect<int>(32, 32, 16, 16));
}

TEST_F(Machines, WalkingOntoIceSlidesToTheEndOfTheIceOrTheWallAndSnaps) {
  // Each case on its own row of the map.
  const struct {
    const char* name;
    int row, ice_w, wall_x;
  } cases[] = {
      {"off the ice", 32, 64, -1},
      {"against a wall", 96, 160, 112},
  };
  for (const auto& c : cases) {
    fixture.rect(ice, {32, c.row, c.ice_w, 16});
    if (c.wall_x >= 0) fixture.rect(collision, {c.wall_x, c.row, 16, 16});
    const std::shared_ptr<entity> own = local(32, c.row);
    own->set_dest_coord(48, c.row);
    own->update(fixture.m(), 1);
    ASSERT_NE(own->_machine, nullptr) << c.name;
    EXPECT_EQ(own->_opr, 30) << c.name;
    int x = own->_target_rect._x;
    held(own, 500, [&](int) {
      if (own->_machine) {
        EXPECT_EQ(own->_target_rect._x, ++x) << c.name << ": a pixel a frame";
      }
    });
    EXPECT_EQ(own->get_rect(), __nvn_rect<int>(96, c.row, 16, 16)) << c.name;
    EXPECT_EQ(own->_opr, entity::OPR_RUN) << c.name;
    EXPECT_EQ(own->_dir, nvn_dir::RIGHT) << c.name;
    EXPECT_TRUE(own->_locomotion.empty()) << c.name;
  }
}

// One slow frame in the middle of a slide or a flight, whatever its ticks, ends on the last free
// cell before the wall, or before a ledge that may not be crossed that way, as short frames do.
TEST_F(Machines, ASlowFrameStopsASlideOrAFlightOnTheLastFreeCell) {
  const struct {
    const char* name;
    bool slide;
    nvn_dir dir;
    __nvn_rect<int> obstacle;  // a wall, or a ledge when it has a text
    const char* ledge;
    int start_x, start_y, end_x, end_y;
  } roads[] = {
      {"slide into a wall", true, nvn_dir::RIGHT, {112, 32, 16, 16}, nullptr, 92, 32, 96, 32},
      {"slide up through a ledge for jumping down", true, nvn_dir::UP, {240, 96, 16, 16}, "d", 240, 124, 240, 112},
      {"flight into a wall", false, nvn_dir::RIGHT, {112, 64, 16, 16}, nullptr, 92, 64, 96, 64},
      {"flight up through a ledge for jumping down", false, nvn_dir::UP, {272, 96, 16, 16}, "d", 272, 124, 272, 112},
  };
  for (const auto& road : roads) {
    if (road.ledge)
      fixture.rect(ledge, road.obstacle, road.ledge);
    else
      fixture.rect(collision, road.obstacle);
    // Ice from 32 to 192 along the road.
    if (road.slide)
      fixture.rect(ice, road.dir == nvn_dir::RIGHT ? __nvn_rect<int>{32, road.start_y, 160, 16}
                                                  : __nvn_rect<int>{road.start_x, 32, 16, 160});
  }
  for (const auto& road : roads) {
    for (int ticks : {1, 8, 12, 24, 30, 40}) {
      const std::string row = std::string(road.name) + ", " + std::to_string(ticks) + " ticks";
      const std::shared_ptr<entity> e =
          road.slide ? local(road.start_x, road.start_y) : fixture.place(2, machine_walker, road.start_x, road.start_y);
      e->_dir = road.dir;
      start_machine(fixture.m(), e.get(), road.slide ? entity_machine::SLIDE : entity_machine::REPEL, 0, 0);
      // A frame on which the flight's pace is a pixel a tick.
      step_frames(1, 2, [&](int) { e->update(fixture.m(), ticks); });
      held(e, 500);
      EXPECT_EQ(e->_machine, nullptr) << row;
      EXPECT_EQ(e->get_rect(), __nvn_rect<int>(road.end_x, road.end_y, 16, 16)) << row;
      fixture.own._entity.reset();
      erase_entity(road.slide ? 1 : 2);
    }
  }
}

TEST_F(Machines, ASecretDoorFadesThePlayerHidesItAt120AndHoldsIt) {
  const std::shared_ptr<entity> own = local(32, 32);
  const std::shared_ptr<entity> door = fixture.place(3, 65, 32, 32);
  ASSERT_EQ(check_entity_machine(fixture.m(), own.get(), door.get()), 1);
  EXPECT_EQ(own->_opr, 27);
  EXPECT_TRUE(own->_mask[2] & entity::M2_HELD);
  std::vector<std::pair<int, int>> swaps;  // frame, colour-swap step
  int hidden_at = 0;
  held(own, 400, [&](int f) {
    if (swaps.empty() || swaps.back().second != own->_sprite._swap_state) swaps.emplace_back(f, own->_sprite._swap_state);
    if (!hidden_at && (own->_mask[1] & entity::M1_HIDDEN)) hidden_at = f;
  });
  EXPECT_EQ(swaps, (std::vector<std::pair<int, int>>{{1, 0}, {40, 2}, {80, 3}}));
  EXPECT_EQ(hidden_at, 120);
  EXPECT_NE(own->_machine, nullptr) << "held until a new map";
}

TEST_F(Machines, TheObscureHoleFadesLikeTheDoorInItsOwnOperation) {
  const std::shared_ptr<entity> e = fixture.place(2, walker, 32, 32);
  ASSERT_FALSE(e->_mask[1] & entity::M1_HIDDEN);
  entity_machine hole(fixture.m(), e.get(), 0, 0, 0);
  hole.cast_obscure_hole(e.get());
  EXPECT_EQ(e->_opr, 29);
  EXPECT_TRUE(e->_mask[2] & entity::M2_HELD);
  const struct {
    int frames, swap;
    bool hidden;
  } steps[] = {{39, 0, false}, {40, 2, false}, {80, 3, false}, {119, 3, false}, {120, 3, true}, {400, 3, true}};
  int frame = 0;
  for (const auto& s : steps) {
    for (; frame < s.frames; ++frame) hole.update_obscure_hole(e.get(), 1);
    EXPECT_EQ(e->_sprite._swap_state, s.swap) << s.frames;
    EXPECT_EQ((e->_mask[1] & entity::M1_HIDDEN) != 0, s.hidden) << s.frames;
  }
  EXPECT_TRUE(hole._running);
}

TEST_F(Machines, TheWhirlpoolSpinsFasterAndVanishesAfterTenLaps) {
  const std::shared_ptr<entity> e = fixture.place(2, machine_walker, 32, 32);
  entity_machine spin(fixture.m(), e.get(), 0, 0, 0);
  spin.init_whirlpool(e.get());
  EXPECT_EQ(e->_dir, nvn_dir::LEFT);
  int frames = 0;
  while (e->_crop_rect._w != 0 && frames < 1000) {
    spin.update_whirlpool(e.get(), 1);
    ++frames;
  }
  // A lap is four turns: of 15 frames, then of 10, then eight laps of 5.
  EXPECT_EQ(frames, 60 + 40 + 8 * 20);
  EXPECT_EQ(spin.u._whirlwind._laps, 10);
  EXPECT_EQ(e->_crop_rect._h, 0);
  spin.update_whirlpool(e.get(), 1);
  EXPECT_EQ(spin.u._whirlwind._laps, 10);
}

TEST_F(Machines, ARepelledEntitySpinsAQuarterAFrameAndStopsAtAWallOrOnAMousetrap) {
  const struct {
    const char* name;
    int row;
    bool mousetrap;
    int end_x;
  } cases[] = {
      {"wall", 32, false, 80},
      {"mousetrap", 96, true, 112},
  };
  for (const auto& c : cases) {
    if (c.mousetrap)
      fixture.place(50, 73, 112, c.row);
    else
      fixture.rect(collision, {96, c.row, 16, 16});
    const std::shared_ptr<entity> e = fixture.place(2, machine_walker, 32, c.row);
    e->_dir = nvn_dir::RIGHT;
    start_machine(fixture.m(), e.get(), entity_machine::REPEL, 0, 0);
    EXPECT_EQ(e->_opr, 24) << c.name;
    int moved_frames = 0, turns = 0;
    nvn_dir facing = e->_dir;
    int x = e->_target_rect._x;
    held(e, 1000, [&](int) {
      if (e->_target_rect._x != x) ++moved_frames;
      if (e->_dir != facing) ++turns;
      x = e->_target_rect._x;
      facing = e->_dir;
    });
    EXPECT_EQ(e->get_rect(), __nvn_rect<int>(c.end_x, c.row, 16, 16)) << c.name;
    EXPECT_EQ(e->_opr, entity::OPR_RUN) << c.name;
    EXPECT_GT(moved_frames, 0) << c.name;
    EXPECT_GE(turns, moved_frames) << c.name << ": a quarter turn on every frame it flies";
    erase_entity(2);
  }
}

TEST_F(Machines, AKnockedPlayerLandsOnTheFirstFreeCellBelowTheFenceTwoPixelsAFrame) {
  fixture.rect(collision, {0, 64, 160, 16});  // the fence two cells below
  const std::shared_ptr<entity> own = local(32, 32);
  const std::shared_ptr<entity> ball = fixture.place(3, 71, 32, 32);
  ASSERT_EQ(check_entity_machine(fixture.m(), own.get(), ball.get()), 1);
  ASSERT_NE(own->_machine, nullptr);
  EXPECT_EQ(own->_machine->_type, entity_machine::PUSHED);
  EXPECT_EQ(world->_world_effects._grass.size(), 4u);  // the bubble burst
  std::vector<int> ys;
  held(own, 200, [&](int) { ys.push_back(own->_target_rect._y); });
  ASSERT_EQ(ys.size(), 24u);
  for (size_t i = 0; i < ys.size(); ++i) EXPECT_EQ(ys[i], 34 + 2 * static_cast<int>(i));
  EXPECT_EQ(own->get_rect(), __nvn_rect<int>(32, 80, 16, 16));
}

// The player walks into a cannon ball at the map's foot or above a wall thicker than the knock's
// reach: he lands on the last free cell inside the map on the knock's line, and where there is none
// he is not pushed. Before, the knock carried him five cells down off the map (y 368 on a 320-pixel
// map) or into the wall's fourth cell.
TEST_F(Machines, AKnockLandsOnTheLastFreeCellInsideTheMapOrDoesNotPush) {
  fixture.rect(collision, {96, 64, 16, 96});  // six cells of wall under the middle column
  const struct {
    const char* name;
    int x, y;
    int landing_y;  // where he ends; his own y when nothing pushes him
    bool pushed;
  } rows[] = {
      {"two cells above the map's foot", 32, 272, 304, true},
      {"above a thick wall", 96, 32, 48, true},
      {"on the map's last row", 160, 304, 304, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    world->_entities.clear();
    const std::shared_ptr<entity> own = local(r.x, r.y);
    fixture.place(3, 71, r.x, r.y);
    own->update(fixture.m(), 1);  // his own step finds the ball
    EXPECT_EQ(own->_machine != nullptr, r.pushed);
    held(own, 200);
    EXPECT_EQ(own->_machine, nullptr);
    EXPECT_EQ(own->get_rect(), (__nvn_rect<int>{r.x, r.landing_y, 16, 16}));
  }
}

TEST_F(Machines, TheQuickItemsRepelAndStopAndOpenTheSecretDoor) {
  const std::shared_ptr<entity> own = local(32, 32);
  own->_dir = nvn_dir::UP;
  const auto use = [&](int id) {
    item it;
    it._id = id;
    cache._data._buffer_items = {item(), it};
    fixture.own._quick_access_item = 1;
    fixture.own.use_quick_access_item();
  };
  use(65);
  ASSERT_NE(own->_machine, nullptr);
  EXPECT_EQ(own->_opr, 23);
  own->update(fixture.m(), 1);
  own->_target_rect._y = 27;  // in flight between cells
  use(65);
  EXPECT_EQ(own->_opr, entity::OPR_RUN);
  EXPECT_EQ(own->get_rect(), __nvn_rect<int>(32, 32, 16, 16)) << "stopped on the grid";
  own->update(fixture.m(), 1);
  EXPECT_EQ(own->_machine, nullptr);
  use(259);
  ASSERT_NE(own->_machine, nullptr);
  EXPECT_EQ(own->_machine->_type, entity_machine::SECRET_DOOR);
  EXPECT_EQ(own->_opr, 27);
  cache = _cache_();
}

}  // namespace GLIMMERKIN_TEST_FILE
