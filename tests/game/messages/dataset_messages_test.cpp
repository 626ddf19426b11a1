/*
 * Feeds hand-built server messages of group 4, and the pet message (8,9), through receive and
 * checks what they leave in cache._data. A packet is a keyword, then its fields, and often a
 * marker whose number marked() returns if the walk got past the message. hook_calls takes the open
 * screen and dialog as input and records the interface calls that result. Cut packets are the main
 * edge case: moves, tokens, contacts and the party keep what they held, while channels keep the
 * entries read so far. Token conditions live in a global list, so their fixture resets the
 * statuses around each test.
 */
#include "game/messages/dataset_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/world_tokens_content.h"
#include "platform/globals.h"
#include "tests/game/messages/message_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;
using calls = std::vector<std::string>;

using DataSetMessages = MessageTest;

// One item record without the list's count: callers put byte(n) before n of these, so a record's
// fields must stay in the order the message reads them.
std::string one_item(const std::string& name) {
  return i32(1) + i32(2) + text(name) + text("") + i32(0) + i32(0) + field(std::string(5, '\0'));
}

TEST_F(DataSetMessages, AnInventoryGoesToTheOpenViewAndAlwaysBecomesTheBufferItems) {
  struct view_case {
    int screen, dialog;
    std::string list;
    size_t size;
    calls expected;
  };
  const std::string hat = byte(1) + one_item("HAT");
  const view_case cases[] = {
      {0, 0, hat, 1, {}},
      {20, 0, byte(0), 0, {"trade_my_items 0"}},  // an empty list: the trade screen asks again
      {21, 0, hat, 1, {"recycle_load_items 1"}},
      {20, 61, hat, 1, {"trade_my_items 1", "open_buy_list 1"}},
      {0, 61, hat, 1, {"open_buy_list 1"}},
  };
  for (const view_case& c : cases) {
    // Each row compares the whole call list, so the fixture is set up again to drop the calls of
    // the row before.
    SetUp();
    // Four stale items: a final size of 0 or 1 shows that the list was replaced, neither appended
    // to nor left alone.
    cache._data._buffer_items.resize(4);
    hook_calls::screen = c.screen;
    hook_calls::game_dialog = c.dialog;
    receive(keyword(4, 2) + c.list + marker(1));
    EXPECT_EQ(hook_calls::calls, c.expected) << c.screen << "/" << c.dialog;
    ASSERT_EQ(cache._data._buffer_items.size(), c.size);
    // The empty row has no item 0 to look at.
    if (c.size) {
      EXPECT_STREQ(cache._data._buffer_items[0]._name, "HAT");
    }
    EXPECT_EQ(marked(), 1);
  }
}

// The type travels as text but its first character is what is stored, so "BODY" becomes 'B'. The
// four bytes at the end are the maximum mp 20, mp 15, range 8 and priority 250.
std::string move_fields(int id, const std::string& name, const std::string& type) {
  return byte(id) + text(name) + text("SUMMARY") + text(type) + byte(20) + byte(15) + byte(8) + byte(250);
}

TEST_F(DataSetMessages, MovesReplaceAllSevenPlaces) {
  // Ids 100 to 106 fill all the places first, so a 0 in places 3 to 6 afterwards can come only
  // from the message clearing them.
  for (int i = 0; i < 7; ++i) cache._data._client_moves[i]._id = static_cast<char>(100 + i);
  receive(keyword(4, 3) + byte(3) + move_fields(1, "PUNCH", "BODY") + move_fields(2, "ZAP", "Zav") +
          move_fields(3, std::string(30, 'N'), "") + marker(1));
  const move* m = cache._data._client_moves;
  EXPECT_EQ(m[0]._id, 1);
  EXPECT_STREQ(m[0]._name, "PUNCH");
  EXPECT_STREQ(m[0]._summary, "SUMMARY");
  EXPECT_EQ(m[0]._type, 'B');
  EXPECT_EQ(m[0]._max_mp, 20);
  EXPECT_EQ(m[0]._mp, 15);
  EXPECT_EQ(m[0]._range, 8);
  // 250 does not fit a signed char, where it would read as -6; the cast compares the byte that was
  // sent.
  EXPECT_EQ(static_cast<unsigned char>(m[0]._priority), 250);
  EXPECT_EQ(m[1]._type, 'Z');
  // 30 characters were sent and 19 are kept.
  EXPECT_EQ(std::string(m[2]._name), std::string(19, 'N'));
  EXPECT_EQ(m[2]._type, 0);
  for (int i = 3; i < 7; ++i) EXPECT_EQ(m[i]._id, 0) << "the player no longer has the move of place " << i;
  EXPECT_EQ(marked(), 1);
}

