#include "game/messages/account_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/wear_content.h"
#include "game/entities/entity.h"
#include "game/entities/wear.h"
#include "game/events/epq.h"
#include "platform/globals.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/os/fault_log.h"
#include "tests/game/messages/message_kit.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"
#include "tests/norvane/fault_log_capture.h"
#include "tests/platform/program_folder.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;
using calls = std::vector<std::string>;

// The world clock and the player's flags before a case, to show which cases change them.
const std::string kept_clock("\x09\x08\x07\x06\x05", 5);
constexpr int kept_mask = 0x11;

// A fresh world, player record and event player for each case; the event player holds a sleep, a
// queued event and an entity sequence, for a reset or a new player entity to clear.
class AccountMessages : public MessageTest {
 protected:
  std::unique_ptr<entity_kit::entity_world> fixture;
  std::unique_ptr<event_kit::event_session> event_player;
  size_t queued = 0;

  void SetUp() override {
    MessageTest::SetUp();
    event_player.reset();
    fixture.reset();
    fixture = std::make_unique<entity_kit::entity_world>();
    event_player = std::make_unique<event_kit::event_session>();
    hook_calls::record_interface_answers();
    std::memcpy(world->_clock._ymdhm, kept_clock.data(), 5);
    player->_mask = kept_mask;
    world->_remote_x = world->_remote_y = -1;
    epq::sleep(9);
    core().update(1);
    epq::sleep(5);
    core()._entity_controller._sequences.emplace_back(entity_event{});
    queued = events.size();
    ASSERT_GT(queued, 0u);
    ASSERT_GT(core()._sleep, 0);
  }
  void TearDown() override {
    if (player) player->_entity.reset();
    MessageTest::TearDown();
  }
  _core_controller_& core() { return *event_player->core; }
  static std::string clock() { return std::string(reinterpret_cast<const char*>(world->_clock._ymdhm), 5); }
  // Whether the event player was reset: queue emptied, sleep ended, entity sequences dropped. A
  // kept queue holds the prompts queued since.
  void expect_event_player(bool reset, const std::string& what, size_t prompts = 0) {
    EXPECT_EQ(events.size(), reset ? 0u : queued + prompts) << what;
    EXPECT_EQ(core()._sleep == 0, reset) << what;
    EXPECT_EQ(core()._entity_controller.empty(), reset) << what;
  }
};

TEST_F(AccountMessages, ABitMessageConfirmsTheLogInOnlyWithAFieldAfterIt) {
  struct bit_case {
    const char* name;
    std::string bytes;
    bool logged_in;
  };
  const bit_case cases[] = {
      {"code 1 as the last field", marker(1) + keyword(14, 1, 1), false},
      {"code 1 with a field after it", keyword(14, 1, 1) + keyword(14, 1, 0), true},
      {"code 1 before a message", keyword(14, 1, 1) + marker(1), true},
      {"another code", keyword(14, 1, 2) + keyword(14, 1, 0), false},
  };
  for (const bit_case& c : cases) {
    SetUp();
    cache._logged_in = false;
    hook_calls::screen = SCREEN_LOGIN;
    receive(c.bytes);
    EXPECT_EQ(cache._logged_in, c.logged_in) << c.name;
    EXPECT_EQ(hook_calls::calls, c.logged_in ? calls{"close_login_screen"} : calls{}) << c.name;
  }
  // The bit message reads no value field: the message after it is handled.
  SetUp();
  hook_calls::screen = SCREEN_LOGIN;
  receive(keyword(14, 1, 1) + marker(9));
  EXPECT_EQ(marked(), 9);
}

// Each closing of the log-in screen starts the start-up show afresh, so a packet full of
// confirmations closes it once; the next packet's confirmation closes it again.
TEST_F(AccountMessages, APacketOfConfirmationsClosesTheLogInScreenOnce) {
  hook_calls::screen = SCREEN_LOGIN;
  std::string many;
  for (int i = 0; i < 9000; ++i) many += keyword(14, 1, 1);
  receive(many + marker(1));
  EXPECT_EQ(marked(), 1);
  EXPECT_TRUE(cache._logged_in);
  EXPECT_EQ(hook_calls::calls, calls{"close_login_screen"});

  receive(keyword(14, 1, 1) + marker(2));
  EXPECT_EQ(marked(), 2);
  EXPECT_EQ(hook_calls::calls, (calls{"close_login_screen", "close_login_screen"}));
}

