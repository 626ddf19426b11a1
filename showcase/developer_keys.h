#pragma once

class _gui_;

// The developer's panel: the function keys replay the story's scenes without playing up to them.
// The frame loop reads it only when the program was started with "developer-keys".

// Starts, for every function key that went down this frame, its scene, in the order F1, F2, F3,
// F4, F5, F7, F8, F10, F11; scenes started together queue behind each other. F6 and F9 have none.
// A scene that cannot play where the player stands is not started: one line says what it needs
// (F1, F2: an accepted log-in; F3: its screen and a log-in; F4, F10: the player's figure in the
// world; F5: map 1; F7: the grandfather, F8: the professor, beside the player's figure), so no key
// leaves the program on a screen it cannot leave. F10's scene ends on the demo's closing card, which
// holds the event player until F2's title screen clears it.
void play_gameplay_prototype();

// The panel's scenes, one a key. World tokens 1 and 6 start the same truck and lab stories.
void play_boot_0();
void play_title_screen();
// The new-character screen from anywhere: the event queue emptied, graphics cleared, the screen.
void play_new_char_1();
void play_truck_sequence_2();
void play_granny_sequence_3();
void play_gramps_trivia();
void play_white_5();
void play_battle_ending();
void play_start_battle();

// Bound to no key.
void play_test_prompt();
// The game menu with the level-up notice and its move prompt over it.
void play_start_level_up(_gui_* gui);
