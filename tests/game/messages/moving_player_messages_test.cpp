// What the server sends while the player moves: a position override, a story's placing, the removal
// of the cart he rides, an operation during a repel flight, and pet data that lets a pet go or names
// the player himself. Server bytes go through the receive table, keys through the input layer and
// the frame loop's input and world step.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "content/anim_content.h"
#include "game/entities/bed_sheet.h"
#include "game/entities/entity.h"
#include "game/entities/entity_hold.h"
#include "game/entities/entity_machine.h"
#include "game/entities/entity_trap.h"
#include "game/events/core_controller.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/messages/entity_messages.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "tests/game/messages/message_kit.h"
#include "tests/kit/entity_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;
using world_kit::keyboard;

constexpr int look = 190, cart_product = 69, cat = 198, own_id = 1;
constexpr int track_point = 11;
constexpr SDL_Scancode right = SDL_SCANCODE_RIGHT, down = SDL_SCANCODE_DOWN, left = SDL_SCANCODE_LEFT;

std::string record_tag(int number) { return keyword(2, number); }
std::string record_usci(int id) { return record_tag(2) + i32(id); }
std::string snapshot_head(int count) { return keyword(2, 1) + field(std::string(1, char(count))); }
std::string operation(int opr) { return record_tag(11) + byte(opr); }
std::string pet_data(int id) { return keyword(8, 9) + i32(0) + i32(0) + i32(id); }

// What holds him, seen from outside: the machine's code, the sheet, the master and the marks.
struct moving_player_hold {
  int machine;
  bool sheet, master;
  unsigned char mask1, mask2;
  bool operator==(const moving_player_hold&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const moving_player_hold& h) {
    return out << "machine " << h.machine << ", sheet " << h.sheet << ", master " << h.master << ", mask1 0x"
               << std::hex << int(h.mask1) << ", mask2 0x" << int(h.mask2) << std::dec;
  }
};

class MovingPlayer : public MessageTest {
 protected:
  entity_kit::entity_world fixture;
  std::unique_ptr<world_kit::lent_map> lent;
  std::unique_ptr<_core_controller_> core = std::make_unique<_core_controller_>();
  keyboard keys;
  std::shared_ptr<entity> own;
  int tick = 0;

  void SetUp() override {
    MessageTest::SetUp();
    events.clear();
    core_controller = core.get();
    lent = std::make_unique<world_kit::lent_map>(fixture.layout);
  }
  void TearDown() override {
    events.clear();
    core_controller = nullptr;
    lent.reset();
    own.reset();
    fixture.own._entity.reset();
    MessageTest::TearDown();
  }
  // The player's own entity, as the client-entity message marks it.
  void enter(int x, int y, nvn_dir facing = nvn_dir::DOWN) {
    own = fixture.place(own_id, look, x, y);
    own->_mask[2] |= entity::M2_LOCAL;
    own->update_dir(facing);
    fixture.own._entity = own;
  }
  // Frames of the loop as far as the world goes until done() or the limit; the frames run. The keys
  // go down on the first frame and stay held.
  int frames(int limit, std::initializer_list<SDL_Scancode> press = {}, const std::function<bool()>& done = {}) {
    int ran = 0;
    bool over = false;
    world_kit::step_frames(tick, tick + limit, [&](int) {
      if (over || (done && done())) {
        over = true;
        return;
      }
      nvl::input::clear();
      if (ran == 0)
        for (SDL_Scancode k : press) nvl::input::keyboard_down_event(keyboard::key_event(SDL_KEYDOWN, k));
      ::input();
      ::update_world_step(1);
      ++ran;
    });
    tick += ran;
    return ran;
  }
  static void release(std::initializer_list<SDL_Scancode> keys) {
    for (SDL_Scancode k : keys) nvl::input::keyboard_up_event(keyboard::key_event(SDL_KEYUP, k));
  }
  // The key held for the frames, then let go.
  void hold(SDL_Scancode key, int limit) {
    frames(limit, {key});
    release({key});
  }
  bool listed(int id) const { return get_entity(id) != nullptr; }
  static std::pair<int, int> at(const entity& e) { return {e._target_rect._x, e._target_rect._y}; }
  // A position datagram for the entity: its id, the facing right, x and y.
  static void udp_position(int id, int x, int y) {
    std::string datagram =
        field(std::string{char(id), 0, 0, 0, 4, char(x % 254), char(x / 254), char(y % 254), char(y / 254)});
    udp_event_loop(datagram.data(), static_cast<int>(datagram.size()));
  }
  // The server walks the entity: its position every ten frames, for 200 frames or until done(). A
  // figure a story has let go takes a step a datagram.
  void server_walk(int id, int x, int y, const std::function<bool()>& done = {}) {
    for (int sent = 0; sent < 20 && !(done && done()); ++sent) {
      udp_position(id, x, y);
      frames(10, {}, done);
    }
  }
};

