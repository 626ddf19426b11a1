// Level changes from map files, the entryway passage, the snapshot the passage keeps, and the end
// of a level event.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "game/events/core_controller.h"
#include "game/entities/entity.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/world/level.h"
#include "game/world/phaser.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "game/world/world_tokens.h"
#include "shared/map_profile.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"

namespace GLIMMERKIN_TEST_FILE {

// Passed by door() as the second argument of place(); the player gets 203 there and the bystanders
// 191.
constexpr int entryway = 12;

// The queue as lines: "general 102 [14]".
std::vector<std::string> queued() {
  // Indexed by _group, so the order of the nine names is the order of the group numbers. A group
  // outside 0 to 8 prints as "?" instead of reading past the array.
  static const char* groups[] = {"sleep", "general", "dialog", "match", "picture", "vfx", "world", "camera", "entity"};
  std::vector<std::string> out;
  for (const __event& e : events._q) {
    std::string line = std::string(e._group >= 0 && e._group <= 8 ? groups[e._group] : "?") + " " +
                       std::to_string(e._id);
    // An event without values gets no brackets, which is why the tests compare the passage report
    // with plain "general 32".
    if (e._len > 0) {
      line += " [";
      for (int i = 0; i < e._len; ++i) line += (i ? ", " : "") + std::to_string(int(e._value[i]));
      line += "]";
    }
    out.push_back(line);
  }
  return out;
}

// A map profile changed for one test and put back after it.
struct profile_change {
  // Points at the shared profile itself, so a write through p is what the next load sees. The
  // constructor reads *p, so the id must have a profile. p is declared before saved because
  // members are initialised in that order and saved copies from p.
  map_profile* p;
  map_profile saved;
  explicit profile_change(int id) : p(shared::get_map(id)), saved(*p) {}
  // Runs at the end of the scope even when an ASSERT leaves the test early, so a changed profile
  // does not reach the next row or test.
  ~profile_change() { *p = saved; }
};

// Gives a test its own content folder, a world and a player, and resets the globals the level code
// works on: the event queue, the audio state, the snapshot, the cache and the outgoing packet.
// They outlive a test, so they are reset around it.
struct Level : ::testing::Test {
  world_kit::program_folder folder;
  entity_kit::entity_world fixture;
  std::shared_ptr<entity> own;

