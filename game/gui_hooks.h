#pragma once

// What the world and its entities tell the interface hub, its dialogues and screens, until the
// hub exists. Each default does nothing.
struct interface_hooks {
  // The pet dialogue, when it is open for the entity with this temporary id, shows the expression.
  void (*pet_dialog_expression)(int usci, char expr);

  // The interface toolkit, filled at start-up by connect_toolkit_hooks (gui/toolkit.h). The
  // defaults open nothing and report nothing running.
  // The hub's dialogue box, as the dialogue controller drives it: open_speech places the box
  // (type 1 asks for the top; the box is always at the bottom), sets the text and starts it.
  void (*open_speech)(int type, const char* text, char mask);
  void (*move_speech_forward)();
  bool (*speech_running)();
  bool (*speech_final_letter)();
  // The top prompt.
  void (*open_instant_prompt)(const char* text);
  bool (*prompt_running)();
  // The screen fader and the loading screen.
  void (*set_fade_in)(char mask);
  void (*set_fade_out)(char mask);
  void (*clear_fader)();
  bool (*fader_running)();
  void (*set_loading_screen)(int frames, char mask, int music);
  bool (*loading_screen_holding)();
  void (*unhold_loading_screen)();
  // The offset of a screen shaker (0 the match and layers, 1 the text reel and house, 2 the world).
  void (*set_screen_offset)(int shaker, int x, int y);
};

extern interface_hooks gui_hooks;
extern const interface_hooks default_interface_hooks;
