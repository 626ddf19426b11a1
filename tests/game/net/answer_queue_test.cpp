#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/net/exchange.h"
#include "game/net/netmsg.h"
#include "platform/globals.h"
#include "norvane/core/packet.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/net/tcp_socket.h"

namespace GLIMMERKIN_TEST_FILE {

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
  EXPECT_EQ(share._len, 4442 * 9);
  ASSERT_EQ(queue._len, 18);
  EXPECT_EQ(std::string(queue._str, 4), std::string("\x03\x04\x08\x00", 4));
  EXPECT_EQ(std::string(queue._str + 4, 5), std::string("\x04\x5A\x11\x00\x00", 5));  // 4442
  EXPECT_EQ(&answer_queue(), &queue);
}

TEST_F(AnswerQueue, AMessageLargerThanAnAnswerIsCutBetweenFields) {
  queue += NETMSG_I_CLIENT_WROTE_RESTROOM_NOTE;
  char block[200] = {};
  for (int i = 0; i < 198; ++i) queue.append_str(block, 200);
  queue.append_str(block, 197);
  ASSERT_EQ(queue._len, NVN_PACKET_CAPACITY);
  nvn_packet& share = answer_queue();
  EXPECT_EQ(share._len, 4 + 198 * 201);
  EXPECT_EQ(queue._len, 198);
  EXPECT_EQ(static_cast<unsigned char>(queue._str[0]), 197);
}

void restroom_note(nvn_packet& q, int bytes) {
  static const char block[NVN_MAX_FIELD] = {};
  q += NETMSG_I_CLIENT_WROTE_RESTROOM_NOTE;
  q.append_str(block, bytes - 5);
}

// The messages a row of the boundary test queues again and again, and their length in bytes.
struct queued_message {
  const char* name;
  void (*append)(nvn_packet&);
  int size;
};
void long_note(nvn_packet& q) { restroom_note(q, 260); }
// The passage report for a player at (128, 64).
void passage_report(nvn_packet& q) {
  q += NETMSG_I_ACTION_TOKEN;
  q += "\x02";
  q += 128;
  q += 64;
}
// A story's action token 2 carrying the bytes 2, 2: its text field, 03 02 02 00, reads like the
// keyword (2,2).
void action_token(nvn_packet& q) {
  q += NETMSG_I_ACTION_TOKEN;
  q += 2;
  q += "\x02\x02";
}

// Queues exactly size bytes: a note of lead bytes (none for 0), the row's message while room for
// it and two closing notes remains, and two notes of the rest. Gives where each message begins.
std::vector<int> fill_queue(nvn_packet& q, int size, int lead, const queued_message& m) {
  std::vector<int> starts;
  auto add = [&](auto append) {
    starts.push_back(q._len);
    append();
  };
  if (lead > 0) add([&] { restroom_note(q, lead); });
  while (size - q._len >= m.size + 10) add([&] { m.append(q); });
  const int rest = size - q._len;
  add([&] { restroom_note(q, rest / 2); });
  add([&] { restroom_note(q, rest - rest / 2); });
  return starts;
}

// Whole answers assembled the way the exchange assembles them, for queues around the largest one
// answer carries, before and after the log-in, and with the budget falling on every byte of a short
// message. Every answer must be whole fields within one packet, open with the id, close with the
// version message while not logged in, carry whole messages, and the queue must leave in order and
// whole.
TEST(AnswerAssembly, AnswersAtTheBoundaryAreWholeAndWithinAPacket) {
  const std::string id("\x04\x07\x00\x00\x00", 5);
  const std::string version("\x03\x01\x02\x00\x05" "2411\x00", 10);
  const queued_message rows[] = {
      {"notes", long_note, 260},
      {"passage reports", passage_report, 17},
      {"action tokens", action_token, 13},
  };
  connect_exchange_hooks();
  cache._cid = 7;
  for (const queued_message& row : rows) {
    for (int lead = row.size == 260 ? 0 : 5; lead < (row.size == 260 ? 1 : 5 + row.size); ++lead) {
      for (bool logged_in : {false, true}) {
        cache._logged_in = logged_in;
        const int budget = NVN_PACKET_CAPACITY - 5 - (logged_in ? 0 : 10);
        for (int size : {budget - 1, budget, budget + 1, budget + 5, NVN_PACKET_CAPACITY - 5, NVN_PACKET_CAPACITY}) {
          SCOPED_TRACE(testing::Message() << row.name << ", lead " << lead << ", logged in " << logged_in << ", queue "
                                          << size);
          nvn_packet& q = outgoing_packet();
          q.clear();
          const std::vector<int> starts = fill_queue(q, size, lead, row);
          ASSERT_EQ(q._len, size);
          const std::string queued(q._str, q._len);
          std::string carried;
          int answers = 0;
          for (; q._len > 0 && answers < 3; ++answers) {
            static nvn_packet reply;
            tcp_socket::build_reply(reply);
            ASSERT_LE(reply._len, NVN_PACKET_CAPACITY);
            int off = 0;
            while (off < reply._len) off += 1 + static_cast<unsigned char>(reply._str[off]);
            ASSERT_EQ(off, reply._len) << "a field runs past the answer";
            std::string bytes(reply._str, reply._len);
            ASSERT_EQ(bytes.substr(0, 5), id);
            const std::string tail = logged_in ? "" : version;
            ASSERT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
            carried += bytes.substr(5, bytes.size() - 5 - tail.size());
            const int sent = static_cast<int>(carried.size());
            EXPECT_TRUE(sent == size || std::find(starts.begin(), starts.end(), sent) != starts.end())
                << "an answer ends inside a message, at byte " << sent;
          }
          EXPECT_EQ(answers, size <= budget ? 1 : 2);
          EXPECT_EQ(carried, queued);
        }
      }
    }
  }
  outgoing_packet().clear();
  cache._cid = 0;
  cache._logged_in = false;
  sock_hooks = default_socket_hooks;
}

