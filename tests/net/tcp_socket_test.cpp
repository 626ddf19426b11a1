/*
 * Runs the client's socket manager against a scripted server in a child process and checks the
 * bytes both sides see. The fixture swaps the global socket hooks for fakes, which feed the
 * manager an address, port, id and queue and record what it dispatches or reports in
 * namespace-level variables. A test that talks to a server starts the peer first, since the port
 * comes from it, then connects, then runs exchanges.
 */
#include "norvane/net/tcp_socket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "norvane/include/packet.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/os/fault_log.h"
#include "tests/kit/peer_process.h"

namespace {

// What the fakes saw.
std::string peer_port;
nvn_packet queue;
// One entry for each dispatch call, holding the hex text of each fragment.
std::vector<std::vector<std::string>> dispatched;
// -1 means that nothing was reported; a real code arrives as an unsigned char, so it can't be
// negative.
int termination_code = -1;

const char* loopback() { return "127.0.0.1"; }
// The pointer is into peer_port, so that string has to be set before connecting and left alone
// while the pointer is in use.
const char* fake_tcp_port() { return peer_port.c_str(); }
unsigned int cid_seven() { return 7; }
nvn_packet& test_queue() { return queue; }
void record_dispatch(char** frags, int count) {
  std::vector<std::string> packet;
  for (int i = 0; i < count; ++i) packet.push_back(hex(frags[i], fragment_len(frags[i])));
  dispatched.push_back(packet);
}
void record_termination(unsigned char code) { termination_code = code; }
std::string critical_lines;
void record_critical(const char* line1, const char* line2) { critical_lines = std::string(line1) + "|" + line2; }

class TcpSocket : public ::testing::Test {
 protected:
  // Returns void because the gtest ASSERT macros can't be used in a function that returns a value.
  void start(const std::string& steps) {
    peer = std::make_unique<peer_process>("tcp " + steps);
    ASSERT_NE(peer->port(), 0) << peer->transcript();
    peer_port = peer->port_text();
  }

  // The recorders outlive each fixture object, so leftovers from the test before have to be wiped
  // here.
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

  // Runs exchanges until one completes or the connection ends; bounded to a few seconds.
  int exchange() {
    for (int i = 0; i < 5000; ++i) {
      if (manager.handle_sock_communication()) return 1;
      // A 0 from the manager can mean "nothing yet" or "ended"; only the recorded code tells them
      // apart.
      if (termination_code >= 0) return 0;
    }
    return 0;
  }

  // Declared before the manager, so it is destroyed after it.
  std::unique_ptr<peer_process> peer;
  tcp_socket_manager manager;
};

TEST_F(TcpSocket, AnswersEachServerPacketOnceWithIdAndQueue) {
  start("accept send=kw:4.15,i:1000 recv send=bytes:07 recv close");
  ASSERT_EQ(manager.create_listen_sock(), 1) << peer->transcript();

  queue = queue + "\x01\x02";
  queue = queue + 5;
  ASSERT_EQ(exchange(), 1) << peer->transcript();
  ASSERT_EQ(dispatched.size(), 1u);
  // 1000 is 0x3E8, low byte first: e8 03 00 00.
  EXPECT_EQ(dispatched[0], (std::vector<std::string>{"040f00", "e8030000"}));
  // The id 7 leads, as 04 and four bytes low first; then the queued text as 03, its bytes and a
  // zero; then the queued 5 in the same form as the id.
  EXPECT_EQ(peer->wait_for("REPLY "), "0407000000" "03010200" "0405000000");
  // Sending empties the queue, or the next reply would repeat these fragments.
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
  // The first connection is accepted but hears nothing, so the client moves on to a fresh socket;
  // only the second, on which the server speaks, counts.
  start("accept accept send=kw:1.1 recv");
  ASSERT_EQ(manager.create_listen_sock(), 1) << peer->transcript();
  EXPECT_EQ(peer->wait_for("ACCEPTED "), "1");
  EXPECT_EQ(peer->wait_for("ACCEPTED "), "2");
  ASSERT_EQ(exchange(), 1) << peer->transcript();
  EXPECT_EQ(peer->wait_for("REPLY "), "0407000000");
}

TEST_F(TcpSocket, RefusedPortNeverCountsAndLeaksNoDescriptor) {
  peer = std::make_unique<peer_process>("refuse");
  ASSERT_NE(peer->port(), 0) << peer->transcript();
  peer_port = peer->port_text();
  // Counted once the peer is up, so that whatever it holds open is in both counts.
  int before = open_descriptor_count();
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(manager.create_listen_sock(), 0) << "attempt " << i;
  EXPECT_EQ(open_descriptor_count(), before);
  EXPECT_EQ(listen_sock, os::INVALID_SOCKET_HANDLE);
}

TEST_F(TcpSocket, SilentServerIsDroppedOnceTheStrengthIsSpent) {
  // The peer holds the line open in silence; a close would be reported as CODE_LOST instead.
  start("accept send=kw:1.1 recv hold");
  ASSERT_EQ(manager.create_listen_sock(), 1) << peer->transcript();
  ASSERT_EQ(exchange(), 1) << peer->transcript();

  // Strength 0: a long wait that finds nothing, but not yet dropped.
  manager.update_connection_stength(tcp_socket::FULL_STRENGTH);
  EXPECT_EQ(manager.handle_sock_communication(), 0);
  EXPECT_EQ(termination_code, -1);

  // Takes one more off a strength that is already spent, so the next call that finds nothing
  // reports the drop.
  manager.update_connection_stength(1);
  EXPECT_EQ(manager.handle_sock_communication(), 0);
  EXPECT_EQ(termination_code, tcp_socket::CODE_DROPPED);
}

TEST_F(TcpSocket, AnUnresolvableServerIsACriticalError) {
  // TearDown restores only the socket hooks, so this test puts the fault hooks back itself; its
  // checks are EXPECTs, which let it reach that line.
  fault_hooks.show_critical_error = record_critical;
  critical_lines.clear();
  peer_port = "1997";
  sock_hooks.server_address = [] { return ""; };  // fails without asking any resolver
  EXPECT_EQ(manager.create_listen_sock(), 0);
  EXPECT_EQ(critical_lines, "A critical error|has occurred.");
  fault_hooks = default_fault_hooks;
}

}  // namespace