// The start-up show starts only from the screen that waits for the confirmation: over any other a
// second confirmation would drop what is open and queue the show's events over it.
TEST_F(AccountMessages, OnlyTheLogInOrLogoScreenIsClosedByAConfirmation) {
  const struct {
    const char* screen;
    int id;
    bool closed;
  } cases[] = {
      {"the log-in screen", SCREEN_LOGIN, true}, {"the logo screen", SCREEN_LOGO, true}, {"the world", 0, false},
      {"the item screen", SCREEN_ITEMS, false},  {"the title screen", 8, false},
  };
  for (const auto& c : cases) {
    SetUp();
    hook_calls::screen = c.id;
    receive(keyword(14, 1, 1) + marker(1));
    EXPECT_TRUE(cache._logged_in) << c.screen;
    EXPECT_EQ(hook_calls::calls, c.closed ? calls{"close_login_screen"} : calls{}) << c.screen;
    EXPECT_EQ(marked(), 1) << c.screen;
  }
}

TEST_F(AccountMessages, AQuickMessageConsumesExactlyItsOneValueField) {
  struct quick_case {
    int sub;
    std::string value;
    calls expected;
    std::string clock = kept_clock;  // the world clock's bytes after it
    int mask = kept_mask;            // the player's flags after it
    size_t prompts = 0;              // the notices the value's decoder queued
  };
  const quick_case cases[] = {
      {1, text(std::string("\x18\x03\x00\x0C\x1E", 5)), {}, std::string("\x18\x03\x00\x0C\x1E", 5)},
      {1, text("\x02"), {}, std::string("\x02\x00\x00\x00\x00", 5)},
      {3, text("abc"), {}},  // remembering is off: nothing written
      {4, text("FIRST\nSECOND"), {"open_instant_prompt FIRST\nSECOND"}},
      {5, byte(3), {"connection_termination_error 3"}},
      {6, byte(101), {"end_session", "reset_to_login_screen", "login_error_message 101"}},
      {7, text("12"), {}},
      {8, byte(0xA0), {}, kept_clock, 0xA0},
      {9, byte(1), {}},
      {10, text("1234"), {"trade_invitation_received null"}},
      {11, byte(0), {"trade_other_cancelled"}},
      {12, text("\x01\x02"), {"trade_set_status 1 2"}},
      {13, byte(1), {}},
      {14, text("77"), {"spar_invitation_received null"}},
      {15, byte(1), {}},
      {16, text("123456"), {}},
      {17, byte(0), {}, kept_clock, kept_mask, 3},
      {18, text("FIREBALL"), {"move_offered FIREBALL"}},
      {19, byte(0), {}, kept_clock, kept_mask, 1},
      {20, byte(1), {}},
      {200, byte(1), {}},
      {255, field(""), {}},
  };
  for (const quick_case& c : cases) {
    SetUp();
    receive(keyword(14, 2, c.sub) + c.value + marker(5));
    EXPECT_EQ(hook_calls::calls, c.expected) << "sub-code " << c.sub;
    EXPECT_EQ(marked(), 5) << "sub-code " << c.sub;
    EXPECT_EQ(clock(), c.clock) << "sub-code " << c.sub;
    EXPECT_EQ(static_cast<unsigned char>(player->_mask), c.mask) << "sub-code " << c.sub;
    // Ending the session is the program's (the hook): no handler resets the event player itself.
    expect_event_player(false, "sub-code " + std::to_string(c.sub), c.prompts);
  }
}

