#pragma once
// The game menu's and its boxes' tests: a world with the player's own entity, the event player and the hub, stepped one frame at a time as the frame loop
// steps it (the player's keys while the hub is idle, else the hub's; the hub, then the pet box),
// with the picture drawn on black.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/entities/entity.h"
#include "game/events/core_controller.h"
#include "game/net/receive_table.h"
#include "game/world/world.h"
#include "hd_timer.h"
#include "gui/components/speech_dialog.h"
#include "gui/toolkit.h"
#include "norvane/include/packet.h"
#include "tests/gui/screens/screen_scene.h"
#include "tests/gui/server_bytes.h"
#include "tests/kit/entity_kit.h"
#include "tests/shell/audio_fixtures.h"

namespace toolkit {

class game_menu_scene : public screen_scene {
 protected:
  std::unique_ptr<entity_kit::entity_world> fixture;
  std::unique_ptr<world_kit::lent_map> lent;
  std::unique_ptr<_core_controller_> core;
  std::shared_ptr<entity> own;

  void SetUp() override {
    screen_scene::SetUp();
    sounds.clear();
    for (int id : {16, 20}) write_file(audio_file_paths[id], wav_file(20));
    fixture = std::make_unique<entity_kit::entity_world>();
    lent = std::make_unique<world_kit::lent_map>(fixture->layout);
    core = std::make_unique<_core_controller_>();
    core_controller = core.get();
    own = fixture->place(7, 190, 32, 32);
    own->_mask[2] |= entity::M2_LOCAL;
    fixture->own._entity = own;
    tcp_dispatch::init_dataset_ptrs();
  }
  // The hub, once the test has written its images; its shared box takes this test's font.
  void open_hub() {
    start_hub();
    gui->_speech_dialog = speech_dialog();
  }
  void TearDown() override {
    screen_scene::TearDown();
    core_controller = nullptr;
    core.reset();
    own.reset();
    lent.reset();
    fixture.reset();
    cache = _cache_();
  }

  void frame(const std::vector<SDL_Scancode>& keys = {}) {
    tick();
    syncronizer::_24 = frame_no % 24 == 0;
    for (SDL_Scancode k : keys) press(k);
    const bool held = gui_hooks.fader_running() || gui_hooks.loading_running();
    if (!held && gui->running())
      gui->input(player);
    else if (!held)
      player->input();
    for (SDL_Scancode k : keys) release(k);
    update_loading_screen_or_fader(1);
    core->update(1);
    if (gui->running()) gui->update(1);
    if (gui->_pet_dialog.get()) gui->update_pet_dialog(1);
    fill_picture({0, 0, 0});
    gui->draw_pet_dialog();
    _gui_::game_dialog::draw();
    record_sounds();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
};

}  // namespace toolkit
