#pragma once
// The interface hub as the menu and screen targets run it: the fuzz world with stdout silenced, the
// fonts and box images, the receive table, the loading screen and fader, the toolkit's hooks, the
// hub and the event player, made once for the run; packets go to the dispatcher as the tests hand
// them (server_bytes::receive).
#include <cstdio>
#include <memory>

#include "fuzz/fuzz_world.h"
#include "game/events/core_controller.h"
#include "game/messages/receive_table.h"
#include "gui/gui.h"
#include "gui/toolkit.h"
#include "platform/resource_manager.h"
#include "tests/gui/server_bytes.h"
#include "tests/kit/box_images.h"

inline bool start_fuzz_hub(const char* folder_name, std::unique_ptr<_core_controller_>& core) {
  if (!std::freopen("/dev/null", "w", stdout)) return false;
  if (!start_fuzz_world(folder_name)) return false;
  resource_manager::init_fonts();
  pixel_kit::write_box_images();
  tcp_dispatch::init_dataset_ptrs();
  create_loading_screen_and_fader();
  connect_toolkit_hooks();
  create_gui();
  core = std::make_unique<_core_controller_>();
  core_controller = core.get();
  return true;
}

