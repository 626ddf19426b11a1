#pragma once

// The last step of a frame's picture and of the program, which start-up, the frame loop and the
// critical-error screen all take.

// The finished picture becomes the shown picture, ready for video::present.
void show_picture();

// What waits for the end of a packet or a frame (the event queue's refusals, the walk's warnings,
// the frame's later warnings) reaches the fault log now: a road out of the program may leave from
// inside a walk or a frame that never ends.
void write_held_records();

// The orderly exit, after the held records; code[0][0] is the shutdown code: 2 a normal close (exit 0, with the closing note
// in the fault log), anything else exit 1.
[[noreturn]] void shutdown_program(char** code);
[[noreturn]] void shutdown_with(int code);
