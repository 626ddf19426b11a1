#pragma once
// The hub as the screens' tests open it: eight emptied scratch slots of 32 bytes as the settings'
// scratch pad (the starters' argument array), the loading screen and the fader, the toolkit's hooks
// and the hub with every screen registered.
#include <cstring>

#include "platform/globals.h"
#include "gui/gui.h"
#include "gui/toolkit.h"

namespace screen_hub {

inline char slots[8][32];
inline char* slot_table[8];

inline void clear_slots() {
  for (int i = 0; i < 8; ++i) slot_table[i] = slots[i];
  std::memset(slots, 0, sizeof slots);
  cache._scratch_pad = slot_table;
}

// The hub's parts load their images: a test that writes its own starts the hub after them.
inline void start() {
  create_loading_screen_and_fader();
  connect_toolkit_hooks();
  create_gui();
}

inline void create() {
  clear_slots();
  start();
}

}  // namespace screen_hub