TEST_F(DataSetMessages, NineMovesFillSevenPlacesAndTheNextMessageIsHandled) {
  std::string moves;
  for (int i = 1; i <= 9; ++i) moves += move_fields(i, std::string("M").append(std::to_string(i)), "T");
  // Moves 8 and 9 have no place, yet their fields must still be consumed for the marker behind
  // them to be reached.
  receive(keyword(4, 3) + byte(9) + moves + marker(1));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(cache._data._client_moves[i]._id, i + 1);
  EXPECT_EQ(marked(), 1);
}

TEST_F(DataSetMessages, MovesThatAreShortOrCountedNegativeStoreNothing) {
  cache._data._client_moves[0]._id = 42;
  // The second move ends after its name. The first is complete but is not stored either: the moves
  // are taken over together or not at all.
  receive(keyword(4, 3) + byte(2) + move_fields(1, "A", "B") + byte(2) + text("B"));
  EXPECT_EQ(cache._data._client_moves[0]._id, 42);
  // As a signed byte the count 0x81 is -127.
  receive(keyword(4, 3) + byte(0x81) + move_fields(1, "A", "B"));
  EXPECT_EQ(cache._data._client_moves[0]._id, 42);
}

class WorldTokenMessages : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    // The conditions must exist before their statuses are reset, since the reset walks the list
    // this call sets up.
    world_tokens_content::init_tokens();
    reset_statuses();
  }
  void TearDown() override {
    reset_statuses();
    MessageTest::TearDown();
  }
  static void reset_statuses() {
    for (auto& c : world_tokens_content::_tokens) c->_status = 0;
  }
  // One entry per condition with this id, in list order, because several conditions can share a
  // token: token 4 has two, token 12 has one.
  static std::vector<int> statuses(int id) {
    std::vector<int> out;
    for (auto& c : world_tokens_content::_tokens)
      if (c->_id == id) out.push_back(c->_status);
    return out;
  }
};

TEST_F(WorldTokenMessages, ATokenListGivesEveryConditionOfItsTokensTheirStatus) {
  receive(keyword(4, 8) + i32(3) + i32(4) + byte(1) + i32(12) + byte(2) + i32(999) + byte(1) + marker(1));
  ASSERT_EQ(cache._data._tokens.size(), 3u);
  EXPECT_EQ(cache._data._tokens[1]._id, 12);
  EXPECT_EQ(cache._data._tokens[1]._status, 2);
  EXPECT_EQ(statuses(4), (std::vector<int>{1, 1}));
  EXPECT_EQ(statuses(12), (std::vector<int>{2}));
  // Token 4 brings two conditions and token 12 one, which makes three, while _tokens still holds
  // all three ids sent.
  ASSERT_EQ(cache._data._token_triggers.size(), 3u);  // token 999 has no condition
  EXPECT_EQ(cache._data._token_triggers[2]->_id, 12);
  EXPECT_EQ(marked(), 1);

  // A negative count is read as an empty list: it clears both lists, and the marker behind it is
  // still handled.
  receive(keyword(4, 8) + i32(-5) + marker(2));
  EXPECT_TRUE(cache._data._tokens.empty());
  EXPECT_TRUE(cache._data._token_triggers.empty());
  EXPECT_EQ(marked(), 2);
}

TEST_F(WorldTokenMessages, AListCutShortChangesNoCondition) {
  // Token 12 lacks its status byte, so token 4, though complete, is not applied either.
  receive(keyword(4, 8) + i32(2) + i32(4) + byte(1) + i32(12));
  EXPECT_EQ(statuses(4), (std::vector<int>{0, 0}));
  EXPECT_TRUE(cache._data._tokens.empty());
  // A count far beyond the packet is no reason to read past it.
  receive(keyword(4, 8) + i32(0x7FFFFFFF) + i32(4) + byte(1));
  EXPECT_EQ(statuses(4), (std::vector<int>{0, 0}));
}

