/*
 * Checks how socket errors are numbered and how a send to a closed connection fails. The send test
 * uses a separate peer process, so the connection and its reset are real.
 */
#include "os/socket.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/kit/peer_process.h"

namespace GLIMMERKIN_TEST_FILE {

TEST(SocketErrors, PlatformNumbersFollowTheErrorTable) {
  // Callers see the table's numbers, not the platform's: on Linux EAGAIN is 11 but must come out
  // as 35. ENOSYS must give 0, the same as no error.
  struct {
    int platform;
    int table;
  } cases[] = {
      {EAGAIN, 35},        {EINPROGRESS, 36}, {EALREADY, 37},  {ECONNREFUSED, 61}, {ECONNRESET, 54},
      {EISCONN, 10056},    {ENOTCONN, 57},    {ETIMEDOUT, 60}, {EHOSTUNREACH, 65}, {EPIPE, 32},
      {EBADF, 9},          {ENOSYS, 0},       {0, 0},
  };
  for (auto c : cases) EXPECT_EQ(os::socket_error_number(c.platform), c.table) << c.platform;
}

TEST(SocketErrors, AnUnknownHostFailsResolution) {
  os::net_address a;
  EXPECT_EQ(os::resolve_address("", "1997", os::STREAM_SOCKET, &a), 0);
}

TEST(SocketSend, AClosedPeerIsReportedWithoutSigpipe) {
  peer_process peer("tcp accept close");
  ASSERT_NE(peer.port(), 0) << peer.transcript();
  os::net_address a;
  ASSERT_EQ(os::resolve_address("127.0.0.1", peer.port_text().c_str(), os::STREAM_SOCKET, &a), 1);
  os::socket_handle s = os::open_socket(a);
  ASSERT_NE(s, os::INVALID_SOCKET_HANDLE);
  ASSERT_EQ(os::connect_socket(s, a), 0);
  ASSERT_TRUE(peer.wait_for("CLOSED BY PEER")) << peer.transcript();
  // The first send may still be taken; once the peer's reset is back, sending fails instead of
  // killing the process.
  char bytes[100] = {};
  int failures = 0;
  // The loop ends at the first short or failed send, so failures is 1 then, or 0 if all 200 sends
  // were taken.
  for (int i = 0; i < 200 && failures == 0; ++i)
    if (os::send_all(s, bytes, sizeof bytes) < static_cast<int>(sizeof bytes)) ++failures;
  EXPECT_EQ(failures, 1);
  // Read before close_socket, which could change the last error.
  int err = os::socket_last_error();
  EXPECT_TRUE(err == 32 || err == 54) << err;  // broken pipe, or the reset itself
  os::close_socket(s);
}

}  // namespace GLIMMERKIN_TEST_FILE