// A field the packer refuses, as the queue is full or as the field itself cannot be written, takes
// its whole message back out, keyword and all, and the message's later fields go with it: the server
// never reads a keyword without its values. Every kind of field the packer writes, each refused with
// the queue full, and those that can be wrong in themselves with room to spare; the next message goes
// whole.
TEST_F(AnswerQueue, ARefusedFieldTakesItsWholeMessageOutOfTheQueue) {
  static const char block[NVN_MAX_FIELD + 1] = {};
  static const std::string long_text(NVN_MAX_FIELD, 'x');
  struct field_row {
    const char* what;
    void (*append)(nvn_packet&);
    int left;  // bytes the queue has room for before the message: 4 is its keyword's
  };
  const field_row rows[] = {
      {"a byte, the queue full", [](nvn_packet& q) { q += static_cast<char>(1); }, 4},
      {"a direction, the queue full", [](nvn_packet& q) { q += nvn_dir(nvn_dir::LEFT); }, 4},
      {"a text, the queue full", [](nvn_packet& q) { q += "abc"; }, 4},
      {"an integer, the queue full", [](nvn_packet& q) { q += 1000; }, 4},
      {"an unsigned integer, the queue full", [](nvn_packet& q) { q += 7u; }, 4},
      {"a 64-bit integer, the queue full", [](nvn_packet& q) { q += 100000LL; }, 4},
      {"a raw block, the queue full", [](nvn_packet& q) { q.append_str(block, 3); }, 4},
      {"a length byte, the queue full", [](nvn_packet& q) { q.len_delimiter(0); }, 4},
      {"a text of 255 letters", [](nvn_packet& q) { q += long_text.c_str(); }, 100},
      {"a null text", [](nvn_packet& q) { q += static_cast<const char*>(nullptr); }, 100},
      {"a raw block of 256 bytes", [](nvn_packet& q) { q.append_str(block, NVN_MAX_FIELD + 1); }, 100},
      {"a raw block without bytes", [](nvn_packet& q) { q.append_str(nullptr, 3); }, 100},
      {"a length byte of 256", [](nvn_packet& q) { q.len_delimiter(NVN_MAX_FIELD + 1); }, 100},
  };
  const std::string contacts("\x03\x04\x03\x00", 4);
  for (const field_row& r : rows) {
    SCOPED_TRACE(r.what);
    queue.clear();
    fill_queue(queue, NVN_PACKET_CAPACITY - r.left, 0, {"notes", long_note, 260});
    const int filled = queue._len;
    const std::string before(queue._str, filled);
    // What stands past the filling.
    const auto added = [&] { return std::string(queue._str + filled, std::max(queue._len - filled, 0)); };
    queue += NETMSG_I_GET_WALLET;
    r.append(queue);
    queue += 5;  // a later field of the same message
    EXPECT_EQ(added(), "");
    queue += NETMSG_I_GET_CONTACTS;
    EXPECT_EQ(added(), contacts);
    EXPECT_EQ(std::string(queue._str, filled), before);
  }
}

TEST(WritePackets, VersionMessageUntilLoggedIn) {
  nvn_packet answer;
  cache._logged_in = false;
  write_packets(answer);
  EXPECT_EQ(std::string(answer._str, answer._len), std::string("\x03\x01\x02\x00\x05" "2411\x00", 10));
  nvn_packet after;
  cache._logged_in = true;
  write_packets(after);
  EXPECT_EQ(after._len, 0);
  cache._logged_in = false;
}

}  // namespace GLIMMERKIN_TEST_FILE
