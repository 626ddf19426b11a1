#include "norvane/net/tcp_socket.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "norvane/core/packet.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/os/fault_log.h"
#include "tests/kit/peer_process.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

// What the fakes saw.
std::string peer_port;
nvn_packet queue;
std::vector<std::vector<std::string>> dispatched;
int termination_code = -1;

const char* loopback() { return "127.0.0.1"; }
const char* fake_tcp_port() { return peer_port.c_str(); }
unsigned int cid_seven() { return 7; }
nvn_packet& test_queue() { return queue; }
void record_dispatch(char** frags, int count) {
  std::vector<std::string> packet;
  for (int i = 0; i < count; ++i) packet.push_back(hex(frags[i], fragment_len(frags[i])));
  dispatched.push_back(packet);
}
void record_termination(unsigned char code) { termination_code = code; }
std::string critical_report;
void record_critical(const char* line1, const char* line2) { critical_report = std::string(line1) + "|" + line2; }

class TcpSocket : public ::testing::Test {
 protected:
  void start(const std::string& steps) {
    peer = std::make_unique<peer_process>("tcp " + steps);
    ASSERT_NE(peer->port(), 0) << peer->transcript();
    peer_port = peer->port_text();
  }

  void SetUp() override {
    queue.clear();
    dispatched.clear();
    termination_code = -1;
    sock_hooks.server_address = loopback;
    sock_hooks.tcp_port = fake_tcp_port;
    sock_hooks.connection_id = cid_seven;
    sock_hooks.outgoing_packet = test_queue;
    sock_hooks.handle_packets = record_dispatch;
    sock_hooks.connection_termination_error = record_termination;
  }

  void TearDown() override {
    tcp_socket::cleanup_listen_sock();
    sock_hooks = default_socket_hooks;
    fault_hooks = default_fault_hooks;
  }

  // Calls create_listen_sock once a frame, as the network step does, until it connects or stop()
  // holds; returns the result and counts the calls. Bounded to a few seconds.
  template <typename F>
  int connect(F stop, int max_ms = 5000) {
    calls = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
    while (std::chrono::steady_clock::now() < until) {
      ++calls;
      if (manager.create_listen_sock()) return 1;
      if (stop()) return 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
  }
  int connect() {
    return connect([] { return false; });
  }

  // Runs exchanges until one completes or the connection ends; bounded to a few seconds.
  int exchange() {
    for (int i = 0; i < 5000; ++i) {
      if (manager.handle_sock_communication()) return 1;
      if (termination_code >= 0) return 0;
    }
    return 0;
  }

  // Runs the exchange as the network step does after a miss, once a frame, until the server's
  // count-th packet has been answered (well or not) or the connection ends; bounded to a few seconds.
  bool answer_packet(size_t count) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (dispatched.size() < count && termination_code < 0 && std::chrono::steady_clock::now() < until)
      manager.handle_sock_communication();
    return dispatched.size() == count;
  }

  std::unique_ptr<peer_process> peer;
  tcp_socket_manager manager;
  int calls = 0;
};

std::string unhex(const std::string& hex_text) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex_text.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex_text.substr(i, 2), nullptr, 16));
  return bytes;
}

// A reply as the wire carries it: the connection id 7, then fields of 250 bytes of marker.
std::string reply_of(int fields, char marker) {
  std::string bytes("\x04\x07\0\0\0", 5);
  for (int f = 0; f < fields; ++f) bytes += '\xfa' + std::string(250, marker);
  return bytes;
}

// A stream read from its first byte, told reply by reply: each opens with the connection id, and
// its fields follow as runs of "LENGTH:BYTE" (a field of one repeated byte, else "mixed"); a field
// the stream ends inside is told as cut.
std::vector<std::string> replies_in(const std::string& bytes) {
  std::vector<std::string> replies{"before the first id:"};
  std::string field_kind;
  int run = 0;
  auto end_run = [&] {
    if (run > 0) replies.back() += " " + field_kind + " x" + std::to_string(run);
    run = 0;
  };
  for (size_t at = 0; at < bytes.size();) {
    const size_t len = static_cast<unsigned char>(bytes[at]);
    if (at + 1 + len > bytes.size()) {
      end_run();
      replies.back() += " a field of " + std::to_string(len) + " cut after " + std::to_string(bytes.size() - at - 1);
      break;
    }
    const std::string payload = bytes.substr(at + 1, len);
    at += 1 + len;
    if (payload == std::string("\x07\0\0\0", 4)) {
      end_run();
      replies.push_back("id");
      continue;
    }
    const bool same = payload.find_first_not_of(payload[0]) == std::string::npos;
    const std::string kind = std::to_string(len) + ":" + (same ? std::to_string(payload[0]) : "mixed");
    if (kind != field_kind) end_run();
    field_kind = kind;
    ++run;
  }
  end_run();
  return replies;
}

