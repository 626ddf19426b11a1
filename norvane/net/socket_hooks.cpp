/*
 * Holds the table of callbacks through which the sockets reach the rest of the program, filled at
 * first with defaults that do nothing or return fixed values.
 */
#include "norvane/net/socket_hooks.h"

#include <cstdio>
#include <cstring>

#include "norvane/core/packet.h"
#include "os/socket.h"

namespace {

const char* no_address() { return ""; }
const char* default_tcp_port() { return "1997"; }
const char* default_udp_port() { return "1995"; }
unsigned int no_connection_id() { return 0; }

// One queue, built on first use, so what is appended stays until the reply builder clears it.
nvn_packet& own_queue() {
  static nvn_packet queue;
  return queue;
}

// The text lives in one static buffer and must be used before the next call.
const char* errno_text(const char* format) {
  static char out[200];
  char code[32];
  std::snprintf(code, sizeof code, "errno %d", os::socket_last_error());
  std::snprintf(out, sizeof out, format, code);
  return out;
}

void no_table() {}
void no_dispatch(char**, int) {}
void no_additions(nvn_packet&) {}
void no_screen(unsigned char) {}
bool no_entity() { return false; }
void zero_datagram(char* dst) { std::memset(dst, 0, 10); }
void no_positions(char*, int) {}

}  // namespace

// Entries are matched by position, so they must keep the member order of socket_hooks.
const socket_hooks default_socket_hooks = {
    no_address,  default_tcp_port, default_udp_port, no_connection_id, own_queue,
    errno_text,  no_table, no_dispatch,       no_additions,     no_screen,        no_entity,
    zero_datagram, no_positions,
};

socket_hooks sock_hooks = default_socket_hooks;
