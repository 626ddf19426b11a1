/*
 * Builds server packets byte by byte, runs them through the receive table and compares what comes
 * out: the recorded hook calls, the events left in the queue and, for the senders, the outgoing
 * bytes. A marker message placed last in a packet shows through marked() that the walk got past
 * everything before it, even where a message was ignored. Hook records, event queue and outgoing
 * packet are globals, so the table-driven tests either run SetUp again for each row or clear by
 * hand what the row compares. Two handlers that the table doesn't carry are called directly on a
 * packet broken up by the test.
 */
#include "game/messages/interface_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/message_hooks.h"
#include "platform/globals.h"
#include "norvane/core/packet_explorer.h"
#include "tests/game/messages/message_kit.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/world_kit.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;
using calls = std::vector<std::string>;

// The event queue as the openers filled it: the top box with its mask, the wait for it to close,
// other dialogue events by id; anything else by group and id.
std::vector<std::string> queued() {
  // Reads by index and removes nothing, so a test can call it several times on the same queue. The
  // group is tested first because ids 2 and 53 have their meaning here only within the dialogue
  // group.
  std::vector<std::string> out;
  for (int i = 0; i < events.size(); ++i) {
    const __event& e = events.at(i);
    if (e._group != event_packer::DIALOG)
      out.push_back("group " + std::to_string(e._group) + " " + std::to_string(e._id));
    else if (e._id == 2)
      out.push_back("top " + std::to_string(e._bitmask) + " " + e._str);
    else if (e._id == 53)
      out.push_back("wait");
    else
      out.push_back("dialog " + std::to_string(e._id) + " " + e._str);
  }
  return out;
}

class InterfaceMessages : public MessageTest {
 protected:
  // Also called in the middle of tests, once a row, so it has to stay repeatable and leave nothing
  // of the row before.
  void SetUp() override {
    MessageTest::SetUp();
    events.clear();
    outgoing_packet().clear();
  }
  void TearDown() override {
    events.clear();
    outgoing_packet().clear();
    MessageTest::TearDown();
  }
  // Built from the stored length, not as a C string: the packets contain zero bytes, and the one
  // from send_drop_item would otherwise end after its third byte.
  static std::string sent() { return std::string(outgoing_packet()._str, outgoing_packet()._str + outgoing_packet()._len); }
};

TEST_F(InterfaceMessages, AChatMessageGoesToTheLog) {
  // The number sent is 0x1FF3C0, of which the log gets the low 16 bits, 0xF3C0 = 62400. They are
  // taken as unsigned; a signed 16-bit read would give -3136.
  receive(keyword(14, 5) + i32(0x1F0000 + 62400) + text("BOB") + text("hello") + marker(3));
  EXPECT_EQ(hook_calls::calls, calls{"chat_add_message BOB hello 62400"});
  EXPECT_EQ(marked(), 3);
}

