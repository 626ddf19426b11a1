// Traps: the pushed pillar and boulder, cart and cannon-ball tracks, the crumbling rock and the
// split plant, the operation pictures, the fish school, the bus and the slowing ground.
#include "game/entities/entity_trap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "game/entities/entity_hold.h"
#include "game/entities/entity_machine.h"
#include "game/entities/player_entity.h"
#include "game/events/epq.h"
#include "game/messages/receive_table.h"
#include "game/world/world.h"
#include "norvane/hd_timer.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/game/messages/message_kit.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace entity_kit;
using world_kit::step_frames;

constexpr int point = 11;

class Traps : public ::testing::Test {
 protected:
  entity_world fixture;
  std::unique_ptr<world_kit::lent_map> lent;

  void SetUp() override { lent = std::make_unique<world_kit::lent_map>(fixture.layout); }

  std::shared_ptr<entity_trap> trap(int usci, int prod, int x, int y) {
    return std::dynamic_pointer_cast<entity_trap>(fixture.place(usci, prod, x, y));
  }
  void track_point(const char* text, int x, int y) { fixture.layout.rect(point, 0, text, x, y, 1, 1); }
  // Frames with the frame clock's pulses until done() or the limit; the frames run.
  int run(const std::shared_ptr<entity_trap>& t, int limit, const std::function<bool()>& done) {
    int ran = 0;
    step_frames(0, limit, [&](int) {
      if (ran < 0 || done()) {
        ran = ran < 0 ? ran : -ran - 1;
        return;
      }
      t->update(fixture.m(), 1);
      ++ran;
    });
    return ran < 0 ? -ran - 1 : ran;
  }
};

TEST_F(Traps, ConstructionByProduct) {
  const int2 plant = trap(1, 61, 32, 32)->anim._offset, rock = trap(2, 60, 32, 32)->anim._offset;
  EXPECT_EQ(plant._x, 0);
  EXPECT_EQ(plant._y, 0);
  EXPECT_EQ(rock._y, -4);
  EXPECT_TRUE(entity_trap(3, 71, 32, 32)._init);  // read at the first update, which listing runs
  const std::shared_ptr<entity_trap> leaf = trap(4, 68, 32, 32);
  EXPECT_FALSE(leaf->_animated);  // no water under it: it only slows
  EXPECT_TRUE(leaf->_activated);
}

TEST_F(Traps, AnIcePillarSlidesCellByCellUntilAWallIsAhead) {
  fixture.rect(collision, {112, 32, 16, 16});
  const std::shared_ptr<entity_trap> pillar = trap(1, 63, 32, 32);
  pillar->collide(nvn_dir::RIGHT);
  std::vector<int> rests;
  run(pillar, 2000, [&] {
    if (pillar->_target_rect._x % 16 == 0 && (rests.empty() || rests.back() != pillar->_target_rect._x))
      rests.push_back(pillar->_target_rect._x);
    return pillar->_locomotion.empty();
  });
  EXPECT_EQ(rests, (std::vector<int>{32, 48, 64, 80, 96}));
  EXPECT_EQ(pillar->get_rect(), __nvn_rect<int>(96, 32, 16, 16));
  // Against the wall a push drops its step at once.
  pillar->collide(nvn_dir::RIGHT);
  EXPECT_EQ(run(pillar, 10, [&] { return pillar->_locomotion.empty(); }), 1);
  EXPECT_EQ(pillar->_target_rect._x, 96);
}

// The player walks into a pillar that slides into a solid entity, the map's edge or a ledge the
// wrong way: it stops on the last free cell, as at a wall, and takes the next push. Before, it
// queued its step again every frame and never took another push.
TEST_F(Traps, APushedPillarStopsAtASolidEntityTheMapsEdgeOrAWrongWayLedge) {
  world_kit::keyboard keys;
  const struct {
    const char* name;
    int from_x;
    std::function<void()> block;
    int stop_x;
  } rows[] = {
      {"a solid entity", 32, [&] { fixture.place(9, 203, 112, 32)->_mask[0] |= entity::M0_SOLID; }, 96},
      {"the map's edge", 240, [] {}, 304},
      {"a ledge the wrong way", 32, [&] { fixture.rect(ledge, {112, 32, 16, 16}, "l"); }, 96},
  };
  int tick = 0;
  const auto frames = [&](int n, std::initializer_list<SDL_Scancode> down = {}, std::initializer_list<SDL_Scancode> up = {}) {
    step_frames(tick, tick + n, [&](int f) { f == tick ? world_kit::keyboard::frame(down, up) : world_kit::keyboard::frame(); });
    tick += n;
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    world->_entities.clear();
    fixture.own._entity = fixture.place(1, 190, r.from_x, 32);
    fixture.own._entity->_mask[2] |= entity::M2_LOCAL;
    fixture.own._entity->update_dir(nvn_dir::RIGHT);
    const std::shared_ptr<entity_trap> pillar = trap(2, 63, r.from_x + 16, 32);
    r.block();
    frames(400, {SDL_SCANCODE_RIGHT});
    frames(30, {}, {SDL_SCANCODE_RIGHT});
    EXPECT_EQ(pillar->get_rect(), __nvn_rect<int>(r.stop_x, 32, 16, 16));
    EXPECT_TRUE(pillar->_locomotion.empty());
    // The next push moves it.
    pillar->collide(nvn_dir::DOWN);
    frames(60);
    EXPECT_EQ(pillar->_target_rect._x, r.stop_x);
    EXPECT_GT(pillar->_target_rect._y, 32);
  }
  fixture.own._entity.reset();
}

