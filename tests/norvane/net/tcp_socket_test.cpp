#include "norvane/net/tcp_socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "norvane/core/packet.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/os/fault_log.h"
#include "tests/kit/peer_process.h"
#include "tests/norvane/fault_log_capture.h"

namespace {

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

  std::unique_ptr<peer_process> peer;
  tcp_socket_manager manager;
  int calls = 0;
};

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

}  // namespace
