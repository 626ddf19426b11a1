#pragma once

// The last screen of a run that cannot go on (the connection is lost or refused, or a critical
// fault was recorded): the partner logo with two lines of explanation, redrawn about fifteen times
// a second until the window is closed; then the program exits with 0. Also the two-line messages
// by code, which the log-in screen shares, and the error texts of the socket log.

inline constexpr int connection_error_line_size = 20;  // "Connection dropped." and its terminator
inline constexpr int critical_error_redraw_ms = 67;

// Writes the two lines of a code into lines[0] and lines[1], each connection_error_line_size bytes.
void get_connection_error(char** lines, int code);
// Stops the sound, records the loss and shows the critical-error screen. Never returns.
[[noreturn]] void connection_termination_error(unsigned char code);
// The critical-error screen. Never returns, except when called again from inside the screen itself.
void critical_error_recovery(char** lines);

// The screen's opening: the shutdown trace point, the font, the fader's darkness undone, and the
// logo with the two lines.
void open_critical_error_screen(char** lines);
// One pass of the screen: takes the pending events, draws and shows the picture. False once the
// window was closed or the program was asked to quit.
bool critical_error_pass();

// "<description> (errno <code>)" for a code of the socket-error table; "Error not found" otherwise.
const char* sockerr_str(int code);
// The format (holding one "%s") with the description of the last socket error; one shared buffer.
const char* sock_err(const char* format);