TEST_F(Traps, ABoulderRollsOneCellWithItsSmokeLeftWhereItStarted) {
  const std::shared_ptr<entity_trap> boulder = trap(1, 64, 32, 32);
  const unsigned short colours[4] = {1, 11, 12, 13};
  boulder->set_color(colours);
  boulder->collide(nvn_dir::DOWN);
  boulder->collide(nvn_dir::RIGHT);  // one step at a time
  ASSERT_EQ(boulder->_effects0.size(), 1u);
  ASSERT_EQ(boulder->_locomotion.size(), 1u);
  std::vector<unsigned short> shades;
  run(boulder, 500, [&] {
    if (boulder->_effects0.empty()) return true;
    const sprite& s = boulder->_effects0[0]._sprite;
    EXPECT_EQ(s._dst_rect, __nvn_rect<int>(32, 28, 16, 16));
    if (shades.empty() || shades.back() != s._swapped_colors[0]) shades.push_back(s._swapped_colors[0]);
    return false;
  });
  EXPECT_EQ(shades, (std::vector<unsigned short>{11, 12, 13}));
  run(boulder, 500, [&] { return boulder->_locomotion.empty(); });
  EXPECT_EQ(boulder->get_rect(), __nvn_rect<int>(32, 48, 16, 16));
  EXPECT_TRUE(boulder->_effects0.empty());
  EXPECT_EQ(boulder->_machine, nullptr);
}

TEST_F(Traps, ABoulderOnAHoleSinksAndIsHiddenAtFrame120) {
  const std::shared_ptr<entity_trap> hole = trap(2, 62, 48, 32);
  const std::shared_ptr<entity_trap> boulder = trap(1, 64, 32, 32);
  boulder->collide(nvn_dir::RIGHT);
  run(boulder, 500, [&] { return boulder->_machine != nullptr; });
  ASSERT_NE(boulder->_machine, nullptr);
  EXPECT_EQ(boulder->_machine->_type, entity_machine::SECRET_DOOR);
  EXPECT_EQ(boulder->get_rect(), __nvn_rect<int>(48, 32, 16, 16));
  const std::shared_ptr<entity_machine> machine = boulder->_machine;
  run(boulder, 119, [] { return false; });
  EXPECT_FALSE(boulder->_mask[1] & entity::M1_HIDDEN);
  run(boulder, 1, [] { return false; });
  EXPECT_TRUE(boulder->_mask[1] & entity::M1_HIDDEN);
  run(boulder, 300, [] { return false; });
  EXPECT_EQ(boulder->_machine, machine);  // held for good
  EXPECT_EQ(boulder->get_rect(), __nvn_rect<int>(48, 32, 16, 16));
}

struct track_case {
  const char* name;
  int start_x, start_y;
  std::vector<std::pair<int, int>> stops;  // the points it stands on, in order
};

