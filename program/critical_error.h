#pragma once

// The last screen of a run that cannot go on (the connection is lost or refused, or a critical
// fault was recorded): the partner logo with two lines of explanation (connection_error.h), redrawn
// about fifteen times a second until the window is closed; then the program exits with 0.

inline constexpr int critical_error_redraw_ms = 67;

// Ends the session (session.h), stops the sound, records the loss and shows the critical-error
// screen. Never returns.
[[noreturn]] void connection_termination_error(unsigned char code);
// The critical-error screen. Never returns, except when called again from inside the screen itself.
void critical_error_recovery(char** lines);

// The screen's opening: the shutdown trace point, the font, the fader's darkness undone, and the
// logo with the two lines.
void open_critical_error_screen(char** lines);
// One pass of the screen: takes the pending events, draws and shows the picture. False once the
// window was closed or the program was asked to quit.
bool critical_error_pass();
