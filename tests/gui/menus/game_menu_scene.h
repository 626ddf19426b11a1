#pragma once
// The game menu's and its boxes' scene: the menus' world and the hub, stepped one frame at a time
// as the frame loop steps it (the player's keys while the hub is idle, else the hub's; the hub,
// then the pet box), with the picture drawn on black.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norvane/hd_timer.h"
#include "gui/components/speech_dialog.h"
#include "gui/toolkit.h"
#include "norvane/core/packet.h"
#include "tests/gui/menus/world_scene.h"
#include "tests/gui/server_bytes.h"
#include "tests/platform/audio_fixtures.h"

namespace toolkit {

class game_menu_scene : public world_scene {
 protected:
  void SetUp() override {
    screen_scene::SetUp();
    sounds.clear();
    for (int id : {16, 20}) write_file(audio_file_paths[id], wav_file(20));
    enter_world(7);
  }
  // The hub, once the test has written its images; its shared box takes this test's font.
  void open_hub() {
    start_hub();
    gui->_speech_dialog = speech_dialog();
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