TEST_F(Traps, ACartDrivesItsGroupForwardFromAZeroInFourthPlaceElseInReverse) {
  track_point("a000", 32, 32);
  track_point("b000", 200, 200);  // another group
  track_point("a1", 64, 32);
  track_point("a2", 64, 64);
  const track_case cases[] = {
      {"forward", 32, 32, {{32, 32}, {64, 32}, {64, 64}}},
      {"reverse", 64, 64, {{64, 64}, {64, 32}, {32, 32}}},
  };
  int usci = 1;
  for (const track_case& c : cases) {
    const std::shared_ptr<entity_trap> cart = trap(usci++, 69, c.start_x, c.start_y);
    cart->special(nvn_dir::RIGHT);
    std::vector<std::pair<int, int>> stops;
    const int frames = run(cart, 2000, [&] {
      const std::pair<int, int> at{cart->_target_rect._x, cart->_target_rect._y};
      if (!cart->_points.empty()) {
        EXPECT_EQ(cart->_opr, entity::OPR_FAST_RUN) << c.name;
      }
      const bool on_point = std::find(c.stops.begin(), c.stops.end(), at) != c.stops.end();
      if (on_point && (stops.empty() || stops.back() != at)) stops.push_back(at);
      return stops.size() == c.stops.size() && cart->_opr == entity::OPR_RUN;
    });
    EXPECT_EQ(stops, c.stops) << c.name;
    EXPECT_TRUE(cart->_points.empty()) << c.name;
    EXPECT_LT(frames, 2000) << c.name;
  }
}

// The declined code (the trap menu's NO) starts nothing on the objects that act on their code:
// the rock and the plant stay whole, the cart reads no track; a direction code starts each.
TEST_F(Traps, TheDeclinedCodeStartsNothingAndADirectionStartsEach) {
  track_point("a000", 32, 32);
  track_point("a1", 64, 32);
  int usci = 1;
  for (const int prod : {60, 61, 69}) {
    for (const char code : {entity::SPECIAL_DECLINED, static_cast<char>(nvn_dir::RIGHT)}) {
      SCOPED_TRACE(testing::Message() << "product " << prod << ", code " << int(code));
      const std::shared_ptr<entity_trap> t = trap(usci++, prod, 32, 32);
      t->_mask[0] = 0x04;
      const int width = t->_crop_rect._w;
      t->special(code);
      run(t, 60, [] { return false; });
      const bool started = code != entity::SPECIAL_DECLINED;
      EXPECT_EQ(t->_mask[0] == 0, started && prod != 69);
      EXPECT_EQ(t->_crop_rect._w == 0, started && prod != 69);
      EXPECT_EQ(t->_effects1.empty(), !started || prod == 69);
      EXPECT_EQ(t->_target_rect._x != 32, started && prod == 69);
      EXPECT_NE(width, 0);
      world->_entities.clear();
    }
  }
}

TEST_F(Traps, ACartMovesAtTheFastRunPace) {
  track_point("a000", 32, 32);
  track_point("a1", 160, 32);
  const std::shared_ptr<entity_trap> cart = trap(1, 69, 32, 32);
  cart->special(nvn_dir::RIGHT);
  int paid = 0, frames = 0;
  step_frames(0, 40, [&](int) {
    if (cart->_target_rect._x >= 48) return;
    cart->update(fixture.m(), 1);
    paid += get_opr_frames(entity::OPR_FAST_RUN);
    ++frames;
    EXPECT_EQ(cart->_target_rect._x, std::min(32 + paid, 48)) << "frame " << frames;
  });
  EXPECT_EQ(cart->_target_rect._x, 48);
}

TEST_F(Traps, TracksThatGiveNoDrive) {
  track_point("c000", 96, 96);  // one point
  track_point("", 160, 160);    // no group
  track_point("d0", 200, 96);   // too short for a '0' in fourth place: reverse
  track_point("d1", 232, 96);
  const std::shared_ptr<entity_trap> lone = trap(1, 69, 96, 96);
  const std::shared_ptr<entity> rider = fixture.place(5, 12, 96, 98);
  take_hold(*rider, holder::master);
  rider->_master = lone;
  rider->_opr = entity::OPR_CART_SEAT;
  lone->special(nvn_dir::RIGHT);
  lone->update(fixture.m(), 1);
  EXPECT_EQ(lone->_opr, entity::OPR_RUN);
  EXPECT_TRUE(lone->_points.empty());
  rider->update_slave();
  EXPECT_EQ(rider->get_master(), nullptr) << "the rider steps off a stopped cart";

  const std::shared_ptr<entity_trap> textless = trap(2, 69, 160, 160);
  textless->special(nvn_dir::RIGHT);
  textless->update(fixture.m(), 1);
  EXPECT_TRUE(textless->_points.empty());
  EXPECT_EQ(textless->get_rect(), __nvn_rect<int>(160, 160, 16, 16));

  // A point far out at the edge of int touches nothing and is read without overflow.
  fixture.layout.rect(point, 0, "z000", std::numeric_limits<int>::max() - 8, 0, 100, 1);
  const std::shared_ptr<entity_trap> corner = trap(4, 69, 0, 0);
  corner->special(nvn_dir::RIGHT);
  corner->update(fixture.m(), 1);
  EXPECT_TRUE(corner->_points.empty());

  const std::shared_ptr<entity_trap> short_text = trap(3, 69, 200, 96);
  short_text->special(nvn_dir::RIGHT);
  short_text->update(fixture.m(), 1);
  EXPECT_TRUE(short_text->_reverse);
  EXPECT_EQ(short_text->_stage, 1) << "in reverse it drives to the group's last point first";
  EXPECT_EQ(short_text->_opr, entity::OPR_FAST_RUN);
}

