#include "game/net/exchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/net/netmsg.h"
#include "game/messages/receive_table.h"
#include "platform/globals.h"
#include "norvane/file_formats/ciphers.h"
#include "norvane/core/packet.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/net/tcp_socket.h"
#include "norvane/net/udp_socket.h"
#include "tests/game/net/fake_handlers.h"
#include "tests/game/net/server_process.h"
#include "tests/norvane/fault_log_capture.h"

namespace GLIMMERKIN_TEST_FILE {

std::string server_tcp_port;
std::string server_udp_port;
int termination_code = -1;

const char* fake_tcp_port() { return server_tcp_port.c_str(); }
const char* fake_udp_port() { return server_udp_port.c_str(); }
void record_termination(unsigned char code) { termination_code = code; }

// One client against one test server scenario, driven a frame at a time the way the frame loop
// drives it. Ephemeral ports have five digits, more than the settings' port texts hold, so the port
// hooks are pointed at the server's ports directly.
class Exchange : public ::testing::Test {
 protected:
  std::unique_ptr<server_process> server;
  tcp_socket_manager tcp;
  udp_socket_manager udp;
  int frame = 0;
  std::vector<int> exchange_frames;

  void SetUp() override {
    cache._cid = 0;
    cache._logged_in = false;
    std::snprintf(cache._server_addr, sizeof cache._server_addr, "127.0.0.1");
    tick_tcp = tick_udp = 0;
    termination_code = -1;
    connect_exchange_hooks();
    connect_receive_hooks();
    sock_hooks.tcp_port = fake_tcp_port;
    sock_hooks.udp_port = fake_udp_port;
    sock_hooks.connection_termination_error = record_termination;
    fake_handlers::install();
    // What start-up queues before the first exchange.
    nvn_packet& queue = outgoing_packet();
    queue.clear();
    queue += NETMSG_I_FILE_VERSION;
    queue += "2411";
  }

  void TearDown() override {
    tcp_socket::cleanup_listen_sock();
    udp_socket::cleanup_listen_sock();
    sock_hooks = default_socket_hooks;
    outgoing_packet().clear();
    cache._cid = 0;
    cache._logged_in = false;
  }

  void start(const std::string& scenario, int seconds = 20, const std::string& options = "") {
    server = std::make_unique<server_process>(scenario, seconds, options);
    ASSERT_TRUE(server->started()) << server->output();
    server_tcp_port = server->tcp_port();
    server_udp_port = server->udp_port();
  }