TEST_F(TcpSocket, AnswersEachServerPacketOnceWithIdAndQueue) {
  start("accept send=kw:4.15,i:1000 recv send=bytes:07 recv close");
  ASSERT_EQ(connect(), 1) << peer->transcript();

  queue = queue + "\x01\x02";
  queue = queue + 5;
  ASSERT_EQ(exchange(), 1) << peer->transcript();
  ASSERT_EQ(dispatched.size(), 1u);
  EXPECT_EQ(dispatched[0], (std::vector<std::string>{"040f00", "e8030000"}));
  EXPECT_EQ(peer->wait_for("REPLY "), "0407000000" "03010200" "0405000000");
  EXPECT_EQ(queue._len, 0);
  EXPECT_EQ(manager._win_tcp._connection_strength, tcp_socket::FULL_STRENGTH);

  // A one-byte packet is answered but not dispatched; the empty queue still yields the id.
  ASSERT_EQ(exchange(), 1) << peer->transcript();
  EXPECT_EQ(dispatched.size(), 1u);
  EXPECT_EQ(peer->wait_for("REPLY "), "0407000000");

  // The server closing ends the connection with "Connection lost."
  EXPECT_EQ(exchange(), 0);
  EXPECT_EQ(termination_code, tcp_socket::CODE_LOST) << peer->transcript();
}

TEST_F(TcpSocket, CountsNoConnectionUntilTheServerHasSent) {
  // The first connection is accepted but closed unheard, so the client moves on to a fresh socket;
  // only the second, on which the server speaks, counts.
  start("accept close accept send=kw:1.1 recv");
  ASSERT_EQ(connect(), 1) << peer->transcript();
  EXPECT_EQ(peer->wait_for("ACCEPTED "), "1");
  EXPECT_EQ(peer->wait_for("ACCEPTED "), "2");
  ASSERT_EQ(exchange(), 1) << peer->transcript();
  EXPECT_EQ(peer->wait_for("REPLY "), "0407000000");
}

// A server may take its time before its first packet: the connection it accepted is kept, and the
// client answers on it.
TEST_F(TcpSocket, AServerThatSpeaksAfterASecondAndAHalfIsReachedOnItsOneConnection) {
  start("accept sleep=1500 send=kw:1.1 recv");
  ASSERT_EQ(connect(), 1) << peer->transcript();
  EXPECT_EQ(peer->wait_for("ACCEPTED "), "1");
  ASSERT_EQ(exchange(), 1) << peer->transcript();
  EXPECT_EQ(peer->wait_for("REPLY "), "0407000000") << peer->transcript();
}

TEST_F(TcpSocket, AServerThatNeverSpeaksHoldsNoFrameAndGetsAFreshAttemptEveryTenSeconds) {
  start("accept_all=20000 hold");
  // Each look at the attempt returns at once, so many frames pass while the accepted connection
  // stays mute; for seconds it is kept, with no fresh connection beside it.
  EXPECT_EQ(connect([] { return false; }, 5000), 0) << peer->transcript();
  EXPECT_GT(calls, 50) << peer->transcript();
  EXPECT_EQ(peer->wait_for("ACCEPTED "), "1");
  EXPECT_EQ(peer->wait_for("ACCEPTED ", 0), std::nullopt) << peer->transcript();
  // After ten attempt periods the client gives it up for a fresh one.
  bool fresh = false;
  EXPECT_EQ(connect(
                [&] {
                  fresh = peer->wait_for("ACCEPTED ", 0) == "2";
                  return fresh;
                },
                15000),
            0);
  EXPECT_TRUE(fresh) << peer->transcript();
}

