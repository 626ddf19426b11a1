#pragma once

class speech_dialog;

// Start-up's part of the interface toolkit, and the hub's dialogue box until the hub holds it.

// The loading screen and the screen fader, created once for the run.
void create_loading_screen_and_fader();
// The top prompt's text lines, once the fonts can be loaded.
void prepare_prompt();
// The hub's one dialogue box, made on first use (the picture must exist by then).
speech_dialog& hub_speech_dialog();
// The dialogue controller's way of opening a text on the hub's box.
void open_speech(int type, const char* text, char mask);
// Points the text, message and interface hooks at the toolkit.
void connect_toolkit_hooks();

// The offset of shaker 0, 1 or 2 (0, 0 for any other).
void shaker_offset(int shaker, int* x, int* y);
// While the loading screen shows it alone is drawn.
bool loading_screen_running();
// The loading screen's update when it shows, otherwise the fader's while it runs.
void update_loading_screen_or_fader(int frames);
void update_screen_shakers(int frames);
void draw_loading_screen();