TEST_F(AccountMessages, QuickMessagesSetTheChannelAndTheSignExtendedConnectionId) {
  receive(keyword(14, 2, 0) + byte(4) + keyword(14, 2, 2) + byte(200));
  EXPECT_EQ(cache._ch, 4);
  EXPECT_EQ(cache._cid, 4294967240u);
  receive(keyword(14, 2, 2) + byte(7) + keyword(14, 2, 2));  // the last one has no field: nothing
  EXPECT_EQ(cache._cid, 7u);
}

TEST_F(AccountMessages, AuthorizationErrorsReopenTheLogInScreenAndAreRecordedBut102) {
  fault_log_capture capture;
  authorization_error(101);
  EXPECT_EQ(hook_calls::calls, (calls{"end_session", "reset_to_login_screen", "login_error_message 101"}));
  EXPECT_TRUE(fault_recorded("Authorization error (101)"));

  SetUp();
  hook_calls::screen = 18;  // already on the log-in screen
  authorization_error(102);
  EXPECT_EQ(hook_calls::calls, (calls{"login_error_message 102"}));
  EXPECT_FALSE(fault_recorded("Authorization error (102)"));
  expect_event_player(false, "error 102 on the log-in screen");
}

class Credentials : public MessageTest {
 protected:
  program_folder folder;
  char slots[8][32] = {};
  char* slot_table[8];

  void SetUp() override {
    MessageTest::SetUp();
    for (int i = 0; i < 8; ++i) slot_table[i] = slots[i];
    cache._scratch_pad = slot_table;
    cache._remember_login = true;
  }
  std::string file() const { return read_whole(folder / "hashed_credentials"); }
};

TEST_F(Credentials, TheServersHashIsRememberedWhileRememberingIsOn) {
  receive(keyword(14, 2, 3) + text("h4sh") + marker(1));
  EXPECT_EQ(file(), "hash \"h4sh\"\n");
  // A hash the file could not give back whole is refused.
  receive(keyword(14, 2, 3) + text("a\"b") + marker(1));
  EXPECT_EQ(file(), "hash \"h4sh\"\n");
  std::filesystem::remove(folder / "hashed_credentials");
  cache._remember_login = false;
  receive(keyword(14, 2, 3) + text("h4sh") + marker(1));
  EXPECT_FALSE(std::filesystem::exists(folder / "hashed_credentials"));
}

// A packet may carry any number of hashes: only the last counts, and a file that already holds it is
// left alone. A second name on the file shows whether it was replaced.
TEST_F(Credentials, OnePacketOfHashesWritesTheFileOnceAndOnlyWhenTheHashChanged) {
  receive(keyword(14, 2, 3) + text("first") + marker(1));
  ASSERT_EQ(file(), "hash \"first\"\n");
  const std::string path = folder / "hashed_credentials";
  std::filesystem::create_hard_link(path, folder / "kept");
  std::string same;
  for (const char* h : {"other", "third", "first"}) same += keyword(14, 2, 3) + text(h);
  receive(same + marker(2));
  EXPECT_EQ(marked(), 2);
  EXPECT_EQ(std::filesystem::hard_link_count(path), 2u);  // never replaced

  std::string changed;
  for (int i = 0; i < 500; ++i) changed += keyword(14, 2, 3) + text(std::string("h").append(std::to_string(i)));
  receive(changed + marker(3));
  EXPECT_EQ(file(), "hash \"h499\"\n");
  EXPECT_EQ(std::filesystem::hard_link_count(path), 1u);
}

// The order to end never comes back, so a hash the same packet brought before it is written first.
std::string credentials_path;
std::string credentials_at_end;

TEST_F(Credentials, AHashBeforeTheOrderToEndIsInTheFileWhenTheEndStarts) {
  write_whole(folder / "hashed_credentials", "hash \"old\"\n");
  credentials_path = folder / "hashed_credentials";
  credentials_at_end.clear();
  sock_hooks.connection_termination_error = [](unsigned char) { credentials_at_end = read_whole(credentials_path); };
  receive(keyword(14, 2, 3) + text("new") + keyword(14, 2, 5) + byte(3));
  EXPECT_EQ(credentials_at_end, "hash \"new\"\n");
}

