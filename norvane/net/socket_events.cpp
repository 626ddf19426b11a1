/*
 * Gives both client sockets one way to report socket errors and to find the server. The error text
 * comes from the sock_err hook, which fills the format before the fault log gets it.
 */
#include "norvane/net/socket_events.h"

#include "norvane/net/socket_hooks.h"
#include "norvane/os/fault_log.h"

void log_socket_error(int severity, int module, int no, int count, const char* format) {
  log_app_event(severity, module, no, count, sock_hooks.sock_err(format));
}

void record_socket_input_warning(int module, int no, int count, const char* format) {
  record_input_warning(module, no, count, sock_hooks.sock_err(format));
}

// The caller numbers its later events after these four: the datagram socket passes 0 and goes on
// at 4, the stream socket passes 1 and goes on at 5.
int configure_server_address(os::socket_kind kind, const char* port, int module, int first_count,
                             os::net_address* out) {
  constexpr int OPEN = 0;
  log_app_event(TRACE, module, OPEN, first_count, "Configuring remote address...\n");
  if (!os::resolve_address(sock_hooks.server_address(), port, kind, out)) {
    log_socket_error(CRITICAL_ERROR, module, OPEN, first_count + 1, "Failed getting address. (%s)\n");
    return 0;
  }
  char host[64];
  char serv[8];
  // The text form serves only the trace line, yet failing to make it fails the whole call.
  if (!os::numeric_address(*out, host, sizeof host, serv, sizeof serv)) {
    log_socket_error(CRITICAL_ERROR, module, OPEN, first_count + 2, "Failed converting address (%s)\n");
    return 0;
  }
  log_app_event(TRACE, module, OPEN, first_count + 3, "Remote address configured (%s, %s)\n", host, serv);
  return 1;
}