  // Frames until done() holds or the connection is terminated; false when max_frames ran out.
  template <typename F>
  bool run_until(F done, int max_frames = 3000, int delta_frames = 1) {
    for (int i = 0; i < max_frames; ++i) {
      if (done()) return true;
      if (termination_code >= 0) return false;
      step(delta_frames);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  void step(int delta_frames) {
    poll_network(tcp, udp, delta_frames);
    frame += delta_frames;
    if (tcp.get_connected() && tick_tcp == 0) exchange_frames.push_back(frame);
  }

  // The scenario's verdict once the client has let go of the connection.
  int finish() {
    tcp_socket::cleanup_listen_sock();
    return server->exit_code(10000);
  }

  int smallest_gap() const {
    int gap = 1 << 30;
    for (size_t i = 1; i < exchange_frames.size(); ++i) gap = std::min(gap, exchange_frames[i] - exchange_frames[i - 1]);
    return gap;
  }
};

TEST_F(Exchange, AnswersAreByteExactBeforeAndAfterTheIdAndTheLogIn) {
  start("first_answer");
  ASSERT_TRUE(run_until([&] { return server->line("first_answer done").has_value(); })) << server->output();
  EXPECT_EQ(cache._cid, 7u);
  EXPECT_TRUE(cache._logged_in);
  EXPECT_GE(exchange_frames.front(), 9);
  EXPECT_GE(smallest_gap(), 9);
  EXPECT_EQ(finish(), 0) << server->output();
}

TEST_F(Exchange, FirstAnswerCarriesTheRememberedHashBetweenTheVersionMessages) {
  // Queued the way start-up queues it: the hash's 24 bytes from a zeroed slot, under the start-up key.
  unsigned char slot[password_size] = {};
  std::memcpy(slot, "h4sh", 4);
  unsigned char block[password_size];
  encrypt_password(slot, cache._startup_key, block);
  outgoing_packet() += NETMSG_I_AUTHORIZATION_HASH_CODE;
  outgoing_packet().append_str(reinterpret_cast<const char*>(block), password_size);
  start("first_answer", 20, "--remembered-hash h4sh");
  ASSERT_TRUE(run_until([&] { return server->line("first_answer done").has_value(); })) << server->output();
  EXPECT_EQ(finish(), 0) << server->output();
}

TEST_F(Exchange, CoalescedPacketsAreAllWalkedAndAnsweredOnceAtMostEveryNineFrames) {
  start("flood");
  ASSERT_TRUE(run_until([&] { return server->line("flood answers ").has_value(); })) << server->output();
  std::vector<int> expected;
  for (int seq = 1; seq <= 60; ++seq) expected.push_back(seq);
  EXPECT_EQ(fake_handlers::money, expected);
  // The greeting and the log-in took one exchange each before the flood.
  int flood_answers = std::stoi(*server->line("flood answers "));
  EXPECT_EQ(flood_answers, static_cast<int>(exchange_frames.size()) - 2);
  EXPECT_LT(flood_answers, 60);
  EXPECT_GE(smallest_gap(), 9);
  EXPECT_EQ(finish(), 0) << server->output();
}

TEST_F(Exchange, MalformedPacketsAreSkippedAndStillAnswered) {
  start("malformed");
  ASSERT_TRUE(run_until([&] { return server->line("malformed done").has_value(); })) << server->output();
  // A message with a short integer ends the walk of its packet, its marker with it; every marker
  // after any other bad field is still walked; the message whose last field was cut short is
  // dropped whole.
  EXPECT_EQ(fake_handlers::money, (std::vector<int>{101, 103, 104, 105, 106, 107, 200}));
  EXPECT_EQ(fake_handlers::chats, (std::vector<std::string>{"9:ABC|HI"}));
  // The lone bit keyword is one field: answered, not walked.
  EXPECT_EQ(fake_handlers::bits, 1);
  EXPECT_EQ(termination_code, -1);
  EXPECT_EQ(finish(), 0) << server->output();
}

TEST_F(Exchange, HostilePacketsThroughTheFullTableLeaveTheClientRunning) {
  start("hostile", 3);
  tcp_dispatch::init_dataset_ptrs();
  run_until([&] { return termination_code >= 0; }, 10000);
  // The walk survived every packet; the session ends only when the server's time is up.
  EXPECT_EQ(termination_code, tcp_socket::CODE_LOST) << server->output();
  EXPECT_GT(exchange_frames.size(), 20u);
}

TEST_F(Exchange, ServerClosingTerminatesWithConnectionLost) {
  start("close");
  run_until([&] { return termination_code >= 0; });
  EXPECT_EQ(termination_code, tcp_socket::CODE_LOST) << server->output();
}

TEST_F(Exchange, SilentServerDropsTheConnectionOnceItsAllowanceIsSpent) {
  start("silent");
  ASSERT_TRUE(run_until([&] { return cache._cid == 7; })) << server->output();
  // Every frame of the allowance gone but the last: still waiting.
  step(tcp_socket::FULL_STRENGTH);
  EXPECT_EQ(termination_code, -1);
  step(1);
  EXPECT_EQ(termination_code, tcp_socket::CODE_DROPPED);
}

TEST_F(Exchange, TheAllowanceIsSpentByTimeNotByFramesTaken) {
  start("silent");
  ASSERT_TRUE(run_until([&] { return cache._cid == 7; })) << server->output();
  int before = tcp._win_tcp._connection_strength;
  // One slow frame of half a second spends thirty frames of the allowance.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  step(1);
  EXPECT_LE(tcp._win_tcp._connection_strength, before - 29);
  EXPECT_GE(tcp._win_tcp._connection_strength, before - 60);
  EXPECT_EQ(termination_code, -1);
}

TEST_F(Exchange, UdpExchangesEveryThirdFrameAndListensBetween) {
  start("idle");
  fault_log_capture capture;
  for (int i = 0; i < 30; ++i) step(1);
  ASSERT_TRUE(udp.get_connected());
  std::string log = capture.log();
  auto count = [&](const std::string& code) {
    int n = 0;
    for (size_t at = log.find(code); at != std::string::npos; at = log.find(code, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\t000609\n"), 10);
  EXPECT_EQ(count("\t00060B\n"), 20);
  EXPECT_EQ(count("\t000600\n"), 30);
}

TEST_F(Exchange, WaitingForAServerDoesNotSpendTheAllowance) {
  start("idle");
  // Nothing listens for TCP on the number of the server's UDP port: every connect is refused.
  std::string port = server_tcp_port;
  server_tcp_port = server_udp_port;
  step(tcp_socket::START_STRENGTH + 1);
  ASSERT_FALSE(tcp.get_connected());
  server_tcp_port = port;
  ASSERT_TRUE(run_until([&] { return exchange_frames.size() >= 2; })) << server->output();
  EXPECT_EQ(termination_code, -1);
}

}  // namespace GLIMMERKIN_TEST_FILE
