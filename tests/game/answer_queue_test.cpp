/*
 * Checks how answer_queue cuts the outgoing packet into shares that fit one answer, and what
 * write_packets adds before login. A queue that fits is returned itself; otherwise a separate
 * packet takes the front part and the rest moves to the start of the queue.
 */
#include <gtest/gtest.h>

#include "game/exchange.h"
#include "game/netmsg.h"
#include "globals.h"
#include "norvane/include/packet.h"

namespace {

class AnswerQueue : public ::testing::Test {
 protected:
  nvn_packet& queue = outgoing_packet();
  void SetUp() override { queue.clear(); }
  void TearDown() override { queue.clear(); }
};

TEST_F(AnswerQueue, AQueueThatFitsGoesWhole) {
  queue += NETMSG_I_GET_CONTACTS;
  nvn_packet& share = answer_queue();
  EXPECT_EQ(&share, &queue);
  EXPECT_EQ(share._len, 4);
}

TEST_F(AnswerQueue, AnOverfullQueueSendsWholeMessagesAndKeepsTheRest) {
  // 4,444 messages of nine bytes, (4,8) and an integer: 39,996 bytes in all.
  for (int i = 0; i < 4444; ++i) {
    queue += NETMSG_I_GET_WALLET;
    queue += i;
  }
  ASSERT_EQ(queue._len, 39996);
  nvn_packet& share = answer_queue();
  // 4442 messages take 39,978 bytes, so the last two stay behind. The first of them carries 4442,
  // which is 0x115A, stored low byte first.
  EXPECT_EQ(share._len, 4442 * 9);
  ASSERT_EQ(queue._len, 18);
  EXPECT_EQ(std::string(queue._str, 4), std::string("\x03\x04\x08\x00", 4));
  EXPECT_EQ(std::string(queue._str + 4, 5), std::string("\x04\x5A\x11\x00\x00", 5));  // 4442
  EXPECT_EQ(&answer_queue(), &queue);
}

TEST_F(AnswerQueue, AMessageLargerThanAnAnswerIsCutBetweenFields) {
  queue += NETMSG_I_CLIENT_WROTE_RESTROOM_NOTE;
  char block[200] = {};
  // Each string takes 201 bytes with its length byte. 4 + 198 * 201 + 198 makes 40,000, exactly
  // the capacity.
  for (int i = 0; i < 198; ++i) queue.append_str(block, 200);
  queue.append_str(block, 197);
  ASSERT_EQ(queue._len, NVN_PACKET_CAPACITY);
  nvn_packet& share = answer_queue();
  EXPECT_EQ(share._len, 4 + 198 * 201);
  EXPECT_EQ(queue._len, 198);
  EXPECT_EQ(static_cast<unsigned char>(queue._str[0]), 197);
}

TEST(WritePackets, VersionMessageUntilLoggedIn) {
  nvn_packet answer;
  cache._logged_in = false;
  write_packets(answer);
  // The literal is split after \x05 because the digits that follow would otherwise be read as part
  // of the hex escape. The length is given because the bytes contain zeros.
  EXPECT_EQ(std::string(answer._str, answer._len), std::string("\x03\x01\x02\x00\x05" "2411\x00", 10));
  nvn_packet after;
  cache._logged_in = true;
  write_packets(after);
  EXPECT_EQ(after._len, 0);
  cache._logged_in = false;
}

}  // namespace