TEST_F(Traps, ASpawnedCannonBallBurstsAtItsEndAndIsGoneAfterTheNextWorldStep) {
  track_point("k000", 32, 32);
  track_point("k1", 64, 32);
  const std::shared_ptr<entity_trap> spawned = trap(-2, 71, 32, 32);
  const std::shared_ptr<entity_trap> server = trap(7, 71, 32, 32);
  server->_mask[2] |= entity::M2_SERVER_CANNON_BALL;
  bool burst = false;
  step_frames(0, 400, [&](int) {
    if (burst) return;
    world->update(fixture.m(), &world->_entities, 1);
    burst = spawned->_garbage;
  });
  ASSERT_TRUE(burst);
  // Four bubbles each, over the 16 x 16 cell of the track's end (64, 32).
  std::vector<std::pair<int, int>> places;
  for (const grass_burst& b : world->_world_effects._grass) places.emplace_back(b._x, b._y);
  std::sort(places.begin(), places.end());
  const std::vector<std::pair<int, int>> end_cell{{64, 32}, {64, 32}, {64, 40}, {64, 40},
                                                  {72, 32}, {72, 32}, {72, 40}, {72, 40}};
  EXPECT_EQ(places, end_cell);
  EXPECT_EQ(spawned->get_rect(), __nvn_rect<int>(0, 0, 16, 16));
  world->update(fixture.m(), &world->_entities, 1);
  ASSERT_EQ(world->_entities.size(), 1u);
  EXPECT_EQ(world->_entities[0], server);
  EXPECT_EQ(server->get_rect(), __nvn_rect<int>(0, 0, 16, 16));
  for (unsigned short c : server->_sprite._swapped_colors) EXPECT_EQ(c, 28);
  // It waits there: no second burst, no drive.
  const size_t bubbles = world->_world_effects._grass.size();
  world->update(fixture.m(), &world->_entities, 1);
  EXPECT_LE(world->_world_effects._grass.size(), bubbles);
  EXPECT_EQ(server->get_rect(), __nvn_rect<int>(0, 0, 16, 16));
}

