#pragma once

#include "os/socket.h"

struct nvn_packet;

// The one TCP connection to the server. The exchange is lock-step and the server speaks first:
// each received packet is split, dispatched and answered with exactly one reply (the connection
// id, then everything queued since the last reply).
struct tcp_socket {
  static constexpr int START_STRENGTH = 60000;  // frames granted before the first packet
  static constexpr int FULL_STRENGTH = 3600;    // frames granted after every receive and send
  static constexpr int LONG_WAIT_BELOW = 3420;  // past 180 silent frames the wait grows by 1 s
  static constexpr long SHORT_WAIT_US = 670;
  static constexpr long LONG_WAIT_US = 1000000 + SHORT_WAIT_US;
  static constexpr long CONNECT_WAIT_US = 1000000;
  static constexpr int CONNECT_ATTEMPTS = 10;
  static constexpr unsigned char CODE_LOST = 16;
  static constexpr unsigned char CODE_DROPPED = 22;

  bool _connected = false;
  int _connection_strength = START_STRENGTH;

  int create_listen_sock();
  int handle_sock_communication();
  // The answer to one server packet: the connection id, the queue's share, then write_packets.
  static void build_reply(nvn_packet& reply);
  static void cleanup_listen_sock();
};

struct tcp_socket_manager {
  tcp_socket _win_tcp;

  int create_listen_sock();
  int handle_sock_communication();
  void update_connection_stength(int frames);
  void connected(int on);
  bool get_connected() const;
  void init_dataset_ptrs();
};

extern os::socket_handle listen_sock;
