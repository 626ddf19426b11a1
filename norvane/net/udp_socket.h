#pragma once

#include "os/socket.h"

// The UDP association that carries positions only: the player's own 10-byte datagram goes out,
// other entities' position records come in. The own position waits while a TCP reply's tail does.
struct udp_socket {
  static constexpr long DRAIN_WAIT_US = 50;
  static constexpr long LISTEN_WAIT_US = 670;
  static constexpr int DATAGRAM_SIZE = 10;
  // A flood of datagrams must not hold one exchange forever; the rest wait for the next frame.
  static constexpr int MAX_DRAINED = 256;

  bool _connected = false;
  int _connection_strength = 0;
  // While 2 or more, exchanges are skipped (a halted player entity sets it to 30).
  static int _break;

  int create_listen_sock();
  int handle_sock_communication();
  int listen();
  static void cleanup_listen_sock();
};

struct udp_socket_manager {
  udp_socket _win_udp;

  int create_listen_sock();
  int handle_sock_communication();
  int listen();
  void connected(int on);
  bool get_connected() const;
};

extern os::socket_handle udp_listen_sock;
