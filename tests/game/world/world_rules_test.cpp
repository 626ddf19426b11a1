// The world's rules: time of day, the outdoor palette, the spawner, the ping protocol, garbage,
// the pet, and the clock's palette refresh.
#include <gtest/gtest.h>

#include "game/entities/balloon.h"
#include "game/entities/entity.h"
#include "game/entities/entity_hold.h"
#include "game/entities/entity_computer.h"
#include "game/gui_hooks.h"
#include "game/events/event_packer.h"
#include "game/world/event_player_hooks.h"
#include "game/world/phaser.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using entity_kit::entity_world;

ymdhm at_hour(int hour) {
  ymdhm c;
  c._ymdhm[ymdhm::HOUR] = static_cast<unsigned char>(hour);
  return c;
}

// Whether the location palette holds what the presets give, loaded in order over preset 3.
::testing::AssertionResult palette_is(const std::vector<int>& presets) {
  nvn_palette want(false);
  for (int p : presets) set_palette(&want, p);
  for (int i = 0; i < nvn_palette::SMALL; ++i)
    if (!(palettes[1].get_color(i) == want.get_color(i))) return ::testing::AssertionFailure() << "entry " << i;
  return ::testing::AssertionSuccess();
}

// The location palette zeroed and given the base colours, the start palette_is compares from.
void reset_location_palette() {
  for (int i = 0; i < nvn_palette::SMALL; ++i) palettes[1].set_color(i, nvn_color());
  set_palette(&palettes[1], 3);
}

struct WorldRules : ::testing::Test {
  entity_world fixture;
  std::unique_ptr<world_kit::lent_map> lent;

  void TearDown() override {
    lent.reset();
    gui_hooks = default_interface_hooks;
    cache = _cache_();
  }
  void step() { world->update(world->_map.get(), &world->_entities, 1); }
  bool listed(int usci) const {
    for (const auto& e : world->_entities)
      if (e->_usci == usci) return true;
    return false;
  }
};

TEST_F(WorldRules, TimeOfDayByHour) {
  struct row {
    int hour, tod;
  };
  for (row r : {row{0, 3}, row{5, 3}, row{6, 0}, row{8, 0}, row{9, 1}, row{17, 1}, row{18, 2}, row{20, 2}, row{21, 3},
                row{23, 3}, row{24, 3}, row{255, 3}}) {
    world->_clock = at_hour(r.hour);
    EXPECT_EQ(world->get_tod(), r.tod) << "hour " << r.hour;
  }
}

TEST_F(WorldRules, TheOutdoorPaletteFollowsTheZoneAndTheTimeOfDay) {
  fixture.layout.m->_id = _world_::open_world;
  fixture.layout.rect(1, 121, "", 0, 0, 160, 160);
  fixture.layout.rect(1, 101, "", 320, 0, 160, 160);
  lent = std::make_unique<world_kit::lent_map>(fixture.layout);
  fixture.own._entity = fixture.place(1, 203, 32, 32);
  struct row {
    const char* name;
    int x, hour;
    std::vector<int> presets;
  };
  const row rows[] = {
      {"zone 121 by day", 32, 12, {5, 32}},
      {"zone 121 by night", 32, 2, {6, 33}},
      {"zone 101 in the evening", 352, 19, {7, 42}},
      {"no zone at night", 600, 22, {6}},
      {"no zone in the morning", 600, 7, {7}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    reset_location_palette();
    fixture.own._entity->set_rect_xy(r.x, 32);
    world->_clock = at_hour(r.hour);
    step();
    std::vector<int> loaded = {3};
    loaded.insert(loaded.end(), r.presets.begin(), r.presets.end());
    EXPECT_TRUE(palette_is(loaded));
    EXPECT_EQ(world->_color_palette, 5);  // the choice is not remembered
  }
  // While a screen is open the palette is left alone.
  gui_hooks.screen_id = [] { return 3; };
  reset_location_palette();
  step();
  EXPECT_TRUE(palette_is({3}));
}

// The clock is always stored; it reapplies the palette only while a level shows: a map and the
// player's entity, and no screen, fade, loading screen or scripted stretch in front (the start-up
// show is one).
TEST_F(WorldRules, TheClockReappliesThePaletteOnlyWhileTheLevelShows) {
  struct row {
    const char* name;
    bool map, entity, screen, fader, loading, scripted, applied;
  };
  const row rows[] = {
      {"the level shown", true, true, false, false, false, false, true},
      {"no level loaded", false, true, false, false, false, false, false},
      {"no entity of the player's", true, false, false, false, false, false, false},
      {"a screen open", true, true, true, false, false, false, false},
      {"a fade running", true, true, false, true, false, false, false},
      {"the loading screen", true, true, false, false, true, false, false},
      {"a scripted stretch", true, true, false, false, false, true, false},
  };
  int hour = 0;
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    lent = r.map ? std::make_unique<world_kit::lent_map>(fixture.layout) : nullptr;
    fixture.own._entity = r.entity ? fixture.place(1, 190, 32, 32) : nullptr;
    static bool screen, fader, loading, scripted;
    screen = r.screen, fader = r.fader, loading = r.loading, scripted = r.scripted;
    gui_hooks.screen_id = [] { return screen ? 3 : 0; };
    gui_hooks.fader_running = [] { return fader; };
    gui_hooks.loading_running = [] { return loading; };
    event_player_hooks.running = [] { return scripted; };
    world->_color_palette = 36;
    reset_location_palette();
    world->set_clock(at_hour(++hour));
    EXPECT_EQ(world->_clock.get_hour(), hour);
    EXPECT_TRUE(palette_is(r.applied ? std::vector<int>{3, 36} : std::vector<int>{3}));
    world->_entities.clear();
  }
  event_player_hooks = default_event_player_hooks;
  fixture.own._entity.reset();
}

