#pragma once

// The program's start-up and its exit.
// Start-up creates every program-wide object in a fixed order, sets the frame loop's running flag
// (frame_loop.h) and runs the loop until it clears.

// The main function: start-up, the frame loop, shutdown. Never returns; the shutdown exits.
[[noreturn]] void glimmerkin_main(int argc, char** argv);

// Every thread allocates in the main heap: a piece of music is made on a loading thread of its own, and a
// heap per thread would keep each freed piece's pages beside the next one's.
void keep_one_heap();
// Scratch slot 0 holds the remembered hash from the settings files until the first messages are
// queued, then serves the screens as their argument block. The slots are zeroed.
void init_scratchpad();
// Notes the arguments and turns the developer keys on. Each argument it does not take ("placeholder"
// without its screen's id among them) gets one line naming it and the two it takes; the program goes
// on without it.
void read_arg(int argc, char** argv);
// Every "placeholder N" pair sets the interface hub's active screen id to N; the first screen of
// start-up replaces it.
void read_screen_arg(int argc, char** argv);
// Whether the content folder holds its manifest; otherwise an "ERROR\t" line names the folder and says
// how to make it.
bool content_folder_ready();
// The fault log's and the sockets' calls up out of the engine.
void connect_engine_hooks();
// Once the player and the match exist: the match's hooks and animations, the stories, the loading
// screen and fader, the world, the house, and the position and toolkit hooks.
void start_game_parts();
// The client version, then, when a hash is remembered and remembering is on, the hash enciphered
// with the start-up key; slot 0 is emptied.
void queue_first_messages();

