// The entity snapshot (2,1), the override of the player's position (2,20), the map change (11,1)
// and the position datagrams, as server bytes through the receive table and the UDP hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/world_tokens_content.h"
#include "game/events/core_controller.h"
#include "game/entities/entity.h"
#include "game/messages/entity_messages.h"
#include "game/events/epq.h"
#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "game/housing_hooks.h"
#include "game/match/match.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/world/level.h"
#include "game/world/phaser.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "game/world/world_tokens.h"
#include "sequences/story_sequences.h"
#include "shared/map_profile.h"
#include "platform/video.h"
#include "tests/game/messages/message_kit.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/level_order_kit.h"
#include "tests/kit/pixel_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

// The tags of a snapshot record, with their value fields.
std::string tag(int number) { return keyword(2, number); }
std::string usci(int id) { return tag(2) + i32(id); }
std::string product(int prod) { return tag(5) + field(std::string{char(prod % 254), char(prod / 254)}); }
std::string at(int x, int y) { return tag(8) + i32(x) + tag(9) + i32(y); }
std::string snapshot(int count) { return keyword(2, 1) + field(std::string(1, char(count))); }

class EntityMessages : public MessageTest {
 protected:
  entity_kit::entity_world fixture;
  std::unique_ptr<_core_controller_> core = std::make_unique<_core_controller_>();

  void SetUp() override {
    MessageTest::SetUp();
    events.clear();
    core_controller = core.get();
  }
  void TearDown() override {
    events.clear();
    core_controller = nullptr;
    MessageTest::TearDown();
  }
  bool listed(int id) const {
    for (const auto& e : world->_entities)
      if (e->_usci == id) return true;
    return false;
  }
};

TEST_F(EntityMessages, ASnapshotCreatesUpdatesKeepsAndRemoves) {
  const auto kept = fixture.place(5, 203, 16, 16);
  const auto dropped = fixture.place(6, 203, 32, 32);
  const auto own = fixture.place(1, 203, 48, 48);
  fixture.own._entity = own;
  own->_mask[2] |= entity::M2_LOCAL;
  // A new entity with a product and no position; an id alone; a removal after other values.
  receive(snapshot(3) + usci(9) + product(191) + tag(12) + field("\x03") + tag(4) + text("PELLE") +
          usci(5) + usci(6) + tag(10) + field("\x02") + tag(13));
  ASSERT_TRUE(listed(9));
  const entity* made = get_entity(9);
  EXPECT_EQ(made->_prod, 191);
  EXPECT_EQ(made->_target_rect._x, -1);
  EXPECT_EQ(made->_target_rect._y, -1);
  EXPECT_STREQ(made->_name, "PELLE");
  EXPECT_TRUE(listed(5));
  EXPECT_FALSE(listed(6));
  EXPECT_EQ(dropped->_expr, 2);  // applied before it went
  EXPECT_TRUE(listed(1));        // the player's own, not named
}

TEST_F(EntityMessages, EdgeCasesOfTheSnapshot) {
  struct row {
    const char* name;
    std::string bytes;
    bool five_kept, nine_made;
    bool marker_read;
  };
  const row rows[] = {
      {"a record for a new id without product is dropped", snapshot(1) + usci(9) + at(80, 80), false, false, false},
      {"cut short: both applied, nothing removed", snapshot(3) + usci(9) + product(191) + usci(7) + product(203), true,
       true, false},
      {"a record not opened by its tag abandons the snapshot", snapshot(2) + usci(9) + product(191) + i32(3), true,
       true, false},
      {"count 0 removes everything unprotected", snapshot(0), false, false, false},
      {"count 200 reads as negative: no record", snapshot(200) + usci(5), false, false, false},
      {"a message after the snapshot is not handled", snapshot(1) + usci(5) + marker(3), true, false, false},
      {"an unknown tag is skipped one field at a time", snapshot(1) + usci(9) + tag(30) + product(191), false, true,
       false},
      {"a record whose tag's values did not come is not applied", snapshot(1) + usci(9) + product(191) + tag(8), true,
       false, false},
  };
  for (const row& r : rows) {
    world->_entities.clear();
    fixture.place(5, 203, 16, 16);
    receive(r.bytes + (r.marker_read ? marker(4) : ""));
    EXPECT_EQ(listed(5), r.five_kept) << r.name;
    EXPECT_EQ(listed(9), r.nine_made) << r.name;
    EXPECT_EQ(marked(), 0) << r.name;
  }
}

// A record not opened by its tag ends the packet: what came before it is applied, nothing is removed,
// and no byte after it is walked as a message. Before, the walk went on after the field taken for
// the tag, so an id reading 0E 01 01 00 was a log-in confirmation.
TEST_F(EntityMessages, ARecordNotOpenedByItsTagEndsThePacket) {
  const std::string login_id = field(hex("0E 01 01 00"));
  const struct {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"the first record's id without its tag", snapshot(1) + i32(9) + product(191) + marker(4)},
      {"the first record opened by another tag", snapshot(1) + tag(3) + login_id + product(191) + marker(4)},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    world->_entities.clear();
    cache = _cache_();
    fixture.place(5, 203, 16, 16);
    receive(r.bytes);
    EXPECT_TRUE(listed(5));
    EXPECT_FALSE(listed(9));
    EXPECT_EQ(marked(), 0);
    EXPECT_FALSE(cache._logged_in);
    EXPECT_EQ(hook_calls::calls, std::vector<std::string>{});
  }
}

