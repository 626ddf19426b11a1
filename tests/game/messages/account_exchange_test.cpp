// The account messages against the test server: the real receive table, the real exchange.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "game/message_hooks.h"
#include "game/messages/account_messages.h"
#include "game/messages/receive_table.h"
#include "game/net/exchange.h"
#include "platform/globals.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/net/tcp_socket.h"
#include "norvane/net/udp_socket.h"
#include "tests/game/messages/message_kit.h"
#include "tests/game/net/server_process.h"
#include "tests/platform/program_folder.h"

namespace GLIMMERKIN_TEST_FILE {

std::string tcp_port_text;
std::string udp_port_text;

class AccountExchange : public MessageTest {
 protected:
  program_folder folder;
  char slots[8][32] = {};
  char* slot_table[8];
  tcp_socket_manager tcp;
  udp_socket_manager udp;

  void SetUp() override {
    MessageTest::SetUp();
    cache._logged_in = false;  // the server's acceptance opens the session
    for (int i = 0; i < 8; ++i) slot_table[i] = slots[i];
    cache._scratch_pad = slot_table;
    cache._remember_login = true;
    std::snprintf(cache._server_addr, sizeof cache._server_addr, "127.0.0.1");
    tick_tcp = tick_udp = 0;
    connect_exchange_hooks();
    connect_receive_hooks();
    // Ephemeral ports have five digits, more than the settings' port texts hold.
    sock_hooks.tcp_port = [] { return tcp_port_text.c_str(); };
    sock_hooks.udp_port = [] { return udp_port_text.c_str(); };
    hook_calls::screen = SCREEN_LOGIN;  // the player logs in from the log-in screen
  }

  void TearDown() override {
    tcp_socket::cleanup_listen_sock();
    udp_socket::cleanup_listen_sock();
    MessageTest::TearDown();
  }

  // Frames until the server prints the line; false when it never does.
  bool run_until_line(server_process& server, const std::string& line) {
    for (int i = 0; i < 4000; ++i) {
      if (server.line(line)) return true;
      poll_network(tcp, udp, 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return server.line(line).has_value();
  }
};

TEST_F(AccountExchange, LogInDataAndLogOutAgainstTheTestServer) {
  server_process server("account", 30);
  ASSERT_TRUE(server.started()) << server.output();
  tcp_port_text = server.tcp_port();
  udp_port_text = server.udp_port();

  ASSERT_TRUE(run_until_line(server, "account ready")) << server.output();
  EXPECT_EQ(cache._cid, 4294967240u);
  EXPECT_TRUE(cache._logged_in);
  EXPECT_EQ(cache._data._money, 1500);
  ASSERT_EQ(cache._data._client_items.size(), 2u);
  EXPECT_STREQ(cache._data._client_items[0]._name, "ABCDEFGHIJ");
  EXPECT_STREQ(cache._data._client_moves[6]._name, "MOVE7");
  EXPECT_EQ(cache._data._pet_temp_id, 77);  // the message after nine moves was handled
  EXPECT_EQ(read_whole(folder / "hashed_credentials"), "hash \"h4sh\"\n");
  EXPECT_EQ(hook_calls::calls, (std::vector<std::string>{"close_login_screen"}));  // the short wallet: nothing

  logout();
  ASSERT_TRUE(run_until_line(server, "account done")) << server.output();
  EXPECT_EQ(read_whole(folder / "hashed_credentials"), "hash \"\"\n");
  tcp_socket::cleanup_listen_sock();
  EXPECT_EQ(server.exit_code(10000), 0) << server.output();
}

}  // namespace GLIMMERKIN_TEST_FILE