TEST_F(WorldRules, DarkeningSettlesWithinEightStepsSoAHugeLevelReturnsTheDarkestPalette) {
  auto darkened = [](int level) {
    world->set_darken(level);
    std::vector<nvn_color> colours;
    for (int i = 0; i < nvn_palette::SMALL; ++i) colours.push_back(palettes[1].get_color(i));
    return colours;
  };
  auto same = [](const std::vector<nvn_color>& a, const std::vector<nvn_color>& b) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!(a[i] == b[i])) return false;
    return true;
  };
  world->_color_palette = 36;
  lent = std::make_unique<world_kit::lent_map>(fixture.layout);
  for (const bool open_world : {false, true}) {
    fixture.layout.m->_id = open_world ? _world_::open_world : 5;
    SCOPED_TRACE(open_world ? "open world" : "interior");
    EXPECT_FALSE(same(darkened(1), darkened(2))) << "each step darkens";
    const std::vector<nvn_color> settled = darkened(7);
    EXPECT_TRUE(same(settled, darkened(8)));
    EXPECT_TRUE(same(settled, darkened(1 << 30)));
  }
}

TEST_F(WorldRules, TheSpawnerAddsACannonBallEvery401Steps) {
  world->_cannon_ball = true;
  world->_cannon_ball_pos = {64, 80};
  for (int i = 1; i <= 400; ++i) world->update_cannonball(1);
  EXPECT_TRUE(world->_entities.empty());
  world->update_cannonball(1);
  ASSERT_EQ(world->_entities.size(), 1u);
  EXPECT_EQ(world->_entities[0]->_usci, -2);
  EXPECT_EQ(world->_entities[0]->_prod, 71);
  EXPECT_EQ(world->_entities[0]->_target_rect._x, 64);
  for (int i = 402; i <= 801; ++i) world->update_cannonball(1);
  EXPECT_EQ(world->_entities.size(), 1u);
  world->update_cannonball(1);
  ASSERT_EQ(world->_entities.size(), 2u);
  EXPECT_EQ(world->_entities[1]->_usci, -3);

  // Spent client balls go, one after another; a server entity with the same look stays.
  world->_entities[0]->_expr = '~';
  world->_entities[1]->_expr = '~';
  fixture.place(5, 71, 0, 0)->_expr = '~';
  world->update_cannonball(1);
  ASSERT_EQ(world->_entities.size(), 1u);
  EXPECT_EQ(world->_entities[0]->_usci, 5);
}

TEST_F(WorldRules, ThePingProtocolKeepsThePlayerAndHeldEntities) {
  fixture.own._entity = fixture.place(1, 203, 0, 0);
  fixture.own._entity->_mask[2] |= entity::M2_LOCAL;
  fixture.place(2, 203, 16, 0)->_mask[2] |= entity::M2_HELD;
  fixture.place(3, 203, 32, 0);
  fixture.place(4, 203, 48, 0);
  fixture.place(5, 203, 64, 0);
  world->unping();
  world->_entities[4]->ping();
  world->remove_unpinged();
  EXPECT_TRUE(listed(1));
  EXPECT_TRUE(listed(2));
  EXPECT_FALSE(listed(3));
  EXPECT_FALSE(listed(4));
  EXPECT_TRUE(listed(5));
  world->unping();
  for (const auto& e : world->_entities) EXPECT_FALSE(e->_pinged);
}

