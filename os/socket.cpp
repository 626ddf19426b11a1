/*
 * Wraps the socket calls and translates errno into the client's error numbers, kept in one
 * last_error for the whole process. resolve_address fills an address with the family, type and
 * protocol that open_socket needs. On a non-blocking socket, connect_socket may leave the connect
 * pending; wait_writable and then pending_error tell how it ended. A success does not clear
 * last_error, so it means something only right after a failure.
 */
#include "os/socket.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace os {

namespace {

int last_error = 0;

int fail(int platform_errno) {
  last_error = socket_error_number(platform_errno);
  return -1;
}

// Linux numbers the socket errors differently from the table the client describes them with.
struct errno_pair {
  int platform;
  int table;
};
// The two numberings overlap: 35 is EDEADLK on Linux but would-block in the table, so a number
// must be translated exactly once.
constexpr errno_pair ERRNO_TABLE[] = {
    {EAGAIN, 35},        {EINPROGRESS, 36},  {EALREADY, 37},     {ENOTSOCK, 38},
    {EDESTADDRREQ, 39},  {EMSGSIZE, 40},     {EPROTOTYPE, 41},   {ENOPROTOOPT, 42},
    {EPROTONOSUPPORT, 43}, {ESOCKTNOSUPPORT, 44}, {EOPNOTSUPP, 45}, {EPFNOSUPPORT, 46},
    {EAFNOSUPPORT, 47},  {EADDRINUSE, 48},   {EADDRNOTAVAIL, 49}, {ENETDOWN, 50},
    {ENETUNREACH, 51},   {ENETRESET, 52},    {ECONNABORTED, 53}, {ECONNRESET, 54},
    {ENOBUFS, 55},       {EISCONN, 10056},   {ENOTCONN, 57},     {ESHUTDOWN, 58},
    {ETOOMANYREFS, 59},  {ETIMEDOUT, 60},    {ECONNREFUSED, 61}, {ELOOP, 62},
    {ENAMETOOLONG, 63},  {EHOSTDOWN, 64},    {EHOSTUNREACH, 65}, {ENOTEMPTY, 66},
    {EUSERS, 68},        {EDQUOT, 69},       {ESTALE, 70},       {ENOSTR, 72},
    {ENOSR, 74},         {ENOMSG, 75},       {EBADMSG, 76},      {EIDRM, 77},
    {EDEADLK, 78},       {ENOLCK, 79},       {ENONET, 80},       {EREMOTE, 81},
    {ENOLINK, 82},       {EADV, 83},         {ESRMNT, 84},       {ECOMM, 85},
    {EPROTO, 86},        {EMULTIHOP, 87},    {EDOTDOT, 88},      {EREMCHG, 89},
};

int wait_for(socket_handle s, bool write, long microseconds) {
  // FD_SET on a descriptor outside 0 to FD_SETSIZE - 1 would write past the set.
  if (s < 0 || s >= FD_SETSIZE) return fail(EBADF);
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval tv{microseconds / 1000000, microseconds % 1000000};
  int n = write ? select(s + 1, nullptr, &set, nullptr, &tv) : select(s + 1, &set, nullptr, nullptr, &tv);
  // A signal ends the wait early with -1 and EINTR; the remaining time is not resumed.
  if (n < 0) return fail(errno);
  return n > 0 && FD_ISSET(s, &set) ? 1 : 0;
}

}  // namespace

int socket_last_error() { return last_error; }

// The table is searched before the fallback: EAGAIN is 11 on Linux and would otherwise pass
// unchanged instead of becoming 35. EPIPE (32) has no entry and stays 32; an unlisted number of 35
// or more gives 0.
int socket_error_number(int platform_errno) {
  if (platform_errno == EWOULDBLOCK) return 35;
  for (const errno_pair& p : ERRNO_TABLE)
    if (p.platform == platform_errno) return p.table;
  // Below 35 the numbering is the common one.
  return platform_errno > 0 && platform_errno < 35 ? platform_errno : 0;
}