TEST_F(Credentials, LogoutTellsTheServerAndForgetsTheHash) {
  write_whole(folder / "hashed_credentials", "hash \"h4sh\"\n");
  std::snprintf(slots[0], sizeof slots[0], "h4sh");
  cache._logged_in = true;
  logout();
  EXPECT_FALSE(cache._logged_in);
  const nvn_packet& q = cache._data._packet;
  EXPECT_EQ(std::string(q._str, q._len), hex("03 01 03 00"));
  EXPECT_EQ(file(), "hash \"\"\n");
  EXPECT_STREQ(slots[0], "");
  EXPECT_EQ(hook_calls::calls, (calls{"end_session", "start_login_later args", "set_loading_screen 15 0 0"}));
}

// The position stays as sent; the entity stands on the 16-pixel grid, wears what the message names
// (code 8 glasses, code 254 nothing) and drops the event player's entity sequences.
TEST_F(AccountMessages, TheClientEntitySetsThePositionAndProfileAndMakesThePlayersEntity) {
  wear_content::init_wear();
  struct entity_case {
    const char* name;
    int x, y, product;
    std::string nickname;
    int wear;
    int grid_x, grid_y;
    const char* profile_name;
    const char* entity_name;  // an entity keeps nine letters
  };
  const entity_case cases[] = {
      {"no entity yet", 37, 70, 0, "KIM", 8, 0, 0, "KIM", ""},
      {"on the grid", 37, 70, 12, "KIM", 8, 32, 64, "KIM", "KIM"},
      {"cut toward zero and a long name", -8, -40, 12, "ABCDEFGHIJKLMNO", -2, 0, -32, "ABCDEFGHIJ", "ABCDEFGHI"},
  };
  const unsigned short colours[4] = {0, 300, 7000, 63999};
  for (const entity_case& c : cases) {
    SetUp();
    receive(keyword(3, 1) + i32(41) + byte(3) + i32(c.x) + i32(c.y) + text(c.nickname) + i32(c.product) +
            byte(c.wear) + colors(0, 300, 7000, 63999) + marker(1));
    EXPECT_TRUE(hook_calls::calls.empty()) << c.name;
    EXPECT_EQ(world->_remote_x, c.x) << c.name;
    EXPECT_EQ(world->_remote_y, c.y) << c.name;
    EXPECT_TRUE(core()._entity_controller.empty()) << c.name;
    EXPECT_EQ(events.size(), queued) << c.name;
    EXPECT_GT(core()._sleep, 0) << c.name;
    EXPECT_EQ(cache._data._client_prof._usci, 41) << c.name;
    EXPECT_EQ(cache._data._client_prof._prod, c.product) << c.name;
    EXPECT_STREQ(cache._data._client_prof._name, c.profile_name) << c.name;
    EXPECT_EQ(marked(), 1) << c.name;
    if (c.product == 0) {
      EXPECT_TRUE(world->_entities.empty()) << c.name;
      EXPECT_EQ(player->_entity, nullptr) << c.name;
      continue;
    }
    ASSERT_EQ(world->_entities.size(), 1u) << c.name;
    const std::shared_ptr<entity>& own = world->_entities[0];
    EXPECT_EQ(player->_entity, own) << c.name;
    EXPECT_EQ(own->_usci, 41) << c.name;
    EXPECT_EQ(own->_prod, c.product) << c.name;
    EXPECT_STREQ(own->_name, c.entity_name) << c.name;
    EXPECT_EQ(own->get_rect()._x, c.grid_x) << c.name;
    EXPECT_EQ(own->get_rect()._y, c.grid_y) << c.name;
    EXPECT_EQ(own->_dir, nvn_dir::LEFT) << c.name;
    EXPECT_TRUE(own->_mask[2] & entity::M2_LOCAL) << c.name;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(own->_sprite._root_colors[i], colours[i]) << c.name << ", colour " << i;
    if (c.wear == 8) {
      ASSERT_NE(own->_bow, nullptr) << c.name;
      EXPECT_EQ(own->_bow->_id, 8) << c.name;
    } else {
      EXPECT_EQ(own->_bow, nullptr) << c.name;
    }
  }
}