// The server's ball starts the spawner, which adds a ball at its place every 401 world steps. On a
// track each rolls to the track's end and bursts, as before; a ball that stands still through a
// whole period (it found no track, or its next point lies past the map's edge) stops the spawner
// while it stands, so the level's list stops growing. Before, a ball off every track was joined by
// another every period.
TEST_F(Traps, TheSpawnerAddsNoBallWhileOneOfItsOwnStands) {
  constexpr int period = 401, periods = 20;
  enum class ends { rolls, stands_where_made, stands_at_the_edge };
  const struct {
    const char* name;
    std::vector<std::pair<const char*, int2>> points;
    ends end;
  } rows[] = {
      {"on a track", {{"k000", {32, 32}}, {"k1", {64, 32}}}, ends::rolls},
      {"off every track", {{"k000", {160, 160}}, {"k1", {192, 160}}}, ends::stands_where_made},
      {"a level without points", {}, ends::stands_where_made},
      {"a track whose next point is off the map", {{"k000", {32, 32}}, {"k1", {1600, 32}}}, ends::stands_at_the_edge},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    world_kit::test_map level(40, 40);
    for (const auto& [text, at] : row.points) level.rect(point, 0, text, at._x, at._y, 1, 1);
    world_kit::lent_map lent_level(level);  // a ball reads its track as it is listed
    world->_entities.clear();
    const int first_id = world->_cannon_ball_id - 1;
    add_entity_from_server(7, 71, "cannon_ball", 32, 32);
    const auto spawned = [&](const std::shared_ptr<entity>& e) { return e->_usci <= first_id && e->_prod == 71; };
    int bursts = 0;
    size_t most_listed[2] = {0, 0};  // over the first half of the periods, and over the second
    step_frames(0, periods * period, [&](int frame) {
      world->update(world->_map.get(), &world->_entities, 1);
      bursts += static_cast<int>(std::count_if(world->_entities.begin(), world->_entities.end(),
                                               [&](const std::shared_ptr<entity>& e) { return spawned(e) && e->_garbage; }));
      size_t& most = most_listed[frame < periods / 2 * period ? 0 : 1];
      most = std::max(most, world->_entities.size());
    });
    EXPECT_LE(most_listed[1], most_listed[0]) << "the list grew in the second half";
    // A ball stands when a whole period more moves it no further.
    std::vector<std::pair<std::shared_ptr<entity>, __nvn_rect<int>>> seen;
    for (const std::shared_ptr<entity>& e : world->_entities)
      if (spawned(e)) seen.emplace_back(e, e->get_rect());
    step_frames(0, period, [&](int) { world->update(world->_map.get(), &world->_entities, 1); });
    int standing = 0, rolling = 0;
    for (const auto& [e, was] : seen) {
      ASSERT_NE(dynamic_cast<const entity_trap*>(e.get()), nullptr);
      const bool stands = !e->_garbage && e->get_rect() == was;
      ++(stands ? standing : rolling);
      if (stands && row.end == ends::stands_where_made) {
        EXPECT_EQ(was, __nvn_rect<int>(32, 32, 16, 16)) << "where it was made";
      }
      if (stands && row.end == ends::stands_at_the_edge) {
        EXPECT_EQ(was, seen.front().second) << "where the first stood";
        EXPECT_GT(was._x, 32) << "it rolled";
      }
    }
    switch (row.end) {
      case ends::rolls:
        // The last was made in the last step and rolls; every one before it burst at the track's end.
        EXPECT_EQ(bursts, periods - 1);
        EXPECT_EQ(rolling, 1);
        EXPECT_EQ(standing, 0);
        EXPECT_LE(most_listed[0], 3u) << "the server's ball, one rolling, one made";
        break;
      case ends::stands_where_made:
        EXPECT_EQ(bursts, 0);
        EXPECT_EQ(standing, 1);
        EXPECT_LE(most_listed[0], 3u) << "the server's ball, one standing, one made";
        break;
      case ends::stands_at_the_edge:
        // The balls made while the first still rolled stand beside it; none is made after.
        EXPECT_EQ(bursts, 0);
        EXPECT_EQ(rolling, 0);
        EXPECT_GE(standing, 1);
        break;
    }
  }
}

TEST_F(Traps, OnlyGravelAndLeavesSlowTheWalker) {
  for (int prod : {60, 63, 64, 67, 68, 69, 71, 73}) {
    const std::shared_ptr<entity_trap> t = trap(prod, prod, 32, 32);
    entity_computer walker(1, 12, 32, 32);
    t->effect(&walker);
    EXPECT_EQ(walker._effect, prod == 67 || prod == 68 ? 0x04 : 0) << prod;
  }
}

TEST_F(Traps, OnGravelOrALeafThePlayerMovesAtTheWalkPace) {
  for (int ground : {67, 68}) {
    fixture.own._entity = fixture.place(1, 190, 32, 32);
    const std::shared_ptr<entity> runner = fixture.own._entity;
    trap(9, ground, 32, 32);
    trap(10, ground, 32, 48);
    runner->set_dest_coord(32, 64);
    const std::shared_ptr<entity> walker = fixture.place(2, 190, 96, 32);
    walker->set_opr(entity::OPR_WALK);
    walker->set_dest_coord(96, 64);
    step_frames(0, 30, [&](int) {
      runner->update(fixture.m(), 1);
      walker->update(fixture.m(), 1);
    });
    EXPECT_GT(walker->get_rect()._y, 32) << ground;
    EXPECT_EQ(runner->get_rect()._y, walker->get_rect()._y) << ground;
    fixture.own._entity.reset();
    world->_entities.clear();
  }
}

TEST_F(Traps, TheBusPictureFollowsItsFacingAndItsDustItsStep) {
  const std::shared_ptr<entity_trap> bus = trap(1, 75, 64, 64);
  const struct {
    char dir;
    __nvn_rect<int> size, source;
  } facings[] = {
      {nvn_dir::UP, {64, 64, 16, 32}, {0, 0, 16, 32}},
      {nvn_dir::DOWN, {64, 64, 16, 32}, {16, 0, 16, 32}},
      {nvn_dir::LEFT, {64, 64, 32, 32}, {32, 0, 32, 32}},
      {nvn_dir::RIGHT, {64, 64, 32, 32}, {32, 0, 32, 32}},
  };
  for (const auto& f : facings) {
    bus->_dir = f.dir;
    bus->update(fixture.m(), 1);
    EXPECT_EQ(bus->get_rect(), f.size) << int(f.dir);
    EXPECT_EQ(bus->_crop_rect, f.source) << int(f.dir);
    EXPECT_EQ(bus->anim._offset._y, 0);
  }
  bus->_opr = entity::OPR_RUN;
  bus->set_dest_coord(64, 96);
  run(bus, 100, [&] { return !world->_world_effects._back.empty(); });
  ASSERT_EQ(world->_world_effects._back.size(), 1u);
  EXPECT_EQ(world->_world_effects._back[0]._x, 64);
  EXPECT_EQ(world->_world_effects._back[0]._y, 80);
}

