#include "norvane/net/udp_socket.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "norvane/core/packet.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/net/tcp_socket.h"
#include "tests/kit/peer_process.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

std::string udp_peer_port;
bool has_entity = false;
int exchange_call = 0;             // which exchange call is running
std::vector<int> datagram_calls;   // the calls on which a datagram was made
std::vector<std::string> received;

const char* udp_loopback() { return "127.0.0.1"; }
const char* fake_udp_port() { return udp_peer_port.c_str(); }
bool player_entity() { return has_entity; }
// Marks each own-position datagram with the call that made it.
void numbered_datagram(char* dst) {
  datagram_calls.push_back(exchange_call);
  for (int i = 0; i < udp_socket::DATAGRAM_SIZE; ++i) dst[i] = static_cast<char>(exchange_call + i);
}
void record_datagram(char* data, int size) { received.push_back(hex(data, size)); }
int udp_critical_errors = 0;
void count_udp_critical(const char*, const char*) { ++udp_critical_errors; }

// The TCP side, for a reply of which the server reads nothing until told.
std::string tcp_peer_port;
nvn_packet tcp_queue;
int tcp_packets = 0;
const char* reply_peer_port() { return tcp_peer_port.c_str(); }
unsigned int reply_cid_seven() { return 7; }
nvn_packet& the_tcp_queue() { return tcp_queue; }
void count_tcp_packets(char**, int) { ++tcp_packets; }

class UdpSocket : public ::testing::Test {
 protected:
  void start(const std::string& steps) {
    peer = std::make_unique<peer_process>("udp " + steps);
    ASSERT_NE(peer->port(), 0) << peer->transcript();
    udp_peer_port = peer->port_text();
    ASSERT_EQ(manager.create_listen_sock(), 1);
  }

  void SetUp() override {
    has_entity = false;
    exchange_call = 0;
    datagram_calls.clear();
    received.clear();
    udp_critical_errors = 0;
    sock_hooks.server_address = udp_loopback;
    sock_hooks.udp_port = fake_udp_port;
    sock_hooks.player_has_entity = player_entity;
    sock_hooks.make_entity_udp_packet = numbered_datagram;
    sock_hooks.udp_event_loop = record_datagram;
  }

  void TearDown() override {
    tcp_socket::cleanup_listen_sock();
    udp_socket::cleanup_listen_sock();
    udp_socket::_break = 0;
    sock_hooks = default_socket_hooks;
    fault_hooks = default_fault_hooks;
  }

  int call_exchange() {
    ++exchange_call;
    return manager.handle_sock_communication();
  }

  std::unique_ptr<peer_process> peer;
  udp_socket_manager manager;
};

TEST_F(UdpSocket, SendsNothingUntilThePlayerHasAnEntity) {
  start("urecv hold");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(call_exchange(), 1);
  EXPECT_EQ(manager.listen(), 0);
  EXPECT_TRUE(datagram_calls.empty());

  has_entity = true;
  EXPECT_EQ(call_exchange(), 1);
  ASSERT_EQ(datagram_calls, std::vector<int>{6});
  // The first datagram the server sees is the one made on call 6.
  EXPECT_EQ(peer->wait_for("DGRAM "), "060708090a0b0c0d0e0f") << peer->transcript();
}

TEST_F(UdpSocket, APauseOfThirtySkipsTwentyNineExchanges) {
  start("urecv hold");
  has_entity = true;
  udp_socket::_break = 30;
  for (int i = 0; i < 30; ++i) EXPECT_EQ(call_exchange(), 1);
  EXPECT_EQ(datagram_calls, std::vector<int>{30});
  EXPECT_EQ(udp_socket::_break, 1);
  EXPECT_EQ(peer->wait_for("DGRAM "), "1e1f2021222324252627") << peer->transcript();
}

// A halt's override goes in a TCP reply, and the pause it starts runs out by frames: while the
// reply's tail waits for a server that reads nothing, however long, the position waits too, and it
// goes again once the server has read the reply whole.
TEST_F(UdpSocket, NoPositionGoesWhileATcpRepliesTailWaits) {
  start("urecv hold");
  has_entity = true;
  const int fields = 150, reply_bytes = 5 + fields * 256;  // the connection id, then 255-byte fields
  peer_process tcp_peer("tcp rcvbuf=4096 accept send=kw:1.1,c:0 await read stream=" +
                        std::to_string(reply_bytes) + " hold");
  ASSERT_NE(tcp_peer.port(), 0) << tcp_peer.transcript();
  tcp_peer_port = tcp_peer.port_text();
  sock_hooks.tcp_port = reply_peer_port;
  sock_hooks.connection_id = reply_cid_seven;
  sock_hooks.outgoing_packet = the_tcp_queue;
  sock_hooks.handle_packets = count_tcp_packets;
  tcp_packets = 0;
  tcp_queue.clear();
  static const char block[NVN_MAX_FIELD] = {};
  for (int f = 0; f < fields; ++f) tcp_queue.append_str(block, NVN_MAX_FIELD);
  tcp_socket_manager tcp;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!tcp.create_listen_sock() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // A small send buffer, so that the reply fills it and the peer's before it is read.
  const int buffer = 4096;
  ASSERT_EQ(setsockopt(listen_sock, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer), 0);
  while (tcp_packets == 0 && std::chrono::steady_clock::now() < until) tcp.handle_sock_communication();
  ASSERT_EQ(tcp_packets, 1) << tcp_peer.transcript();
  ASSERT_EQ(tcp_queue._len, 0);

  for (int i = 0; i < 5; ++i) EXPECT_EQ(call_exchange(), 1);
  EXPECT_TRUE(datagram_calls.empty()) << "a position went before the reply's tail";

  tcp_peer.go();
  std::optional<std::string> stream;
  while (!(stream = tcp_peer.wait_for("STREAM ", 0)) && std::chrono::steady_clock::now() < until)
    tcp.handle_sock_communication();
  ASSERT_TRUE(stream) << tcp_peer.transcript();
  ASSERT_EQ(stream->size(), 2u * reply_bytes);
  EXPECT_EQ(call_exchange(), 1);
  EXPECT_EQ(datagram_calls, std::vector<int>{6});
  EXPECT_EQ(peer->wait_for("DGRAM "), "060708090a0b0c0d0e0f") << peer->transcript();
}