TEST_F(DataSetMessages, FighterOptionsReplaceTheList) {
  // Five stale options, so a size of 2 shows replacement.
  cache._data._option.resize(5);
  receive(keyword(4, 9) + byte(2) + byte(1) + byte(3) + text(std::string(25, 'O')) + text(std::string(250, 'S')) +
          byte(7) + byte(2) + byte(4) + text("RUN") + text("") + byte(0) + marker(1));
  const std::vector<dialog_item>& o = cache._data._option;
  ASSERT_EQ(o.size(), 2u);
  EXPECT_EQ(o[0]._id, 1);
  EXPECT_EQ(o[0]._type, 3);
  // Over-long texts are cut: 25 characters to 19 in the name, 250 to 199 in the summary.
  EXPECT_EQ(std::string(o[0]._name), std::string(19, 'O'));
  EXPECT_EQ(std::string(o[0]._summary), std::string(199, 'S'));
  EXPECT_EQ(o[0]._priority, 7);
  EXPECT_STREQ(o[1]._name, "RUN");
  // 0xFF is -1 as a signed byte. Here a negative count empties the list, whereas the moves keep
  // what they had.
  receive(keyword(4, 9) + byte(0xFF) + marker(2));
  EXPECT_TRUE(cache._data._option.empty());
  EXPECT_EQ(marked(), 2);
}

std::string contact_fields(int usci, const std::string& name) {
  // The friend code 123456789012 is beyond 32 bits, so a narrower read or field would change it.
  return i32(usci) + i64(123456789012LL) + text(name) + byte(2);
}

TEST_F(DataSetMessages, ContactsReplaceTheListAndRefreshAnOpenContactScreen) {
  receive(keyword(4, 10) + byte(2) + contact_fields(-1, std::string(24, 'C')) + contact_fields(0, "") + marker(1));
  const std::vector<contact>& c = cache._data._contacts;
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0]._usci, -1);
  EXPECT_EQ(c[0]._friend_code, 123456789012LL);
  EXPECT_EQ(std::string(c[0]._name), std::string(19, 'C'));
  EXPECT_EQ(c[0]._mask, 2);
  // No contact screen is open yet, so storing the list calls nothing.
  EXPECT_TRUE(hook_calls::calls.empty());

  hook_calls::screen = 16;
  receive(keyword(4, 10) + byte(1) + contact_fields(5, "AL") + marker(2));
  EXPECT_EQ(cache._data._contacts.size(), 1u);
  EXPECT_EQ(hook_calls::calls, (calls{"contact_screen_refresh"}));

  // The second contact stops after its id: the stored list stays as it was, and the open screen is
  // not refreshed again.
  receive(keyword(4, 10) + byte(2) + contact_fields(6, "BO") + i32(7));
  EXPECT_STREQ(cache._data._contacts[0]._name, "AL");
  EXPECT_EQ(hook_calls::calls.size(), 1u);
}

// Each list lays out the open screen's rows, and a packet may carry hundreds, each replacing the
// last: the trade, recycle and contact screens and the buy list take the packet's last one, once
// its walk is over.
TEST_F(DataSetMessages, APacketOfListsReachesTheOpenScreenOnceWithItsLast) {
  struct view_case {
    int screen, dialog;
    std::string message;
    calls expected;
  };
  const std::string goods = keyword(4, 2) + byte(1) + one_item("HAT");
  const std::string two_goods = keyword(4, 2) + byte(2) + one_item("HAT") + one_item("CAP");
  const std::string contacts = keyword(4, 10) + byte(1) + contact_fields(5, "AL");
  const view_case cases[] = {
      {20, 0, goods, {"trade_my_items 2"}},
      {21, 0, goods, {"recycle_load_items 2"}},
      {0, 61, goods, {"open_buy_list 2"}},
      {16, 0, contacts, {"contact_screen_refresh"}},
  };
  for (const view_case& c : cases) {
    SetUp();
    hook_calls::screen = c.screen;
    hook_calls::game_dialog = c.dialog;
    std::string packet;
    for (int i = 0; i < 300; ++i) packet += c.message;
    // The 300 messages are followed by a list of two items. The goods rows therefore expect a
    // count of 2, not 1, and a single call instead of 301; in the contact row the item list adds
    // no call, as neither a trade screen nor the buy list is open.
    receive(packet + two_goods + marker(1));
    EXPECT_EQ(hook_calls::calls, c.expected) << c.screen << "/" << c.dialog;
    EXPECT_EQ(cache._data._buffer_items.size(), 2u);
    EXPECT_EQ(marked(), 1);
  }
}

