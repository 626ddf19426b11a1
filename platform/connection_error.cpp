/*
 * Turns numeric codes into text by linear search of two constant tables. The two-line messages are
 * written into buffers the caller owns, and a code without a message is shown as its number. The
 * socket texts come back as pointers instead: sock_err takes the last socket error, has
 * sockerr_str describe it and sets that description into the caller's format, each function
 * formatting into a static buffer of its own.
 */
#include "platform/connection_error.h"

#include <cstdio>
#include <cstring>

#include "os/socket.h"

namespace {

struct message {
  int code;
  const char* line1;
  // Empty, not null, for a message of one line, so it can be formatted and measured like the
  // first.
  const char* line2;
};

// A line holds at most 19 letters, as "Connection dropped." does; a longer one would be cut when
// it is written out.
constexpr message messages[] = {
    {1, "Enter serial NO.", ""},         {2, "Enter access code.", ""},       {3, "Please enter a", "valid serial NO."},
    {4, "...", ""},                      {5, "...", ""},                      {7, "Enter a valid", "access code."},
    {16, "Connection lost.", ""},        {22, "Connection dropped.", ""},     {101, "Outdated file", "version."},
    {102, "Login found.", ""},           {103, "Login not found.", ""},       {104, "Too many attempts.", ""},
    {105, "Hash code expired.", ""},     {106, "Account locked.", ""},        {109, "Enter a new", "4-digit PIN."},
    {110, "This PIN is too", "weak."},   {111, "Your new PIN is", "set!"},    {112, "Please enter a", "valid PIN."},
};

struct socket_error {
  int code;
  const char* text;
};

// The numbers have gaps (33 and 34, for example), so the table is searched by code and not
// indexed.
constexpr socket_error socket_errors[] = {
    {1, "Not owner"},
    {2, "No such file"},
    {3, "No such process"},
    {4, "Interrupted system"},
    {5, "I/O error"},
    {6, "No such device"},
    {7, "Argument list too long"},
    {8, "Exec format error"},
    {9, "Bad file number"},
    {10, "No children"},
    {11, "No more processes"},
    {12, "Not enough core"},
    {13, "Permission denied"},
    {14, "Bad address"},
    {15, "Block device required"},
    {16, "Mount device busy"},
    {17, "File exists"},
    {18, "Cross-device link"},
    {19, "No such device"},
    {20, "Not a directory"},
    {21, "Is a directory"},
    {22, "Invalid argument"},
    {23, "File table overflow"},
    {24, "Too many open files"},
    {25, "Not a typewriter"},
    {26, "Text file busy"},
    {27, "File too large"},
    {28, "No space left on"},
    {29, "Illegal seek"},
    {30, "Read-only file system"},
    {31, "Too many links"},
    {32, "Broken pipe"},
    {35, "Operation would block"},
    {36, "Operation now in progress"},
    {37, "Operation already in progress"},
    {38, "Socket operation on non-socket"},
    {39, "Destination address required"},
    {40, "Message too long"},
    {41, "Protocol wrong type for socket"},
    {42, "Protocol not available"},
    {43, "Protocol not supported"},
    {44, "Socket type not supported"},
    {45, "Operation not supported"},
    {46, "Protocol family not supported"},
    {47, "Address family not supported"},
    {48, "Address already in use"},
    {49, "Can't assign requested address"},
    {50, "Network is down"},
    {51, "Network is unreachable"},
    {52, "Network dropped connection"},
    {53, "Software caused connection"},
    {54, "Connection reset by peer"},
    {55, "No buffer space available"},
    {56, "Socket is already connected"},
    {57, "Socket is not connected"},
    {58, "Can't send after socket shutdown"},
    {59, "Too many references"},
    {60, "Connection timed out"},
    {61, "Connection refused"},
    {62, "Too many levels of nesting"},
    {63, "File name too long"},
    {64, "Host is down"},
    {65, "No route to host"},
    {66, "Directory not empty"},
    {67, "Too many processes"},
    {68, "Too many users"},
    {69, "Disc quota exceeded"},
    {70, "Stale NFS file handle"},
    {71, "Too many levels of remote in the path"},
    {72, "Device is not a stream"},
    {73, "Timer expired"},
    {74, "Out of streams resources"},
    {75, "No message"},
    {76, "Trying to listen unreadable message"},
    {77, "Identifier removed"},
    {78, "Deadlock condition"},
    {79, "No record locks available"},
    {80, "Machine is not on network"},
    {81, "Object is remote"},
    {82, "The link has been severed"},
    {83, "ADVERTISE error"},
    {84, "SRMOUNT error"},
    {85, "Communication error"},
    {86, "Protocol error"},
    {87, "Multihop attempted"},
    {88, "Cross mount point"},
    {89, "Remote address change"},
    {1000, "Socket number assigned out of range"},
    {1001, "Other IUCV header error, bad length, etc."},
    {1002, "Socket number already in use"},
    {1003, "IUCV path error"},
    {1004, "Unexpected IUCV error"},
    {1008, "Conflicting call already outstanding on socket"},
    {1009, "Request cancelled via socket function CANCEL request"},
    {10056, "Socket is already connected"},
};

}  // namespace

int connection_error_line_x(const char* line) {
  // The size counts the terminator, so the test is for 19 letters or more: "Connection dropped."
  // starts at 5, "Too many attempts." with 18 at 8.
  return std::strlen(line) >= connection_error_line_size - 1 ? 5 : 8;
}

void get_connection_error(char** lines, int code) {
  // Code 104 gives "Too many attempts." and an empty second line; code 6 has no entry and falls
  // through to the number.
  for (const message& m : messages)
    if (m.code == code) {
      // Both lines are written even when the second is empty, so no text of an earlier message
      // stays in the caller's buffer.
      std::snprintf(lines[0], connection_error_line_size, "%s", m.line1);
      std::snprintf(lines[1], connection_error_line_size, "%s", m.line2);
      return;
    }
  std::snprintf(lines[0], connection_error_line_size, "Connection error:");
  std::snprintf(lines[1], connection_error_line_size, "%d", code);
}

const char* sockerr_str(int code) {
  // Overwritten by the next code that is found, so a caller that needs two descriptions at once
  // must copy the first.
  static char out[200];
  for (const socket_error& e : socket_errors)
    if (e.code == code) {
      // The number tells apart codes that share a text: 56 and 10056 are both "Socket is already
      // connected".
      std::snprintf(out, sizeof out, "%s (errno %d)", e.text, code);
      return out;
    }
  // A literal, without the code; the buffer keeps its earlier text.
  return "Error not found";
}

const char* sock_err(const char* format) {
  // Separate from the buffer of sockerr_str, whose text is read while this one is written;
  // snprintf must not have the two overlap.
  static char out[200];
  std::snprintf(out, sizeof out, format, sockerr_str(os::socket_last_error()));
  return out;
}
