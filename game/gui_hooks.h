#pragma once

// What the world and its entities tell the interface hub, its dialogues and screens, until the
// hub exists. Each default does nothing.
struct interface_hooks {
  // The pet dialogue, when it is open for the entity with this temporary id, shows the expression.
  void (*pet_dialog_expression)(int usci, char expr);
};

extern interface_hooks gui_hooks;
extern const interface_hooks default_interface_hooks;