// A second client entity: under his id it replaces his entity; under another it becomes his one
// entity, and the first one is an ordinary figure again, which a snapshot naming neither removes.
// With product 0 it makes none, and his entity stays. Before, a second id left both marked as his
// own, and the old one outlived every snapshot.
TEST_F(AccountMessages, HisEntityIsOneWhateverIdASecondClientEntityCarries) {
  const auto client_entity = [](int id, int product) {
    return keyword(3, 1) + i32(id) + byte(3) + i32(32) + i32(32) + text("KIM") + i32(product) + byte(0) +
           colors(0, 300, 7000, 63999);
  };
  const std::string snapshot_of_nobody = keyword(2, 1) + field(std::string(1, char(0)));
  for (const bool other_id : {false, true})
    for (const int product : {0, 190}) {
      SCOPED_TRACE(std::string(other_id ? "another id, " : "the same id, ") + "product " + std::to_string(product));
      SetUp();
      receive(client_entity(41, 190));
      ASSERT_NE(player->_entity, nullptr);
      const int id = other_id ? 42 : 41;
      receive(client_entity(id, product));
      receive(snapshot_of_nobody);
      const int his = product == 0 ? 41 : id;
      ASSERT_NE(player->_entity, nullptr);
      EXPECT_EQ(player->_entity->_usci, his);
      ASSERT_EQ(world->_entities.size(), 1u);
      EXPECT_EQ(world->_entities[0], player->_entity);
      EXPECT_TRUE(player->_entity->_mask[2] & entity::M2_LOCAL);
    }
}

TEST_F(AccountMessages, CurrenciesAreStoredAndShownOnlyOnTheRecyclingScreen) {
  receive(keyword(3, 10) + i32(500) + i32(7) + i32(9) + marker(1));
  EXPECT_EQ(cache._data._money, 500);
  EXPECT_EQ(cache._data._gold, 7);
  EXPECT_EQ(cache._data._blue, 9);
  EXPECT_TRUE(hook_calls::calls.empty());
  hook_calls::screen = 21;
  receive(keyword(3, 10) + i32(1) + i32(2) + i32(3) + keyword(14, 1, 0));
  EXPECT_EQ(hook_calls::calls, (calls{"recycle_show_coins 2 3"}));
}

// The record's last field holds five bytes; those not given are zero.
std::string item_fields(int usci, int id, const std::string& name, const std::string& summary, const std::string& five) {
  return i32(usci) + i32(id) + text(name) + text(summary) + i32(250) + i32(-3) + field(five + std::string(5 - five.size(), '\0'));
}

TEST_F(AccountMessages, AnItemListKeepsTenLettersOfANameAndEveryByteOfItsRecord) {
  receive(keyword(3, 11) + byte(2) +
          item_fields(-5, 76, "ABCDEFGHIJKLMNO", std::string(40, 'S'), std::string("\x04\x09\x03\x12\x02", 5)) +
          item_fields(6, 1, "CAP", "A CAP", std::string("\x06", 1)) + marker(1));
  const std::vector<item>& items = cache._data._client_items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]._usci, -5);
  EXPECT_EQ(items[0]._id, 76);
  EXPECT_STREQ(items[0]._name, "ABCDEFGHIJ");
  EXPECT_EQ(std::string(items[0]._summary), std::string(36, 'S'));
  EXPECT_EQ(items[0]._price, 250);
  EXPECT_EQ(items[0]._coin, -3);
  EXPECT_EQ(items[0]._type, 4);
  EXPECT_EQ(items[0]._stack_max, 9);
  EXPECT_EQ(items[0]._stack, 3);
  EXPECT_EQ(items[0]._mask, 0x12);
  EXPECT_EQ(items[0]._coin_type, 2);
  // A short record field reads zero-filled.
  EXPECT_EQ(items[1]._type, 6);
  EXPECT_EQ(items[1]._stack_max, 0);
  EXPECT_EQ(items[1]._coin_type, 0);
  EXPECT_EQ(marked(), 1);
}

