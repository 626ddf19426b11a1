#pragma once
#include "norvane/include/geometry.h"

class entity;

// What the world and its entities tell the interface hub, its dialogues and screens, until the
// hub exists. Each default does nothing.
struct interface_hooks {
  // The pet dialogue, when it is open for the entity with this temporary id, shows the expression.
  void (*pet_dialog_expression)(int usci, char expr);

  // The world step and the player controller: the active screen's id (0 none), whether the hub
  // runs, the screen fader, the world's shaker (screen_offset entry 2).
  int (*screen_id)();
  bool (*hub_running)();
  bool (*fader_running)();
  void (*set_fade_out)(char mask);
  __TEMPLATE_O2<int> (*world_shake_offset)();
  // The openers the player's keys reach: the game menu, the chat input with its first text, and
  // the menus and dialogues of the entity in front.
  void (*open_game_menu_dialog)();
  void (*start_chat_input)(const char* text);
  void (*start_static_entity_dialog)(entity* e);
  void (*start_flexible_entity_dialog)(entity* e);
  void (*start_cpu_entity_dialog)(entity* e);
  void (*start_zav_chip_menu)(entity* e);
  void (*start_client_to_client_dialog)(entity* e, bool ask_contacts);
  void (*start_pet_dialog)(entity* e, int kind);
  // The world map and recycling views; deferred, they open once the running fade-out ends. The map
  // view's argument comes from the map-object entity.
  void (*start_map_screen)(bool deferred, char** arg);
  void (*start_recycle_screen)(bool deferred, char** arg);
  char** (*make_map_screen_arg)(entity* e);
};

extern interface_hooks gui_hooks;
extern const interface_hooks default_interface_hooks;
