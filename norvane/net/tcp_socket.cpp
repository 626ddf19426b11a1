#include "norvane/net/tcp_socket.h"

#include <cstdio>
#include <cstring>

#include "norvane/core/packet.h"
#include "norvane/net/socket_events.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/os/fault_log.h"
#include "os/clock.h"

os::socket_handle listen_sock = os::INVALID_SOCKET_HANDLE;

namespace {

enum { EV_OPEN = 0, EV_CLEANUP = 1, EV_EXCHANGE = 2 };

void log_sock_err(int severity, int no, int count, const char* format) {
  log_socket_error(severity, STREAM_SOCKET, no, count, format);
}

// The tail of a reply the socket's buffer took only in part. It goes before anything else on its
// connection, so the server never reads half a reply followed by the next; it dies with the socket.
struct unsent_tail {
  char bytes[NVN_PACKET_CAPACITY];
  int from = 0, to = 0;
};
unsent_tail tail;

void close_listen_sock() {
  os::close_socket(listen_sock);
  listen_sock = os::INVALID_SOCKET_HANDLE;
  tail.from = tail.to = 0;
}

// Sends what the socket takes of the tail at once: the tail is tried at every exchange, and only a
// reply may spend the frame's short wait. 1 once none is left.
int send_tail() {
  const int len = tail.to - tail.from;
  if (len > 0) tail.from += os::send_without_wait(listen_sock, tail.bytes + tail.from, len);
  return tail.from == tail.to;
}

void keep_tail(const nvn_packet& reply, int sent) {
  tail.to = reply._len - sent;
  tail.from = 0;
  std::memcpy(tail.bytes, reply._str + sent, static_cast<size_t>(tail.to));
}

// Opens a fresh socket and starts its connect without waiting for it. 1 when under way, 0 after a
// critical error.
int start_attempt() {
  os::net_address addr;
  if (!configure_server_address(os::STREAM_SOCKET, sock_hooks.tcp_port(), STREAM_SOCKET, 1, &addr)) return 0;
  log_app_event(TRACE, STREAM_SOCKET, EV_OPEN, 5, "Creating socket...\n");
  listen_sock = os::open_socket(addr);
  if (listen_sock == os::INVALID_SOCKET_HANDLE || !os::set_nonblocking(listen_sock)) {
    log_sock_err(CRITICAL_ERROR, EV_OPEN, 6, "The socket may not be initialized. (%s)\n");
    close_listen_sock();
    return 0;
  }
  log_app_event(TRACE, STREAM_SOCKET, EV_OPEN, 7, "Connecting to server...\n");
  if (os::connect_socket(listen_sock, addr) != 0)
    log_sock_err(TRACE, EV_OPEN, 8, "Failed connecting to server (%s)\n");
  return 1;
}

enum attempt_state { ATTEMPT_PENDING, ATTEMPT_CONNECTED, ATTEMPT_MADE, ATTEMPT_FAILED };

// A look at the attempt under way, without waiting. It is made only once the server has sent its
// first bytes: a refused connect also makes the socket readable on Linux, so the socket's own error
// decides first, and a peer that closed leaves nothing to read. Before that, a connect that ended
// without an error leaves the socket writable: the server accepted and has yet to speak.
attempt_state check_attempt() {
  int ready = os::wait_readable(listen_sock, 0);
  if (ready == 0) {
    if (os::wait_writable(listen_sock, 0) == 0) return ATTEMPT_PENDING;
    return os::pending_error(listen_sock) == 0 ? ATTEMPT_CONNECTED : ATTEMPT_FAILED;
  }
  if (ready == 1 && os::pending_error(listen_sock) == 0 && os::has_incoming_bytes(listen_sock) == 1)
    return ATTEMPT_MADE;
  return ATTEMPT_FAILED;
}

// When the attempt under way, begun one attempt period before next_attempt_ns, is given up.
long long attempt_end_ns(attempt_state state, long long next_attempt_ns) {
  if (state != ATTEMPT_CONNECTED) return next_attempt_ns;
  return next_attempt_ns + (tcp_socket::FIRST_BYTES_ATTEMPTS - 1) * tcp_socket::ATTEMPT_NS;
}

// A send that fell short (short_of_bytes) for any reason but a full buffer, or a socket error the
// platform still reports, is a connection the server has ended.
bool connection_lost(bool short_of_bytes) {
  if (os::pending_error(listen_sock) != 0) return true;
  return short_of_bytes && os::socket_last_error() != os::SOCKERR_WOULD_BLOCK;
}

// Each reply that does not go whole at once is the server's doing: the line says what happened, and
// the warning is recorded as the server's input warnings are, so no server ends the program through
// the fault log's limit.
void report_unsent(const char* what) {
  std::printf("ERROR\ttcp_socket: %s", what);
  record_socket_input_warning(STREAM_SOCKET, EV_EXCHANGE, 5,
                              "Transmission failed (%s). Please check the connection.\n");
}

// Sends the reply behind the last one's tail. A reply the buffer takes in part leaves its tail to go
// first; one of which nothing can go, as the last one's tail still waits, is dropped whole, as a
// failed send drops it. 1 when the reply has gone whole.
int send_reply(const nvn_packet& reply) {
  const int sent = send_tail() ? os::send_all(listen_sock, reply._str, reply._len) : 0;
  if (connection_lost(sent < reply._len)) {
    tail.from = tail.to = 0;
    report_unsent(sock_hooks.sock_err("the connection was lost (%s)\n"));
    return 0;
  }
  if (sent == reply._len) return 1;
  char what[120];
  if (sent > 0) {
    keep_tail(reply, sent);
    std::snprintf(what, sizeof what, "the server reads too slowly: %d of %d reply bytes wait to be sent\n",
                  reply._len - sent, reply._len);
  } else {
    std::snprintf(what, sizeof what, "the server reads too slowly: a reply of %d bytes is dropped\n", reply._len);
  }
  report_unsent(what);
  return 0;
}

}  // namespace