// An expression without a picture of its own is reported once a snapshot, however many records
// carry it.
TEST_F(EntityMessages, ASnapshotOfUnknownExpressionsPrintsOneLine) {
  constexpr int records = 40;
  std::string bytes = snapshot(records);
  for (int i = 0; i < records; ++i) bytes += usci(100 + i) + product(203) + at(16, 16) + tag(10) + field("\x03");
  testing::internal::CaptureStdout();
  receive(bytes);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(get_entity(100 + records - 1)->_expr, 3);
  size_t lines = 0;
  for (size_t pos = out.find("WORLD_BALLOON"); pos != std::string::npos; pos = out.find("WORLD_BALLOON", pos + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << out;
  EXPECT_NE(out.find("ERROR\tWORLD_BALLOON (40 in one packet)\n"), std::string::npos) << out;
}

TEST_F(EntityMessages, ColoursApplyWhenTheFirstTwoAreSetOrAProductCame) {
  const auto e = fixture.place(5, 203, 16, 16);
  const unsigned short before[4] = {e->_sprite._root_colors[0], e->_sprite._root_colors[1],
                                    e->_sprite._root_colors[2], e->_sprite._root_colors[3]};
  receive(snapshot(1) + usci(5) + tag(6) + colors(0, 0, 300, 400));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(e->_sprite._root_colors[i], before[i]);
  receive(snapshot(1) + usci(5) + product(203) + tag(6) + colors(0, 0, 300, 400));
  EXPECT_EQ(e->_sprite._root_colors[2], 300);
  EXPECT_EQ(e->_sprite._root_colors[3], 400);
}

TEST_F(EntityMessages, HeldAndPlacedEntitiesKeepTheirValues) {
  const auto held = fixture.place(5, 203, 16, 16);
  held->_mask[2] |= entity::M2_HELD;
  const auto placed = fixture.place(6, 203, 32, 32);
  placed->_mask[2] |= 0x02;
  receive(snapshot(2) + usci(5) + at(100, 100) + tag(3) + i64(0x1234500000077LL) + usci(6) + at(100, 100) +
          tag(3) + i64(0x1234500000077LL) + tag(12) + field("\x09"));
  EXPECT_EQ(held->_target_rect._x, 16);
  EXPECT_EQ(held->_static_id, 0);
  EXPECT_EQ(placed->_target_rect._x, 32);
  EXPECT_EQ(placed->_static_id, 0x77);  // low 32 bits
  EXPECT_EQ(placed->_dir, nvn_dir::DOWN);  // a direction byte of 9 counts as none
}

TEST_F(EntityMessages, TheOverrideMovesOnlyTheIdlePlayersOwnEntity) {
  const auto own = fixture.place(1, 203, 16, 16);
  fixture.own._entity = own;
  receive(keyword(2, 20) + i32(200) + i32(120) + marker(1));
  EXPECT_EQ(own->_target_rect._x, 200);
  EXPECT_EQ(own->_target_rect._y, 120);
  EXPECT_EQ(marked(), 1);
  events.dialog(15, "talking");
  receive(keyword(2, 20) + i32(8) + i32(8) + marker(2));
  EXPECT_EQ(own->_target_rect._x, 200);
  EXPECT_EQ(marked(), 2);  // the message after it is handled
}

// An override short of its fields moves nothing and says so in one line, whether the packet ends
// after x or the next message's keyword stands where y should be; a whole one still moves him.
// Before, a missing y read as 0, and a keyword after x was read as y (a heartbeat's as 270) and its
// message swallowed.
TEST_F(EntityMessages, AnOverrideShortOfItsFieldsMovesNothingAndSaysSo) {
  const auto own = fixture.place(1, 203, 112, 112);
  own->_mask[2] |= entity::M2_LOCAL;
  fixture.own._entity = own;
  const std::string missing = "ERROR\t(2,20) position override: its field \"y\" is missing";
  const std::string keyword_for_y = "ERROR\t(2,20) position override: its field \"y\" holds 3 bytes, not 4";
  const struct {
    const char* name;
    std::string bytes;
    std::string printed;
  } rows[] = {
      {"the packet ends after x", keyword(2, 20) + i32(112), missing},
      {"a heartbeat where y should be", keyword(2, 20) + i32(112) + keyword(14, 1), keyword_for_y},
      {"a message where y should be", keyword(2, 20) + i32(112) + marker(1), keyword_for_y},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string out = event_kit::printed([&] { receive(r.bytes); });
    EXPECT_EQ(own->get_rect(), (__nvn_rect<int>{112, 112, 16, 16}));
    EXPECT_EQ(out, r.printed + "; the rest of the packet is dropped.\n");
    EXPECT_EQ(marked(), 0);
  }
  receive(keyword(2, 20) + i32(112) + i32(144) + keyword(14, 1));
  EXPECT_EQ(own->get_rect(), (__nvn_rect<int>{112, 144, 16, 16}));
  fixture.own._entity.reset();
}

// A snapshot ends its packet: what follows it is not handled, and one line says how many fields
// were dropped and names the message they start with, at the first field that is no tag of group 2.
// Before, they were read as tags of the last record and dropped without a word.
TEST_F(EntityMessages, WhatFollowsASnapshotIsDroppedWithOneLineNamingIt) {
  fixture.place(5, 203, 16, 16);
  const std::string line = "ERROR\t(parse_entity_packet) the snapshot ends its packet; dropped after it: ";
  const struct {
    const char* name;
    std::string after;
    std::string printed;
  } rows[] = {
      {"nothing", "", ""},
      {"a level order and a marker", keyword(11, 1) + byte(0) + i32(3) + marker(4), line + "7 fields from (11,1)\n"},
      {"values without a keyword", i32(200) + i32(300), line + "2 fields\n"},
      // A message of the snapshot's group is a tag of the record: the override is tag 20, its numbers
      // taken with it, and the line names the message after them.
      {"the override and a marker", keyword(2, 20) + i32(200) + i32(300) + marker(4), line + "4 fields from (8,9)\n"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string out = event_kit::printed([&] { receive(snapshot(1) + usci(5) + r.after); });
    EXPECT_EQ(out, r.printed);
    EXPECT_TRUE(listed(5));
    EXPECT_EQ(marked(), 0);
    EXPECT_FALSE(world->_block_entryway) << "the level order is not handled";
  }
}

// Positions at the ends of the 32-bit range, from the snapshot (a listed entity moved, a new one
// made) and from the override, are held within the world's limits; the world then steps, with a
// boulder looking for what it touches, and draws.
TEST_F(EntityMessages, PositionsAtTheEndsOfTheRangeAreHeldWithinTheWorld) {
  constexpr int boulder = 64, document = 16;
  pixel_kit::video_session video{1};
  ASSERT_TRUE(video.ok);
  world_kit::lent_map lent{fixture.layout};
  const int ends[] = {INT_MAX, INT_MIN, 0x7FFFFFF0, -0x7FFFFFF0};
  for (const int x : ends) {
    for (const int y : ends) {
      SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
      world->_entities.clear();
      const auto own = fixture.place(1, 203, 16, 16);
      own->_mask[2] |= entity::M2_LOCAL;
      fixture.own._entity = own;
      fixture.place(3, boulder, 16, 16);
      // Objects: the client leaves their positions to the server.
      const auto moved = fixture.place(5, document, 32, 32);
      receive(snapshot(4) + usci(1) + usci(3) + usci(5) + at(x, y) + usci(9) + product(document) + at(x, y));
      receive(keyword(2, 20) + i32(x) + i32(y));
      const entity* made = get_entity(9);
      ASSERT_NE(made, nullptr);
      for (const entity* e : std::initializer_list<const entity*>{moved.get(), made, own.get()}) {
        EXPECT_EQ(e->_target_rect._x, clamp_position(x)) << e->_usci;
        EXPECT_EQ(e->_target_rect._y, clamp_position(y)) << e->_usci;
      }
      world->update(world->_map.get(), &world->_entities, 1);
      world->draw(world->_map.get(), &world->_entities);
    }
  }
  fixture.own._entity.reset();
}

TEST_F(EntityMessages, TheMapChangeEmptiesTheWorldAndQueuesTheLevel) {
  world_kit::lent_map lent(fixture.layout);
  fixture.place(5, 203, 16, 16);
  receive(keyword(11, 1) + byte(4) + i32(5) + marker(1));
  EXPECT_EQ(cache._ch, 4);
  EXPECT_TRUE(world->_entities.empty());
  EXPECT_EQ(world->_remote_level, 5);
  EXPECT_TRUE(world->_block_entryway);
  ASSERT_EQ(events._q.size(), 1u);
  EXPECT_EQ(events._q.front()._group, event_packer::WORLD);
  EXPECT_EQ(events._q.front()._id, 6);
  EXPECT_EQ(marked(), 1);

  // A level without a profile changes nothing.
  events.clear();
  world->_block_entryway = false;
  fixture.place(5, 203, 16, 16);
  testing::internal::CaptureStdout();
  receive(keyword(11, 1) + byte(2) + i32(99));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR\tunpack_map: no map profile for level 99\n"),
            std::string::npos);
  EXPECT_EQ(cache._ch, 4);
  EXPECT_EQ(world->_entities.size(), 1u);
  EXPECT_FALSE(world->_block_entryway);
  EXPECT_TRUE(events._q.empty());
}

// Before the world (no level loaded, no loading screen held for one) the order is kept as the
// pending level outside the queue, which the title empties; a map change takes any queued passage
// report out of the queue.
TEST_F(EntityMessages, BeforeTheWorldTheMapChangeKeepsItsLevelOutsideTheQueueAndDropsQueuedReports) {
  struct row {
    const char* name;
    bool loaded;
  };
  for (const row r : {row{"before the world", false}, row{"in the world", true}}) {
    SCOPED_TRACE(r.name);
    events.clear();
    core->_queue_world = {};
    const auto lent = r.loaded ? std::make_unique<world_kit::lent_map>(fixture.layout) : nullptr;
    epq::sleep(30);
    epq::send_entryway_completed();
    epq::sleep(30);
    receive(keyword(11, 1) + byte(0) + i32(5) + marker(1));
    ASSERT_EQ(events.size(), r.loaded ? 3 : 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(events.at(i)._id, general_ev::sleep) << i;
    for (int i = 0; i < events.size(); ++i) EXPECT_NE(events.at(i)._id, 32) << i;
    if (r.loaded) {
      EXPECT_EQ(events.at(2)._group, event_packer::WORLD);
      EXPECT_EQ(events.at(2)._id, 6);
      EXPECT_FALSE(core->_queue_world);
    } else {
      events.clear();
      EXPECT_EQ(core->_queue_world, level_order::of_level(5));
    }
  }
  core->_queue_world = {};
}

TEST_F(EntityMessages, TheOwnPositionDatagramCarriesTheSnapshotsCopyWhileOneExists) {
  EXPECT_FALSE(player_has_entity());
  const auto own = fixture.place(1, 203, 300, 65);
  fixture.own._entity = own;
  own->_expr = 4;
  own->_dir = nvn_dir::LEFT;
  cache._cid = 7;
  char datagram[10];
  make_entity_udp_packet(datagram);
  EXPECT_EQ(std::string(datagram, 10), hex("07 00 00 00 04 03 2E 01 41 00"));

  phaser._entity = std::make_shared<entity_computer>(1, 203, 600, 300);
  make_entity_udp_packet(datagram);
  EXPECT_EQ(std::string(datagram + 6, 4), hex("5C 02 2E 01"));  // 600 = 2 * 254 + 92, 300 = 254 + 46
  cache._cid = 65023 + 3;
  make_entity_udp_packet(datagram);
  EXPECT_EQ(std::string(datagram, 4), hex("03 00 01 00"));
}

TEST_F(EntityMessages, ReceivedPositionsWalkListedEntitiesOnly) {
  const auto walker = fixture.place(70000, 191, 0, 0);
  const auto door = fixture.place(8, 12, 0, 0);
  const auto held = fixture.place(9, 191, 0, 0);
  held->_mask[2] |= entity::M2_HELD;
  const auto record = [](long long id, int dir, int x, int y) {
    std::string r{char(id % 65023 % 254), char(id % 65023 / 254), char(id / 65023 % 254), char(id / 65023 / 254),
                  char(dir), char(x % 254), char(x / 254), char(y % 254), char(y / 254)};
    return field(r);
  };
  std::string datagram = record(70000, 4, 300, 64) + record(8, 1, 64, 64) + record(9, 1, 64, 64) +
                         record(404, 1, 64, 64) + field("short");
  udp_event_loop(datagram.data(), static_cast<int>(datagram.size()));
  EXPECT_EQ(walker->_dir, nvn_dir::RIGHT);
  EXPECT_EQ(walker->svr._coord._x, 300);
  EXPECT_EQ(walker->svr._coord._y, 64);
  EXPECT_FALSE(walker->_locomotion.empty());
  for (const entity* still : {door.get(), held.get()}) {
    EXPECT_EQ(still->_dir, nvn_dir::DOWN);
    EXPECT_TRUE(still->_locomotion.empty());
  }
}

// The whole level change as the server orders it: the map change message, the event player with
// recording interface stand-ins and the real level loading.
class LevelChangeFlow : public MessageTest {
 protected:
  world_kit::program_folder folder;
  entity_kit::entity_world fixture;
  std::unique_ptr<event_kit::event_session> session;
  std::shared_ptr<entity> own;

  void SetUp() override {
    MessageTest::SetUp();
    session = std::make_unique<event_kit::event_session>();
    hook_calls::record_interface_answers();
    // The loading screen holds for the level, as a door's fade or the title's CONTINUE leaves it.
    event_kit::fakes::loading_held = true;
    ASSERT_TRUE(write_level(3));
    outgoing_packet().clear();
  }
  // An open 40 x 40 level in the file the level's profile names.
  static bool write_level(int level) {
    world_kit::test_map t(40, 40);
    world_kit::sheet s("kit_flow_tiles", 1, 1);
    s.solid(0, 0, 2);
    t.add(s);
    t.fill(0, t.gid(0, 0));
    return t.write(std::string("tilemap/") + shared::get_map(level)->_filepath);
  }
  void TearDown() override {
    clear_phaser();
    session.reset();
    story_sequences = default_story_sequences;
    outgoing_packet().clear();
    MessageTest::TearDown();
  }
  // What the server sends after the map change: the player on the door, facing down.
  void arrive_on_door() {
    own = fixture.place(1, 203, 80, 112);
    own->_dir = nvn_dir::DOWN;
    own->_mask[2] |= entity::M2_LOCAL;
    fixture.own._entity = own;
    fixture.place(40, 12, 80, 112)->set_name("xd");
  }
  // Frames of the world and the event player until the queue is empty.
  void play() {
    world_kit::step_frames(0, 300, [](int) {
      if (!core_controller->running()) return;
      world->update(world->_map.get(), &world->_entities, 1);
      if (core_controller->_queue_world) core_controller->queue_world();
      core_controller->update(1);
    });
  }
};

// A world entry's snapshot brings doors, hidden and static objects, which name no miniature file:
// they ask for no picture, while a character still asks for its own.
TEST_F(LevelChangeFlow, AWorldEntryAsksForNoPictureWithoutAName) {
  video::nuke_textures();
  pixel_kit::write_error_image(1, 1, {1});
  constexpr int door = 12, hidden = 50, sign = 20, character = 203;
  const std::string out = event_kit::printed([&] {
    receive(snapshot(4) + usci(40) + product(door) + at(80, 112) + usci(41) + product(hidden) + at(96, 112) +
            usci(42) + product(sign) + at(112, 112) + usci(43) + product(character) + at(128, 112));
  });
  for (int id : {40, 41, 42}) {
    ASSERT_NE(get_entity(id), nullptr) << id;
    EXPECT_EQ(get_entity(id)->_sprite._iif, nullptr) << id;
  }
  ASSERT_NE(get_entity(43), nullptr);
  EXPECT_NE(get_entity(43)->_sprite._iif, nullptr);  // its miniature, here the content's error image
  EXPECT_NE(out.find("Failed loading image! (miniature/character/"), std::string::npos) << out;
  EXPECT_EQ(out.find("/)\n"), std::string::npos) << out;
  video::nuke_textures();
}

// The server orders the level the player stood on when a match ends: the match's end lets it load
// again; without the match's end the order is for the level already loaded, which is not read
// again. Either way the passage is reported and the doors work.
TEST_F(LevelChangeFlow, AfterAMatchTheSameLevelLoadsAgainAndReportsThePassage) {
  const std::string passage = std::string("\x03\x0E\x03\x00\x02\x02\x00", 7) + i32(80) + i32(128);
  for (const bool match_ended : {true, false}) {
    SCOPED_TRACE(match_ended);
    world->_map.reset();
    event_kit::fakes::loading_held = true;
    receive(keyword(11, 1) + byte(1) + i32(3));
    arrive_on_door();
    play();
    ASSERT_TRUE(world->_map);
    _match_ ended;
    if (match_ended) {
      match = &ended;
      ended._running = true;
      ended.clear();
      match = nullptr;
    }
    events.clear();
    outgoing_packet().clear();
    receive(keyword(11, 1) + byte(1) + i32(3));
    arrive_on_door();
    play();
    const std::string out(outgoing_packet()._str, outgoing_packet()._len);
    EXPECT_EQ(out, passage) << out.size();
    EXPECT_FALSE(world->_block_entryway);
    EXPECT_EQ(world->_map->_id, 3);
  }
}

TEST_F(LevelChangeFlow, TheOrderedLevelLoadsAndThePlayerStepsOffTheDoorAndReports) {
  phaser._map = std::make_shared<map>();
  receive(keyword(11, 1) + byte(1) + i32(3));
  arrive_on_door();
  play();
  EXPECT_FALSE(phaser._map);
  ASSERT_TRUE(world->_map);
  EXPECT_EQ(world->_map->_id, 3);
  const event_kit::calls& log = event_kit::fakes::log;
  EXPECT_NE(std::find(log.begin(), log.end(), "loading_unhold"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "fade_in 0"), log.end());
  EXPECT_EQ(own->_target_rect._x, 80);
  EXPECT_EQ(own->_target_rect._y, 128);
  const std::string out(outgoing_packet()._str, outgoing_packet()._len);
  EXPECT_EQ(out, std::string("\x03\x0E\x03\x00\x02\x02\x00", 7) + i32(80) + i32(128));
  EXPECT_FALSE(world->_block_entryway);
}

// A level the server orders with no fade out of the client's own before it (a secret door, a hole)
// loads at once: the level event it came in is not a story, so the player still steps off the door
// and reports the passage, and the doors work again.
TEST_F(LevelChangeFlow, AnAtOnceLoadWithNothingBehindItStepsOffTheDoorAndReports) {
  event_kit::fakes::fader_velocity = -4;
  receive(keyword(11, 1) + byte(1) + i32(3));
  arrive_on_door();
  play();
  ASSERT_TRUE(world->_map);
  EXPECT_EQ(world->_map->_id, 3);
  EXPECT_EQ(own->_target_rect._y, 128);
  const std::string out(outgoing_packet()._str, outgoing_packet()._len);
  EXPECT_EQ(out, std::string("\x03\x0E\x03\x00\x02\x02\x00", 7) + i32(80) + i32(128));
  EXPECT_FALSE(world->_block_entryway);
}

// One packet of a thousand map changes between two levels plays out as a single change does: only
// the last level named is loaded, once, whether the fade from dark has begun (the event player
// loads it) or not (the frame does); the player steps off the door and the passage is reported.
TEST_F(LevelChangeFlow, OfARunOfMapChangesOnlyTheLastLevelLoads) {
  ASSERT_TRUE(write_level(4));
  // The level orders the packet left (queued, or pending under the held loading screen), and the
  // frames the event player then runs.
  int level_events = 0;
  const auto played = [&](const std::string& packet) {
    world->_map.reset();
    event_kit::fakes::loading_held = true;
    world->_entities.clear();
    events.clear();
    outgoing_packet().clear();
    receive(packet);
    level_events = static_cast<int>(std::count_if(events._q.begin(), events._q.end(), [](const __event& e) {
      return e._group == event_packer::WORLD && e._id == 6;
    })) + (core_controller->_queue_world ? 1 : 0);
    arrive_on_door();
    int frames = 0;
    world_kit::step_frames(0, 300, [&](int) {
      if (!core_controller->running()) return;
      ++frames;
      world->update(world->_map.get(), &world->_entities, 1);
      if (core_controller->_queue_world) core_controller->queue_world();
      core_controller->update(1);
    });
    return frames;
  };
  for (const int fader_velocity : {-4, 0}) {
    SCOPED_TRACE(fader_velocity);
    event_kit::fakes::fader_velocity = fader_velocity;
    const int single = played(keyword(11, 1) + byte(1) + i32(4));
    ASSERT_EQ(level_events, 1);
    std::string run;
    for (int i = 1; i <= 1000; ++i) run += keyword(11, 1) + byte(1) + i32(i % 2 ? 3 : 4);
    EXPECT_EQ(played(run), single);
    EXPECT_EQ(level_events, 1);
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(world->_map);
    EXPECT_EQ(world->_map->_id, 4);
    EXPECT_EQ(world->_remote_level, 4);
    EXPECT_EQ(own->_target_rect._y, 128);
    const std::string out(outgoing_packet()._str, outgoing_packet()._len);
    EXPECT_EQ(out, std::string("\x03\x0E\x03\x00\x02\x02\x00", 7) + i32(80) + i32(128));
    EXPECT_FALSE(world->_block_entryway);
  }
}

// The cannon-ball spawner belongs to the level whose ball started it: a level ordered after it
// spawns nothing, and a later level's own ball starts it again. Before, it ran on every later
// level, where its balls stood still and piled up (8 after a minute, about 540 an hour). Level 3
// has no track: its first ball stands, and no other joins it.
TEST_F(LevelChangeFlow, TheCannonBallSpawnerStopsAtALevelChangeAndALevelsOwnBallRestartsIt) {
  ASSERT_TRUE(write_level(4));
  constexpr int spawn_period = 401, ball = 71;
  const auto enter = [&](int level, bool with_ball) {
    std::string packet = keyword(11, 1) + byte(1) + i32(level);
    if (with_ball) packet += snapshot(1) + usci(70) + product(ball) + at(160, 160);
    receive(packet);
    arrive_on_door();
    play();
    ASSERT_TRUE(world->_map);
    ASSERT_EQ(world->_map->_id, level);
  };
  // World steps of the frame loop; the balls spawned on the level.
  const auto spawned_after = [](int steps) {
    world_kit::step_frames(0, steps, [](int) { world->update(world->_map.get(), &world->_entities, 1); });
    return std::count_if(world->_entities.begin(), world->_entities.end(),
                         [](const std::shared_ptr<entity>& e) { return e->_usci < 0 && e->_prod == ball; });
  };
  enter(3, true);
  EXPECT_EQ(spawned_after(2 * spawn_period), 1);
  enter(4, false);
  EXPECT_EQ(spawned_after(3 * spawn_period), 0);
  enter(3, true);
  EXPECT_EQ(spawned_after(spawn_period), 1);
  // The next level's ball comes in its order's packet while a wait of the queue holds the order for
  // two periods: the spawner counts from that level's load, as for a ball listed after it, and
  // makes nothing on the level before.
  epq::sleep(2 * spawn_period);
  receive(keyword(11, 1) + byte(1) + i32(4) + snapshot(1) + usci(70) + product(ball) + at(160, 160));
  level_order_kit::stepper waiting;
  ASSERT_TRUE(waiting.until_carried_out(4, 3 * spawn_period));
  EXPECT_EQ(spawned_after(0), 0) << "made while the order waited";
  EXPECT_EQ(spawned_after(spawn_period - 1), 0);
  EXPECT_EQ(spawned_after(1), 1);
}

// A map change behind a flood of notices still queues its level: the change has emptied the
// entity list, and without its level the player would stand on a map with nothing on it.
TEST_F(LevelChangeFlow, AMapChangeBehindAFloodOfNoticesStillQueuesItsLevel) {
  // In the world: under a held loading screen the level waits pending, outside the queue.
  event_kit::fakes::loading_held = false;
  world_kit::lent_map level_shown(fixture.layout);
  const std::string item = keyword(12, 1) + text("potion") + field(std::string("\x01\x00", 2));
  std::string flood;
  for (int i = 0; i < 1340; ++i) flood += item;
  event_kit::printed([&] { receive(flood + keyword(11, 1) + byte(1) + i32(3) + item); });
  ASSERT_EQ(events.size(), event_packer::max_server_events + 1);
  const __event& level = events.at(event_packer::max_server_events);
  EXPECT_EQ(level._group, event_packer::WORLD);
  EXPECT_EQ(level._id, 6);
  EXPECT_EQ(level._value[0], 3.0f);
  EXPECT_EQ(world->_remote_level, 3);
}

TEST_F(LevelChangeFlow, AStoryTheAtOnceLoadStartsPlaysWholeAndAfterItWhatWasQueued) {
  world_tokens_content::init_tokens();
  add_world_token_for_testing(3);
  story_sequences.introduction_granny_part2_indoor = [] {
    events.dialog(15, "one");
    events.dialog(15, "two");
  };
  receive(keyword(11, 1) + byte(1) + i32(3));
  epq::fade_in(7);
  arrive_on_door();
  event_kit::fakes::fader_velocity = -4;
  play();
  ASSERT_TRUE(world->_map);
  EXPECT_EQ(world->_map->_id, 3);
  std::vector<std::string> shown;
  for (const std::string& line : event_kit::fakes::log)
    if (line.rfind("prompt", 0) == 0 || line.rfind("fade_in", 0) == 0) shown.push_back(line);
  // The story goes behind what was queued before it.
  EXPECT_EQ(shown, (std::vector<std::string>{"fade_in 7", "prompt one", "prompt two"}));
  // The story holds the step off the door and the report.
  EXPECT_EQ(own->_target_rect._y, 112);
  EXPECT_EQ(outgoing_packet()._len, 0);
}

// Whatever else is queued when the level loads, the player steps off the door (when on one) and
// the passage is reported exactly once, so the doors work again: a story the map's token starts
// reports it itself, a report already queued is the one sent, and a load before the player has an
// entity reports once the entity has come.
TEST_F(LevelChangeFlow, WhateverIsQueuedAtTheLoadThePassageIsReportedOnce) {
  const std::string level = keyword(11, 1) + byte(1) + i32(3);
  const std::string item = keyword(12, 1) + text("potion") + field(std::string("\x01\x00", 2));
  const std::string passage("\x03\x0E\x03\x00\x02\x02\x00", 7);
  struct row {
    const char* name;
    int fader_velocity;  // below 0 the level loads as its event plays, else on the next frame
    std::string packet;
    bool story;            // the map's token starts a story that reports the passage
    bool report_queued;    // a report waits behind the level
    bool entity_at_load;   // else the player's entity comes after the load, off the door
    int y;                 // where the player ends, and the report says it is
  };
  const row rows[] = {
      {"an item notice with an immediate load", -4, level + item, false, false, true, 128},
      {"an item speech open with a pending load", 0, level + item, false, false, true, 128},
      {"a story started by the token", 0, level, true, false, true, 112},
      {"a report already queued", -4, level, false, true, true, 112},
      {"no entity yet", -4, level + item, false, false, false, 64},
  };
  world_tokens_content::init_tokens();
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    world->_map.reset();
    event_kit::fakes::loading_held = true;
    world->_entities.clear();
    fixture.own._entity.reset();
    events.clear();
    outgoing_packet().clear();
    event_kit::fakes::speech_state = 0;
    event_kit::fakes::fader_velocity = r.fader_velocity;
    story_sequences.introduction_granny_part2_indoor = [] {
      events.dialog(15, "one");
      epq::send_entryway_completed();
    };
    if (r.story) add_world_token_for_testing(3);
    receive(r.packet);
    if (r.report_queued) epq::send_entryway_completed();
    if (r.entity_at_load) arrive_on_door();
    // Frames of the world and the event player; a speech stays open until the level is there.
    int frames = 0;
    world_kit::step_frames(0, 300, [&](int) {
      if (!world->_map) ++frames;
      if (world->_map && !fixture.own._entity) {
        own = fixture.place(1, 203, 80, 64);
        own->_mask[2] |= entity::M2_LOCAL;
        fixture.own._entity = own;
      }
      if (world->_map) event_kit::fakes::speech_state = 0;
      if (!core_controller->running()) return;
      world->update(world->_map.get(), &world->_entities, 1);
      if (core_controller->_queue_world) core_controller->queue_world();
      core_controller->update(1);
    });
    cache._data._token_triggers.clear();
    ASSERT_TRUE(world->_map);
    EXPECT_EQ(world->_map->_id, 3);
    EXPECT_LT(frames, 300);
    EXPECT_TRUE(events.empty());
    const std::string out(outgoing_packet()._str, outgoing_packet()._len);
    EXPECT_EQ(own->_target_rect._y, r.y);
    EXPECT_EQ(out, passage + i32(80) + i32(r.y)) << out.size();
    EXPECT_FALSE(world->_block_entryway);
  }
}

// A level's figures came in its map change's packet, listed while the level before was loaded, or
// came after its load: either way, once it is loaded, each shows and does what its level makes it
// (a walker swims where the level has water and keeps the operation its record carried elsewhere, a
// cannon ball reads the level's track, a leaf on the level's water is a fish school), whatever level
// was loaded before (none, a dry one, a wet one) and whether a door's transition ran or not. Before,
// they met the level before: its water started their swim and took their operation, its track drove
// the ball, its ground decided the leaf.
TEST_F(LevelChangeFlow, ALevelsFiguresMeetNoLevelButTheirOwn) {
  using namespace level_order_kit;
  ASSERT_TRUE(write_levels());
  const struct figure {
    const char* name;
    int prod, opr;
    int x, wet_y;  // the wet place; the dry one is (x, dry_row)
  } figures[] = {
      {"a walker", 203, -1, 16, wet_row},
      {"a walker on a bike", 203, entity::OPR_BIKE, 48, wet_row},
      {"another player's look on a bike", 190, entity::OPR_BIKE, 80, wet_row},
      {"a cannon ball", 71, -1, track_from, track_row},
      {"a leaf", 68, -1, 112, wet_row},
  };
  enum level_before { no_map, dry, wet };
  const auto id_of = [](int figure, bool wet_place) { return 100 + 10 * figure + (wet_place ? 1 : 0); };
  // The level before, the door's transition or none, then the ordered level with the figures in its
  // packet or after its load, and 40 frames: what each figure shows and does.
  const auto run = [&](level_before before, bool door, bool in_packet) {
    core_controller->reset();
    clear_phaser();
    world->_entities.clear();
    world->_map.reset();
    world->_cannon_ball = false;
    fixture.own._entity.reset();
    camera = _camera_();
    // As the title's CONTINUE or a door's fade leaves it.
    event_kit::fakes::loading_held = true;
    stepper s;
    if (before != no_map) {
      const int level = before == dry ? dry_level : wet_level;
      receive(map_change(level) + own_entity());
      EXPECT_TRUE(s.until_carried_out(level));
      s.frames(5);
    }
    if (door) {
      __entryway__transition(nvn_dir::DOWN, own_x, own_y);
      for (int i = 0; i < 10 && !phaser._map; ++i) s.frames(1);
      EXPECT_TRUE(phaser._map) << "the door's snapshot";
    }
    std::string records;
    for (int f = 0; f < 5; ++f)
      for (const bool wet_place : {true, false}) {
        const figure& k = figures[f];
        records += record(id_of(f, wet_place), k.prod, k.x, wet_place ? k.wet_y : dry_row, k.opr);
      }
    const int ordered = before == wet ? dry_level : wet_level;
    // Until the order is carried out the view stays on the level it shows, wherever his entity for
    // the next one stands. (A door's snapshot has the view follow its copy of him.)
    const int view_x = camera.get_x(), view_y = camera.get_y();
    const auto view_stays = [&] {
      if (before == no_map || door || !level_order_waiting()) return;
      EXPECT_EQ(camera.get_x(), view_x) << "the view while the order waits";
      EXPECT_EQ(camera.get_y(), view_y) << "the view while the order waits";
    };
    // His entity stands elsewhere on the next level.
    const std::string own_there = own_entity(16, own_y);
    receive(map_change(ordered) + own_there + (in_packet ? level_order_kit::snapshot(records, 10) : ""));
    for (int i = 0; i < 600 && !carried_out(ordered); ++i) s.frames(1, view_stays);
    EXPECT_TRUE(carried_out(ordered));
    if (!in_packet) receive(level_order_kit::snapshot(tagged(own_id, "") + records, 11));
    s.frames(40);
    std::vector<std::string> lines;
    for (int f = 0; f < 5; ++f)
      for (const bool wet_place : {true, false}) {
        const figure& k = figures[f];
        SCOPED_TRACE(std::string(k.name) +
                     (wet_place ? " placed where the wet level has water or a track" : " on dry ground"));
        const entity* e = get_entity(id_of(f, wet_place));
        lines.push_back(figure_line(e));
        if (!e) {
          ADD_FAILURE() << "not listed";
          continue;
        }
        const bool wet_here = ordered == wet_level && wet_place;
        if (k.prod == 71) {
          EXPECT_EQ(static_cast<const entity_trap*>(e)->_points.size(), wet_here ? 2u : 0u) << lines.back();
          if (!wet_here) {
            EXPECT_EQ(e->_target_rect._x, k.x) << "no track: it stands";
          }
        } else if (k.prod == 68) {
          EXPECT_EQ(static_cast<const entity_trap*>(e)->_animated, wet_here) << lines.back();
        } else {
          EXPECT_EQ(check_opr(e, entity::OPR_SWIM), wet_here) << lines.back();
          if (!wet_here && k.opr != -1) {
            EXPECT_EQ(e->_opr, k.opr) << "the record's operation";
          }
        }
      }
    return lines;
  };
  const struct {
    const char* name;
    level_before before;
    bool door;
  } cases[] = {
      // No door leads from no level.
      {"no map before, the log-in's order", no_map, false},
      {"a dry level before, no transition", dry, false},
      {"a dry level before, a door's transition", dry, true},
      {"a wet level before, no transition", wet, false},
      {"a wet level before, a door's transition", wet, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> after_the_load, in_the_packet;
    {
      SCOPED_TRACE("listed after the load");
      after_the_load = run(c.before, c.door, false);
    }
    {
      SCOPED_TRACE("listed in the order's packet");
      in_the_packet = run(c.before, c.door, true);
    }
    ASSERT_EQ(in_the_packet.size(), after_the_load.size());
    for (size_t i = 0; i < in_the_packet.size(); ++i)
      EXPECT_EQ(in_the_packet[i], after_the_load[i])
          << figures[i / 2].name << (i % 2 == 0 ? ", wet place" : ", dry place");
  }
}

// In the room, the server orders a level and sends his entity at the level's place: nothing of the
// room reads that place until the level is there, so whether it falls on the room's exit or not,
// nothing is sent and he stands where the server put him. Before, the room's exit test read it while
// the order waited: on the exit it sent the room's exit (13,5) to a server that had moved him itself
// and queued a passage that stood him at (0,0) on the new level.
TEST_F(LevelChangeFlow, InTheRoomALevelOrderSendsNothingAndStandsHimWhereTheServerPutHim) {
  using namespace level_order_kit;
  ASSERT_TRUE(write_levels());
  connect_housing_hooks();
  const std::string room_order = keyword(13, 7) + field(std::string{4, 3, 1, 0} + std::string(12, 1));
  const std::string exit_bytes("\x03\x0D\x05\x00", 4);
  stepper s;
  receive(map_change(dry_level) + own_entity());
  ASSERT_TRUE(s.until_carried_out(dry_level));
  const struct {
    const char* name;
    int x, y;
  } places[] = {{"the level's place on the room's exit", 64, 112}, {"the level's place off it", 64, 160}};
  for (const auto& p : places) {
    SCOPED_TRACE(p.name);
    receive(room_order);
    for (int i = 0; i < 300 && !(meta._set && !level_order_waiting() && world->_map && world->_map->_id == 0); ++i)
      s.frames(1);
    ASSERT_TRUE(meta._set) << "in the room";
    outgoing_packet().clear();
    receive(map_change(wet_level) + own_entity(p.x, p.y));
    ASSERT_TRUE(s.until_carried_out(wet_level));
    s.frames(100);
    const std::string out(outgoing_packet()._str, outgoing_packet()._len);
    EXPECT_EQ(out.find(exit_bytes), std::string::npos) << "the room's exit sent";
    ASSERT_TRUE(player->_entity);
    EXPECT_EQ(player->_entity->get_rect(), __nvn_rect<int>(p.x, p.y, 16, 16));
    EXPECT_FALSE(phaser._map) << "a passage taken";
  }
  meta = _meta_();
  housing_data = _housing_data_();
  housing_hooks = default_house_hooks;
}

}  // namespace GLIMMERKIN_TEST_FILE