// Every placing from outside the walk, of the player once a story has let him go and of a character
// the server walks, standing, mid-step (put off the step's line, or along it past its end) and in a
// ledge jump: he stands where he was put, on the ground, with what a record leaves out as it was;
// his next key or the server's next position moves him from there (from where he gets up, for one
// put to bed), and a story's walk plays behind it. Before, a step that ends only on its own cell held
// him for good off its line (the snapshot's or the door's placing), pulled him back to its end along
// it (the bed's too), or kept him in the air. The player's bed is left out: his sleep runs no step,
// and both ends of it clear his movement.
TEST_F(MovingPlayer, APlacedWalkerStandsWhereHeWasPutAndWalksOn) {
  constexpr int character = 7, bed = 15, bed_id = 30;
  fixture.rect(entity_kit::ledge, {32, 48, 16, 16}, "d");
  const auto record = [](int id, const std::string& values) { receive(snapshot_head(1) + record_usci(id) + values); };
  // A story puts him to bed in the lowest bed, which lays him on the cell above it; he gets up on the
  // cell right of it when his sleep ends.
  const auto to_bed = [&](int id, int bed_x, int bed_y) {
    fixture.place(bed_id, bed, bed_x, bed_y);
    entity_sleep(id);
  };
  // The bed's placings: he lies down, and stays in bed, where no step or position moves him, until
  // his sleep ends; or he gets up. The sheet leaves him in the sleeping operation, whose pace is 0,
  // until the server gives him another.
  enum bed_placing { no_bed, lies_down, gets_up };
  const struct {
    const char* name;
    bool x, y;  // the coordinates it gives: a record may carry one alone
    bool places_player, places_characters;
    bed_placing bed;
    std::function<void(int id, int x, int y)> place;
  } writers[] = {
      {"the snapshot's x", true, false, true, true, no_bed,
       [&](int id, int x, int) { record(id, record_tag(8) + i32(x)); }},
      {"the snapshot's y", false, true, true, true, no_bed,
       [&](int id, int, int y) { record(id, record_tag(9) + i32(y)); }},
      {"the snapshot's x and y", true, true, true, true, no_bed,
       [&](int id, int x, int y) { record(id, record_tag(8) + i32(x) + record_tag(9) + i32(y)); }},
      {"the override (2,20)", true, true, true, false, no_bed,
       [](int, int x, int y) { receive(keyword(2, 20) + i32(x) + i32(y)); }},
      {"a story's placing", true, true, true, true, no_bed, [](int id, int x, int y) { epq::set_entity_pos(id, x, y); }},
      {"the door's placing", true, true, true, false, no_bed, [](int, int x, int y) { epq::client_to_entryway(x, y); }},
      {"the bed's lying down", true, true, false, true, lies_down, [&](int id, int x, int y) { to_bed(id, x, y + 16); }},
      {"the bed's getting up", true, true, false, true, gets_up,
       [&](int id, int x, int y) {
         to_bed(id, x - 16, y);
         const entity* sleeper = get_entity(id);
         frames(bed_sheet::wake_frame + 30, {}, [&] { return !sleeper->_bed_sheet; });
       }},
  };
  enum moment { standing, sideways, past_the_end, jumping };
  const char* const moments[] = {"standing", "mid-step sideways", "mid-step past its end", "in a ledge jump"};
  // A cell's value as arrival rounds it: to the nearest multiple of 16, halves upwards.
  const auto nearest_cell = [](int v) { return (v + 8) / 16 * 16; };

  for (const bool is_player : {true, false})
    for (const auto& w : writers)
      for (const moment m : {standing, sideways, past_the_end, jumping}) {
        if (is_player ? !w.places_player : !w.places_characters) continue;
        SCOPED_TRACE(std::string(is_player ? "the player, " : "a character, ") + w.name + ", " + moments[m]);
        // The step: across the coordinate given for "sideways", along it for "past its end".
        const bool down = m == jumping || (m == sideways && !w.y) || (m == past_the_end && w.y);
        const int from_x = m == jumping ? 32 : down ? 96 : 80, from_y = m == jumping ? 16 : down ? 16 : 96;
        const int to_x = m == past_the_end && !down ? 160 : m == past_the_end ? from_x : 160;
        const int to_y = m == past_the_end && down ? 176 : m == past_the_end ? from_y : 160;
        world->_entities.clear();
        std::shared_ptr<entity> figure;
        int id = own_id;
        if (is_player) {
          enter(from_x, from_y, down ? nvn_dir::DOWN : nvn_dir::RIGHT);
          figure = own;
        } else {
          own.reset();
          fixture.own._entity.reset();
          id = character;
          figure = fixture.place(character, entity_kit::walker, from_x, from_y);
          figure->set_opr(entity::OPR_RUN);
        }
        // As a story lets him go: its hold on and off gives byte 2 back as it found it, the local bit
        // the player's alone and none on a character.
        const unsigned char before = figure->_mask[2];
        epq::set_entity_local_override_on(id);
        epq::set_entity_local_override_off(id);
        frames(2);
        ASSERT_EQ(figure->_mask[2], before);
        ASSERT_EQ(figure->_mask[2] & entity::M2_LOCAL, is_player ? entity::M2_LOCAL : 0);
        // The look's catalogue mark 0x02 keeps the snapshot's positions off him; taken off here, they
        // reach him as they reach a figure whose product lacks it.
        figure->_mask[2] &= static_cast<unsigned char>(~0x02);
        const SDL_Scancode key = down ? SDL_SCANCODE_DOWN : right;
        const auto under_way = [&] {
          if (m == jumping) return figure->_z != 0;
          return down ? figure->_target_rect._y > from_y : figure->_target_rect._x > from_x;
        };
        if (m != standing) {
          if (is_player) {
            frames(200, {key}, under_way);
          } else {
            const int goal_x = down ? from_x : from_x + 16, goal_y = m == jumping ? 64 : down ? from_y + 16 : from_y;
            server_walk(character, goal_x, goal_y, under_way);
          }
          ASSERT_TRUE(under_way());
          ASSERT_FALSE(figure->_locomotion.empty());
        }
        const __nvn_rect<int> was = figure->get_rect();
        w.place(id, to_x, to_y);
        if (is_player) release({key});
        int x = w.x ? to_x : was._x, y = w.y ? to_y : was._y;
        frames(30);
        EXPECT_EQ(at(*figure), std::make_pair(x, y));
        EXPECT_EQ(figure->_z, 0);
        EXPECT_TRUE(figure->_locomotion.empty());
        if (w.bed == lies_down) {
          frames(bed_sheet::wake_frame, {}, [&] { return !figure->_bed_sheet; });
          ASSERT_FALSE(figure->_bed_sheet);
          EXPECT_EQ(at(*figure), std::make_pair(x + 16, y + 16)) << "up beside the bed";
          x = figure->_target_rect._x, y = figure->_target_rect._y;
        }
        if (w.bed != no_bed) record(id, operation(entity::OPR_RUN));
        // An arrow, or the server's next position, moves him from there.
        if (is_player) {
          hold(left, 80);
          EXPECT_LT(figure->_target_rect._x, x);
          EXPECT_EQ(figure->_target_rect._y, nearest_cell(y));
        } else {
          server_walk(character, nearest_cell(x) - 32, nearest_cell(y));
          EXPECT_EQ(at(*figure), std::make_pair(nearest_cell(x) - 32, nearest_cell(y)));
        }
        keyboard::reset();
        frames(60, {}, [&] { return figure->_locomotion.empty(); });
        // A story's walk behind it plays to its end.
        const int walk_x = figure->_target_rect._x, walk_y = figure->_target_rect._y + 16;
        epq::entity_movement_event_absolute(id, entity::OPR_RUN, walk_x, walk_y);
        epq::wait_for_entity_events();
        frames(300, {}, [] { return !core_controller_running(); });
        EXPECT_FALSE(core_controller_running());
        EXPECT_EQ(at(*figure), std::make_pair(walk_x, walk_y));
        events.clear();
        core->_entity_controller.clear();
      }
}