TEST_F(WorldRules, OneStepTakesOutEveryGarbageEntityAndThePetFollowsThePlayer) {
  lent = std::make_unique<world_kit::lent_map>(fixture.layout);
  fixture.own._entity = fixture.place(1, 203, 0, 0);
  fixture.place(2, 203, 16, 0)->_garbage = true;
  fixture.place(3, 203, 32, 0)->_garbage = true;
  const std::shared_ptr<entity> pet = fixture.place(4, 198, 48, 0);
  cache._data._pet_temp_id = 4;
  step();
  EXPECT_FALSE(listed(2));
  EXPECT_FALSE(listed(3));
  EXPECT_TRUE(listed(4));
  EXPECT_EQ(pet->get_master(), fixture.own._entity.get());
  EXPECT_TRUE(pet->_mask[2] & entity::M2_HELD);

  // No pet named, or none with that id: nothing changes.
  const std::shared_ptr<entity> other = fixture.place(5, 198, 64, 0);
  cache._data._pet_temp_id = 9;
  step();
  EXPECT_EQ(other->get_master(), nullptr);
  EXPECT_FALSE(other->_mask[2] & entity::M2_HELD);
}

// Wherever a hold on a figure is released, its stand-in mark goes with it: a figure cleared, a
// sleeper other than the player waking, the pet let go. Marked so, the server's copies of its
// product would stay out of the list for good. The mark is a story's, which the sleep and the pet's
// follow each end as they take the figure, and the story's end ends the pet's.
TEST_F(WorldRules, EveryReleasedHoldTakesItsStandInMarkWithIt) {
  lent = std::make_unique<world_kit::lent_map>(fixture.layout);
  fixture.own._entity = fixture.place(1, 203, 0, 0);
  const unsigned char marks = entity::M2_HELD | entity::M2_STAND_IN;
  const std::shared_ptr<entity> cleared = fixture.place(2, 198, 16, 0);
  cleared->_mask[2] |= marks;
  cleared->clear();
  EXPECT_EQ(cleared->_mask[2] & marks, 0) << "cleared";

  const std::shared_ptr<entity> bed = fixture.place(3, 15, 64, 80);
  const std::shared_ptr<entity> sleeper = fixture.place(4, 12, 96, 0);
  hold_entity(4);
  ASSERT_EQ(sleeper->_mask[2] & marks, marks);
  sleeper->start_sleep(bed.get());
  for (int i = 0; i < 300 && sleeper->_bed_sheet; ++i) sleeper->update(fixture.m(), 1);
  ASSERT_EQ(sleeper->_bed_sheet, nullptr);
  EXPECT_EQ(sleeper->_mask[2] & marks, 0) << "awake";

  const std::shared_ptr<entity> pet = fixture.place(5, 198, 48, 0);
  cache._data._pet_temp_id = 5;
  step();
  hold_entity(5);
  ASSERT_EQ(pet->_mask[2] & marks, marks);
  step();
  let_go_entity(5, holder::story);
  step();
  ASSERT_NE(pet->get_master(), nullptr) << "followed again";
  cache._data._pet_temp_id = 0;
  step();
  EXPECT_EQ(pet->get_master(), nullptr);
  EXPECT_EQ(pet->_mask[2] & marks, 0) << "let go";
}

// A follower's balloon goes with it and ends after its frames, as every other figure's: the pet, a
// rider on a running cart, a figure a story leads. Before, the world ran only the follow for it, and
// the balloon hung where it was made, its timer never counting.
TEST_F(WorldRules, AFollowersBalloonFollowsItAndEndsAfterItsFrames) {
  lent = std::make_unique<world_kit::lent_map>(fixture.layout);
  fixture.own._entity = fixture.place(1, 203, 64, 64);
  enum follower_kind { pet, rider, led };
  const char* const names[] = {"the pet", "a rider", "a figure a story leads"};
  for (const follower_kind kind : {pet, rider, led}) {
    SCOPED_TRACE(names[kind]);
    const std::shared_ptr<entity> leader = kind == pet ? fixture.own._entity : fixture.place(2, kind == rider ? 69 : 12, 96, 96);
    if (kind == rider) leader->_opr = entity::OPR_WALK;  // running on its track
    const std::shared_ptr<entity> follower = fixture.place(3, kind == pet ? 198 : 12, 96, 112);
    if (kind == pet)
      cache._data._pet_temp_id = 3;
    else
      set_entity_master(3, 2);
    step();
    ASSERT_EQ(follower->get_master(), leader.get());
    follower->set_expr(entity::EXPR_EXCLAMATION, 120);
    ASSERT_NE(follower->_balloon, nullptr);
    leader->_target_rect._x -= 16;
    step();
    EXPECT_EQ(follower->_balloon->_balloon._target_rect._x, follower->_target_rect._x) << "it follows";
    EXPECT_EQ(follower->_balloon->_timer, 119);
    for (int i = 0; i < 200 && follower->_balloon; ++i) step();
    EXPECT_EQ(follower->_balloon, nullptr) << "it ends";
    cache._data._pet_temp_id = 0;
    step();
    erase_entity(2);
    erase_entity(3);
  }
}

