// What the server sends while the player moves: a position override, a story's placing, the removal
// of the cart he rides, an operation during a repel flight, and pet data that lets a pet go or names
// the player himself. Server bytes go through the receive table, keys through the input layer and
// the frame loop's input and world step.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/anim_content.h"
#include "game/entities/entity.h"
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

namespace {

using namespace server_bytes;
using world_kit::keyboard;

constexpr int look = 190, cart_product = 69, cat = 198, own_id = 1;
constexpr int track_point = 11;
constexpr SDL_Scancode right = SDL_SCANCODE_RIGHT, down = SDL_SCANCODE_DOWN, left = SDL_SCANCODE_LEFT;

std::string tag(int number) { return keyword(2, number); }
std::string usci(int id) { return tag(2) + i32(id); }
std::string snapshot(int count) { return keyword(2, 1) + field(std::string(1, char(count))); }
std::string operation(int opr) { return tag(11) + byte(opr); }
std::string pet_data(int id) { return keyword(8, 9) + i32(0) + i32(0) + i32(id); }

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
};

// The server or a story puts the walking player elsewhere: he stands where he was put, on the
// ground, and walks on from there. Before, a step that ends only on its own cell held him for good
// off its line, pulled him back to its end along it, or kept him in the air.
TEST_F(MovingPlayer, APlacedWalkerStandsWhereHeWasPutAndWalksOn) {
  fixture.rect(entity_kit::ledge, {32, 48, 16, 16}, "d");
  const struct {
    const char* name;
    int from_x, from_y;
    SDL_Scancode key;
    std::function<bool(const entity&)> under_way;
    std::function<void()> place;
    int x, y;
  } rows[] = {
      {"an override sideways off the step's line", 80, 96, right, [](const entity& e) { return e._target_rect._x > 96; },
       [] { receive(keyword(2, 20) + i32(160) + i32(160)); }, 160, 160},
      {"an override along the column past the step's end", 96, 16, down,
       [](const entity& e) { return e._target_rect._y > 32; }, [] { receive(keyword(2, 20) + i32(96) + i32(176)); }, 96,
       176},
      {"an override in a ledge jump", 32, 16, down, [](const entity& e) { return e._z != 0; },
       [] { receive(keyword(2, 20) + i32(160) + i32(160)); }, 160, 160},
      {"a story's placing", 80, 96, right, [](const entity& e) { return e._target_rect._x > 96; },
       [] { epq::set_entity_pos(own_id, 160, 160); }, 160, 160},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    world->_entities.clear();
    enter(r.from_x, r.from_y, r.key == right ? nvn_dir::RIGHT : nvn_dir::DOWN);
    // Mid-step, the key still held.
    frames(200, {r.key}, [&] { return r.under_way(*own); });
    ASSERT_TRUE(r.under_way(*own));
    ASSERT_FALSE(own->_locomotion.empty());
    r.place();
    release({r.key});
    frames(30);
    EXPECT_EQ(own->get_rect(), (__nvn_rect<int>{r.x, r.y, 16, 16}));
    EXPECT_EQ(own->_z, 0);
    EXPECT_TRUE(own->_locomotion.empty());
    // An arrow moves him from there.
    hold(left, 80);
    EXPECT_LT(own->_target_rect._x, r.x);
    EXPECT_EQ(own->_target_rect._y, r.y);
    keyboard::reset();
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
      {"removed by its tag", snapshot(2) + usci(own_id) + usci(2) + tag(13), false},
      {"removed by its tag, held elsewhere", snapshot(2) + usci(own_id) + usci(2) + tag(13), true},
      {"left out", snapshot(1) + usci(own_id), false},
      {"left out, held elsewhere", snapshot(1) + usci(own_id), true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    world->_entities.clear();
    std::shared_ptr<entity> cart = fixture.place(2, cart_product, 32, 64);
    enter(32, 66);
    // As the cart menu seats him.
    cart->special(nvn_dir::RIGHT);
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
  receive(snapshot(1) + usci(own_id) + operation(entity::OPR_RUN));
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
    receive(snapshot(1) + usci(own_id) + operation(entity::OPR_SWIM));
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
      {"pet id 0, then the removal", pet_data(0), snapshot(3) + usci(own_id) + usci(4) + tag(13) + usci(5), true},
      {"pet id 0 and the removal in one packet",
       pet_data(0) + snapshot(3) + usci(own_id) + usci(4) + tag(13) + usci(5), "", true},
      {"another pet, then a snapshot leaving the old out", pet_data(5), snapshot(2) + usci(own_id) + usci(5), true},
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

}  // namespace