// The pictures: drawn on the headless picture with a fixture miniature per product.
class TrapPictures : public drawing::scene {
 protected:
  entity_world fixture;
  std::optional<world_kit::lent_map> sea_level;

  void SetUp() override {
    drawing::scene::SetUp();
    video::nuke_textures();
  }
  void TearDown() override {
    sea_level.reset();
    drawing::scene::TearDown();
  }
  // Water tiles (slot 3) over cells 2 to 5 of both axes, the world's map from then on.
  void lay_sea() {
    world_kit::sheet sea("seawater.bmp", 4, 1);
    for (int c = 0; c < 4; ++c) sea.solid(c, 0, 3);
    const int s = fixture.layout.add(sea);
    fixture.layout.fill(0, 2, 2, 4, 4, fixture.layout.gid(s, 0));
    sea_level.emplace(fixture.layout);
    build_source_tiles(fixture.layout.cut());
  }
  std::shared_ptr<entity_trap> painted(int prod, int x, int y) {
    write_miniature(prod);
    auto t = std::dynamic_pointer_cast<entity_trap>(fixture.place(1, prod, x, y));
    const unsigned short colours[4] = {drawing::red_id, drawing::green_id, drawing::blue_id, drawing::white_id};
    t->set_color(colours);
    return t;
  }
  static void clear() { pixel_kit::fill(video::_color_surface, pixel_kit::black); }
  static __nvn_rect<int> shown(entity_trap& t) {
    clear();
    t.draw(0, 0);
    return drawing::lit_box();
  }
};

TEST_F(TrapPictures, ARockCrumblesIntoThreePiecesGoneAfter76Frames) {
  const std::shared_ptr<entity_trap> rock = painted(60, 32, 48);
  EXPECT_EQ(shown(*rock), __nvn_rect<int>(32, 44, 16, 16));
  rock->special(nvn_dir::RIGHT);
  EXPECT_EQ(rock->_mask[0], 0);
  ASSERT_EQ(rock->_effects1.size(), 3u);
  rock->update(fixture.m(), 1);
  EXPECT_EQ(shown(*rock), __nvn_rect<int>(32, 44, 16, 16)) << "the pieces make up the whole rock";
  // Effects update 8 times a frame and each wait is 50 updates: the bottom piece hides and shows
  // again every 50, the top pieces shrink by one and drift apart every 100.
  const struct {
    int frames;
    __nvn_rect<int> box;
  } stages[] = {
      {12, {32, 44, 16, 16}},  // the first round starts as the rock was
      {13, {32, 44, 16, 8}},   // the bottom piece hides
      {19, {32, 44, 16, 16}},  // round 1: the top pieces 7 x 7, the bottom one sunk by one
      {26, {32, 44, 16, 7}},
      {32, {31, 44, 18, 16}},  // round 2: the left piece a pixel out, the right one three
      {75, {30, 44, 20, 3}},   // the last round: the top pieces at 3 x 3, two and seven pixels out
  };
  int frame = 1;
  for (const auto& s : stages) {
    for (; frame < s.frames; ++frame) rock->update(fixture.m(), 1);
    EXPECT_EQ(shown(*rock), s.box) << "after frame " << s.frames;
  }
  EXPECT_EQ(rock->_effects1.size(), 3u);
  rock->update(fixture.m(), 1);
  EXPECT_TRUE(rock->_effects1.empty()) << "gone after 76 frames, as the last wait begins";
  EXPECT_EQ(shown(*rock), __nvn_rect<int>(0, 0, 0, 0));
}

