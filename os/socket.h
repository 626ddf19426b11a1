#pragma once

// The platform's sockets, reduced to what the client needs. Every call that fails sets the last
// socket error, numbered as the client's socket-error table numbers them (socket_last_error).

namespace os {

using socket_handle = int;
constexpr socket_handle INVALID_SOCKET_HANDLE = -1;

// Error numbers of the socket-error table that the transport tests for.
constexpr int SOCKERR_WOULD_BLOCK = 35;
constexpr int SOCKERR_IN_PROGRESS = 36;
constexpr int SOCKERR_CONNECTION_REFUSED = 61;
constexpr int SOCKERR_ALREADY_CONNECTED = 10056;

enum socket_kind { STREAM_SOCKET, DATAGRAM_SOCKET };

// One resolved server address, kept opaque so no platform header leaks out of os/.
struct net_address {
  alignas(8) unsigned char _storage[128];
  unsigned int _len;
  int _family;
  int _type;
  int _protocol;
};

int socket_last_error();
// The table number of a platform error number (0 where the table has no entry).
int socket_error_number(int platform_errno);

// 1 on success; 0 with the last error set.
int resolve_address(const char* host, const char* port, socket_kind kind, net_address* out);
int numeric_address(const net_address& a, char* host, int host_cap, char* serv, int serv_cap);

socket_handle open_socket(const net_address& a);
int set_nonblocking(socket_handle s);
void close_socket(socket_handle s);

// 0 when connected at once; -1 otherwise with the last error (SOCKERR_IN_PROGRESS while pending).
int connect_socket(socket_handle s, const net_address& a);
// The error a pending connect ended with (0 when none), from the socket itself.
int pending_error(socket_handle s);

// 1 when readable within the wait, 0 on time-out, -1 on a wait error.
int wait_readable(socket_handle s, long microseconds);
// 1 when writable within the wait (a pending connect has ended), 0 on time-out, -1 on a wait error.
int wait_writable(socket_handle s, long microseconds);
// 1 when at least one byte waits to be read, 0 when the peer closed or nothing came, -1 on error.
int has_incoming_bytes(socket_handle s);

// Bytes received (0 when the peer closed), or -1 with the last error set.
int receive(socket_handle s, char* buf, int cap);
// Sends all len bytes, waiting a few milliseconds at most while the socket's buffer is full; never
// raises SIGPIPE.
// Returns the bytes sent: fewer than len means the rest could not go (the last error says why).
int send_all(socket_handle s, const char* buf, int len);
// As send_all, but only what the socket's buffer takes at once, without waiting.
int send_without_wait(socket_handle s, const char* buf, int len);

}  // namespace os
