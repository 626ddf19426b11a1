#pragma once

// The program's start-up, its exit and the small helpers the rest of the game calls on the shell.
// Start-up creates every program-wide object in a fixed order; the frame loop (frame_loop.h) then
// runs until the running flag clears.

extern bool run_game;

// The persona words of the speech box and their acronyms, by pronoun code 0..6.
extern const char client_pronouns[7][7];
extern const char client_pronouns_acronyms[7][6];

// The main function: start-up, the frame loop, shutdown. Never returns; the shutdown exits.
[[noreturn]] void glimmerkin_main(int argc, char** argv);

// Scratch slot 0 holds the remembered hash from the settings files until the first messages are
// queued, then serves the screens as their argument block. The slots are zeroed.
void init_scratchpad();
void read_arg(int argc, char** argv);
// Every "placeholder N" pair sets the interface hub's active screen id to N; the first screen of
// start-up replaces it.
void read_screen_arg(int argc, char** argv);
// The fault log's and the sockets' calls up into the shell.
void connect_shell_hooks();
// The client version, then, when a hash is remembered and remembering is on, the hash enciphered
// with the start-up key; slot 0 is emptied.
void queue_first_messages();

// Title images are kept in the image cache for the whole run; these only hand them back by path.
void clear_title_sequence_textures();
void clear_title_menu_memory();
// The title screen after the boot presentation: graphics cleared, music 3 looping, the title menu.
void start_title_screen();

// The new-character screen from anywhere: the event queue emptied, graphics cleared, the screen.
void start_new_character_screen();
// Set by read_arg when the program was started with "developer-keys": the frame loop then reads
// the developer's panel of function keys every frame.
extern bool developer_keys;
