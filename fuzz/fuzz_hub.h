#pragma once
// The menus' targets: the fuzz world with the fonts, the boxes' pictures, the receive table, the
// loading screen and fader, the toolkit's hooks and the interface hub, standard output silenced.
#include <cstdio>

#include "fuzz/fuzz_world.h"
#include "game/net/receive_table.h"
#include "gui/gui.h"
#include "gui/toolkit.h"
#include "resource_manager.h"
#include "tests/kit/box_images.h"

// False when the world cannot start.
inline bool start_fuzz_hub(const char* folder_name) {
  if (!std::freopen("/dev/null", "w", stdout)) return false;
  if (!start_fuzz_world(folder_name)) return false;
  resource_manager::init_fonts();
  pixel_kit::write_box_images();
  tcp_dispatch::init_dataset_ptrs();
  create_loading_screen_and_fader();
  connect_toolkit_hooks();
  create_gui();
  return true;
}