int resolve_address(const char* host, const char* port, socket_kind kind, net_address* out) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = kind == STREAM_SOCKET ? SOCK_STREAM : SOCK_DGRAM;
  addrinfo* list = nullptr;
  int rc = getaddrinfo(host, port, &hints, &list);
  if (rc != 0 || list == nullptr) {
    // getaddrinfo has its own error codes, which the table does not cover. Only EAI_SYSTEM points
    // to errno; an unknown host, for example, leaves the last error at 0.
    last_error = rc == EAI_SYSTEM ? socket_error_number(errno) : 0;
    return 0;
  }
  // Only the first address of the list is used. It is copied out, so the list can be freed on both
  // paths.
  int ok = list->ai_addrlen <= sizeof out->_storage;
  if (ok) {
    std::memcpy(out->_storage, list->ai_addr, list->ai_addrlen);
    out->_len = list->ai_addrlen;
    out->_family = list->ai_family;
    out->_type = list->ai_socktype;
    out->_protocol = list->ai_protocol;
  } else {
    last_error = socket_error_number(ENAMETOOLONG);
  }
  freeaddrinfo(list);
  return ok;
}

int numeric_address(const net_address& a, char* host, int host_cap, char* serv, int serv_cap) {
  int rc = getnameinfo(reinterpret_cast<const sockaddr*>(a._storage), a._len, host, host_cap, serv,
                       serv_cap, NI_NUMERICHOST | NI_NUMERICSERV);
  if (rc != 0) {
    last_error = rc == EAI_SYSTEM ? socket_error_number(errno) : 0;
    return 0;
  }
  return 1;
}

socket_handle open_socket(const net_address& a) {
  int s = socket(a._family, a._type | SOCK_CLOEXEC, a._protocol);
  if (s < 0) {
    fail(errno);
    return INVALID_SOCKET_HANDLE;
  }
  return s;
}

int set_nonblocking(socket_handle s) {
  // The current flags are read first so that adding O_NONBLOCK does not drop the others.
  int flags = fcntl(s, F_GETFL, 0);
  if (flags >= 0 && fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0) return 1;
  fail(errno);
  return 0;
}

void close_socket(socket_handle s) {
  if (s >= 0) close(s);
}

int connect_socket(socket_handle s, const net_address& a) {
  if (connect(s, reinterpret_cast<const sockaddr*>(a._storage), a._len) == 0) return 0;
  return fail(errno);
}

int pending_error(socket_handle s) {
  int err = 0;
  socklen_t len = sizeof err;
  // Reading SO_ERROR also clears it in the socket, so a second call no longer sees the same
  // failure.
  if (getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) < 0) err = errno;
  if (err != 0) last_error = socket_error_number(err);
  return err == 0 ? 0 : socket_error_number(err);
}

int wait_readable(socket_handle s, long microseconds) { return wait_for(s, false, microseconds); }

int wait_writable(socket_handle s, long microseconds) { return wait_for(s, true, microseconds); }

int has_incoming_bytes(socket_handle s) {
  char c;
  // MSG_PEEK leaves the byte in place for receive, and MSG_DONTWAIT keeps the call from blocking
  // even on a blocking socket.
  ssize_t n = recv(s, &c, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n > 0) return 1;
  if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) return 0;
  return fail(errno);
}

int receive(socket_handle s, char* buf, int cap) {
  // Only an interrupted recv is tried again; after eight interruptions EINTR is reported like any
  // other error.
  for (int tries = 0; tries < 8; ++tries) {
    ssize_t n = recv(s, buf, cap, 0);
    if (n >= 0) return static_cast<int>(n);
    if (errno != EINTR) break;
  }
  return fail(errno);
}

namespace {

// Sends what the socket's buffer takes, waiting up to waits times about a millisecond while it is
// full. The bytes sent; fewer than len leave the last error saying why.
int send_waiting(socket_handle s, const char* buf, int len, int waits) {
  constexpr long ROUND_WAIT_US = 1000;
  int sent = 0;
  while (sent < len) {
    ssize_t n = send(s, buf + sent, len - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<int>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      // Recorded before the wait, so giving up leaves the reason behind; it stays set even when a
      // later round sends the rest.
      last_error = socket_error_number(errno);
      // The rounds are counted for the whole call and not refilled when bytes go out: waits = 8
      // allows eight waits, and the ninth full buffer ends the loop. A wait that times out still
      // leads to another send; a wait error stops at once.
      if (waits-- <= 0 || wait_for(s, true, ROUND_WAIT_US) < 0) break;
    } else {
      fail(errno);
      break;
    }
  }
  return sent;
}

}  // namespace

// A full send buffer gets at most about 8 ms, half a frame, to drain, so a stalled peer cannot hold
// the frame.
int send_all(socket_handle s, const char* buf, int len) { return send_waiting(s, buf, len, 8); }

// With no rounds to spend, a full buffer or an interruption ends the call with the bytes sent so
// far.
int send_without_wait(socket_handle s, const char* buf, int len) { return send_waiting(s, buf, len, 0); }

}  // namespace os