TEST_F(DataSetMessages, APartyLeavesTheContactsAlone) {
  // The party is made of the same contact type, so three contacts are put in place to show that
  // the two lists stay apart.
  cache._data._contacts.resize(3);
  receive(keyword(4, 11) + byte(2) + i32(8) + text("ANN") + i32(9) + text(std::string(30, 'B')) + marker(1));
  const std::vector<contact>& p = cache._data._party;
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0]._usci, 8);
  EXPECT_STREQ(p[0]._name, "ANN");
  // A party record carries just an id and a name; the friend code stays 0.
  EXPECT_EQ(p[0]._friend_code, 0);
  EXPECT_EQ(std::string(p[1]._name), std::string(19, 'B'));
  EXPECT_EQ(cache._data._contacts.size(), 3u);
  // Cut after the second id, so the party stored before remains. This packet has no marker, and
  // marked() still shows the first one's.
  receive(keyword(4, 11) + byte(2) + i32(8) + text("ANN") + i32(9));
  EXPECT_EQ(cache._data._party.size(), 2u);
  EXPECT_EQ(marked(), 1);
}

TEST_F(DataSetMessages, AMailCountIsReadAndDropped) {
  // Nothing is stored to compare, so the marker is the evidence that the walk got past the count.
  receive(keyword(4, 12) + byte(3) + marker(1));
  EXPECT_EQ(marked(), 1);
}

TEST_F(DataSetMessages, ChannelsReadSoFarStayWhenTheListRunsShort) {
  receive(keyword(4, 16) + byte(5) + field("\x01\x10\x05") + field(std::string("\xFF\xC8\x80", 3)));
  // A reference to the list itself, so the later checks see what each new message left in it.
  const std::vector<channel>& ch = cache._data._channels;
  ASSERT_EQ(ch.size(), 2u);
  EXPECT_EQ(ch[0]._id, 1);
  EXPECT_EQ(ch[0]._hz, 16);
  EXPECT_EQ(ch[0]._population, 5);
  // The three bytes are read with different signs: FF as the id is -1, C8 as hz is 200, and 80 as
  // the population is -128.
  EXPECT_EQ(ch[1]._id, -1);
  EXPECT_EQ(ch[1]._hz, 200);
  EXPECT_EQ(ch[1]._population, -128);
  // A channel of another length than three bytes is cut there: the list so far, none, stays.
  receive(keyword(4, 16) + byte(1) + field("\x02") + marker(1));
  EXPECT_TRUE(ch.empty());
  EXPECT_EQ(marked(), 0);
  // A list cut before its one station, a map change to level 259 behind it: the wire cannot tell the
  // map change's keyword from a station, so it fills the list, which is whole, and no line is printed.
  // The walk goes on through the map change's fields, none of them a keyword: the level's number
  // (03 01 00 00) is no client entity (3,1), and the marker behind is applied.
  testing::internal::CaptureStdout();
  receive(keyword(4, 16) + byte(1) + keyword(11, 1) + byte(0) + i32(259) + marker(7));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_EQ(ch.size(), 1u);
  // The map change's keyword is the three bytes 11, 1, 0, the length of a channel, and they land
  // in id, hz and population.
  EXPECT_EQ(ch[0]._id, 11);
  EXPECT_EQ(ch[0]._hz, 1);
  EXPECT_EQ(ch[0]._population, 0);
  EXPECT_EQ(marked(), 7);
}

TEST_F(DataSetMessages, PetDataNeedsAllThreeFields) {
  receive(keyword(8, 9) + i32(4) + i32(5));
  // The type's 4 did arrive, but without the third field none of the values is taken over.
  EXPECT_EQ(cache._data._pet_type, 0);
  receive(keyword(8, 9) + i32(4) + i32(2) + i32(77));
  EXPECT_EQ(cache._data._pet_type, 4);
  EXPECT_EQ(cache._data._pet_status, 2);
  EXPECT_EQ(cache._data._pet_temp_id, 77);
}

}  // namespace GLIMMERKIN_TEST_FILE