TEST_F(UdpSocket, ReceivedDatagramsReachTheHandlerInOrder) {
  start("urecv usend=raw:0a0b0c usend=raw:01,raw:02 usend=bytes:00 hold");
  has_entity = true;
  ASSERT_EQ(call_exchange(), 1);
  ASSERT_TRUE(peer->wait_for("SENT"));
  ASSERT_TRUE(peer->wait_for("SENT"));
  ASSERT_TRUE(peer->wait_for("SENT")) << peer->transcript();
  // One exchange drains every waiting datagram before sending its own.
  EXPECT_EQ(call_exchange(), 1);
  EXPECT_EQ(received, (std::vector<std::string>{"030a0b0c", "01010102", "00"}));
  EXPECT_EQ(manager.listen(), 0);
}

TEST_F(UdpSocket, ListenReadsOneDatagramBetweenExchanges) {
  start("urecv usend=raw:0102 usend=raw:03 hold");
  has_entity = true;
  ASSERT_EQ(call_exchange(), 1);
  ASSERT_TRUE(peer->wait_for("SENT"));
  ASSERT_TRUE(peer->wait_for("SENT")) << peer->transcript();
  EXPECT_EQ(manager.listen(), 1);
  EXPECT_EQ(received, std::vector<std::string>{"020102"});
  EXPECT_EQ(manager.listen(), 1);
  EXPECT_EQ(received.back(), "0103");
}

// A wait that fails ends the drain as one that finds nothing does, and the round's position still
// goes. Here select cannot watch the socket: it is moved past the largest descriptor a set holds.
TEST_F(UdpSocket, AFailedWaitEndsTheDrainAndThePositionStillGoes) {
  start("urecv hold");
  has_entity = true;
  const int high = FD_SETSIZE + 8;
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  if (limit.rlim_cur <= static_cast<rlim_t>(high)) {
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  }
  ASSERT_EQ(dup2(udp_listen_sock, high), high);
  close(udp_listen_sock);
  udp_listen_sock = high;
  fault_log_capture capture;
  EXPECT_EQ(call_exchange(), 1);
  EXPECT_EQ(datagram_calls, std::vector<int>{1});
  EXPECT_EQ(peer->wait_for("DGRAM "), "0102030405060708090a") << peer->transcript();
  EXPECT_EQ(capture.log().find("File descriptor is not ready"), std::string::npos) << capture.log();
}

TEST_F(UdpSocket, AReceiveErrorRecreatesTheSocketAndClosesTheOld) {
  start("urecv uclose hold");
  has_entity = true;
  int before = open_descriptor_count();
  ASSERT_EQ(call_exchange(), 1);
  ASSERT_TRUE(peer->wait_for("CLOSED BY PEER")) << peer->transcript();
  // The next datagram finds the port closed; the refusal comes back as a receive error.
  int result = 1;
  for (int i = 0; i < 200 && result == 1; ++i) {
    result = call_exchange();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(result, 0);
  EXPECT_NE(udp_listen_sock, os::INVALID_SOCKET_HANDLE);
  EXPECT_EQ(open_descriptor_count(), before);
}

// A position the socket cannot send (here one shut for sending) is the server's doing as a port it
// closed is: with the trace file on and the log one record short of its limit, every failed send is
// recorded and none ends the program.
TEST_F(UdpSocket, FailedSendsNearTheLogsLimitNeverEndTheProgram) {
  start("urecv hold");
  has_entity = true;
  fault_log_capture capture;
  error_it = fault_log_overflow - 1;
  fault_hooks.show_critical_error = count_udp_critical;
  ASSERT_EQ(shutdown(udp_listen_sock, SHUT_WR), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(call_exchange(), 0);
  EXPECT_EQ(udp_critical_errors, 0);
  EXPECT_EQ(input_records, 3);
  EXPECT_NE(capture.log().find("Transmission failed"), std::string::npos) << capture.log();
}

TEST_F(UdpSocket, ListeningWithoutASocketRecordsNoWarning) {
  fault_log_capture capture;
  has_entity = true;
  udp_socket::cleanup_listen_sock();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(manager.listen(), 0);
  EXPECT_EQ(error_it, 0);
  EXPECT_NE(capture.log().find("\t060300\n"), std::string::npos);
}

}  // namespace GLIMMERKIN_TEST_FILE