TEST_F(TcpSocket, RefusedPortNeverCountsAndLeaksNoDescriptor) {
  peer = std::make_unique<peer_process>("refuse");
  ASSERT_NE(peer->port(), 0) << peer->transcript();
  peer_port = peer->port_text();
  int before = open_descriptor_count();
  // A fresh manager has no attempt behind it, so each of these starts one at once.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(tcp_socket_manager{}.create_listen_sock(), 0) << "attempt " << i;
  tcp_socket::cleanup_listen_sock();
  EXPECT_EQ(open_descriptor_count(), before);
  EXPECT_EQ(listen_sock, os::INVALID_SOCKET_HANDLE);
}

TEST_F(TcpSocket, RefusedAttemptsComeOnceASecondWhateverTheFrames) {
  peer = std::make_unique<peer_process>("refuse");
  ASSERT_NE(peer->port(), 0) << peer->transcript();
  peer_port = peer->port_text();
  fault_log_capture capture;
  // A second and a half of frames: an attempt on the first frame and one a second later.
  EXPECT_EQ(connect([] { return false; }, 1500), 0);
  EXPECT_GT(calls, 50);
  std::string log = capture.log();
  int attempts = 0;
  for (size_t at = log.find("\t050007\n"); at != std::string::npos; at = log.find("\t050007\n", at + 1)) ++attempts;
  EXPECT_GE(attempts, 1);
  EXPECT_LE(attempts, 3);
}

TEST_F(TcpSocket, SilentServerIsDroppedOnceTheStrengthIsSpent) {
  start("accept send=kw:1.1 recv hold");
  ASSERT_EQ(connect(), 1) << peer->transcript();
  ASSERT_EQ(exchange(), 1) << peer->transcript();

  // Long silent: every exchange still returns within a sliver of a frame, so the frame loop keeps
  // its pace; half a second holds many of them.
  manager.update_connection_stength(tcp_socket::FULL_STRENGTH - 100);
  int calls = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  for (; std::chrono::steady_clock::now() < until; ++calls) ASSERT_EQ(manager.handle_sock_communication(), 0);
  EXPECT_GT(calls, 50);
  EXPECT_EQ(termination_code, -1);

  // Strength 0: nothing found, but not yet dropped.
  manager.update_connection_stength(100);
  EXPECT_EQ(manager.handle_sock_communication(), 0);
  EXPECT_EQ(termination_code, -1);

  manager.update_connection_stength(1);
  EXPECT_EQ(manager.handle_sock_communication(), 0);
  EXPECT_EQ(termination_code, tcp_socket::CODE_DROPPED);
}

TEST_F(TcpSocket, AnUnresolvableServerIsACriticalError) {
  fault_hooks.show_critical_error = record_critical;
  critical_report.clear();
  peer_port = "1997";
  sock_hooks.server_address = [] { return ""; };  // fails without asking any resolver
  EXPECT_EQ(manager.create_listen_sock(), 0);
  EXPECT_EQ(critical_report, "A critical error|has occurred.");
  fault_hooks = default_fault_hooks;
}