// A snapshot takes the cart out from under its rider, by its removal tag or by leaving it out, with
// or without another holder of the cart: he gets up on the cell he sits on and walks on. Before, he
// sat for good in the seat, whose pace is 0.
TEST_F(MovingPlayer, ARiderWhoseCartIsRemovedGetsUpAndWalksOn) {
  fixture.layout.rect(track_point, 0, "a000", 32, 64, 1, 1);
  fixture.layout.rect(track_point, 0, "a1", 224, 64, 1, 1);
  const struct {
    const char* name;
    std::string snapshot;
    bool cart_kept_elsewhere;
  } rows[] = {
      {"removed by its tag", snapshot_head(2) + record_usci(own_id) + record_usci(2) + record_tag(13), false},
      {"removed by its tag, held elsewhere",
       snapshot_head(2) + record_usci(own_id) + record_usci(2) + record_tag(13), true},
      {"left out", snapshot_head(1) + record_usci(own_id), false},
      {"left out, held elsewhere", snapshot_head(1) + record_usci(own_id), true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    world->_entities.clear();
    std::shared_ptr<entity> cart = fixture.place(2, cart_product, 32, 64);
    enter(32, 66);
    // As the cart menu seats him.
    cart->special(nvn_dir::RIGHT);
    take_hold(*own, holder::master);
    own->_master = cart;
    own->_opr = entity::OPR_CART_SEAT;
    frames(300, {}, [&] { return cart->_target_rect._x > 90; });
    ASSERT_EQ(own->get_master(), cart.get());
    ASSERT_EQ(own->_target_rect._x, cart->_target_rect._x);
    if (!r.cart_kept_elsewhere) cart.reset();
    receive(r.snapshot);
    ASSERT_FALSE(listed(2));
    frames(2);
    EXPECT_NE(own->_opr, entity::OPR_CART_SEAT);
    EXPECT_EQ(own->get_master(), nullptr);
    EXPECT_EQ(own->_target_rect._x % 16, 0);
    EXPECT_EQ(own->_target_rect._y, 64);
    const int x = own->_target_rect._x;
    hold(right, 80);
    EXPECT_GT(own->_target_rect._x, x);
  }
}

// An operation that is not the flight's reaches a repelled player (from the server, or the stopped
// cart he used the repel item on): the flight ends where he is. On a cart no flight starts at all.
// Before, the flight read no direction from the new operation and spun him in place for good.
TEST_F(MovingPlayer, AFlightWhoseOperationChangesEndsAndNoneStartsOnACart) {
  item repel;
  repel._id = 65;
  cache._data._buffer_items = {item(), repel};
  fixture.own._quick_access_item = 1;

  // The server's operation mid-flight.
  enter(32, 96, nvn_dir::RIGHT);
  hold(SDL_SCANCODE_BACKSPACE, 1);
  ASSERT_NE(own->_machine, nullptr);
  frames(200, {}, [&] { return own->_target_rect._x > 60; });
  ASSERT_NE(own->_machine, nullptr) << "in flight";
  receive(snapshot_head(1) + record_usci(own_id) + operation(entity::OPR_RUN));
  frames(2);
  EXPECT_EQ(own->_machine, nullptr);
  EXPECT_EQ(own->_opr, entity::OPR_RUN);
  EXPECT_EQ(own->_target_rect._x % 16, 0);
  int x = own->_target_rect._x;
  hold(right, 80);
  EXPECT_GT(own->_target_rect._x, x);

  // The repel item on a cart: nothing flies, and at the track's end he steps off and walks.
  world->_entities.clear();
  fixture.layout.rect(track_point, 0, "b000", 32, 160, 1, 1);
  fixture.layout.rect(track_point, 0, "b1", 96, 160, 1, 1);
  const std::shared_ptr<entity> cart = fixture.place(2, cart_product, 32, 160);
  enter(32, 162);
  cart->special(nvn_dir::RIGHT);
  take_hold(*own, holder::master);
  own->_master = cart;
  own->_opr = entity::OPR_CART_SEAT;
  frames(5);
  hold(SDL_SCANCODE_BACKSPACE, 1);
  EXPECT_EQ(own->_machine, nullptr);
  frames(300, {}, [&] { return own->get_master() == nullptr && own->_locomotion.empty(); });
  EXPECT_EQ(own->_machine, nullptr);
  ASSERT_EQ(own->get_master(), nullptr);
  x = own->_target_rect._x;
  hold(right, 80);
  EXPECT_GT(own->_target_rect._x, x);
}

// The server tells the player to swim: in water he shows the swimming frames, and on land, where he
// walks again, the walking ones. Before, the operation's prefix doubled the folder ("swim/swim/")
// and every key missed, so he kept the frames he had.
TEST_F(MovingPlayer, APlayerTheServerTellsToSwimShowsTheFramesOfWhatHeDoes) {
  fixture.rect(entity_kit::water, {0, 128, 320, 64});
  const struct {
    const char* name;
    int y;
    const char* folder;
  } rows[] = {{"in water", 144, "swim/"}, {"on land", 32, "walk/"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    world->_entities.clear();
    enter(32, r.y, nvn_dir::RIGHT);
    frames(2);
    receive(snapshot_head(1) + record_usci(own_id) + operation(entity::OPR_SWIM));
    hold(right, 60);
    EXPECT_GT(own->_target_rect._x, 32);
    EXPECT_EQ(std::string(own->anim._path).rfind(r.folder, 0), 0u) << own->anim._path;
    EXPECT_NE(anim_content::find(own->anim._path), nullptr) << own->anim._path;
    keyboard::reset();
  }
}

// Pet data that names another pet or none lets the pet named before go: it no longer follows, and
// the snapshot's removal and the UDP positions reach it again, in the same packet as well. Before,
// it kept its master and its held bit for good.
TEST_F(MovingPlayer, APetLetGoTakesTheServersRemovalAndPositions) {
  const struct {
    const char* name;
    std::string first, second;  // the second packet is empty when all comes in one
    bool removed;
  } rows[] = {
      {"pet id 0, then the removal", pet_data(0),
       snapshot_head(3) + record_usci(own_id) + record_usci(4) + record_tag(13) + record_usci(5), true},
      {"pet id 0 and the removal in one packet",
       pet_data(0) + snapshot_head(3) + record_usci(own_id) + record_usci(4) + record_tag(13) + record_usci(5), "",
       true},
      {"another pet, then a snapshot leaving the old out", pet_data(5),
       snapshot_head(2) + record_usci(own_id) + record_usci(5), true},
      {"pet id 0, then a position", pet_data(0), "", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    world->_entities.clear();
    enter(32, 32);
    const std::shared_ptr<entity> pet = fixture.place(4, cat, 32, 48);
    fixture.place(5, cat, 160, 160);
    receive(pet_data(4));
    frames(2);
    ASSERT_EQ(pet->get_master(), own.get());
    ASSERT_TRUE(pet->_mask[2] & entity::M2_HELD);
    receive(r.first);
    if (!r.second.empty()) receive(r.second);
    frames(2);
    EXPECT_EQ(listed(4), !r.removed);
    EXPECT_EQ(pet->get_master(), nullptr);
    EXPECT_FALSE(pet->_mask[2] & entity::M2_HELD);
    if (r.removed) continue;
    // A position datagram walks it.
    std::string datagram = field(std::string{4, 0, 0, 0, 4, char(96), 0, 48, 0});
    udp_event_loop(datagram.data(), static_cast<int>(datagram.size()));
    frames(120);
    EXPECT_EQ(pet->_target_rect._x, 96);
    EXPECT_EQ(pet->_target_rect._y, 48);
  }
}

// A pet id naming the player's own entity names no pet: he does not follow himself, and walks.
TEST_F(MovingPlayer, APetIdNamingThePlayerHimselfIsNoPet) {
  enter(32, 32);
  receive(pet_data(own_id));
  frames(2);
  EXPECT_EQ(own->get_master(), nullptr);
  EXPECT_FALSE(own->_mask[2] & entity::M2_HELD);
  hold(right, 80);
  EXPECT_GT(own->_target_rect._x, 32);
}

// What holds him, each through its own road (the repel and secret door items, a trap's hole, the
// bed, a story's lead and hold), and a newcomer through its own (the two items, a story's lead and
// hold, the server's override (2,20), a map change): a secret door's or a hole's machine and the
// sleep refuse the newcomer; any other holder is ended first, giving back what it marked. After
// the map change nothing holds him and his mask is as before the first. Before, the repel item
// replaced the door's machine and left him hidden and held for good (the override no longer placed
// him), and the item flew the sleeper off his bed.
TEST_F(MovingPlayer, WhatHoldsHimRefusesOrEndsANewcomerAndGivesBackOnlyItsOwnMarks) {
  enum road { repel_item, door_item, hole_trap, bed, ride, story_hold, override_xy, map_change };
  const char* const names[] = {"the repel item", "the secret door item", "a hole", "the bed", "a story's lead",
                               "a story's hold", "the override (2,20)", "a map change"};
  const int machine_of[] = {entity_machine::REPEL, entity_machine::SECRET_DOOR, entity_machine::OBSCURE_HOLE, 0, 0,
                            0, 0, 0};
  const bool keeps[] = {false, true, true, true, false, false, false, false};
  constexpr int leader_id = 8, bed_id = 9, hole_id = 10;
  item repel, door;
  repel._id = 65;
  door._id = 259;
  cache._data._buffer_items = {item(), repel, door};
  const auto held_so = [&] {
    return moving_player_hold{own->_machine ? own->_machine->_type : 0, own->_bed_sheet != nullptr, own->get_master() != nullptr,
                   own->_mask[1], own->_mask[2]};
  };
  const auto take = [&](road r) {
    switch (r) {
      case repel_item:
      case door_item:
        fixture.own._quick_access_item = r == repel_item ? 1 : 2;
        hold(SDL_SCANCODE_BACKSPACE, 1);
        break;
      case hole_trap: fixture.place(hole_id, 62, own->_target_rect._x, own->_target_rect._y); break;
      case bed: own->start_sleep(get_entity(bed_id)); break;
      case ride: epq::entity_set_master(own_id, leader_id); break;
      case story_hold: epq::set_entity_local_override_on(own_id); break;
      case override_xy: receive(keyword(2, 20) + i32(160) + i32(96)); break;
      case map_change: receive(keyword(11, 1) + byte(0) + i32(5)); break;
    }
  };
  for (const road first : {repel_item, door_item, hole_trap, bed, ride, story_hold})
    for (const road second : {repel_item, door_item, story_hold, ride, override_xy}) {
      SCOPED_TRACE(std::string(names[first]) + ", then " + names[second]);
      world->_entities.clear();
      enter(64, 64, nvn_dir::RIGHT);
      fixture.place(leader_id, entity_kit::walker, 128, 128);
      fixture.place(bed_id, 15, 192, 192);
      const moving_player_hold start = held_so();
      take(first);
      // Within the 36 frames before the rest; a door and a hole have faded him out by then.
      frames(first == door_item || first == hole_trap ? 130 : 10);
      if (first == hole_trap) erase_entity(hole_id);
      const moving_player_hold by_first = held_so();
      ASSERT_EQ(by_first.machine, machine_of[first]);
      ASSERT_EQ(by_first.sheet, first == bed);
      ASSERT_EQ(by_first.master, first == ride);
      if (keeps[first] || first == story_hold) {
        ASSERT_TRUE(by_first.mask2 & entity::M2_HELD);
      }
      take(second);
      frames(2);
      const moving_player_hold now = held_so();
      if (second == override_xy) {
        // Held figures the server does not place; a flight ends where he is put.
        const bool held = by_first.mask2 & entity::M2_HELD;
        EXPECT_EQ(at(*own) == std::make_pair(160, 96), !held);
        EXPECT_EQ(now.machine, first == repel_item ? 0 : by_first.machine);
      } else if (keeps[first]) {
        EXPECT_EQ(now, by_first) << "refused";
      } else if (first == repel_item && second == repel_item) {
        EXPECT_EQ(now.machine, 0) << "the item stops the flight it started";
      } else if (first == ride && (second == repel_item || second == door_item)) {
        EXPECT_EQ(now, by_first) << "his items start no machine on a follower";
      } else {
        EXPECT_EQ(now.machine, machine_of[second]);
        EXPECT_EQ(now.master, second == ride);
        EXPECT_FALSE(now.sheet);
        const unsigned char taken = second == story_hold ? entity::M2_HELD | entity::M2_STAND_IN
                                    : second == door_item ? entity::M2_HELD
                                                          : 0;
        EXPECT_EQ(now.mask2, start.mask2 | taken) << "the first's marks given back, the newcomer's taken";
        EXPECT_EQ(now.mask1, start.mask1);
      }
      take(map_change);
      EXPECT_EQ(held_so(), start) << "a map change lets go of every holder";
      EXPECT_EQ(own->_sprite._swap_state, 0);
      EXPECT_EQ(own->_z, 0);
      events.clear();
      core->reset();
    }
}

}  // namespace GLIMMERKIN_TEST_FILE
