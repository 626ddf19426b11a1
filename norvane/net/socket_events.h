#pragma once

#include "os/socket.h"

// Pieces both client sockets share: their fault-log lines that carry the last socket error, and
// the resolution of the server's address.

// Logs format with the description of the last socket error in place of its one "%s".
void log_socket_error(int severity, int module, int no, int count, const char* format);
// The same as a warning the server causes (a reply or position it does not take): recorded as its
// input warnings are, never counting toward the fault log's limit, and without a line.
void record_socket_input_warning(int module, int no, int count, const char* format);

// Resolves the configured server host with port for the given kind of socket and traces it as the
// module's open event: counts first, first + 1 (cannot resolve), first + 2 (cannot convert) and
// first + 3 (configured). Returns 1, or 0 after a critical error.
int configure_server_address(os::socket_kind kind, const char* port, int module, int first_count,
                             os::net_address* out);