// A server that stops reading fills the socket's buffer: a reply that fits only in part keeps its
// tail, which goes first once the server reads again; a reply of which nothing can go meanwhile is
// dropped whole. Read from its first byte, the stream holds whole replies only. With the trace file
// on and the log one record short of its limit, none of the failed replies ends the program.
TEST_F(TcpSocket, APeerThatStopsReadingReadsOnlyWholeReplies) {
  struct reply_row {
    const char* what;
    int fields;
    bool peer_reads, arrives;
  };
  const reply_row rows[] = {
      {"the id alone", 0, false, true},
      {"a reply that fits only in part", 120, false, true},
      {"a reply of which nothing went", 8, false, false},
      {"the id alone, the peer reading again", 0, true, true},
      {"a reply of fields, the peer reading", 8, true, true},
  };
  std::string steps = "rcvbuf=4096 accept";
  bool reading = false;
  size_t due = 0;  // the bytes of the replies that arrive, so far
  for (size_t i = 0; i < std::size(rows); ++i) {
    const reply_row& r = rows[i];
    if (i > 0) steps += " await";
    // Once it reads again, the peer speaks only after the tail kept meanwhile has reached it, as
    // the client's exchanges go on.
    if (r.peer_reads && !reading) steps += " read until=" + std::to_string(due);
    reading = r.peer_reads;
    steps += " send=kw:1.1,c:0";
    if (r.arrives) due += reply_of(r.fields, 0).size();
  }
  start(steps + " await stream=" + std::to_string(due) + " hold");
  fault_log_capture capture;
  error_it = fault_log_overflow - 1;
  fault_hooks.show_critical_error = record_critical;
  critical_report.clear();
  ASSERT_EQ(connect(), 1) << peer->transcript();
  // A small send buffer, so that a reply of the peer's stop fills it.
  const int buffer = 4096;
  ASSERT_EQ(setsockopt(listen_sock, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer), 0);

  std::string expected;
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].what);
    if (i > 0) peer->go();
    const std::string reply = reply_of(rows[i].fields, static_cast<char>(i + 1));
    queue.clear();
    std::memcpy(queue._str, reply.data() + 5, reply.size() - 5);
    queue._len = static_cast<int>(reply.size() - 5);
    if (rows[i].arrives) expected += reply;
    ASSERT_TRUE(answer_packet(i + 1)) << peer->transcript();
    EXPECT_EQ(queue._len, 0);
  }
  peer->go();
  // The exchanges go on while the peer reads to its end, so whatever is still kept goes.
  std::optional<std::string> stream;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(stream = peer->wait_for("STREAM ", 0)) && std::chrono::steady_clock::now() < until)
    manager.handle_sock_communication();
  ASSERT_TRUE(stream) << peer->transcript();
  EXPECT_EQ(replies_in(unhex(*stream)), replies_in(expected));
  EXPECT_EQ(stream->size(), 2 * expected.size());
  EXPECT_EQ(critical_report, "");
  EXPECT_EQ(termination_code, -1);
}

// A server that keeps sending while the tail of a reply waits unread: its packets are answered,
// but they give no strength back, so the wait (and the positions' pause with it) ends with the
// connection dropped once the strength is spent, as a silent server's does.
TEST_F(TcpSocket, AServerThatKeepsSendingWithoutReadingIsDroppedOnceTheStrengthIsSpent) {
  start("rcvbuf=4096 accept send=kw:1.1,c:0 await send=kw:1.1,c:0 await send=kw:1.1,c:0 hold");
  ASSERT_EQ(connect(), 1) << peer->transcript();
  const int buffer = 4096;
  ASSERT_EQ(setsockopt(listen_sock, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer), 0);
  const std::string reply = reply_of(120, 1);
  std::memcpy(queue._str, reply.data() + 5, reply.size() - 5);
  queue._len = static_cast<int>(reply.size() - 5);
  ASSERT_TRUE(answer_packet(1)) << peer->transcript();
  ASSERT_TRUE(tcp_socket::tail_waits());
  for (int packet = 2; packet <= 3; ++packet) {
    SCOPED_TRACE(packet);
    manager.update_connection_stength(tcp_socket::FULL_STRENGTH / 2 - 10);  // the frames since
    peer->go();
    ASSERT_TRUE(answer_packet(static_cast<size_t>(packet))) << peer->transcript();
    EXPECT_TRUE(tcp_socket::tail_waits());
    EXPECT_EQ(termination_code, -1);
  }
  // 3,580 frames spent since the reply was left in part, twenty short of the strength: 21 more leave
  // none.
  manager.update_connection_stength(21);
  EXPECT_EQ(manager.handle_sock_communication(), 0);
  EXPECT_EQ(termination_code, tcp_socket::CODE_DROPPED);
}

// A server gone: the reply's bytes may all be taken while the socket reports the reset. The line
// says the connection was lost, and the next exchange ends on it.
TEST_F(TcpSocket, AServerGoneIsReportedAsTheConnectionLost) {
  start("accept send=kw:1.1,c:0 close hold");
  ASSERT_EQ(connect(), 1) << peer->transcript();
  ASSERT_TRUE(peer->wait_for("CLOSED BY PEER")) << peer->transcript();
  testing::internal::CaptureStdout();
  const int answered = manager.handle_sock_communication();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(answered, 0);
  EXPECT_EQ(out.rfind("ERROR\ttcp_socket: the connection was lost (", 0), 0u) << out;
  EXPECT_EQ(exchange(), 0);
  EXPECT_EQ(termination_code, tcp_socket::CODE_LOST) << peer->transcript();
}

}  // namespace GLIMMERKIN_TEST_FILE