TEST_F(TrapPictures, APlantSplitsBlinksApartThreeTimesAndStaysHidden) {
  const std::shared_ptr<entity_trap> plant = painted(61, 32, 48);
  EXPECT_EQ(shown(*plant), __nvn_rect<int>(32, 48, 16, 16));
  plant->special(nvn_dir::RIGHT);
  plant->update(fixture.m(), 1);
  EXPECT_EQ(shown(*plant), __nvn_rect<int>(30, 48, 20, 16));
  std::vector<int> widths;
  for (int frame = 1; frame < 120; ++frame) {
    plant->update(fixture.m(), 1);
    const int w = shown(*plant)._w;
    if (widths.empty() || widths.back() != w) widths.push_back(w);
  }
  EXPECT_EQ(widths, (std::vector<int>{20, 24, 0, 28, 0, 32, 0}));
  EXPECT_EQ(plant->_effects1.size(), 2u);
}

TEST_F(TrapPictures, OperationPicturesHideATrapOrShowTheBerryBush) {
  std::vector<unsigned char> bush(16 * 24, 2);
  pixel_kit::write_image("base/sprites/mapobjects/berrybush-e.bmp", 16, 24, bush);
  const std::shared_ptr<entity_trap> t = painted(70, 32, 48);
  t->set_opr(17);
  t->update(fixture.m(), 1);
  EXPECT_EQ(shown(*t), __nvn_rect<int>(0, 0, 0, 0));
  t->set_opr(19);
  t->update(fixture.m(), 1);
  EXPECT_EQ(shown(*t), __nvn_rect<int>(32, 44, 16, 24));
  EXPECT_EQ(at(40, 60), drawing::colour_of(drawing::green_id));
}