TEST_F(AccountMessages, TheClientInventoryGoesToTheOpenScreenAndTheSellList) {
  struct screen_case {
    int screen, dialog;
    calls expected;
    size_t buffer_items;
  };
  const screen_case cases[] = {
      {0, 0, {}, 0},
      {13, 0, {"item_screen_items 1"}, 1},
      {21, 0, {"recycle_load_items 1"}, 1},
      {13, 62, {"item_screen_items 1", "open_sell_list 1"}, 1},
      {4, 62, {"open_sell_list 1"}, 0},
  };
  for (const screen_case& c : cases) {
    SetUp();
    hook_calls::screen = c.screen;
    hook_calls::game_dialog = c.dialog;
    receive(keyword(3, 11) + byte(1) + item_fields(1, 2, "HAT", "", "") + marker(1));
    EXPECT_EQ(hook_calls::calls, c.expected) << c.screen << "/" << c.dialog;
    EXPECT_EQ(cache._data._client_items.size(), 1u);
    EXPECT_EQ(cache._data._buffer_items.size(), c.buffer_items);
  }
}

// Each inventory lays out the open screen's rows, and a packet may carry hundreds, each replacing
// the last: the screens and the sell list take the packet's last one, once its walk is over.
TEST_F(AccountMessages, APacketOfInventoriesReachesTheOpenScreenOnceWithItsLast) {
  struct screen_case {
    int screen, dialog;
    calls expected;
  };
  const screen_case cases[] = {
      {13, 0, {"item_screen_items 2"}},
      {21, 0, {"recycle_load_items 2"}},
      {13, 62, {"item_screen_items 2", "open_sell_list 2"}},
      {0, 0, {}},
  };
  std::string packet;
  for (int i = 0; i < 300; ++i) packet += keyword(3, 11) + byte(1) + item_fields(1, 2, "HAT", "", "");
  packet += keyword(3, 11) + byte(2) + item_fields(1, 2, "HAT", "", "") + item_fields(2, 3, "CAP", "", "");
  for (const screen_case& c : cases) {
    SetUp();
    hook_calls::screen = c.screen;
    hook_calls::game_dialog = c.dialog;
    receive(packet + marker(1));
    EXPECT_EQ(hook_calls::calls, c.expected) << c.screen << "/" << c.dialog;
    EXPECT_EQ(cache._data._client_items.size(), 2u);
    EXPECT_EQ(marked(), 1);
  }
}

TEST_F(AccountMessages, AnItemListThatIsEmptyOrShortOrNegative) {
  cache._data._client_items.resize(3);
  receive(keyword(3, 11) + byte(0) + marker(1));
  EXPECT_TRUE(cache._data._client_items.empty());

  cache._data._client_items.resize(3);
  receive(keyword(3, 11) + byte(200) + marker(2));  // 128 and above count as none
  EXPECT_TRUE(cache._data._client_items.empty());
  EXPECT_EQ(marked(), 2);

  cache._data._client_items.resize(3);
  receive(keyword(3, 11) + byte(2) + item_fields(1, 2, "HAT", "", "") + marker(3));
  EXPECT_EQ(cache._data._client_items.size(), 3u);  // the second item's seven fields are missing
  EXPECT_EQ(marked(), 2);                 // and the walk ended
}

std::string profile_fields() {
  std::string b = i64(123456789012LL) + text("ABCDEFGHIJKL") + byte(0x02) + byte(9) + text("CHIP") + byte(200) +
                  text("BOW") + i32(14) + i32(0x12345) + i32(40000) + i32(-1) + i32(7) + i32(1234);
  for (int v : {250, 240, 30, 20, 200, 11, 12, 13, 14, 15, 16, 5, 8}) b += byte(v);
  return b;
}