TEST_F(InterfaceMessages, EntityDialogues) {
  // In a special dialogue, byte 7 ends the opening text, the byte after it gives the passage's
  // kind, and byte 3 ends the passage: HI, 2, POTION, REST. Without a byte 3 the passage keeps 31
  // of the 36 characters sent and the rest is empty. That literal is split after \x01 because the
  // letters A to F would be read as part of the escape. Single bytes are signed, so 0xFF arrives
  // as -1, and 0x100000005 stays whole for the breeder but becomes 5 for the day care.
  const struct {
    const char* name;
    std::string bytes;
    calls want;
  } cases[] = {
      {"special, plain", keyword(8, 1) + byte(1) + text("HELLO"),
       {"load_remote_dialog 1 0 [HELLO]"}},
      {"special, a question", keyword(8, 1) + byte(2) + i32(77) + text("SURE?"),
       {"load_remote_dialog 2 77 [SURE?]"}},
      {"special, a passage ended by byte 3", keyword(8, 1) + byte(0) + text("HI\x07\x02POTION\x03REST"),
       {"load_remote_dialog 0 0 [HI] 2 [POTION] [REST]"}},
      {"special, a passage to the end", keyword(8, 1) + byte(0) + text("HI\x07\x01" "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
       {"load_remote_dialog 0 0 [HI] 1 [ABCDEFGHIJKLMNOPQRSTUVWXYZ01234] []"}},
      {"fallback", keyword(8, 2) + i32(12) + byte(0xFF), {"load_default_interaction 12 -1"}},
      {"fallback, product 0 with nobody to talk to", keyword(8, 2) + i32(0) + byte(3),
       {"load_default_interaction 0 3"}},
      {"shop", keyword(8, 3) + marker(1), {"open_butik_dialog"}},
      {"breeder", keyword(8, 4) + i64(0x100000005LL), {"load_adopt 4294967301"}},
      {"day care, low 32 bits", keyword(8, 5) + i64(0x100000005LL), {"load_caretaker 5"}},
      {"recycler", keyword(8, 6) + marker(1), {"load_recycle"}},
      {"recycle reward", keyword(8, 7) + byte(0xFE) + field(std::string("\x00\xFD", 2)), {"recycle_receive_coins -2 -3"}},
      {"recycle reward, blue missing", keyword(8, 7) + byte(5) + field(std::string(1, 9)), {"recycle_receive_coins 5 0"}},
      {"challenge", keyword(8, 8) + text("FIGHT!"), {"open_challenge_match_dialog FIGHT!"}},
      {"short fallback", keyword(8, 2) + i32(12), {}},
      {"short breeder", keyword(8, 4), {}},
      {"short day care", keyword(8, 5), {}},
      {"short recycle reward", keyword(8, 7) + byte(1), {}},
      {"short challenge", keyword(8, 8), {}},
      {"short special", keyword(8, 1) + byte(2) + i32(7), {}},
  };
  // The rows named short lack a part their handler needs and expect no call at all, while a
  // missing blue count is still accepted and read as 0.
  for (const auto& c : cases) {
    SetUp();
    receive(c.bytes);
    EXPECT_EQ(hook_calls::calls, c.want) << c.name;
  }
}

TEST_F(InterfaceMessages, AReceivedItemFollowsThePocketRule) {
  // For type 4 the mask decides: 2 gives the key pocket and 0 the other pocket. Type 1 with mask 0
  // goes to the item pocket.
  const struct {
    int type, mask;
    const char* pocket;
  } cases[] = {{4, 2, "KEY POCKET"}, {4, 0, "OTHER POCKET"}, {1, 0, "ITEM POCKET"}};
  for (const auto& c : cases) {
    SetUp();
    // The braces make a string of exactly two bytes, so a mask of 0 is still sent.
    receive(keyword(12, 1) + text("potion") + field(std::string{char(c.type), char(c.mask)}) + marker(2));
    ASSERT_EQ(queued().size(), 2u);
    EXPECT_EQ(queued()[0], std::string("top 122 \x07\x06 received\nPOTION.\x03\x06 put the\nPOTION in\nthe ") + c.pocket + ".");
    EXPECT_EQ(queued()[1], "wait");
    EXPECT_EQ(marked(), 2);
  }
  // Without this reset the first queued entry would still be the last row's potion.
  SetUp();
  receive(keyword(12, 1) + text("ABCDEFGHIJKLMNOP") + field(std::string("\x01\x00", 2)));
  ASSERT_FALSE(queued().empty());
  // The line break before the name and the full stop after it pin the cut on both sides: an
  // eleventh letter would break the match.
  EXPECT_NE(queued()[0].find("\nABCDEFGHIJ."), std::string::npos);  // ten letters kept
}

// Everything the server opens that waits for a key reaches the player only through the interface's
// routes, which keep it until he is free: a setup without them (the defaults) queues none of it.
TEST_F(InterfaceMessages, WithoutTheInterfacesRoutesNothingThatWaitsForAKeyIsQueued) {
  msg_hooks = default_message_hooks;
  const auto quick = [](int sub, const std::string& value) { return keyword(14, 2, sub) + field(value); };
  const struct {
    const char* name;
    std::string bytes;
  } opens[] = {
      {"the banner", quick(4, "HELLO")},
      {"a received item", keyword(12, 1) + text("potion") + field(std::string("\x01\x00", 2))},
      {"the level-up", quick(17, "")},
      {"the reward", quick(19, "")},
      {"a move offered", quick(18, "SLAM")},
      {"a trade invitation", quick(10, "7")},
      {"a spar invitation", quick(14, "7")},
  };
  // Rows here don't repeat SetUp, so the marker number rises with each one; a mark left by an
  // earlier row can't pass for this one's.
  int n = 0;
  for (const auto& o : opens) {
    events.clear();
    receive(o.bytes + marker(++n));
    // Invitations are held back during the walk. Asking for the last one here makes sure the empty
    // queue doesn't just mean that it was still waiting to be opened.
    open_last_invitation();
    EXPECT_EQ(marked(), n) << o.name;
    EXPECT_EQ(queued(), std::vector<std::string>{}) << o.name;
    EXPECT_EQ(hook_calls::calls, calls{}) << o.name;
  }
}

TEST_F(InterfaceMessages, QuickMessageValues) {
  // The level and the gains in the prompts don't come from the packet, whose value is a single 0
  // for subs 17 and 19. Sub 12 carries two signed bytes, so 01 FF gives 1 and -1, and an empty
  // value counts as 0 0.
  const struct {
    int sub;
    std::string value;
    calls want;
    std::vector<std::string> prompts;
  } cases[] = {
      {10, text("1234"), {"trade_invitation_received null"}, {}},
      {10, text("99999999999999999999"), {"trade_invitation_received null"}, {}},
      {11, byte(0), {"trade_other_cancelled"}, {}},
      {12, field("\x01\xFF"), {"trade_set_status 1 -1"}, {}},
      {12, field(std::string("\x00\x02", 2)), {"trade_set_status 0 2"}, {}},
      {12, field(""), {"trade_set_status 0 0"}, {}},
      {14, text("77"), {"spar_invitation_received null"}, {}},
      {16, text("123456"), {}, {}},
      {17,
       byte(0),
       {},
       {"dialog 15 \x13 ZAV: YOU ARE NOW\n       LEVEL 7.", "dialog 71 ", "dialog 15 \x13 ZAV: ATK+ 2\n       DEF+ 2"}},
      {18, text("FIREBALL"), {"move_offered FIREBALL"}, {}},
      {19, byte(0), {}, {"dialog 15 \x13 ZAV: ATK+ 2\n       DEF+ 2"}},
  };
  for (const auto& c : cases) {
    SetUp();
    receive(keyword(14, 2, c.sub) + c.value + marker(4));
    EXPECT_EQ(hook_calls::calls, c.want) << c.sub;
    EXPECT_EQ(queued(), c.prompts) << c.sub;
    EXPECT_EQ(marked(), 4) << c.sub;
  }
}

// An invitation names its sender by a decimal temporary id, any from 0 to the largest int.
TEST_F(InterfaceMessages, AnInvitationFindsItsSenderByItsDecimalId) {
  entity_kit::entity_world fixture;
  // The ids sit on the edges of the parser: one digit, the largest of nine digits, the smallest of
  // ten and the largest int.
  for (int id : {7, 999999999, 1000000000, 2147483647}) fixture.place(id, 190, 0, 0);
  // Records the id of the entity found, so a row fails if the number leads to the wrong one. The
  // loop below clears only the calls and leaves this hook in place.
  msg_hooks.trade_invitation_received = [](entity* e) {
    hook_calls::calls.push_back(e ? "from " + std::to_string(e->_usci) : "from nobody");
  };
  // The refused values are chosen so that a careless parse would hit a placed entity: 4294967303
  // wrapped to 32 bits is 7, 2147483648 clamped is 2147483647, and 10000000007 cut to ten digits
  // is 1000000000. Leading zeros are allowed, so 0000000007 still finds 7.
  const struct {
    const char* value;
    const char* want;
  } cases[] = {
      {"7", "from 7"},
      {"999999999", "from 999999999"},
      {"1000000000", "from 1000000000"},
      {"2147483647", "from 2147483647"},
      {"0000000007", "from 7"},
      {"2147483648", "from nobody"},
      {"4294967303", "from nobody"},  // 2^32 + 7
      {"10000000007", "from nobody"},
      {"", "from nobody"},
  };
  for (const auto& c : cases) {
    hook_calls::calls.clear();
    receive(keyword(14, 2, 10) + text(c.value) + marker(4));
    EXPECT_EQ(hook_calls::calls, calls{c.want}) << c.value;
    EXPECT_EQ(marked(), 4) << c.value;
  }
}

// Each invitation opens the player menu with its speech box; of a packet's invitations only the last
// opens it, once the walk is over, and the next packet's opens it again.
TEST_F(InterfaceMessages, APacketsInvitationsOpenThePlayerMenuOnceForTheLast) {
  const struct {
    const char* name;
    std::vector<int> subs;
    calls want;
  } cases[] = {
      {"trades then a spar", {10, 10, 10, 14}, {"spar_invitation_received null"}},
      {"spars then a trade", {14, 10, 14, 10}, {"trade_invitation_received null"}},
      {"one spar", {14}, {"spar_invitation_received null"}},
  };
  for (const auto& c : cases) {
    SetUp();
    std::string packet;
    for (int repeat = 0; repeat < 3000; ++repeat)
      for (int sub : c.subs) packet += keyword(14, 2, sub) + text("1234");
    receive(packet + marker(4));
    EXPECT_EQ(hook_calls::calls, c.want) << c.name;
    EXPECT_EQ(marked(), 4) << c.name;
  }
  // No SetUp comes before this packet, so the last row's spar call is still first in the list and
  // the new trade call follows it.
  receive(keyword(14, 2, 10) + text("1234"));
  EXPECT_EQ(hook_calls::calls, (calls{"spar_invitation_received null", "trade_invitation_received null"}));
}

// An invitation belongs to the level it was sent on: a level order or the room after it in its
// packet replaces that level, and the walk hands none of it to the interface (the new level's
// snapshot may bring the inviter again); one sent after the order is the new level's.
TEST_F(InterfaceMessages, AnInvitationBeforeALevelOrTheRoomInItsPacketGoesWithTheLevel) {
  entity_kit::entity_world fixture;
  world_kit::lent_map lent(fixture.layout);
  const std::string invitation = keyword(14, 2, 10) + text("7");
  const std::string level = keyword(11, 1) + byte(0) + i32(5);
  // The value starts with width 4 and height 3, which is why twelve cell bytes follow the four
  // header bytes.
  const std::string room = keyword(13, 7) + field(std::string{4, 3, 1, 0} + std::string(12, 1));
  const struct {
    const char* name;
    std::string bytes;
    calls want;
  } cases[] = {
      {"before a level order", invitation + level, {}},
      {"before the room", invitation + room, {}},
      {"after a level order", level + invitation, {"trade_invitation_received null"}},
      {"between the room and a level order", room + invitation + level, {}},
  };
  for (const auto& c : cases) {
    SetUp();
    // The room's level data sets the map id to 0, so each row puts the map back on level 1 before
    // its packet.
    world->_map->_id = 1;
    receive(c.bytes + marker(4));
    EXPECT_EQ(hook_calls::calls, c.want) << c.name;
    EXPECT_EQ(marked(), 4) << c.name;
  }
}

TEST_F(InterfaceMessages, UnregisteredHandlers) {
  const std::string feedback = byte(2);
  receive(keyword(12, 9) + feedback);  // no table entry carries them
  EXPECT_TRUE(hook_calls::calls.empty());
  // One slot for each of the four parts built below; break_packet fills them, and free_packet must
  // wait until both explorers are done with them.
  std::vector<char*> frags(4);
  std::string bytes = byte(1) + text("TACKLE") + byte(1) + byte(2);
  const int n = break_packet(frags.data(), bytes.data(), static_cast<int>(bytes.size()));
  packet_explorer pe(frags.data(), n);
  hook_calls::screen = 13;
  unpack_item_feedback(&pe);
  EXPECT_EQ(hook_calls::calls, calls{"item_screen_special_text 1"});
  move_learned_prompt(&pe);
  EXPECT_EQ(queued(), (std::vector<std::string>{"dialog 15 \x13 ZAV: ATK+ 2\n       DEF+ 2"}));
  hook_calls::screen = 4;
  // The first explorer has already been read from, so the second call gets a new one that starts
  // at the first part. With screen 4 instead of 13 the same bytes add no call.
  packet_explorer again(frags.data(), n);
  unpack_item_feedback(&again);
  EXPECT_EQ(hook_calls::calls.size(), 1u);
  free_packet(frags.data(), n);
}

TEST_F(InterfaceMessages, Senders) {
  // The slot goes out one lower, 3 as byte 2, whereas change_station sends its 4 unchanged. The
  // byte before the value is its length; for the token it is 2, since the closing zero is counted.
  send_drop_item(3);
  EXPECT_EQ(sent(), std::string("\x03\x0C\x01\x00\x01\x02", 6));
  outgoing_packet().clear();
  send_action_token("\x05");
  EXPECT_EQ(sent(), std::string("\x03\x0E\x03\x00\x02\x05\x00", 7));
  outgoing_packet().clear();
  change_station(4);
  EXPECT_EQ(sent(), std::string("\x03\x03\x08\x00\x01\x04", 6));
}

// Received items into the real event queue: a few, as play brings them, all stay; a flood in one
// packet stops at the server's room, and each packet reports what it lost in one line.
class ReceivedItemFlood : public MessageTest {};

TEST_F(ReceivedItemFlood, StopsAtTheServersRoomWithOneLineAPacket) {
  fault_log_capture capture;
  event_kit::event_session session;
  const std::string item = keyword(12, 1) + text("potion") + field(std::string("\x01\x00", 2));
  const std::string line = "ERROR\tevent_packer: queue full; events refused: ";
  std::string out;
  for (int i = 1; i <= 3; ++i) out += event_kit::printed([&] { receive(item + marker(i)); });
  // Each item queues two events, the box and its wait, so three items make six.
  EXPECT_EQ(events.size(), 6);
  EXPECT_EQ(out.find(line), std::string::npos) << out;

  std::string flood;
  for (int i = 0; i < 1340; ++i) flood += item;
  out = event_kit::printed([&] { receive(flood + marker(4)); });
  EXPECT_EQ(events.size(), event_packer::max_server_events);
  EXPECT_EQ(marked(), 4);
  // The flood asks for 2 * 1340 = 2680 events, and the six already queued leave room for
  // max_server_events - 6 of them; the rest are refused. The flood must stay larger than that room
  // for the line to appear.
  const int first_lost = 2 * 1340 - (event_packer::max_server_events - 6);
  EXPECT_NE(out.find(line + std::to_string(first_lost) + ".\n"), std::string::npos) << out.substr(0, 300);
  // Nothing has left the full queue, so this time all 2680 are refused. The exact comparison also
  // shows that the count starts afresh with each packet and is printed once, not once per event.
  out = event_kit::printed([&] { receive(flood); });
  EXPECT_EQ(out, line + "2680.\n");
  EXPECT_EQ(events.size(), event_packer::max_server_events);
  EXPECT_TRUE(fault_recorded("Event queue full (2680 refused)"));
}

}  // namespace GLIMMERKIN_TEST_FILE
