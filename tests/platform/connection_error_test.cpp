/*
 * Checks the two-line messages for connection codes, the texts for socket error numbers, and
 * sock_err, which puts the last socket error's text into a caller's format. The message test goes
 * through lines_of, which supplies the two line buffers. The last test makes a socket call fail
 * first, because sock_err is given no code.
 */
#include "platform/connection_error.h"

#include <gtest/gtest.h>

#include <string>

#include "os/socket.h"
#include "tests/platform/connection_lines.h"

namespace GLIMMERKIN_TEST_FILE {

TEST(ConnectionError, MessagesByCode) {
  struct message_case {
    int code;
    const char* first;
    const char* second;
  };
  // A code without a message of its own gets its decimal number as the second line. The smallest
  // int is the longest such number, 11 characters plus the terminator.
  const message_case cases[] = {
      {1, "Enter serial NO.", ""},       {3, "Please enter a", "valid serial NO."},
      {5, "...", ""},                    {16, "Connection lost.", ""},
      {22, "Connection dropped.", ""},   {101, "Outdated file", "version."},
      {109, "Enter a new", "4-digit PIN."}, {112, "Please enter a", "valid PIN."},
      {150, "Connection error:", "150"}, {0, "Connection error:", "0"},
      {6, "Connection error:", "6"},     {-2147483647 - 1, "Connection error:", "-2147483648"},
  };
  for (const message_case& c : cases) {
    lines_of m(c.code);
    EXPECT_STREQ(m.first, c.first) << c.code;
    EXPECT_STREQ(m.second, c.second) << c.code;
  }
}

TEST(ConnectionError, SocketErrorTexts) {
  EXPECT_STREQ(sockerr_str(10056), "Socket is already connected (errno 10056)");
  EXPECT_STREQ(sockerr_str(32), "Broken pipe (errno 32)");
  EXPECT_STREQ(sockerr_str(61), "Connection refused (errno 61)");
  EXPECT_STREQ(sockerr_str(54), "Connection reset by peer (errno 54)");
  EXPECT_STREQ(sockerr_str(1001), "Other IUCV header error, bad length, etc. (errno 1001)");
  for (int code : {0, 33, 34, 1005, 1006, 1007, 10054, -1, 90})
    EXPECT_STREQ(sockerr_str(code), "Error not found") << code;
}

TEST(ConnectionError, SockErrDescribesTheLastSocketErrorAndStaysInItsBuffer) {
  // Waiting on the invalid handle sets the error, number 9, that the next check expects to read
  // back.
  ASSERT_EQ(os::wait_readable(os::INVALID_SOCKET_HANDLE, 0), -1);
  EXPECT_STREQ(sock_err("Failed connecting to server (%s)\n"), "Failed connecting to server (Bad file number (errno 9))\n");
  // The 300 x's put %s far beyond the cut: 199 characters and a terminator make 200 bytes.
  const std::string wide = std::string(300, 'x') + "%s";
  EXPECT_EQ(std::string(sock_err(wide.c_str())), std::string(199, 'x'));
}

}  // namespace GLIMMERKIN_TEST_FILE