TEST_F(AccountMessages, TheFighterProfileReplacesTheClientsProfile) {
  cache._data._client_prof._xp = 99;
  cache._data._client_prof._moves[0]._id = 5;
  hook_calls::screen = 4;
  receive(keyword(4, 1) + profile_fields() + marker(1));
  const boxer_profile& p = cache._data._client_prof;
  EXPECT_EQ(p._friend_code, 123456789012LL);
  EXPECT_STREQ(p._name, "ABCDEFGHIJ");
  EXPECT_EQ(p._mask, 2);
  ASSERT_TRUE(p._chip_item && p._bow_item);
  EXPECT_EQ(p._chip_item->_id, 9);
  EXPECT_STREQ(p._chip_item->_name, "");
  EXPECT_EQ(p._bow_item->_id, 200);
  EXPECT_EQ(p._prod, 14);
  EXPECT_EQ(p._colors[0], 0);
  EXPECT_EQ(p._colors[1], 0x2345);
  EXPECT_EQ(p._colors[2], 40000);
  EXPECT_EQ(p._colors[3], 63999);
  EXPECT_EQ(p._status._effects1, -1);
  EXPECT_EQ(p._level, 7);
  EXPECT_EQ(p._xp, 1234);
  EXPECT_EQ(p._max_sp, 250);
  EXPECT_EQ(p._status._sp, 240);
  EXPECT_EQ(p._max_ee, 30);
  EXPECT_EQ(p._status._ee, 20);
  EXPECT_EQ(p._attack, 200);
  EXPECT_EQ(p._control, 16);
  EXPECT_EQ(p._type[0], 5);
  EXPECT_EQ(p._type[1], 8);
  EXPECT_EQ(p._moves[0]._id, 0);  // a fresh profile, not a merge
  EXPECT_EQ(hook_calls::calls, (calls{"player_screen_refresh"}));
  EXPECT_EQ(marked(), 1);
}

TEST_F(AccountMessages, AFighterProfileShortOfAFieldChangesNothing) {
  std::string fields = profile_fields();
  fields.resize(fields.size() - 2);  // the last byte field
  cache._data._client_prof._xp = 99;
  receive(keyword(4, 1) + fields);
  EXPECT_EQ(cache._data._client_prof._xp, 99);
}

std::string wallet_fields(int count) {
  std::string b = i64(987654321098LL) + text("NICK") + byte(2) + i32(1500) + i32(14) + i32(300) + i32(400) + i32(21) +
                  i32(22);
  for (int t = 1; t <= 8 && 9 + t <= count; ++t) b += i32(t);
  return b;
}

TEST_F(AccountMessages, AWalletCardReachesOnlyAnOpenWalletScreenAndNeedsAllItsFields) {
  receive(keyword(4, 15) + wallet_fields(17) + marker(1));
  EXPECT_TRUE(hook_calls::calls.empty());
  EXPECT_EQ(marked(), 1);

  hook_calls::screen = 12;
  receive(keyword(4, 15) + wallet_fields(16));
  EXPECT_TRUE(hook_calls::calls.empty());

  receive(keyword(4, 15) + wallet_fields(17) + marker(3));
  EXPECT_EQ(hook_calls::calls, (calls{"wallet_screen_update"}));
  const wallet_data& wd = hook_calls::wallet;
  EXPECT_EQ(wd._product_key, 987654321098LL);
  EXPECT_STREQ(wd._nickname, "NICK");
  EXPECT_EQ(wd._mask, 2);
  EXPECT_EQ(wd._money, 1500);
  EXPECT_EQ(wd._product, 14);
  EXPECT_EQ(wd._zav_color, 300);
  EXPECT_EQ(wd._skin_color, 400);
  EXPECT_EQ(wd._bow_item._id, 21);
  EXPECT_STREQ(wd._bow_item._name, "--");
  EXPECT_EQ(wd._chip_item._id, 22);
  EXPECT_STREQ(wd._chip_item._name, "--");
  EXPECT_EQ(wd._ticket_1, 1);
  EXPECT_EQ(wd._ticket_8, 8);
  EXPECT_EQ(wd._temp_id, 0);
  EXPECT_EQ(marked(), 3);
}

}  // namespace GLIMMERKIN_TEST_FILE
