#pragma once

#include "os/socket.h"

struct nvn_packet;

// The one TCP connection to the server. The exchange is lock-step and the server speaks first:
// each received packet is split, dispatched and answered with exactly one reply (the connection
// id, then everything queued since the last reply). A reply the socket's buffer takes only in part
// leaves its tail, which goes first: at the start of each exchange, and before the next reply, which
// is dropped whole when the tail still cannot go. No call waits longer than a small part of a
// frame: a connect attempt is looked at once a frame, and an exchange that finds nothing is tried
// again on the next frame, so the window stays live whatever the server does.
struct tcp_socket {
  static constexpr int START_STRENGTH = 60000;  // frames granted before the first packet
  static constexpr int FULL_STRENGTH = 3600;    // frames granted after every receive and send
  static constexpr long EXCHANGE_WAIT_US = 670;
  // One connect attempt at most every second; a refused one leaves the rest of its second unused.
  // A connect that nothing has answered within its second is given up.
  static constexpr long long ATTEMPT_NS = 1000000000;
  // A connection the server accepted is kept this many attempt periods while it waits for the
  // server's first bytes: a server may take seconds to speak.
  static constexpr int FIRST_BYTES_ATTEMPTS = 10;
  static constexpr unsigned char CODE_LOST = 16;
  static constexpr unsigned char CODE_DROPPED = 22;

  bool _connected = false;
  int _connection_strength = START_STRENGTH;
  long long _next_attempt_ns = 0;  // monotonic time the attempt under way ends or the next may start

  // 1 once the attempt under way has heard the server; otherwise 0, starting an attempt when due.
  int create_listen_sock();
  int handle_sock_communication();
  // The answer to one server packet: the connection id, the queue's share, then write_packets.
  static void build_reply(nvn_packet& reply);
  static void cleanup_listen_sock();
  // True while the tail of a reply waits to be sent: the server has yet to read all of that reply.
  static bool tail_waits();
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