TEST_F(WorldRules, PositionMovesAnEntityAndRecordsThePlayersOwn) {
  fixture.own._entity = fixture.place(1, 203, 0, 0);
  fixture.place(2, 203, 16, 0);
  EXPECT_EQ(position(2, 48, 64)->_target_rect._y, 64);
  EXPECT_EQ(world->_remote_x, 0);
  EXPECT_EQ(position(1, 80, 96), fixture.own._entity.get());
  EXPECT_EQ(world->_remote_x, 80);
  EXPECT_EQ(world->_remote_y, 96);
  EXPECT_EQ(position(7, 1, 1), nullptr);
}

TEST_F(WorldRules, ColourSwapsReachOneEntityOrEveryOneOfTheWorldAndTheSnapshot) {
  const std::shared_ptr<entity> a = fixture.place(3, 203, 0, 0), b = fixture.place(4, 203, 16, 0);
  const std::shared_ptr<entity> copy = std::make_shared<entity_computer>(3, 203, 0, 0);
  phaser._entities = {copy};
  color_swap(4, 2);
  EXPECT_EQ(a->_sprite._swap_state, 0);
  EXPECT_EQ(b->_sprite._swap_state, 2);
  color_swap(99, 5);  // nobody has the id
  global_swap(7);
  for (const entity* e : {a.get(), b.get(), copy.get()}) EXPECT_EQ(e->_sprite._swap_state, 7);
}

TEST_F(WorldRules, TheDepthSortIsStableAndKeysOnYAndTheId) {
  const std::shared_ptr<entity> a = fixture.place(3, 203, 0, 32), b = fixture.place(0, 203, 16, 32),
                                c = fixture.place(4, 203, 32, 16), d = fixture.place(5, 203, 48, 32);
  bubble_sort(&world->_entities);
  const std::vector<entity*> want = {c.get(), b.get(), a.get(), d.get()};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(world->_entities[i].get(), want[i]) << "place " << i;
  EXPECT_TRUE(lowest_i(a.get(), b.get()));
  EXPECT_FALSE(lowest_i(a.get(), d.get()));
}

TEST_F(WorldRules, TheFrameLoopsWorldStepTakesTheSnapshotWhileOneExists) {
  lent = std::make_unique<world_kit::lent_map>(fixture.layout);
  events.clear();
  fixture.own._entity = fixture.place(1, 203, 320, 320);
  // An entryway under the player: the entryway test of a world step starts the passage.
  fixture.place(3, 12, 320, 320);
  const std::shared_ptr<entity> listed = fixture.place(2, 203, 32, 32);
  listed->set_dest_coord(48, 32);
  camera.init_mode(3);

  // A snapshot: its map and list step, its player copy leads the camera, no entryway test.
  world_kit::test_map frozen(10, 10);
  phaser._map = world_kit::borrowed(frozen.m.get());
  phaser._entity = std::make_shared<entity_computer>(1, 203, 160, 160);
  const std::shared_ptr<entity> copy = std::make_shared<entity_computer>(2, 203, 32, 32);
  copy->set_dest_coord(48, 32);
  phaser._entities = {copy};
  world_kit::step_frames(0, 6, [](int) { update_world(1); });
  EXPECT_GT(copy->_target_rect._x, 32);
  EXPECT_EQ(listed->_target_rect._x, 32);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(world->_block_entryway);
  EXPECT_EQ(camera.get_x(), 160 - 80);

  // Without one: the world's own map and list, the entryway test with the player's entity, and the
  // camera on the player.
  phaser = _phaser_();
  world_kit::step_frames(6, 12, [](int) { update_world(1); });
  EXPECT_GT(listed->_target_rect._x, 32);
  EXPECT_TRUE(world->_block_entryway);
  EXPECT_EQ(events.size(), 6) << "the passage: snapshot, onto the door, fade, sleep, sound, sleep";
  EXPECT_EQ(camera.get_x(), 320 - 80);
  events.clear();

  // No map: nothing steps, and the camera still follows the player.
  lent.reset();
  const int x = listed->_target_rect._x;
  fixture.own._entity->set_rect_xy(640, 640);
  world_kit::step_frames(12, 14, [](int) { update_world(1); });
  EXPECT_EQ(listed->_target_rect._x, x);
  EXPECT_EQ(camera.get_x(), 640 - 80);
}

}  // namespace GLIMMERKIN_TEST_FILE