int tcp_socket::create_listen_sock() {
  long long now = os::monotonic_ns();
  if (listen_sock == os::INVALID_SOCKET_HANDLE) {
    if (now < _next_attempt_ns) return 0;
    _next_attempt_ns = now + ATTEMPT_NS;
    if (!start_attempt()) return 0;
  }
  attempt_state state = check_attempt();
  if (state == ATTEMPT_MADE) {
    log_app_event(TRACE, STREAM_SOCKET, EV_OPEN, 9, "Connection established\n");
    return 1;
  }
  if (state == ATTEMPT_FAILED || now >= attempt_end_ns(state, _next_attempt_ns)) close_listen_sock();
  return 0;
}

int tcp_socket::handle_sock_communication() {
  if (_connection_strength < 0) {
    sock_hooks.connection_termination_error(CODE_DROPPED);
    return 0;
  }
  // A server that reads again may wait for the rest of the last reply before it speaks.
  send_tail();
  if (os::wait_readable(listen_sock, EXCHANGE_WAIT_US) != 1) {
    log_sock_err(TRACE, EV_EXCHANGE, 0, "Connection timed out. (%s)\n");
    return 0;
  }
  // One receive is taken as one server packet: the protocol carries no frame length.
  char data[NVN_PACKET_CAPACITY];
  int n = os::receive(listen_sock, data, sizeof data);
  if (n < 0 && os::socket_last_error() == os::SOCKERR_WOULD_BLOCK) {
    log_sock_err(TRACE, EV_EXCHANGE, 0, "Connection timed out. (%s)\n");
    return 0;
  }
  if (n <= 0) {
    sock_hooks.connection_termination_error(CODE_LOST);
    return 0;
  }
  // Only a server that has read the last reply whole gets its strength back: one that keeps sending
  // while the tail waits (and the positions with it) is dropped once the strength is spent.
  if (!tail_waits()) _connection_strength = FULL_STRENGTH;

  if (n > 1) {
    static char* fragments[NVN_MAX_FRAGMENTS];
    log_app_event(TRACE, STREAM_SOCKET, EV_EXCHANGE, 2, "Breaking packet...\n");
    int count = break_packet(fragments, data, n);
    if (count > 1) sock_hooks.handle_packets(fragments, count);
    free_packet(fragments, count);
  }

  nvn_packet reply;
  build_reply(reply);
  if (!send_reply(reply)) return 0;
  _connection_strength = FULL_STRENGTH;
  return 1;
}

void tcp_socket::build_reply(nvn_packet& reply) {
  log_app_event(TRACE, STREAM_SOCKET, EV_EXCHANGE, 3, "Initializing tcp packet...\n");
  reply.clear();
  reply += sock_hooks.connection_id();
  nvn_packet& queue = sock_hooks.outgoing_packet();
  reply += queue;
  queue.clear();
  log_app_event(TRACE, STREAM_SOCKET, EV_EXCHANGE, 4, "Writing tcp packet...\n");
  sock_hooks.write_packets(reply);
}

void tcp_socket::cleanup_listen_sock() {
  log_app_event(TRACE, STREAM_SOCKET, EV_CLEANUP, 0, "Cleaning up stream socket...\n");
  close_listen_sock();
  log_app_event(TRACE, STREAM_SOCKET, EV_CLEANUP, 1, "Stream socket cleanup successful.\n");
}

bool tcp_socket::tail_waits() { return tail.from != tail.to; }

int tcp_socket_manager::create_listen_sock() { return _win_tcp.create_listen_sock(); }

int tcp_socket_manager::handle_sock_communication() { return _win_tcp.handle_sock_communication(); }

void tcp_socket_manager::update_connection_stength(int frames) { _win_tcp._connection_strength -= frames; }

void tcp_socket_manager::connected(int on) { _win_tcp._connected = on != 0; }

bool tcp_socket_manager::get_connected() const { return _win_tcp._connected; }

void tcp_socket_manager::init_dataset_ptrs() { sock_hooks.init_dataset_ptrs(); }
