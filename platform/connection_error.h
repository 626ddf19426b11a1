#pragma once

// The two-line messages by code, which the log-in screen and the critical-error screen show, and the
// error texts of the socket log.

inline constexpr int connection_error_line_size = 20;  // "Connection dropped." and its terminator

// Where a line starts in the 160-pixel boxes that show the messages: at x 8, but the longest lines
// (19 letters) at x 5, from where they end inside the box's frame.
int connection_error_line_x(const char* line);

// Writes the two lines of a code into lines[0] and lines[1], each connection_error_line_size bytes.
void get_connection_error(char** lines, int code);

// "<description> (errno <code>)" for a code of the socket-error table; "Error not found" otherwise.
const char* sockerr_str(int code);
// The format (holding one "%s") with the description of the last socket error; one shared buffer.
const char* sock_err(const char* format);
