/*
 * Exchanges position datagrams with the server over one shared socket. An exchange first drains
 * what has arrived into the udp_event_loop hook, then sends the player's position, unless a TCP
 * reply is still partly unsent. Listening only reads. The socket handle and the _break counter are
 * shared by all udp_socket objects.
 */
#include "norvane/net/udp_socket.h"

#include "norvane/core/packet.h"
#include "norvane/net/socket_events.h"
#include "norvane/net/socket_hooks.h"
#include "norvane/net/tcp_socket.h"
#include "norvane/os/fault_log.h"

os::socket_handle udp_listen_sock = os::INVALID_SOCKET_HANDLE;
// Exchanges to skip, plus one: at 3 the next two calls return at once, leaving 1, and the third
// runs normally.
int udp_socket::_break = 0;

namespace {

enum { EV_OPEN = 0, EV_CLEANUP = 1, EV_EXCHANGE = 2, EV_LISTEN = 3 };

void log_sock_err(int severity, int no, int count, const char* format) {
  log_socket_error(severity, DATAGRAM_SOCKET, no, count, format);
}

void close_udp_sock() {
  os::close_socket(udp_listen_sock);
  // The reset handle is how listen knows that there is no socket to wait on.
  udp_listen_sock = os::INVALID_SOCKET_HANDLE;
}

// Reads one waiting datagram into the handler. Returns what the receive gave.
int receive_datagram() {
  // The bytes live on this stack frame, so the handler has to copy what it wants to keep.
  char data[NVN_PACKET_CAPACITY];
  int n = os::receive(udp_listen_sock, data, sizeof data);
  if (n > 0) sock_hooks.udp_event_loop(data, n);
  return n;
}

}  // namespace

// Closes the old socket first, so it can be called again to reopen after a loss. On failure no
// socket is left open.
int udp_socket::create_listen_sock() {
  close_udp_sock();
  os::net_address addr;
  if (!configure_server_address(os::DATAGRAM_SOCKET, sock_hooks.udp_port(), DATAGRAM_SOCKET, 0, &addr))
    return 0;
  log_app_event(TRACE, DATAGRAM_SOCKET, EV_OPEN, 4, "Creating socket...\n");
  udp_listen_sock = os::open_socket(addr);
  if (udp_listen_sock == os::INVALID_SOCKET_HANDLE) {
    log_sock_err(CRITICAL_ERROR, EV_OPEN, 5, "The socket may not be initialized. (%s)\n");
    return 0;
  }
  log_app_event(TRACE, DATAGRAM_SOCKET, EV_OPEN, 6, "\tudp_connect(): Connecting to server...\n");
  // Connecting a datagram socket only fixes its peer and sends nothing, so success does not show
  // that the server is there.
  if (os::connect_socket(udp_listen_sock, addr) != 0) {
    log_sock_err(TRACE, EV_OPEN, 7, "Failed connecting to server (%s)\n");
    close_udp_sock();
    return 0;
  }
  log_app_event(TRACE, DATAGRAM_SOCKET, EV_OPEN, 8, "Connection established\n");
  return 1;
}

int udp_socket::handle_sock_communication() {
  if (_break >= 2) {
    _break -= 1;
    return 1;
  }
  // Having no entity to report is not a failure, hence 1.
  if (!sock_hooks.player_has_entity()) return 1;
  // A wait that fails ends the drain as one that finds nothing does: the position still goes.
  for (int drained = 0; drained < MAX_DRAINED; ++drained) {
    if (os::wait_readable(udp_listen_sock, DRAIN_WAIT_US) != 1) break;
    int n = receive_datagram();
    // The socket is reopened at once, but this call still returns 0 and sends no position; the
    // next one uses the new socket.
    if (n <= 0) {
      create_listen_sock();
      log_app_event(TRACE, DATAGRAM_SOCKET, EV_EXCHANGE, 2, "Connection lost... (%i)\n", n);
      return 0;
    }
  }
  log_sock_err(TRACE, EV_EXCHANGE, 0, "Connection timed out. (%s)\n");
  // No position overtakes a reply the server has not read whole: the halt's override in it goes first.
  if (tcp_socket::tail_waits()) return 1;
  // All DATAGRAM_SIZE bytes are sent, so the hook has to fill the whole buffer.
  char datagram[DATAGRAM_SIZE];
  sock_hooks.make_entity_udp_packet(datagram);
  // A short send counts as failed. The socket stays open and the next exchange builds a fresh
  // position.
  if (os::send_all(udp_listen_sock, datagram, DATAGRAM_SIZE) != DATAGRAM_SIZE) {
    record_socket_input_warning(DATAGRAM_SOCKET, EV_EXCHANGE, 3,
                                "Transmission failed (%s). Please check the connection.\n");
    return 0;
  }
  return 1;
}

// Takes at most one datagram and returns 1 only if the handler got it. Unlike the exchange, it
// does not reopen the socket after a loss.
int udp_socket::listen() {
  if (!sock_hooks.player_has_entity()) return 0;
  // Runs every frame while the association is down: no socket is not worth a warning each time.
  int ready = 0;
  if (udp_listen_sock != os::INVALID_SOCKET_HANDLE) ready = os::wait_readable(udp_listen_sock, LISTEN_WAIT_US);
  if (ready == 0) {
    log_sock_err(TRACE, EV_LISTEN, 0, "Connection timed out. (%s)\n");
    return 0;
  }
  if (ready < 0) {
    log_sock_err(WARNING, EV_LISTEN, 1, "File descriptor is not ready. (%s)\n");
    return 0;
  }
  int n = receive_datagram();
  if (n > 0) return 1;
  log_app_event(TRACE, DATAGRAM_SOCKET, EV_LISTEN, 2, "Connection lost... (%i)\n", n);
  return 0;
}

void udp_socket::cleanup_listen_sock() {
  log_app_event(TRACE, DATAGRAM_SOCKET, EV_CLEANUP, 0, "Cleaning up datagram socket...\n");
  close_udp_sock();
  log_app_event(TRACE, DATAGRAM_SOCKET, EV_CLEANUP, 1, "Datagram socket cleanup successful.\n");
}

int udp_socket_manager::create_listen_sock() { return _win_udp.create_listen_sock(); }

int udp_socket_manager::handle_sock_communication() { return _win_udp.handle_sock_communication(); }

int udp_socket_manager::listen() { return _win_udp.listen(); }

// Opening, losing or cleaning up the socket leaves this flag alone; the caller has to keep it
// current.
void udp_socket_manager::connected(int on) { _win_udp._connected = on != 0; }

bool udp_socket_manager::get_connected() const { return _win_udp._connected; }
