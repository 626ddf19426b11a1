#pragma once

// The last step of a frame's picture and of the program, which start-up, the frame loop and the
// critical-error screen all take.

// The finished picture becomes the shown picture, ready for video::present.
void show_picture();

// The orderly exit; code[0][0] is the shutdown code: 2 a normal close (exit 0, with the closing note
// in the fault log), anything else exit 1.
[[noreturn]] void shutdown_program(char** code);
[[noreturn]] void shutdown_with(int code);