  void SetUp() override {
    events.clear();
    audio::_awaiting_mixer = true;
    // No soundtrack yet, so an id found here after a load was put there by that load.
    audio::_music_id = -1;
    // 37, 70 lies off the grid. A load moves the player to 32, 64, which shows that the step ran.
    own = fixture.place(1, 203, 37, 70);
    fixture.own._entity = own;
    outgoing_packet().clear();
  }
  void TearDown() override {
    events.clear();
    audio::_awaiting_mixer = false;
    // init_phaser keeps a snapshot that already exists, so one left behind would be taken for the
    // next test's own.
    clear_phaser();
    cache = _cache_();
    outgoing_packet().clear();
  }
  // A level file for map id: w x h tiles of one painted tile set.
  void write_level(int id, int w = 40, int h = 40) {
    // One set with one tile fills layer 0, so each cell holds id 1. The id needs a profile, since
    // the file name comes from it. A failed ASSERT in here leaves this helper but not the test
    // that called it.
    world_kit::test_map t(w, h);
    world_kit::sheet s("kit_level_tiles", 1, 1);
    s.solid(0, 0, 3);
    t.add(s);
    t.fill(0, t.gid(0, 0));
    ASSERT_TRUE(t.write(std::string("tilemap/") + shared::get_map(id)->_filepath));
  }
  // The number serves twice: added to 50 as the first argument of place(), and as the friend code.
  // Doors that stand in the world together need different numbers.
  std::shared_ptr<entity> door(const char* name, int x, int y, int number = 0) {
    auto d = fixture.place(50 + number, entryway, x, y);
    d->set_name(name);
    d->set_friend_code(number);
    return d;
  }
};

// Mode 2 puts the camera at the profile's 40, 24, mode 3 snaps it to the player, and mode 4 leaves
// it where it was. The other steps of a load are the same in the three modes.
TEST_F(Level, LevelChangesByCameraMode) {
  struct row {
    const char* name;
    int id, mode;
  };
  for (const row r : {row{"fixed", 3, 2}, row{"trail", 3, 3}, row{"zone trail", 1, 4}}) {
    // Lives for one pass of the loop, so the second row for map 3 starts from the original
    // profile.
    profile_change change(r.id);
    change.p->_camera_mode = r.mode;
    change.p->_x = 40;
    change.p->_y = 24;
    write_level(r.id);
    // The first two rows both load map 3. With the map still in place the second would count as
    // already loaded and read no file.
    world->_map.reset();
    events.clear();
    own->set_rect_xy(37, 70);
    own->_mask[2] = 1;
    camera = _camera_();
    // A position that neither the profile nor the player gives, so 7, 9 after the load means the
    // camera was not moved.
    camera.set_pos(7, 9);
    const std::string out = event_kit::printed([&] { world->load_map_and_init_player(r.id); });

    ASSERT_TRUE(world->_map) << r.name;
    EXPECT_EQ(world->_map->_id, r.id) << r.name;
    EXPECT_EQ(world->_map->_w, 40) << r.name;
    EXPECT_NE(out.find("\tNew map added to table.\n"), std::string::npos) << r.name;
    EXPECT_EQ(own->_target_rect._x, 32) << r.name;
    EXPECT_EQ(own->_target_rect._y, 64) << r.name;
    EXPECT_TRUE(own->_mask[2] & entity::M2_LOCAL) << r.name;
    EXPECT_EQ(world->_color_palette, change.p->_palette) << r.name;
    EXPECT_EQ(camera._mode, r.mode) << r.name;
    // The expected place for mode 3 comes from a second camera snapped to the player after the
    // load, when he already stands at 32, 64.
    _camera_ snapped;
    snapped.snap(own.get());
    const int want_x = r.mode == 2 ? 40 : r.mode == 3 ? snapped.get_x() : 7;
    const int want_y = r.mode == 2 ? 24 : r.mode == 3 ? snapped.get_y() : 9;
    EXPECT_EQ(camera.get_x(), want_x) << r.name;
    EXPECT_EQ(camera.get_y(), want_y) << r.name;
    EXPECT_EQ(audio::_music_id, change.p->_soundtrack) << r.name;
    EXPECT_EQ(audio::_music_mask, 6) << r.name;
    // Not on a door: the passage is reported at once.
    EXPECT_EQ(queued(), std::vector<std::string>{"general 32"}) << r.name;
  }
}

TEST_F(Level, OnADoorThePlayerStepsOffFirstAndWhatIsQueuedPlaysBeforeBoth) {
  write_level(3);
  // The door stands where the grid step puts the player: 37, 70 becomes 32, 64.
  door("xd", 32, 64);
  own->_dir = nvn_dir::DOWN;
  world->load_map_and_init_player(3);
  const std::vector<std::string> q = queued();
  ASSERT_EQ(q.size(), 3u);
  // Here just the group is checked; the exact ids, 1 and 57, are in the second half.
  EXPECT_EQ(q[0].rfind("entity ", 0), 0u);
  EXPECT_EQ(q[2], "general 32");

  // With the id changed, the next order for level 3 no longer finds it already loaded and goes
  // through the whole load again.
  world->_map->_id = 0;
  events.clear();
  // Queued before the order, so it has to stay in front of the step off the door and the report.
  events.dialog(15, "a story");
  world->load_map_and_init_player(3);
  EXPECT_EQ(queued(), (std::vector<std::string>{"dialog 15", "entity 1", "entity 57", "general 32"}));
}

TEST_F(Level, FailedLoadsKeepTheOldMap) {
  write_level(3);
  world->load_map_and_init_player(3);
  // Holding the pointer keeps the old map alive, so a new map cannot turn up at the same address
  // and pass for it.
  const std::shared_ptr<map> old = world->_map;
  events.clear();
  struct row {
    const char* name;
    int id;
    std::vector<std::string> lines;
  };
  // Map 4's file was never written; 99 has no profile.
  const row rows[] = {
      {"missing file", 4, {"\tMap not found.\n", "\tMap table failed.\n"}},
      {"no profile", 99, {"\tMap not found.\n", "\tMap table failed.\n"}},
  };
  for (const row& r : rows) {
    const std::string out = event_kit::printed([&] { world->load_map_and_init_player(r.id); });
    for (const std::string& line : r.lines) EXPECT_NE(out.find(line), std::string::npos) << r.name;
    EXPECT_EQ(world->_map, old) << r.name;
    // A failed load stops before the passage report, so nothing is queued for a level that never
    // came.
    EXPECT_TRUE(events._q.empty()) << r.name;
  }
  // A file with no byte to spare in the buffer.
  const std::string big = world_kit::test_map::content_file(system_storage::get_maps_directory(),
                                                            shared::get_map(4)->_filepath, ".nvq");
  // 8 * 1024 * 1024 is 8388608 bytes, one more than the 8388607 the read has room for.
  pixel_kit::write_file(big, std::vector<unsigned char>(8 * 1024 * 1024, 1));
  const std::string out = event_kit::printed([&] { world->load_map_and_init_player(4); });
  EXPECT_NE(out.find("\tMap table failed.\n"), std::string::npos);
  EXPECT_EQ(world->_map, old);
}

// An order for the level already loaded (a second session's, a re-sent one) reads no file and
// runs every other step: the player on the grid, the palette, camera and music, and the passage
// report that opens the doors.
TEST_F(Level, TheLevelAlreadyLoadedIsNotReadAgainAndEveryOtherStepRuns) {
  write_level(3);
  world->load_map_and_init_player(3);
  const std::shared_ptr<map> loaded = world->_map;
  const map_profile* profile = shared::get_map(3);
  events.clear();
  world->_block_entryway = true;
  // One off the profile's palette, so the check below passes only if the palette is set again.
  world->_color_palette = profile->_palette + 1;
  own->set_rect_xy(37, 70);
  audio::_music_id = -1;
  // The file is gone: a read would fail the load.
  std::filesystem::remove(world_kit::test_map::content_file(system_storage::get_maps_directory(),
                                                            profile->_filepath, ".nvq"));
  const std::string out = event_kit::printed([&] { world->load_map_and_init_player(3); });
  // The whole output is compared, so a message from a file read would fail here as well.
  EXPECT_EQ(out, "\tMap already loaded.\n");
  EXPECT_EQ(world->_map, loaded);
  EXPECT_EQ(own->_target_rect._x, 32);
  EXPECT_EQ(own->_target_rect._y, 64);
  EXPECT_EQ(world->_color_palette, profile->_palette);
  EXPECT_EQ(audio::_music_id, profile->_soundtrack);
  ASSERT_EQ(queued(), std::vector<std::string>{"general 32"});
  // The queue is not run in this test, so the report that opens the doors is called by hand.
  door_completed();
  EXPECT_FALSE(world->_block_entryway);
}

// The room's level and a story's carry an id the map table may not have: an order for that id,
// already loaded, runs every step but those the profile gives, which stay as they were.
TEST_F(Level, TheLevelAlreadyLoadedWithoutAProfileKeepsPaletteMusicAndCamera) {
  write_level(3);
  world->load_map_and_init_player(3);
  constexpr int unlisted = 99;
  ASSERT_EQ(shared::get_map(unlisted), nullptr);
  // Renames the loaded map in memory, so the order below matches it by id although the table has
  // no such profile.
  world->_map->_id = unlisted;
  events.clear();
  const int palette = world->_color_palette;
  audio::_music_id = -1;
  // A fresh camera at 7, 9 with its starting mode: the load has no profile to take a mode or
  // position from, so both must survive.
  camera = _camera_();
  camera.set_pos(7, 9);
  const int mode = camera._mode;
  own->set_rect_xy(37, 70);
  const std::string out = event_kit::printed([&] { world->load_map_and_init_player(unlisted); });
  EXPECT_EQ(out, "\tMap already loaded.\n");
  EXPECT_EQ(world->_map->_id, unlisted);
  EXPECT_EQ(own->_target_rect._x, 32);
  EXPECT_EQ(world->_color_palette, palette);
  EXPECT_EQ(audio::_music_id, -1);
  EXPECT_EQ(camera._mode, mode);
  EXPECT_EQ(camera.get_x(), 7);
  EXPECT_EQ(queued(), std::vector<std::string>{"general 32"});
}

// The door's place goes into the entity event, and the sound depends on name and map: on map 1
// "xu" gives 28 and "xd" 27, while "xq" gives 27 on map 1 and 28 on map 3.
TEST_F(Level, WalkingOntoADoorQueuesThePassage) {
  world_kit::test_map m(20, 20);
  world_kit::lent_map lent(m);
  struct row {
    const char* name;
    int map_id;
    int sound;
  };
  for (const row r : {row{"xu", 1, 28}, row{"xd", 1, 27}, row{"xq", 1, 27}, row{"xq", 3, 28}, row{"x", 3, 28}}) {
    // Drops the door of the row before, which stood on the same spot under the same number.
    world->_entities = {own};
    events.clear();
    // A queued passage sets this flag, which would hold back the next row.
    world->_block_entryway = false;
    m.m->_id = r.map_id;
    const auto d = door(r.name, 32, 48);
    own->set_rect_xy(32, 40);
    world->check_entryway_collision(m.m.get(), own.get());
    EXPECT_EQ(queued(), (std::vector<std::string>{"world 4", "entity 91 [32, 48]", "general 102 [14]",
                                                  "general 105 [12]", "general 9 [1, " + std::to_string(r.sound) + ", 0]",
                                                  "general 105 [60]"}))
        << r.name << " on map " << r.map_id;
    EXPECT_TRUE(world->_block_entryway);
  }
}

// The conditions are set up one at a time and undone before the next, with the player on a door
// that would otherwise start the passage.
TEST_F(Level, NoPassageWhileBlockedSnapshottedQueuedOrFarAway) {
  world_kit::test_map m(20, 20);
  world_kit::lent_map lent(m);
  m.m->_id = 1;
  door("xu", 32, 48);
  own->set_rect_xy(32, 40);
  world->_block_entryway = true;
  world->check_entryway_collision(m.m.get(), own.get());
  world->_block_entryway = false;
  events.dialog(15, "busy");
  world->check_entryway_collision(m.m.get(), own.get());
  events.clear();
  // A map in the snapshot is enough to hold the passage back; the rest of the snapshot stays
  // empty.
  phaser._map = world->_map;
  world->check_entryway_collision(m.m.get(), own.get());
  phaser._map.reset();
  // The door begins at y 48 and is 16 high, so it ends at 64, exactly where the player begins.
  own->set_rect_xy(32, 64);  // touching the door's edge is not standing on it
  world->check_entryway_collision(m.m.get(), own.get());
  EXPECT_TRUE(events._q.empty());
  EXPECT_FALSE(world->_block_entryway);
}

// The player at 48 and the door at 64 meet at (48 + 64) / 2 = 56. The copy is made before that
// move and stays at 48.
TEST_F(Level, TheSnapshotCopiesTheWorldAndMovesThePlayerHalfwayToTheDoor) {
  world_kit::test_map m(20, 20);
  world_kit::lent_map lent(m);
  const auto d = door("xd", 64, 48);
  own->set_rect_xy(48, 48);
  init_phaser();
  // The world gives up its list here, but the player lives on because the fixture holds him too.
  EXPECT_TRUE(world->_entities.empty());
  EXPECT_EQ(phaser._map, world->_map);
  ASSERT_EQ(phaser._entities.size(), 2u);
  ASSERT_TRUE(phaser._entity);
  EXPECT_NE(phaser._entity, own);
  EXPECT_EQ(phaser._entity->_usci, own->_usci);
  EXPECT_EQ(phaser._entity->_target_rect._x, 48);
  EXPECT_EQ(own->_target_rect._x, 56);
  EXPECT_EQ(own->_target_rect._y, 48);

  // Taken again while it exists: kept.
  const std::shared_ptr<entity> copy = phaser._entity;
  // By now the world's list is empty, so a snapshot taken afresh could not show the two entities
  // again.
  init_phaser();
  EXPECT_EQ(phaser._entity, copy);
  EXPECT_EQ(phaser._entities.size(), 2u);

  clear_phaser();
  EXPECT_FALSE(phaser._map);
  EXPECT_TRUE(phaser._entities.empty());
  EXPECT_FALSE(phaser._entity);
}

// While an order waits, what the world holds came with it (its map change emptied the list): the
// snapshot copies it and leaves it in the world where it stands, for the order's change, whichever
// transition takes it (a match start's, the room's exit, the elevator's).
TEST_F(Level, ASnapshotTakenWhileAnOrderWaitsLeavesTheWorldItsEntities) {
  event_kit::event_session session;
  world_kit::test_map m(20, 20);
  world_kit::lent_map lent(m);
  const auto d = door("xd", 64, 48);
  own->set_rect_xy(48, 48);
  for (const level_order order : {level_order::of_level(3), level_order::of_room()}) {
    SCOPED_TRACE(order._target == level_order::room ? "the room" : "a level");
    // This is the difference from the test before: with the order in the queue, init_phaser leaves
    // the world's list filled and the player at 48 instead of 56.
    epq::queue_world(order);
    init_phaser();
    EXPECT_EQ(world->_entities.size(), 2u);
    EXPECT_EQ(phaser._entities.size(), 2u);
    EXPECT_EQ(own->_target_rect._x, 48) << "moved towards the door of a level the order replaces";
    // Both the snapshot and the queued order must go before the next round, or init_phaser would
    // keep the first copy.
    clear_phaser();
    events.clear();
  }
}

TEST_F(Level, ALevelLoadedUnderASnapshotLeavesItOnTheOldMap) {
  write_level(3);
  world->load_map_and_init_player(3);
  fixture.place(7, 191, 80, 80);
  init_phaser();
  // A bare pointer is enough: the snapshot owns the map until clear_phaser.
  const map* frozen = phaser._map.get();
  // The snapshot shares this map object, so its id changes too. The new id makes the load build a
  // second map instead of keeping this one.
  world->_map->_id = 0;
  world->load_map_and_init_player(3);
  ASSERT_NE(world->_map.get(), frozen);
  // The snapshot's map is still whole: its layers can be read.
  EXPECT_EQ(phaser._map->_w, 40);
  // The last cell of the 40 x 40 layer, holding the id of the single painted tile.
  EXPECT_EQ(phaser._map->_layers[0][39][39]._id, 1);
  clear_phaser();
}

TEST_F(Level, AStartedTransitionTakesTheSnapshotAtOnceAndMayReenterTheMap) {
  world_kit::test_map m(20, 20);
  world_kit::lent_map lent(m);
  m.m->_id = 3;
  start_entryway_transition(64, 80);
  // Id 0 no longer matches level 3, so an order for the same level is not taken as already loaded.
  EXPECT_EQ(m.m->_id, 0);
  EXPECT_TRUE(phaser._map);
  // The fifth event of the passage is the sound.
  EXPECT_EQ(queued()[4], "general 9 [1, 28, 0]");
}

TEST_F(Level, TheDoorReportCarriesTokenTwoAndThePosition) {
  world->_block_entryway = true;
  own->set_rect_xy(2512, 1536);
  door_completed();
  const nvn_packet& out = outgoing_packet();
  const std::string bytes(out._str, out._len);
  // The lengths are given because the text holds zero bytes, at which a plain literal would end.
  EXPECT_EQ(bytes.substr(0, 7), std::string("\x03\x0E\x03\x00\x02\x02\x00", 7));
  // Each coordinate is a 4 followed by four bytes, lowest first: 2512 is 0x09D0, sent as D0 09 00
  // 00, and 1536 is 0x0600, sent as 00 06 00 00.
  EXPECT_EQ(bytes.substr(7), std::string("\x04\xD0\x09\x00\x00\x04\x00\x06\x00\x00", 10));
  EXPECT_FALSE(world->_block_entryway);
}

TEST_F(Level, BackFromALevelEvent) {
  const auto other = fixture.place(7, 191, 80, 80);
  other->color_swap(3);
  // The music comes from this level's profile, not from the 77 passed below.
  world->_remote_level = 3;
  bool cleared = false;
  // The hook is set from a lambda without captures, so it reaches the local through a static
  // pointer, set anew on each run.
  static bool* flag = nullptr;
  flag = &cleared;
  gui_hooks.clear_fader = [] { *flag = true; };
  set_game_state_level(77);
  // Put back before the checks, so that no later call writes through the pointer once the local is
  // gone.
  gui_hooks = default_interface_hooks;
  EXPECT_EQ(audio::_music_id, shared::get_map(3)->_soundtrack);
  EXPECT_EQ(audio::_music_mask, 2);
  EXPECT_EQ(other->_sprite._swap_state, 0);
  EXPECT_TRUE(cleared);
}

}  // namespace GLIMMERKIN_TEST_FILE