TEST_F(TrapPictures, ALeafOnWaterIsAFishSchoolOnTheWaterPulse) {
  lay_sea();
  pixel_kit::write_image("sprite/room/obstruction/vm/fish_school.bmp", 32, 32, std::vector<unsigned char>(32 * 32, 2));
  const std::shared_ptr<entity_trap> leaf = painted(68, 16, 16);
  const std::shared_ptr<entity_trap> dry = painted(68, 160, 160);
  ASSERT_TRUE(leaf->_animated);
  EXPECT_FALSE(dry->_animated);
  std::vector<std::pair<int, int>> corners;
  std::vector<int> pulse_frames;
  step_frames(1, 24 * 5 + 1, [&](int f) {
    leaf->update(fixture.m(), 1);
    const std::pair<int, int> corner{leaf->_crop_rect._x, leaf->_crop_rect._y};
    if (syncronizer::_24) corners.push_back(corner), pulse_frames.push_back(f);
  });
  ASSERT_GE(corners.size(), 5u);
  const std::vector<std::pair<int, int>> first_five(corners.begin(), corners.begin() + 5);
  const std::vector<std::pair<int, int>> want{{16, 0}, {0, 16}, {16, 0}, {0, 0}, {16, 0}};
  EXPECT_EQ(first_five, want);
  EXPECT_EQ(pulse_frames[1] - pulse_frames[0], 24);
  EXPECT_EQ(leaf->_sprite._chart, 1);
  const source_tile* water = get_src_tile(fixture.m(), 3);
  ASSERT_NE(water, nullptr);
  for (int frame : {0, 1, 2, 3}) {
    const_cast<source_tile*>(water)->set_frame_water(frame);
    leaf->update(fixture.m(), 1);
    const unsigned short want[4] = {19, 19, 20, static_cast<unsigned short>(frame == 3 ? 21 : 20)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(leaf->_sprite._swapped_colors[i], want[i]) << frame;
  }
  // The leaf is drawn in the fish school's picture, on chart 1.
  EXPECT_NE(shown(*leaf), __nvn_rect<int>(0, 0, 0, 0));
}

// A trap keeps its own picture, the fish school's or its operation's, and the swap it stands at,
// through the world's step, a record that names its product (as the record that makes it does) and
// the record's operation tag. Each own picture paints one pixel a row, on the diagonal of every 16 x 16
// square, in slot 3; the product's miniature paints every pixel. Before, a record's product put the
// miniature in place of the school, or of an operation picture, for good.
TEST_F(TrapPictures, ItsOwnPictureAndSwapOutlastTheStepTheProductAndTheOperation) {
  using namespace server_bytes;
  tcp_dispatch::init_dataset_ptrs();
  event_kit::event_session played;
  const auto diagonal = [](const char* path, int w, int h) {
    std::vector<unsigned char> pixels(w * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (x % 16 == y % 16) pixels[y * w + x] = 4;
    pixel_kit::write_image(path, w, h, pixels);
  };
  diagonal("sprite/room/obstruction/vm/fish_school.bmp", 32, 32);
  diagonal("base/sprites/mapobjects/berrybush-s.bmp", 8, 8);
  diagonal("base/sprites/mapobjects/berrybush-e.bmp", 16, 24);
  diagonal("base/sprites/mapobjects/berrybush-00.bmp", 16, 24);
  lay_sea();
  constexpr int id = 1;
  // The leaf is made on its water level, loaded before it.
  const struct {
    const char* name;
    int prod, x, y, opr;
    int w, h, chart;  // the picture's size and chart; 0 x 0 shows nothing
  } pictures[] = {
      {"a fish school", entity_trap::LEAF, 16, 16, -1, 16, 16, 1},
      {"operation 17", entity_trap::CATAPULT, 32, 48, 17, 0, 0, 0},
      {"operation 18", entity_trap::CATAPULT, 32, 48, 18, 8, 8, 0},
      {"operation 19", entity_trap::CATAPULT, 32, 48, 19, 16, 24, 0},
      {"operation 20", entity_trap::CATAPULT, 32, 48, 20, 16, 24, 0},
  };
  const auto step = [this] { world->update(fixture.m(), &world->_entities, 1); };
  const auto record = [](const std::string& values) {
    receive(keyword(2, 1) + field(std::string(1, char(1))) + keyword(2, 2) + i32(id) + values);
  };
  const struct {
    const char* name;
    std::function<void(const entity_trap& t)> set_again;
  } roads[] = {
      {"a world step", [&](const entity_trap&) { step(); }},
      {"a record with the product",
       [&](const entity_trap& t) {
         const unsigned short* c = t._sprite._root_colors;
         record(keyword(2, 5) + field(std::string{char(t._prod), 0}) + keyword(2, 6) + colors(c[0], c[1], c[2], c[3]));
       }},
      {"the operation tag", [&](const entity_trap& t) { record(keyword(2, 11) + byte(t._opr)); }},
      {"a story's operation",
       [](const entity_trap& t) {
         epq::set_entity_opr(id, t._opr);
         core_controller->update(1);
       }},
  };
  // The picture's own pixels, on the diagonals, all in slot 3's colour at the swap level (the
  // school's crest colour follows the water's frame).
  const auto own_picture = [](entity_trap& t, const auto& p, int level, const char* when) {
    const pixel_kit::rgb slot3 = drawing::colour_of(t._sprite._root_colors[swapped_slot(level, 3)], p.chart);
    const __nvn_rect<int> box = shown(t);
    EXPECT_EQ(box._w, p.w) << when;
    EXPECT_EQ(box._h, p.h) << when;
    const std::vector<std::pair<int, int>> lit = drawing::lit_pixels(video::_color_surface);
    EXPECT_EQ(lit.size(), static_cast<size_t>(std::max(p.w, p.h))) << when;
    for (const auto& [x, y] : lit) {
      EXPECT_EQ((x - box._x) % 16, (y - box._y) % 16) << when << " at " << x << ", " << y;
      EXPECT_EQ(at(x, y), slot3) << when << " at " << x << ", " << y;
      if ((x - box._x) % 16 != (y - box._y) % 16 || at(x, y) != slot3) break;
    }
    EXPECT_EQ(t._sprite._swap_state, level) << when;
  };
  for (const auto& p : pictures) {
    write_miniature(p.prod);
    for (const auto& road : roads)
      for (const swap_road& swap : swap_roads) {
        SCOPED_TRACE(std::string(p.name) + ", " + road.name + ", " + swap.name);
        world->_entities.clear();
        const std::shared_ptr<entity_trap> t = painted(p.prod, p.x, p.y);
        if (p.opr >= 0) t->set_opr(static_cast<char>(p.opr));
        step();
        ASSERT_EQ(t->_animated, p.prod == entity_trap::LEAF);
        give_swap(swap, id);
        ASSERT_EQ(t->_sprite._swap_state, swap.level);
        own_picture(*t, p, swap.level, "before");
        road.set_again(*t);
        own_picture(*t, p, swap.level, "after");
        step();
        own_picture(*t, p, swap.level, "a step later");
      }
    // The record that makes the trap names its product too.
    SCOPED_TRACE(std::string(p.name) + ", made by a record");
    world->_entities.clear();
    record(keyword(2, 5) + field(std::string{char(p.prod), 0}) + keyword(2, 8) + i32(p.x) + keyword(2, 9) + i32(p.y) +
           keyword(2, 6) + colors(drawing::red_id, drawing::green_id, drawing::blue_id, drawing::white_id) +
           (p.opr >= 0 ? keyword(2, 11) + byte(p.opr) : std::string()));
    auto* made = dynamic_cast<entity_trap*>(get_entity(id));
    ASSERT_NE(made, nullptr);
    step();
    own_picture(*made, p, 0, "made");
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
